/*
 * Each plain getter or setter maps to one key through Pref, which supplies the default, and
 * announces nothing. The operations that touch several keys read what they need, open a
 * transaction on the same store, call those plain setters inside it and commit. They raise
 * Changed() only after the inner block has ended, so a handler that reads back through this class
 * meets the finished record. The only object kept here is that notice; everything else lives in
 * the store.
 */
#include "game/data/PrefInfo.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::DateTime;
using engine::Prefs;

namespace {
// One more, stopping at the largest count the store holds rather than wrapping negative.
int OneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

// An IQ that would overflow stays at the largest finite value, so it always reads back.
float RaisedIQ(float iq, float gain) {
  float raised = iq + gain;
  // An infinite IQ must not be stored: Pref::Get would treat it as unusable and reset the player
  // to the default of 85.
  return std::isfinite(raised) ? raised : std::numeric_limits<float>::max();
}
}  // namespace

int PrefInfo::GetCoin() { return Pref::Get(PrefKeys::Coin); }
void PrefInfo::SetCoin(int total) { Pref::Set(PrefKeys::Coin, total); }
int PrefInfo::GetGem() { return Pref::Get(PrefKeys::Gem); }
void PrefInfo::SetGem(int c) { Pref::Set(PrefKeys::Gem, c); }
int PrefInfo::TotalHint() { return Pref::Get(PrefKeys::Hint); }
void PrefInfo::SetHint(int currenHint) { Pref::Set(PrefKeys::Hint, currenHint); }

int PrefInfo::TotalExtraLife() { return Pref::Get(PrefKeys::TotalExtraLife); }
// Find is used instead of Get because the fallback is another key's stored value, not the constant
// in the Heart key. With both keys absent this gives 5; a stored -2 reads as 0.
int PrefInfo::GetHeart() { return std::max(0, Pref::Find(PrefKeys::Heart).value_or(TotalExtraLife())); }
void PrefInfo::SetHeart(int c) { Pref::Set(PrefKeys::Heart, c); }

DateTime PrefInfo::GetLastDieTime() {
  // The fallback is not stored, so while the key is absent each call returns a later moment.
  // GetLastSpinTime differs: it stores its fallback.
  return Pref::GetDateTime(PrefKeys::LastDieTime).value_or(engine::WallClock::Now());
}
void PrefInfo::SetLastDieTime(DateTime time) { Pref::SetDateTime(PrefKeys::LastDieTime, time); }

float PrefInfo::GetIQ() { return Pref::Get(PrefKeys::IQ); }
void PrefInfo::SetIQ(float c) { Pref::Set(PrefKeys::IQ, c); }
bool PrefInfo::IQSeeded() { return Pref::Get(PrefKeys::IQTest) != 0; }
// Does not look at IQSeeded() first, so a second call replaces the IQ; the caller decides whether
// seeding is due.
void PrefInfo::StoreStartingIQ(float iq) {
  {
    engine::PrefStore::Transaction tx(Prefs());
    Pref::Set(PrefKeys::IQTest, 1);
    SetIQ(iq);
    tx.Commit();
  }
  Changed().Notify();
}

int PrefInfo::GetTotalUnlockedLevel(GameMode mode) { return Pref::Get(PrefKeys::TotalUnlockedLevel(mode)); }
void PrefInfo::SetTotalUnlockedLevel(int total, GameMode mode) { Pref::Set(PrefKeys::TotalUnlockedLevel(mode), total); }

void PrefInfo::ReachLevel(int level, GameMode mode, float (*seedIQ)(int unlockedLevels)) {
  {
    engine::PrefStore::Transaction tx(Prefs());
    // The count only rises here: reaching level 4 lifts a count of 1 to 4, but leaves a count of 7
    // alone.
    if (GetTotalUnlockedLevel(mode) < level) SetTotalUnlockedLevel(level, mode);
    if (!IQSeeded()) {
      Pref::Set(PrefKeys::IQTest, 1);
      // The seed uses the Mode0 count whichever mode was reached. The count is raised above first,
      // so for Mode0 the seed sees the new level.
      SetIQ(seedIQ(GetTotalUnlockedLevel(GameMode::Mode0)));
    }
    tx.Commit();
  }
  // Raised even when the level was already reached and the IQ already seeded, so handlers must
  // accept a notice with nothing new.
  Changed().Notify();
}

std::string PrefInfo::GetLevelStats(int level, GameMode mode) { return Pref::Get(PrefKeys::LevelStats(level, mode)); }
void PrefInfo::SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked) {
  // The two numbers are joined without a separator and CompletionMark reads only the first
  // character, so totalStar has to be a single digit: 3 and 1 give "31", but 12 and 1 would give
  // "121" and read back as 1.
  Pref::Set(PrefKeys::LevelStats(level, mode), std::to_string(totalStar) + std::to_string(isUnlocked));
}

int PrefInfo::CompletionMark(int level, GameMode mode) {
  const std::string stats = GetLevelStats(level, mode);
  // Only digits are ever written; anything else counts as never finished rather than a crash.
  if (stats.empty() || stats[0] < '0' || stats[0] > '9') return 0;
  return stats[0] - '0';
}

int PrefInfo::GetLevelStar(int level, GameMode mode) { return Pref::Get(PrefKeys::LevelStar(level, mode)); }
void PrefInfo::SetLevelStar(int level, GameMode mode, int star) {
  // An equal count returns too, which spares a write that would change nothing.
  if (GetLevelStar(level, mode) >= star) return;
  Pref::Set(PrefKeys::LevelStar(level, mode), star);
}

