/*
 * Passes each frame's delta time to the objects registered with one shared registry. Instance
 * finds or makes that registry, and Update calls OnUpdate on its entries in registration order.
 * The list holds plain pointers and owns nothing, so an object must deregister before it is
 * destroyed, as TestUpdate does in OnDestroy.
 */
#include "game/app/GameLogic.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/MyDebug.h"

#include <algorithm>
#include <string>

namespace game {

void GameLogic::Reflect(engine::TypeBuilder<GameLogic>&) {}
FILCH_REGISTER(GameLogic)

GameLogic* GameLogic::Instance() {
  if (GameLogic* live = Singleton<GameLogic>::Live()) return live;
  engine::Engine& e = engine::Engine::Current();
  std::vector<GameLogic*> found = e.FindObjectsOfType<GameLogic>();
  if (found.size() == 1) {
    Singleton<GameLogic>::Set(found.front());
    return found.front();
  }
  if (found.size() > 1) {
    engine::Log::Error(std::string("You have more than one ") + kTypeName +
                       " in the Scene. You only need one - it's a singleton!");
    for (GameLogic* g : found) e.Destroy(g->gameObject());
  }
  engine::GameObject* go = e.CreateGameObject(kTypeName);
  GameLogic* made = go->AddComponent<GameLogic>();
  Singleton<GameLogic>::Set(made);
  // An instance adopted from a scene above gets no such call.
  e.DontDestroyOnLoad(go);
  return made;
}

void GameLogic::RegisterUpdateableObject(IUpdateable* obj) {
  // A repeated registration is ignored, so an object gets one OnUpdate per frame.
  if (std::find(_updateableObjects.begin(), _updateableObjects.end(), obj) == _updateableObjects.end())
    _updateableObjects.push_back(obj);
}

void GameLogic::DeregisterUpdateableObject(IUpdateable* obj) { std::erase(_updateableObjects, obj); }

void GameLogic::Update() {
  float dt = engine::Time::deltaTime();
  // A callee may deregister itself or others; walk the list as it was.
  auto list = _updateableObjects;
  // The second lookup skips objects removed earlier in this pass and compares the pointer before
  // it is followed. Objects added during the pass wait for the next frame.
  for (IUpdateable* o : list)
    if (std::find(_updateableObjects.begin(), _updateableObjects.end(), o) != _updateableObjects.end()) o->OnUpdate(dt);
}

void TestUpdate::Reflect(engine::TypeBuilder<TestUpdate>&) {}
FILCH_REGISTER(TestUpdate)

void TestUpdate::Start() { GameLogic::Instance()->RegisterUpdateableObject(this); }

void TestUpdate::OnDestroy() {
  // At shutdown the registry may be gone already; never make a new one just to leave it.
  if (GameLogic* g = GameLogic::IfAlive()) g->DeregisterUpdateableObject(this);
}

void TestUpdate::OnUpdate(float) { MyDebug::Log("ecececec"); }

}  // namespace game
