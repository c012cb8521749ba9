// The marker that makes an object a rope target: it offers itself to the rope head that touches it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "game/thief/Grab.h"

#include <cstdint>
#include <string>

namespace game {

class RopeController;

// A rope target; its own collider is a trigger that sees the rope head (tagged "Hand").
class GrapObj : public engine::Component {
  FILCH_COMPONENT(GrapObj, engine::Component)
 public:
  engine::Handle<RopeController> rope;
  GrapType type = GrapType::Follow;  // level data writes it as "grapType"
  bool isFollow = false;  // joined the rope's holder (MultiObject)
  bool hideTut = false;
  engine::SceneEvent preAction;  // the rope's preAction for this target
  engine::SceneEvent action;     // the rope's afterAction for this target

  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerStay(engine::Collider2D* other) override;
  void OnTriggerExit(engine::Collider2D* other) override;

 private:
  void Offer(RopeController* r);
};

}  // namespace game
