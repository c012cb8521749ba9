/*
 * Runs a rope that a finger pulls out from a thief's arm, bends it round circular obstacles, then
 * either reels the hand home or carries the thief along it. The shared state is `positions`, root
 * first and head last; while the rope is dragged, each entry of `nodes` stands for two extra
 * points between them. OnStart binds the bodies and Create lays the rope; before that, touches and
 * physics steps do nothing. During a drag FixedUpdate moves the head and frees old bends,
 * collisions reported by obstacles add new ones, and head triggers mark a connection. Releasing on
 * a connection starts one of two coroutines, which use up `positions` from opposite ends.
 */
#include "game/thief/Rope.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/app/Controller.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameController.h"
#include "game/thief/ThiefControll.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRad2Deg = 57.2957795f;
constexpr engine::Color kLimitRed{1, 0, 0, 1};
constexpr engine::Color kLimitGreen{0, 1, 0, 1};

// Compares the squared distance, so points closer than 0.00001 units count as equal.
bool Same(Vec2 a, Vec2 b) {
  Vec2 d = a - b;
  return Vec2::Dot(d, d) < 1e-10f;
}

// Unsigned degrees between two directions; 0 when either has no length.
float Angle(Vec2 a, Vec2 b) {
  float la = a.Length(), lb = b.Length();
  if (la < 1e-6f || lb < 1e-6f) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence the
  // clamp.
  float c = std::clamp(Vec2::Dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

// The last step returns `to` itself, not a point near it. From 0 to 1 in steps of 0.3 the values
// are 0.3, 0.6, 0.9 and then exactly 1, which is what lets the Same tests in the two travel loops
// succeed.
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxDelta) {
  Vec2 d = to - from;
  float l = d.Length();
  if (l <= maxDelta || l < 1e-9f) return to;
  return from + d * (maxDelta / l);
}

// The world rotation that points an object's up axis along `up`.
float RotationForUp(Vec2 up) { return std::atan2(-up.x, up.y) * kRad2Deg; }

// The inverse of RotationForUp: a rotation of 90 degrees gives (-1, 0), and RotationForUp turns
// (-1, 0) back into 90.
Vec2 UpOf(const engine::Transform& t) {
  float r = t.rotation() / kRad2Deg;
  return {-std::sin(r), std::cos(r)};
}

// With no GameController the level counts as still running, so input is not refused.
bool LevelDone() {
  GameController* gc = GameController::Instance();
  return gc && gc->isLevelDone;
}

bool OverUI() {
  Controller* c = Controller::Instance();
  return c && c->IsPointerOverUIObject();
}

}  // namespace

void NodeInfo::ReflectRecord(engine::RecordBuilder<NodeInfo>& b) {
  b.Field("obstance", &NodeInfo::obstance)
      .Field("tag", &NodeInfo::tag)
      .Field("prePos", &NodeInfo::prePos)
      .Field("linearPos1", &NodeInfo::linearPos1)
      .Field("linearPos2", &NodeInfo::linearPos2)
      .Field("collisionPosition", &NodeInfo::collisionPosition);
}

