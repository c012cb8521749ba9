// The swipe catcher of the level selection: a press over it and a release a little way to the
// side turns the page.
#pragma once

#include "engine/core/Registry.h"

namespace game {

class SwiftController : public engine::Component {
  FILCH_COMPONENT(SwiftController, engine::Component)
 public:
  // World units a release must lie from its press, sideways, to turn the page.
  static constexpr float kThreshold = 0.8f;

  bool isClick = false;
  float prevPos = 0;  // world x where the press began
  float offsetX = 0;  // the last swipe's distance

  void Update() override;
  void OnDisable() override { isClick = false; }
  // The press of touch 0 has gone (or went) past the threshold: its release turns the page, so a
  // level button under it must not also take it as a tap.
  bool IsSwipe() const;

 private:
  bool swiped_ = false;
};

}  // namespace game
