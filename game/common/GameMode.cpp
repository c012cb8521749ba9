/*
 * Converts a GameMode to and from its text by position: the value is the index into
 * kGameModeTexts, so both must keep the same order.
 */
#include "game/common/GameMode.h"

namespace game {

std::string ToString(GameMode mode) {
  auto i = static_cast<int32_t>(mode);
  if (i >= 0 && i < static_cast<int32_t>(kGameModeTexts.size())) return kGameModeTexts[static_cast<size_t>(i)];
  return std::to_string(i);
}

bool ParseGameMode(const std::string& text, GameMode& out) {
  for (size_t i = 0; i < kGameModeTexts.size(); ++i) {
    if (text == kGameModeTexts[i]) {
      out = static_cast<GameMode>(i);
      return true;
    }
  }
  return false;
}

}  // namespace game
