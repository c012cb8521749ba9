/*
 * Holds the layer names, the layer collision matrix and the global physics values, and reads them
 * from a project's JSON file. ProjectPhysicsSettings is the main way in: it starts from the
 * built-in settings, lets LoadFile and Parse replace them if the file exists, and caches the
 * result per assets directory. A file that fails to load is logged and the built-in settings
 * stand. Layers are known by their position in the list, which is also their row and bit in the
 * matrix.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <map>
#include <memory>

namespace engine {

// Defined beside the collider types. Every program that reads scenes reaches the layer table, so
// calling this from here links the physics components (and their registrations) into it.
void LinkPhysicsComponents();

PhysicsSettings::PhysicsSettings() { collisionMasks.fill(0xFFFF); }

bool PhysicsSettings::Collides(int a, int b) const {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
  // Row a holds one bit for each layer that a collides with. Out-of-range layers collide with
  // nothing.
  return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetCollides(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  // Both rows are written, which keeps the matrix symmetric, so either order of the layers gives
  // the same answer. Starting from full rows, turning off 6 and 7 makes row 6 0xFF7F and row 7
  // 0xFFBF.
  auto set = [collide](uint16_t& row, int bit) {
    row = static_cast<uint16_t>(collide ? (row | (1u << bit)) : (row & ~(1u << bit)));
  };
  set(collisionMasks[static_cast<size_t>(a)], b);
  set(collisionMasks[static_cast<size_t>(b)], a);
}

const PhysicsSettings& PhysicsSettings::BuiltIn() {
  // Built once, on the first call, and shared by reference from then on.
  static const PhysicsSettings s = [] {
    LinkPhysicsComponents();
    PhysicsSettings p;
    // The position is the layer number, and the calls below use bare numbers: UI is 4, Hand 6 and
    // Rope 7. Reordering this list means changing them too.
    p.layers = {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI",   "Obstacle",
                "Hand",    "Rope",          "Target",         "Stamp", "Block", "Draggable"};
    for (int j = 0; j < kMaxLayers; ++j) p.SetCollides(4, j, false);  // UI
    p.SetCollides(6, 7, false);                                        // Hand, Rope
    p.SetCollides(7, 7, false);                                        // Rope, Rope
    return p;
  }();
  return s;
}

namespace {

// Builds the place named in an error, such as "config/physics.json at /gravity"; an empty pointer
// means the whole document.
std::string Where(const std::string& file, const std::string& pointer) {
  return file + (pointer.empty() ? "" : " at " + pointer);
}

int LayerIndex(const std::vector<std::string>& layers, const std::string& name) {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool PhysicsSettings::Parse(const nlohmann::json& doc, const std::string& file, PhysicsSettings& out,
                            std::string& error) {
  auto fail = [&](const std::string& pointer, const std::string& what) {
    error = Where(file, pointer) + ": " + what;
    return false;
  };
  if (!doc.is_object()) return fail("", "expected an object");
  // Everything is read into a fresh object, so a failure leaves out as it was. It starts from the
  // defaults, not from BuiltIn: a file without ignoreCollisions lets all layers collide, UI
  // included.
  PhysicsSettings s;
  bool sawLayers = false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    const std::string at = "/" + key;
    if (key == "about") {
      continue;
    } else if (key == "gravity") {
      float g[2] = {0, 0};
      if (!v.is_array() || v.size() != 2 || !JsonGet(v[0], g[0]) || !JsonGet(v[1], g[1]))
        return fail(at, "expected [x, y], two numbers in range");
      s.gravity = {g[0], g[1]};
    } else if (key == "velocityIterations" || key == "positionIterations") {
      int32_t n = 0;
      if (!JsonGet(v, n) || n < 1 || n > 100) return fail(at, "expected an int from 1 to 100");
      (key == "velocityIterations" ? s.velocityIterations : s.positionIterations) = n;
    } else if (key == "queriesHitTriggers") {
      if (!v.is_boolean()) return fail(at, "expected bool");
      s.queriesHitTriggers = v.get<bool>();
    } else if (key == "layers") {
      if (!v.is_array() || v.empty() || v.size() > kMaxLayers)
        return fail(at, "expected a list of 1 to 16 layers");
      for (size_t i = 0; i < v.size(); ++i) {
        const std::string li = at + "/" + std::to_string(i);
        const nlohmann::json& l = v[i];
        if (!l.is_object() || !l.contains("name") || !l["name"].is_string())
          return fail(li, "expected {\"name\": ..., \"about\": ...}");
        // Unknown keys are errors here and at the top level, so a misspelt key is reported instead
        // of silently ignored.
        for (auto f = l.begin(); f != l.end(); ++f)
          if (f.key() != "name" && f.key() != "about") return fail(li + "/" + f.key(), "unknown key");
        std::string name = l["name"].get<std::string>();
        if (name.empty() || name == "*") return fail(li + "/name", "a layer needs a name (and \"*\" means all)");
        // Lookups stop at the first match, so a second layer of the same name could never be
        // reached by name.
        if (LayerIndex(s.layers, name) >= 0) return fail(li + "/name", "layer \"" + name + "\" is named twice");
        s.layers.push_back(name);
      }
      sawLayers = true;
    } else if (key == "ignoreCollisions") {
      continue;  // read once the layers are known, whatever the key order
    } else {
      return fail(at, "unknown key (known: about, gravity, velocityIterations, positionIterations, "
                      "queriesHitTriggers, layers, ignoreCollisions)");
    }
  }
  // The layer list is the one required key; the others keep their defaults when left out.
  if (!sawLayers) return fail("/layers", "missing");
  if (doc.contains("ignoreCollisions")) {
    const nlohmann::json& v = doc["ignoreCollisions"];
    if (!v.is_array()) return fail("/ignoreCollisions", "expected a list of [layer, layer] pairs");
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string pi = "/ignoreCollisions/" + std::to_string(i);
      const nlohmann::json& pair = v[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail(pi, "expected [layer, layer] (a name, or \"*\" for every layer)");
      std::vector<int> sides[2];
      for (size_t k = 0; k < 2; ++k) {
        std::string name = pair[k].get<std::string>();
        if (name == "*") {
          // The star takes in every layer number up to kMaxLayers, including those the file gives
          // no name.
          for (int j = 0; j < kMaxLayers; ++j) sides[k].push_back(j);
        } else {
          int idx = LayerIndex(s.layers, name);
          if (idx < 0) return fail(pi + "/" + std::to_string(k), "unknown layer \"" + name + "\"");
          sides[k].push_back(idx);
        }
      }
      // Each layer on one side is paired with each on the other. ["UI", "*"] with UI as layer 4
      // empties row 4 and clears bit 4 in every other row.
      for (int a : sides[0])
        for (int b : sides[1]) s.SetCollides(a, b, false);
    }
  }
  out = std::move(s);
  return true;
}

bool PhysicsSettings::LoadFile(const std::string& path, const std::string& displayName, PhysicsSettings& out,
                               std::string& error) {
  nlohmann::json doc;
  if (!SceneLoader::ReadJsonFile(path, displayName, doc, error)) return false;
  return Parse(doc, displayName, out, error);
}

const PhysicsSettings& ProjectPhysicsSettings(const std::string& assetsDir) {
  // Entries are never dropped, so returned references stay valid while the program runs, and edits
  // to the file after the first call for a directory are not seen.
  static std::map<std::string, std::unique_ptr<PhysicsSettings>> cache;
  auto it = cache.find(assetsDir);
  if (it != cache.end()) return *it->second;
  auto settings = std::make_unique<PhysicsSettings>(PhysicsSettings::BuiltIn());
  const std::string path = assetsDir + "/config/physics.json";
  std::error_code ec;
  // With an error code passed, exists does not throw. A path that cannot be checked counts as
  // absent, and the built-in settings are used without a message.
  if (std::filesystem::exists(path, ec)) {
    std::string error;
    if (!PhysicsSettings::LoadFile(path, "config/physics.json", *settings, error)) {
      Log::Error(error + " (the built-in physics settings are used)");
      *settings = PhysicsSettings::BuiltIn();
    }
  }
  return *cache.emplace(assetsDir, std::move(settings)).first->second;
}

const PhysicsSettings& CurrentPhysicsSettings() {
  // Without an engine there is no assets directory to read from. With one, this gives the settings
  // as loaded; changes made through PhysicsModule::SetCollides live in the module's own copy and
  // do not show here.
  if (!Engine::HasCurrent()) return PhysicsSettings::BuiltIn();
  return ProjectPhysicsSettings(Engine::Current().assetsDir);
}

}  // namespace engine