// The strings are separate from the C++ names and keep their odd spellings, so anything that looks
// a member up by name depends on the string, not on the member. Create has two overloads, and the
// cast selects the one without arguments; a plain member pointer would be ambiguous.
void RopeController::Reflect(engine::TypeBuilder<RopeController>& t) {
  t.Field("mainCam", &RopeController::mainCam)
      .Field("endPosAni", &RopeController::endPosAni)
      .Field("ropeHead", &RopeController::ropeHead)
      .Field("ropeLine", &RopeController::ropeLine)
      .Field("ropeCollider", &RopeController::ropeCollider)
      .Field("ropeRigi", &RopeController::ropeRigi)
      .Field("positions", &RopeController::positions)
      .Field("nodes", &RopeController::nodes)
      .Field("isMoving", &RopeController::isMoving)
      .Field("atTheEndPos", &RopeController::atTheEndPos)
      .Field("wasConnected", &RopeController::wasConnected)
      .Field("endPos", &RopeController::endPos)
      .Field("headMoveSpeed", &RopeController::headMoveSpeed)
      .Field("minNodeDistance", &RopeController::minNodeDistance)
      .Field("minNodeLength", &RopeController::minNodeLength)
      .Field("offsetCenterDistance", &RopeController::offsetCenterDistance)
      .Field("offsetUncollisionAngle", &RopeController::offsetUncollisionAngle)
      .Field("obstanceMask", &RopeController::obstanceMask)
      .Field("correct", &RopeController::correct)
      .Field("stretch", &RopeController::stretch)
      .Field("wasColli", &RopeController::wasColli)
      .Field("handImgObj", &RopeController::handImgObj)
      .Field("ropeKinematicTrigger", &RopeController::ropeKinematicTrigger)
      .Field("unConnectColor", &RopeController::unConnectColor)
      .Field("connectColor", &RopeController::connectColor)
      .Field("col", &RopeController::col)
      .Field("thief", &RopeController::thief)
      .Field("oldHandpos", &RopeController::oldHandpos)
      .Field("isHit", &RopeController::isHit)
      .Field("offset", &RopeController::offset)
      .Field("canCheckCollider", &RopeController::canCheckCollider)
      .Field("idleTimer", &RopeController::idleTimer)
      .Field("hideTimer", &RopeController::hideTimer)
      .Field("isTap", &RopeController::isTap)
      .Field("ropeHeadTrans", &RopeController::ropeHeadTrans)
      .Field("offsetMouse", &RopeController::offsetMouse)
      .Field("lastPoint", &RopeController::lastPoint)
      .Field("canPlaySFX", &RopeController::canPlaySFX)
      .Field("rotateVector", &RopeController::rotateVector)
      .Field("active", &RopeController::active)
      .Field("isStretch", &RopeController::isStretch)
      .Field("ready", &RopeController::ready)
      .Field("endPosition", &RopeController::endPosition)
      .Field("wasHeadTrigger", &RopeController::wasHeadTrigger)
      .Field("isLimitRope", &RopeController::isLimitRope)
      .Field("maxRopeLength", &RopeController::maxRopeLength)
      .Field("currentRopeLength", &RopeController::currentRopeLength)
      .Field("isBack", &RopeController::isBack)
      .Field("speedBack", &RopeController::speedBack)
      .Field("targetHolder", &RopeController::targetHolder)
      .Method("SetOffset", &RopeController::SetOffset)
      .Method("OnPointerDown", &RopeController::OnPointerDown)
      .Method("OnPointerUp", &RopeController::OnPointerUp)
      .Method("ClearGrap", &RopeController::ClearGrap)
      .Method("HandBack", &RopeController::HandBack)
      .Method("MoveFoward", &RopeController::MoveFoward)
      .Method("SetisHit", &RopeController::SetisHit)
      .Method("HideAll", &RopeController::HideAll)
      .Method("GetRopeLength", &RopeController::GetRopeLength)
      .Method("GetStaticRopeLength", &RopeController::GetStaticRopeLength)
      .Method("CheckRopeLength", &RopeController::CheckRopeLength)
      .Method("Create", static_cast<void (RopeController::*)()>(&RopeController::Create))
      .Method("Clear", &RopeController::Clear)
      .Method("GetLastEndPos", &RopeController::GetLastEndPos)
      .Method("Dir", &RopeController::Dir);
}
FILCH_REGISTER(RopeController)

// ---- small helpers --------------------------------------------------------------------------------

Vec2 RopeController::HeadPosition() const {
  // Prefers the physics body; without one it falls back to the last rope point, or the origin for
  // an empty rope.
  const Rigidbody2D* h = ropeHead.Get();
  return h ? h->position() : (positions.empty() ? Vec2{} : positions.back());
}

bool RopeController::FingerWorld(Vec2& out) const {
  engine::Input& in = engine::Engine::Current().input();
  // With no touch, `out` is left as it was, so callers must test the result before using it.
  if (in.touchCount() == 0) return false;
  engine::Camera* cam = mainCam ? mainCam.Get() : engine::Camera::main();
  Vec2 screen = in.GetTouch(0).position;
  // Without a camera the raw screen position is passed on unconverted.
  out = cam ? cam->ScreenToWorldPoint(Vec3{screen}).xy() : screen;
  return true;
}

void RopeController::SetLinePoint(size_t i, Vec2 p) {
  if (engine::LineRenderer* l = ropeLine.Get()) l->SetPosition(static_cast<int32_t>(i), Vec3{p, 0});
}

void RopeController::SetLineCount(size_t n) {
  if (engine::LineRenderer* l = ropeLine.Get()) l->SetPositionCount(static_cast<int32_t>(n));
}

void RopeController::SetRopeColor(engine::Color c) {
  if (engine::LineRenderer* l = ropeLine.Get()) l->SetColors(c, c);
}

void RopeController::SetHeadTrigger(bool trigger) {
  if (Collider2D* c = col.Get()) c->isTrigger = trigger;
}

void RopeController::FaceHandPicture(Vec2 up) {
  GameObject* img = handImgObj.Get();
  // A direction this short is mostly noise, so the picture keeps its present rotation instead of
  // snapping to it.
  if (!img || up.Length() <= 0.008f) return;
  img->transform().SetRotation(RotationForUp(up));
}

// ---- set-up ---------------------------------------------------------------------------------------

void RopeController::OnStart(ThiefControll* owner) {
  // The picture's x scale is multiplied by -1 further down, not set to a fixed sign, so a second
  // call for the same left-facing thief would turn it back again.
  mainCam = engine::Camera::main();
  if (Rigidbody2D* h = ropeHead.Get()) {
    col = h->gameObject()->GetComponent<Collider2D>();
    ropeHeadTrans = h->gameObject();
  }
  if (engine::EdgeCollider2D* e = ropeCollider.Get())
    if (Rigidbody2D* body = e->attachedRigidbody()) ropeRigi = body;
  // The hook faces the way the thief faces.
  if (owner && owner->transform().childCount() > 0 && owner->transform().GetChild(0)->transform().localScale.x <= 0)
    if (GameObject* img = handImgObj.Get()) img->transform().localScale.x *= -1;
  // Only the links are ready after this; the rope has no shape until Create fills `positions`.
  positions.clear();
  nodes.clear();
  thief = owner;
}

