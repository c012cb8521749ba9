/*
 * Turns SFX names into clip paths and fills the table behind them from a JSON manifest. Each
 * lookup goes through LoadManifest first, so one made before Awake still sees the manifest's rows.
 * LoadManifest finds and parses the file, then ReadManifest checks the document and replaces the
 * clip table and the three sets. Problems are gathered as strings and logged at the end, so a bad
 * entry is left out while the others still load.
 */
#include "game/audio/SoundPrefab.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <filesystem>

namespace game {

void SoundPrefab::Reflect(engine::TypeBuilder<SoundPrefab>& t) {
  t.Field("manifest", &SoundPrefab::manifest)
      .Field("clips", &SoundPrefab::clips)
      .Field("coinClips", &SoundPrefab::coinClips)
      .Field("winClips", &SoundPrefab::winClips)
      .Field("loseClips", &SoundPrefab::loseClips)
      .Method("GetClip", &SoundPrefab::GetClip)
      .Method("GetWinClip", &SoundPrefab::GetWinClip)
      .Method("GetLoseClip", &SoundPrefab::GetLoseClip)
      .Method("GetCoinClip", &SoundPrefab::GetCoinClip);
}
FILCH_REGISTER(SoundPrefab)

std::string ToString(SFX name) {
  // Compared as a signed number, so a negative value prints as itself instead of turning into a
  // huge index.
  auto i = static_cast<int32_t>(name);
  if (i >= 0 && i < static_cast<int32_t>(kSFXNames.size())) return kSFXNames[static_cast<size_t>(i)];
  return std::to_string(i);
}

// The match is exact, case included, and `out` keeps its old value when nothing matches.
bool ParseSFX(const std::string& text, SFX& out) {
  for (size_t i = 0; i < kSFXNames.size(); ++i) {
    if (text == kSFXNames[i]) {
      out = static_cast<SFX>(i);
      return true;
    }
  }
  return false;
}

engine::AssetPath SoundPrefab::GetClip(SFX name) {
  LoadManifest();
  engine::AssetPath found;
  // There is no break on a match, which is what lets a later row override an earlier one.
  for (const Sound& row : clips)
    if (row.name == name) found = row.clip;
  return found;
}

engine::AssetPath SoundPrefab::Draw(const std::vector<engine::AssetPath>& set) {
  LoadManifest();
  // An empty set has no index to draw. The upper bound below is exclusive: three clips give 0, 1
  // or 2.
  if (set.empty()) return {};
  return set[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(set.size())))];
}

engine::AssetPath SoundPrefab::GetWinClip() { return Draw(winClips); }
engine::AssetPath SoundPrefab::GetLoseClip() { return Draw(loseClips); }
engine::AssetPath SoundPrefab::GetCoinClip() { return Draw(coinClips); }

void SoundPrefab::LoadManifest() {
  if (manifestRead_ || manifest.empty()) return;
  // Set before the file is touched, so a failed read is not tried again at each lookup and its
  // errors are logged once.
  manifestRead_ = true;
  std::string file =
      engine::Engine::HasCurrent() ? engine::Engine::Current().AssetPathOf(manifest.path) : manifest.path;
  if (!std::filesystem::exists(file)) {
    engine::Log::Error("sound manifest " + manifest.path + " cannot be read: no sound will play");
    return;
  }
  nlohmann::json doc;
  std::string error;
  if (!engine::ReadJsonFile(file, manifest.path, doc, error)) {
    engine::Log::Error("sound manifest " + error + ": no sound will play");
    return;
  }
  std::vector<std::string> errors;
  ReadManifest(doc, manifest.path, errors);
  for (const std::string& e : errors) engine::Log::Error(e);
}

namespace {
// A file named by the manifest stays inside the assets folder.
bool SafeRelative(const std::string& p) {
  // A test on the text alone: ".." is refused anywhere, so "a..b" fails as well.
  return !p.empty() && p[0] != '/' && p.find("..") == std::string::npos && p.find('\\') == std::string::npos;
}
}  // namespace

bool SoundPrefab::ReadManifest(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors) {
  // The list may already hold the caller's entries, so success means that none were added here.
  size_t before = errors.size();
  auto error = [&](const std::string& pointer, const std::string& what) {
    errors.push_back(file + ": " + pointer + ": " + what);
  };
  if (!doc.is_object()) {
    error("/", "expected an object");
    return false;
  }
  std::string folder;
  if (doc.contains("folder")) {
    if (!doc["folder"].is_string() || !SafeRelative(doc["folder"].get<std::string>())) {
      error("/folder", "expected a folder inside the assets");
      // Entry paths are built on the folder, so a bad one ends the read before any table has
      // changed.
      return false;
    }
    // Trailing slashes go because pathOf adds its own: "sounds/" and "a.ogg" give "sounds/a.ogg".
    folder = doc["folder"].get<std::string>();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
  }
  auto pathOf = [&](const nlohmann::json& v, const std::string& pointer, engine::AssetPath& out) {
    if (!v.is_string() || !SafeRelative(v.get<std::string>())) {
      error(pointer, "expected a sound file name inside the sound folder");
      return false;
    }
    out.path = folder.empty() ? v.get<std::string>() : folder + "/" + v.get<std::string>();
    return true;
  };

  std::vector<Sound> rows;
  if (doc.contains("sfx")) {
    const nlohmann::json& sfx = doc["sfx"];
    if (!sfx.is_object()) {
      error("/sfx", "expected an object of SFX names and files");
    } else {
      // In enumeration order, so the table reads like the enumeration.
      for (size_t i = 0; i < kSFXNames.size(); ++i) {
        if (!sfx.contains(kSFXNames[i])) continue;
        Sound row;
        row.name = static_cast<SFX>(i);
        if (pathOf(sfx[kSFXNames[i]], std::string("/sfx/") + kSFXNames[i], row.clip)) rows.push_back(row);
      }
      // The pass above looks up known names only, so this one is needed to report a misspelt key.
      for (auto it = sfx.begin(); it != sfx.end(); ++it) {
        SFX unused;
        if (!ParseSFX(it.key(), unused)) error("/sfx/" + it.key(), "not an SFX name");
      }
    }
  }
  // A key that is missing or not a list leaves its set empty; a bad file in a list is dropped and
  // the rest keep their order.
  auto readSet = [&](const char* key, std::vector<engine::AssetPath>& out) {
    out.clear();
    if (!doc.contains(key)) return;
    const nlohmann::json& set = doc[key];
    if (!set.is_array()) {
      error(std::string("/") + key, "expected a list of sound files");
      return;
    }
    std::vector<engine::AssetPath> read;
    for (size_t i = 0; i < set.size(); ++i) {
      engine::AssetPath p;
      if (pathOf(set[i], std::string("/") + key + "/" + std::to_string(i), p)) read.push_back(p);
    }
    out = std::move(read);
  };
  // Replaces the whole table, with no rows when the document has no "sfx".
  clips = std::move(rows);
  readSet("coin", coinClips);
  readSet("win", winClips);
  readSet("lose", loseClips);
  return errors.size() == before;
}

}  // namespace game
