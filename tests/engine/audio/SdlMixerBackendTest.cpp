// The device back end on SDL's dummy driver, which consumes sound in real time without hardware.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/engine/storage/TraceCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Plays real sound files through the device back end and checks how voices start, pause, loop,
// stop and end, then checks the fallback when no driver opens. The dummy driver runs in real time,
// so the tests measure with a steady clock and poll through `WaitFor`, which looks every 5 ms and
// once more after the deadline, so a condition met during the last sleep still counts. The fixture
// writes the files, selects the driver through the environment and only then starts the global
// audio system, which it shuts down after each test.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files first: the tests then start their voices in SDL's first milliseconds, where the
    // mixer's pause bookkeeping once lost pauses.
    audiotest::WriteWav(dir.File("short.wav"), 0.2, 22050, 2);
    audiotest::WriteWav(dir.File("long.wav"), 1.0, 22050, 2);
    // Must precede `Init`, because SDL reads this variable when it opens its audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = &engine::Audio::Init(false);
    // `Init` can return another back end instead of failing, so the name tells whether the device
    // one is running.
    if (std::string(backend->name()) != "sdl2_mixer") GTEST_SKIP() << "SDL's dummy audio driver is not available";
  }
  void TearDown() override {
    engine::Audio::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
  }
  // The check here is not fatal and a null clip can be returned, so callers assert on the clip
  // before using it.
  std::shared_ptr<engine::AudioClip> Load(const std::string& name) {
    std::string error;
    auto clip = backend->Load(dir.File(name), error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }

  testsupport::TempDir dir;
  engine::AudioBackend* backend = nullptr;
};

TEST_F(SdlMixerBackendTest, AVoiceEndsWhenTheDeviceHasPlayedIt) {
  auto clip = Load("short.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.2, 1e-6);
  auto started = Clock::now();
  engine::VoiceId v = backend->Start(clip, 1.0f, false);
  ASSERT_TRUE(v);
  EXPECT_TRUE(backend->IsAlive(v));
  ASSERT_TRUE(WaitFor([&] { return !backend->IsAlive(v); }, 3.0));
  // The clip lasts 0.2 s; the lower bound leaves 0.05 s for buffering and timing slack, yet still
  // catches a voice that ends at once.
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - started).count(), 0.15);
}

TEST_F(SdlMixerBackendTest, APausedVoiceOutlivesItsLengthAndResumes) {
  auto clip = Load("short.wav");
  ASSERT_TRUE(clip);
  engine::VoiceId v = backend->Start(clip, 1.0f, false);
  backend->Pause(v);
  // Twice the clip's 0.2 s, so a voice that was still running would have ended by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(backend->IsAlive(v));
  EXPECT_TRUE(backend->IsPaused(v));
  backend->Resume(v);
  EXPECT_FALSE(backend->IsPaused(v));
  EXPECT_TRUE(WaitFor([&] { return !backend->IsAlive(v); }, 3.0));
}

TEST_F(SdlMixerBackendTest, LoopsAndStartsPartWayInKeepSoundingAndStopHaltsThem) {
  auto clip = Load("short.wav");
  ASSERT_TRUE(clip);
  engine::VoiceId loop = backend->Start(clip, 0.5f, true, 0.1);
  engine::VoiceId tail = backend->Start(clip, 0.5f, false, 0.15);
  ASSERT_TRUE(loop && tail);
  EXPECT_TRUE(WaitFor([&] { return !backend->IsAlive(tail); }, 3.0)) << "the tail lasts 0.05 s";
  // More than two full lengths of the clip, on top of the time spent waiting for the tail.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  EXPECT_TRUE(backend->IsAlive(loop)) << "a loop outlives its clip many times";
  backend->Stop(loop);
  EXPECT_FALSE(backend->IsAlive(loop));
  // Zero also requires the finished tail to have left the count, not just the stopped loop.
  EXPECT_EQ(backend->liveVoiceCount(), 0u);
}

// Forty is well past SDL_mixer's default of 8 channels. The 1 s clip keeps the early voices
// sounding while the later ones start and are checked.
TEST_F(SdlMixerBackendTest, ManyVoicesAtOnceGetChannelsOfTheirOwn) {
  auto clip = Load("long.wav");
  ASSERT_TRUE(clip);
  std::vector<engine::VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(backend->Start(clip, 0.1f, false));
  for (engine::VoiceId v : voices) EXPECT_TRUE(backend->IsAlive(v));
  backend->Stop(voices[3]);
  EXPECT_FALSE(backend->IsAlive(voices[3]));
  EXPECT_TRUE(backend->IsAlive(voices[4])) << "stopping one voice leaves its neighbours";
}

// Stays outside the fixture because it needs a driver name that cannot open. The warn-once memory
// is cleared and the trace opened before `Init`, or the warning could be suppressed or missed.
TEST(SdlMixerFallback, NoDeviceFallsBackToTheNullBackEndWithAWarning) {
  engine::Log::ResetWarnOnce();
  storagetest::TraceCapture trace;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::AudioBackend& backend = engine::Audio::Init(false);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_STREQ(backend.name(), "null");
  bool warned = false;
  for (const auto& line : trace.Lines("log"))
    warned = warned || (line["level"] == "warning" &&
                        line["msg"].get<std::string>().find("no audio device") != std::string::npos);
  EXPECT_TRUE(warned);
  engine::Audio::Shutdown();
}

}  // namespace
