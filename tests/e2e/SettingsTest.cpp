// The settings, pause and language panels through the real executable: a pause freezes the level
// and Resume runs it again, sound off silences every later effect until it is on again, and a
// language chosen in the list relabels the screen at once and is still there after a restart.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

// The two waits add up to 3.9 s, so a first tap at 4.5 s leaves 0.6 s to spare before it needs the
// home buttons.
constexpr double kHome = 4.5;  // the loading scene's 2.4 s and the controller's 1.5 s

using testsupport::At;
using testsupport::Played;
using testsupport::Tap;

const std::string kDump = "\"dump\": \"ui\"";

// No ad fills, so an interstitial cannot come between the scripted taps and the dumps. The shared
// flag goes in front of the test's own ones.
Played Filch(const TempDir& d, const std::string& script, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--ads", "nofill"});
  return testsupport::PlayGame(d, script, extra);
}

// Keyed by path, so two dumps can be compared label by label; if a path occurs twice, the later
// text wins.
std::map<std::string, std::string> Labels(const nlohmann::json& dump) {
  std::map<std::string, std::string> labels;
  for (const auto& l : dump["labels"]) labels[l["path"]] = l["text"];
  return labels;
}

TEST(Settings, PauseFreezesTheLevelAndResumeRunsItAgain) {
  TempDir d;
  // Script times run on while game time stands still, which is how the Resume tap at 3 s can still
  // arrive. The dumps at 1.5 and 2.5 s both fall inside the pause, the one at 4 s after it.
  const Played p = Filch(d, At(1, Tap("GameUI.OpenPause")) + At(1.5, kDump) + At(2.5, kDump) +
                                At(3, Tap("PausePanel.Resume")) + At(4, kDump) + At(4.5, "\"quit\": true"),
                         {"--level", "Mode0:3"});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["panels"], nlohmann::json::array({"GameUI", "PausePanel"}));
  EXPECT_EQ(dumps[0]["timeScale"], 0.0);
  EXPECT_EQ(dumps[1]["t"], dumps[0]["t"]) << "game time ran on under the pause";
  EXPECT_EQ(dumps[2]["timeScale"], 1.0);
  EXPECT_EQ(dumps[2]["panels"], nlohmann::json::array({"GameUI"}));
  // One second lies between the Resume tap and this dump; asking for only half of it leaves room
  // for the panel to close.
  EXPECT_GT(dumps[2]["t"].get<double>(), dumps[1]["t"].get<double>() + 0.5);
}

TEST(Settings, SoundOffSilencesEveryLaterEffectUntilItIsOnAgain) {
  TempDir d;
  // Sound goes off at 6 s and on again at 9.5 s. Between them, at 7, 8 and 9 s, come three taps on
  // other buttons that would be heard if the switch did not hold.
  const double off = kHome + 1.5, on = kHome + 5;
  const Played p = Filch(d, At(kHome, Tap("Home.OnClickSetting")) + At(off, Tap("SettingPanel.Sound")) +
                                At(off + 1, Tap("SettingPanel.ToLanguage")) + At(off + 2, Tap("LanguagePanel.Close")) +
                                At(off + 3, Tap("SettingPanel.Vibration")) + At(on, Tap("SettingPanel.Sound")) +
                                At(on + 1, Tap("SettingPanel.Music")) + At(on + 2, "\"quit\": true"));
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  // In trace order: the switch's own records split the run into before, while off, and after.
  int before = 0, during = 0, after = 0, flips = 0;
  for (const auto& r : p.trace) {
    if (r["ev"] == "pref_set" && r["key"] == "SoundOn") ++flips;
    if (r["ev"] == "sfx") (flips == 0 ? before : flips == 1 ? during : after) += 1;
  }
  // Must be fatal: with no flips every effect would count as before, and the check for silence
  // would pass without testing anything.
  ASSERT_EQ(flips, 2);
  // Shows that effects reach the trace at all, without which a count of zero while off would prove
  // nothing.
  EXPECT_GT(before, 0);
  EXPECT_EQ(during, 0) << "an effect sounded with sound off";
  EXPECT_GE(after, 2) << "the click of sound on and of the music switch";
}

