// The small props of a level: scrolling water, one-shot moves and scalings, a strip stretched
// between two objects, a piece the finger drags about, an area that sends the hand home when the
// finger lifts over it, and two that do (almost) nothing.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdint>

namespace game {

class HandControll;

// Two identical tiles that slide toward the first one's place in turn, each jumping back behind
// the other once it has taken that place: an endless scroll.
class moveWater : public engine::Component {
  FILCH_COMPONENT(moveWater, engine::Component)
 public:
  float speed = 0;
  engine::Handle<engine::GameObject> obj1;
  engine::Handle<engine::GameObject> obj2;
  engine::Vec3 pos1;
  engine::Vec3 pos2;

  void Start() override;

 private:
  engine::Routine move12();
  engine::Routine move21();
  // `lead` slides to pos1 with `follow` at a fixed offset; then `follow` jumps to pos2.
  engine::Routine Slide(engine::Handle<engine::GameObject> lead, engine::Handle<engine::GameObject> follow,
                        bool thenOneToTwo);
  bool started_ = false;
};

// Grows or shrinks an object to a scale at a steady rate.
class leantoScale : public engine::Component {
  FILCH_COMPONENT(leantoScale, engine::Component)
 public:
  float speed = 0;
  engine::Vec3 scaleTo{1, 1, 1};

  void LeanScale(engine::GameObject* obj);

 private:
  engine::Routine DoScale(engine::Handle<engine::GameObject> obj);
};

// Carries an object to a goal at a steady rate, then fires its event.
class LeanToPos : public engine::Component {
  FILCH_COMPONENT(LeanToPos, engine::Component)
 public:
  float speed = 0;
  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::GameObject> finishP;
  engine::SceneEvent action;

  void StartRun();

 private:
  engine::Routine RunToPos();
  engine::RoutineId run_{};
};

// A tiled strip (a chain, a cord) whose length spans two objects, less an offset.
class lineMag : public engine::Component {
  FILCH_COMPONENT(lineMag, engine::Component)
 public:
  engine::Handle<engine::SpriteRenderer> line;
  float offset = 0;
  engine::Handle<engine::GameObject> obj1;
  engine::Handle<engine::GameObject> obj2;

  void Update() override;
};

// A piece the finger drags about; it draws on top while dragged and glides to a point (or home)
// when the level tells it to.
class DragableInf : public engine::Component {
  FILCH_COMPONENT(DragableInf, engine::Component)
 public:
  int32_t id = 0;
  bool isSet = false;
  bool isMoving = false;
  bool isDraging = false;
  float timeMove = 0.5f;
  engine::Handle<engine::GameObject> _tran;
  engine::Handle<engine::SpriteRenderer> sr;
  int32_t startLayer = 0;
  engine::Vec2 toPoint;
  engine::Vec3 startPoint;
  engine::SceneEvent onSet;
  engine::SceneEvent onDrag;
  engine::SceneEvent endDrag;

  void Start() override;
  void Update() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

  virtual void Dragging();
  virtual void EndDrag();
  virtual void OnSet();
  void SetToPoint(engine::Vec2 t) { toPoint = t; }
  void MoveToPoint(float time);
  virtual void MoveToStart(float time);
  void UpTrans(engine::GameObject* t);
  void ResetUpTrans(engine::GameObject* t);

 protected:
  virtual engine::Routine DoMove(engine::Vec2 v, float time);
  void BeginMove(engine::Vec2 v, float time);
  void CancelMove();
  engine::GameObject* Piece();

 private:
  // Whether the piece's box at `at` would overlap something solid.
  bool Blocked(engine::Vec2 at);
  // As far from `from` toward `to` as the piece can go without passing into something solid.
  engine::Vec2 FreeTowards(engine::Vec2 from, engine::Vec2 to);

  bool held_ = false;     // the finger went down on this piece and has not lifted
  engine::Vec2 grab_;     // from the finger to the piece, so it does not jump under the finger
  engine::Tween tween_;
  engine::RoutineId move_{};
  bool started_ = false;
};

// Lifting the finger while the hand is over this area sends the hand home empty, ready to go again.
class TouchObj : public engine::Component {
  FILCH_COMPONENT(TouchObj, engine::Component)
 public:
  bool handAbove = false;
  engine::Handle<HandControll> thiefHand;
  engine::SceneEvent action;

  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerExit(engine::Collider2D* other) override;
  void Update() override;
};

// Hidden from the start: scenery that a level's events show later.
class hideObj : public engine::Component {
  FILCH_COMPONENT(hideObj, engine::Component)
 public:
  void Start() override;
};

// A marker that a level's data may name; it does nothing.
class eatingsound : public engine::Component {
  FILCH_COMPONENT(eatingsound, engine::Component)
};

}  // namespace game
