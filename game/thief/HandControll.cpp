/*
 * Steers a stretching arm drawn as a polyline: point 0 is the root, the last point is the hand,
 * and those between are corners bent round obstacles. Update turns touches into velocity for the
 * hand's body, while VaCham adds corners and GoRoi removes them. Letting go over a prize starts a
 * retraction, which either reels the hand home or pulls the thief to the hand, then reports the
 * result through events. isBack takes control from the touch code, isStop ends the reeling loops
 * early, and retraction_ holds the routine that is moving the arm's points.
 */
#include "game/thief/HandControll.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/app/Controller.h"
#include "game/common/MyDebug.h"
#include "game/audio/PlaySfx.h"
#include "game/level/AnimControll.h"
#include "game/level/WinLoseController.h"
#include "game/thief/Grab.h"
#include "game/thief/MoveObject.h"
#include "game/thief/Props.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr float kCornerSpacing = 0.15f;  // a hit this close to the last corner is no new corner
// Closer to its goal than this the hand is stopped; at constant speed it would overshoot and
// shake.
constexpr float kDeadZone = 0.2f;
// Degrees between the two arm pieces at a corner, where 180 is straight. From this value up GoRoi
// keeps the corner, as the bend is too slight to tell its side.
constexpr float kNoUnwrapAngle = 170;
constexpr float kHoldOffset = 0.12f;  // from the hand's centre toward its fingers
constexpr float kScreenMargin = 0.25f;  // the whole hand stays in view, not just its centre
// A resting hand this far from the finger points at it: the hand follows the finger's moves from
// where it is, and this shows where the finger is taken to be.
constexpr float kPointAtFinger = 0.35f;

// The reeling loops end on this test, so it allows for rounding instead of asking for exact
// equality.
bool Same(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-5f; }

// Unsigned, from 0 to 180 degrees; a vector of almost no length gives 0. The clamp matters because
// rounding can push the cosine just past 1, where acos returns NaN.
float Angle(Vec3 a, Vec3 b) {
  float la = a.Length(), lb = b.Length();
  if (la < 1e-15f || lb < 1e-15f) return 0;
  float c = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * 57.29578f;
}

std::string Text(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// A carried prize stops its mover, so it comes home with the hand.
void StopCarrier(HandGrap* prize) {
  if (MoveObject* m = prize ? prize->move.Get() : nullptr) m->speed = 0;
}

}  // namespace

// ---- outline -------------------------------------------------------------------------------------

void SpriteOutline::Reflect(engine::TypeBuilder<SpriteOutline>& t) {
  t.Field("color", &SpriteOutline::color)
      .Field("_outlineSize", &SpriteOutline::_outlineSize)
      .Method("UpdateOutline", &SpriteOutline::UpdateOutline);
}
FILCH_REGISTER(SpriteOutline)

engine::SpriteRenderer* SpriteOutline::Sprite() {
  if (!sprite_) sprite_ = gameObject()->GetComponent<engine::SpriteRenderer>();
  return sprite_.Get();
}

void SpriteOutline::OnEnable() {
  if (engine::SpriteRenderer* s = Sprite()) {
    // Keeps the renderer's earlier outline state for OnDisable to put back.
    preOutline_ = s->outline;
    s->outline = true;
  }
  UpdateOutline(_outlineSize);
}

void SpriteOutline::OnDisable() {
  if (engine::SpriteRenderer* s = Sprite()) s->outline = preOutline_;
}

// The size goes to the renderer and not into _outlineSize, so disabling and enabling the component
// brings back the configured size.
void SpriteOutline::UpdateOutline(float size) {
  engine::SpriteRenderer* s = Sprite();
  if (!s) return;
  s->SetFloat("_OutlineSize", size);
  s->SetColorProperty("_OutlineColor", color);
}

// ---- hand ----------------------------------------------------------------------------------------

