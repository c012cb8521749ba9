// A scene or level file from bytes: read, built into a staging scene with the shipped prefabs,
// then checked as a level, as the level checker does.
#include "fuzz/FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  const std::string path = fuzz::WriteScratch("Fuzz.json", data, size);
  nlohmann::json doc;
  std::string error;
  if (!engine::SceneLoader::ReadJsonFile(path, "levels/Fuzz.json", doc, error)) return 0;
  engine::Scene staging("fuzz", -1);
  engine::SceneLoadResult r = engine::SceneLoader::Build(doc, "levels/Fuzz.json", staging, fuzz::ShippedAssets());
  for (engine::GameObject* g : r.roots) delete g;
  return 0;
}
