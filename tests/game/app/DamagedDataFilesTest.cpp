// Every kind of data file the game reads, damaged the ways a broken download or a careless edit
// damages them: each loader reports the file, the place and the reason, and nothing throws.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Script.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/text/FontLibrary.h"
#include "game/audio/SoundPrefab.h"
#include "game/level/LevelValidator.h"
#include "game/localization/LocalizationConfig.h"
#include "game/localization/LocalizationManagers.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Errors = std::vector<std::string>;

// For kDeepChildren the 14-character opening and the 2-character closing, 30,000 times each around
// "{}", give 480,002 characters.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Scene children 30,000 deep: the shape that overflowed the stack of the recursive scene reader.
const std::string kDeepChildren = Repeat("{\"children\": [", 30000) + "{}" + Repeat("]}", 30000);

// The first match of `pattern` becomes `replacement`; the pattern must be in the shipped file.
std::function<std::string(const std::string&)> Swap(std::string pattern, std::string replacement) {
  // Captured by value, because the returned function is kept in the case table after both
  // parameters are gone.
  return [pattern, replacement](const std::string& text) {
    std::smatch m;
    // Without this check a changed shipped file would pass through undamaged, and the case would
    // fail later with a misleading message.
    EXPECT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern << " is not in the shipped file";
    // The replacement is a regex format string, in which a dollar sign has a special meaning, so
    // plain text put here must not contain one.
    return std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
  };
}

// Each loader as the game calls it, over an assets folder holding the damaged copy.
Errors LoadLevel(const std::string& dir, const std::string& rel) {
  Errors out;
  for (const auto& p : game::ValidateLevelFile(dir, rel)) out.push_back(p.file + ": " + p.message);
  return out;
}

Errors LoadScene(const std::string& dir, const std::string& rel) {
  nlohmann::json doc;
  std::string error;
  if (!engine::SceneLoader::ReadJsonFile(dir + "/" + rel, rel, doc, error)) return {error};
  engine::Scene scene("check", -1);
  engine::SceneLoadResult r = engine::SceneLoader::Build(doc, rel, scene, dir);
  // Build hands the roots back as bare pointers and this function deletes them, while the scene
  // they were built for still exists. The errors are strings of their own and outlive them.
  for (engine::GameObject* g : r.roots) delete g;
  return r.errors;
}

// Wraps the prefab in a host scene of one object, since Build takes a scene document. The expected
// errors still name the prefab file, with a pointer that begins at /objects/0/.
Errors LoadPrefab(const std::string& dir, const std::string& rel) {
  engine::Scene scene("check", -1);
  engine::SceneLoadResult r =
      engine::SceneLoader::Build({{"objects", {{{"prefab", rel}}}}}, "scenes/Host.json", scene, dir);
  for (engine::GameObject* g : r.roots) delete g;
  return r.errors;
}

Errors LoadVocabulary(const std::string& dir, const std::string& rel) {
  game::DefaultVocabularyManager vocabularies;
  std::string why;
  if (vocabularies.LoadEntries("fr", testsupport::ReadFile(dir + "/" + rel), &why)) return {};
  // LoadEntries receives only the language and the text, so it cannot know the file; the name is
  // put in front here.
  return {rel + ": " + why};
}

Errors LoadLocalization(const std::string& dir, const std::string&) {
  game::LocalizationConfig config;
  std::string error;
  if (game::LoadLocalizationConfig(dir, config, error)) return {};
  return {error};
}

Errors LoadFonts(const std::string& dir, const std::string&) {
  storagetest::TraceCapture trace;
  engine::FontLibrary fonts;
  // One bad font entry must not make Init fail. The error for that entry therefore comes from the
  // captured log, which has to be listening before Init runs.
  if (!fonts.Init(dir)) return {"the font manifest was refused whole"};
  EXPECT_TRUE(fonts.Has("NotoSansCJKjp-Regular")) << "the other fonts stay";
  return trace.Errors();
}

Errors LoadPhysics(const std::string& dir, const std::string& rel) {
  engine::PhysicsSettings settings;
  std::string error;
  if (engine::PhysicsSettings::LoadFile(dir + "/" + rel, rel, settings, error)) return {};
  return {error};
}

Errors LoadSkeleton(const std::string& dir, const std::string& rel) {
  storagetest::TraceCapture trace;
  // The cache is shared by the whole process. Clearing it first makes Load really read this
  // folder, and clearing it afterwards leaves nothing from the scratch folder for a later test.
  engine::SkeletonDataCache::Clear();
  EXPECT_FALSE(engine::SkeletonDataCache::Load(dir, rel));
  engine::SkeletonDataCache::Clear();
  return trace.Errors();
}

