// State that the engine's own source files share: the delayed-call entries, the scene load in
// progress, and the slack every clock comparison allows. Not for use outside engine/core.
#pragma once

#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

struct Engine::InvokeEntry {
  Handle<Component> target;
  std::string method;
  double due = 0;
  float repeat = -1;
  bool cancelled = false;
};

struct Engine::PendingLoad {
  int index = 0;
  int stage = 0;
  nlohmann::json document;
  std::unique_ptr<Scene> scene;
};

namespace engine_detail {
inline constexpr double kTimeEpsilon = 1e-7;
}  // namespace engine_detail

}  // namespace engine