void HandControll::Reflect(engine::TypeBuilder<HandControll>& t) {
  t.Field("TouchOnly", &HandControll::TouchOnly)
      .Field("reverse", &HandControll::reverse)
      .Field("requireObj", &HandControll::requireObj)
      .Field("handPos", &HandControll::handPos)
      .Field("OriginalHandPos", &HandControll::OriginalHandPos)
      .Field("line", &HandControll::line)
      .Field("startClick", &HandControll::startClick)
      .Field("endClick", &HandControll::endClick)
      .Field("ani", &HandControll::ani)
      .Field("hand", &HandControll::hand)
      .Field("handStreSFx", &HandControll::handStreSFx)
      .Field("velo", &HandControll::velo)
      .Field("speed", &HandControll::speed)
      .Field("handSc", &HandControll::handSc)
      .Field("IdleAnimName", &HandControll::IdleAnimName)
      .Field("lineCol", &HandControll::lineCol)
      .Field("gameplay", &HandControll::gameplay)
      .Field("DrawSpeed", &HandControll::DrawSpeed)
      .Field("isBack", &HandControll::isBack)
      .Field("isStop", &HandControll::isStop)
      .Field("Oldpos", &HandControll::Oldpos)
      .Field("target", &HandControll::target)
      .Field("GrapBackSFx", &HandControll::GrapBackSFx)
      .Field("shade", &HandControll::shade)
      .Field("onWin", &HandControll::onWin)
      .Field("onLose", &HandControll::onLose)
      .Field("handBack", &HandControll::handBack)
      .Field("grapBack", &HandControll::grapBack)
      .Field("handBackAnim", &HandControll::handBackAnim)
      .Field("flybackanim", &HandControll::flybackanim)
      .Field("lowestHand", &HandControll::lowestHand)
      .Method("HandBack", &HandControll::HandBack)
      .Method("StopHand", &HandControll::StopHand)
      .Method("PauseHand", &HandControll::PauseHand)
      .Method("PauseH", &HandControll::PauseH)
      .Method("ResumeHand", &HandControll::ResumeHand)
      .Method("EndGame", &HandControll::EndGame)
      .Method("hideHand", &HandControll::hideHand)
      .Method("setHandback", &HandControll::setHandback)
      .Method("getBack", &HandControll::getBack)
      .Method("CheckMulti", &HandControll::CheckMulti);
}
FILCH_REGISTER(HandControll)

float HandControll::SignedAngleFromDown(Vec3 d) {
  // The hand's fingers point along its local down axis, so this is the rotation that aims them
  // along d: (0, -1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90. A zero direction gives 0.
  Vec3 flat{d.x, d.y, 0};
  if (flat.Length() < 1e-5f) return 0;
  float a = Angle(flat, Vec3{0, -1, 0});
  return d.x < 0 ? -a : a;
}

engine::GameObject* HandControll::HandObject() const {
  engine::Rigidbody2D* b = handPos.Get();
  return b ? b->gameObject() : nullptr;
}

engine::Collider2D* HandControll::HandCollider() const {
  engine::GameObject* h = HandObject();
  return h ? h->GetComponent<engine::Collider2D>() : nullptr;
}

int32_t HandControll::pointCount() const {
  engine::LineRenderer* l = line.Get();
  return l ? l->positionCount() : 0;
}

// Point and its two setters use the line without a null check, so callers must already know it
// exists, as Update does through its early return.
Vec3 HandControll::Point(int32_t i) const { return line.Get()->GetPosition(i); }
void HandControll::SetPoint(int32_t i, Vec3 p) { line.Get()->SetPosition(i, p); }
void HandControll::SetPointCount(int32_t n) { line.Get()->SetPositionCount(n); }

// Moves one point by at most step and keeps the collider in line with it. The result compares
// against the goal as it was passed in, which lets a loop finish a corner that moves afterwards.
bool HandControll::StepPoint(int32_t i, Vec3 goal, float step) {
  SetPoint(i, Vec3::MoveTowards(Point(i), goal, step));
  RebuildCollider();
  return Same(Point(i), goal);
}

void HandControll::SetArmColor(engine::Color c) {
  if (engine::LineRenderer* l = line.Get()) l->SetColors(c, c);
}

void HandControll::RebuildCollider() {
  engine::LineRenderer* l = line.Get();
  if (!l) return;
  // The public copy is refreshed even when there is no edge collider to update.
  points = l->positions;
  engine::EdgeCollider2D* edge = lineCol.Get();
  if (!edge) return;
  // Edge points are relative to this object while line points are in world space: with the object
  // at (1, 2), an arm point at (3, 2) becomes (2, 0).
  Vec3 own = transform().position();
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (const Vec3& p : points) pts.push_back({p.x - own.x, p.y - own.y});
  edge->SetPoints(pts);
}