Errors LoadClip(const std::string& dir, const std::string& rel) {
  Errors errors;
  EXPECT_FALSE(engine::AnimationClip::ReadFile(dir + "/" + rel, rel, errors));
  return errors;
}

Errors LoadController(const std::string& dir, const std::string& rel) {
  nlohmann::json doc;
  std::string error;
  if (!engine::SceneLoader::ReadJsonFile(dir + "/" + rel, rel, doc, error)) return {error};
  Errors errors;
  // The resolver answers a null clip for any path, as the clips a controller refers to are not
  // copied into the scratch folder.
  engine::AnimatorController::FromJson(
      doc, rel, [](const std::string&, Errors&) { return std::shared_ptr<const engine::AnimationClip>(); }, errors);
  return errors;
}

Errors LoadSounds(const std::string& dir, const std::string& rel) {
  storagetest::TraceCapture trace;
  // LoadManifest is given only a relative path, so an engine whose assetsDir points at the scratch
  // folder must exist before the call.
  engine::Engine e;
  e.assetsDir = dir;
  game::SoundPrefab sounds;
  sounds.manifest.path = rel;
  sounds.LoadManifest();
  return trace.Errors();
}

Errors LoadScript(const std::string& dir, const std::string& rel) {
  engine::ScriptPlayer script;
  std::string error;
  if (script.Parse(testsupport::ReadFile(dir + "/" + rel), rel, error)) return {};
  return {error};
}

TEST(DamagedDataFiles, EveryLoaderReportsTheFileThePlaceAndTheReason) {
  struct Case {
    const char* file;  // a shipped file, relative to the assets folder (a script: to the source's tests)
    std::function<std::string(const std::string&)> damage;
    Errors (*load)(const std::string& dir, const std::string& rel);
    std::vector<std::string> expected;  // all in one error
  };
  // The numbers pick the stage that refuses them. 1e400 and 1e999 are beyond a double, so parsing
  // stops with a line and column. 1e39 fits a double but not a float, whose limit is about 3.4e38,
  // so the value is reported later by its JSON pointer. 4294967297 is 2^32 + 1, which would become
  // the valid layer 1 if it were cut to 32 bits.
  const std::string level = "levels/Mode0/Level 1.json";
  // Columns count from 1 and point at the last character read: in {"zz": 1e999 the final 9 is
  // character 12. The entries that give only "column " leave the number open, because it depends
  // on the layout of the shipped file or the depth reached.
  const Case cases[] = {
      {"levels/Mode0/Level 1.json", Swap("^\\{", "{\"zz\": 1e999,"), LoadLevel,
       {level + ": line 1, column ", "number overflow parsing '1e999'"}},
      {"levels/Mode0/Level 1.json", Swap("\"objects\": \\[", "\"objects\": [" + kDeepChildren + ","), LoadLevel,
       {level + ": line 2, column ", "nested deeper than 256 levels"}},
      {"levels/Mode0/Level 1.json", Swap("\"position\": \\[\\s*-?[0-9.]+", "\"position\": [1e39"), LoadLevel,
       {level + ": /objects/0/", "/position/0: number out of range for a float"}},
      {"levels/Mode0/Level 1.json", Swap("\"layer\": \"Target\"", "\"layer\": 4294967297"), LoadLevel,
       {level + ": /objects/0/", "/layer: expected a layer name or an index 0..15"}},
      {"scenes/Main.json", Swap("\"position\": \\[\\s*-?[0-9.]+", "\"position\": [1e400"), LoadScene,
       {"scenes/Main.json: line ", "number overflow parsing '1e400'"}},
      {"prefabs/thief/HandRig.json", Swap("\"position\": \\[\\s*-?[0-9.]+", "\"position\": [-1e39"), LoadPrefab,
       {"prefabs/thief/HandRig.json: /objects/0/", "/position/0: number out of range for a float"}},
      {"locales/fr.json", Swap("\"language\": \"fr\"", "\"language\": \"f\xffr\""), LoadVocabulary,
       {"locales/fr.json: not valid JSON: line 2, column 17: ", "ill-formed UTF-8 byte"}},
      {"config/localization.json", Swap("^\\{", "{\"zz\": 1e999,"), LoadLocalization,
       {"config/localization.json: line 1, column 12: number overflow parsing '1e999'"}},
      {"config/fonts.json", Swap("\"face\": 2", "\"face\": \"2\""), LoadFonts,
       {"config/fonts.json: /fonts/NotoSansCJKsc-Regular/face: expected a face index, 0 or more, found \"2\""}},
      {"config/physics.json", Swap("\"gravity\": \\[0, -9.81\\]", "\"gravity\": [0, -1e39]"), LoadPhysics,
       {"config/physics.json at /gravity: expected [x, y], two numbers in range"}},
      {"skeletons/thief.json", Swap("\"pixelsPerUnit\": 100", "\"pixelsPerUnit\": 1e39"), LoadSkeleton,
       {"skeletons/thief.json: /skeleton/pixelsPerUnit: number out of range for a float"}},
      {"anim/hud_close.json", Swap("\"length\": 0.2", "\"length\": 1e999"), LoadClip,
       {"anim/hud_close.json: line 3, column ", "number overflow parsing '1e999'"}},
      {"anim/Hud.controller.json", Swap("^\\{", "{\"zz\": " + kDeepChildren + ","), LoadController,
       {"anim/Hud.controller.json: line 1, column ", "nested deeper than 256 levels"}},
      {"config/sounds.json", Swap("^\\{", "{\"zz\": 1e999,"), LoadSounds,
       {"sound manifest config/sounds.json: line 1, column 12: number overflow parsing '1e999'"}},
      {"levels/Mode0/Level 1.win.jsonl", Swap("\"at\": 0.5", "\"at\": 1e400"), LoadScript,
       {"levels/Mode0/Level 1.win.jsonl:1: column 12: number overflow parsing '1e400'"}},
      {"levels/Mode0/Level 1.win.jsonl", Swap("\"quit\": true", "\"quit\": " + kDeepChildren), LoadScript,
       {"levels/Mode0/Level 1.win.jsonl:3: column ", "nested deeper than 256 levels"}},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const std::string rel = c.file;
    const bool script = rel.ends_with(".jsonl");
    const std::string shipped = script ? testsupport::SourceDir() + "/tests/" + rel : testsupport::AssetsDir() + "/" + rel;
    // Levels, scenes and prefabs reach for the shipped prefabs.
    if (!script) fs::copy(testsupport::AssetsDir() + "/prefabs", dir.File("prefabs"), fs::copy_options::recursive);
    // The damaged copy is written after the prefabs are copied, so in the HandRig case it replaces
    // the intact prefab instead of being overwritten by it.
    fs::create_directories(fs::path(dir.File(rel)).parent_path());
    testsupport::WriteFile(dir.File(rel), c.damage(testsupport::ReadFile(shipped)));

    const Errors errors = c.load(dir.path(), rel);
    bool found = false;
    for (const std::string& e : errors) {
      bool all = true;
      // The parts must all occur in one error; file, place and reason spread over several messages
      // do not count. Further errors beside the matching one are allowed.
      for (const std::string& part : c.expected) all = all && e.find(part) != std::string::npos;
      found = found || all;
    }
    std::string seen;
    // Each error is cut to 300 characters to keep the failure message readable.
    for (const std::string& e : errors) seen += "\n  " + e.substr(0, 300);
    EXPECT_TRUE(found) << rel << ": expected " << c.expected.front() << "; got" << seen;
  }
}

}  // namespace

