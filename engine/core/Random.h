// The one seedable random source of the game; --seed makes every draw, shuffles included, repeat.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 5489u) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  uint64_t NextSeed() { return gen_(); }
  std::mt19937_64& generator() { return gen_; }

  // The process-wide source. Seeded from the clock unless SeedGlobal was called first.
  static Random& Global();
  static void SeedGlobal(uint64_t seed);
  static bool IsSeeded();

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
