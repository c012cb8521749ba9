/*
 * Keeps the open panels as a stack of handles and gives an accepted back press to the newest one.
 * Register pushes a panel and clears canBack until SetBack restores it. Update polls the key while
 * canBack holds and the timer has run out, then calls Back. Back drops dead handles from the top
 * and pops the panel before calling its OnBack; with nothing open it turns to the home screen.
 */
#include "game/ui/BackButtonController.h"

#include "engine/core/Engine.h"
#include "game/common/MyDebug.h"
#include "game/menus/Home.h"

#include <algorithm>

namespace game {

void BackButtonController::Reflect(engine::TypeBuilder<BackButtonController>& t) {
  t.Field("canBack", &BackButtonController::canBack)
      .Field("timeBetweenBack", &BackButtonController::timeBetweenBack)
      .Method("Back", &BackButtonController::Back)
      .Method("SetBack", &BackButtonController::SetBack);
}
FILCH_REGISTER(BackButtonController)

void BackButtonController::Awake() { Singleton<BackButtonController>::Claim(this, SecondInstance::LastWins); }

void BackButtonController::OnEnable() {
  if (firstEnable_) canBack = true;
  firstEnable_ = false;
}

engine::Component* BackButtonController::AsComponent(IBack* b) { return dynamic_cast<engine::Component*>(b); }

std::vector<IBack*> BackButtonController::Stack() const {
  std::vector<IBack*> out;
  for (const auto& h : stack_)
    if (auto* b = dynamic_cast<IBack*>(h.Get())) out.push_back(b);
  return out;
}

void BackButtonController::Register(IBack* panel, bool setBackManually) {
  engine::Component* c = AsComponent(panel);
  if (!c) return;
  // A panel already on the stack keeps its place, and canBack stays as it was.
  if (std::find(stack_.begin(), stack_.end(), engine::Handle<engine::Component>(c)) != stack_.end()) return;
  MyDebug::Log("REG: " + c->gameObject()->name + " (" + c->Type().name + ")");
  stack_.emplace_back(c);
  canBack = false;
  if (!setBackManually) Invoke("SetBack", 1.0f);
}

void BackButtonController::UnRegister(IBack* panel) {
  engine::Component* c = AsComponent(panel);
  // Only the top entry can go. When Back has already popped a panel, the UnRegister that its Hide
  // makes finds another one on top and leaves it there.
  if (!stack_.empty() && c && stack_.back().Get() == c) stack_.pop_back();
}

void BackButtonController::Back() {
  // A panel destroyed with its scene is no longer anything to close.
  while (!stack_.empty() && !stack_.back()) stack_.pop_back();
  if (stack_.empty()) {
    // Nothing open over the home screen: the back key there offers to quit, and only there.
    if (Home* home = Singleton<Home>::Live(); home && home->IsOpen()) home->OnBack();
    return;
  }
  engine::Component* top = stack_.back().Get();
  stack_.pop_back();
  if (auto* b = dynamic_cast<IBack*>(top)) b->OnBack();
}

void BackButtonController::Update() {
  if (canBack && timer <= 0 && engine::Engine::Current().input().backPressed()) {
    Back();
    // With the default of 0.5, a second press 0.3 s after the first is ignored.
    timer = timeBetweenBack;
    return;
  }
  if (timer > 0) timer -= engine::Time::deltaTime();
}

}  // namespace game