TEST(Settings, TheLanguageListRelabelsTheScreenAndTheChoiceSurvivesARestart) {
  TempDir d;
  const double list = kHome + 1;
  // The list opens at 5.5 s and Arabic is tapped at 7.5 s, with a dump half a second to either
  // side, at 7 and 8 s. The run goes on to 9.5 s because analytics events leave about a second
  // after they are logged.
  const Played p = Filch(d, At(kHome, Tap("Home.OnClickSetting")) + At(list, Tap("SettingPanel.ToLanguage")) +
                                At(list + 1.5, kDump) + At(list + 2, "\"tap\": \"Canvas/Panels/LanguagePanel/Frame/Holder/ar\"") +
                                At(list + 2.5, kDump) + At(list + 4, "\"quit\": true"),
                         {"--screenshot", std::to_string(list + 1.4) + ":" + d.File("before.png"), "--screenshot",
                          std::to_string(list + 2.6) + ":" + d.File("after.png")});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  const auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 2u);
  // Both panels stay open after the choice, so the comparison below also covers the settings panel
  // under the list.
  EXPECT_EQ(dumps[1]["panels"], nlohmann::json::array({"SettingPanel", "LanguagePanel"}));
  const auto before = Labels(dumps[0]), after = Labels(dumps[1]);
  int changed = 0;
  for (const auto& [path, text] : before) {
    // The rows name each language for its own speakers: they stay as they are on purpose.
    if (path.find("LanguagePanel/Frame/Holder/") != std::string::npos) continue;
    // The paths must not depend on the language. This check also has to come before at(), which
    // throws on a missing key.
    ASSERT_TRUE(after.count(path)) << path;
    EXPECT_NE(after.at(path), text) << path << " kept its English text";
    ++changed;
  }
  // Keeps the loop from passing on a dump with few labels or none.
  EXPECT_GE(changed, 10);
  EXPECT_EQ(after.at("Canvas/Panels/SettingPanel/Frame/Language/Code"), "AR");
  EXPECT_EQ(after.at("Canvas/Panels/LanguagePanel/Frame/Title"), "اللغة");
  bool sent = false;
  for (const auto& r : p.Records("analytics")) sent = sent || r["name"] == "Panel_LanguageSwitch_ar";
  EXPECT_TRUE(sent);
  // Checks only that both images were written, not what they show; file_size throws if one is
  // absent.
  EXPECT_TRUE(std::filesystem::file_size(d.File("before.png")) > 0 && std::filesystem::file_size(d.File("after.png")) > 0);

  // The next start opens in Arabic.
  TempDir trace;
  // The script and trace get a directory of their own, while the data directory is still the first
  // run's, since the stored language is what this start must pick up.
  testsupport::WriteFile(trace.File("s.jsonl"), At(kHome + 0.5, kDump) + At(kHome + 1, "\"quit\": true"));
  const auto again = testsupport::Run({FILCH_EXE, "--headless", "--ads", "nofill", "--data-dir", d.File("data"),
                                       "--script", trace.File("s.jsonl"), "--trace", trace.File("t.jsonl"),
                                       "--dump-prefs"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Searches the printed text as it stands, so it relies on the prefs being dumped as compact JSON
  // with no space after the colon.
  EXPECT_NE(again.out.find("\"Language\":\"ar\""), std::string::npos) << again.out;
  bool arabicHome = false;
  for (const auto& l : testsupport::ReadJsonLines(trace.File("t.jsonl")))
    if (l["ev"] == "ui")
      for (const auto& label : l["labels"])
        arabicHome = arabicHome || (label["path"] == "Canvas/Home/Play/Label" && label["text"] == "المستوى 1");
  EXPECT_TRUE(arabicHome);
}

}  // namespace