void HandControll::Start() {
  if (started_) return;
  started_ = true;
  if (!line) line = gameObject()->GetComponent<engine::LineRenderer>();
  if (!lineCol) lineCol = gameObject()->GetComponent<engine::EdgeCollider2D>();
  // Retraction turns the hand into a trigger; this is the value DoHandBack restores when play
  // resumes.
  if (engine::Collider2D* c = HandCollider()) handTrigger_ = c->isTrigger;
  engine::LineRenderer* l = line.Get();
  engine::GameObject* root = OriginalHandPos.Get();
  if (!l || !root) {
    engine::Log::Error("HandControll on " + gameObject()->name + " needs its arm line and OriginalHandPos");
    return;
  }
  Vec3 p = root->transform().position();
  // The rest of the code counts on two points at least, root and hand. Both begin at the root, so
  // the arm starts with no length.
  if (l->positionCount() < 2) l->SetPositionCount(2);
  SetPoint(0, p);
  SetPoint(1, p);
  if (engine::GameObject* h = HandObject()) h->transform().SetPosition(p);
  RebuildCollider();
  dir = Point(1) - Point(0);
}

void HandControll::Update() {
  engine::Rigidbody2D* body = handPos.Get();
  if (!body || !line || !OriginalHandPos) return;
  engine::Input& in = engine::Engine::Current().input();
  if (isBack) {
    // The reeling routines place the hand themselves, and leftover velocity would pull it off
    // their path.
    body->velocity = {};
  } else {
    if (in.touchCount() > 0) {
      // Corners are settled before the touch is handled, so the point count read below already
      // includes any change.
      VaCham();
      const engine::Touch& touch = in.GetTouch(0);
      engine::Camera* cam = engine::Camera::main();
      Vec3 finger = cam ? cam->ScreenToWorldPoint(Vec3{touch.position}) : Vec3{touch.position};
      Vec2 b = body->position();
      Vec3 bodyAt{b.x, b.y, 0};
      int32_t n = pointCount();
      switch (touch.phase) {
        case engine::TouchPhase::Began: {
          Controller* ctrl = Controller::Instance();
          if (ctrl && (ctrl->IsPointerOverUIObject() || ctrl->isStamping())) break;
          // A touch that lands on a draggable piece moves the piece, not the hand.
          if (engine::Physics2D::OverlapPoint(finger.xy(), engine::LayerMask::GetMask({"Draggable"}))) break;
          // So does one on a piece that is solid to the arm, on the obstacles' layer.
          if (OnDraggablePiece(finger.xy())) break;
          // Must come before the offset is taken, because it may move the tip to where the idle
          // animation shows the hand.
          CheckFirstTouch();
          Vec3 tip = Point(pointCount() - 1);
          // The drag is relative to where the finger landed. With the tip at (2, 1) and the finger
          // at (5, 3) the offset is (-3, -2), so a finger moved to (6, 3) sends the hand toward
          // (3, 1) and not to the finger itself.
          offset = {tip.x - finger.x, tip.y - finger.y, tip.z};
          startClick.Invoke();
          move = sound = true;
          // Rotation is frozen between gestures and has to be released before the hand can turn.
          body->constraints = engine::RigidbodyConstraints2D::None;
          if (Vec3{offset.x, offset.y, 0}.Length() > kPointAtFinger) body->MoveRotation(SignedAngleFromDown(finger - bodyAt));
          break;
        }
        case engine::TouchPhase::Moved: {
          if (!move) break;
          // Armed by Began and cleared here, so the stretch sound plays once per gesture, at the
          // first movement.
          if (sound) {
            if (PlaySfx* s = handStreSFx.Get()) s->PlaySFX(0);
            sound = false;
          }
          startClick.Invoke();
          body->constraints = engine::RigidbodyConstraints2D::None;
          poss = KeepInPlay(finger + offset);
          Vec3 handAt = HandObject()->transform().position();
          oldpos2 = oldP = handAt;
          // A goal at the exact origin stands for no goal. Otherwise a goal 0.3 away moves the
          // hand, while one 0.1 away stops it and leaves it merely pointing at the finger.
          if (!(poss == Vec3{}) && Vec3::Distance(poss, bodyAt) > kDeadZone) {
            body->MoveRotation(SignedAngleFromDown(poss - handAt));
            Vec3 u = (poss - handAt).Normalized();
            // The direction is normalised first, so the hand moves at the same pace however far
            // the finger is ahead.
            body->velocity = Vec2{u.x, u.y} * speed;
          } else {
            body->velocity = {};
            if (Vec3::Distance(finger, handAt) > kPointAtFinger) body->MoveRotation(SignedAngleFromDown(finger - handAt));
          }
          // The tip takes the body's real position, not the goal, so the arm stops with the hand
          // when something blocks it.
          SetPoint(n - 1, bodyAt);
          RebuildCollider();
          break;
        }
        case engine::TouchPhase::Stationary: {
          // A touch that began over the UI or a stamp is no gesture: the hand stays put.
          if (move && !(poss == Vec3{}) && Vec3::Distance(poss, bodyAt) > kDeadZone) {
            Vec3 u = (poss - HandObject()->transform().position()).Normalized();
            body->velocity = Vec2{u.x, u.y} * speed;
          } else {
            body->velocity = {};
            if (move && Vec3::Distance(finger, bodyAt) > kPointAtFinger) body->MoveRotation(SignedAngleFromDown(finger - bodyAt));
          }
          // Clears spin picked up from contacts, which would turn the hand while the finger rests.
          body->angularVelocity = 0;
          SetPoint(n - 1, bodyAt);
          break;
        }
        case engine::TouchPhase::Ended:
          offset = {};
          body->velocity = {};
          if (move) {
            // Letting go over a prize brings it home. Otherwise the hand stays out where it is and
            // the next touch carries on from there.
            if (grabbed) StartRetraction();
            else body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
          }
          move = false;
          break;
        // Leaves move set, so the branch for no touches finishes the gesture once the touch is
        // gone.
        case engine::TouchPhase::Canceled:
          break;
      }
    } else {
      body->velocity = {};
      if (!move) body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
      // Reached with move still set when the touch vanished without an Ended phase; the gesture is
      // closed as if the finger had been lifted.
      if (move) {
        if (grabbed && !isBack) StartRetraction();
        move = false;
      }
    }
    HandScript* hs = handSc.Get();
    // A retraction begun above may have set isBack by now and then owns the points, hence the
    // second test. During solid contact the tip is left as it is.
    if (!isBack && (!hs || !hs->onTouch)) SetPoint(pointCount() - 1, HandObject()->transform().position());
  }
  // The root follows the thief's own movement until a reeling routine takes over.
  if (!isBack) SetPoint(0, OriginalHandPos.Get()->transform().position());
}