// Lays a straight two-point rope and puts every drag flag set here back to its idle state. The
// head's starting place is kept in oldHandpos, which is where DoHandBack later brings the hand.
void RopeController::Create(Vec3 startPos, Vec3 end, bool /*isRight*/) {
  offset = {0, 0, -1};
  isMoving = atTheEndPos = wasConnected = false;
  nodes.clear();
  endPos = end.xy();
  if (engine::EdgeCollider2D* e = ropeCollider.Get()) e->points = {{0, 0}, {0, 0}};
  positions = {startPos.xy(), end.xy()};
  if (GameObject* h = ropeHeadTrans.Get()) h->transform().SetPosition(end);
  else if (Rigidbody2D* hb = ropeHead.Get()) hb->transform().SetPosition(end);
  SetLineCount(2);
  SetLinePoint(0, startPos.xy());
  // The drawn rope stops short of the head, so the hook's eye covers its end.
  SetLinePoint(1, end.xy() - (end.xy() - startPos.xy()).Normalized() / 6.0f);
  if (Rigidbody2D* rb = ropeRigi.Get()) {
    // The segment body sits on the rope's root, one unit lower in z, with its position frozen so
    // that contacts cannot push it; PlaceSegment places it explicitly.
    rb->transform().SetPosition({startPos.x, startPos.y, startPos.z - 1});
    rb->constraints = engine::RigidbodyConstraints2D::FreezePosition;
  }
  oldHandpos = end.xy();
  // The hand picture and the line stay hidden until the first touch: isTap is false, and
  // OnPointerDown shows them when it finds it so.
  if (GameObject* img = handImgObj.Get()) img->SetActive(false);
  isTap = false;
  if (engine::LineRenderer* l = ropeLine.Get()) l->SetEnabled(false);
  // The length limit is switched off here, so a level that wants one must set isLimitRope after
  // Create.
  isLimitRope = false;
  idleTimer = 1000;
  hideTimer = 4;
  // Must come after `positions` is filled, since the trigger copies its points from there.
  SetupRopeTrigger();
  built_ = true;
}

// Starts a new rope at endPosition, which OnHeadTrigger sets to the place of the object the head
// touched, with the head 0.7 units to the right. The head is then moved one further unit down in
// z.
void RopeController::Create() {
  Create(endPosition, endPosition + Vec3{0.7f, 0, 0}, true);
  if (GameObject* h = ropeHeadTrans.Get()) {
    Vec3 p = h->transform().position();
    h->transform().SetPosition({p.x, p.y, p.z - 1});
  }
}

void RopeController::Clear() {
  isMoving = atTheEndPos = wasConnected = isTap = ready = isStretch = wasHeadTrigger = false;
  positions.clear();
  nodes.clear();
  if (engine::EdgeCollider2D* e = ropeCollider.Get()) {
    e->SetEnabled(false);
    e->points.clear();
  }
  SetLineCount(0);
  SetRopeColor(unConnectColor);
  // With `positions` already empty, this call leaves the trigger without points, so nothing can
  // touch the old rope.
  SetupRopeTrigger();
  built_ = false;  // nothing to drive until the next Create
}

void RopeController::SetupRopeTrigger() {
  engine::EdgeCollider2D* trigger = ropeKinematicTrigger.Get();
  if (!trigger) return;
  // The points are the rope's, in the trigger's own space wherever it sits.
  const engine::Affine2 toLocal = trigger->transform().WorldToLocal();
  // Emptied before the size test, so a rope of fewer than two points leaves no stale shape behind.
  trigger->points.clear();
  if (positions.size() < 2) return;
  for (Vec2 p : positions) trigger->points.push_back(toLocal.Apply(p));
}

// ---- the drag -------------------------------------------------------------------------------------

void RopeController::SetOffset() {
  if (!built_) return;
  Vec2 finger;
  if (!FingerWorld(finger)) return;
  Vec2 head = ropeHeadTrans ? ropeHeadTrans->transform().position().xy() : HeadPosition();
  // Keeps the gap between finger and head, which FixedUpdate adds to the finger each step. With
  // the head at (2, 1) and the finger at (1.5, 1) the offset is (0.5, 0); when the finger reaches
  // (3, 1) the head aims for (3.5, 1).
  offsetMouse = {head - finger, 0};
}

