// A level asked for on the command line (--level MODE:N): the run skips the loading scene and
// the home screen and plays that level from the main scene's first frame.
#pragma once

#include "game/common/GameMode.h"

#include <optional>
#include <string>

namespace game {

// The highest level number any mode can have.
inline constexpr int kMaxLevel = 100000;

struct LevelRequest {
  GameMode mode = GameMode::Mode0;
  int level = 1;
};

// Parses "Mode0:12"; false with `error` otherwise.
bool ParseLevelRequest(const std::string& text, LevelRequest& out, std::string& error);

std::optional<LevelRequest>& PendingLevelRequest();

}  // namespace game