void HandControll::StartRetraction() {
  // Both routines shorten the same point list, so an earlier one must end before the next begins.
  if (retraction_) StopCoroutine(retraction_);
  retraction_ = StartCoroutine(reverse ? GetToHandPos() : BackToOldPos());
}

void HandControll::CheckFirstTouch() {
  AnimControll* a = ani.Get();
  engine::GameObject* h = HandObject();
  // In the idle animation the visible hand is drawn by the skeleton, so the hand object is moved
  // onto its last arm bone and turned along it. In other states the object is already where the
  // drag should start.
  if (!a || !h || !a->checkAni(IdleAnimName)) return;
  Vec3 r5 = a->GetBonePos("r_arm5");
  Vec3 r4 = a->GetBonePos("r_arm4");
  h->transform().SetRotation(SignedAngleFromDown(r5 - r4));
  h->transform().SetPosition(r5);
  SetPoint(pointCount() - 1, h->transform().position());
}

void HandControll::VaCham() {
  if (isBack) return;
  engine::Rigidbody2D* body = handPos.Get();
  int32_t n = pointCount();
  if (!body || n < 2) return;
  Vec3 a = Point(n - 1), b = Point(n - 2);
  dir = b - a;
  // Looks back from the hand along the last arm piece. A hit means an obstacle now lies across
  // that piece and the arm has to bend there.
  ray1 = engine::Physics2D::Raycast(body->position(), Vec2{dir.x, dir.y}, (a - b).Length(), gameplay);
  if (engine::Collider2D* hit = ray1.collider.Get()) {
    MyDebug::Log("hit sth");
    Vec2 c = hit->bounds().ClosestPoint(ray1.point);
    contact = {c.x, c.y, 0};
    // The ray ends at the previous corner, which lies on an obstacle's edge itself; without this
    // test the same corner would be added again and again.
    if (Vec3::Distance(Point(n - 2), contact) > kCornerSpacing) {
      // The tip becomes the corner and a new tip is appended: root, tip turns into root, contact,
      // contact, and then the last one is moved to the body.
      SetPoint(n - 1, contact);
      MyDebug::LogError(Text(contact) + "  near");
      PlusCount();
      // Read again because PlusCount may have cut the arm back to two points.
      currentPoint = pointCount();
      Vec2 p = body->position();
      SetPoint(currentPoint - 1, {p.x, p.y, 0});
      engine::GameObject* obstacle = hit->gameObject();
      // Tested before the obstacle is added below, or it would find itself in the list and never
      // light up.
      if (!InObj(obstacle)) SetOutline(obstacle, 5);
      // Every corner on a moving obstacle rides with it, a second wrap round the same post too.
      if (MoveObject* mover = obstacle->GetComponent<MoveObject>()) mover->AddPoint(currentPoint - 2, contact, line.Get());
      Obj.emplace_back(obstacle);
    }
  }
  GoRoi();
}