void RopeController::OnPointerDown() {
  // Refuses the touch while the hand is travelling, after a hit, over the UI or once the level is
  // done, so a drag cannot start in the middle of a coroutine that is consuming `positions`.
  if (!built_ || OverUI() || isBack || isHit || LevelDone()) return;
  isMoving = true;
  // The head is solid while it is dragged; both travel coroutines turn it back into a trigger so
  // that it passes through things on the way.
  SetHeadTrigger(false);
  // isTap stays set after the first touch, so the reveal and the thief's change of mode happen
  // once per rope rather than on each new drag.
  if (!isTap) {
    if (engine::LineRenderer* l = ropeLine.Get()) l->SetEnabled(true);
    if (GameObject* img = handImgObj.Get()) img->SetActive(true);
    if (ThiefControll* t = thief.Get()) {
      t->ChangeToStealMode();
      t->DoStarAction();
    }
  }
  // OnPointerUp clears isStretch, so the stretching sound plays once for each drag.
  if (!isStretch) {
    isStretch = true;
    if (SoundManager* s = Sound()) s->PlaySFX(stretch, 0.7f, 0);
  }
  isTap = ready = true;
  idleTimer = 1000;
  hideTimer = 0;
}

void RopeController::FixedUpdate() {
  canCheckCollider = true;
  if (!built_ || !isMoving || positions.size() < 2) return;
  if (ThiefControll* t = thief.Get()) {
    // A bone at the origin is a skeleton that has not posed yet: keep the last good root.
    Vec3 a = t->GetBornArmPos();
    if (a.xy() != Vec2{}) {
      positions[0] = a.xy();
      SetLinePoint(0, a.xy());
    }
  }
  // The root above still follows the arm after a hit, but the head no longer follows the finger.
  if (isBack || isHit) return;
  Rigidbody2D* head = ropeHead.Get();
  if (!head) return;

  const float dt = engine::Time::fixedDeltaTime();
  // Without a finger the head keeps heading for the last known goal.
  Vec2 goal = lastPoint.xy();
  if (Vec2 finger; FingerWorld(finger)) goal = finger + offsetMouse.xy();
  lastPoint = {goal, 0};
  const Vec2 h = head->position();
  // Covers a fixed share of the remaining gap each step: a speed of 10 with a step of 0.02 closes
  // 20% of it. The clamp to 1 keeps a high speed from overshooting the goal.
  Vec2 p = h + (goal - h) * std::clamp(headMoveSpeed * dt, 0.0f, 1.0f);

  if (isLimitRope) {
    // The allowance never goes below zero: a negative one would throw the head past the last point.
    const float allowance = std::max(0.0f, maxRopeLength - GetStaticRopeLength());
    // Only the last segment can change length during a drag, so it gets what the fixed ones leave
    // over. With a maximum of 5 and 3 already used by the bends, the head may be at most 2 from
    // this point.
    const Vec2 q = positions[positions.size() - 2];
    Vec2 d = p - q;
    if (d.Length() > allowance) p = q + d.Normalized() * allowance;
    // Zero at the limit and negative below it. The rope turns red within 0.05 of the limit, and
    // red wins over the green that shows the head touching something.
    const float left = (p - q).Length() - allowance;
    SetRopeColor(left >= -0.05f ? kLimitRed : wasHeadTrigger ? kLimitGreen : engine::Color::White());
  }

  if (GameObject* img = handImgObj.Get()) {
    float f = std::clamp(headMoveSpeed * dt * 5, 0.0f, 1.0f);
    // The picture's up axis points against the movement, back along the rope, and the blend turns
    // it gradually instead of at once.
    FaceHandPicture(Vec2::Lerp(UpOf(img->transform()), h - p, f));
  }
  head->MovePosition(p);

  // The rope's end is read from the body rather than taken from `p`, so the line ends where the
  // head is and not where it was asked to go.
  const Vec2 now = head->position();
  // One movement may free several bends. Each pass removes a node, so the loop ends at the latest
  // when `nodes` is empty.
  while (UncollisionLasestNode(now)) {
  }
  positions.back() = now;
  SetLinePoint(positions.size() - 1, now);
  SetRopeCollisition();
  SetupRopeTrigger();
  idleTimer = 1000;
}

// Fits the collider to the last segment alone: the body sits at the segment's start and turns
// toward its end, and the edge lies along the body's local x axis. A segment running 2 units
// straight down gives an angle of -90, stored as 270, with edge points (0, 0) and (2, 0).
void RopeController::PlaceSegment(bool immediate) {
  const size_t n = positions.size();
  if (n < 2) return;
  const Vec2 q = positions[n - 2], e = positions[n - 1];
  engine::EdgeCollider2D* edge = ropeCollider.Get();
  // The edge is off while the body and its points change, so it is not enabled in a half-updated
  // pose.
  if (edge) edge->SetEnabled(false);
  if (Rigidbody2D* rb = ropeRigi.Get()) {
    rb->SetPosition(q);
    Vec2 d = e - q;
    float angle = std::atan2(d.y, d.x) * kRad2Deg;
    if (angle < 0) angle += 360;
    if (immediate) rb->SetRotation(angle);
    else rb->MoveRotation(angle);
  }
  if (edge) {
    edge->points = {{0, 0}, {(e - q).Length(), 0}};
    edge->SetEnabled(true);
  }
  canCheckCollider = false;
}

