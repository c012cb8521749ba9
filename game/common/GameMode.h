// The four level sequences: the main one and three challenge modes. The member texts are part of
// level resource paths and preference keys, so they never change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

enum class GameMode : int32_t { Mode0 = 0, Mode1 = 1, Mode2 = 2, Mode3 = 3 };

inline constexpr std::array<const char*, 4> kGameModeTexts = {"Mode0", "Mode1", "Mode2", "Mode3"};

// "Mode0".."Mode3"; a value outside the enumeration prints its number, as the engine would.
std::string ToString(GameMode mode);
// Parses "Mode0".."Mode3"; false for anything else.
bool ParseGameMode(const std::string& text, GameMode& out);

}  // namespace game