void HandControll::GoRoi() {
  int32_t n = pointCount();
  // Below three points there is no corner to undo.
  if (isBack || n < 3 || Obj.empty()) return;
  Vec3 p1 = Point(n - 1), p2 = Point(n - 2), p3 = Point(n - 3);
  Vec3 u = p1 - p2, w = p3 - p2;
  engine::GameObject* obstacle = Obj.back().Get();
  bool unwrap;
  if (obstacle) {
    Vec3 c = obstacle->transform().position();
    // A point just inside the bend, on the side the arm currently folds toward.
    oldpos2 = p2 + (u.Normalized() + w.Normalized()) * 0.05f;
    float a1 = Angle(u, w);
    float a2 = Angle(c - p3, p2 - p3);
    float a3 = Angle(oldpos2 - p3, c - p3);
    // Seen from p3, a wrapped obstacle lies on the inner side of the bend. Take p3 (0, 0), corner
    // (2, 0) and centre (2, -0.5), so a2 is 14 degrees. With the hand at (3, -2) the inner point
    // lies below the corner, a3 is about 12.7 and the corner stays. With the hand at (3, 2) it
    // lies above, a3 is about 15.3 and the corner goes.
    unwrap = a1 < kNoUnwrapAngle && a2 < a3;
  } else {
    unwrap = true;  // nothing left to bend around
  }
  if (!unwrap) return;
  MyDebug::LogError("go roi");
  // Shrinking drops the old tip, so its saved position is written over the corner that has become
  // the last point.
  SetPointCount(n - 1);
  SetPoint(n - 2, p1);
  Obj.pop_back();
  if (obstacle && !InObj(obstacle)) SetOutline(obstacle, 0);
}

void HandControll::PlusCount() {
  int32_t n = pointCount() + 1;
  SetPointCount(n);
  // The new slot starts as a copy of the tip, so the line does not jump before the caller sets it.
  SetPoint(n - 1, Point(n - 2));
  if (n == kRedPoints) SetArmColor(kRed);
  if (n > kMaxPoints) {
    SetPointCount(2);
    Vec2 p = handPos.Get()->position();
    SetPoint(1, {p.x, p.y, 0});
    SetArmColor(hand);
  }
}

bool HandControll::InObj(const engine::GameObject* obstacle) const {
  return std::any_of(Obj.begin(), Obj.end(), [&](const auto& h) { return h.Get() == obstacle; });
}

void HandControll::SetOutline(engine::GameObject* obstacle, float size) {
  if (!obstacle) return;
  if (auto* o = obstacle->GetComponent<SpriteOutline>()) o->UpdateOutline(size);
}

void HandControll::ClearOutlines() {
  for (const auto& h : Obj) SetOutline(h.Get(), 0);
}

// The entry is removed before the test, so an outline lasts as long as another corner uses the
// obstacle. With the same post listed twice, the first drop keeps it lit and the second clears it.
void HandControll::DropLastObstacle() {
  if (Obj.empty()) return;
  engine::GameObject* obstacle = Obj.back().Get();
  Obj.pop_back();
  if (obstacle && !InObj(obstacle)) SetOutline(obstacle, 0);
}

bool HandControll::OnDraggablePiece(Vec2 at) {
  // Looks at all colliders under the point, since a piece may lie beneath something else.
  for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(at))
    if (c->gameObject()->GetComponent<DragableInf>()) return true;
  return false;
}

Vec3 HandControll::KeepInPlay(Vec3 goal) const {
  Vec3 out = goal;
  // The floor is applied before the screen limits, so the screen wins where they disagree.
  out.y = std::max(out.y, lowestHand);
  if (engine::Camera* cam = engine::Camera::main()) {
    const Vec3 c = cam->transform().position();
    const float halfH = cam->orthographicSize - kScreenMargin, halfW = cam->orthographicSize * cam->aspect() - kScreenMargin;
    // A view smaller than the margins would give clamp a lower bound above its upper one, which is
    // undefined. For a camera at the origin with size 5 and aspect 0.5 the limits are 2.25 across
    // and 4.75 up, so a goal of (4, 1) becomes (2.25, 1).
    if (halfH > 0 && halfW > 0) {
      out.x = std::clamp(out.x, c.x - halfW, c.x + halfW);
      out.y = std::clamp(out.y, c.y - halfH, c.y + halfH);
    }
  }
  return out;
}

