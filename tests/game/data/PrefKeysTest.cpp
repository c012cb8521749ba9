/*
 * Pins down what the typed preference keys write and read, using an in-memory store in place of
 * the player's saved data. The fixture installs that store through engine::SetPrefs, so the Pref
 * functions, which take no store argument, and direct calls on store_ act on the same entries. One
 * test writes keys at their defaults and compares the whole dump, one mixes up stored kinds to
 * separate Get, Find and Has, and one follows date-time text through parsing and fallback. The
 * expected names and values stand for data already on players' devices, so changing a key's text,
 * kind or default shows up here.
 */
#include "game/data/PrefKeys.h"

#include "engine/storage/PrefStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

namespace {

using game::GameMode;
namespace PrefKeys = game::PrefKeys;
namespace Pref = game::Pref;

// GoogleTest builds a new fixture object for each test, so store_ starts empty each time and no
// entry passes from one test to the next.
class PrefKeysTest : public testing::Test {
 protected:
  void SetUp() override { engine::SetPrefs(store_.get()); }
  // Runs before store_ is destroyed with the fixture, so the global pointer does not outlive the
  // store it points to.
  void TearDown() override { engine::SetPrefs(nullptr); }

  // Reading a default leaves the store empty, so the default has to be written before it can
  // appear in the dump. Going through Pref::Set with the key's own type also fixes the kind under
  // which it is stored.
  template <class T, class N>
  void StoreDefault(const game::PrefKey<T, N>& key) {
    Pref::Set(key, key.def);
  }

