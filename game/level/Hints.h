// The dotted hint paths of a level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/LineRenderer.h"

#include <vector>

namespace game {

class HintSetUp;

// The hint paths of a level, revealed one per press of the hint button.
class Hints : public engine::Component {
  FILCH_COMPONENT(Hints, engine::Component)
 public:
  std::vector<engine::Handle<HintSetUp>> hints;
  int32_t hintCount = 0;

  void Start() override;
  void ShowHints();
};

// One dotted hint path through its corner points.
class HintSetUp : public engine::Component {
  FILCH_COMPONENT(HintSetUp, engine::Component)
 public:
  std::vector<engine::Handle<engine::GameObject>> point;
  engine::Handle<engine::LineRenderer> line;  // the line renderer that draws the dots

  void Start() override;
  void ShowHint();
  // A dot every 0.4 units along the corners, carried across them, plus one past the end.
  static std::vector<engine::Vec3> DotPositions(const std::vector<engine::Vec3>& corners, float spacing = 0.4f);

 private:
  std::vector<engine::Vec3> dots_;
};

}  // namespace game
