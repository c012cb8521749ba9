// Typed access to the core of the player's record in the preference store: currencies, hearts,
// IQ, progress per mode and level, skins and the seven-day calendar. Nothing is cached: every
// call reads or writes the store, so another writer's change shows on the next read.
#pragma once

#include "engine/core/DateTime.h"
#include "game/common/GameMode.h"
#include "game/data/PrefKeys.h"

#include <string>
#include <string_view>

namespace game {

class PrefInfo {
 public:
  PrefInfo() = delete;

  static int GetCoin();
  static void SetCoin(int total);
  static int GetGem();
  static void SetGem(int c);
  static int TotalHint();
  static void SetHint(int currenHint);

  static int TotalExtraLife();
  // The stored hearts floored at 0; absent, the heart count of a new player.
  static int GetHeart();
  static void SetHeart(int c);
  // Start of the running heart refill period; absent or unreadable, now.
  static engine::DateTime GetLastDieTime();
  static void SetLastDieTime(engine::DateTime time);

  static float GetIQ();
  static void SetIQ(float c);

  static int GetTotalUnlockedLevel(GameMode mode);
  static void SetTotalUnlockedLevel(int total, GameMode mode);
  // The level's result string: completion mark then unlock mark ("31": finished, unlocked).
  static std::string GetLevelStats(int level, GameMode mode);
  static void SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked);
  // The completion mark of the result string (0 never finished, 3 finished); 0 when the string
  // does not start with a digit.
  static int CompletionMark(int level, GameMode mode);
  static int GetLevelStar(int level, GameMode mode);
  // Raises the best star count; a replay with fewer stars never lowers it.
  static void SetLevelStar(int level, GameMode mode, int star);

  static int GetCurrentSkin(int type);
  static void SetCurrentSkin(int c, int type);
  // Skin 0 of type 0 is always owned.
  static bool IsUnlocked(int id, int type);
  static void SetUnlocked(int id, bool active, int type);

  // The last lucky-wheel spin. Absent or unreadable, it becomes now minus one day (stored), so a
  // new player may spin at once.
  static engine::DateTime GetLastSpinTime();
  static void SetLastSpinTime(engine::DateTime time);

  static int CurrentDailyIndex();
  // After a daily reward is claimed: the next calendar day, wrapping after the seventh (which
  // marks the cycle complete), and one more claim counted. All of it lands together.
  static void SetCurrentDailyGiftIndex();
  static bool Complete7Day();
  static void SetComplete7Day();
  static int GetDayClaim();
  static void SetDayClaimed();
  // The time of the last daily-reward check, as the caller wrote it (date-time text).
  static std::string TimeLastDayLogin();
  static void SaveTimeLastLogin(std::string_view time);

 private:
  static constexpr std::string_view CurrentDailyIndexStr = PrefKeys::kCurrentDailyIndex;
  static constexpr std::string_view DayClaimed = PrefKeys::kDayClaimed;
  static constexpr std::string_view Complete7DayStr = PrefKeys::kComplete7Day;
  static constexpr std::string_view LastDayLoginStr = PrefKeys::kLastDayLogin;
};

}  // namespace game
