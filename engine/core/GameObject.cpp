/*
 * Keeps the scene hierarchy: links between objects, world placement, component lookup and search
 * by name path. Only local placement is stored; world values are worked out by walking up the
 * parents on each call. An object with a parent sits in that parent's child list, a scene object
 * without one in its scene's roots, and SetParent moves it between them. Changes of parent or
 * active flag end in the engine's RefreshActivation.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// ---- Transform -----------------------------------------------------------------------------------

Affine2 Transform::LocalToWorld() const {
  Affine2 local = Affine2::Trs(localPosition.xy(), localRotation, localScale.xy());
  if (!parent_) return local;
  // The local matrix applies first, then the parent's: a child at x 3 under an unrotated root at x
  // 10 with scale 2 ends at 10 + 2 * 3 = 16.
  return parent_->transform().LocalToWorld() * local;
}

Vec3 Transform::position() const {
  Vec2 p = LocalToWorld().Apply({0, 0});
  // Depth is outside the 2D matrix, so local z values add up unscaled: 1 under a root at 5 gives
  // 6.
  float z = localPosition.z;
  for (GameObject* g = parent_; g; g = g->transform().parent_) z += g->transform().localPosition.z;
  return {p, z};
}

void Transform::SetPosition(Vec3 world) {
  float parentZ = 0;
  for (GameObject* g = parent_; g; g = g->transform().parent_) parentZ += g->transform().localPosition.z;
  Vec2 local = parent_ ? parent_->transform().InverseTransformPoint(world.xy()) : world.xy();
  localPosition = {local, world.z - parentZ};
}

float Transform::rotation() const {
  float r = localRotation;
  for (GameObject* g = parent_; g; g = g->transform().parent_) r += g->transform().localRotation;
  return r;
}

// The bracket is the ancestors' share. If they add up to 30 degrees, asking for 90 stores 60.
void Transform::SetRotation(float worldDegrees) { localRotation = worldDegrees - (rotation() - localRotation); }

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (GameObject* g = parent_; g; g = g->transform().parent_) {
    s.x *= g->transform().localScale.x;
    s.y *= g->transform().localScale.y;
    s.z *= g->transform().localScale.z;
  }
  return s;
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk begins at the new parent itself, so self-parenting is refused too. A cycle would make
  // the parent walks endless.
  for (GameObject* g = newParent; g; g = g->transform().parent_) {
    if (g == owner_) {
      Log::Error("cannot parent \"" + owner_->name + "\" under its own descendant");
      return;
    }
  }
  // World placement must be read before the links change, because these calls follow parent_.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();

  if (parent_) {
    std::erase(parent_->transform().children_, owner_);
  } else if (owner_->scene_) {
    std::erase(owner_->scene_->roots_, owner_);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->transform().children_.push_back(owner_);
    owner_->SetSceneRecursive(newParent->scene_);  // objects follow their parent into its scene
  } else if (owner_->scene_) {
    owner_->scene_->roots_.push_back(owner_);
  }

  // parent_ is already the new parent, so both setters solve against it. World scale 6 under
  // parent scale 2 becomes local 3; a zero parent scale gives 0 instead of a division by zero.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                  ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  if (Engine::HasCurrent()) Engine::Current().RefreshActivation(owner_);
}

size_t Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->transform().children_
                             : (owner_->scene_ ? owner_->scene_->roots_ : children_);
  auto it = std::find(list.begin(), list.end(), owner_);
  return it == list.end() ? 0 : static_cast<size_t>(it - list.begin());
}

// The index counts positions with the object taken out. In [A, B, C], moving A to 1 gives [B, A,
// C], and SIZE_MAX clamps to 2, the end.
void Transform::SetSiblingIndex(size_t index) {
  std::vector<GameObject*>* list = parent_ ? &parent_->transform().children_
                                           : (owner_->scene_ ? &owner_->scene_->roots_ : nullptr);
  if (!list) return;
  std::erase(*list, owner_);
  index = std::min(index, list->size());
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), owner_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

// Takes the first child with a matching name at each level, without trying later namesakes. An
// empty path returns this object.
GameObject* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    GameObject* next = nullptr;
    for (GameObject* c : at->children_) {
      if (c->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = &next->transform();
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at->owner_;
}

// ---- GameObject ----------------------------------------------------------------------------------

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  // Children first, then components, so no component outlives its object.
  auto children = transform_.children_;
  // Emptied before the deletes, so code run by a dying child finds no freed siblings through this
  // list. The object's entry in its parent or scene roots is left to the caller.
  transform_.children_.clear();
  for (GameObject* c : children) delete c;
  components_.clear();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = scene;
    for (GameObject* c : g->transform_.children_) stack.push_back(c);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (Engine::HasCurrent()) Engine::Current().RefreshActivation(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.factory) {
    Log::Error("cannot add abstract component type " + type.name);
    return nullptr;
  }
  Component* c = type.factory();
  c->gameObject_ = this;
  components_.emplace_back(c);
  if (Engine::HasCurrent()) Engine::Current().OnComponentAdded(c);
  return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->IsMarkedForDestruction() && c->Type().IsA(type)) return c.get();
  return nullptr;
}

// Appends to out, parents before children. An inactive object (unless asked for) or a marked one
// cuts off its whole subtree.
void GameObject::CollectInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const {
  if (IsMarkedForDestruction()) return;
  if (!includeInactive && !hierarchyActive_) return;
  for (const auto& c : components_)
    if (!c->IsMarkedForDestruction() && c->Type().IsA(type)) out.push_back(c.get());
  for (GameObject* child : transform_.children_) child->CollectInChildren(type, includeInactive, out);
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  if (IsMarkedForDestruction() || (!includeInactive && !hierarchyActive_)) return nullptr;
  if (Component* c = GetComponent(type)) return c;
  for (GameObject* child : transform_.children_)
    if (Component* c = child->GetComponentInChildren(type, includeInactive)) return c;
  return nullptr;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
  for (const GameObject* g = this; g; g = g->transform_.parent_) {
    // Skips just this object and keeps climbing, so an inactive button can still reach the
    // components of an active panel above it.
    if (g->IsMarkedForDestruction() || (!includeInactive && !g->hierarchyActive_)) continue;
    if (Component* c = g->GetComponent(type)) return c;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string p = name;
  for (GameObject* g = transform_.parent_; g; g = g->transform_.parent_) p = g->name + "/" + p;
  return p;
}

// ---- Scene ---------------------------------------------------------------------------------------

GameObject* Scene::Find(const std::string& path) const {
  std::string_view p = path;
  size_t slash = p.find('/');
  std::string_view first = p.substr(0, slash);
  // Root names may repeat, so a failed search under one root moves on to the next namesake.
  for (GameObject* root : roots_) {
    if (root->name != first) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* found = root->transform().Find(p.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
