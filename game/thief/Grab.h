// What makes an object grabbable, and the hand's own sprite and contact flag: the markers that
// tell the stretching hand (HandGrap) what it is over, the kinds of grab a rope target asks for,
// and the rope's record of its current target.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/thief/MoveObject.h"

#include <cstdint>

namespace game {

// What a rope target asks for when the rope reaches it ("Grap": grab).
enum class GrapType : int32_t { None = 0, Follow = 1, Static = 2, OneTouch = 3, MultiTouch = 4, MultiObject = 5 };

}  // namespace game

FILCH_ENUM_NAMES(game::GrapType, "None", "Follow", "Static", "OneTouch", "MultiTouch", "MultiObject")

namespace game {

// The rope's current target; a fresh record is an empty grab.
struct ThiefGrap {
  GrapType type = GrapType::None;
  engine::Handle<engine::GameObject> target;
  engine::SceneEvent preAction;
  engine::SceneEvent afterAction;
};

class HandControll;

// "HandGrap", hand grab: a grabbable object of a hand level; its own collider is a trigger that
// sees the hand.
class HandGrap : public engine::Component {
  FILCH_COMPONENT(HandGrap, engine::Component)
 public:
  engine::Handle<HandControll> hand;
  engine::Handle<MoveObject> move;  // the mover that carries this object, if any
  engine::Handle<engine::GameObject> parent;
  float delay = 0;
  engine::SceneEvent preAction;
  engine::SceneEvent action;

  void Start() override;
  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerStay(engine::Collider2D* other) override;
  void OnTriggerExit(engine::Collider2D* other) override;

  // Back under the parent it had at first, at a world position.
  void ReturnOldParent(engine::Vec3 pos);
  void SetMove(MoveObject* m) { move = m; }
  MoveObject* getMove() { return move.Get(); }
  void TouchAction();

 private:
  engine::Routine DoTouch();
  bool started_ = false;
};

// The hand of a hand level: its open or closed picture and whether it is in solid contact.
class HandScript : public engine::Component {
  FILCH_COMPONENT(HandScript, engine::Component)
 public:
  bool onTouch = false;
  engine::Handle<engine::SpriteRenderer> main;
  engine::AssetPath handNor;
  engine::AssetPath handGrap;

  void Start() override;
  void OnCollisionEnter(const engine::Collision2D&) override { onTouch = true; }
  void OnCollisionExit(const engine::Collision2D&) override { onTouch = false; }
  void SetGrapHand();
  void SetGrapNor();

 private:
  engine::SpriteRenderer* Main();
};

}  // namespace game
