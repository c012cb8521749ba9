/*
 * Holds the shuffles' one generator, seeded once from the global generator.
 */
#include "game/common/MixArray.h"

namespace game {

engine::Random& MixArray::rng() {
  static engine::Random r(engine::Random::Global().NextSeed());
  return r;
}

}  // namespace game
