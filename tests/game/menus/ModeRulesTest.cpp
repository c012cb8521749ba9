#include "game/menus/ModeRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using engine::DateTime;
using game::ModeAccess;

TEST(ModeRules, AccessFollowsTheThresholdAndTheOpenBand) {
  struct Case {
    int unlockedMain, levelToUnlock, unlockedMode, maxLevel;
    ModeAccess want;
  };
  const Case cases[] = {
      {15, 16, 1, 0, ModeAccess::Locked},      // one short of the door
      {16, 16, 1, 10, ModeAccess::Playable},   // the door and the first band open together
      {16, 16, 10, 10, ModeAccess::Playable},  // the band's last level still plays
      {16, 16, 11, 10, ModeAccess::Exhausted}, // every open level finished
      {30, 26, 1, 0, ModeAccess::Exhausted},   // open door, but the mode has no levels yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::ModeAccessFor(c.unlockedMain, c.levelToUnlock, c.unlockedMode, c.maxLevel), c.want)
        << c.unlockedMain << " " << c.unlockedMode << " " << c.maxLevel;
}

TEST(ModeRules, CountdownAndSpinNotice) {
  setenv("TZ", "UTC", 1);
  tzset();
  const DateTime midnight = DateTime::FromLocal(2024, 3, 6);
  EXPECT_EQ(game::CountdownText(DateTime::FromLocal(2024, 3, 5, 23, 59, 30), midnight), "00:00:30");
  EXPECT_EQ(game::CountdownText(DateTime::FromLocal(2024, 3, 5, 0, 0, 1), midnight), "23:59:59");
  EXPECT_EQ(game::CountdownText(midnight, midnight), "00:00:00");
  EXPECT_EQ(game::CountdownText(midnight.AddSeconds(1), midnight), std::nullopt);

  const DateTime now = DateTime::FromLocal(2024, 3, 5, 12);
  EXPECT_TRUE(game::SpinNoticeDue(now, std::nullopt));
  EXPECT_TRUE(game::SpinNoticeDue(now, now.AddHours(-24)));
  EXPECT_FALSE(game::SpinNoticeDue(now, now.AddHours(-24).AddSeconds(1)));
  // Yesterday by the calendar, but not yet 24 hours ago: the wheel's rule, not the date's.
  EXPECT_FALSE(game::SpinNoticeDue(now, DateTime::FromLocal(2024, 3, 4, 13)));
}

}  // namespace
