// The sounds callers ask for by name; the sound manager's clip table maps them to clips.
#pragma once

#include <cstdint>

namespace game {

enum class SFX : int32_t {
  clickSFX = 0,
  theme = 1,
  popUpOpen = 2,
  popUpClose = 3,
  firework = 4,
  clap = 5,
  show = 6,
  menutheme = 7,
  homeClick = 8,
  beforeEnd = 9,
  spin = 10,
  endSpin = 11,
  openGame = 12,
};

}  // namespace game
