// Copying a subtree through the registry's field tables. References that point inside the copied
// subtree are remapped to the copies; references outside it stay as they are.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <unordered_map>

namespace engine {

struct CloneOps {
  class Map final : public CloneContext {
   public:
    // An id from outside the copied subtree has no entry and comes back unchanged, so such a
    // reference keeps its target.
    ObjectId Remap(ObjectId id) const override {
      auto it = ids.find(id);
      return it == ids.end() ? id : it->second;
    }
    std::unordered_map<ObjectId, ObjectId, ObjectIdHash> ids;
  };

  struct Pair {
    const Component* from;
    Component* to;
  };

  // Builds objects and components depth first and leaves registered fields alone. A field may
  // point to an object copied later, so Instantiate copies fields only once the map is complete.
  static GameObject* Copy(const GameObject* src, Scene* scene, Map& map, std::vector<Pair>& pairs) {
    auto* g = new GameObject(src->name);
    g->tag = src->tag;
    g->layer = src->layer;
    g->activeSelf_ = src->activeSelf_;
    g->scene_ = scene;
    g->transform_.localPosition = src->transform_.localPosition;
    g->transform_.localRotation = src->transform_.localRotation;
    g->transform_.localScale = src->transform_.localScale;
    map.ids.emplace(src->Id(), g->Id());
    g->components_.reserve(src->components_.size());
    for (const auto& c : src->components_) {
      // A skipped component gets no map entry, so references to it from inside the subtree still
      // lead to the original.
      if (c->marked_ || !c->type_->factory) continue;
      Component* copy = c->type_->factory();
      copy->gameObject_ = g;
      // Of the state flags only this one carries over; awoken_ and started_ keep their defaults,
      // so the copy gets its own Awake and Start.
      copy->enabled_ = c->enabled_;
      g->components_.emplace_back(copy);
      map.ids.emplace(c->Id(), copy->Id());
      pairs.push_back({c.get(), copy});
    }
    g->transform_.children_.reserve(src->transform_.children_.size());
    for (const GameObject* child : src->transform_.children_) {
      if (child->marked_) continue;
      GameObject* k = Copy(child, scene, map, pairs);
      k->transform_.parent_ = g;
      g->transform_.children_.push_back(k);
    }
    return g;
  }
};

GameObject* Engine::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate: the original is missing");
    return nullptr;
  }
  Scene* scene = parent ? parent->scene_ : (active_ ? active_ : persistent_.get());
  CloneOps::Map map;
  std::vector<CloneOps::Pair> pairs;
  GameObject* copy = CloneOps::Copy(original, scene, map, pairs);
  for (const auto& p : pairs)
    for (const FieldInfo* f : p.from->type_->AllFields()) f->copy(p.from, p.to, map);

  // Linking comes before RefreshActivation, which reads the parent or the scene to decide whether
  // the copy is active.
  if (parent) {
    copy->transform_.parent_ = parent;
    parent->transform_.children_.push_back(copy);
  } else {
    scene->roots_.push_back(copy);
  }
  // Awake and OnEnable run inside this call if the copy lands in an active place, and they already
  // see the copied fields.
  RefreshActivation(copy);
  return copy;
}

}  // namespace engine
