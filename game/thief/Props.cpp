/*
 * Drives the small moving and touchable props of a level. Most moves are coroutines that take one
 * physics step at a time until they reach their goal, and they end early if an object they need is
 * gone. The draggable piece instead follows the finger frame by frame between pointer down and
 * pointer up, sliding along walls, and its glides are tweens paired with a timed routine. The
 * lift-to-return area remembers the hand that entered it and sends it home once no touch is left.
 */
#include "game/thief/Props.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/thief/HandControll.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;

namespace {

// The tolerance lets a move end despite float rounding; without an arrival the loops below would
// not finish.
bool Same(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-5f; }

// Turns units per second into the distance of one physics step, so it suits only loops that wait
// for NextPhysicsStep on each pass. Speed 5 with a 0.02 s step gives 0.1.
float Step(float speed) { return speed * engine::Time::fixedDeltaTime(); }

}  // namespace

// ---- water -----------------------------------------------------------------------------------------

void moveWater::Reflect(engine::TypeBuilder<moveWater>& t) {
  t.Field("speed", &moveWater::speed)
      .Field("obj1", &moveWater::obj1)
      .Field("obj2", &moveWater::obj2)
      .Field("pos1", &moveWater::pos1)
      .Field("pos2", &moveWater::pos2);
}
FILCH_REGISTER(moveWater)

void moveWater::Start() {
  if (started_) return;
  started_ = true;
  if (!obj1 || !obj2) return;
  // The two places are recorded once and stay fixed while the tiles trade them, so the cycle does
  // not drift.
  pos1 = obj1.Get()->transform().position();
  pos2 = obj2.Get()->transform().position();
  StartCoroutine(move12());
}

engine::Routine moveWater::move12() { return Slide(obj2, obj1, false); }
engine::Routine moveWater::move21() { return Slide(obj1, obj2, true); }

// The lead slides into pos1 pushing the follower out ahead of it, then the follower jumps to pos2
// and the roles swap. With obj1 at 0 and obj2 at 10, obj2 goes from 10 to 0 while obj1 goes from 0
// to -10; obj1 is then put at 10 and leads the next slide.
engine::Routine moveWater::Slide(Handle<GameObject> lead, Handle<GameObject> follow, bool thenOneToTwo) {
  if (!lead || !follow) co_return;
  const Vec3 o = follow.Get()->transform().position() - lead.Get()->transform().position();
  while (true) {
    GameObject* a = lead.Get();
    GameObject* b = follow.Get();
    if (!a || !b) co_return;
    Vec3 at = a->transform().position();
    if (Same(at, pos1)) break;
    Vec3 next = Vec3::MoveTowards(at, pos1, Step(speed));
    a->transform().SetPosition(next);
    // Placed from the lead's new position rather than stepped on its own, so no gap can open
    // between the tiles.
    b->transform().SetPosition(next + o);
    co_await engine::NextPhysicsStep{};
  }
  if (GameObject* b = follow.Get()) b->transform().SetPosition(pos2);
  // Tiles that share a place would hand over to each other forever inside this call.
  if (Same(pos1, pos2)) co_await engine::NextPhysicsStep{};
  StartCoroutine(thenOneToTwo ? move12() : move21());
  co_await engine::NextFrame{};
}

// ---- one-shot moves and scalings ---------------------------------------------------------------------

void leantoScale::Reflect(engine::TypeBuilder<leantoScale>& t) {
  t.Field("speed", &leantoScale::speed).Field("scaleTo", &leantoScale::scaleTo).Method("LeanScale", &leantoScale::LeanScale);
}
FILCH_REGISTER(leantoScale)

void leantoScale::LeanScale(GameObject* obj) {
  if (obj) StartCoroutine(DoScale(Handle<GameObject>(obj)));
}

engine::Routine leantoScale::DoScale(Handle<GameObject> obj) {
  while (GameObject* g = obj.Get()) {
    // Taken afresh on each pass: a reference kept across the wait would dangle if the object were
    // destroyed meanwhile.
    Vec3& s = g->transform().localScale;
    if (Same(s, scaleTo)) break;
    // Steps along the straight line between the two scales, so the axes arrive together even when
    // their distances differ.
    s = Vec3::MoveTowards(s, scaleTo, Step(speed));
    co_await engine::NextPhysicsStep{};
  }
}

