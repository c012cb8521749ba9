// The shipped level a gameplay benchmark should stand in: the one with the most content.
#pragma once

#include "engine/core/Engine.h"
#include "game/level/GameController.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace benchlevels {

// The number of the largest "Level N.json" of a mode's folder (by file size), 0 when none; its
// name goes to `name`.
inline int HeaviestLevel(const std::string& mode, std::string* name) {
  int best = 0;
  std::uintmax_t bestSize = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::string(FILCH_ASSETS_DIR) + "/levels/" + mode)) {
    std::string stem = f.path().stem().string();
    if (stem.rfind("Level ", 0) != 0) continue;
    if (f.file_size() > bestSize) bestSize = f.file_size(), best = std::stoi(stem.substr(6)), *name = stem;
  }
  return best;
}

// Loads the main scene and sets up the heaviest level of `mode` in it, as the game does; the
// level's name goes to `name`. An empty answer, or the reason it could not.
inline std::string SetUpHeaviest(engine::Engine& e, game::GameMode mode, std::string* name) {
  e.assetsDir = FILCH_ASSETS_DIR;
  e.SetBuildScenes({"scenes/Main.json"});
  if (!e.LoadScene(0)) return "main scene did not load";
  const std::string folder = "Mode" + std::to_string(static_cast<int>(mode));
  const int level = HeaviestLevel(folder, name);
  if (!level) return "no level in " + folder;
  game::GameController::Instance()->SetUp(level, mode, false, false, false);
  return {};
}

}  // namespace benchlevels
