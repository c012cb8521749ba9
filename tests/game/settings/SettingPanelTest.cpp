// The settings and pause panels in the shipped main scene: the order in which the switches sound
// and store, and the feedback link and what the player is told about it.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/platform/Network.h"
#include "engine/storage/PrefStore.h"
#include "game/audio/SoundManager.h"
#include "game/localization/Localization.h"
#include "game/services/MasterControl.h"
#include "game/settings/PausePanel.h"
#include "game/settings/SettingPanel.h"
#include "game/ui/MessagePanel.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A link handler that answers as told and keeps what it was given.
class FakeOpener : public engine::UrlOpenerModule {
 public:
  explicit FakeOpener(bool opens) : opens_(opens) {}
  // The link is kept before the answer is given, so a test can check it in the refused case too.
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return opens_;
  }
  std::vector<std::string> opened;

 private:
  bool opens_;
};

class SettingPanelTest : public ::testing::Test {
 protected:
  // Prefs, audio and texts are set up before the scene is loaded, because its components may use
  // them as they come to life. A failed ASSERT in here makes GoogleTest skip the test body, so the
  // tests can use both panels without checking them again.
  void SetUp() override {
    engine::Log::ResetWarnOnce();
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    null = &engine::Audio::InitNull();
    e.assetsDir = testsupport::AssetsDir();
    ASSERT_TRUE(game::Localization::Start(e.assetsDir));
    e.SetBuildScenes({"scenes/Main.json"});
    std::string error;
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
    e.Frame(1.0 / 60);
    ASSERT_NE(game::SettingPanel::Instance(), nullptr);
    ASSERT_NE(game::PausePanel::Instance(), nullptr);
  }
  // The engine is a member and outlives this function: its objects are destroyed after the prefs
  // were unset and audio was shut down. It still goes before the store, which is declared ahead of
  // it.
  void TearDown() override {
    game::Localization::Shutdown();
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
    engine::Audio::Shutdown();
  }

  // The clicks played and the switches stored, in the order they happened.
  static std::vector<std::string> Steps(const storagetest::TraceCapture& trace) {
    // Other trace events are passed over, so the expected lists hold just sounds and stored
    // values. A number is written as JSON writes it, giving entries such as SoundOn=0.
    std::vector<std::string> steps;
    for (const auto& line : trace.All()) {
      if (line["ev"] == "sfx") steps.push_back(line["sfx"].get<std::string>());
      if (line["ev"] == "pref_set") steps.push_back(line["key"].get<std::string>() + "=" + line["value"].dump());
    }
    return steps;
  }

  std::unique_ptr<engine::PrefStore> store;
  engine::NullAudioBackend* null = nullptr;
  engine::Engine e;
};

TEST_F(SettingPanelTest, EachSwitchSoundsAndStoresInItsOrder) {
  game::SettingPanel& settings = *game::SettingPanel::Instance();
  game::PausePanel& pause = *game::PausePanel::Instance();
  struct Case {
    const char* what;
    const char* key;
    int stored;
    std::function<void()> press;
    std::vector<std::string> steps;
  };
  // The stored value is the state before the press. The vibration case starts from 2 to show that
  // the switch does not simply count down or treat nonzero as on: the press stores 1.
  const Case cases[] = {
      // Off: the click starts while sound is still on, and is cut before 0 is stored.
      {"settings, sound off", "SoundOn", 1, [&] { settings.Sound(); }, {"clickSFX", "SoundOn=0"}},
      {"pause, sound off", "SoundOn", 1, [&] { pause.Sound(); }, {"clickSFX", "SoundOn=0"}},
      // On: the first click falls on silence; the settings panel clicks again once 1 is stored.
      {"settings, sound on", "SoundOn", 0, [&] { settings.Sound(); }, {"SoundOn=1", "clickSFX"}},
      {"pause, sound on", "SoundOn", 0, [&] { pause.Sound(); }, {"SoundOn=1"}},
      {"settings, music off", "MusicOn", 1, [&] { settings.Music(); }, {"clickSFX", "MusicOn=0"}},
      {"pause, music on", "MusicOn", 0, [&] { pause.Music(); }, {"clickSFX", "MusicOn=1"}},
      {"settings, vibration off", "Vibration", 1, [&] { settings.Vibration(); }, {"clickSFX", "Vibration=0"}},
      {"pause, vibration from 2", "Vibration", 2, [&] { pause.Vibration(); }, {"clickSFX", "Vibration=1"}},
  };
  for (const Case& c : cases) {
    // Written straight to the store before the capture opens, so this value does not show up among
    // the steps.
    store->SetInt(c.key, c.stored);
    game::SoundManager& sound = *game::SoundManager::Instance();
    // Emptying the clip before the theme is asked for again keeps one case's music from carrying
    // over into the next.
    sound.musicPlayer->SetClip({});
    sound.PlayMusic(game::SFX::theme, 0.5f);
    storagetest::TraceCapture trace;
    c.press();
    EXPECT_EQ(Steps(trace), c.steps) << c.what;
    if (std::string(c.key) == "SoundOn" && c.stored == 1) {
      // The steps prove that the click started, and this proves that it was stopped again; neither
      // check alone would show both.
      EXPECT_FALSE(sound.sfxPlayer->isPlaying()) << c.what << ": the click was not cut";
    }
    if (std::string(c.key) == "MusicOn") {
      // The press inverts the stored value, so music plays afterwards exactly when it was stored
      // as off.
      EXPECT_EQ(sound.IsMusicPlaying(), c.stored == 0) << c.what;
    }
  }
}