  std::unique_ptr<engine::PrefStore> store_ = engine::MakeMemoryPrefStore();
};

TEST_F(PrefKeysTest, EveryKeyKeepsTheTextKindAndDefaultThatInstalledGamesHold) {
  // Written at its default, each key shows its saved text and kind (85.0 is a float, "en" a string).
  StoreDefault(PrefKeys::Coin);
  StoreDefault(PrefKeys::Gem);
  StoreDefault(PrefKeys::Hint);
  StoreDefault(PrefKeys::Heart);
  StoreDefault(PrefKeys::TotalExtraLife);
  StoreDefault(PrefKeys::LastDieTime);
  StoreDefault(PrefKeys::IQ);
  StoreDefault(PrefKeys::IQTest);
  StoreDefault(PrefKeys::TotalUnlockedLevel(GameMode::Mode3));
  // Two levels are needed because the default depends on the arguments: level 1 of Mode0 starts as
  // "01", level 12 of Mode1 as "00".
  StoreDefault(PrefKeys::LevelStats(1, GameMode::Mode0));
  StoreDefault(PrefKeys::LevelStats(12, GameMode::Mode1));
  StoreDefault(PrefKeys::LevelStar(4, GameMode::Mode2));
  // The mode comes first here and nothing separates it from the level, so Mode0 and 4 give
  // "HintMode04".
  StoreDefault(PrefKeys::LevelHint(GameMode::Mode0, 4));
  StoreDefault(PrefKeys::CurrentSkin(2));
  StoreDefault(PrefKeys::SkinLock(1, 3));
  StoreDefault(PrefKeys::SkinAds(7));
  StoreDefault(PrefKeys::LastSpinTime);
  StoreDefault(PrefKeys::LastSpin);
  StoreDefault(PrefKeys::CurrentDailyIndex);
  StoreDefault(PrefKeys::DayClaimed);
  StoreDefault(PrefKeys::Complete7Day);
  StoreDefault(PrefKeys::LastDayLogin);
  StoreDefault(PrefKeys::TutBlock);
  StoreDefault(PrefKeys::SoundOn);
  StoreDefault(PrefKeys::MusicOn);
  StoreDefault(PrefKeys::Vibration);
  StoreDefault(PrefKeys::LowSettings);
  StoreDefault(PrefKeys::Language);
  StoreDefault(PrefKeys::FirstLang);
  StoreDefault(PrefKeys::Rate);
  StoreDefault(PrefKeys::LevelShowRate);
  StoreDefault(PrefKeys::LevelRemote);
  StoreDefault(PrefKeys::LevelRemote2);
  StoreDefault(PrefKeys::LevelRemote3);
  StoreDefault(PrefKeys::LevelRemote4);
  StoreDefault(PrefKeys::AdSettingLevel);
  StoreDefault(PrefKeys::AdSettingPlay);
  StoreDefault(PrefKeys::AdSettingTimeNormal);
  StoreDefault(PrefKeys::AdSettingTimeReward);
  StoreDefault(PrefKeys::TimeToShowAds);
  StoreDefault(PrefKeys::CountGameToShowAds);
  StoreDefault(PrefKeys::RandomLevel);
  StoreDefault(PrefKeys::LevelUpdateComingSoon);
  // Both sides are parsed, so member order and spacing do not matter, while a missing, extra or
  // renamed key fails the comparison. A new key stored above needs its entry here as well.
  EXPECT_EQ(nlohmann::json::parse(engine::DumpPrefsJson(*store_)), nlohmann::json::parse(R"({
    "AdSetting_level": "3,15,35,60,100", "AdSetting_play": "3,2,2,2,2",
    "AdSetting_time_normal": "45,45,50,55,55", "AdSetting_time_reward": 15,
    "Coin": 0, "Complete7Day": 0, "CountGameToShowAds": 0, "CurrentDailyIndex": 0, "DayClaimed": 0,
    "FirstLang": 0, "Gem": 0, "Heart": 5, "Hint": 1, "HintMode04": 0, "IQ": 85.0, "IQTest": 0,
    "Language": "en", "LastDayLogin": "", "LastDieTime": "", "LastSpin": "0001-01-01T00:00:00",
    "LastSpinTime": "", "Lock_1_3": 0, "LowSettings": 0, "MusicOn": 1, "Rate": 0, "RandomLevel": 1,
    "Skin2": 0, "SkinAds7": 0, "SoundOn": 1, "Star4_Mode2": 0, "Stats_12_Mode1": "00",
    "Stats_1_Mode0": "01", "TimeToShowAds": "1990-01-01T00:00:00", "TotalExtraLife": 5,
    "TotalUnlockedLevel_Mode3": 1, "TutBlock": 0, "Vibration": 1, "level_remote": 0,
    "level_remote2": 0, "level_remote3": 0, "level_remote4": 0, "level_show_rate": 5,
    "level_update_coming_soon": 0})"));
  // The JSON library compares an integer and a float by value, so 85 would equal 85.0 above.
  // Searching the raw text is what tells the two kinds apart.
  EXPECT_NE(engine::DumpPrefsJson(*store_).find(R"("IQ":85.0)"), std::string::npos) << "IQ is stored as a float";
}

TEST_F(PrefKeysTest, AbsentOrOtherKindReadsTheDefault) {
  EXPECT_EQ(Pref::Get(PrefKeys::Hint), 1);
  EXPECT_FALSE(Pref::Has(PrefKeys::Hint));
  EXPECT_EQ(Pref::Find(PrefKeys::Hint), std::nullopt);

  // Each entry now has a kind its key does not expect. Nothing is converted: the string "7" does
  // not become the hint count 7, and the integer 90 does not become an IQ of 90.0.
  store_->SetString("Hint", "7");
  store_->SetInt("IQ", 90);
  store_->SetFloat("Language", 1.0f);
  EXPECT_EQ(Pref::Get(PrefKeys::Hint), 1);
  EXPECT_EQ(Pref::Get(PrefKeys::IQ), 85.0f);
  EXPECT_EQ(Pref::Get(PrefKeys::Language), "en");
  // Find needs an entry of the key's own kind, while Has is satisfied by the name alone, so the
  // two disagree on this string.
  EXPECT_EQ(Pref::Find(PrefKeys::Hint), std::nullopt);
  EXPECT_TRUE(Pref::Has(PrefKeys::Hint));

  // A write replaces the string with an integer under the same name, after which Find sees it.
  Pref::Set(PrefKeys::Hint, 4);
  EXPECT_EQ(Pref::Find(PrefKeys::Hint), 4);
  Pref::Delete(PrefKeys::Hint);
  EXPECT_FALSE(Pref::Has(PrefKeys::Hint));
  EXPECT_EQ(Pref::Get(PrefKeys::Hint), 1);
}

TEST_F(PrefKeysTest, UnreadableDateTimeFallsBackToTheKeysDefaultText) {
  // The texts carry no zone and are read as local time, so the zone is fixed first; tzset makes
  // the C library take up the changed variable.
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  const auto nineteenNinety = engine::DateTime::ParseLocalText("1990-01-01T00:00:00");
  const auto moment = *engine::DateTime::ParseLocalText("2024-03-05T14:07:09");
  struct Case {
    const char* stored;  // nullptr: absent
    std::optional<engine::DateTime> timeToShowAds;
    std::optional<engine::DateTime> lastDieTime;
  };
  // The two keys differ in their default text. TimeToShowAds falls back to 1990, while LastDieTime
  // has an empty default that gives no moment. The second row has the wrong layout; the third has
  // the right layout but names 30 February.
  const Case cases[] = {
      {nullptr, nineteenNinety, std::nullopt},
      {"3/5/2024 2:07:09 PM", nineteenNinety, std::nullopt},
      {"2024-02-30T10:00:00", nineteenNinety, std::nullopt},
      {"2024-03-05T14:07:09", moment, moment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    // Without this, a row would also see what the row before it stored.
    store_->DeleteAll();
    if (c.stored) {
      Pref::Set(PrefKeys::TimeToShowAds, c.stored);
      Pref::Set(PrefKeys::LastDieTime, c.stored);
    }
    EXPECT_EQ(Pref::GetDateTime(PrefKeys::TimeToShowAds), c.timeToShowAds);
    EXPECT_EQ(Pref::GetDateTime(PrefKeys::LastDieTime), c.lastDieTime);
  }
  // Writing a moment yields the same layout that the parser accepted above, so a stored value can
  // be read back.
  Pref::SetDateTime(PrefKeys::LastDieTime, moment);
  EXPECT_EQ(Pref::Get(PrefKeys::LastDieTime), "2024-03-05T14:07:09");
}

}  // namespace
