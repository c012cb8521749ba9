// Base of every behaviour: attached to one scene object, told of its lifecycle moments by the
// engine, owner of its timed routines and delayed calls.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const TypeInfo& Type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy of a live scene.
  bool isActiveAndEnabled() const;

  // Lifecycle moments, in the order the engine tells them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider2D*) {}
  virtual void OnTriggerStay(Collider2D*) {}
  virtual void OnTriggerExit(Collider2D*) {}
  virtual void OnCollisionEnter(const Collision2D&) {}
  virtual void OnCollisionStay(const Collision2D&) {}
  virtual void OnCollisionExit(const Collision2D&) {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

  // Timed routines: run their first stretch inside this call; they end with the component's
  // destruction or its object's deactivation.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls of a registered method without arguments, in game time. They survive
  // deactivation and are cancelled when the component is destroyed.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneLoader;
  friend struct CloneOps;
  template <class T> friend struct TypeOfInit;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable told and OnDisable not yet
  int32_t activeIndex_ = -1;    // slot in the engine's list of enabled components
};

}  // namespace engine
