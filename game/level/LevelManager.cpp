/*
 * Keeps one level alive at a time and swaps it on request. Asking for the level and mode already
 * loaded only resets the existing map; any other pair destroys it, finds a template file,
 * instantiates that under this object and starts its map component. Flags in the preferences can
 * redirect the lookup to a remote folder, with the plain mode folder as fallback. The number of
 * levels per mode comes from the scene or, if that is empty, from counting files on disk.
 */
#include "game/level/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefKeys.h"

#include <filesystem>

namespace game {

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("selectedLevelMap", &LevelManager::selectedLevelMap)
      .Field("currentLevel", &LevelManager::currentLevel)
      .Field("currentMode", &LevelManager::currentMode)
      .Field("totalLevels", &LevelManager::totalLevels)
      .Field("isInit", &LevelManager::isInit)
      .Method("Init", &LevelManager::Init)
      .Method("GetTotalLevel", &LevelManager::GetTotalLevel)
      .Method("SetUp", &LevelManager::SetUp);
}
FILCH_REGISTER(LevelManager)

void LevelManager::Awake() {
  // The shipped files decide how many levels each mode has, unless the scene says otherwise.
  if (totalLevels.empty()) {
    const std::string& assets = engine::Engine::Current().assetsDir;
    for (int m = 0; m < 4; ++m) totalLevels.push_back(CountShippedLevels(assets, m));
  }
}

void LevelManager::OnEnable() {
  Singleton<LevelManager>::Claim(this, SecondInstance::KeepFirst);
}

void LevelManager::Init() { isInit = true; }

int32_t LevelManager::GetTotalLevel(int32_t mode) {
  if (mode < 0 || static_cast<size_t>(mode) >= totalLevels.size()) return 0;
  return totalLevels[static_cast<size_t>(mode)];
}

// The highest numbered flag wins: with both LevelRemote2 and LevelRemote4 at 1, the result is
// "Remote4". Values other than 1 count as off.
std::string LevelManager::FolderSuffix() {
  if (Pref::Get(PrefKeys::LevelRemote4) == 1) return "Remote4";
  if (Pref::Get(PrefKeys::LevelRemote3) == 1) return "Remote3";
  if (Pref::Get(PrefKeys::LevelRemote2) == 1) return "Remote2";
  if (Pref::Get(PrefKeys::LevelRemote) == 1) return "Remote";
  return "";
}

std::string LevelManager::ResourcePath(int level, int mode) {
  return "levels/" + ToString(static_cast<GameMode>(mode)) + FolderSuffix() + "/Level " + std::to_string(level) + ".json";
}

// Level files must be numbered from 1 without holes: with levels 1, 2 and 4 present the count is
// 2. Only the plain folder is counted, whatever the remote flags say. The error code overload
// makes a failed lookup end the count instead of throwing.
int32_t LevelManager::CountShippedLevels(const std::string& assetsDir, int mode) {
  std::string folder = assetsDir + "/levels/" + ToString(static_cast<GameMode>(mode));
  int32_t n = 0;
  std::error_code ec;
  while (std::filesystem::exists(folder + "/Level " + std::to_string(n + 1) + ".json", ec)) ++n;
  return n;
}

bool LevelManager::SetUp(int32_t level, int32_t mode) {
  MyDebug::Log("LEVEL MANAGER: " + std::to_string(level) + " mode " + std::to_string(mode));
  // The handle is tested too, because the numbers alone do not prove that the map still exists.
  if (mode == currentMode && level == currentLevel && selectedLevelMap) {
    selectedLevelMap->SetUp(level);
    selectedLevelMap->Show();
    return true;
  }
  engine::Engine& e = engine::Engine::Current();
  if (LevelMap* old = selectedLevelMap.Get()) e.Destroy(old->gameObject());
  // No half-set pair: the old level is gone, the new one is not there yet.
  selectedLevelMap = nullptr;
  currentLevel = 0;
  // No valid mode equals -1, so after a failed load a repeated request for the same pair tries the
  // files again instead of taking the shortcut above.
  currentMode = -1;

  std::string path = ResourcePath(level, mode);
  engine::GameObject* tmpl = nullptr;
  if (std::filesystem::exists(e.AssetPathOf(path))) {
    tmpl = e.LoadTemplate(path);
  } else {
    // A remote folder without this level must not break it: fall back to the shipped one.
    std::string plain = "levels/" + ToString(static_cast<GameMode>(mode)) + "/Level " + std::to_string(level) + ".json";
    if (plain != path) engine::Log::Warning(path + " is missing; using " + plain);
    tmpl = std::filesystem::exists(e.AssetPathOf(plain)) ? e.LoadTemplate(plain) : nullptr;
    if (!tmpl) engine::Log::Error("level template missing: " + plain);
  }
  LevelMap* map = nullptr;
  if (tmpl) {
    engine::GameObject* go = e.Instantiate(tmpl, gameObject());
    go->name = "Level " + std::to_string(level);
    map = go->GetComponent<LevelMap>();
    // A template without a map component is destroyed at once, so a failed set-up leaves no stray
    // object under the manager.
    if (!map) {
      engine::Log::Error(path + ": the level's root has no level map");
      e.Destroy(go);
    }
  }
  if (!map) return false;
  selectedLevelMap = map;
  // Init comes before SetUp so that the map can find its master playfield before SetUp copies it.
  map->Init();
  currentLevel = level;
  currentMode = mode;
  map->SetUp(level);
  map->Show();
  return true;
}

}  // namespace game
