/*
 * Carries a target between two points, or swings its up axis between two directions, in coroutines
 * that take one physics step at a time. A leg that arrives starts the next one, so a mover runs
 * until its speed is zero or an object it needs is gone; nothing here starts it again. Each move
 * or turn of the target is followed by SetPoint, which puts the arm's registered corners back on
 * it and has the hand rebuild its collider. Start also links the mover to the obstacle or loot
 * component it carries.
 */
#include "game/thief/MoveObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/thief/Block.h"
#include "game/thief/Grab.h"
#include "game/thief/HandControll.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

// The tolerance absorbs float rounding, so a corner or an arrival still matches after its sums;
// points closer than 0.00001 count as one place.
bool Same(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-5f; }

// Two decimals for the log; snprintf cuts very long numbers off at the buffer's end.
std::string Text(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// The up axis for a counterclockwise rotation about z: 0 degrees gives (0, 1) and 90 gives (-1,
// 0).
Vec3 Up(const engine::Transform& t) {
  float r = t.rotation() * engine::kDeg2Rad;
  return {-std::sin(r), std::cos(r), 0};
}

// Rotates counterclockwise about z and keeps z: (1, 0) turned by 90 degrees becomes (0, 1).
Vec3 Turned(Vec3 v, float degrees) {
  float r = degrees * engine::kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Turns the up axis toward d by a step along the chord, as the swing is meant to feel: slow out
// of a wide angle, quick into the goal.
void TurnUpToward(engine::Transform& t, Vec3 d, float step) {
  // With up at (0, 1), d at (1, 0) and a step of 0.1, v is about (0.07, 0.93), a turn of some 4.4
  // degrees. v is shorter than the axis, but only its direction is used.
  Vec3 up = Up(t);
  Vec3 v = Vec3::MoveTowards(up, d, step);
  float cross = up.x * v.y - up.y * v.x;
  // The zero cross product says the step left the axis on its old line; the negative dot product
  // tells a goal straight opposite from one already reached.
  if (std::fabs(cross) < 1e-6f && up.x * d.x + up.y * d.y < 0) {
    // Straight through the pivot the chord never turns; go round over the top.
    t.SetRotation(t.rotation() + (up.x >= 0 ? step : -step) * engine::kRad2Deg);
    return;
  }
  // The inverse of Up: since up is (-sin, cos), atan2(-x, y) gives the angle back.
  t.SetRotation(std::atan2(-v.x, v.y) * engine::kRad2Deg);
}

}  // namespace

void MoveObject::Reflect(engine::TypeBuilder<MoveObject>& t) {
  t.Field("LoopMove", &MoveObject::LoopMove)
      .Field("flip", &MoveObject::flip)
      .Field("rotate", &MoveObject::rotate)
      .Field("targetObj", &MoveObject::targetObj)
      .Field("startPoint", &MoveObject::startPoint)
      .Field("endPoint", &MoveObject::endPoint)
      .Field("speed", &MoveObject::speed)
      .Field("p", &MoveObject::p)
      .Field("line", &MoveObject::line)
      .Field("delay", &MoveObject::delay)
      .Field("delayStart", &MoveObject::delayStart)
      .Field("startPointAction", &MoveObject::startPointAction)
      .Field("backPointAction", &MoveObject::backPointAction)
      .Field("endRotate1", &MoveObject::endRotate1)
      .Field("endRotate2", &MoveObject::endRotate2)
      .Method("Stopmove", &MoveObject::Stopmove)
      .Method("AddPoint", &MoveObject::AddPoint)
      .Method("RemovePoint", &MoveObject::RemovePoint)
      .Method("SetPoint", &MoveObject::SetPoint);
}
FILCH_REGISTER(MoveObject)

void MoveObject::Start() {
  // A second Start would set two legs running on the same target.
  if (started_) return;
  started_ = true;
  if (!targetObj || !startPoint || !endPoint) {
    engine::Log::Error("MoveObject on " + gameObject()->name + " needs its target and both points");
    return;
  }
  StartCoroutine(rotate ? RotateToEndPoint(false) : MoveToEndPoint(false));
  Link();
}

void MoveObject::Link() {
  // Answers whether the object had an obstacle or loot component to link, which decides whether
  // the mover's own object is tried as well.
  auto link = [this](GameObject* g) {
    bool any = false;
    if (auto* b = g->GetComponent<BlockObj>()) b->move = this, any = true;
    if (auto* h = g->GetComponent<HandGrap>()) h->SetMove(this), any = true;
    return any;
  };
  GameObject* target = targetObj.Get();
  // A mover on a swinging weight turns the pivot above it: the weight is what the hand meets.
  if (!link(target) && target != gameObject()) link(gameObject());
}

// The target and the point must both exist; callers check that first. A target straight above the
// point gives (0, 1), which is upright.
Vec3 MoveObject::DirectionFrom(const GameObject* point) const {
  Vec3 d = targetObj.Get()->transform().position() - point->transform().position();
  return Vec3{d.x, d.y, 0}.Normalized();
}

// A missing object answers false: the leg that needs it ends by itself, so the legs cannot hand
// over to each other forever.
bool MoveObject::Degenerate() const {
  const GameObject *t = targetObj.Get(), *a = startPoint.Get(), *b = endPoint.Get();
  if (!t || !a || !b) return false;
  if (rotate) return Same(DirectionFrom(a), DirectionFrom(b));
  return Same(a->transform().position(), b->transform().position());
}

// Only the sign of x changes, so the flip at one end of a loop is undone by the flip at the other.
void MoveObject::Mirror() {
  if (GameObject* t = targetObj.Get()) t->transform().localScale.x = -t->transform().localScale.x;
}

// ---- corners of the arm ----------------------------------------------------------------------------

namespace {

// Indices shift as the arm gains and loses corners; a corner is where we last put it. The
// shoulder and the hand are never corners. -1 when it is gone.
int32_t FindCorner(const engine::LineRenderer& l, const Point& c) {
  // Of several points at the same place, the one nearest the remembered index wins, and the lower
  // on a tie: matches at 2 and 4 for index 3 give 2.
  int32_t found = -1;
  for (int32_t i = 1, n = l.positionCount(); i + 1 < n; ++i) {
    if (!Same(l.GetPosition(i), c.pos)) continue;
    if (found < 0 || std::abs(i - c.index) < std::abs(found - c.index)) found = i;
  }
  return found;
}

}  // namespace

void MoveObject::AddPoint(int32_t index, Vec3 pos, engine::LineRenderer* arm) {
  if (arm) line = arm;
  // Corners unwrapped while the mover stood still are forgotten here, not only on its next step.
  if (engine::LineRenderer* l = line.Get())
    std::erase_if(p, [l](const Point& c) { return FindCorner(*l, c) < 0; });
  // The offset set here only stands in while there is no target, and SetPoint moves nothing then.
  Point c{index, pos, pos, 0};
  if (GameObject* t = targetObj.Get()) {
    // Offset and rotation are taken at the same moment, so SetPoint need only turn the offset by
    // what the target has rotated since.
    c.dir = pos - t->transform().position();
    c.angle = t->transform().rotation();
  }
  // Added after the sweep above, so the new corner is not itself looked up in the line yet.
  p.push_back(c);
}

void MoveObject::SetPoint() {
  engine::LineRenderer* l = line.Get();
  GameObject* t = targetObj.Get();
  if (!l || !t || p.empty()) return;
  Vec3 at = t->transform().position();
  float rot = t->transform().rotation();
  bool moved = false;
  for (auto it = p.begin(); it != p.end();) {
    int32_t found = FindCorner(*l, *it);
    if (found < 0) {
      it = p.erase(it);  // unwrapped, reeled in, or the arm was reset
      continue;
    }
    // A corner made at offset (1, 0) and rotation 0, on a target now at (2, 3) and turned by 90
    // degrees, goes to (2, 4).
    Vec3 to = at + Turned(it->dir, rot - it->angle);
    l->SetPosition(found, to);
    // Must equal what the line was just given: the next lookup goes by position, and a mismatch
    // would drop the corner.
    it->pos = to;
    it->index = found;
    moved = true;
    ++it;
  }
  // The arm's edge collider follows its line only when the hand rebuilds it.
  if (moved)
    if (auto* hand = l->gameObject()->GetComponent<HandControll>()) hand->RebuildCollider();
}

// ---- moves ---------------------------------------------------------------------------------------

engine::Routine MoveObject::MoveToEndPoint(bool readyTime) {
  if (readyTime) co_await engine::NextPhysicsStep{};
  const float dt = engine::Time::fixedDeltaTime();
  // delayStart holds back the event, not the movement. The event fires at most once a leg, on the
  // first step that takes the countdown below zero, so 0 means the first step; a leg that arrives
  // sooner never fires it.
  float t = delayStart;
  bool pending = true;
  while (true) {
    GameObject* target = targetObj.Get();
    GameObject* end = endPoint.Get();
    if (speed == 0 || !target || !end) co_return;
    Vec3 at = target->transform().position();
    Vec3 goal = end->transform().position();
    if (Same(at, goal)) {
      if (LoopMove) {
        if (flip) Mirror();
        // Ends in one place would turn round and round inside this very call.
        if (Degenerate()) co_await engine::NextPhysicsStep{};
        StartCoroutine(MoveToStartPoint());
      } else {
        StartCoroutine(BackFromStartPoint());
      }
      co_await engine::NextFrame{};
      co_return;
    }
    t -= dt;
    if (t < 0 && pending) {
      pending = false;
      startPointAction.Invoke();
    }
    // MoveTowards stops at the goal instead of passing it, so the last step lands there and the
    // arrival test succeeds.
    target->transform().SetPosition(Vec3::MoveTowards(at, goal, speed * dt));
    SetPoint();
    co_await engine::NextPhysicsStep{};
  }
}

// The way back of a loop. It fires no event and hands over to MoveToEndPoint, where LoopMove is
// read again on arrival.
engine::Routine MoveObject::MoveToStartPoint() {
  const float dt = engine::Time::fixedDeltaTime();
  while (true) {
    GameObject* target = targetObj.Get();
    GameObject* start = startPoint.Get();
    if (speed == 0 || !target || !start) co_return;
    Vec3 at = target->transform().position();
    Vec3 goal = start->transform().position();
    if (Same(at, goal)) {
      if (flip) Mirror();
      if (Degenerate()) co_await engine::NextPhysicsStep{};
      StartCoroutine(MoveToEndPoint(false));
      co_return;
    }
    target->transform().SetPosition(Vec3::MoveTowards(at, goal, speed * dt));
    SetPoint();
    co_await engine::NextPhysicsStep{};
  }
}

engine::Routine MoveObject::BackFromStartPoint() {
  // Fires while the target still stands at the end; the jump to the start comes next, and the
  // delay is spent there.
  backPointAction.Invoke();
  GameObject* target = targetObj.Get();
  GameObject* start = startPoint.Get();
  if (target && start) {
    target->transform().SetPosition(start->transform().position());
    SetPoint();
  }
  co_await engine::WaitForSeconds{delay};
  // Passing true makes the new leg wait for a physics step before it moves, as the timed wait need
  // not end on one.
  StartCoroutine(MoveToEndPoint(true));
}

// ---- swings --------------------------------------------------------------------------------------

engine::Routine MoveObject::RotateToEndPoint(bool readyTime) { return Rotate(true, readyTime); }
engine::Routine MoveObject::RotateToStartPoint(bool readyTime) { return Rotate(false, readyTime); }

engine::Routine MoveObject::Rotate(bool toEnd, bool readyTime) {
  if (readyTime) co_await engine::NextPhysicsStep{};
  GameObject* target = targetObj.Get();
  GameObject* point = (toEnd ? endPoint : startPoint).Get();
  if (!target || !point) co_return;
  // Used only for the log; unlike d it keeps z.
  Vec3 full = (target->transform().position() - point->transform().position()).Normalized();
  engine::Log::Debug(engine::LogLevel::Info, toEnd ? "1" + Text(full) : Text(full));
  // Flat and of unit length, or an up axis could never equal it.
  Vec3 d = DirectionFrom(point);
  const float dt = engine::Time::fixedDeltaTime();
  while (true) {
    target = targetObj.Get();
    if (!target) co_return;
    if (speed != 0 && !Same(Up(target->transform()), d)) {
      TurnUpToward(target->transform(), d, speed * dt);
      SetPoint();
      co_await engine::NextPhysicsStep{};
      continue;
    }
    // Tested before the event, so a stopped swing ends without firing it, even when it has just
    // arrived.
    if (speed == 0) co_return;
    (toEnd ? endRotate1 : endRotate2).Invoke();
    if (Degenerate()) co_await engine::NextPhysicsStep{};
    StartCoroutine(toEnd ? RotateToStartPoint(false) : RotateToEndPoint(false));
    co_return;
  }
}

// ---- group -----------------------------------------------------------------------------------------

void MoveController::Reflect(engine::TypeBuilder<MoveController>& t) {
  t.Field("move", &MoveController::move).Method("StopMove", &MoveController::StopMove);
}
FILCH_REGISTER(MoveController)

void MoveController::StopMove() {
  for (auto& m : move)
    if (MoveObject* o = m.Get()) o->Stopmove();
}

}  // namespace game
