/*
 * Drives an audio player component against the null back end, which records the voices started and
 * needs no sound device. Time moves only when the fixture runs engine frames, so positions and
 * endings can be predicted exactly. The tests act through the component, then compare its own
 * state with the back end's list of started voices and its count of live ones. Some also capture
 * trace output, and the capture has to exist before the action it is meant to see.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/engine/storage/TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AssetPath;
using engine::AudioSource;

namespace {

const AssetPath kShort{"sounds/short.wav"};  // 0.5 s at 8 kHz
const AssetPath kLong{"sounds/long.wav"};    // 2 s

class AudioSourceTest : public ::testing::Test {
 protected:
  // The sound files and the assets folder are in place before a test sets a clip, and the back end
  // exists before the player is made. Resetting the warn-once memory keeps a warning from an
  // earlier test in the same process from hiding the one a later test counts.
  void SetUp() override {
    engine::Log::ResetWarnOnce();
    engine.assetsDir = dir.path();
    audiotest::WriteWav(dir.File(kShort.path), 0.5);
    audiotest::WriteWav(dir.File(kLong.path), 2.0);
    null = &engine::Audio::InitNull();
    source = engine.CreateGameObject("Player")->AddComponent<AudioSource>();
    engine.Frame(0);  // frame 0 sets the clocks going; every later frame moves them
  }
  // GoogleTest calls this before the fixture's members are destroyed, so the engine and its
  // players are torn down after audio has already shut down.
  void TearDown() override { engine::Audio::Shutdown(); }

  // Headless frames: 1/60 s of real time each.
  void Seconds(double s) {
    // Rounding matters because a product just below a whole number would lose a frame to
    // truncation. 0.25 s gives 15 frames and 0.45 s gives 27.
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Frame(1.0 / 60);
  }

  testsupport::TempDir dir;
  engine::Engine engine;
  engine::NullAudioBackend* null = nullptr;
  // Not owned here: the component belongs to its game object in the engine.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthThenStopsAndItsPositionGoesBack) {
  source->SetClip(kShort);
  source->Play();
  ASSERT_EQ(null->played().size(), 1u);
  EXPECT_EQ(null->played()[0].clip, kShort.path);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.25);
  EXPECT_NEAR(source->time(), 0.25, 1e-4);
  // 0.25 s at the file's 8000 samples per second is sample 2000.
  EXPECT_EQ(source->timeSamples(), 2000);
  // The checks bracket the end of the 0.5 s clip: at 0.45 s it still plays, at 0.55 s it is over.
  // Staying clear of 0.5 s itself avoids depending on which frame notices the end.
  Seconds(0.2);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndItsPositionWraps) {
  source->SetClip(kShort);
  source->SetLoop(true);
  source->Play();
  // Two full passes of 0.5 s and half of a third: 1.25 - 2 x 0.5 leaves a position of 0.25 s.
  Seconds(1.25);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25, 1e-4);
}

TEST_F(AudioSourceTest, PausedIsNotPlayingAndHoldsItsPositionUntilUnPause) {
  source->SetClip(kShort);
  source->Play();
  Seconds(0.2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // The pause lasts twice as long as the whole clip, so a clock that kept running would have ended
  // it.
  Seconds(1.0);
  EXPECT_NEAR(source->time(), 0.2, 1e-4) << "a paused clip neither moves nor ends";
  EXPECT_GT(source->timeSamples(), 0);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // 0.2 s were heard before the pause, so 0.3 s remain: 0.25 s later it still plays, and 0.35 s
  // later it has ended.
  Seconds(0.25);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying()) << "it ends 0.3 s after it went on";
}

TEST_F(AudioSourceTest, AOneShotPlaysOnTopWithoutReplacingTheClipAndStopCutsBoth) {
  source->SetClip(kLong);
  source->Play();
  source->PlayOneShot(kShort, 0.5f);
  EXPECT_EQ(source->clip, kLong);
  ASSERT_EQ(null->played().size(), 2u);
  EXPECT_EQ(null->played()[1].clip, kShort.path);
  EXPECT_FLOAT_EQ(null->played()[1].volume, 0.5f);
  EXPECT_EQ(null->liveVoiceCount(), 2u);
  // The list of played voices is a history, while the live count falls to zero, which shows that
  // the one-shot was cut along with the clip.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->liveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, APlayerWithOnlyAOneShotPlaysUntilTheOneShotEnds) {
  // No clip is set at all, so the one-shot alone has to make the player count as playing.
  source->PlayOneShot(kShort, 1.0f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.45);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, APositionSetWhileStoppedIsWhereTheNextPlayStarts) {
  source->SetClip(kLong);
  source->SetTime(1.5f);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  // Starting 1.5 s into a 2 s clip leaves 0.5 s, which the checks at 0.45 s and 0.55 s bracket.
  EXPECT_DOUBLE_EQ(null->played().back().offset, 1.5);
  Seconds(0.45);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying()) << "half a second was left";

  source->Play();
  EXPECT_DOUBLE_EQ(null->played().back().offset, 0.0) << "the position is used once";
  Seconds(0.5);
  source->SetTimeSamples(8000);  // 1 s at 8 kHz, while playing: a jump
  EXPECT_NEAR(source->time(), 1.0, 1e-4);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndStartsAtZero) {
  source->SetClip(kLong);
  source->Play();
  Seconds(0.5);
  source->SetClip(kShort);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  EXPECT_EQ(null->liveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, AMissingClipIsLoggedOnceWithItsPathAndPlaysAsNothing) {
  storagetest::TraceCapture trace;
  source->SetClip(AssetPath{"sounds/nothere.wav"});
  // Three attempts on the same path must give a single log line between them, start no voice and
  // write no effect line.
  source->Play();
  source->Play();
  source->PlayOneShot(AssetPath{"sounds/nothere.wav"}, 1.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(null->played().empty());
  int mentions = 0;
  for (const auto& line : trace.Lines("log"))
    if (line["msg"].get<std::string>().find("sounds/nothere.wav") != std::string::npos) ++mentions;
  EXPECT_EQ(mentions, 1);
  EXPECT_TRUE(trace.Lines("sfx").empty());
}

TEST_F(AudioSourceTest, AnInactivePlayerPlaysNothingAndDeactivationStopsIt) {
  source->SetClip(kLong);
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->liveVoiceCount(), 0u);
  // The list still holds the one voice from before deactivation, so a size of 1 means neither call
  // on the inactive object added anything.
  source->Play();
  source->PlayOneShot(kShort, 1.0f);
  EXPECT_EQ(null->played().size(), 1u);
}

TEST_F(AudioSourceTest, VolumesStayWithinZeroAndOneAndMuteSilences) {
  struct Case {
    float volume, scale;
    bool mute;
    float heard;
  };
  const Case cases[] = {{1.0f, 0.5f, false, 0.5f}, {0.5f, 0.5f, false, 0.25f}, {2.0f, 3.0f, false, 1.0f},
                        {-1.0f, 1.0f, false, 0.0f}, {0.8f, 1.0f, true, 0.0f}};
  // One player serves all the rows, so volume and mute are both set on every pass; otherwise the
  // muted state or level of one row would leak into the next. The result is the product held
  // within 0 and 1: 0.5 x 0.5 is heard as 0.25, and 2 x 3 as 1.
  for (const Case& c : cases) {
    source->SetVolume(c.volume);
    source->SetMute(c.mute);
    source->PlayOneShot(kShort, c.scale);
    EXPECT_FLOAT_EQ(null->played().back().volume, c.heard) << c.volume << " x " << c.scale;
  }
}

TEST_F(AudioSourceTest, TraceLinesNameEffectsAndFollowTheMusic) {
  storagetest::TraceCapture trace;
  source->PlayOneShot(kShort, 0.9f, "openGame");
  source->PlayOneShot(kShort, 0.75f);
  auto* music = engine.CreateGameObject("Music")->AddComponent<AudioSource>();
  music->music = true;
  music->loop = true;
  music->SetClip(kLong);
  music->SetVolume(0.5f);
  music->Play();
  music->Pause();
  music->UnPause();
  music->Stop();
  music->Stop();  // nothing left to stop: no line

  auto sfx = trace.Lines("sfx");
  ASSERT_EQ(sfx.size(), 2u);
  EXPECT_EQ(sfx[0]["sfx"], "openGame");
  EXPECT_EQ(sfx[0]["clip"], kShort.path);
  // The float 0.9f widened to double is not equal to 0.9, so the trace has to write a rounded
  // number for this to hold.
  EXPECT_EQ(sfx[0]["volume"], 0.9);
  EXPECT_EQ(sfx[1]["sfx"], "short") << "without a name, the clip's";
  EXPECT_EQ(sfx[1]["volume"], 0.75);

  std::vector<std::string> actions;
  for (const auto& line : trace.Lines("music")) {
    actions.push_back(line["action"]);
    EXPECT_EQ(line["clip"], kLong.path);
    EXPECT_EQ(line["name"], "long");
    EXPECT_EQ(line["volume"], 0.5);
    EXPECT_EQ(line["loop"], true);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"play", "pause", "resume", "stop"}));
}

TEST_F(AudioSourceTest, PlayersOfAnEarlierBackEndForgetTheirVoices) {
  source->SetClip(kLong);
  source->Play();
  // This replaces the back end behind the existing player. From here on the test asks only the new
  // one, because the fixture's pointer still refers to the one before it.
  engine::NullAudioBackend& fresh = engine::Audio::InitNull();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_EQ(fresh.played().size(), 1u);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
