// The rope of a rope level: a polyline from the thief's arm to a head that follows the finger
// with a lag. Only the last segment is solid; when it meets a round obstacle the rope gets a bend
// just outside it, undone when the head swings back. A release over a target pulls the rope home
// (carrying the target or not) or flies the thief along it, as the target asks.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/thief/Grab.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

// The shape of an obstacle the rope meets ("Obstance": obstacle).
enum class ObstanceTag : int32_t { Circle = 0, Square = 1 };

}  // namespace game

FILCH_ENUM_NAMES(game::ObstanceTag, "Circle", "Square")

namespace game {

class ThiefControll;

// One bend of the rope around an obstacle.
struct NodeInfo {
  engine::Handle<engine::GameObject> obstance;
  ObstanceTag tag = ObstanceTag::Circle;
  engine::Vec2 prePos;             // the rope point before the bend when it was made
  engine::Vec2 linearPos1;         // first bend point
  engine::Vec2 linearPos2;         // second bend point
  engine::Vec2 collisionPosition;  // the contact that made it
  static void ReflectRecord(engine::RecordBuilder<NodeInfo>& b);
};

class RopeController : public engine::Component {
  FILCH_COMPONENT(RopeController, engine::Component)
 public:
  engine::Handle<engine::Camera> mainCam;
  engine::Handle<engine::Animator> endPosAni;
  engine::Handle<engine::Rigidbody2D> ropeHead;
  engine::Handle<engine::LineRenderer> ropeLine;
  engine::Handle<engine::EdgeCollider2D> ropeCollider;  // the last segment, solid
  engine::Handle<engine::Rigidbody2D> ropeRigi;         // its body, placed by code
  std::vector<engine::Vec2> positions;                  // arm first, head last, two per bend between
  std::vector<NodeInfo> nodes;
  bool isMoving = false;
  bool atTheEndPos = false;
  bool wasConnected = false;
  engine::Vec2 endPos;
  float headMoveSpeed = 3;
  float minNodeDistance = 0.2f;
  float minNodeLength = 0.001f;
  float offsetCenterDistance = 0.1f;
  float offsetUncollisionAngle = 5;
  engine::LayerMask obstanceMask;
  engine::AssetPath correct;
  engine::AssetPath stretch;
  bool wasColli = false;
  engine::Handle<engine::GameObject> handImgObj;
  engine::Handle<engine::EdgeCollider2D> ropeKinematicTrigger;  // along the whole rope
  engine::Color unConnectColor = engine::Color::White();
  engine::Color connectColor{0.3f, 1, 0.3f, 1};
  engine::Handle<engine::Collider2D> col;  // the head's
  engine::Handle<ThiefControll> thief;
  engine::Vec2 oldHandpos;  // where the head rests; a return ends there
  bool isHit = false;
  engine::Vec3 offset{1.2f, -0.09f, -1};
  bool canCheckCollider = true;
  float idleTimer = 7;
  float hideTimer = 4;
  bool isTap = false;
  engine::Handle<engine::GameObject> ropeHeadTrans;
  engine::Vec3 offsetMouse;
  engine::Vec3 lastPoint;  // the head's goal of the previous step
  bool canPlaySFX = true;
  engine::Vec3 rotateVector{0, 0, -10};
  bool active = false;
  bool isStretch = false;
  std::function<void()> callback;
  std::function<void()> callbackMove;
  bool ready = false;
  engine::Vec3 endPosition;
  bool wasHeadTrigger = false;
  bool isLimitRope = false;
  float maxRopeLength = 0;
  float currentRopeLength = 0;
  std::function<void(bool)> actionnn;
  bool isBack = false;
  float speedBack = 0.015f;  // world units per physics step
  engine::Handle<engine::GameObject> targetHolder;
  ThiefGrap grapObj;

  void FixedUpdate() override;

  // ---- from the thief
  void OnStart(ThiefControll* owner);
  void Create(engine::Vec3 startPos, engine::Vec3 end, bool isRight);
  void SetOffset();
  void OnPointerDown() override;
  void OnPointerUp() override;

  // ---- from obstacles, the head and targets
  void OnRopeCollider(const engine::Collision2D& collision, engine::GameObject* obstanceTrans);
  void OnHeadTrigger(engine::Collider2D* other);
  void OnHeadUntrigger(engine::Collider2D* other);
  void SetGrapObj(GrapType type, engine::GameObject* obj, const engine::SceneEvent& pre,
                  const engine::SceneEvent& after);
  void SetMultiObjFollow(GrapType type, engine::GameObject* obj, const engine::SceneEvent& pre,
                         const engine::SceneEvent& after);
  void ClearGrap();

  // ---- from obstacles and level events
  void HandBack(bool isLose);
  void MoveFoward();
  void SetisHit() { isHit = true; }
  void HideAll();
  float GetRopeLength();
  float GetStaticRopeLength();
  bool CheckRopeLength();
  void Create();
  void Clear();
  engine::Vec3 GetLastEndPos() { return endPosition; }
  float Dir();
  const std::vector<engine::Vec2>& GetRopePositions() const { return positions; }
  void RegisterFirstConnectEvent(std::function<void()> fn) { callback = std::move(fn); }
  void RemoveRope(std::function<void(bool)> action);

  // ---- the steps, public so that small fixtures can drive them
  bool UncollisionLasestNode(engine::Vec2 head);
  bool Uncollision(engine::Vec2 head);
  void SetRopeCollisition();
  void SetRopeCollisitionImmediateRotate();
  void SetupRopeTrigger();
  bool built() const { return built_; }

 private:
  engine::Routine DoHandBack(bool isLose);
  engine::Routine DoMoveFoward();
  engine::Routine SpiderManMove();

  void PlaceSegment(bool immediate);
  void UndoLastNode(engine::Vec2 head);
  void SetRopeColor(engine::Color c);
  void SetLinePoint(size_t i, engine::Vec2 p);
  void SetLineCount(size_t n);
  engine::Vec2 HeadPosition() const;
  bool FingerWorld(engine::Vec2& out) const;
  void SetHeadTrigger(bool trigger);
  void FaceHandPicture(engine::Vec2 up);

  bool built_ = false;  // Create has run: until then input and steps find no rope
  engine::Handle<engine::GameObject> carried_;
  std::vector<engine::Vec2> scratch_;
};

// On the rope head: hands its trigger contacts to the rope.
class RopeHead : public engine::Component {
  FILCH_COMPONENT(RopeHead, engine::Component)
 public:
  engine::Handle<RopeController> ropeController;

  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerStay(engine::Collider2D* other) override;
  void OnTriggerExit(engine::Collider2D* other) override;

 private:
  RopeController* Rope();
};

// "Obstance": obstacle. On one the rope can wrap (it needs a circle collider): hands the rope's hits to it.
class Obstance : public engine::Component {
  FILCH_COMPONENT(Obstance, engine::Component)
 public:
  engine::Handle<RopeController> ropeController;

  void Start() override;
  void OnCollisionEnter(const engine::Collision2D& c) override;
};

// Pointer down and up over its own collider drive the rope.
class RopeMove : public engine::Component {
  FILCH_COMPONENT(RopeMove, engine::Component)
 public:
  engine::Handle<RopeController> ropeController;

  void OnPointerDown() override;
  void OnPointerUp() override;
};

// On a rope segment: its contacts are the rope's, so it keeps none of its own.
class RopeLine : public engine::Component {
  FILCH_COMPONENT(RopeLine, engine::Component)
 public:
  void OnCollisionStay(const engine::Collision2D&) override {}
};

}  // namespace game
