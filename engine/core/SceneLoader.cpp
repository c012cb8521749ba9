/*
 * Turns a parsed scene document into a tree of GameObjects, and maps layer names to indices for
 * it. Build makes one Reader, which recurses from objects to components and children; a prefab
 * node is built from its own document and then changed by the node's keys. The Reader's current
 * LoadContext decides which file an error names and which file's references are collected
 * together. References are resolved only after the objects they may point to exist, first inside
 * each prefab, then for the whole document. Errors are gathered rather than stopping the load, and
 * the roots join the scene only if there are none.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace Layers {
namespace {
// Set by SetNames (tests, tools); empty means the project's table from the physics settings.
std::vector<std::string>& Override() {
  static std::vector<std::string> names;
  return names;
}
// Chosen anew on each call, so a SetNames takes effect at the next lookup. The reference points
// into whichever table is in force.
const std::vector<std::string>& Table() {
  return Override().empty() ? CurrentPhysicsSettings().layers : Override();
}
}  // namespace

void SetNames(const std::vector<std::string>& names) {
  Override() = names;
  // Keeps the table within the index range 0..15 that Property accepts for a numeric layer; names
  // past the sixteenth are dropped.
  if (Override().size() > 16) Override().resize(16);
}
const std::vector<std::string>& Names() { return Table(); }

// Exact, case-sensitive match. If a name occurs twice, the lowest index wins.
int NameToLayer(const std::string& name) {
  const auto& t = Table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& LayerToName(int layer) {
  // Static because the function returns a reference, which must outlive the call when the index is
  // negative or past the table's end.
  static const std::string empty;
  const auto& t = Table();
  return layer >= 0 && static_cast<size_t>(layer) < t.size() ? t[static_cast<size_t>(layer)] : empty;
}
}  // namespace Layers

bool SceneLoader::ReadJsonFile(const std::string& path, const std::string& displayName, nlohmann::json& out,
                               std::string& error) {
  // The engine:: qualifier matters: inside a member function the plain name would find
  // SceneLoader::ReadJsonFile first and call itself forever.
  return engine::ReadJsonFile(path, displayName, out, error);
}

namespace {

// Walks the path one name per level: "Canvas/Bar" looks for "Canvas" among `roots`, then for "Bar"
// among its children. On failure it returns null and puts the reason in `why`, which callers add
// to their own message.
GameObject* FindByPath(const std::vector<GameObject*>& roots, const std::string& path, std::string& why) {
  std::vector<GameObject*> level = roots;
  GameObject* found = nullptr;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    GameObject* match = nullptr;
    for (GameObject* g : level) {
      if (g->name != part) continue;
      // The scan goes on after a match so that a second sibling of the same name is noticed;
      // stopping early would silently bind to whichever came first.
      if (match) {
        why = "ambiguous: more than one object named \"" + part + "\" at that level";
        return nullptr;
      }
      match = g;
    }
    if (!match) {
      why = "no object \"" + part + "\" at that level";
      return nullptr;
    }
    found = match;
    if (slash == std::string::npos) break;
    level = match->transform().children();
    start = slash + 1;
  }
  return found;
}

// References resolve once every object of their file exists, against that file's own objects.
void ResolveRefs(LoadContext& ctx, const std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  for (auto& ref : ctx.pendingRefs()) {
    std::string why;
    GameObject* go = FindByPath(roots, ref.path, why);
    std::string where = ctx.file() + ": " + (ref.pointer.empty() ? "/" : ref.pointer) + ": ";
    if (!go) {
      errors.push_back(where + "dangling reference \"" + ref.path + "\": " + why);
      continue;
    }
    // No type means the reference wants the scene object itself; otherwise it wants a component on
    // that object.
    if (!ref.type) {
      ref.assign(go);
      continue;
    }
    Component* c = go->GetComponent(*ref.type);
    if (!c) {
      errors.push_back(where + "reference \"" + ref.path + "\" has no " + ref.type->name + " component");
      continue;
    }
    ref.assign(c);
  }
}

// The top level of a scene or prefab file: {"name"?, "objects": [...]}. Null when it has none.
const nlohmann::json* ObjectList(const nlohmann::json& document, LoadContext& ctx) {
  if (!document.is_object()) {
    ctx.Error("expected an object with \"objects\", found " + JsonKind(document));
    return nullptr;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() == "objects" || it.key() == "name") continue;
    LoadContext::Scope s(ctx, it.key());
    // Does not return, so the objects are still read and their errors appear in the same run. The
    // recorded error is enough to fail the load.
    ctx.Error("unknown key \"" + it.key() + "\" (a scene file has objects and an optional name)");
  }
  if (!document.contains("objects") || !document["objects"].is_array()) {
    ctx.Error("a scene file needs an \"objects\" list");
    return nullptr;
  }
  return &document["objects"];
}

// The ".." test covers the whole string, not just path segments, so "ui/a..b.json" is refused as
// well.
bool SafeAssetPath(const std::string& path) {
  return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos;
}

}  // namespace

// Holds the state of one load: the current context, the chain of files being read, the parsed
// prefabs and the roots built so far. Objects are linked as they are created, so Build can find
// and delete partial trees through `roots`.
class SceneLoader::Reader {
 public:
  // The chain starts with the top file, so a prefab that names that same path counts as including
  // itself.
  Reader(LoadContext& ctx, Scene& scene, std::string assetsDir, const std::string& file)
      : ctx_(&ctx), scene_(scene), assetsDir_(std::move(assetsDir)), including_{file} {}

  GameObject* Object(const nlohmann::json& j, GameObject* parent) {
    if (!j.is_object()) {
      ctx_->Error("expected a scene object, found " + JsonKind(j));
      return nullptr;
    }
    if (j.contains("prefab")) return Instance(j, parent);
    auto* go = new GameObject("GameObject");
    // Linked before its keys are read, so an object whose keys turn out bad still hangs from the
    // tree that Build discards.
    Attach(go, parent);
    // nlohmann::json iterates keys in sorted order, not file order: "children" are built before
    // "components", however the file lists them.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      LoadContext::Scope s(*ctx_, key);
      if (Property(key, v, go)) continue;
      if (key == "components") {
        Components(v, go);
      } else if (key == "children") {
        Children(v, go);
      } else {
        ctx_->Error("unknown key \"" + key +
                    "\" (scene objects have name, tag, layer, active, position, rotation, scale, components, children"
                    ", or prefab)");
      }
    }
    return go;
  }

  std::vector<GameObject*> roots;
  // Errors of the prefab files met on the way, each named by its own file.
  std::vector<std::string> prefabErrors;

 private:
  // The keys every scene object has, read onto `go`; false for any other key.
  bool Property(const std::string& key, const nlohmann::json& v, GameObject* go) {
    // The return value says whether the key is known, not whether its value was good. A bad value
    // records an error and still gives true, so the caller does not also report an unknown key.
    LoadContext& ctx = *ctx_;
    if (key == "name") {
      FieldTraits<std::string>::Read(v, go->name, ctx);
    } else if (key == "tag") {
      FieldTraits<std::string>::Read(v, go->tag, ctx);
    } else if (key == "layer") {
      // A name must be in the current layer table, but an index is checked only against 0..15:
      // with a table of five names, 12 is still accepted.
      if (v.is_string()) {
        int layer = Layers::NameToLayer(v.get<std::string>());
        if (layer < 0) ctx.Error("unknown layer \"" + v.get<std::string>() + "\"");
        else go->layer = layer;
      } else if (int32_t index = -1; JsonGet(v, index) && index >= 0 && index < 16) {
        go->layer = index;
      } else {
        ctx.Error("expected a layer name or an index 0..15, found " + JsonKind(v));
      }
    } else if (key == "active") {
      bool active = true;
      if (FieldTraits<bool>::Read(v, active, ctx)) go->activeSelf_ = active;
    } else if (key == "position") {
      FieldTraits<Vec3>::Read(v, go->transform().localPosition, ctx);
    } else if (key == "rotation") {
      FieldTraits<float>::Read(v, go->transform().localRotation, ctx);
    } else if (key == "scale") {
      // A single number scales uniformly: 2 gives {2, 2, 2}. A list of two leaves z at 1: [2, 3]
      // gives {2, 3, 1}.
      float f[3] = {1, 1, 1};
      if (v.is_number()) {
        float u = 1;
        if (JsonGet(v, u)) go->transform().localScale = {u, u, u};
        else ctx.Error("number out of range for a float");
      } else if (ReadFloats(v, f, 2, 3, ctx, "scale [x, y] or [x, y, z]")) {
        go->transform().localScale = {f[0], f[1], v.size() == 3 ? f[2] : 1.0f};
      }
    } else {
      return false;
    }
    return true;
  }

  void Children(const nlohmann::json& v, GameObject* go) {
    if (!v.is_array()) {
      ctx_->Error("expected a list of scene objects, found " + JsonKind(v));
      return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      LoadContext::Scope si(*ctx_, i);
      Object(v[i], go);
    }
  }

  // {"prefab": "prefabs/ui/QuitPanel.json", "name"?, ..., "overrides"?, "children"?}: the prefab's
  // one top-level object, built from its own file (whose references resolve within it), then the
  // node's own keys on top. References written in the node resolve in the including file.
  GameObject* Instance(const nlohmann::json& j, GameObject* parent) {
    // Kept because ctx_ points at the prefab's context while its object is built, and must point
    // back here before the node's own keys are read.
    LoadContext& outer = *ctx_;
    const nlohmann::json* doc = nullptr;
    std::string path;
    {
      LoadContext::Scope s(outer, "prefab");
      const nlohmann::json& pj = j["prefab"];
      if (!pj.is_string()) {
        outer.Error("expected a prefab file path, found " + JsonKind(pj));
        return nullptr;
      }
      path = pj.get<std::string>();
      if (!SafeAssetPath(path)) {
        outer.Error("prefab path \"" + path + "\" must be relative and stay inside the assets folder");
        return nullptr;
      }
      // Only files still being read are in the chain, so using one prefab twice side by side is
      // fine, while a -> b -> a is refused before it can recurse without end.
      if (std::find(including_.begin(), including_.end(), path) != including_.end()) {
        std::string chain;
        for (const auto& f : including_) chain += f + " -> ";
        outer.Error("prefab includes itself: " + chain + path);
        return nullptr;
      }
      doc = Document(path);
      // Document has already recorded why, so nothing more is reported here.
      if (!doc) return nullptr;
    }

    // A context of its own makes errors name the prefab file and keeps its pending references
    // apart from the including file's.
    LoadContext inner(path);
    GameObject* go = nullptr;
    if (const nlohmann::json* objects = ObjectList(*doc, inner)) {
      LoadContext::Scope s(inner, "objects");
      if (objects->size() != 1) {
        inner.Error("a prefab holds exactly one top-level object, found " + std::to_string(objects->size()));
      } else {
        LoadContext::Scope s0(inner, 0);
        // The chain and the context change together around the recursive call. Nested prefabs do
        // the same one level deeper, so both must be restored before anything else is read.
        including_.push_back(path);
        ctx_ = &inner;
        go = Object((*objects)[0], parent);
        ctx_ = &outer;
        including_.pop_back();
      }
    }
    std::vector<std::string> errors(inner.errors());
    // Must come before the node's keys are applied. If the prefab's top object is "Panel" and the
    // node renames it "Quit", an inner reference "Panel/Frame" would no longer be found; children
    // added by the node could also make inner paths ambiguous.
    if (go) ResolveRefs(inner, {go}, errors);
    // Each instance builds the file again and meets the same errors, so a message already seen is
    // dropped.
    for (auto& e : errors)
      if (seenPrefabErrors_.insert(e).second) prefabErrors.push_back(std::move(e));
    if (!go) return nullptr;

    // In sorted key order "children" comes before "overrides", so override paths are looked up
    // with the node's added children already in place.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "prefab") continue;
      LoadContext::Scope s(outer, key);
      if (Property(key, it.value(), go)) continue;
      if (key == "overrides") {
        Overrides(it.value(), go);
      } else if (key == "children") {
        Children(it.value(), go);  // added after the prefab's own
      } else {
        outer.Error("unknown key \"" + key +
                    "\" (a prefab instance has prefab, name, tag, layer, active, position, rotation, scale, "
                    "overrides, children)");
      }
    }
    return go;
  }

  // {"": {...}, "Frame/Title": {"active": false, "components": {"Text": {"fontSize": 40}}}}: object
  // paths from the prefab's top object ("" is that object) to the keys and component fields to set.
  void Overrides(const nlohmann::json& v, GameObject* root) {
    // By now ctx_ is the including file's context again, so references written in an override
    // resolve there and not in the prefab.
    LoadContext& ctx = *ctx_;
    if (!v.is_object()) {
      ctx.Error("expected an object from object paths to overrides, found " + JsonKind(v));
      return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      GameObject* target = root;
      if (!it.key().empty()) {
        std::string why;
        // Starts from the children, so the top object's own name is not part of the path:
        // "Frame/Title", not "Panel/Frame/Title".
        target = FindByPath(root->transform().children(), it.key(), why);
        if (!target) {
          ctx.Error("no object \"" + it.key() + "\" in the prefab: " + why);
          continue;
        }
      }
      if (!it.value().is_object()) {
        ctx.Error("expected an object of keys to override, found " + JsonKind(it.value()));
        continue;
      }
      for (auto kv = it.value().begin(); kv != it.value().end(); ++kv) {
        LoadContext::Scope sk(ctx, kv.key());
        if (Property(kv.key(), kv.value(), target)) continue;
        if (kv.key() == "components") {
          OverrideComponents(kv.value(), target);
        } else {
          ctx.Error("unknown key \"" + kv.key() +
                    "\" (an override sets name, tag, layer, active, position, rotation, scale, components)");
        }
      }
    }
  }

  // {"HandControll": {"speed": 60}}: fields of the first component of each named type.
  void OverrideComponents(const nlohmann::json& v, GameObject* go) {
    LoadContext& ctx = *ctx_;
    if (!v.is_object()) {
      ctx.Error("expected an object from component types to fields, found " + JsonKind(v));
      return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      LoadContext::Scope s(ctx, it.key());
      const TypeInfo* type = Registry::Find(it.key());
      if (!type) {
        ctx.Error("unknown component type \"" + it.key() + "\"");
        continue;
      }
      Component* c = nullptr;
      // Compares TypeInfo addresses, so a component of a derived type does not match its base's
      // name. With several of the same type, the earliest in the list is changed.
      for (const auto& owned : go->components_)
        if (&owned->Type() == type) {
          c = owned.get();
          break;
        }
      if (!c) {
        ctx.Error("the prefab's object \"" + go->name + "\" has no " + it.key() + " component");
        continue;
      }
      if (!it.value().is_object()) {
        ctx.Error("expected an object of fields, found " + JsonKind(it.value()));
        continue;
      }
      // The same reader as for a new component, so "enabled" can be overridden too, and fields not
      // named keep the prefab's values.
      Fields(it.value(), c, *type);
    }
  }

  // Parsed once per load, however many times the file is used.
  const nlohmann::json* Document(const std::string& path) {
    const std::string full = assetsDir_ + "/" + path;
    auto it = documents_.find(path);
    // Failures are cached as well. An unparsable file is reported once, through prefabErrors; a
    // missing one is looked up on disk once but reported for each node that names it.
    if (it == documents_.end()) {
      Parsed p;
      if (!std::filesystem::is_regular_file(full)) {
        p.state = Parsed::Missing;
      } else if (!SceneLoader::ReadJsonFile(full, path, p.doc, p.error)) {
        p.state = Parsed::Bad;
        if (seenPrefabErrors_.insert(p.error).second) prefabErrors.push_back(p.error);  // names the prefab file
      }
      it = documents_.emplace(path, std::move(p)).first;
    }
    // A missing file is the including file's fault, at each place it is named.
    if (it->second.state == Parsed::Missing) ctx_->Error("prefab file \"" + path + "\" not found (" + full + ")");
    return it->second.state == Parsed::Ok ? &it->second.doc : nullptr;
  }

  // Expects a newly made object with no parent yet. Children keep the order in which they are
  // attached; an object without a parent becomes a root, including the top object of a prefab used
  // at the top level.
  void Attach(GameObject* go, GameObject* parent) {
    go->scene_ = &scene_;
    if (parent) {
      go->transform_.parent_ = parent;
      parent->transform_.children_.push_back(go);
    } else {
      roots.push_back(go);
    }
  }

  void Components(const nlohmann::json& list, GameObject* go) {
    LoadContext& ctx = *ctx_;
    if (!list.is_array()) {
      ctx.Error("expected a list of components, found " + JsonKind(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope si(ctx, i);
      const nlohmann::json& cj = list[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        ctx.Error("a component needs a \"type\" name");
        continue;
      }
      const std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* type = Registry::Find(typeName);
      if (!type) {
        LoadContext::Scope st(ctx, "type");
        ctx.Error("unknown component type \"" + typeName + "\"");
        continue;
      }
      // A registered type without a factory can be named by lookups but not created.
      if (!type->factory) {
        LoadContext::Scope st(ctx, "type");
        ctx.Error("component type \"" + typeName + "\" is abstract");
        continue;
      }
      Component* c = type->factory();
      // The component gets its object and is stored in components_ before its fields are read, so
      // it already belongs to the object if a field fails.
      c->gameObject_ = go;
      go->components_.emplace_back(c);
      Fields(cj, c, *type);
    }
  }

  void Fields(const nlohmann::json& cj, Component* c, const TypeInfo& type) {
    LoadContext& ctx = *ctx_;
    // Only keys present in the data are touched; a new component keeps its factory defaults for
    // the rest. One bad field does not stop the others from being read.
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      LoadContext::Scope sk(ctx, key);
      if (key == "enabled") {
        bool on = true;
        if (FieldTraits<bool>::Read(it.value(), on, ctx)) c->enabled_ = on;
        continue;
      }
      const FieldInfo* f = type.FindField(key);
      if (!f) {
        ctx.Error("unknown field \"" + key + "\" of " + type.name);
        continue;
      }
      f->read(c, it.value(), ctx);
    }
  }

  struct Parsed {
    enum { Ok, Missing, Bad } state = Ok;
    nlohmann::json doc;
    std::string error;
  };

  LoadContext* ctx_;  // the file being read: the including one, or a prefab's own
  Scene& scene_;
  std::string assetsDir_;
  std::vector<std::string> including_;  // the files being read, outermost first
  // Instance holds a pointer to a cached document while nested prefabs add entries.
  // std::unordered_map keeps its elements in place when it rehashes; a container that moves them
  // would leave that pointer dangling.
  std::unordered_map<std::string, Parsed> documents_;
  std::unordered_set<std::string> seenPrefabErrors_;
};

SceneLoadResult SceneLoader::Build(const nlohmann::json& document, const std::string& file, Scene& scene,
                                   const std::string& assetsDir) {
  SceneLoadResult result;
  LoadContext ctx(file);
  std::string dir = assetsDir;
  // An explicit folder wins, then the current engine's, then "assets" relative to the working
  // directory when no engine exists.
  if (dir.empty()) dir = Engine::HasCurrent() ? Engine::Current().assetsDir : "assets";
  Reader reader(ctx, scene, dir, file);
  if (const nlohmann::json* objects = ObjectList(document, ctx)) {
    LoadContext::Scope s(ctx, "objects");
    for (size_t i = 0; i < objects->size(); ++i) {
      LoadContext::Scope si(ctx, i);
      reader.Object((*objects)[i], nullptr);
    }
  }

  // Runs even if reading already failed, so dangling references are listed along with the other
  // errors. Only this document's roots are searched, not objects already in the scene.
  ResolveRefs(ctx, reader.roots, result.errors);
  // Both inserts go to the front, so the final order is prefab errors, then this file's reading
  // errors, then its unresolved references.
  result.errors.insert(result.errors.begin(), ctx.errors().begin(), ctx.errors().end());
  result.errors.insert(result.errors.begin(), reader.prefabErrors.begin(), reader.prefabErrors.end());

  // The scene's root list has not been touched yet, so deleting the new roots is enough to back
  // out, and result.roots stays empty.
  if (!result.ok()) {
    for (GameObject* g : reader.roots) delete g;
    return result;
  }
  // Appended after the roots the scene already has, in file order. The result lists the same
  // pointers, so the caller can tell which objects are new.
  for (GameObject* g : reader.roots) scene.roots_.push_back(g);
  result.roots = std::move(reader.roots);
  return result;
}

}  // namespace engine