void HandControll::FaceHand(Vec3 d) {
  if (engine::GameObject* h = HandObject()) h->transform().SetRotation(SignedAngleFromDown(d));
}

// Called by HandGrap throughout contact, so the colour follows the current state: cyan over a
// prize while the player steers, otherwise red for an arm with many points, otherwise the normal
// colour.
void HandControll::setStealMode(bool canGrap, HandGrap* obj) {
  grabbed = canGrap;
  stealObj = obj;
  if (canGrap && !isBack) SetArmColor(kCyan);
  else if (pointCount() >= kRedPoints) SetArmColor(kRed);
  else SetArmColor(hand);
}

// Checks direct children of the hand, which is where PickUp puts its loot.
bool HandControll::CheckMulti(engine::GameObject* obj) {
  engine::GameObject* h = HandObject();
  if (!h || !obj) return false;
  for (engine::GameObject* c : h->transform().children())
    if (c == obj) return true;
  return false;
}

void HandControll::PickUp() {
  HandGrap* g = stealObj.Get();
  engine::GameObject* h = HandObject();
  if (!g || !h) return;
  engine::GameObject* loot = g->gameObject();
  loot->transform().SetParent(h, true);
  // In the fist: the hand's fingers point along its local down axis.
  loot->transform().localPosition = Vec3{0, -kHoldOffset, 0};
  // Its trigger would otherwise keep reporting the hand; ReturnOldParent switches it back on.
  if (auto* col = loot->GetComponent<engine::Collider2D>()) col->SetEnabled(false);
  // Cleared so that the reeling loops call PickUp again just for a newly touched prize.
  stealObj = nullptr;
}

// Drops one prize where it is and ends the walk, because ReturnOldParent has just moved that child
// to another parent. DoHandBack calls this at each step, so several prizes fall one after another.
void HandControll::ReleaseHeld() {
  engine::GameObject* h = HandObject();
  if (!h) return;
  for (engine::GameObject* c : h->transform().children()) {
    if (auto* g = c->GetComponent<HandGrap>()) {
      g->ReturnOldParent(c->transform().position());
      return;
    }
  }
}

// Moves the body so that the arm's root lands on point 0. The root's local offset is scaled and
// rotated with the body, then subtracted: unrotated at scale 1, an offset of (0.2, 1) and a point
// 0 of (3, 4) put the body at (2.8, 3). Depth is kept.
void HandControll::PlaceThief() {
  AnimControll* a = ani.Get();
  engine::GameObject* root = OriginalHandPos.Get();
  if (!a || !root) return;
  engine::Transform& body = a->transform();
  Vec3 r = root->transform().localPosition;
  float rad = body.rotation() * 0.017453293f;
  Vec3 up{-std::sin(rad), std::cos(rad), 0}, right{std::cos(rad), std::sin(rad), 0};
  Vec3 s = body.localScale;
  Vec3 p0 = Point(0);
  Vec3 at = p0 - (up * (r.y * s.y) + right * (r.x * s.x));
  body.SetPosition({at.x, at.y, body.position().z});
}

// ---- routines ------------------------------------------------------------------------------------

