/*
 * Drives SoundManager with short WAV files, a small scene and a null audio backend that records
 * what was started. Tests look at the three audio sources for the present state, at the backend's
 * list for starts, and at the captured trace for what was reported. Game time moves only when a
 * test calls Frame, mostly through Seconds, so fades and delays can be checked to within a few
 * frames. The SoundOn and MusicOn switches live in an in-memory store, which must be installed
 * together with the audio device before the scene loads. The last tests read sound manifests
 * without any scene.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PrefStore.h"
#include "game/audio/PlaySfx.h"
#include "game/audio/SoundManager.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/engine/storage/TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

using engine::AssetPath;
using engine::AudioSource;
using game::SFX;
using game::SoundManager;

namespace {

const AssetPath kClick{"sounds/click.wav"};
const AssetPath kTheme{"sounds/theme.wav"};
const AssetPath kMenuTheme{"sounds/menutheme.wav"};
const AssetPath kShow{"sounds/show.wav"};
// The scene's table has no row for this file; the loop tests hand it over by its path.
const AssetPath kLoop{"sounds/loop.wav"};
const AssetPath kWin1{"sounds/win_1.wav"};

// Two rows share the name clap to show which one counts, and firework has none. The SoundManager
// entry names no players: the manager finds its three sources itself, and the children are the
// only ones in the scene.
const char* kScene = R"({
  "name": "Sound",
  "objects": [
    {"name": "SoundManager",
     "components": [
       {"type": "SoundPrefab",
        "clips": [
          {"clip": "sounds/click.wav", "name": "clickSFX"},
          {"clip": "sounds/theme.wav", "name": "theme"},
          {"clip": "sounds/menutheme.wav", "name": "menutheme"},
          {"clip": "sounds/show.wav", "name": "show"},
          {"clip": "sounds/clap_old.wav", "name": "clap"},
          {"clip": "sounds/clap.wav", "name": "clap"},
          {"clip": "sounds/open_game.wav", "name": "openGame"}],
        "coinClips": ["sounds/coin_1.wav", "sounds/coin_2.wav", "sounds/coin_3.wav"],
        "winClips": ["sounds/win_1.wav", "sounds/win_2.wav"],
        "loseClips": ["sounds/lose_1.wav", "sounds/lose_2.wav"]},
       {"type": "SoundManager", "soundPrefab": "SoundManager"}],
     "children": [
       {"name": "Sfx", "components": [{"type": "AudioSource"}]},
       {"name": "Music", "components": [{"type": "AudioSource", "loop": true, "music": true}]},
       {"name": "Loop", "components": [{"type": "AudioSource", "loop": true}]}]}
  ]
})";

// Starts a fade to the theme the moment no fade runs, from a routine that sits between the
// running fade and the one waiting behind it.
class FadeRequester : public engine::Component {
  FILCH_COMPONENT(FadeRequester, engine::Component)
 public:
  void Watch() { StartCoroutine(RequestWhenIdle()); }

 private:
  engine::Routine RequestWhenIdle() {
    // The condition is looked at again as frames run, so the request falls into the very frame in
    // which the first fade ends.
    co_await engine::WaitUntil{[] { return !SoundManager::Instance()->isChanging; }};
    SoundManager::Instance()->PlayMusic(SFX::theme, 0.5f);
  }
};
// The component has no fields for a scene file to set, but the registration still needs the
// function.
void FadeRequester::Reflect(engine::TypeBuilder<FadeRequester>&) {}
FILCH_REGISTER(FadeRequester)

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Warnings given once per process would otherwise stay silent here if an earlier test had
    // already caused them.
    engine::Log::ResetWarnOnce();
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    engine.assetsDir = dir.path();
    // Lengths are in seconds. The music files last 4 s, longer than a whole fade, and the 0.3 s of
    // click sets the spacing in the PlaySfxWithTime test.
    const std::pair<const char*, double> files[] = {
        {"click", 0.3},  {"theme", 4},   {"menutheme", 4}, {"show", 4},   {"clap_old", 0.5}, {"clap", 0.5},
        {"open_game", 0.4}, {"coin_1", 0.3}, {"coin_2", 0.3}, {"coin_3", 0.3}, {"win_1", 1},   {"win_2", 1},
        {"lose_1", 1},   {"lose_2", 1},  {"loop", 1}};
    for (const auto& [name, seconds] : files)
      audiotest::WriteWav(dir.File(std::string("sounds/") + name + ".wav"), seconds);
    // The null device must be in place before the scene creates its audio sources. The pointer is
    // kept because the tests read its list of started sounds.
    null = &engine::Audio::InitNull();
    LoadScene(kScene);
  }
  void TearDown() override {
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
    engine::Audio::Shutdown();
  }

  // Also serves to reload the scene in the middle of a test: it sets manager anew, since the old
  // pointer is dead once its object is destroyed.
  void LoadScene(const std::string& json) {
    testsupport::WriteFile(dir.File("scenes/Sound.json"), json);
    engine.SetBuildScenes({"scenes/Sound.json"});
    std::string error;
    ASSERT_TRUE(engine.LoadScene(0, &error)) << error;
    manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine.Frame(0);
  }

  void Seconds(double s) {
    // Rounds to whole frames, so that a product a hair below a whole number does not lose a frame.
    // For example, 0.25 s is 15 frames.
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Frame(1.0 / 60);
  }

  AudioSource& Sfx() { return *manager->sfxPlayer; }
  AudioSource& Music() { return *manager->musicPlayer; }
  AudioSource& Loop() { return *manager->LoopPlayer; }

  size_t Starts(const AssetPath& clip) const {
    size_t n = 0;
    // The comparison adds 1 for each start of this clip and 0 for the others. Unpausing a source
    // adds no entry.
    for (const auto& p : null->played()) n += p.clip == clip.path;
    return n;
  }
  // The tracks the music player started, in order.
  static std::vector<std::string> MusicPlays(const storagetest::TraceCapture& trace) {
    std::vector<std::string> out;
    for (const auto& line : trace.Lines("music"))
      if (line["action"] == "play") out.push_back(line["name"]);
    return out;
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine engine;
  engine::NullAudioBackend* null = nullptr;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, TheSwitchesDecideWhatSounds) {
  struct Case {
    const char* what;
    std::optional<int> soundOn, musicOn;
    bool effects, music;
  };
  // Only a missing switch or the value 1 means on, so 2 counts as off. The effects switch also
  // governs the loop, and the music switch leaves effects alone.
  const Case cases[] = {
      {"absent switches mean on", {}, {}, true, true},
      {"SoundOn 0 silences effects and the loop", 0, 1, false, true},
      {"SoundOn 2 is not on either", 2, 1, false, true},
      {"MusicOn 0 loads the music paused", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    store->DeleteAll();
    if (c.soundOn) store->SetInt("SoundOn", *c.soundOn);
    if (c.musicOn) store->SetInt("MusicOn", *c.musicOn);
    // A new device starts with an empty list, so starts from the previous case are not counted.
    null = &engine::Audio::InitNull();
    // With no clip loaded, the next PlayMusic starts the theme directly. Left in place, it would
    // be the same track again and only its volume would change.
    Music().SetClip({});
    manager->ResetLoop();

    manager->PlaySFX(SFX::clickSFX, 1, 0);
    EXPECT_EQ(Starts(kClick), c.effects ? 1u : 0u) << c.what;

    manager->playLoopSFX(kLoop, 0.4f);
    EXPECT_TRUE(Loop().gameObject()->activeSelf()) << c.what;
    EXPECT_EQ(Loop().clip, kLoop) << c.what << ": the clip is assigned either way";
    EXPECT_EQ(Loop().isPlaying(), c.effects) << c.what;

    manager->PlayMusic(SFX::theme, 0.5f);
    EXPECT_EQ(Music().clip, kTheme) << c.what;
    EXPECT_EQ(Music().isPlaying(), c.music) << c.what;
    // Music that is switched off is loaded and paused, not skipped, so that ContinueMusic has
    // something to resume.
    EXPECT_EQ(Music().isPaused(), !c.music) << c.what;
  }
}

TEST_F(SoundManagerTest, MusicLoadedWhileOffResumesAtItsVolumeWhenContinued) {
  store->SetInt("MusicOn", 0);
  manager->PlayMusic(SFX::theme, 0.7f);
  Seconds(1);
  EXPECT_FALSE(manager->IsMusicPlaying());
  EXPECT_EQ(Music().time(), 0.0f);

  // ContinueMusic comes before the switch is written and must work while MusicOn is still 0.
  manager->ContinueMusic();
  store->SetInt("MusicOn", 1);
  EXPECT_TRUE(manager->IsMusicPlaying());
  EXPECT_FLOAT_EQ(Music().volume, 0.7f);
  Seconds(0.5);
  EXPECT_NEAR(Music().time(), 0.5, 1e-3);
}

TEST_F(SoundManagerTest, TheLastRowOfANameWinsAndANameWithoutARowPlaysNothing) {
  storagetest::TraceCapture trace;
  EXPECT_EQ(manager->GetClip(SFX::clap).path, "sounds/clap.wav");
  EXPECT_TRUE(manager->GetClip(SFX::firework).empty());

  manager->PlaySFX(SFX::clap, 1, 0);
  manager->PlaySFX(SFX::firework, 1, 0);
  // An empty path is ignored: it reaches neither the device nor the trace.
  manager->PlaySFX(AssetPath{}, 1, 0);
  ASSERT_EQ(null->played().size(), 1u);
  EXPECT_EQ(null->played()[0].clip, "sounds/clap.wav");
  EXPECT_EQ(trace.Lines("sfx").size(), 1u);
}

TEST_F(SoundManagerTest, RandomDrawsStayInTheirSetAndReachEveryMember) {
  // A fixed seed makes the draws the same in each run. With 200 draws from at most three clips,
  // missing one would be a sign of a faulty draw, not bad luck.
  engine::Random::SeedGlobal(7);
  game::SoundPrefab& prefab = *manager->soundPrefab;
  struct Case {
    const char* what;
    AssetPath (*draw)(SoundManager&);
    const std::vector<AssetPath>* set;
  };
  // Plain functions, not member pointers: g++ 12's sanitizers mis-instrument calls through those.
  const Case cases[] = {{"coin", [](SoundManager& m) { return m.GetCoinClip(); }, &prefab.coinClips},
                        {"win", [](SoundManager& m) { return m.GetWinClip(); }, &prefab.winClips},
                        {"lose", [](SoundManager& m) { return m.GetLoseClip(); }, &prefab.loseClips}};
  for (const Case& c : cases) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      AssetPath p = c.draw(*manager);
      EXPECT_NE(std::find(c.set->begin(), c.set->end(), p), c.set->end()) << c.what << ": " << p.path;
      seen.insert(p.path);
    }
    EXPECT_EQ(seen.size(), c.set->size()) << c.what;
  }
  prefab.winClips.clear();
  EXPECT_TRUE(manager->GetWinClip().empty()) << "an empty set draws no clip";
}

TEST_F(SoundManagerTest, DelayedSoundsWaitInGameTimeAndPlayBoostedWithinOne) {
  struct Case {
    float vol, delay, heard;
  };
  // A delayed effect gets 0.15 added to its volume, and the sum is held between 0 and 1. So 0.75
  // is heard at 0.9, 0.95 would be 1.1 and ends at 1, and -0.5 stays below zero and ends at 0.
  const Case cases[] = {{0.75f, 1.0f, 0.9f}, {0.6f, 1.0f, 0.75f}, {0.95f, 0.5f, 1.0f}, {-0.5f, 0.5f, 0.0f}};
  for (const Case& c : cases) {
    storagetest::TraceCapture trace;
    null->ClearPlayed();
    manager->PlaySFX(kWin1, c.vol, c.delay);
    // Stops two frames short of the delay to prove the silence, then runs three more, which puts
    // the check one frame past it. A delay of 1 s is tested after 58 and 61 frames.
    Seconds(c.delay - 2.0 / 60);
    EXPECT_TRUE(null->played().empty()) << c.vol;
    Seconds(3.0 / 60);
    ASSERT_EQ(null->played().size(), 1u) << c.vol;
    EXPECT_NEAR(null->played()[0].volume, c.heard, 1e-6) << c.vol;
    ASSERT_EQ(trace.Lines("sfx").size(), 1u);
    EXPECT_NEAR(trace.Lines("sfx")[0]["volume"].get<double>(), c.heard, 1e-6) << c.vol;
  }
}

TEST_F(SoundManagerTest, ADelayedSoundStandsStillWhileTimeIsStoppedAndIgnoresALaterSoundOff) {
  manager->PlaySFX(SFX::clap, 1, 0.5f);
  engine.SetTimeScale(0);
  Seconds(2);
  EXPECT_TRUE(null->played().empty());
  // The switch is read when the effect is requested, not when it sounds, so turning it off now no
  // longer matters.
  store->SetInt("SoundOn", 0);
  engine.SetTimeScale(1);
  Seconds(0.6);
  ASSERT_EQ(null->played().size(), 1u) << "an effect already waiting still sounds";
  EXPECT_FLOAT_EQ(null->played()[0].volume, 1.0f);
}

TEST_F(SoundManagerTest, AnotherTrackFadesOutAndInOverHalfASecondEach) {
  storagetest::TraceCapture trace;
  manager->PlayMusic(SFX::theme, 0.5f);
  Seconds(0.5);
  // The fade-out takes 0.5 s, then the clip is exchanged and the fade-in takes another 0.5 s. The
  // checks fall at 0.25 s with half of 0.5 left, at 0.55 s just after the exchange, at 0.8 s and
  // at 1.1 s when both are over.
  manager->PlayMusic(SFX::menutheme, 0.8f);
  EXPECT_TRUE(manager->isChanging);
  Seconds(0.25);
  EXPECT_EQ(Music().clip, kTheme);
  EXPECT_NEAR(Music().volume, 0.25f, 0.02f);
  Seconds(0.3);
  EXPECT_EQ(Music().clip, kMenuTheme);
  EXPECT_TRUE(manager->IsMusicPlaying());
  Seconds(0.25);
  // By now 0.8 s have passed, 0.3 s of them in the fade-in: 0.8 * 0.3 / 0.5 is 0.48. The tolerance
  // allows for frame steps.
  EXPECT_NEAR(Music().volume, 0.8f * 0.3f / 0.5f, 0.05f) << "0.3 s into the fade-in";
  Seconds(0.3);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);

  // The same track again changes only the volume.
  manager->PlayMusic(SFX::menutheme, 0.3f);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_FLOAT_EQ(Music().volume, 0.3f);
  EXPECT_EQ(MusicPlays(trace), (std::vector<std::string>{"theme", "menutheme"}));
  bool logged = false;
  // The text is compared literally, so changing the log message breaks this test.
  for (const auto& line : trace.Lines("log")) logged = logged || line["msg"] == "ISISIS:False";
  EXPECT_TRUE(logged);
}

TEST_F(SoundManagerTest, TwoChangesInQuickSuccessionFadeOneAfterTheOther) {
  storagetest::TraceCapture trace;
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->PlayMusic(SFX::menutheme, 0.5f);
  // One frame lets the first fade get under way, so the next request meets a fade that is running.
  engine.Frame(1.0 / 60);
  manager->PlayMusic(SFX::show, 0.6f);
  // Two fades of 1 s each follow one another; 2.5 s leaves room for both. The middle track is
  // still played in full turn instead of being dropped for the latest request.
  Seconds(2.5);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_EQ(Music().clip, kShow);
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);
  EXPECT_EQ(MusicPlays(trace), (std::vector<std::string>{"theme", "menutheme", "show"}));
}

TEST_F(SoundManagerTest, AFadeAskedForJustAsOneEndsWaitsBehindTheOnesAlreadyWaiting) {
  storagetest::TraceCapture trace;
  auto* requester = engine.CreateGameObject("Requester")->AddComponent<FadeRequester>();
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->PlayMusic(SFX::menutheme, 0.5f);  // runs
  requester->Watch();                        // will ask for the theme once the first fade ends
  manager->PlayMusic(SFX::show, 0.5f);       // waits behind the first
  // Three fades need about 3 s. The requester sees isChanging go false before show has had its
  // turn, yet its theme must come last; taking it at once would put theme ahead of show in the
  // list.
  Seconds(4);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_EQ(MusicPlays(trace), (std::vector<std::string>{"theme", "menutheme", "show", "theme"}));
}

TEST_F(SoundManagerTest, MusicSwitchedOffDuringAFadeLeavesTheNewTrackLoadedAndPaused) {
  storagetest::TraceCapture trace;
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->PlayMusic(SFX::menutheme, 0.6f);
  // Still within the fade-out, so the old theme is the track that gets paused.
  Seconds(0.2);
  manager->PauseMusic();  // what the music toggle does before it writes the switch
  store->SetInt("MusicOn", 0);
  // The fade runs to its end although the music is off. It loads the new track and sets its
  // volume, which lets ContinueMusic later resume at 0.6 without another fade.
  Seconds(1.5);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_EQ(Music().clip, kMenuTheme);
  EXPECT_FALSE(manager->IsMusicPlaying());
  EXPECT_TRUE(Music().isPaused());
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);
  EXPECT_EQ(trace.Lines("music").back()["action"], "pause");

  manager->ContinueMusic();
  store->SetInt("MusicOn", 1);
  EXPECT_TRUE(manager->IsMusicPlaying());
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);
}

TEST_F(SoundManagerTest, AFadeToAVolumeAboveOneEndsAtOne) {
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->PlayMusic(SFX::menutheme, 1.5f);
  // Long enough for both halves of the fade. The second PlayMusic below then shows that the queue
  // is free again.
  Seconds(1.2);
  EXPECT_FALSE(manager->isChanging) << "a target the player cannot reach would hold every later fade";
  EXPECT_FLOAT_EQ(Music().volume, 1.0f);
  manager->PlayMusic(SFX::show, 0.5f);
  Seconds(1.2);
  EXPECT_EQ(Music().clip, kShow);
}

TEST_F(SoundManagerTest, StopMusicDucksToATenthAndContinueMusicBringsItToHalf) {
  // Both results are fixed levels and not shares of the old volume: 0.9 goes to 0.1 and comes back
  // as 0.5, and so does 0.2.
  for (float start : {0.2f, 0.5f, 0.9f}) {
    Music().SetClip({});
    manager->PlayMusic(SFX::theme, start);
    manager->StopMusic();
    EXPECT_TRUE(manager->IsMusicPlaying()) << start;
    EXPECT_FLOAT_EQ(Music().volume, 0.1f) << start;
    manager->ContinueMusic();
    EXPECT_FLOAT_EQ(Music().volume, 0.5f) << start;
  }
  // Paused music is neither ducked nor raised: it only comes back.
  manager->ChangeVolumn(0.3f);
  manager->PauseMusic();
  // StopMusic finds the music paused and leaves 0.3 alone, and ContinueMusic only unpauses it.
  // Without this distinction, music paused at 0.3 would return at 0.5.
  manager->StopMusic();
  EXPECT_FLOAT_EQ(Music().volume, 0.3f);
  manager->ContinueMusic();
  EXPECT_TRUE(manager->IsMusicPlaying());
  EXPECT_FLOAT_EQ(Music().volume, 0.3f);
}

TEST_F(SoundManagerTest, ChangeVolumnAnswersTheVolumeBefore) {
  manager->PlayMusic(SFX::theme, 0.5f);
  // The answer lets a caller lower the music for a while and hand the old value back later, as the
  // next lines do.
  float before = manager->ChangeVolumn(0.1f);
  EXPECT_FLOAT_EQ(before, 0.5f);
  EXPECT_FLOAT_EQ(Music().volume, 0.1f);
  EXPECT_FLOAT_EQ(manager->ChangeVolumn(before), 0.1f);
  EXPECT_FLOAT_EQ(Music().volume, 0.5f);
}

TEST_F(SoundManagerTest, APausedLoopContinuesWhereItWasAndANeverStartedOneFromTheBeginning) {
  manager->playLoopSFX(kLoop, 0.4f);
  Seconds(0.3);
  manager->PauseLoop();
  EXPECT_FALSE(Loop().isPlaying());
  EXPECT_FLOAT_EQ(manager->loopVol, 0.4f);
  Seconds(1);
  manager->ContinueLoop();
  EXPECT_TRUE(Loop().isPlaying());
  EXPECT_NEAR(Loop().time(), 0.3, 1e-3) << "unpaused, not restarted";
  // Still one start, because continuing a paused loop picks up at 0.3 s and does not start the
  // clip again.
  EXPECT_EQ(Starts(kLoop), 1u);

  // Playing: ContinueLoop restores the saved volume.
  Loop().SetVolume(0.9f);
  // The loop is already playing, so this call only puts the volume back from 0.9 to the saved 0.4.
  manager->ContinueLoop();
  EXPECT_FLOAT_EQ(Loop().volume, 0.4f);

  manager->ResetLoop();
  EXPECT_FALSE(Loop().gameObject()->activeSelf());
  EXPECT_TRUE(Loop().clip.empty());
  // ResetLoop has dropped the clip, so there is nothing left to continue.
  manager->ContinueLoop();
  EXPECT_FALSE(Loop().isPlaying());

  store->SetInt("SoundOn", 0);
  // With sound off the loop is loaded but not started. That is why the later ContinueLoop, once
  // sound is on, starts it from offset 0 and adds a second start.
  manager->playLoopSFX(kLoop, 0.4f);
  EXPECT_EQ(Loop().timeSamples(), 0);
  manager->ContinueLoop();
  EXPECT_FALSE(Loop().isPlaying()) << "sound off: nothing";
  store->SetInt("SoundOn", 1);
  manager->ContinueLoop();
  EXPECT_TRUE(Loop().isPlaying());
  EXPECT_EQ(Starts(kLoop), 2u);
  EXPECT_DOUBLE_EQ(null->played().back().offset, 0.0);
}

TEST_F(SoundManagerTest, APlaySfxWithLoopStartsItAsTheLoopWhenFirstEnabled) {
  auto* looping = engine.CreateGameObject("Alarm")->AddComponent<game::PlaySfx>();
  // The fields can be filled after AddComponent because the component first acts in the next
  // frame; until then nothing plays.
  looping->sfx = kLoop;
  looping->vol = 0.35f;
  looping->loop = true;
  auto* plain = engine.CreateGameObject("Door")->AddComponent<game::PlaySfx>();
  plain->sfx = kClick;
  EXPECT_FALSE(Loop().isPlaying());
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Loop().isPlaying());
  EXPECT_EQ(Loop().clip, kLoop);
  EXPECT_FLOAT_EQ(Loop().volume, 0.35f);
  EXPECT_EQ(Starts(kClick), 0u);
  // The loop player is shared, so a PlaySfx that never started the loop can stop it as well.
  plain->StopLoop();
  EXPECT_FALSE(Loop().isPlaying());
}

TEST_F(SoundManagerTest, PlaySfxWithTimeEveryFramePlaysOncePerClipLength) {
  auto* s = engine.CreateGameObject("Steps")->AddComponent<game::PlaySfx>();
  s->sfx = kClick;  // 0.3 s
  // 72 frames are 1.2 s, which has room for at least three starts of a 0.3 s clip although it is
  // asked for in each frame.
  for (int i = 0; i < 72; ++i) {
    s->PlaySfxWithTime();
    engine.Frame(1.0 / 60);
  }
  std::vector<double> at;
  for (const auto& p : null->played()) at.push_back(p.at);
  ASSERT_GE(at.size(), 3u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.3 - 1e-9);
    // A start can come only on a frame, so it may be up to two frames later than the clip's end,
    // but never before it.
    EXPECT_LT(at[i] - at[i - 1], 0.3 + 2.0 / 60);
  }
}

TEST_F(SoundManagerTest, OtherCodeReachesTheManagerThroughItsInstanceAndTheTraceNamesTheSound) {
  storagetest::TraceCapture trace;
  SoundManager* s = SoundManager::Instance();
  ASSERT_EQ(s, manager);
  s->PlaySFX(SFX::openGame, 0.6f, 0.0f);
  AssetPath win = s->GetWinClip();
  s->PlaySFX(win, 0.75f, 1.0f);
  s->PlayMusic(SFX::theme, 0.5f);
  // The music line below still shows 0.5: it reports the volume the track started with, and a
  // later volume change adds no line.
  float before = s->ChangeVolumn(0.1f);
  Seconds(1.1);

  auto sfx = trace.Lines("sfx");
  ASSERT_EQ(sfx.size(), 2u);
  EXPECT_EQ(sfx[0]["sfx"], "openGame");
  EXPECT_EQ(sfx[0]["clip"], "sounds/open_game.wav");
  EXPECT_EQ(sfx[0]["volume"], 0.6);
  // A sound played by path is traced under a name taken from its file, whereas one played by SFX
  // value keeps that name: openGame, although its file is open_game.wav.
  EXPECT_EQ(sfx[1]["sfx"], engine::ClipNameOf(win.path));
  EXPECT_EQ(sfx[1]["volume"], 0.9);
  auto music = trace.Lines("music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]["action"], "play");
  EXPECT_EQ(music[0]["name"], "theme");
  EXPECT_EQ(music[0]["clip"], kTheme.path);
  EXPECT_EQ(music[0]["volume"], 0.5);
  EXPECT_FLOAT_EQ(before, 0.5f);
}

TEST_F(SoundManagerTest, TheFirstManagerStaysAndADestroyedOneGivesWayToTheNext) {
  // Copies the whole object with its three players, so the copy could work but for the manager
  // that is already there.
  engine::GameObject* second = engine.Instantiate(manager->gameObject());
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_FALSE(second->GetComponent<SoundManager>()->sfxPlayer) << "the newcomer stays inert";

  engine.Destroy(manager->gameObject());
  EXPECT_EQ(SoundManager::Instance(), nullptr) << "marked for destruction counts as absent";
  engine.Frame(1.0 / 60);
  // A call by name on a class without an instance answers with an empty value.
  EXPECT_FALSE(engine::Instances::Call("SoundManager", "StopMusic").has_value());

  LoadScene(kScene);  // the reloaded scene's manager takes over
  EXPECT_NE(SoundManager::Instance(), nullptr);
  manager->PlaySFX(SFX::clickSFX, 1, 0);
  EXPECT_EQ(Starts(kClick), 1u);
}

TEST(SoundManifest, EntriesAreReadIntoTheTableAndWrongOnesReportedWithTheirPointer) {
  game::SoundPrefab prefab;
  // An old row for theme, to show that reading a manifest drops what was there before.
  prefab.clips = {{AssetPath{"old.wav"}, SFX::theme}};
  auto doc = nlohmann::json::parse(R"({
    "folder": "sounds/",
    "sfx": {"theme": "theme.ogg", "clickSFX": "click.wav", "bogus": "x.wav", "clap": "../../etc/passwd"},
    "coin": ["coin_1.wav", "coin_2.wav"],
    "win": ["win_1.wav", 3],
    "lose": "lose_1.wav",
    "clips": {"whoosh_1": "whoosh_1.wav"}
  })");
  std::vector<std::string> errors;
  // False reports that some entries were wrong; the good ones are taken over all the same.
  EXPECT_FALSE(prefab.ReadManifest(doc, "config/sounds.json", errors));

  ASSERT_EQ(prefab.clips.size(), 2u) << "the manifest replaces the rows";
  // nlohmann::json keeps object keys sorted, so clickSFX comes before theme although the text has
  // them the other way round.
  EXPECT_EQ(prefab.clips[0].name, SFX::clickSFX);
  // The folder is given with a slash at its end, yet the joined path has only one.
  EXPECT_EQ(prefab.clips[0].clip.path, "sounds/click.wav");
  EXPECT_EQ(prefab.GetClip(SFX::theme).path, "sounds/theme.ogg");
  EXPECT_EQ(prefab.coinClips, (std::vector<AssetPath>{{"sounds/coin_1.wav"}, {"sounds/coin_2.wav"}}));
  // The number 3 is reported and left out, while the valid file before it stays.
  EXPECT_EQ(prefab.winClips, (std::vector<AssetPath>{{"sounds/win_1.wav"}}));
  EXPECT_TRUE(prefab.loseClips.empty());

  std::set<std::string> expected = {
      "config/sounds.json: /sfx/clap: expected a sound file name inside the sound folder",
      "config/sounds.json: /sfx/bogus: not an SFX name",
      "config/sounds.json: /win/1: expected a sound file name inside the sound folder",
      "config/sounds.json: /lose: expected a list of sound files"};
  // Compared as sets, so the order in which the errors are found does not matter.
  EXPECT_EQ(std::set<std::string>(errors.begin(), errors.end()), expected);
}

TEST(SoundManifest, AManifestOutsideTheSoundsIsRefusedWhole) {
  game::SoundPrefab prefab;
  std::vector<std::string> errors;
  // A wrong folder would affect each file in the manifest, so reading stops there: one error, and
  // the theme entry is not looked at.
  EXPECT_FALSE(prefab.ReadManifest(nlohmann::json::parse(R"({"folder": "/etc", "sfx": {"theme": "passwd"}})"),
                                   "m.json", errors));
  EXPECT_TRUE(prefab.clips.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "m.json: /folder: expected a folder inside the assets");
}

}  // namespace
