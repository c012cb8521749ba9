// The sounds callers ask for by name; the sound manager's clip table maps them to clips.
#pragma once

#include "engine/core/Registry.h"

#include <array>
#include <cstdint>
#include <string>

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

// Member names by value; data files, the sound manifest and the trace use them.
inline constexpr std::array<const char*, 13> kSFXNames = {
    "clickSFX", "theme", "popUpOpen", "popUpClose", "firework", "clap",   "show",
    "menutheme", "homeClick", "beforeEnd", "spin", "endSpin", "openGame"};

// The member name; a value outside the enumeration prints its number.
std::string ToString(SFX name);
bool ParseSFX(const std::string& text, SFX& out);

}  // namespace game

// Data may write a member by name ("theme") as well as by value.
template <>
struct engine::EnumNames<game::SFX> {
  static constexpr auto names = game::kSFXNames;
};
