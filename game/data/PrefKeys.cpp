/*
 * Builds the keys that vary by mode, level or skin by joining fixed text with numbers, and pairs
 * each with its default. Each call makes a new key that owns its name.
 */
#include "game/data/PrefKeys.h"

namespace game::PrefKeys {

namespace {
std::string Num(int32_t n) { return std::to_string(n); }
}  // namespace

BuiltPrefKey<int32_t> TotalUnlockedLevel(GameMode mode) { return {"TotalUnlockedLevel_" + ToString(mode), 1}; }
BuiltPrefKey<std::string> LevelStats(int32_t level, GameMode mode) {
  // Level 1 of every mode starts unlocked and unfinished.
  return {"Stats_" + Num(level) + "_" + ToString(mode), level == 1 ? "01" : "00"};
}
BuiltPrefKey<int32_t> LevelStar(int32_t level, GameMode mode) {
  return {"Star" + Num(level) + "_" + ToString(mode), 0};
}
BuiltPrefKey<int32_t> LevelHint(GameMode mode, int32_t level) { return {"Hint" + ToString(mode) + Num(level), 0}; }

BuiltPrefKey<int32_t> CurrentSkin(int32_t type) { return {"Skin" + Num(type), 0}; }
// Type comes before id, the reverse of PrefInfo::IsUnlocked(id, type); both are integers, so a
// swap compiles unnoticed.
BuiltPrefKey<int32_t> SkinLock(int32_t type, int32_t id) { return {"Lock_" + Num(type) + "_" + Num(id), 0}; }
BuiltPrefKey<int32_t> SkinAds(int32_t id) { return {"SkinAds" + Num(id), 0}; }

}  // namespace game::PrefKeys