engine::Routine HandControll::BackToOldPos() {
  // Reels the hand home along the arm: the last point walks to the one before it, is removed, and
  // so on until one piece is left, which then shrinks to the home position.
  engine::Rigidbody2D* body = handPos.Get();
  body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
  body->velocity = {};
  grapBack.Invoke();
  if (PlaySfx* s = GrapBackSFx.Get()) s->PlaySFX(0);
  if (engine::GameObject* t = target.Get()) t->SetActive(false);
  if (HandScript* hs = handSc.Get()) hs->SetGrapHand();
  // Set before the pause, so touches cannot steer the hand while it closes.
  isBack = true;
  co_await engine::WaitForSeconds{0.25f};

  MyDebug::LogError(stealObj ? stealObj.Get()->gameObject()->name : std::string("Null"));
  // Read after the pause, since trigger callbacks can change the target during it.
  if (grabbed && stealObj) {
    StopCarrier(stealObj.Get());
    if (!TouchOnly) PickUp();
    if (engine::Collider2D* c = HandCollider()) c->isTrigger = true;  // the way home passes through
  }
  // Distance per physics step: a DrawSpeed of 10 with a fixed step of 0.02 s moves 0.2 units.
  const float step = DrawSpeed * engine::Time::fixedDeltaTime();
  if (!TouchOnly) {
    while (pointCount() > 2 && !isStop) {
      int32_t k = pointCount() - 1;
      Vec3 a = Point(k - 1);
      // Points the fingers away from the corner ahead, so the hand travels home wrist first.
      FaceHand(Point(k) - a);
      // The corner is read afresh each step (a mover may carry it while the arm reels in), and
      // reaching it counts when it is reached, not after the mover has moved it on again.
      while (!Same(Point(k), Point(k - 1)) && !isStop) {
        const bool arrived = StepPoint(k, Point(k - 1), step);
        body->SetPosition(Point(k).xy());
        // Prizes touched on the way are collected too; their triggers set stealObj again after
        // PickUp clears it.
        if (stealObj) PickUp();
        co_await engine::NextPhysicsStep{};
        if (arrived) break;
      }
      DropLastObstacle();
      SetPointCount(pointCount() - 1);
    }
    Vec3 home = Oldpos ? Oldpos.Get()->transform().position() : Point(0);
    while (!Same(Point(1), home) && !isStop) {
      StepPoint(1, home, step);
      body->SetPosition(Point(1).xy());
      if (stealObj) PickUp();
      co_await engine::NextPhysicsStep{};
    }
  }
  body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
  // A stopped hand reports neither win nor loss, just endClick.
  if (isStop) {
    SetPoint(1, Point(0));
    endClick.Invoke();
    if (HandScript* hs = handSc.Get()) hs->SetGrapNor();
  } else {
    engine::GameObject* h = HandObject();
    // Compares for equality and counts direct children of the hand object, so anything else
    // parented there counts as loot. TouchOnly levels carry nothing and win on the touch itself.
    if ((h && static_cast<int32_t>(h->transform().childCount()) == requireObj) || TouchOnly) {
      StartCoroutine(OnWin());
    } else {
      // Home with less than the level asks for: the lose panel says so.
      if (auto* c = engine::Engine::Current().FindObjectOfType<WinLoseController>()) c->SetLoseReason("/LoseReason/Loot");
      handBack.Invoke();
      onLose.Invoke();
    }
  }
  ClearOutlines();
  co_await engine::NextFrame{};
}

// The reverse way home: the hand stays and the thief is drawn along the arm to it. Point 0 walks
// to point 1 and is then removed, with PlaceThief moving the body after it. Arrival leads to OnWin
// with no count of loot.
engine::Routine HandControll::GetToHandPos() {
  engine::Rigidbody2D* body = handPos.Get();
  body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
  body->velocity = {};
  if (engine::GameObject* s = shade.Get()) s->SetActive(false);
  if (PlaySfx* s = GrapBackSFx.Get()) s->PlaySFX(0);
  if (engine::GameObject* t = target.Get()) t->SetActive(false);
  if (HandScript* hs = handSc.Get()) hs->SetGrapHand();
  isBack = true;
  co_await engine::WaitForSeconds{0.25f};

  if (!flybackanim.empty())
    if (AnimControll* a = ani.Get()) a->SetAnimation(flybackanim);
  MyDebug::LogError(stealObj ? stealObj.Get()->gameObject()->name : std::string("Null"));
  if (grabbed) StopCarrier(stealObj.Get());
  const float step = DrawSpeed * engine::Time::fixedDeltaTime();
  while (pointCount() > 2 && !isStop) {
    Vec3 a = Point(1);
    FaceHand(Point(0) - a);
    while (!Same(Point(0), Point(1)) && !isStop) {
      const bool arrived = StepPoint(0, Point(1), step);
      PlaceThief();
      co_await engine::NextPhysicsStep{};
      if (arrived) break;
    }
    DropLastObstacle();
    // Copies all but the first point, so the corner just reached becomes the new root: root,
    // corner, hand turns into corner, hand.
    std::vector<Vec3> rest(line.Get()->positions.begin() + 1, line.Get()->positions.end());
    for (Vec3& p : rest) p.z = 0;
    line.Get()->SetPositions(std::move(rest));
    RebuildCollider();
  }
  if (AnimControll* a = ani.Get()) {
    float size = Angle(dir, Vec3{0, -1, 0});
    a->transform().SetRotation((Point(0) - Point(1)).x < 0 ? -size : size);
  }
  while (!isStop) {
    // Read afresh at each step, so the last stretch ends where the hand is now.
    Vec3 handAt = HandObject()->transform().position();
    if (Same(Point(0), handAt)) break;
    StepPoint(0, handAt, step);
    PlaceThief();
    co_await engine::NextPhysicsStep{};
  }
  if (isStop) {
    SetPoint(1, Point(0));
    endClick.Invoke();
    if (HandScript* hs = handSc.Get()) hs->SetGrapNor();
  } else {
    StartCoroutine(OnWin());
  }
  ClearOutlines();
  co_await engine::NextFrame{};
}

