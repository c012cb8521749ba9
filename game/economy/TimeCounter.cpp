/*
 * Fixes its target once, then rewrites four labels about once a second with the time left until
 * the coming first of January, local time.
 */
#include "game/economy/TimeCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace game {

void TimeCounter::Reflect(engine::TypeBuilder<TimeCounter>& t) {
  t.Field("dayText", &TimeCounter::dayText)
      .Field("hourText", &TimeCounter::hourText)
      .Field("minuteText", &TimeCounter::minuteText)
      .Field("secondText", &TimeCounter::secondText)
      .Field("timer", &TimeCounter::timer);
}
FILCH_REGISTER(TimeCounter)

std::string TimeCounter::Convert(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

void TimeCounter::OnEnable() {
  // Later enables keep the first target, so reopening does not recompute the year.
  if (!firstEnable_) return;
  firstEnable_ = false;
  newYear = engine::DateTime::FromLocal(engine::WallClock::Now().Year() + 1, 1, 1);
}

void TimeCounter::Update() {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    return;
  }
  const int64_t left = newYear - engine::WallClock::Now();
  const auto write = [](const engine::Handle<engine::Text>& label, int64_t n) {
    if (engine::Text* text = label.Get()) text->text = Convert(static_cast<int>(n));
  };
  // Each unit drops what the larger ones hold: 90061 seconds give 1 day, 1 hour, 1 minute and 1
  // second.
  write(dayText, left / 86400);
  write(hourText, left / 3600 % 24);
  write(minuteText, left / 60 % 60);
  write(secondText, left % 60);
  timer = 1;
}

}  // namespace game
