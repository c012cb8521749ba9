/*
 * Runs the moving blocks and the losing obstacles of a level. A Block takes its gravity direction
 * in Start, pushes itself each physics step when that direction is not down, and changes drag and
 * gravity scale on entering water. A BlockObj turns a hand or rope contact into either a pass or
 * one loss: the contact handlers filter and latch, then the DoLose coroutine stops or sends back
 * the hand, waits, and reports to the WinLoseController. Both keep flags across frames, since
 * contacts and coroutines overlap.
 */
#include "game/thief/Block.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefKeys.h"
#include "game/level/WinLoseController.h"
#include "game/thief/HandControll.h"
#include "game/thief/MoveObject.h"
#include "game/thief/Rope.h"

namespace game {

using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

// ---- Block ---------------------------------------------------------------------------------------

void Block::Reflect(engine::TypeBuilder<Block>& t) {
  t.Field("type", &Block::type)
      .Field("isCutable", &Block::isCutable)
      .Field("canMakeSound", &Block::canMakeSound)
      .Field("isEffectByCustomGravity", &Block::isEffectByCustomGravity)
      .Field("gravityType", &Block::gravityType)
      .Field("rb2d", &Block::rb2d)
      .Field("_transform", &Block::_transform)
      .Field("newGravity", &Block::newGravity)
      .Field("floatIconTransform", &Block::floatIconTransform)
      .Field("floatVector", &Block::floatVector)
      .Field("sr", &Block::sr)
      .Field("material", &Block::material)
      .Field("initVelocity", &Block::initVelocity)
      .Field("initAngularVelocity", &Block::initAngularVelocity)
      .Field("scrollVel", &Block::scrollVel)
      .Field("scrollSpeed", &Block::scrollSpeed)
      .Field("flyMat", &Block::flyMat)
      .Field("canDropSFX", &Block::canDropSFX)
      .Method("SetRigidbody", &Block::SetRigidbody)
      .Method("GetRigidbody", &Block::GetRigidbody)
      .Method("Destroy", &Block::Destroy)
      .Method("DelayDestroy", &Block::DelayDestroy)
      .Method("DelayDeactive", &Block::DelayDeactive)
      .Method("Deactive", &Block::Deactive)
      .Method("Active", &Block::Active)
      .Method("Watered", &Block::Watered)
      .Method("ExitWater", &Block::ExitWater)
      .Method("DropTimerReset", &Block::DropTimerReset);
}
FILCH_REGISTER(Block)

Vec3 Block::Acceleration(GravityType type) {
  switch (type) {
    case GravityType::Up: return {0, kGravity, 0};
    case GravityType::Down: return {0, -kGravity, 0};
    case GravityType::Left: return {-kGravity, 0, 0};
    case GravityType::Right: return {kGravity, 0, 0};
  }
  // Reached when the value is none of the four directions; such a block falls normally.
  return {0, -kGravity, 0};
}

void Block::Awake() {
  _transform = gameObject();
  sr = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void Block::OnEnable() {
  // Deactivation ended the wait; without this the block would stay frozen for the rest of the level.
  if (waiting_) StartCoroutine(DoWait());
}

void Block::Start() {
  // Replaces whatever body was set before Start with the one on this object, or with none. The
  // rest of the code tolerates a missing body.
  rb2d = gameObject()->GetComponent<Rigidbody2D>();
  Rigidbody2D* body = rb2d.Get();
  if (body && initVelocity != Vec3{}) {
    // Velocity is given before the pause check below, so a block starting in a paused level
    // already has it when Wake returns it to the simulation. The z part is dropped.
    body->velocity = {initVelocity.x, initVelocity.y};
    body->angularVelocity = initAngularVelocity;
    initVelocity = {};
    initAngularVelocity = 0;
  }

  if (gravityType != GravityType::Down) {
    isEffectByCustomGravity = true;
    newGravity = Acceleration(gravityType);
    // The world's gravity must be off, or it would add to the custom force: a Left block would be
    // pulled down at 9.81 as well as left and drift diagonally.
    if (body) body->gravityScale = 0;
    // Only an overlay the level gives (wind streaks) scrolls: the block's own picture wrapping
    // through its frame reads as two half-blocks.
    if (Pref::Get(PrefKeys::TutBlock) == 0) {
      // Stored before the coroutine starts, so other blocks starting later find 1 and skip this.
      Pref::Set(PrefKeys::TutBlock, 1);
      StartCoroutine(DelayTut());
    }
  }

  // A block that starts while time is stopped leaves the simulation, and DoWait polls each frame
  // until time runs. The waiting_ flag lets OnEnable restart that poll.
  if (body && engine::Time::timeScale() == 0) {
    body->simulated = false;
    waiting_ = true;
    StartCoroutine(DoWait());
  }
}

engine::Routine Block::DoWait() {
  while (engine::Time::timeScale() == 0) co_await engine::NextFrame{};
  Wake();
}

void Block::Wake() {
  waiting_ = false;
  if (Rigidbody2D* body = rb2d.Get()) body->simulated = true;
}

// The first flying block of a player's life; nothing is shown for it, the pause is all there is.
engine::Routine Block::DelayTut() { co_await engine::WaitForSeconds{0.5f}; }

void Block::FixedUpdate() {
  Rigidbody2D* body = rb2d.Get();
  // Blocks under normal gravity leave here, as do those held by Start, so no force is applied
  // during the wait.
  if (!body || !body->simulated || !isEffectByCustomGravity) return;
  // Force by mass: every block falls its way at the same rate, heavy or light.
  body->AddForce(Vec2{newGravity.x, newGravity.y} * body->mass);
  // The offset comes from the clock rather than from a running sum: with the default speed 0.1, at
  // 20 seconds it is -2.
  scrollVel.y = -static_cast<float>(engine::Time::time()) * scrollSpeed;
  if (engine::SpriteRenderer* m = flyMat.Get()) m->SetTextureOffset("_MainTex", scrollVel);
}

void Block::OnTriggerEnter(Collider2D* other) {
  if (other && other->gameObject()->CompareTag("Underwater")) Watered();
}

void Block::OnTriggerExit(Collider2D* other) {
  if (other && other->gameObject()->CompareTag("Underwater")) ExitWater();
}

void Block::Watered() {
  Rigidbody2D* body = rb2d.Get();
  if (!body) return;
  body->angularDrag = 0.1f;
  // The gravity scale decides the direction: 1 keeps the full downward pull, 0 removes it and -1
  // reverses it. The drag of 3 or 4 slows the motion either way.
  switch (material) {
    case BlockMaterial::Metal: body->drag = 4, body->gravityScale = 1; break;
    case BlockMaterial::Plastic: body->drag = 3, body->gravityScale = 0; break;
    case BlockMaterial::Wood: body->drag = 3, body->gravityScale = -1; break;
  }
}

// The gravity scale stays as the water left it.
void Block::ExitWater() {
  Rigidbody2D* body = rb2d.Get();
  if (!body) return;
  // These are fixed values, not the ones the body had before the water, so a drag set by the level
  // is not restored.
  body->drag = 0;
  body->angularDrag = 0.05f;
}

// Nothing is freed: after 0.1 seconds the object is only deactivated, and Active can bring it
// back.
void Block::Destroy() { Invoke("DelayDestroy", 0.1f); }
void Block::DelayDestroy() { Deactive(); }
void Block::DelayDeactive(float delay) { Invoke("Deactive", delay); }
void Block::Deactive() { gameObject()->SetActive(false); }
void Block::Active() { gameObject()->SetActive(true); }

// ---- BlockObj ------------------------------------------------------------------------------------

void BlockObj::Reflect(engine::TypeBuilder<BlockObj>& t) {
  t.Field("handBack", &BlockObj::handBack)
      .Field("holdHand", &BlockObj::holdHand)
      .Field("onTriggerCol", &BlockObj::onTriggerCol)
      .Field("requireObj", &BlockObj::requireObj)
      .Field("handDectec", &BlockObj::handDectec)
      .Field("impact", &BlockObj::impact)
      .Field("move", &BlockObj::move)
      .Field("ctrl", &BlockObj::ctrl)
      .Field("preAction", &BlockObj::preAction)
      .Field("action", &BlockObj::action)
      .Field("requireAction", &BlockObj::requireAction)
      .Field("col", &BlockObj::col)
      .Field("isLosed", &BlockObj::isLosed)
      .Field("delay", &BlockObj::delay)
      .Field("delayPreActiom", &BlockObj::delayPreActiom)
      .Field("reason", &BlockObj::reason);
}
FILCH_REGISTER(BlockObj)

namespace {

// Only the hand and the rope lose the level.
bool IsHandOrRope(const Collider2D* c) {
  return c && (c->gameObject()->CompareTag("Hand") || c->gameObject()->CompareTag("Rope"));
}

RopeController* RopeAbove(const GameObject* g) { return g ? g->GetComponentInParent<RopeController>() : nullptr; }

}  // namespace

void BlockObj::Start() {
  // The controller is looked up in the scene here, replacing one assigned earlier.
  ctrl = engine::Engine::Current().FindObjectOfType<WinLoseController>();
  col = gameObject()->GetComponent<Collider2D>();
}

bool BlockObj::HoldsRequired(const Collider2D* other) const {
  HandControll* hand = other->gameObject()->GetComponentInParent<HandControll>();
  if (!hand) return false;
  size_t held = 0;
  for (const auto& obj : requireObj)
    if (GameObject* g = obj.Get(); g && hand->CheckMulti(g)) ++held;
  // All must be held: with two required objects and one in hand, 1 is not 2 and the touch counts
  // as a loss. An entry whose object is gone is never counted, so the requirement then cannot be
  // met.
  return held == requireObj.size();
}

void BlockObj::LetPass() {
  // Set before the action runs, so a contact arriving during or after it is ignored by both
  // handlers.
  passed_ = true;
  requireAction.Invoke();
  SetEnabled(false);
}

void BlockObj::StopMover() {
  if (MoveObject* m = move.Get()) m->Stopmove();
}

void BlockObj::PlayImpact(Vec3 at) {
  engine::ParticleSystem* p = impact.Get();
  if (!p) return;
  p->transform().SetPosition(at);
  p->Play();
}

// Called on the first contact and again while it lasts, so the isLosed latch is what keeps DoLose
// from being started repeatedly.
void BlockObj::Touched(const engine::Collision2D& c) {
  Collider2D* other = c.collider.Get();
  if (!IsHandOrRope(other) || passed_) return;
  if (!requireObj.empty() && HoldsRequired(other)) return LetPass();
  if (isLosed) return;
  isLosed = true;
  StopMover();
  // Without a contact point the effect plays where it already stands.
  if (impact) PlayImpact(c.contacts.empty() ? impact->transform().position() : Vec3{c.contacts.front().point, 0});
  GameObject* from = other->gameObject();
  if (Collider2D* own = col.Get()) own->SetEnabled(false);
  StartCoroutine(DoLose(from));
}

void BlockObj::OnTriggerEnter(Collider2D* other) {
  if (!IsHandOrRope(other) || passed_) return;
  if (onTriggerCol) {
    if (isLosed) return;
    isLosed = true;
    StopMover();
    PlayImpact(other->transform().position());
    // Marks the loss as seen by the trigger, which makes DoLose add the delayPreActiom wait when
    // holdHand or handBack is set.
    handDectec = true;
    StartCoroutine(DoLose(other->gameObject()));
    return;
  }
  // A solid obstacle sees the hand through its collisions; its trigger contacts come from the
  // arm and the rope, which are triggers themselves.
  if (!other->gameObject()->CompareTag("Rope")) return;
  if (!requireObj.empty() && HoldsRequired(other)) return LetPass();
  if (isLosed) return;
  isLosed = true;
  StopMover();
  PlayImpact(other->transform().position());
  GameObject* from = other->gameObject();
  if (Collider2D* own = col.Get()) own->SetEnabled(false);
  StartCoroutine(DoLose(from));
}

// Takes a handle because the coroutine outlives the contact; the hand, rope and controller are
// likewise fetched anew after each wait, in case they have gone.
engine::Routine BlockObj::DoLose(engine::Handle<GameObject> collision) {
  engine::Log::Debug(engine::LogLevel::Error, gameObject()->name);
  GameObject* from = collision.Get();
  engine::Handle<HandControll> hand = from ? from->GetComponentInParent<HandControll>() : nullptr;
  engine::Handle<RopeController> rope = RopeAbove(from);
  // A rope that an earlier obstacle already made lose is not lost twice.
  if (!((rope && !rope->isHit) || hand)) co_return;
  // Marked before the first wait, so another obstacle touching the same rope meanwhile sees it as
  // already hit.
  if (RopeController* r = rope.Get()) r->SetisHit();
  if (WinLoseController* c = ctrl.Get()) c->SetLoseReason(reason);

  if (!handBack) {
    // With holdHand, a trigger contact lets the hand move on for delayPreActiom before it is held;
    // a solid contact holds it at once, before preAction.
    if (holdHand && handDectec) {
      preAction.Invoke();
      co_await engine::WaitForSeconds{delayPreActiom};
      if (HandControll* h = hand.Get()) h->PauseHand();
    } else if (holdHand) {
      if (HandControll* h = hand.Get()) h->PauseHand();
      preAction.Invoke();
    } else {
      if (HandControll* h = hand.Get()) h->StopHand();
      preAction.Invoke();
    }
  }
  if (HandControll* h = hand.Get()) h->PauseH();
  // The pause between the touch and the loss. With the defaults OnLose comes after 0.25 seconds,
  // or after 0.2 + 0.25 = 0.45 on the held trigger path.
  co_await engine::WaitForSeconds{delay};

  if (!handBack) {
    if (WinLoseController* c = ctrl.Get()) c->OnLose();
    action.Invoke();
    co_return;
  }
  // When the hand goes home, preAction comes after the delay rather than before it, and the return
  // starts before the loss is reported.
  preAction.Invoke();
  if (handDectec) co_await engine::WaitForSeconds{delayPreActiom};
  if (HandControll* h = hand.Get()) h->HandBack(false);
  if (RopeController* r = rope.Get()) r->HandBack(true);
  if (WinLoseController* c = ctrl.Get()) c->OnLose();
  action.Invoke();
}

}  // namespace game
