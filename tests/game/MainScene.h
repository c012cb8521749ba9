// The game's main scene on a fresh engine, as the panel and manager tests use it: a silent audio
// device, the game's vocabulary, the scene loaded. The test sets the preference store first (the
// scene's objects read it as they are made) and takes all of it down with StopMainScene.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "game/localization/Localization.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gametest {

inline ::testing::AssertionResult StartMainScene(std::unique_ptr<engine::Engine>& e) {
  engine::Instances::Clear();
  engine::Audio::InitNull();
  e = std::make_unique<engine::Engine>();
  e->assetsDir = testsupport::AssetsDir();
  if (!game::Localization::Start(e->assetsDir)) return ::testing::AssertionFailure() << "the vocabulary did not load";
  e->SetBuildScenes({"scenes/Main.json"});
  std::string error;
  if (!e->LoadScene(0, &error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

inline void StopMainScene(std::unique_ptr<engine::Engine>& e) {
  e.reset();
  game::Localization::Shutdown();
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
  engine::Audio::Shutdown();
}

}  // namespace gametest
