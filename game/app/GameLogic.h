// A per-frame update registry: registered objects get OnUpdate(dt) every frame, in order.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"

#include <vector>

namespace game {

class IUpdateable {
 public:
  virtual ~IUpdateable() = default;
  virtual void OnUpdate(float dt) = 0;
};

// Exists once, and its policy is its own: found in the loaded scenes, or made on demand and kept
// across scene loads. Duplicates are an error: all of them go and one fresh object takes their place.
class GameLogic : public engine::Component {
  FILCH_COMPONENT(GameLogic, engine::Component)
 public:
  static GameLogic* Instance();
  static void SetInstance(GameLogic* g) { Singleton<GameLogic>::Set(g); }
  // The registry if it is still alive, without looking for or making one.
  static GameLogic* IfAlive() { return Singleton<GameLogic>::Live(); }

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
