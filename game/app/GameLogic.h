// A per-frame update registry: registered objects get OnUpdate(dt) every frame, in order.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

class IUpdateable {
 public:
  virtual ~IUpdateable() = default;
  virtual void OnUpdate(float dt) = 0;
};

// A component that exists once: found in the loaded scenes, or made on demand and kept across
// scene loads. Duplicates are an error: all of them go and one fresh object takes their place.
template <class T>
class SingletonComponent : public engine::Component {
 protected:
  static T* _Instance() {
    if (T* live = instance_.Get(); live && !live->IsMarkedForDestruction()) return live;
    engine::Engine& e = engine::Engine::Current();
    std::vector<T*> found = e.FindObjectsOfType<T>();
    if (found.size() == 1) {
      instance_ = found.front();
      return found.front();
    }
    if (found.size() > 1) {
      engine::Log::Error(std::string("You have more than one ") + T::kTypeName +
                         " in the Scene. You only need one - it's a singleton!");
      for (T* t : found) e.Destroy(t->gameObject());
    }
    engine::GameObject* go = e.CreateGameObject(T::kTypeName);
    T* made = go->AddComponent<T>();
    instance_ = made;
    e.DontDestroyOnLoad(go);
    return made;
  }
  static void Set_Instance(T* value) { instance_ = value; }
  // The stored instance if it is still alive, without looking for or making one.
  static T* Existing() { return instance_.Get(); }

 private:
  static inline engine::Handle<T> instance_;
};

class GameLogic : public SingletonComponent<GameLogic> {
  FILCH_COMPONENT(GameLogic, engine::Component)
 public:
  static GameLogic* Instance() { return _Instance(); }
  static void SetInstance(GameLogic* g) { Set_Instance(g); }
  static GameLogic* IfAlive() { return Existing(); }

  void RegisterUpdateableObject(IUpdateable* obj);
  void DeregisterUpdateableObject(IUpdateable* obj);
  const std::vector<IUpdateable*>& updateableObjects() const { return _updateableObjects; }

  void Update() override;

 private:
  std::vector<IUpdateable*> _updateableObjects;
};

// Checks the registry: logs a line on every update.
class TestUpdate : public engine::Component, public IUpdateable {
  FILCH_COMPONENT(TestUpdate, engine::Component)
 public:
  void Start() override;
  void OnDestroy() override;
  void OnUpdate(float dt) override;
};

}  // namespace game
