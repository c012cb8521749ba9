/*
 * Gathers the loot from the hand, from the object a flying hand reached and from the rope's
 * holder, then glides it to the bag bone while it shrinks. Stow does its part at once: it
 * collects, takes the loot under its own object, hides the hand and shows the body's slots again.
 * DoStow then moves the loot frame by frame. Only after the loot is switched off does stowed_ turn
 * true and onStowed fire.
 */
#include "game/thief/StowLoot.h"

#include "engine/core/Engine.h"
#include "game/level/AnimControll.h"
#include "game/thief/Grab.h"
#include "game/thief/HandControll.h"

#include <algorithm>

namespace game {

void StowLoot::Reflect(engine::TypeBuilder<StowLoot>& t) {
  t.Field("ani", &StowLoot::ani)
      .Field("bagBone", &StowLoot::bagBone)
      .Field("hand", &StowLoot::hand)
      .Field("holder", &StowLoot::holder)
      .Field("body", &StowLoot::body)
      .Field("showSlots", &StowLoot::showSlots)
      .Field("seconds", &StowLoot::seconds)
      .Field("endScale", &StowLoot::endScale)
      .Field("onStowed", &StowLoot::onStowed)
      .Method("Stow", &StowLoot::Stow);
}
FILCH_REGISTER(StowLoot)

void StowLoot::Stow() {
  if (started_) return;  // a win sequence may be asked for twice (a skip over a win)
  started_ = true;
  std::vector<engine::Handle<engine::GameObject>> loot;
  auto take = [&](engine::GameObject* carrier) {
    if (!carrier) return;
    // Gathered as handles before anything moves, since SetParent below changes the child lists
    // walked here.
    for (engine::GameObject* c : carrier->transform().children()) loot.emplace_back(c);
  };
  if (HandControll* h = hand.Get()) {
    if (engine::Rigidbody2D* b = h->handPos.Get()) take(b->gameObject());
    // Flying to the hand picks nothing up: the loot is where the hand found it.
    HandGrap* reached = h->stealObj.Get();
    if (h->reverse && !h->TouchOnly && reached) loot.emplace_back(reached->gameObject());
  }
  take(holder.Get());
  // Out of the hand (about to be hidden) into the thief's keeping, where it is on screen now.
  for (const auto& l : loot)
    if (engine::GameObject* g = l.Get()) g->transform().SetParent(gameObject(), true);
  if (HandControll* h = hand.Get()) h->hideHand();
  if (engine::SkeletonRenderer* r = body.Get())
    std::erase_if(r->hiddenSlots, [&](const std::string& s) {
      return std::find(showSlots.begin(), showSlots.end(), s) != showSlots.end();
    });
  StartCoroutine(DoStow(std::move(loot)));
}

engine::Routine StowLoot::DoStow(std::vector<engine::Handle<engine::GameObject>> loot) {
  struct Start {
    engine::Vec3 at;
    engine::Vec3 scale;
  };
  std::vector<Start> from;
  for (const auto& l : loot) {
    engine::GameObject* g = l.Get();
    // A vanished object still gets an empty entry, so one index serves both from and loot.
    from.push_back(g ? Start{g->transform().position(), g->transform().localScale} : Start{});
  }
  // With no loot, or with seconds at zero, the loop is skipped and onStowed still fires.
  for (float t = 0; !loot.empty() && t < seconds;) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
    const float k = std::clamp(seconds > 0 ? t / seconds : 1.0f, 0.0f, 1.0f);
    // Slow at both ends: k = 0.25 gives about 0.156, k = 0.5 gives 0.5.
    const float ease = k * k * (3 - 2 * k);
    AnimControll* a = ani.Get();
    for (size_t i = 0; i < loot.size(); ++i) {
      engine::GameObject* g = loot[i].Get();
      if (!g) continue;
      // Read anew each frame, so the loot follows a moving bag; without ani it shrinks on the
      // spot.
      const engine::Vec3 bag = a ? a->GetBonePos(bagBone) : from[i].at;
      g->transform().SetPosition(from[i].at + (bag - from[i].at) * ease);
      // With endScale 0.3, ease 0.5 leaves 1 - 0.7 * 0.5 = 0.65 of the starting size.
      g->transform().localScale = from[i].scale * (1 - (1 - endScale) * ease);
    }
  }
  for (const auto& l : loot)
    if (engine::GameObject* g = l.Get()) g->SetActive(false);
  stowed_ = true;
  onStowed.Invoke();
}

}  // namespace game