void PrefInfo::StoreCompletion(int level, GameMode mode, int completionMark) {
  // Lifts an unfinished 0 to 3 and keeps a mark already above 3.
  SetLevelStats(level, mode, std::max(completionMark, 3), 1);
  // The next level's own mark is read back and kept, so replaying level 4 turns a level 5 of "00"
  // into "01" but leaves "31" as it is.
  SetLevelStats(level + 1, mode, std::max(CompletionMark(level + 1, mode), 0), 1);
}

PrefInfo::LevelRecord PrefInfo::RecordWin(int level, GameMode mode, int stars, float (*iqGain)(int level)) {
  const int mark = CompletionMark(level, mode);
  // Both values must be read before the writes below, which replace the mark and may raise the
  // stars; afterwards the old record is gone.
  const LevelRecord before{mark == 0, GetLevelStar(level, mode)};
  {
    engine::PrefStore::Transaction tx(Prefs());
    if (before.firstFinish) {
      // Guarded by the first finish, so replaying a level cannot push the unlocked count up again.
      SetTotalUnlockedLevel(OneMore(GetTotalUnlockedLevel(mode)), mode);
      SetIQ(RaisedIQ(GetIQ(), iqGain(level)));
    }
    SetLevelStar(level, mode, stars);
    StoreCompletion(level, mode, mark);
    tx.Commit();
  }
  Changed().Notify();
  // Handlers of the notice have already run by now, so they see the new record before the caller
  // learns the old one.
  return before;
}

// The skip leaves a mark of at least 3, so a later win on the same level is no first finish for
// RecordWin: it can raise the stars but adds no unlocked level and no IQ.
void PrefInfo::RecordSkip(int level, GameMode mode) {
  const int mark = CompletionMark(level, mode);
  {
    engine::PrefStore::Transaction tx(Prefs());
    if (mark == 0) SetTotalUnlockedLevel(OneMore(GetTotalUnlockedLevel(mode)), mode);
    StoreCompletion(level, mode, mark);
    tx.Commit();
  }
  Changed().Notify();
}

int PrefInfo::GetCurrentSkin(int type) { return Pref::Get(PrefKeys::CurrentSkin(type)); }
void PrefInfo::SetCurrentSkin(int c, int type) { Pref::Set(PrefKeys::CurrentSkin(type), c); }

bool PrefInfo::IsUnlocked(int id, int type) {
  if (id == 0 && type == 0) return true;
  // Despite the key's "Lock_" text, a nonzero value means unlocked; the default 0 means still
  // locked.
  return Pref::Get(PrefKeys::SkinLock(type, id)) != 0;
}
void PrefInfo::SetUnlocked(int id, bool active, int type) {
  Pref::Set(PrefKeys::SkinLock(type, id), active ? 1 : 0);
  // The event number counts from one, so id 0 is logged as CHARACTER_UNLOCK_1.
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent("CHARACTER_UNLOCK_" + std::to_string(id + 1));
}

DateTime PrefInfo::GetLastSpinTime() {
  if (auto stored = Pref::GetDateTime(PrefKeys::LastSpinTime)) return *stored;
  // Absent, or text we cannot read: as for a new player, who may spin at once.
  const DateTime dayAgo = engine::WallClock::Now().AddDays(-1);
  // Storing the fallback fixes the moment; otherwise "a day ago" would move forward with every
  // read.
  SetLastSpinTime(dayAgo);
  return dayAgo;
}
void PrefInfo::SetLastSpinTime(DateTime time) { Pref::SetDateTime(PrefKeys::LastSpinTime, time); }

int PrefInfo::CurrentDailyIndex() { return Pref::Get(CurrentDailyIndexStr); }

void PrefInfo::SetCurrentDailyGiftIndex() {
  {
    // One claim changes up to four keys; a crash halfway must not give a day twice or skip one.
    engine::PrefStore::Transaction transaction(Prefs());
    const int next = CurrentDailyIndex() + 1;
    Pref::Set(CurrentDailyIndexStr, next);
    // The index runs from 0 to 6. Claiming at 5 stores 6; claiming at 6 makes next 7, which marks
    // the cycle complete and returns the index to 0.
    if (next > 6) {
      if (!Complete7Day()) SetComplete7Day();
      Pref::Set(CurrentDailyIndexStr, 0);
    }
    SetDayClaimed();
    transaction.Commit();
  }
  Changed().Notify();
}

bool PrefInfo::Complete7Day() { return Pref::Get(Complete7DayStr) != 0; }
void PrefInfo::SetComplete7Day() {
  engine::Log::Debug(engine::LogLevel::Info, "Complete 7 day");
  Pref::Set(Complete7DayStr, 1);
}

int PrefInfo::GetDayClaim() { return Pref::Get(DayClaimed); }
// Counts claims over all cycles: unlike the calendar index it does not return to 0 after the
// seventh day.
void PrefInfo::SetDayClaimed() { Pref::Set(DayClaimed, OneMore(GetDayClaim())); }

std::string PrefInfo::TimeLastDayLogin() { return Pref::Get(LastDayLoginStr); }
void PrefInfo::SaveTimeLastLogin(std::string_view time) { Pref::Set(LastDayLoginStr, time); }

ChangeNotice& PrefInfo::Changed() {
  // Built on first use, so even a subscriber that runs during static initialisation finds it
  // ready.
  static ChangeNotice notice;
  return notice;
}

}  // namespace game