void RopeController::SetRopeCollisition() { PlaceSegment(false); }
void RopeController::SetRopeCollisitionImmediateRotate() { PlaceSegment(true); }

// ---- bends ----------------------------------------------------------------------------------------

void RopeController::OnRopeCollider(const engine::Collision2D& collision, GameObject* obstanceTrans) {
  // `ready` is set by the first touch, so a rope nobody has pulled yet does not bend.
  if (!built_ || !ready || isBack || isHit) return;
  if (!obstanceTrans || collision.contacts.empty() || positions.size() < 2) return;
  Vec2 c = collision.contacts.front().point;
  if (!nodes.empty()) {
    const NodeInfo& last = nodes.back();
    // The same obstacle reporting the same place again would stack bends on one spot. A near
    // contact on a different obstacle still counts.
    if ((Same(c, last.collisionPosition) || Vec2::Distance(c, last.linearPos2) <= minNodeDistance) &&
        last.obstance.Get() == obstanceTrans) {
      engine::Log::Debug(engine::LogLevel::Info, "Lap diem va cham");
      return;
    }
    // A contact that lies behind the direction of the last bend would fold the rope back on
    // itself, so it is dropped.
    if (Angle(c - last.linearPos2, last.linearPos2 - last.linearPos1) >= 90) {
      engine::Log::Debug(engine::LogLevel::Info, "Nguoc huong tai diem va cham");
      return;
    }
  }
  auto* circle = obstanceTrans->GetComponent<engine::CircleCollider2D>();
  if (!circle) return;
  const Vec2 o = obstanceTrans->transform().position().xy();
  // The radius is in local units and the x scale may be negative on a mirrored object, hence the
  // absolute value.
  const float r = circle->radius * std::fabs(obstanceTrans->transform().lossyScale().x);
  if ((c - o).Length() < r) {
    engine::Log::Debug(engine::LogLevel::Info, "Collison Inside Circle");
    // Moves a contact inside the circle out to its rim: with centre (0, 0) and radius 1, (0.5, 0)
    // becomes (1, 0).
    c = o + (c - o).Normalized() * r;
  }
  const size_t n = positions.size();
  const Vec2 q = positions[n - 2];
  const Vec2 h = HeadPosition();
  NodeInfo node;
  node.obstance = obstanceTrans;
  node.prePos = q;
  node.collisionPosition = c;
  // Both points are pushed outward from the centre so the next segment does not start in contact.
  // Take centre (0, 0), contact (0, 1), previous point (-3, 1), minNodeLength 0.1 and
  // offsetCenterDistance 0.05: linearPos1 is (0, 1.05) and linearPos2 about (0.105, 1.05), a short
  // step onward along the rope.
  node.linearPos1 = c + (c - o).Normalized() * offsetCenterDistance;
  const Vec2 w = c + (c - q).Normalized() * minNodeLength;
  node.linearPos2 = w + (w - o).Normalized() * offsetCenterDistance;

  // The old head entry becomes the first bend point, then the second point and the head follow:
  // two points become four. The three changed entries are redrawn once the line has room for them.
  positions.back() = node.linearPos1;
  positions.push_back(node.linearPos2);
  positions.push_back(h);
  nodes.push_back(node);
  SetLineCount(positions.size());
  for (size_t i = positions.size() - 3; i < positions.size(); ++i) SetLinePoint(i, positions[i]);
  SetRopeCollisition();
}

// Takes back what OnRopeCollider added: [q, p1, p2, head] shrinks to [q, p1], and p1 is then
// overwritten by the head. It needs at least four points and one node, which both callers check.
// References to the last node are invalid afterwards.
void RopeController::UndoLastNode(Vec2 head) {
  positions.resize(positions.size() - 2);
  positions.back() = head;
  SetLineCount(positions.size());
  SetLinePoint(positions.size() - 1, head);
  nodes.pop_back();
}

bool RopeController::UncollisionLasestNode(Vec2 head) {
  if (nodes.empty() || positions.size() < 4) return false;
  const NodeInfo& last = nodes.back();
  if (const GameObject* ob = last.obstance.Get()) {
    const Vec2 o = ob->transform().position().xy();
    const Vec2 out = head - last.linearPos2;
    // `a` measures how far the outgoing segment turns away from the obstacle, `b` whether it
    // doubles back on the bend. With the centre at (0, 0) and bend points (0, 1) and (0.1, 1), a
    // head at (2, 0) gives about 62 and 28 degrees, so the bend holds. At (2, 3) `a` is about 137,
    // and the bend goes unless offsetUncollisionAngle is 47 or more.
    const float a = Angle(out, o - last.linearPos1);
    const float b = Angle(last.linearPos2 - last.linearPos1, out);
    if (a <= 90 + offsetUncollisionAngle && b < 90) return false;
    if (b >= 90) engine::Log::Debug(engine::LogLevel::Info, "Uncollision Nguoc huong");
  }  // an obstacle that is gone holds no bend
  UndoLastNode(head);
  SetRopeCollisitionImmediateRotate();
  return true;
}

