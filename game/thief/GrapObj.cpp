/*
 * Offers an object to the rope whose head touches it. Entering the trigger finds the
 * RopeController and passes it the grab type and both events; staying repeats the offer, and
 * leaving clears the rope's grab. The first touch also hides the level's tutorial.
 */
#include "game/thief/GrapObj.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/level/GameController.h"
#include "game/level/LevelMap.h"
#include "game/thief/Rope.h"

namespace game {

void GrapObj::Reflect(engine::TypeBuilder<GrapObj>& t) {
  t.Field("rope", &GrapObj::rope)
      .Field("type", &GrapObj::type)
      .Field("grapType", &GrapObj::type)  // "type" names the component in a data file
      .Field("isFollow", &GrapObj::isFollow)
      .Field("hideTut", &GrapObj::hideTut)
      .Field("preAction", &GrapObj::preAction)
      .Field("action", &GrapObj::action);
}
FILCH_REGISTER(GrapObj)

namespace {
bool IsHead(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Hand"); }
}  // namespace

void GrapObj::Offer(RopeController* r) {
  r->SetGrapObj(type, gameObject(), preAction, action);
  // Picked up on the way home: it joins the others in the holder, once.
  if (type == GrapType::MultiObject && !isFollow && r->isBack) {
    // Set before the call, so the offers repeated by OnTriggerStay cannot add the object twice.
    isFollow = true;
    r->SetMultiObjFollow(type, gameObject(), preAction, action);
  }
}

void GrapObj::OnTriggerEnter(engine::Collider2D* other) {
  if (!IsHead(other)) return;
  // The rope that owns the touching head comes first; the scene-wide search is the fallback.
  if (!rope) rope = other->gameObject()->GetComponentInParent<RopeController>();
  if (!rope) rope = engine::Engine::Current().FindObjectOfType<RopeController>();
  RopeController* r = rope.Get();
  if (!r) return;
  Offer(r);
  if (hideTut) return;
  // Set even if no matching map is found below, so the lookup runs once per object.
  hideTut = true;
  GameController* gc = GameController::Instance();
  LevelManager* lm = gc ? gc->levelManager.Get() : nullptr;
  if (auto* map = lm ? dynamic_cast<BrainQuizLevelMap*>(lm->selectedLevelMap.Get()) : nullptr) map->HideTut();
}

void GrapObj::OnTriggerStay(engine::Collider2D* other) {
  if (!IsHead(other)) return;
  // A neighbour's exit clears the rope's grab, so an object still in touch offers itself again.
  if (RopeController* r = rope.Get()) Offer(r);
}

void GrapObj::OnTriggerExit(engine::Collider2D* other) {
  if (!IsHead(other)) return;
  if (RopeController* r = rope.Get()) r->ClearGrap();
}

}  // namespace game
