// The game's clip table: which clip each SFX name plays, and the clip sets that coin, win and lose
// sounds are drawn from. Filled from the sound manifest the build writes (config/sounds.json)
// when `manifest` names it, else from the rows given in data.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "game/audio/SFX.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {

// One row of the clip table.
struct Sound {
  engine::AssetPath clip;
  SFX name = SFX::clickSFX;
  static void ReflectRecord(engine::RecordBuilder<Sound>& b) {
    b.Field("clip", &Sound::clip).Field("name", &Sound::name);
  }
};

class SoundPrefab : public engine::Component {
  FILCH_COMPONENT(SoundPrefab, engine::Component)
 public:
  engine::AssetPath manifest;
  std::vector<Sound> clips;
  std::vector<engine::AssetPath> coinClips;
  std::vector<engine::AssetPath> winClips;
  std::vector<engine::AssetPath> loseClips;

  void Awake() override { LoadManifest(); }

  // The clip of the last row named `name`; an empty path when no row names it.
  engine::AssetPath GetClip(SFX name);
  // A uniform draw from the set (engine::Random::Global()); an empty path when the set is empty.
  engine::AssetPath GetWinClip();
  engine::AssetPath GetLoseClip();
  engine::AssetPath GetCoinClip();

  // Reads the manifest once (Awake, or the first lookup when that comes earlier). A manifest that
  // cannot be read leaves the table as the data gave it, with the errors logged.
  void LoadManifest();
  // Fills the table from a manifest document; each entry that is wrong is skipped and reported
  // as "file: /pointer: what". Answers whether every entry was right.
  bool ReadManifest(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);

 private:
  engine::AssetPath Draw(const std::vector<engine::AssetPath>& set);
  bool manifestRead_ = false;
};

}  // namespace game
