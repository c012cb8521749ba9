// The main scene's sound manager, fed by a sound manifest in the form the build writes.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/audio/SoundManager.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/engine/storage/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using game::SFX;
using game::SoundManager;

namespace {

TEST(MainSceneSound, TheManagerPlaysEverySoundTheManifestLists) {
  testsupport::TempDir dir;
  auto store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Instances::Clear();
  engine::Audio::InitNull();
  {
    // The engine lives in this inner block so that it and its scene are gone before the preference
    // store is unset and the audio device shut down below.
    engine::Engine engine;
    engine.assetsDir = dir.path();
    testsupport::WriteFile(dir.File("scenes/Main.json"),
                           testsupport::ReadFile(testsupport::SourceDir() + "/assets/scenes/Main.json"));
    // The scene places its panels from their prefab files.
    std::filesystem::copy(testsupport::SourceDir() + "/assets/prefabs", dir.File("prefabs"),
                          std::filesystem::copy_options::recursive);
    // The home screen is up from the first frame, with its animator.
    std::filesystem::copy(testsupport::SourceDir() + "/assets/anim", dir.File("anim"),
                          std::filesystem::copy_options::recursive);
    nlohmann::json manifest = {{"folder", "sounds"}, {"clips", nlohmann::json::object()}};
    for (const char* name : game::kSFXNames) manifest["sfx"][name] = std::string(name) + ".wav";
    // A coin, win or lose entry is a list to draw from, while an sfx entry maps one name to one
    // file.
    manifest["coin"] = {"coin_1.wav", "coin_2.wav"};
    manifest["win"] = {"win_1.wav"};
    manifest["lose"] = {"lose_1.wav"};
    testsupport::WriteFile(dir.File("config/sounds.json"), manifest.dump());
    for (const char* name : game::kSFXNames) audiotest::WriteWav(dir.File(std::string("sounds/") + name + ".wav"), 0.2);
    for (const char* name : {"coin_1", "coin_2", "win_1", "lose_1"})
      audiotest::WriteWav(dir.File(std::string("sounds/") + name + ".wav"), 0.2);

    // Capture starts before the scene loads, so the check for error lines at the end covers
    // loading as well as playing.
    storagetest::TraceCapture trace;
    engine.SetBuildScenes({"scenes/Main.json"});
    std::string error;
    ASSERT_TRUE(engine.LoadScene(0, &error)) << error;
    engine.Frame(0);
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->sfxPlayer && manager->musicPlayer && manager->LoopPlayer);
    EXPECT_FALSE(manager->LoopPlayer->gameObject()->activeSelf());
    EXPECT_TRUE(manager->musicPlayer->loop);

    // The cast relies on kSFXNames being in the order of the SFX values. A name added to only one
    // of them, or in another place, would pair sounds with the wrong files.
    for (size_t i = 0; i < game::kSFXNames.size(); ++i)
      EXPECT_EQ(manager->GetClip(static_cast<SFX>(i)).path, std::string("sounds/") + game::kSFXNames[i] + ".wav");
    // The win list has one file, so the draw has only one possible answer.
    EXPECT_EQ(manager->GetWinClip().path, "sounds/win_1.wav");

    // What the controller does when it prepares a level.
    manager->PlaySFX(SFX::openGame, 0.6f, 0.0f);
    manager->PlayMusic(SFX::menutheme, 1.0f);
    auto sfx = trace.Lines("sfx");
    // With a delay of 0 the effect plays within the call, so its line is there before another
    // frame runs.
    ASSERT_EQ(sfx.size(), 1u);
    EXPECT_EQ(sfx[0]["sfx"], "openGame");
    EXPECT_EQ(sfx[0]["clip"], "sounds/openGame.wav");
    // The volume is traced as it was asked for; an effect without a delay gets no boost.
    EXPECT_EQ(sfx[0]["volume"], 0.6);
    ASSERT_EQ(trace.Lines("music").size(), 1u);
    EXPECT_EQ(trace.Lines("music")[0]["name"], "menutheme");
    for (const auto& line : trace.Lines("log")) EXPECT_NE(line["level"], "error") << line["msg"];
  }
  // The globals are cleared even though the engine is gone, since the next test in this process
  // would otherwise meet this store and audio device.
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
  engine::Audio::Shutdown();
}

}  // namespace
