// Every preference key of the game with its kind (the type of its default) and the value readers
// use when it is absent. Key texts are the saved format of installed games: never change them.
#pragma once

#include "game/common/GameMode.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game::PrefKeys {

// Date-time values are local text "YYYY-MM-DDTHH:MM:SS" (engine::DateTime::ToLocalText).

// Currencies and lives.
inline constexpr std::string_view kCoin = "Coin";
inline constexpr int32_t kCoinDefault = 0;
inline constexpr std::string_view kGem = "Gem";
inline constexpr int32_t kGemDefault = 0;
inline constexpr std::string_view kHint = "Hint";
inline constexpr int32_t kHintDefault = 1;           // a new player holds one
inline constexpr std::string_view kHeart = "Heart";  // absent: the value of TotalExtraLife; read floored at 0
inline constexpr std::string_view kTotalExtraLife = "TotalExtraLife";  // never written
inline constexpr int32_t kTotalExtraLifeDefault = 5;
inline constexpr std::string_view kLastDieTime = "LastDieTime";  // date-time; absent: now; deleted when hearts are full

// IQ.
inline constexpr std::string_view kIQ = "IQ";
inline constexpr float kIQDefault = 85.0f;
inline constexpr std::string_view kIQTest = "IQTest";
inline constexpr int32_t kIQTestDefault = 0;

// Progress per mode and level.
inline constexpr int32_t kTotalUnlockedLevelDefault = 1;
inline constexpr int32_t kLevelStarDefault = 0;
inline constexpr int32_t kLevelHintDefault = 0;
inline constexpr std::string_view kLevelStatsFirstDefault = "01";  // level 1: unlocked, unfinished
inline constexpr std::string_view kLevelStatsDefault = "00";
std::string TotalUnlockedLevel(GameMode mode);         // "TotalUnlockedLevel_Mode0"
std::string LevelStats(int32_t level, GameMode mode);  // "Stats_4_Mode0"
std::string LevelStar(int32_t level, GameMode mode);   // "Star4_Mode0"
std::string LevelHint(GameMode mode, int32_t level);   // "HintMode04"
std::string_view LevelStatsDefault(int32_t level);

// Skins.
inline constexpr int32_t kCurrentSkinDefault = 0;
inline constexpr int32_t kSkinLockDefault = 0;
inline constexpr int32_t kSkinAdsDefault = 0;
std::string CurrentSkin(int32_t type);           // "Skin" + type
std::string SkinLock(int32_t type, int32_t id);  // "Lock_" + type + "_" + id
std::string SkinAds(int32_t id);                 // "SkinAds" + id

// Lucky wheel and the seven-day calendar.
inline constexpr std::string_view kLastSpinTime =
    "LastSpinTime";  // date-time; absent: stored as now minus one day on first read
inline constexpr std::string_view kLastSpin = "LastSpin";                    // date-time; never written
inline constexpr std::string_view kLastSpinDefault = "0001-01-01T00:00:00";  // the earliest date-time
inline constexpr std::string_view kCurrentDailyIndex = "CurrentDailyIndex";
inline constexpr int32_t kCurrentDailyIndexDefault = 0;
inline constexpr std::string_view kDayClaimed = "DayClaimed";
inline constexpr int32_t kDayClaimedDefault = 0;
inline constexpr std::string_view kComplete7Day = "Complete7Day";
inline constexpr int32_t kComplete7DayDefault = 0;
inline constexpr std::string_view kLastDayLogin = "LastDayLogin";  // date-time
inline constexpr std::string_view kLastDayLoginDefault = "";

// Tutorials and settings.
inline constexpr std::string_view kTutBlock = "TutBlock";
inline constexpr int32_t kTutBlockDefault = 0;
inline constexpr std::string_view kSoundOn = "SoundOn";
inline constexpr int32_t kSoundOnDefault = 1;
inline constexpr std::string_view kMusicOn = "MusicOn";
inline constexpr int32_t kMusicOnDefault = 1;
inline constexpr std::string_view kVibration = "Vibration";
inline constexpr int32_t kVibrationDefault = 1;
inline constexpr std::string_view kLowSettings = "LowSettings";
inline constexpr int32_t kLowSettingsDefault = 0;
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kLanguageDefault = "en";
inline constexpr std::string_view kFirstLang = "FirstLang";
inline constexpr int32_t kFirstLangDefault = 0;
inline constexpr std::string_view kRate = "Rate";
inline constexpr int32_t kRateDefault = 0;

// Remote configuration: overwritten on every successful fetch.
inline constexpr std::string_view kLevelShowRate = "level_show_rate";
inline constexpr int32_t kLevelShowRateDefault = 5;
inline constexpr std::string_view kLevelRemote = "level_remote";
inline constexpr std::string_view kLevelRemote2 = "level_remote2";
inline constexpr std::string_view kLevelRemote3 = "level_remote3";
inline constexpr std::string_view kLevelRemote4 = "level_remote4";
inline constexpr int32_t kLevelRemoteDefault = 0;
inline constexpr std::string_view kAdSettingLevel = "AdSetting_level";
inline constexpr std::string_view kAdSettingLevelDefault = "3,15,35,60,100";
inline constexpr std::string_view kAdSettingPlay = "AdSetting_play";
inline constexpr std::string_view kAdSettingPlayDefault = "3,2,2,2,2";
inline constexpr std::string_view kAdSettingTimeNormal = "AdSetting_time_normal";
inline constexpr std::string_view kAdSettingTimeNormalDefault = "45,45,50,55,55";
inline constexpr std::string_view kAdSettingTimeReward = "AdSetting_time_reward";
inline constexpr int32_t kAdSettingTimeRewardDefault = 15;

// Ad pacing.
inline constexpr std::string_view kTimeToShowAds = "TimeToShowAds";  // date-time; deleted when an interstitial shows
inline constexpr std::string_view kTimeToShowAdsDefault = "1990-01-01T00:00:00";
inline constexpr std::string_view kCountGameToShowAds = "CountGameToShowAds";  // int, written 0, never read

// Level flow.
inline constexpr std::string_view kRandomLevel = "RandomLevel";  // never written
inline constexpr int32_t kRandomLevelDefault = 1;
inline constexpr std::string_view kLevelUpdateComingSoon = "level_update_coming_soon";  // never written
inline constexpr int32_t kLevelUpdateComingSoonDefault = 0;

}  // namespace game::PrefKeys