// The release version of the test: it leaves out the doubling-back check, so a bend the rope still
// leans on is kept.
bool RopeController::Uncollision(Vec2 head) {
  if (nodes.empty() || positions.size() < 4) return false;
  const NodeInfo& last = nodes.back();
  if (const GameObject* ob = last.obstance.Get()) {
    const Vec2 o = ob->transform().position().xy();
    if (Angle(head - last.linearPos2, o - last.linearPos1) <= 90 + offsetUncollisionAngle) return false;
  }
  UndoLastNode(head);
  SetRopeCollisition();
  return true;
}

// ---- connecting and grabbing ----------------------------------------------------------------------

void RopeController::OnHeadTrigger(Collider2D* other) {
  if (!built_ || isBack || isHit || !other) return;
  // Noted even when already connected, because the limit colour in FixedUpdate reads it; the
  // connection itself is taken from the first object touched.
  wasHeadTrigger = true;
  if (wasConnected) return;
  endPosition = other->gameObject()->transform().position();
  atTheEndPos = wasConnected = true;
  SetRopeColor(connectColor);
}

void RopeController::OnHeadUntrigger(Collider2D* other) {
  // This is not held back by isBack, so leaving the object during the return also clears the
  // connection and the colour.
  wasHeadTrigger = false;
  if (!wasConnected) return;
  SetRopeColor(unConnectColor);
  atTheEndPos = wasConnected = false;
  if (other)
    if (auto* anim = other->gameObject()->GetComponentInParent<engine::Animator>()) anim->SetBool("Trigger", false);
}

void RopeController::SetGrapObj(GrapType type, GameObject* obj, const engine::SceneEvent& pre,
                                const engine::SceneEvent& after) {
  // A grab already being carried out keeps its target and events until the hand is home.
  if (isBack) return;
  grapObj.type = type;
  grapObj.target = obj;
  grapObj.preAction = pre;
  grapObj.afterAction = after;
}

// Unlike SetGrapObj this also works during the return, and it attaches the object to the holder at
// once. DoHandBack later counts the holder's children to decide whether everything was collected.
void RopeController::SetMultiObjFollow(GrapType type, GameObject* obj, const engine::SceneEvent& pre,
                                       const engine::SceneEvent& after) {
  grapObj.type = type;
  grapObj.target = obj;
  grapObj.preAction = pre;
  grapObj.afterAction = after;
  // Without a holder there is nothing to carry it: parenting to none would make it a scene root.
  if (GameObject* holder = targetHolder.Get(); obj && holder) obj->transform().SetParent(holder, true);
}

void RopeController::ClearGrap() {
  if (!isBack) grapObj = ThiefGrap{};
}

// ---- the release ----------------------------------------------------------------------------------

void RopeController::OnPointerUp() {
  if (!built_ || LevelDone() || isBack || isHit) return;
  isMoving = isStretch = false;
  if (positions.size() < 2) return;
  const Vec2 head = HeadPosition();
  // With a limit, some length must be left over: a rope of exactly maxRopeLength does not connect.
  const bool connected = atTheEndPos && (!isLimitRope || maxRopeLength - GetRopeLength() > 0);
  if (!connected) {
    positions.back() = head;
    SetLinePoint(positions.size() - 1, head);
    SetRopeCollisition();
    return;
  }
  while (Uncollision(head)) {
  }
  positions.back() = head;
  SetLinePoint(positions.size() - 1, head);
  SetRopeCollisitionImmediateRotate();
  if (callback) {
    // Moved out and cleared before it runs, so a callback that installs a new one does not have it
    // wiped afterwards.
    auto once = std::move(callback);
    callback = nullptr;
    once();
  }
  idleTimer = 5;
  hideTimer = 4;
  engine::Log::Debug(engine::LogLevel::Info, "Rope Length : " + std::to_string(GetRopeLength()));
  if (!grapObj.target) return;
  // A Static target stays put and the thief travels to it; with other types the hand comes back.
  if (grapObj.type == GrapType::Static) MoveFoward();
  else HandBack(false);
}

void RopeController::HandBack(bool isLose) {
  if (isBack) return;
  // Set before the coroutine starts, so a second release or call cannot start another journey on
  // the same `positions`.
  isBack = true;
  StartCoroutine(DoHandBack(isLose));
}

void RopeController::MoveFoward() {
  if (isBack) return;
  isBack = true;
  StartCoroutine(DoMoveFoward());
}

