// A marker in the menus that shows while a free spin of the lucky wheel is ready.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace game {

class SpinNoticeCheck : public engine::Component {
  FILCH_COMPONENT(SpinNoticeCheck, engine::Component)
 public:
  engine::Handle<engine::GameObject> noticeObj;

  void OnEnable() override;
};

}  // namespace game
