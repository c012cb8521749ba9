/*
 * Draws numbers from the generator and holds the one shared instance, which starts from the clock
 * and is reseeded in place by SeedGlobal.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

namespace {
bool g_seeded = false;
}

float Random::Range(float min, float max) {
  // Written as a negation so that a NaN bound also returns min, as an empty or reversed range
  // does.
  if (!(max > min)) return min;
  // Closed interval: draw on a fine integer grid so both ends can come up.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  return min + (max - min) * (static_cast<float>(d(gen_)) / static_cast<float>(kSteps));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(gen_);
}

Random& Random::Global() {
  static Random r(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return r;
}

void Random::SeedGlobal(uint64_t seed) {
  Global().Seed(seed);
  g_seeded = true;
}

bool Random::IsSeeded() { return g_seeded; }

}  // namespace engine