// Reels the head back point by point through the bends to oldHandpos, then settles the outcome. A
// hit during the return still brings the hand home but skips the closing event.
engine::Routine RopeController::DoHandBack(bool isLose) {
  engine::Log::Debug(engine::LogLevel::Info, "Hand is Back");
  carried_.Reset();
  if (grapObj.target && !isHit) {
    if (grapObj.type == GrapType::Follow) {
      if (GameObject* holder = targetHolder.Get()) {
        GameObject* target = grapObj.target.Get();
        target->transform().SetParent(holder, true);
        carried_ = target;
      }
      if (SoundManager* s = Sound()) s->PlaySFX(correct, 1, 0);
    }
    grapObj.preAction.Invoke();
  }
  if (isLose)
    if (ThiefControll* t = thief.Get()) t->ChangeToStealLose();
  SetRopeColor(unConnectColor);
  SetHeadTrigger(true);
  co_await engine::NextPhysicsStep{};

  while (positions.size() >= 2) {
    const size_t k = positions.size() - 1;
    if (Same(positions[k], oldHandpos)) {
      SetLinePoint(k, positions[k]);
      nodes.clear();
      co_await engine::WaitForSecondsRealtime{0.2f};
      break;
    }
    // The next bend toward the root is the goal; once only the root and head remain, the goal is
    // the hand's starting place rather than the root. speedBack is a distance per physics step and
    // is not scaled by time.
    const Vec2 goal = positions.size() > 2 ? positions[k - 1] : oldHandpos;
    const Vec2 p = MoveTowards(positions[k], goal, speedBack);
    Rigidbody2D* head = ropeHead.Get();
    if (head) {
      FaceHandPicture(p - head->position());
      head->MovePosition(p);
    }
    positions[k] = p;
    if (GameObject* h = ropeHeadTrans.Get()) SetLinePoint(k, h->transform().position().xy());
    // Looked up again after each wait because the object may be gone by then; zeroing its local
    // position keeps it on the holder.
    if (GameObject* c = carried_.Get()) c->transform().localPosition = {0, 0, 0};
    // On reaching a bend point the head entry is dropped and that point becomes the new end, so
    // four points become three.
    if (positions.size() > 2 && Same(p, positions[k - 1])) {
      positions.pop_back();
      SetLineCount(positions.size());
    }
    SetupRopeTrigger();
    co_await engine::NextPhysicsStep{};
  }

  if (!isHit) {
    // A copy, because the MultiTouch branch blanks grapObj while the closing event still has to
    // fire.
    const ThiefGrap done = grapObj;
    if (done.type == GrapType::MultiTouch) {
      // Reopens the rope to the finger, so a MultiTouch hand can set out again.
      isBack = false;
      // Home again: the target it brought back must not fire on the next release.
      grapObj = ThiefGrap{};
    }
    if (done.type == GrapType::MultiObject) {
      GameObject* holder = targetHolder.Get();
      ThiefControll* t = thief.Get();
      int32_t held = holder ? static_cast<int32_t>(holder->transform().childCount()) : 0;
      // The number of children on the holder must equal the thief's `objs`: bringing back two when
      // three are needed loses the level and skips the closing event.
      if (held != (t ? t->objs : 0)) {
        if (t) t->DoLose();
        co_return;
      }
    }
    done.afterAction.Invoke();
  }
  co_await engine::NextFrame{};
}

// The mirror of DoHandBack: the head stays and the root travels toward it, with the thief's first
// child hanging from the root.
engine::Routine RopeController::DoMoveFoward() {
  engine::Log::Debug(engine::LogLevel::Info, "MoveFoward");
  if (grapObj.target) grapObj.preAction.Invoke();
  ThiefControll* t = thief.Get();
  if (t) t->ChangeToFlyMode();
  // Kept as a handle because the object may disappear while the coroutine waits.
  engine::Handle<GameObject> body = t && t->transform().childCount() > 0 ? t->transform().GetChild(0) : nullptr;
  SetRopeColor(unConnectColor);
  SetHeadTrigger(true);
  if (!positions.empty()) positions.back() = HeadPosition();

  while (positions.size() >= 2) {
    const Vec2 headAt = ropeHeadTrans ? ropeHeadTrans->transform().position().xy() : positions.back();
    if (Same(positions[0], headAt)) {
      nodes.clear();
      co_await engine::WaitForSeconds{0.2f};
      break;
    }
    const Vec2 v = MoveTowards(positions[0], positions.size() > 2 ? positions[1] : headAt, speedBack);
    if (GameObject* b = body.Get()) {
      // Rotation comes before the arm is read, because turning the body moves the arm. The shift
      // then puts the arm on the new root. A step of no length has no direction and leaves the
      // rotation alone.
      if (Vec2 up = v - positions[0]; up.Length() > 1e-6f) b->transform().SetRotation(RotationForUp(up));
      // The thief hangs from the rope by his arm: that bone rides on the rope's first point.
      if (ThiefControll* owner = thief.Get()) {
        Vec3 arm = owner->GetBornArmPos();
        if (arm.xy() != Vec2{}) b->transform().Translate(Vec3{v - arm.xy(), 0});
      }
    }
    positions[0] = v;
    SetLinePoint(0, v);
    if (positions.size() > 2 && Same(positions[1], positions[0])) {
      // Here the rope shortens at the front, so the line must lose its first point as well;
      // lowering the count, as DoHandBack does, would cut off the head's end instead.
      positions.erase(positions.begin());
      if (engine::LineRenderer* l = ropeLine.Get(); l && !l->positions.empty()) l->positions.erase(l->positions.begin());
    }
    SetupRopeTrigger();
    co_await engine::NextPhysicsStep{};
  }
  // A flight that an obstacle stopped on the way has lost; it does not win on arrival.
  if (!isHit) grapObj.afterAction.Invoke();
  co_await engine::NextFrame{};
}

