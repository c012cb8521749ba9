/*
 * Keeps the live heart count in step with the stored one and runs the countdown to the next heart.
 * The first enable, a pause change or regained focus goes through Load, which parses the table,
 * picks the period and lets HeartStock work out count and countdown from the clock. In between,
 * Update ticks the countdown and calls AddHeart when it runs out. AddHeart and UseHeart store the
 * change first and then raise both notices, so subscribers read the new count.
 */
#include "game/economy/HeartManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/WallClock.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefInfo.h"
#include "game/level/GameController.h"
#include "game/services/FireBaseManager.h"

#include <charconv>

namespace game {

namespace {

// The period as the progress log has always printed it: "5", "1.5".
std::string MinutesText(float minutes) {
  // to_chars writes the shortest text that reads back as the same float and adds no terminator, so
  // the returned end pointer marks where the string stops.
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, minutes).ptr);
}

}  // namespace

void HeartManager::Reflect(engine::TypeBuilder<HeartManager>& t) {
  t.Field("UseHeartCounter", &HeartManager::UseHeartCounter)
      .Field("currentHeart", &HeartManager::currentHeart)
      .Field("timer", &HeartManager::timer)
      .Method("GetHeart", &HeartManager::GetHeart)
      .Method("CanPlay", &HeartManager::CanPlay)
      .Method("AddHeart", &HeartManager::AddHeart)
      .Method("UseHeart", &HeartManager::UseHeart)
      .Method("CheckRefillTime", &HeartManager::CheckRefillTime);
}
FILCH_REGISTER(HeartManager)

ChangeNotice& HeartManager::onUpdate() {
  // Built on the first call, so a subscriber may come before any manager exists.
  static ChangeNotice notice;
  return notice;
}

ChangeNotice& HeartManager::onUpdateTime() {
  static ChangeNotice notice;
  return notice;
}

void HeartManager::Awake() {
  if (!Singleton<HeartManager>::Claim(this, SecondInstance::KeepFirst)) return;
  // Switched off, play buttons and readers of the count see a full stock that never runs down.
  if (UseHeartCounter == StateDropdown::Off) currentHeart = MAX_HEART;
}

void HeartManager::OnDestroy() {
  Singleton<HeartManager>::Release(this);
}

void HeartManager::OnEnable() {
  // Later enables keep the count in memory. Awake must have claimed the singleton by now, or Load
  // is skipped.
  if (!firstEnable_) return;
  firstEnable_ = false;
  if (Singleton<HeartManager>::Live() == this) Load();
}

void HeartManager::OnApplicationPause(bool) {
  // Both ways: going out stores what the clock gave, coming back counts the time spent away.
  if (Singleton<HeartManager>::Live() != this || UseHeartCounter == StateDropdown::Off) return;
  Load();
  Raise();
}

void HeartManager::OnApplicationFocus(bool focused) {
  if (!focused || Singleton<HeartManager>::Live() != this || UseHeartCounter == StateDropdown::Off) return;
  Load();
  Raise();
}

void HeartManager::Load() {
  if (UseHeartCounter == StateDropdown::Off) return;
  const HeartStock::RefillTable table = HeartStock::ParseRefillTimes(REFILL_TIMES);
  levels = table.levels;
  refillRates = table.refillRates;
  // Needs the table parsed above, and must come before HeartStock::Load, which divides the time
  // away by REFILL_TIME.
  CheckRefillTime();
  const HeartStock::Loaded loaded = HeartStock::Load(engine::WallClock::Now(), REFILL_TIME);
  lastTime = loaded.lastTime;
  currentHeart = loaded.heart;
  span = TimeSpan{loaded.spanSeconds};
}

// With the default table, 52 unlocked levels give p = 51; the first threshold at or above it is
// 100, so the period is 3 minutes. Past the last threshold the previous period stays.
void HeartManager::CheckRefillTime() {
  int32_t p = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  if (GameController* gc = GameController::Instance())
    if (LevelManager* lm = gc->levelManager.Get()) p = std::min(p, lm->GetTotalLevel(0));
  p -= 1;
  REFILL_TIME = HeartStock::RefillTimeFor({levels, refillRates}, p, REFILL_TIME);
  MyDebug::Log("SET REFILL TIME: " + std::to_string(p) + " : " + MinutesText(REFILL_TIME));
}

void HeartManager::Update() {
  // Off, there is no table to refill by; full, the countdown rests.
  if (UseHeartCounter == StateDropdown::Off || currentHeart >= MAX_HEART) return;
  if (timer > 0) {
    timer -= engine::Time::unscaledDeltaTime();
    return;
  }
  span -= TimeSpan{1};
  if (span.count() <= 0) AddHeart(1);
  onUpdateTime().Notify();
  timer = 1;
}

void HeartManager::AddHeart(int32_t amount) {
  // Read before the change: it tells a countdown that ran out from a heart granted mid-period,
  // which must leave the running countdown alone.
  const bool periodRunning = span.count() > 0;
  const bool willBeFull = static_cast<int64_t>(currentHeart) + amount >= MAX_HEART;
  if (!willBeFull && !periodRunning) CheckRefillTime();
  currentHeart = HeartStock::Add(currentHeart, amount, periodRunning, engine::WallClock::Now());
  if (currentHeart < MAX_HEART) {
    if (!periodRunning) span = std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(REFILL_TIME * 60.0));
    // Lets the next Update tick without waiting. When Update itself made this call, it sets the
    // timer back to 1 afterwards.
    timer = 0;
  }
  Raise();
}

void HeartManager::UseHeart() {
  if (UseHeartCounter == StateDropdown::Off || currentHeart <= 0) return;
  // Taken before the count drops: going from 5 to 4 starts a period, going from 4 to 3 leaves the
  // running one untouched.
  const bool fromFull = currentHeart >= MAX_HEART;
  if (fromFull) CheckRefillTime();
  currentHeart = HeartStock::Use(currentHeart, engine::WallClock::Now());
  if (fromFull) {
    span = std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(REFILL_TIME * 60.0));
    timer = 0;
  }
  Raise();
  GameController* gc = GameController::Instance();
  FireBaseManager* analytics = FireBaseManager::Instance();
  if (gc && analytics)
    analytics->LogEvent("LOSEHEART_LEVEL_" + ToString(gc->currentMode) + "_" + GameController::LevelText(gc->currentLevel));
}

void HeartManager::Raise() {
  onUpdate().Notify();
  onUpdateTime().Notify();
}

}  // namespace game
