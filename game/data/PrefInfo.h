// Typed access to the core of the player's record in the preference store: currencies, hearts,
// IQ, progress per mode and level, skins and the seven-day calendar. Nothing is cached: every
// call reads or writes the store, so another writer's change shows on the next read.
#pragma once

#include "engine/core/DateTime.h"
#include "game/common/GameMode.h"
#include "game/data/ChangeNotice.h"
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
  // Whether the starting IQ has been worked out (once per installation).
  static bool IQSeeded();
  // Stores the starting IQ together with the flag that it is done.
  static void StoreStartingIQ(float iq);

  static int GetTotalUnlockedLevel(GameMode mode);
  static void SetTotalUnlockedLevel(int total, GameMode mode);
  // A player has got to `level`: the unlocked count rises to it when lower, and a starting IQ not
  // yet worked out is worked out from the new count by seedIQ, in one store transaction so a
  // second game on the same store cannot interleave between the read and the write.
  static void ReachLevel(int level, GameMode mode, float (*seedIQ)(int unlockedLevels));
  // The level's result string: completion mark then unlock mark ("31": finished, unlocked).
  static std::string GetLevelStats(int level, GameMode mode);
  static void SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked);
  // The completion mark of the result string (0 never finished, 3 finished); 0 when the string
  // does not start with a digit.
  static int CompletionMark(int level, GameMode mode);
  static int GetLevelStar(int level, GameMode mode);
  // Raises the best star count; a replay with fewer stars never lowers it.
  static void SetLevelStar(int level, GameMode mode, int star);

  // What a level's record held before a win.
  struct LevelRecord {
    bool firstFinish;   // never finished before: the win unlocked a level and raised the IQ
    int previousStars;  // best star count before this win
  };
  // Stores a win: on a first finish one more unlocked level and the IQ raised by iqGain(level)
  // (asked only then), the best star count, the level's result string marked finished and the next
  // level's marked unlocked. One store transaction: a crash or a failed write leaves all or none.
  static LevelRecord RecordWin(int level, GameMode mode, int stars, float (*iqGain)(int level));
  // Stores a skipped level as finished, without stars or IQ, the same way.
  static void RecordSkip(int level, GameMode mode);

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

  // Raised once after each change above that touches several keys (a win, a skip, the starting
  // IQ, a daily claim), once it is stored.
  static ChangeNotice& Changed();

 private:
  static void StoreCompletion(int level, GameMode mode, int completionMark);

  static constexpr const PrefKey<int32_t>& CurrentDailyIndexStr = PrefKeys::CurrentDailyIndex;
  static constexpr const PrefKey<int32_t>& DayClaimed = PrefKeys::DayClaimed;
  static constexpr const PrefKey<int32_t>& Complete7DayStr = PrefKeys::Complete7Day;
  static constexpr const PrefKey<std::string>& LastDayLoginStr = PrefKeys::LastDayLogin;
};

}  // namespace game
