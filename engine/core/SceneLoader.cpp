#include "engine/core/SceneLoader.h"

#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace Layers {
namespace {
// Set by SetNames (tests, tools); empty means the project's table from the physics settings.
std::vector<std::string>& Override() {
  static std::vector<std::string> names;
  return names;
}
const std::vector<std::string>& Table() {
  return Override().empty() ? CurrentPhysicsSettings().layers : Override();
}
}  // namespace

void SetNames(const std::vector<std::string>& names) {
  Override() = names;
  if (Override().size() > 16) Override().resize(16);
}
const std::vector<std::string>& Names() { return Table(); }

int NameToLayer(const std::string& name) {
  const auto& t = Table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& LayerToName(int layer) {
  static const std::string empty;
  const auto& t = Table();
  return layer >= 0 && static_cast<size_t>(layer) < t.size() ? t[static_cast<size_t>(layer)] : empty;
}
}  // namespace Layers

bool SceneLoader::ReadJsonFile(const std::string& path, const std::string& displayName, nlohmann::json& out,
                               std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = displayName + ": cannot be read (" + path + ")";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = displayName + ": not valid JSON: " + e.what();
    return false;
  }
  return true;
}


class SceneLoader::Reader {
 public:
  Reader(LoadContext& ctx, Scene& scene) : ctx_(ctx), scene_(scene) {}

  GameObject* Object(const nlohmann::json& j, GameObject* parent) {
    if (!j.is_object()) {
      ctx_.Error("expected a scene object, found " + JsonKind(j));
      return nullptr;
    }
    auto* go = new GameObject("GameObject");
    Attach(go, parent);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      LoadContext::Scope s(ctx_, key);
      if (key == "name") {
        FieldTraits<std::string>::Read(v, go->name, ctx_);
      } else if (key == "tag") {
        FieldTraits<std::string>::Read(v, go->tag, ctx_);
      } else if (key == "layer") {
        if (v.is_string()) {
          int layer = Layers::NameToLayer(v.get<std::string>());
          if (layer < 0) ctx_.Error("unknown layer \"" + v.get<std::string>() + "\"");
          else go->layer = layer;
        } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 16) {
          go->layer = v.get<int>();
        } else {
          ctx_.Error("expected a layer name or an index 0..15, found " + JsonKind(v));
        }
      } else if (key == "active") {
        bool active = true;
        if (FieldTraits<bool>::Read(v, active, ctx_)) go->activeSelf_ = active;
      } else if (key == "position") {
        FieldTraits<Vec3>::Read(v, go->transform().localPosition, ctx_);
      } else if (key == "rotation") {
        FieldTraits<float>::Read(v, go->transform().localRotation, ctx_);
      } else if (key == "scale") {
        Vec3 sc{1, 1, 1};
        float f[3] = {1, 1, 1};
        if (v.is_number()) {
          float u = v.get<float>();
          sc = {u, u, u};
          go->transform().localScale = sc;
        } else if (ReadFloats(v, f, 2, 3, ctx_, "scale [x, y] or [x, y, z]")) {
          go->transform().localScale = {f[0], f[1], v.size() == 3 ? f[2] : 1.0f};
        }
      } else if (key == "components") {
        Components(v, go);
      } else if (key == "children") {
        if (!v.is_array()) {
          ctx_.Error("expected a list of scene objects, found " + JsonKind(v));
          continue;
        }
        for (size_t i = 0; i < v.size(); ++i) {
          LoadContext::Scope si(ctx_, i);
          Object(v[i], go);
        }
      } else {
        ctx_.Error("unknown key \"" + key +
                   "\" (scene objects have name, tag, layer, active, position, rotation, scale, components, children)");
      }
    }
    return go;
  }

  std::vector<GameObject*> roots;

 private:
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
    if (!list.is_array()) {
      ctx_.Error("expected a list of components, found " + JsonKind(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope si(ctx_, i);
      const nlohmann::json& cj = list[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        ctx_.Error("a component needs a \"type\" name");
        continue;
      }
      const std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* type = Registry::Find(typeName);
      if (!type) {
        LoadContext::Scope st(ctx_, "type");
        ctx_.Error("unknown component type \"" + typeName + "\"");
        continue;
      }
      if (!type->factory) {
        LoadContext::Scope st(ctx_, "type");
        ctx_.Error("component type \"" + typeName + "\" is abstract");
        continue;
      }
      Component* c = type->factory();
      c->gameObject_ = go;
      go->components_.emplace_back(c);
      for (auto it = cj.begin(); it != cj.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        LoadContext::Scope sk(ctx_, key);
        if (key == "enabled") {
          bool on = true;
          if (FieldTraits<bool>::Read(it.value(), on, ctx_)) c->enabled_ = on;
          continue;
        }
        const FieldInfo* f = type->FindField(key);
        if (!f) {
          ctx_.Error("unknown field \"" + key + "\" of " + typeName);
          continue;
        }
        f->read(c, it.value(), ctx_);
      }
    }
  }

  LoadContext& ctx_;
  Scene& scene_;
};

namespace {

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

}  // namespace

SceneLoadResult SceneLoader::Build(const nlohmann::json& document, const std::string& file, Scene& scene) {
  SceneLoadResult result;
  LoadContext ctx(file);
  Reader reader(ctx, scene);
  if (!document.is_object()) {
    ctx.Error("expected an object with \"objects\", found " + JsonKind(document));
  } else {
    for (auto it = document.begin(); it != document.end(); ++it) {
      if (it.key() == "objects" || it.key() == "name") continue;
      LoadContext::Scope s(ctx, it.key());
      ctx.Error("unknown key \"" + it.key() + "\" (a scene file has objects and an optional name)");
    }
    if (!document.contains("objects") || !document["objects"].is_array()) {
      ctx.Error("a scene file needs an \"objects\" list");
    } else {
      LoadContext::Scope s(ctx, "objects");
      const auto& objects = document["objects"];
      for (size_t i = 0; i < objects.size(); ++i) {
        LoadContext::Scope si(ctx, i);
        reader.Object(objects[i], nullptr);
      }
    }
  }

  // References resolve once every object exists.
  for (auto& ref : ctx.pendingRefs()) {
    std::string why;
    GameObject* go = FindByPath(reader.roots, ref.path, why);
    std::string where = file + ": " + ref.pointer + ": ";
    if (!go) {
      result.errors.push_back(where + "dangling reference \"" + ref.path + "\": " + why);
      continue;
    }
    if (!ref.type) {
      ref.assign(go);
      continue;
    }
    Component* c = go->GetComponent(*ref.type);
    if (!c) {
      result.errors.push_back(where + "reference \"" + ref.path + "\" has no " + ref.type->name + " component");
      continue;
    }
    ref.assign(c);
  }
  result.errors.insert(result.errors.begin(), ctx.errors().begin(), ctx.errors().end());

  if (!result.ok()) {
    for (GameObject* g : reader.roots) delete g;
    return result;
  }
  for (GameObject* g : reader.roots) scene.roots_.push_back(g);
  result.roots = std::move(reader.roots);
  return result;
}

}  // namespace engine
