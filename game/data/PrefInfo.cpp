#include "game/data/PrefInfo.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/common/PendingParts.h"

#include <algorithm>

namespace game {

using engine::DateTime;
using engine::Prefs;

namespace {

// A date-time key's moment, or nullopt when it is absent or its text is not ours.
std::optional<DateTime> ReadDateTime(std::string_view key) {
  return DateTime::ParseLocalText(Prefs().GetString(key, ""));
}

}  // namespace

int PrefInfo::GetCoin() { return Prefs().GetInt(PrefKeys::kCoin, PrefKeys::kCoinDefault); }
void PrefInfo::SetCoin(int total) { Prefs().SetInt(PrefKeys::kCoin, total); }
int PrefInfo::GetGem() { return Prefs().GetInt(PrefKeys::kGem, PrefKeys::kGemDefault); }
void PrefInfo::SetGem(int c) { Prefs().SetInt(PrefKeys::kGem, c); }
int PrefInfo::TotalHint() { return Prefs().GetInt(PrefKeys::kHint, PrefKeys::kHintDefault); }
void PrefInfo::SetHint(int currenHint) { Prefs().SetInt(PrefKeys::kHint, currenHint); }

int PrefInfo::TotalExtraLife() { return Prefs().GetInt(PrefKeys::kTotalExtraLife, PrefKeys::kTotalExtraLifeDefault); }
int PrefInfo::GetHeart() { return std::max(0, Prefs().GetInt(PrefKeys::kHeart, TotalExtraLife())); }
void PrefInfo::SetHeart(int c) { Prefs().SetInt(PrefKeys::kHeart, c); }

DateTime PrefInfo::GetLastDieTime() { return ReadDateTime(PrefKeys::kLastDieTime).value_or(engine::WallClock::Now()); }
void PrefInfo::SetLastDieTime(DateTime time) { Prefs().SetString(PrefKeys::kLastDieTime, time.ToLocalText()); }

float PrefInfo::GetIQ() { return Prefs().GetFloat(PrefKeys::kIQ, PrefKeys::kIQDefault); }
void PrefInfo::SetIQ(float c) { Prefs().SetFloat(PrefKeys::kIQ, c); }

int PrefInfo::GetTotalUnlockedLevel(GameMode mode) {
  return Prefs().GetInt(PrefKeys::TotalUnlockedLevel(mode), PrefKeys::kTotalUnlockedLevelDefault);
}
void PrefInfo::SetTotalUnlockedLevel(int total, GameMode mode) {
  Prefs().SetInt(PrefKeys::TotalUnlockedLevel(mode), total);
}

std::string PrefInfo::GetLevelStats(int level, GameMode mode) {
  return Prefs().GetString(PrefKeys::LevelStats(level, mode), PrefKeys::LevelStatsDefault(level));
}
void PrefInfo::SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked) {
  Prefs().SetString(PrefKeys::LevelStats(level, mode), std::to_string(totalStar) + std::to_string(isUnlocked));
}

int PrefInfo::CompletionMark(int level, GameMode mode) {
  const std::string stats = GetLevelStats(level, mode);
  // Only digits are ever written; anything else counts as never finished rather than a crash.
  if (stats.empty() || stats[0] < '0' || stats[0] > '9') return 0;
  return stats[0] - '0';
}

int PrefInfo::GetLevelStar(int level, GameMode mode) {
  return Prefs().GetInt(PrefKeys::LevelStar(level, mode), PrefKeys::kLevelStarDefault);
}
void PrefInfo::SetLevelStar(int level, GameMode mode, int star) {
  if (GetLevelStar(level, mode) >= star) return;
  Prefs().SetInt(PrefKeys::LevelStar(level, mode), star);
}

int PrefInfo::GetCurrentSkin(int type) {
  return Prefs().GetInt(PrefKeys::CurrentSkin(type), PrefKeys::kCurrentSkinDefault);
}
void PrefInfo::SetCurrentSkin(int c, int type) { Prefs().SetInt(PrefKeys::CurrentSkin(type), c); }

bool PrefInfo::IsUnlocked(int id, int type) {
  if (id == 0 && type == 0) return true;
  return Prefs().GetInt(PrefKeys::SkinLock(type, id), PrefKeys::kSkinLockDefault) != 0;
}
void PrefInfo::SetUnlocked(int id, bool active, int type) {
  Prefs().SetInt(PrefKeys::SkinLock(type, id), active ? 1 : 0);
  pending::FireBaseManager_LogEvent("CHARACTER_UNLOCK_" + std::to_string(id + 1));
}

DateTime PrefInfo::GetLastSpinTime() {
  if (auto stored = ReadDateTime(PrefKeys::kLastSpinTime)) return *stored;
  // Absent, or text we cannot read: as for a new player, who may spin at once.
  const DateTime dayAgo = engine::WallClock::Now().AddDays(-1);
  SetLastSpinTime(dayAgo);
  return dayAgo;
}
void PrefInfo::SetLastSpinTime(DateTime time) { Prefs().SetString(PrefKeys::kLastSpinTime, time.ToLocalText()); }

int PrefInfo::CurrentDailyIndex() { return Prefs().GetInt(CurrentDailyIndexStr, PrefKeys::kCurrentDailyIndexDefault); }

void PrefInfo::SetCurrentDailyGiftIndex() {
  // One claim changes up to four keys; a crash halfway must not give a day twice or skip one.
  engine::PrefStore::Transaction transaction(Prefs());
  const int next = CurrentDailyIndex() + 1;
  Prefs().SetInt(CurrentDailyIndexStr, next);
  if (next > 6) {
    if (!Complete7Day()) SetComplete7Day();
    Prefs().SetInt(CurrentDailyIndexStr, 0);
  }
  SetDayClaimed();
  transaction.Commit();
}

bool PrefInfo::Complete7Day() { return Prefs().GetInt(Complete7DayStr, PrefKeys::kComplete7DayDefault) != 0; }
void PrefInfo::SetComplete7Day() {
  engine::Log::Info("Complete 7 day");
  Prefs().SetInt(Complete7DayStr, 1);
}

int PrefInfo::GetDayClaim() { return Prefs().GetInt(DayClaimed, PrefKeys::kDayClaimedDefault); }
void PrefInfo::SetDayClaimed() { Prefs().SetInt(DayClaimed, GetDayClaim() + 1); }

std::string PrefInfo::TimeLastDayLogin() { return Prefs().GetString(LastDayLoginStr, PrefKeys::kLastDayLoginDefault); }
void PrefInfo::SaveTimeLastLogin(std::string_view time) { Prefs().SetString(LastDayLoginStr, time); }

}  // namespace game
