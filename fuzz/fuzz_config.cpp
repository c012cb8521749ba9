// Every file of config/: the first byte picks which, the rest is the file, read by the part that
// reads it in the game.
#include "fuzz/FuzzSupport.h"

#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiResources.h"
#include "game/audio/SoundPrefab.h"
#include "game/localization/LocalizationConfig.h"

#include <nlohmann/json.hpp>

namespace {

enum Kind : uint8_t { Art, Fonts, Localization, Physics, Sounds, KindCount };
const char* const kFiles[KindCount] = {"art.json", "fonts.json", "localization.json", "physics.json", "sounds.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  if (size == 0) return 0;
  const auto kind = static_cast<Kind>(data[0] % KindCount);
  ++data;
  --size;
  // The art borders are read once per assets folder: two folders in turn make each input a first read.
  static int turn = 0;
  const std::string folder = "assets" + std::to_string(turn ^= 1);
  const std::string path = fuzz::WriteScratch(folder + "/config/" + kFiles[kind], data, size);
  const std::string assets = fuzz::Scratch() + "/" + folder;
  switch (kind) {
    case Art:
      (void)engine::UiResources::Instance().Border(assets, "art/hud_coin.png");
      break;
    case Fonts: {
      engine::FontLibrary fonts;
      (void)fonts.Init(assets);
      break;
    }
    case Localization: {
      game::LocalizationConfig config;
      std::string error;
      (void)game::LoadLocalizationConfig(assets, config, error);
      break;
    }
    case Physics: {
      engine::PhysicsSettings settings;
      std::string error;
      (void)engine::PhysicsSettings::LoadFile(path, "config/physics.json", settings, error);
      break;
    }
    case Sounds: {
      nlohmann::json doc;
      std::string error;
      if (!engine::SceneLoader::ReadJsonFile(path, "config/sounds.json", doc, error)) break;
      game::SoundPrefab sounds;
      std::vector<std::string> errors;
      (void)sounds.ReadManifest(doc, "config/sounds.json", errors);
      break;
    }
    case KindCount:
      break;
  }
  return 0;
}
