// Every preference key of the game, declared once with its kind and the value readers use when it
// is absent. Key texts and kinds are the saved format of installed games: never change them.
#pragma once

#include "game/common/GameMode.h"
#include "game/data/PrefKey.h"

#include <cstdint>
#include <string>

namespace game::PrefKeys {

// Date-time keys are strings of local text "YYYY-MM-DDTHH:MM:SS" (Pref::GetDateTime); an empty
// default means the reader works the moment out.

// Currencies and lives.
inline constexpr PrefKey<int32_t> Coin{"Coin", 0};
inline constexpr PrefKey<int32_t> Gem{"Gem", 0};
inline constexpr PrefKey<int32_t> Hint{"Hint", 1};                      // a new player holds one
inline constexpr PrefKey<int32_t> TotalExtraLife{"TotalExtraLife", 5};  // never written
// Absent: the stored TotalExtraLife, not this default (PrefInfo::GetHeart); read floored at 0.
inline constexpr PrefKey<int32_t> Heart{"Heart", TotalExtraLife.def};
inline constexpr PrefKey<std::string> LastDieTime{"LastDieTime", ""};  // absent: now; deleted when hearts are full

// IQ.
inline constexpr PrefKey<float> IQ{"IQ", 85.0f};
inline constexpr PrefKey<int32_t> IQTest{"IQTest", 0};  // 1 once the starting IQ is stored

// Progress per mode and level.
BuiltPrefKey<int32_t> TotalUnlockedLevel(GameMode mode);             // "TotalUnlockedLevel_Mode0", default 1
BuiltPrefKey<std::string> LevelStats(int32_t level, GameMode mode);  // "Stats_4_Mode0", "01" for level 1, else "00"
BuiltPrefKey<int32_t> LevelStar(int32_t level, GameMode mode);       // "Star4_Mode0", default 0
BuiltPrefKey<int32_t> LevelHint(GameMode mode, int32_t level);       // "HintMode04", default 0

// Skins.
BuiltPrefKey<int32_t> CurrentSkin(int32_t type);           // "Skin" + type, default 0
BuiltPrefKey<int32_t> SkinLock(int32_t type, int32_t id);  // "Lock_" + type + "_" + id, default 0
BuiltPrefKey<int32_t> SkinAds(int32_t id);                 // "SkinAds" + id, default 0

// Lucky wheel and the seven-day calendar.
// Absent: stored as now minus one day on first read.
inline constexpr PrefKey<std::string> LastSpinTime{"LastSpinTime", ""};
inline constexpr PrefKey<std::string> LastSpin{"LastSpin", "0001-01-01T00:00:00"};  // never written
inline constexpr PrefKey<int32_t> CurrentDailyIndex{"CurrentDailyIndex", 0};
inline constexpr PrefKey<int32_t> DayClaimed{"DayClaimed", 0};
inline constexpr PrefKey<int32_t> Complete7Day{"Complete7Day", 0};
inline constexpr PrefKey<std::string> LastDayLogin{"LastDayLogin", ""};  // date-time

// Tutorials and settings.
inline constexpr PrefKey<int32_t> TutBlock{"TutBlock", 0};
inline constexpr PrefKey<int32_t> SoundOn{"SoundOn", 1};
inline constexpr PrefKey<int32_t> MusicOn{"MusicOn", 1};
inline constexpr PrefKey<int32_t> Vibration{"Vibration", 1};
inline constexpr PrefKey<int32_t> LowSettings{"LowSettings", 0};
inline constexpr PrefKey<std::string> Language{"Language", "en"};
inline constexpr PrefKey<int32_t> FirstLang{"FirstLang", 0};
inline constexpr PrefKey<int32_t> Rate{"Rate", 0};

// Remote configuration: overwritten on every successful fetch.
inline constexpr PrefKey<int32_t> LevelShowRate{"level_show_rate", 5};
inline constexpr PrefKey<int32_t> LevelRemote{"level_remote", 0};
inline constexpr PrefKey<int32_t> LevelRemote2{"level_remote2", 0};
inline constexpr PrefKey<int32_t> LevelRemote3{"level_remote3", 0};
inline constexpr PrefKey<int32_t> LevelRemote4{"level_remote4", 0};
inline constexpr PrefKey<std::string> AdSettingLevel{"AdSetting_level", "3,15,35,60,100"};
inline constexpr PrefKey<std::string> AdSettingPlay{"AdSetting_play", "3,2,2,2,2"};
inline constexpr PrefKey<std::string> AdSettingTimeNormal{"AdSetting_time_normal", "45,45,50,55,55"};
inline constexpr PrefKey<int32_t> AdSettingTimeReward{"AdSetting_time_reward", 15};

// Ad pacing.
// Deleted when an interstitial shows.
inline constexpr PrefKey<std::string> TimeToShowAds{"TimeToShowAds", "1990-01-01T00:00:00"};
inline constexpr PrefKey<int32_t> CountGameToShowAds{"CountGameToShowAds", 0};  // written 0, never read

// Level flow.
inline constexpr PrefKey<int32_t> RandomLevel{"RandomLevel", 1};                         // never written
inline constexpr PrefKey<int32_t> LevelUpdateComingSoon{"level_update_coming_soon", 0};  // never written

}  // namespace game::PrefKeys