void LeanToPos::Reflect(engine::TypeBuilder<LeanToPos>& t) {
  t.Field("speed", &LeanToPos::speed)
      .Field("target", &LeanToPos::target)
      .Field("finishP", &LeanToPos::finishP)
      .Field("action", &LeanToPos::action)
      .Method("StartRun", &LeanToPos::StartRun);
}
FILCH_REGISTER(LeanToPos)

void LeanToPos::StartRun() {
  // One run at a time: a second start would double the pace and fire the arrival twice.
  if (run_) StopCoroutine(run_);
  run_ = StartCoroutine(RunToPos());
}

engine::Routine LeanToPos::RunToPos() {
  while (true) {
    GameObject* t = target.Get();
    GameObject* goal = finishP.Get();
    // Losing either object ends the run without the arrival event.
    if (!t || !goal) co_return;
    Vec3 at = t->transform().position();
    // Read again on each step, so a finish that moves is followed.
    Vec3 to = goal->transform().position();
    if (Same(at, to)) break;
    t->transform().SetPosition(Vec3::MoveTowards(at, to, Step(speed)));
    co_await engine::NextPhysicsStep{};
  }
  // Reached only on arrival, which includes a run that starts with the target already at its
  // finish.
  action.Invoke();
  co_await engine::NextFrame{};
}

// ---- strip between two objects -------------------------------------------------------------------------

void lineMag::Reflect(engine::TypeBuilder<lineMag>& t) {
  t.Field("line", &lineMag::line).Field("offset", &lineMag::offset).Field("obj1", &lineMag::obj1).Field("obj2", &lineMag::obj2);
}
FILCH_REGISTER(lineMag)

void lineMag::Update() {
  engine::SpriteRenderer* l = line.Get();
  GameObject* a = obj1.Get();
  GameObject* b = obj2.Get();
  if (!l || !a || !b) return;
  // Objects 5 apart with an offset of 1 give a strip of length 4. Only the size's y is set; the
  // width and the strip's own placement stay as they are.
  float length = (a->transform().position() - b->transform().position()).Length() - offset;
  l->size = {l->size.x, std::max(0.0f, length)};  // closer than the offset: nothing to show
}

// ---- draggable piece ---------------------------------------------------------------------------------------

void DragableInf::Reflect(engine::TypeBuilder<DragableInf>& t) {
  t.Field("id", &DragableInf::id)
      .Field("isSet", &DragableInf::isSet)
      .Field("isMoving", &DragableInf::isMoving)
      .Field("isDraging", &DragableInf::isDraging)
      .Field("timeMove", &DragableInf::timeMove)
      .Field("_tran", &DragableInf::_tran)
      .Field("sr", &DragableInf::sr)
      .Field("startLayer", &DragableInf::startLayer)
      .Field("toPoint", &DragableInf::toPoint)
      .Field("startPoint", &DragableInf::startPoint)
      .Field("onSet", &DragableInf::onSet)
      .Field("onDrag", &DragableInf::onDrag)
      .Field("endDrag", &DragableInf::endDrag)
      .Method("Dragging", &DragableInf::Dragging)
      .Method("EndDrag", &DragableInf::EndDrag)
      .Method("OnSet", &DragableInf::OnSet)
      .Method("SetToPoint", &DragableInf::SetToPoint)
      .Method("MoveToPoint", &DragableInf::MoveToPoint)
      .Method("MoveToStart", &DragableInf::MoveToStart)
      .Method("UpTrans", &DragableInf::UpTrans)
      .Method("ResetUpTrans", &DragableInf::ResetUpTrans);
}
FILCH_REGISTER(DragableInf)

GameObject* DragableInf::Piece() {
  GameObject* g = _tran.Get();
  return g ? g : gameObject();
}

