/*
 * Works out hearts from a stored count and a stored period start, so time spent away needs no
 * running code. Load turns the seconds since the stamp into whole periods, adds them to the count
 * and moves the stamp forward by the same periods. Use and Add write the count together with any
 * change to the stamp in one transaction. The stamp starts when the stock leaves full and is
 * deleted when Add fills it.
 */
#include "game/economy/HeartStock.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace game {

using engine::DateTime;

namespace {

// Whole seconds of `periods` periods; the table's periods are whole minutes, so this is exact.
int64_t PeriodsSeconds(int64_t periods, double periodSeconds) {
  return static_cast<int64_t>(std::llround(static_cast<double>(periods) * periodSeconds));
}

// A refill time that is not finite, which strtof can produce from "inf" or "nan", becomes 1200
// seconds, or 20 minutes.
double PeriodSeconds(float refillMinutes) {
  // A period of nothing would refill without end; one second is the least we count.
  return std::isfinite(refillMinutes) ? std::max(1.0, static_cast<double>(refillMinutes) * 60.0) : 1200.0;
}

}  // namespace

HeartStock::RefillTable HeartStock::ParseRefillTimes(std::string_view text) {
  RefillTable table;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t dash = item.find('-');
    // An item without a dash is dropped without a warning.
    if (dash == std::string_view::npos) continue;
    int32_t level = 0;
    // strtof needs a terminated string, which a view into the table text does not give.
    const std::string rate(item.substr(dash + 1));
    const auto [end, ec] = std::from_chars(item.data(), item.data() + dash, level);
    char* rateEnd = nullptr;
    const float minutes = std::strtof(rate.c_str(), &rateEnd);
    // Both numbers must use up their whole text: "50x-1" stops at the x and is skipped, and so is
    // " 100-3", because from_chars takes no leading space.
    if (ec != std::errc{} || end != item.data() + dash || rate.empty() || *rateEnd != '\0') {
      engine::Log::Warning("hearts: refill table item \"" + std::string(item) + "\" does not read; skipped");
      continue;
    }
    table.levels.push_back(level);
    table.refillRates.push_back(minutes);
  }
  return table;
}

// The first match wins, so thresholds must be listed in rising order. For p = 60, the table
// "50-1,100-3" passes over 50 and gives 3 minutes.
float HeartStock::RefillTimeFor(const RefillTable& table, int32_t p, float current) {
  for (size_t i = 0; i < table.levels.size() && i < table.refillRates.size(); ++i)
    if (table.levels[i] >= p) return table.refillRates[i];
  return current;
}

// Example: 2 hearts stored, a stamp 130 seconds old and a 60 second period give 2 whole periods
// and 4 hearts. The stored stamp moves on by 120 seconds, and the next heart is due in 180 - 130 =
// 50 seconds. With no stamp the period counts from now.
HeartStock::Loaded HeartStock::Load(DateTime now, float refillMinutes) {
  const double period = PeriodSeconds(refillMinutes);
  Loaded out;
  out.lastTime = now;
  bool rewriteStamp = false;
  if (std::optional<std::string> stamp = Pref::Find(PrefKeys::LastDieTime)) {
    if (std::optional<DateTime> parsed = DateTime::ParseLocalText(*stamp)) {
      if (*parsed > now) {
        // The clock went back past the period start: count from now instead of waiting years.
        rewriteStamp = true;
      } else {
        out.lastTime = *parsed;
      }
    } else {
      engine::Log::Warning("hearts: stored LastDieTime \"" + *stamp + "\" is not a date-time; counting from now");
      rewriteStamp = true;
    }
  }
  const int32_t stored = PrefInfo::GetHeart();
  const int64_t elapsed = std::max<int64_t>(0, now - out.lastTime);
  out.periods = static_cast<int64_t>(std::floor(static_cast<double>(elapsed) / period));
  // Added in 64 bits and capped before narrowing, so a very long absence cannot overflow the
  // count.
  out.heart = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(stored) + out.periods, kMaxHeart));
  if (out.periods > 0 || rewriteStamp) {
    engine::PrefStore::Transaction tx(engine::Prefs());
    if (out.periods > 0) {
      PrefInfo::SetHeart(out.heart);
      // Forward by whole periods only, so the part of a period already waited still counts.
      PrefInfo::SetLastDieTime(out.lastTime.AddSeconds(PeriodsSeconds(out.periods, period)));
    } else {
      PrefInfo::SetLastDieTime(out.lastTime);
    }
    tx.Commit();
  }
  out.spanSeconds = out.heart < kMaxHeart
                        ? out.lastTime.AddSeconds(PeriodsSeconds(out.periods + 1, period)) - now
                        : now - out.lastTime;
  return out;
}

int32_t HeartStock::Use(int32_t current, DateTime now) {
  const int32_t next = current - 1;
  engine::PrefStore::Transaction tx(engine::Prefs());
  // Below full a period is already running, and a new stamp would throw away the time waited.
  if (current >= kMaxHeart) PrefInfo::SetLastDieTime(now);
  PrefInfo::SetHeart(next);
  tx.Commit();
  return next;
}

int32_t HeartStock::Add(int32_t current, int64_t amount, bool periodRunning, DateTime now) {
  const int32_t next = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(current) + amount, 0, kMaxHeart));
  engine::PrefStore::Transaction tx(engine::Prefs());
  PrefInfo::SetHeart(next);
  if (next < kMaxHeart) {
    if (!periodRunning) PrefInfo::SetLastDieTime(now);
  } else {
    // With no stamp left, a later Load sees no elapsed time and adds nothing.
    Pref::Delete(PrefKeys::LastDieTime);
  }
  tx.Commit();
  return next;
}

}  // namespace game
