/*
 * Builds the key texts that vary by mode, level or skin through plain concatenation, so the saved
 * format depends on the order of the parts and on the exact text ToString(mode) returns.
 */
#include "game/data/PrefKeys.h"

namespace game::PrefKeys {

std::string TotalUnlockedLevel(GameMode mode) { return "TotalUnlockedLevel_" + ToString(mode); }
std::string LevelStats(int32_t level, GameMode mode) { return "Stats_" + std::to_string(level) + "_" + ToString(mode); }
std::string LevelStar(int32_t level, GameMode mode) { return "Star" + std::to_string(level) + "_" + ToString(mode); }
std::string LevelHint(GameMode mode, int32_t level) { return "Hint" + ToString(mode) + std::to_string(level); }
// Only level 1 starts as "01"; any other number, 0 included, gets "00".
std::string_view LevelStatsDefault(int32_t level) { return level == 1 ? kLevelStatsFirstDefault : kLevelStatsDefault; }

std::string CurrentSkin(int32_t type) { return "Skin" + std::to_string(type); }
std::string SkinLock(int32_t type, int32_t id) { return "Lock_" + std::to_string(type) + "_" + std::to_string(id); }
std::string SkinAds(int32_t id) { return "SkinAds" + std::to_string(id); }

}  // namespace game::PrefKeys