// ---- the rest -------------------------------------------------------------------------------------

void RopeController::HideAll() {
  // Hides the head and the line but leaves `positions`, the colliders and running coroutines as
  // they are.
  if (GameObject* h = ropeHeadTrans ? ropeHeadTrans.Get() : (ropeHead ? ropeHead->gameObject() : nullptr))
    h->SetActive(false);
  if (engine::LineRenderer* l = ropeLine.Get()) l->SetEnabled(false);
}

// Besides returning the sum, this refreshes currentRopeLength.
float RopeController::GetRopeLength() {
  float sum = 0;
  for (size_t i = 1; i < positions.size(); ++i) sum += Vec2::Distance(positions[i - 1], positions[i]);
  currentRopeLength = sum;
  return sum;
}

float RopeController::GetStaticRopeLength() {
  float sum = 0;
  // Leaves out the last segment, the one the finger is stretching: four points give the first two
  // of three lengths, and two points give 0. Writing i + 1 avoids an unsigned wrap on an empty
  // rope.
  for (size_t i = 1; i + 1 < positions.size(); ++i) sum += Vec2::Distance(positions[i - 1], positions[i]);
  return sum;
}

// A rope of fewer than two points passes; otherwise it must be strictly shorter than the maximum.
bool RopeController::CheckRopeLength() { return positions.size() < 2 || GetRopeLength() < maxRopeLength; }

// The sign tells which way the first segment leaves the root: negative is left, and 0 means
// vertical or no rope.
float RopeController::Dir() { return positions.size() < 2 ? 0 : positions[1].x - positions[0].x; }

void RopeController::RemoveRope(std::function<void(bool)> action) {
  actionnn = std::move(action);
  StartCoroutine(SpiderManMove());
}

// Shortens nothing itself: it waits until the line is down to two points, or has no renderer, and
// then reports true.
engine::Routine RopeController::SpiderManMove() {
  while (true) {
    engine::LineRenderer* l = ropeLine.Get();
    if (!l || l->positionCount() <= 2) break;
    co_await engine::NextFrame{};
  }
  if (actionnn) actionnn(true);
}

// ---- the small components -------------------------------------------------------------------------

void RopeHead::Reflect(engine::TypeBuilder<RopeHead>& t) { t.Field("ropeController", &RopeHead::ropeController); }
FILCH_REGISTER(RopeHead)

RopeController* RopeHead::Rope() {
  // Searches the parents on first use and keeps the result; while none is found, it searches again
  // on the next event.
  if (!ropeController) ropeController = gameObject()->GetComponentInParent<RopeController>();
  return ropeController.Get();
}

void RopeHead::OnTriggerEnter(Collider2D* other) {
  if (RopeController* r = Rope()) r->OnHeadTrigger(other);
}
void RopeHead::OnTriggerStay(Collider2D* other) {
  // Reported on stay as well, so a connection that an exit has cleared can be made again while the
  // head still touches something.
  if (RopeController* r = Rope()) r->OnHeadTrigger(other);
}
void RopeHead::OnTriggerExit(Collider2D* other) {
  if (RopeController* r = Rope()) r->OnHeadUntrigger(other);
}

void Obstance::Reflect(engine::TypeBuilder<Obstance>& t) { t.Field("ropeController", &Obstance::ropeController); }
FILCH_REGISTER(Obstance)

void Obstance::Start() {
  if (!ropeController) ropeController = engine::Engine::Current().FindObjectOfType<RopeController>();
}

void Obstance::OnCollisionEnter(const engine::Collision2D& c) {
  Collider2D* other = c.collider.Get();
  // The tag is matched exactly as spelled; objects carrying it are taken for the rope's segment
  // and others are ignored.
  if (!other || !other->gameObject()->CompareTag("RopCollider")) return;
  // A rope built after this obstacle started is the one whose segment just hit it.
  if (!ropeController) ropeController = other->gameObject()->GetComponentInParent<RopeController>();
  if (RopeController* r = ropeController.Get()) r->OnRopeCollider(c, gameObject());
}

void RopeMove::Reflect(engine::TypeBuilder<RopeMove>& t) { t.Field("ropeController", &RopeMove::ropeController); }
FILCH_REGISTER(RopeMove)

void RopeMove::OnPointerDown() {
  // Does no search of its own, unlike RopeHead, so ropeController must be set beforehand for the
  // finger to reach the rope.
  if (RopeController* r = ropeController.Get()) r->OnPointerDown();
}
void RopeMove::OnPointerUp() {
  if (RopeController* r = ropeController.Get()) r->OnPointerUp();
}

void RopeLine::Reflect(engine::TypeBuilder<RopeLine>&) {}
FILCH_REGISTER(RopeLine)

}  // namespace game
