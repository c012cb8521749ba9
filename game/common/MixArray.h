// The in-place shuffle of the random level order, with one generator shared by all shuffles.
#pragma once

#include "engine/core/Random.h"

#include <span>
#include <utility>
#include <vector>

namespace game {

class MixArray {
 public:
  // Fisher-Yates from the end: while n > 1, draw k in [0, n - 1], shorten n, swap k and n.
  template <class T>
  static void Shuffle(std::span<T> array) {
    size_t n = array.size();
    while (n > 1) {
      auto k = static_cast<size_t>(rng().Range(0, static_cast<int>(n)));
      --n;
      std::swap(array[k], array[n]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& array) {
    Shuffle(std::span<T>(array));
  }

  // Created on first use; from the run's seed when there is one, else from the clock.
  static engine::Random& rng();
};

}  // namespace game
