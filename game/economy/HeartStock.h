// The stored side of the lives: how many hearts the player holds and since when the running refill
// period counts, worked out from the store and the wall clock, and the changes that write them.
// Each change lands in one store transaction, so "Heart" and "LastDieTime" always agree, even after
// a crash.
#pragma once

#include "engine/core/DateTime.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class HeartStock {
 public:
  HeartStock() = delete;

  static constexpr int32_t kMaxHeart = 5;

  // The progress table: the first threshold at or above a player's progress gives the period.
  struct RefillTable {
    std::vector<int32_t> levels;
    std::vector<float> refillRates;  // minutes
  };
  // "50-1,100-3" gives levels {50, 100} and rates {1, 3}; an item that does not read is skipped.
  static RefillTable ParseRefillTimes(std::string_view text);
  // The period for progress p, or `current` when no threshold reaches p.
  static float RefillTimeFor(const RefillTable& table, int32_t p, float current);

  struct Loaded {
    int32_t heart = kMaxHeart;
    engine::DateTime lastTime;  // the period start the count was worked out from
    int64_t periods = 0;        // whole periods elapsed since lastTime
    int64_t spanSeconds = 0;    // until the next heart (only meaningful while not full)
  };
  // Rebuilds the stock at `now` with periods of `refillMinutes`, storing what moved. A clock that
  // went back never takes hearts away: a stamp in the future is moved to now (and stored), so the
  // wait is never longer than one period; a stamp we cannot read counts as now and is rewritten.
  static Loaded Load(engine::DateTime now, float refillMinutes);

  // One heart spent from `current` (> 0); from a full stock the period starts now. The new count.
  static int32_t Use(int32_t current, engine::DateTime now);
  // `amount` hearts added to `current`, capped at kMaxHeart and never below 0. Not full and no
  // period running: one starts now; full: the stamp goes. The new count.
  static int32_t Add(int32_t current, int64_t amount, bool periodRunning, engine::DateTime now);
};

}  // namespace game
