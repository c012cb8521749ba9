// Reads the JSON scene format into scene objects, through the registry's field tables.
//
// {"objects": [{"name": "Bar", "tag": "Untagged", "layer": "UI", "active": true,
//               "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//               "components": [{"type": "Image", "enabled": true, "fillAmount": 0.5}],
//               "children": [...]}]}
//
// References are paths of names from the file's top-level objects ("Canvas/Bar"); a component
// reference takes the first component of the field's type on that object. Every error carries the
// file, the JSON pointer and what is wrong; a file with errors builds nothing.
//
// A node may instead instantiate a prefab file (a scene file of one top-level object, its path
// relative to the assets folder) and set keys and component fields on top of it:
//
//   {"prefab": "prefabs/ui/QuitPanel.json", "name": "Quit", "active": false, "position": [0, 1, 0],
//    "overrides": {"": {"components": {"QuitPanel": {"delay": 2}}},
//                  "Frame/Title": {"active": false, "components": {"Text": {"fontSize": 40}}}},
//    "children": [...]}
//
// Override paths run from the prefab's top object ("" is that object itself); a component is the
// first of exactly that type. References inside a prefab file resolve within it; references in
// the node and its overrides resolve in the including file, which may also reach into the
// instance by path. Each prefab file is parsed once per load; one that includes itself is an error.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

struct SceneLoadResult {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

class SceneLoader {
 public:
  // Builds the objects of a parsed document as roots of `scene` (which must not be live yet, or
  // the objects are activated by the caller). On error, nothing is left in the scene. Prefab
  // files are read from `assetsDir`: by default the current engine's assets folder.
  static SceneLoadResult Build(const nlohmann::json& document, const std::string& file, Scene& scene,
                               const std::string& assetsDir = {});
  // Reads and parses a file; a parse error is reported like any other load error.
  static bool ReadJsonFile(const std::string& path, const std::string& displayName, nlohmann::json& out,
                           std::string& error);

 private:
  class Reader;
};

// Layer names: a fixed table of at most 16, from the physics settings of the current engine's
// assets folder (config/physics.json). Data may name a layer or give its index. SetNames replaces
// the table (an empty list goes back to the project's).
namespace Layers {
int NameToLayer(const std::string& name);  // -1 when unknown
const std::string& LayerToName(int layer);
void SetNames(const std::vector<std::string>& names);
const std::vector<std::string>& Names();
}  // namespace Layers

}  // namespace engine
