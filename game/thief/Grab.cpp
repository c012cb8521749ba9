/*
 * Connects a grabbable object to the hand that touches it. HandGrap's trigger callbacks pass the
 * object to HandControll::setStealMode while the hand overlaps it and withdraw it on exit; the
 * hand later reparents the object and gives it back through ReturnOldParent. HandScript swaps the
 * hand's picture and keeps the contact flag that HandControll reads.
 */
#include "game/thief/Grab.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/thief/HandControll.h"

namespace game {

void HandGrap::Reflect(engine::TypeBuilder<HandGrap>& t) {
  t.Field("hand", &HandGrap::hand)
      .Field("move", &HandGrap::move)
      .Field("parent", &HandGrap::parent)
      .Field("delay", &HandGrap::delay)
      .Field("preAction", &HandGrap::preAction)
      .Field("action", &HandGrap::action)
      .Method("ReturnOldParent", &HandGrap::ReturnOldParent)
      .Method("SetMove", &HandGrap::SetMove)
      .Method("getMove", &HandGrap::getMove)
      .Method("TouchAction", &HandGrap::TouchAction);
}
FILCH_REGISTER(HandGrap)

namespace {
bool IsHand(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Hand"); }
}  // namespace

void HandGrap::Start() {
  if (started_) return;
  started_ = true;
  // Recorded before a hand can reparent the object, as ReturnOldParent has no other note of where
  // it belonged.
  parent = engine::Handle<engine::GameObject>(transform().parent());
}

void HandGrap::OnTriggerEnter(engine::Collider2D* other) {
  if (!IsHand(other)) return;
  // The scene is searched when no hand is set yet; the stay and exit handlers rely on the result.
  if (!hand) hand = engine::Handle<HandControll>(engine::Engine::Current().FindObjectOfType<HandControll>());
  if (HandControll* h = hand.Get()) h->setStealMode(true, this);
}

void HandGrap::OnTriggerStay(engine::Collider2D* other) {
  if (!IsHand(other)) return;
  // Repeated during contact because leaving a neighbouring prize clears the hand's target; the
  // prize still touched then claims it again.
  if (HandControll* h = hand.Get()) h->setStealMode(true, this);
}

void HandGrap::OnTriggerExit(engine::Collider2D* other) {
  if (!IsHand(other)) return;
  if (HandControll* h = hand.Get()) h->setStealMode(false, nullptr);
}

void HandGrap::ReturnOldParent(engine::Vec3 pos) {
  transform().SetParent(parent.Get(), true);
  transform().SetPosition(pos);
  // Picking it up switched its trigger off; a dropped object can be taken again.
  if (auto* col = gameObject()->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
}

void HandGrap::TouchAction() { StartCoroutine(DoTouch()); }

engine::Routine HandGrap::DoTouch() {
  preAction.Invoke();
  co_await engine::WaitForSeconds{delay};
  action.Invoke();
}

void HandScript::Reflect(engine::TypeBuilder<HandScript>& t) {
  t.Field("onTouch", &HandScript::onTouch)
      .Field("main", &HandScript::main)
      .Field("handNor", &HandScript::handNor)
      .Field("handGrap", &HandScript::handGrap)
      .Method("SetGrapHand", &HandScript::SetGrapHand)
      .Method("SetGrapNor", &HandScript::SetGrapNor);
}
FILCH_REGISTER(HandScript)

void HandScript::Start() { Main(); }

engine::SpriteRenderer* HandScript::Main() {
  // Looked up on first use, so the picture can be swapped before Start has run.
  if (!main) main = engine::Handle<engine::SpriteRenderer>(gameObject()->GetComponent<engine::SpriteRenderer>());
  return main.Get();
}

void HandScript::SetGrapHand() {
  if (engine::SpriteRenderer* s = Main()) s->sprite = handGrap;
}

void HandScript::SetGrapNor() {
  if (engine::SpriteRenderer* s = Main()) s->sprite = handNor;
}

}  // namespace game
