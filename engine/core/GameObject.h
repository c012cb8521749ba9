// Scene objects: a name, tag, layer, active flag, a transform in a hierarchy, and components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
struct TypeInfo;

// Position, rotation about z (degrees) and scale relative to the parent; ordered children.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return children_[i]; }
  const std::vector<GameObject*>& children() const { return children_; }

  Vec3 localPosition = {};
  float localRotation = 0;  // degrees about z
  Vec3 localScale = {1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  Affine2 LocalToWorld() const;
  Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  // Keeps the world placement when worldPositionStays; a null parent makes it a scene root.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Finds a descendant by a path of names ("Panel/Button").
  GameObject* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class SceneLoader;
  friend struct CloneOps;
  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return hierarchyActive_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Components, in the order they were added.
  Component* AddComponent(const TypeInfo& type);
  template <class T> T* AddComponent();
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Component* GetComponent(const TypeInfo& type) const;
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first; inactive ones only when asked.
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Path of names from the scene root ("Canvas/Panel/Button").
  std::string Path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class SceneLoader;
  friend struct CloneOps;

  // Moves the object and its descendants into a scene (their roots list is the caller's).
  void SetSceneRecursive(Scene* scene);
  void CollectInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;

  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool hierarchyActive_ = false;  // kept by the engine as objects and scenes (de)activate
};

}  // namespace engine

#include "engine/core/Registry.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  return static_cast<T*>(GetComponent(TypeOf<T>()));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  const TypeInfo& type = TypeOf<T>();
  for (const auto& c : components_)
    if (!c->IsMarkedForDestruction() && c->Type().IsA(type)) out.push_back(static_cast<T*>(c.get()));
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  return static_cast<T*>(GetComponentInChildren(TypeOf<T>(), includeInactive));
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Component*> found;
  CollectInChildren(TypeOf<T>(), includeInactive, found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(static_cast<T*>(c));
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  return static_cast<T*>(GetComponentInParent(TypeOf<T>(), includeInactive));
}

}  // namespace engine
