// The rules the home screen decides by, kept apart from its widgets so a table of cases can pin
// them: whether a side mode can be played from its button, the midnight countdown's text and the
// wheel notice.
#pragma once

#include "engine/core/DateTime.h"

#include <optional>
#include <string>

namespace game {

enum class ModeAccess {
  Locked,     // the main levels have not reached the button's threshold yet
  Exhausted,  // every open level of the mode is finished; more open with the main levels
  Playable,
};

// unlockedMain: the main mode's unlocked count; unlockedMode: the side mode's; maxLevel: how many
// of its levels are open now. A mode is exhausted only once its last open level is finished
// (unlocked beyond maxLevel), so that last level can still be played from the button.
ModeAccess ModeAccessFor(int unlockedMain, int levelToUnlockMode, int unlockedMode, int maxLevel);

// "HH:MM:SS" left until `nextDay`, or nothing once it has passed.
std::optional<std::string> CountdownText(engine::DateTime now, engine::DateTime nextDay);

// A free spin is due 24 hours after the last one; no last spin (absent, or text that cannot be
// read) means one is due.
bool SpinNoticeDue(engine::DateTime now, std::optional<engine::DateTime> lastSpinTime);

}  // namespace game
