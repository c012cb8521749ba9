/*
 * Pure decisions on the values passed in, with no clock or saved data read here.
 */
#include "game/menus/ModeRules.h"

#include <cstdio>

namespace game {

ModeAccess ModeAccessFor(int unlockedMain, int levelToUnlockMode, int unlockedMode, int maxLevel) {
  // Tested first, so a mode that is both below its threshold and out of levels reports Locked.
  if (unlockedMain < levelToUnlockMode) return ModeAccess::Locked;
  if (unlockedMode > maxLevel) return ModeAccess::Exhausted;
  return ModeAccess::Playable;
}

std::optional<std::string> CountdownText(engine::DateTime now, engine::DateTime nextDay) {
  const int64_t left = nextDay - now;
  if (left < 0) return std::nullopt;
  char buf[32];
  // Hours are not wrapped at a day: 3725 seconds give 01:02:05, and 90000 give 25:00:00.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
  return std::string(buf);
}

bool SpinNoticeDue(engine::DateTime now, std::optional<engine::DateTime> lastSpinTime) {
  return !lastSpinTime || now - *lastSpinTime >= 24 * 3600;
}

}  // namespace game
