// A scripted finger for the gameplay fixtures: touches at world points through the main camera,
// one frame (exactly one physics step) per event, and drags along paths at even speed.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

namespace thieftest {

constexpr double kFrame = 0.02;

inline void Frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Frame(kFrame);
}

inline engine::Vec2 Screen(engine::Vec2 world) {
  return engine::Camera::main()->WorldToScreenPoint(engine::Vec3{world}).xy();
}

inline void Touch(engine::Engine& e, engine::TouchAction a, engine::Vec2 world) {
  e.input().Queue(0, a, Screen(world));
  Frames(e, 1);
}

// Finger down at the first point, along the others at even speed over `seconds`, then held still.
inline void Drag(engine::Engine& e, const std::vector<engine::Vec2>& path, double seconds, double hold) {
  Touch(e, engine::TouchAction::Down, path.front());
  int frames = static_cast<int>(seconds / kFrame);
  std::vector<float> lengths{0};
  for (size_t i = 1; i < path.size(); ++i) lengths.push_back(lengths.back() + (path[i] - path[i - 1]).Length());
  for (int f = 1; f <= frames; ++f) {
    float at = lengths.back() * f / frames;
    size_t i = 1;
    while (i + 1 < path.size() && lengths[i] < at) ++i;
    float t = (at - lengths[i - 1]) / std::max(1e-6f, lengths[i] - lengths[i - 1]);
    Touch(e, engine::TouchAction::Move, path[i - 1] + (path[i] - path[i - 1]) * t);
  }
  Frames(e, static_cast<int>(hold / kFrame));
}

}  // namespace thieftest