void DragableInf::Start() {
  if (started_) return;
  started_ = true;
  // Replaces whatever _tran held before. The position noted next is where MoveToStart returns to,
  // and toPoint begins as the same place.
  _tran = gameObject();
  startPoint = transform().position();
  toPoint = startPoint.xy();
  // A renderer that is already set is kept; the piece's own is only the fallback.
  if (!sr) sr = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* s = sr.Get()) startLayer = s->sortingOrder;
}

namespace {
// Follows the first touch only. Without a touch or a main camera it answers false and leaves out
// unchanged.
bool FingerWorld(Vec2& out) {
  const engine::Input& in = engine::Engine::Current().input();
  engine::Camera* cam = engine::Camera::main();
  if (in.touchCount() == 0 || !cam) return false;
  out = cam->ScreenToWorldPoint(Vec3{in.GetTouch(0).position}).xy();
  return true;
}
}  // namespace

void DragableInf::OnPointerDown() {
  Vec2 finger;
  if (!FingerWorld(finger)) return;
  held_ = true;
  // Keeps the piece from jumping to the finger: with the piece at (2, 3) and the finger at (1.5,
  // 3) the offset is (0.5, 0), so a finger at (4, 3) asks for (4.5, 3).
  grab_ = Piece()->transform().position().xy() - finger;
  Dragging();
}

void DragableInf::Update() {
  if (!held_) return;
  Vec2 finger;
  if (!FingerWorld(finger)) {
    // The touch went without an up over the piece (the engine cleared its input).
    OnPointerUp();
    return;
  }
  engine::Transform& t = Piece()->transform();
  t.SetPosition(Vec3{FreeTowards(t.position().xy(), finger + grab_), t.position().z});
}

bool DragableInf::Blocked(Vec2 at) {
  auto* box = Piece()->GetComponent<engine::BoxCollider2D>();
  // A piece without a box collider is never blocked.
  if (!box) return false;
  // What the piece may pass over: the hand and arm, loot, water, dust, the UI, other pieces.
  static const uint32_t kSolid = ~engine::LayerMask::GetMask({"UI", "Hand", "Rope", "Target", "Stamp", "Water", "Draggable"});
  engine::Transform& t = Piece()->transform();
  // A mirrored piece has a negative scale, which would otherwise make the box size negative.
  const Vec2 scale{std::fabs(t.lossyScale().x), std::fabs(t.lossyScale().y)};
  // A hair smaller than the piece, so that resting against a wall is not inside it.
  const Vec2 size{box->size.x * scale.x - 0.02f, box->size.y * scale.y - 0.02f};
  // Triggers and the piece's own colliders do not count; otherwise the piece would block itself.
  for (engine::Collider2D* c : engine::Physics2D::OverlapBoxAll(at + box->offset, size, t.rotation(), kSolid))
    if (c != box && !c->isTrigger && c->gameObject() != Piece()) return true;
  return false;
}

Vec2 DragableInf::FreeTowards(Vec2 from, Vec2 to) {
  // Small steps, sliding along what it meets: a wall or a danger stops the piece as it would
  // stop a hand, rather than letting it through.
  constexpr float kStep = 0.05f;
  const Vec2 d = to - from;
  // Rounding up keeps each step within kStep: a distance of 0.12 makes 3 steps of 0.04. At least
  // one step avoids dividing by zero when the finger has not moved.
  const int steps = std::max(1, static_cast<int>(std::ceil(d.Length() / kStep)));
  const Vec2 step = d * (1.0f / static_cast<float>(steps));
  Vec2 at = from;
  for (int i = 0; i < steps; ++i) {
    // The full step is tried first, then x alone, then y alone. When all three are blocked the
    // rest of the way is dropped, and the next Update tries again from there.
    if (!Blocked(at + step)) at = at + step;
    else if (!Blocked(at + Vec2{step.x, 0})) at = at + Vec2{step.x, 0};
    else if (!Blocked(at + Vec2{0, step.y})) at = at + Vec2{0, step.y};
    else break;
  }
  return at;
}

void DragableInf::OnPointerUp() {
  // Both the pointer event and Update can end a drag; this check makes the second one do nothing,
  // so endDrag fires once.
  if (!held_) return;
  held_ = false;
  EndDrag();
}

