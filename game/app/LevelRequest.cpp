/*
 * Checks the text of a level request and keeps the accepted one in a slot shared by the whole
 * program.
 */
#include "game/app/LevelRequest.h"

#include <cerrno>
#include <cstdlib>

namespace game {

bool ParseLevelRequest(const std::string& text, LevelRequest& out, std::string& error) {
  size_t colon = text.find(':');
  GameMode mode;
  if (colon == std::string::npos || !ParseGameMode(text.substr(0, colon), mode)) {
    error = "--level needs MODE:N with MODE one of Mode0..Mode3, not \"" + text + "\"";
    return false;
  }
  std::string n = text.substr(colon + 1);
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(n.c_str(), &end, 10);
  // The end check refuses "12x", and errno catches numbers too large for a long. The upper bound
  // also keeps the later cast to int exact.
  if (n.empty() || end != n.c_str() + n.size() || errno != 0 || v < 1 || v > kMaxLevel) {
    error = "--level needs a level number from 1 to " + std::to_string(kMaxLevel) + ", not \"" + n + "\"";
    return false;
  }
  out.mode = mode;
  out.level = static_cast<int>(v);
  return true;
}

// Returned by reference, so callers fill and clear the same slot.
std::optional<LevelRequest>& PendingLevelRequest() {
  static std::optional<LevelRequest> request;
  return request;
}

}  // namespace game