TEST_F(SettingPanelTest, MusicOnFromThePauseAlsoResumesTheHeldLoop) {
  game::SoundManager& sound = *game::SoundManager::Instance();
  sound.playLoopSFX(sound.GetClip(game::SFX::theme), 0.4f);
  game::PausePanel::Instance()->Check();  // as opening it does: the loop is held
  ASSERT_FALSE(sound.LoopPlayer->isPlaying());
  // Set directly, so that the press that follows is the one that turns music on.
  store->SetInt("MusicOn", 0);
  game::PausePanel::Instance()->Music();
  EXPECT_TRUE(sound.LoopPlayer->isPlaying());
  // Brings back the same start, music off and the loop held, so that the panel pressed is the only
  // difference between the two halves.
  store->SetInt("MusicOn", 0);
  game::PausePanel::Instance()->Check();
  game::SettingPanel::Instance()->Music();
  EXPECT_FALSE(sound.LoopPlayer->isPlaying()) << "the settings panel leaves the loop alone";
}

TEST(FeedbackLink, EncodesTheSubjectAndTakesOnlyAPlainAddress) {
  struct Case {
    const char* address;
    const char* product;
    const char* version;
    const char* link;  // empty: refused
  };
  // In the accepted cases a space becomes %20, & becomes %26, = becomes %3D, and the accented
  // letter its two UTF-8 bytes. Left raw, the & would end the subject and cc=x would become a
  // field of its own. The refused addresses break one rule each, such as a second @, a domain
  // without a dot, two dots in a row, or a character that has a meaning in the link.
  const Case cases[] = {
      {"support@filch.example", "Filch", "0.1.0", "mailto:support@filch.example?subject=Feedback_Filch_Version0.1.0&body="},
      {"a.b+c@mail.filch.example", "Filch Deluxe", "1.0 beta&cc=x", "mailto:a.b+c@mail.filch.example?subject=Feedback_Filch%20Deluxe_Version1.0%20beta%26cc%3Dx&body="},
      {"me@x.example", "Filch", "é", "mailto:me@x.example?subject=Feedback_Filch_Version%C3%A9&body="},
      {"", "Filch", "1", ""},
      {"support", "Filch", "1", ""},
      {"a@localhost", "Filch", "1", ""},
      {"a@b.example?cc=spy@x.example", "Filch", "1", ""},
      {"a@b.example&body=hi", "Filch", "1", ""},
      {"a,b@c.example", "Filch", "1", ""},
      {"a b@c.example", "Filch", "1", ""},
      {"a@@c.example", "Filch", "1", ""},
      {".a@c.example", "Filch", "1", ""},
      {"a..b@c.example", "Filch", "1", ""},
      {"a@-c.example", "Filch", "1", ""},
      {"a@c..example", "Filch", "1", ""},
      {"a%40x@c.example", "Filch", "1", ""},
      {"a@c.example\r\nBcc: x@y.example", "Filch", "1", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::SettingPanel::FeedbackLink(c.address, c.product, c.version), c.link) << c.address;
}

TEST_F(SettingPanelTest, FeedbackThanksOnlyWhenAMailProgramTookTheLink) {
  // If the prefab cannot be loaded nothing is created, and the check for a live MasterControl
  // below reports it.
  if (engine::GameObject* prefab = e.LoadTemplate("prefabs/services/MasterControl.json")) e.Instantiate(prefab);
  e.Frame(1.0 / 60);
  ASSERT_NE(game::MasterControl::Live(), nullptr);
  game::SettingPanel& settings = *game::SettingPanel::Instance();
  // A fixed address, so that the link and the message can be compared with known text.
  settings.mailTo = "help@filch.example";
  struct Case {
    bool opens;
    const char* message;
  };
  for (const Case& c : {Case{true, "Thanks for your feedback!"},
                        Case{false, "No mail app opened. Write to us at\nhelp@filch.example"}}) {
    FakeOpener& opener = e.AdoptModule(std::make_unique<FakeOpener>(c.opens));
    settings.Feedback();
    ASSERT_EQ(opener.opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The version and the rest of the link are left open.
    EXPECT_EQ(opener.opened[0].rfind("mailto:help@filch.example?subject=Feedback_Filch_Version", 0), 0u);
    game::MessagePanel* message = game::MessagePanel::Instance();
    ASSERT_TRUE(message && message->gameObject()->activeSelf());
    EXPECT_EQ(message->messageText->text, c.message);
    // The message is closed and the opener removed so that the second case has to show its own
    // message and use its own opener. The opener reference must not be used after the removal.
    message->Deactive();
    e.RemoveModule(&opener);
  }
}

}  // namespace

namespace {

TEST_F(SettingPanelTest, ThePauseHoldsTimeAndTheLoopAndResumeOrTheBackKeyRunsBoth) {
  game::SoundManager& sound = *game::SoundManager::Instance();
  game::PausePanel& pause = *game::PausePanel::Instance();
  for (const char* how : {"Resume", "back key"}) {
    sound.playLoopSFX(sound.GetClip(game::SFX::theme), 0.4f);
    // This is the panel's own method, which opens the pause, and not the fixture's.
    pause.SetUp();
    EXPECT_EQ(e.timeScale(), 0.0f) << how;
    EXPECT_FALSE(sound.LoopPlayer->isPlaying()) << how;
    if (std::string(how) == "Resume") pause.Resume();
    else pause.OnBack();
    EXPECT_EQ(e.timeScale(), 1.0f) << how;
    EXPECT_TRUE(sound.LoopPlayer->isPlaying()) << how;
    // Holding the loop must not lose its volume: it comes back at the 0.4 it was started with.
    EXPECT_FLOAT_EQ(sound.LoopPlayer->volume, 0.4f) << how;
  }
}

}  // namespace