void DragableInf::Dragging() {
  CancelMove();  // caught while gliding: the finger has it now
  // Listeners run before the flags below change, so they still see the state from before the drag.
  onDrag.Invoke();
  isMoving = false;
  isDraging = true;
  // Counted from startLayer rather than from the current order, so repeated calls do not raise the
  // piece further.
  if (engine::SpriteRenderer* s = sr.Get()) s->sortingOrder = startLayer + 1;
}

void DragableInf::EndDrag() {
  isDraging = false;
  endDrag.Invoke();
  if (engine::SpriteRenderer* s = sr.Get()) s->sortingOrder = startLayer;
}

void DragableInf::OnSet() {
  isMoving = false;
  onSet.Invoke();
}

void DragableInf::MoveToPoint(float time) { BeginMove(toPoint, time); }
void DragableInf::MoveToStart(float time) { BeginMove(startPoint.xy(), time); }

// Both halves must stop: the tween moves the piece, while the routine only waits and then reports
// the arrival. A tween left alone would pull against the finger, and a routine left alone could
// still call OnSet.
void DragableInf::CancelMove() {
  if (move_) StopCoroutine(move_);
  move_ = {};
  tween_.Kill();
}

void DragableInf::BeginMove(Vec2 v, float time) {
  CancelMove();
  move_ = StartCoroutine(DoMove(v, time));
}

engine::Routine DragableInf::DoMove(Vec2 v, float time) {
  isMoving = true;
  GameObject* piece = Piece();
  // A little overshoot, and it settles: the piece clicks into place rather than sliding to a stop.
  tween_ = engine::Tween::Move(piece, Vec3{v, piece->transform().position().z}, time).SetEase(engine::Ease::OutBack);
  // Waits as long as the tween runs, so isMoving clears when the glide is due to end.
  co_await engine::WaitForSeconds{time};
  isMoving = false;
  // isSet is read after the glide, so a change made on the way still decides whether onSet fires.
  if (isSet) OnSet();
}

void DragableInf::UpTrans(GameObject* t) {
  // Sets the local position outright, so calling it twice lifts no higher, and any x or z offset
  // from the parent is lost.
  if (t) t->transform().localPosition = {0, 0.5f, 0};
}

void DragableInf::ResetUpTrans(GameObject* t) {
  if (t) t->transform().localPosition = {0, 0, 0};
}

// ---- lift-to-return area ---------------------------------------------------------------------------------

void TouchObj::Reflect(engine::TypeBuilder<TouchObj>& t) {
  t.Field("handAbove", &TouchObj::handAbove).Field("thiefHand", &TouchObj::thiefHand).Field("action", &TouchObj::action);
}
FILCH_REGISTER(TouchObj)

namespace {
bool IsHand(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Hand"); }
}  // namespace

void TouchObj::OnTriggerEnter(engine::Collider2D* other) {
  if (!IsHand(other)) return;
  handAbove = true;
  // The controller is looked up on the parent of the collider's object. Without a parent the
  // handle is empty, and Update then does nothing on release.
  GameObject* parent = other->transform().parent();
  thiefHand = parent ? parent->GetComponent<HandControll>() : nullptr;
}

void TouchObj::OnTriggerExit(engine::Collider2D* other) {
  // Only the flag is cleared; thiefHand keeps the last hand, and it is not used until the flag is
  // set again.
  if (IsHand(other)) handAbove = false;
}

void TouchObj::Update() {
  if (!handAbove || engine::Engine::Current().input().touchCount() > 0) return;
  // Cleared before the checks below, so one release is handled once and the hand must enter again
  // for another.
  handAbove = false;
  HandControll* hand = thiefHand.Get();
  // A hand whose isBack is already set is left alone, and action does not fire for it.
  if (!hand || hand->isBack) return;
  hand->HandBack(true);
  action.Invoke();
}

// ---- trivial ---------------------------------------------------------------------------------------------

void hideObj::Reflect(engine::TypeBuilder<hideObj>&) {}
FILCH_REGISTER(hideObj)

void hideObj::Start() { gameObject()->SetActive(false); }

void eatingsound::Reflect(engine::TypeBuilder<eatingsound>&) {}
FILCH_REGISTER(eatingsound)

}  // namespace game