namespace {

TEST(DamagedDataFiles, TheLevelCheckerReportsADamagedLevelAndGoesOn) {
  testsupport::TempDir dir;
  fs::copy(testsupport::AssetsDir() + "/prefabs", dir.File("prefabs"), fs::copy_options::recursive);
  fs::create_directories(dir.File("levels/Mode0"));
  const std::string shipped = testsupport::ReadFile(testsupport::AssetsDir() + "/levels/Mode0/Level 1.json");
  testsupport::WriteFile(dir.File("levels/Mode0/Level 1.json"), Swap("^\\{", "{\"zz\": 1e999,")(shipped));
  testsupport::WriteFile(dir.File("levels/Mode0/Level 2.json"), shipped);
  // The number is above 2,147,483,647, the largest 32-bit int, while the content is intact, so
  // only the file name can cause the complaint.
  testsupport::WriteFile(dir.File("levels/Mode0/Level 99999999999.json"), shipped);

  auto r = testsupport::Run({testsupport::BinaryDir() + "/bin/levelcheck", dir.path()});
  // The checker runs as its own process: signal 0 means that it ended by itself, and exit code 1
  // that it found problems.
  EXPECT_EQ(r.signal, 0) << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  // The path appears twice because the checker prints the file before the message, and the message
  // names the file again.
  EXPECT_NE(r.out.find("levels/Mode0/Level 1.json: levels/Mode0/Level 1.json: line 1, column 12: number overflow"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("levels/Mode0/Level 99999999999.json: level number 99999999999 is too large"),
            std::string::npos)
      << r.out;
  // The count takes in the damaged Level 1 and the intact Level 2, but not the file whose number
  // was refused.
  EXPECT_NE(r.out.find("2 level file(s) checked"), std::string::npos) << "the intact level is checked too: " << r.out;
}

}  // namespace