// Brings the hand home empty, dropping what it held. With resume the player gets control back and
// handBack fires; without it the level is lost through onLose.
engine::Routine HandControll::DoHandBack(bool resume) {
  engine::Rigidbody2D* body = handPos.Get();
  engine::GameObject* h = HandObject();
  body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
  body->velocity = {};
  if (!handBackAnim.empty())
    if (AnimControll* a = ani.Get()) a->SetAnimation(handBackAnim);
  ReleaseHeld();
  // Nothing can be touched on the way back; ResumeHand enables the collider again.
  if (engine::Collider2D* c = HandCollider()) c->SetEnabled(false);
  SetArmColor(hand);
  const float step = DrawSpeed * engine::Time::fixedDeltaTime();
  while (pointCount() > 2 && !isStop) {
    // Repeated because a setStealMode call during the way home may turn a long arm red.
    SetArmColor(hand);
    int32_t k = pointCount() - 1;
    Vec3 a = Point(k - 1);
    FaceHand(Point(k) - a);
    while (!Same(Point(k), Point(k - 1)) && !isStop) {
      const bool arrived = StepPoint(k, Point(k - 1), step);
      h->transform().SetPosition(Point(k));
      ReleaseHeld();
      co_await engine::NextPhysicsStep{};
      if (arrived) break;
    }
    DropLastObstacle();
    SetPointCount(pointCount() - 1);
  }
  Vec3 home = Oldpos ? Oldpos.Get()->transform().position() : Point(0);
  while (!Same(Point(1), home) && !isStop) {
    SetArmColor(hand);
    StepPoint(1, home, step);
    h->transform().SetPosition(Point(1));
    ReleaseHeld();
    co_await engine::NextPhysicsStep{};
  }
  FaceHand(Point(1) - Point(0));
  body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
  if (resume) {
    // A grab retraction that was cut short left the hand a trigger; taking input again, it is solid.
    if (engine::Collider2D* c = HandCollider()) c->isTrigger = handTrigger_;
    // Control returns before the event, so listeners find the hand ready for input.
    ResumeHand();
    handBack.Invoke();
  } else {
    onLose.Invoke();
  }
}

engine::Routine HandControll::OnWin() {
  // Leaves the finished pose visible for a moment; endClick then goes out before onWin.
  co_await engine::WaitForSeconds{0.5f};
  if (engine::LineRenderer* l = line.Get()) l->SetEnabled(false);
  endClick.Invoke();
  onWin.Invoke();
}

engine::Routine HandControll::DelayHideHand() {
  co_await engine::WaitForSeconds{0.5f};
  if (engine::GameObject* h = HandObject()) h->SetActive(false);
  if (engine::LineRenderer* l = line.Get()) l->SetEnabled(false);
}

// ---- calls from other parts ----------------------------------------------------------------------

void HandControll::HandBack(bool resume) {
  // DoHandBack does not set this itself, so it is done here to stop Update from steering during
  // the way home.
  isBack = true;
  // Two routines stepping the same arm would walk stale indices past its end.
  if (retraction_) StopCoroutine(retraction_);
  retraction_ = StartCoroutine(DoHandBack(resume));
}

void HandControll::StopHand() {
  // The pair ends the loops of a running retraction and keeps touches out.
  isBack = isStop = true;
  if (engine::EdgeCollider2D* e = lineCol.Get()) e->SetEnabled(false);
  if (engine::Collider2D* c = HandCollider()) c->SetEnabled(false);
  ReleaseHeld();
  ClearOutlines();
  // The hand stays visible for half a second before it and the arm vanish.
  StartCoroutine(DelayHideHand());
}

// Freezes the arm as StopHand does, but leaves the hand visible, its colliders on and its loot
// held.
void HandControll::PauseHand() {
  isBack = isStop = true;
  ClearOutlines();
}

void HandControll::ResumeHand() {
  isBack = false;
  if (engine::Collider2D* c = HandCollider()) c->SetEnabled(true);
}

void HandControll::EndGame() { StartCoroutine(DelayHideHand()); }

// Hides arm and hand at once, where EndGame waits half a second first.
void HandControll::hideHand() {
  if (engine::LineRenderer* l = line.Get()) l->SetEnabled(false);
  if (engine::GameObject* h = HandObject()) h->SetActive(false);
}

}  // namespace game
