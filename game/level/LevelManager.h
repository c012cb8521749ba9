// Turns a (level, mode) pair into a level template, creates it under itself, and keeps the one
// level that is on screen.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/level/LevelMap.h"

#include <string>
#include <vector>

namespace game {

class LevelManager : public engine::Component {
  FILCH_COMPONENT(LevelManager, engine::Component)
 public:
  static LevelManager* Instance() { return Singleton<LevelManager>::Get(); }

  engine::Handle<LevelMap> selectedLevelMap;
  int32_t currentLevel = 0;
  int32_t currentMode = -1;
  // Levels per mode; left empty in the scene, it is counted from the shipped level files.
  std::vector<int32_t> totalLevels;
  bool isInit = false;

  void Awake() override;
  void OnEnable() override;
  void Init();
  int32_t GetTotalLevel(int32_t mode);
  // Loads or resets the level; false when no template could be loaded (nothing is kept then).
  bool SetUp(int32_t level, int32_t mode);

  // "levels/Mode0Remote2/Level 12.json" for the remote flags in the store.
  static std::string ResourcePath(int level, int mode);
  static std::string FolderSuffix();
  // Counts "Level 1.json", "Level 2.json", ... in levels/<Mode>/ until the first gap.
  static int32_t CountShippedLevels(const std::string& assetsDir, int mode);
};

}  // namespace game
