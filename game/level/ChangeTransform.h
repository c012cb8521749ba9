// Puts a given object at a stored world position (unless that is the origin) and scale.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace game {

class ChangeTransform : public engine::Component {
  FILCH_COMPONENT(ChangeTransform, engine::Component)
 public:
  engine::Vec3 position;
  engine::Vec3 scale = {1, 1, 1};

  void SetScale(engine::GameObject* obj);
};

}  // namespace game
