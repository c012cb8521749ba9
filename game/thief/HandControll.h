// The stretching arm of a hand level: the hand follows the finger, the arm line bends around the
// obstacles it meets and straightens when the hand swings back, and a release over loot reels it
// home corner by corner carrying what it holds (or flies the thief to the hand in reverse mode).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class AnimControll;
class HandGrap;
class HandScript;
class PlaySfx;

// Highlights an obstacle the arm is wrapped around, through its sprite's outline properties.
class SpriteOutline : public engine::Component {
  FILCH_COMPONENT(SpriteOutline, engine::Component)
 public:
  engine::Color color = engine::Color::White();
  float _outlineSize = 0;

  void OnEnable() override;
  void OnDisable() override;
  void UpdateOutline(float size);

 private:
  engine::SpriteRenderer* Sprite();
  engine::Handle<engine::SpriteRenderer> sprite_;
  bool preOutline_ = false;  // the sprite's outline setting before this took it over
};

class HandControll : public engine::Component {
  FILCH_COMPONENT(HandControll, engine::Component)
 public:
  bool TouchOnly = false;
  bool reverse = false;
  int32_t requireObj = 1;
  engine::Handle<engine::Rigidbody2D> handPos;
  engine::Handle<engine::GameObject> OriginalHandPos;
  engine::Handle<engine::LineRenderer> line;
  std::vector<engine::Vec3> points;
  bool grabbed = false;
  // The grabbable object the hand is over or carries (the loot).
  engine::Handle<HandGrap> stealObj;
  // The obstacles the arm is bent round, one per bend, in the order it met them.
  std::vector<engine::Handle<engine::GameObject>> Obj;
  engine::Vec3 dir;
  engine::SceneEvent startClick;
  engine::SceneEvent endClick;
  engine::Handle<AnimControll> ani;
  engine::Color hand{46 / 255.0f, 16 / 255.0f, 6 / 255.0f, 1};
  engine::Handle<PlaySfx> handStreSFx;
  engine::Vec3 offset;
  engine::Vec3 velo{1, 1, 1};
  float speed = 50;
  engine::Handle<HandScript> handSc;
  engine::Vec3 oldpos2;
  // Where the finger wants the hand: the finger plus the offset of the first touch.
  engine::Vec3 poss;
  bool move = false;
  bool sound = false;
  engine::RaycastHit2D ray1;
  std::string IdleAnimName = "idle";
  engine::Vec3 oldP;
  engine::Handle<engine::EdgeCollider2D> lineCol;
  engine::Vec3 contact;
  int32_t currentPoint = 0;
  engine::LayerMask gameplay;
  float DrawSpeed = 12;
  bool isBack = false;
  bool isStop = false;
  // Where the hand goes home to; the arm's first point without it.
  engine::Handle<engine::GameObject> Oldpos;
  engine::Handle<engine::GameObject> target;
  engine::Handle<PlaySfx> GrapBackSFx;
  // The hand's shadow, hidden with the hand.
  engine::Handle<engine::GameObject> shade;
  engine::SceneEvent onWin;
  engine::SceneEvent onLose;
  engine::SceneEvent handBack;
  engine::SceneEvent grapBack;
  std::string handBackAnim;
  std::string flybackanim;
  // The lowest the finger may take the hand (world y): the roof the thief stands on. The screen's
  // edges bound it too, so it is never dragged out of sight.
  float lowestHand = -1e9f;

  static constexpr int kRedPoints = 100;
  static constexpr int kMaxPoints = 120;

  void Start() override;
  void Update() override;

  // A grabbable tells the hand it is over it (canGrap) or no longer.
  void setStealMode(bool canGrap, HandGrap* obj);
  void HandBack(bool resume);
  void StopHand();
  // Freezes the hand for good (a loss that holds it in place); the wrapped obstacles go dark.
  void PauseHand();
  // Freezes the arm's bending without stopping the hand.
  void PauseH() { isBack = true; }
  void ResumeHand();
  void EndGame();
  void hideHand();
  void setHandback(std::string anim) { handBackAnim = std::move(anim); }
  bool getBack() { return isBack; }
  // Whether obj is in the hand (a child of the hand object).
  bool CheckMulti(engine::GameObject* obj);

  // ---- the steps of a frame, public so that small fixtures can drive them
  // "Collision": bends the arm round an obstacle that its last segment has just run into.
  void VaCham();
  // "Untangle": drops the last bend once the hand has swung back past it.
  void GoRoi();
  // Adds one point to the arm, a copy of the last; past kMaxPoints the arm starts over.
  void PlusCount();
  void RebuildCollider();
  int32_t pointCount() const;
  engine::Vec3 Point(int32_t i) const;
  // Signed angle in degrees of a direction from straight down (negative toward -x).
  static float SignedAngleFromDown(engine::Vec3 d);

 private:
  engine::Routine BackToOldPos();
  engine::Routine GetToHandPos();
  engine::Routine DoHandBack(bool resume);
  engine::Routine OnWin();
  engine::Routine DelayHideHand();

  void StartRetraction();
  void CheckFirstTouch();
  void SetPoint(int32_t i, engine::Vec3 p);
  void SetPointCount(int32_t n);
  // One step of a retraction: point i moves toward `goal` (never past it) and the arm's collider
  // follows; answers whether it got there.
  bool StepPoint(int32_t i, engine::Vec3 goal, float step);
  void SetArmColor(engine::Color c);
  void PickUp();
  void ReleaseHeld();
  void DropLastObstacle();
  void ClearOutlines();
  void SetOutline(engine::GameObject* obstacle, float size);
  // Whether the arm is already bent round this obstacle.
  bool InObj(const engine::GameObject* obstacle) const;
  void FaceHand(engine::Vec3 d);
  // The finger's goal for the hand, kept on screen and above lowestHand.
  engine::Vec3 KeepInPlay(engine::Vec3 goal) const;
  static bool OnDraggablePiece(engine::Vec2 at);
  void PlaceThief();
  engine::GameObject* HandObject() const;
  engine::Collider2D* HandCollider() const;

  engine::RoutineId retraction_{};
  bool handTrigger_ = false;  // the hand collider's trigger setting from the level data
  bool started_ = false;
};

}  // namespace game
