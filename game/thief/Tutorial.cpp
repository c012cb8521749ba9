/*
 * Runs the tutorial's pointers: one that is shown at a given place, one that travels a path of
 * points, and one that copies another object. The travelling one is a loop driven by Update: wait
 * out delay, grow to full size, move from point to point while stretching a line segment behind
 * it, swell during delay2, then shrink and fade until it starts over. Which stage runs follows
 * from the two delays, the scale and the distance to the last point, so the order of the tests in
 * Update matters.
 */
#include "game/thief/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"

#include <cmath>

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// Leaves out z, so points at different depths can still count as reached.
float PlanarDistance(Vec3 a, Vec3 b) { return Vec2::Distance(a.xy(), b.xy()); }

}  // namespace

// The turn in degrees that points an object's up axis along v: (0, 1) gives 0 and (1, 0) gives
// -90.
float UpRotation(Vec2 v) { return std::atan2(-v.x, v.y) * engine::kRad2Deg; }

// ---- HandTut -------------------------------------------------------------------------------------

void HandTut::Reflect(engine::TypeBuilder<HandTut>& t) {
  t.Method("SetUp", &HandTut::SetUp).Method("Hide", &HandTut::Hide);
}
FILCH_REGISTER(HandTut)

// Only the first enable: SetUp shows the pointer again, and that must not hide it.
void HandTut::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  // Claimed before the object is switched off, so the hidden pointer can still be found for SetUp.
  Singleton<HandTut>::Claim(this, SecondInstance::LastWins);
  gameObject()->SetActive(false);
}

void HandTut::SetUp(Vec3 pos) {
  transform().localPosition = pos;
  gameObject()->SetActive(true);
}

void HandTut::Hide() { gameObject()->SetActive(false); }

// ---- HandMove ------------------------------------------------------------------------------------

void HandMove::Reflect(engine::TypeBuilder<HandMove>& t) {
  t.Field("point", &HandMove::point)
      .Field("line", &HandMove::line)
      .Field("linepos", &HandMove::linepos)
      .Field("segment", &HandMove::segment)
      .Field("delay", &HandMove::delay)
      .Field("delay2", &HandMove::delay2)
      .Field("currentP", &HandMove::currentP);
}
FILCH_REGISTER(HandMove)

bool HandMove::Usable() const {
  // Two points make the shortest path. Update asks again each frame because a point may vanish,
  // and LocalOf and WorldOf use their points unchecked.
  if (point.size() < 2) return false;
  for (const auto& p : point)
    if (!p) return false;
  return static_cast<bool>(t);
}

// The pointer moves by local positions but segments are laid in world space, so the pointer and
// the points need a common parent for the two to agree.
Vec3 HandMove::LocalOf(size_t i) const { return point[i]->transform().localPosition; }
Vec3 HandMove::WorldOf(size_t i) const { return point[i]->transform().position(); }

engine::SpriteRenderer* HandMove::Segment(size_t j) const { return j < line.size() ? line[j].Get() : nullptr; }

void HandMove::Stretch(size_t j, Vec3 to) {
  engine::SpriteRenderer* s = Segment(j);
  if (!s || j >= point.size()) return;
  // Lays the sprite from point j to the given place by its middle: from (0, 0) to (3, 4) it is 5
  // long, turned about 53 degrees and centred on (1.5, 2).
  const Vec3 from = WorldOf(j);
  const Vec2 d = to.xy() - from.xy();
  const float length = d.Length();
  s->size = {length, kThickness};
  engine::Transform& st = s->transform();
  // Too short a stretch has no direction, so the old angle stays.
  if (length > 1e-6f) st.SetRotation(std::atan2(d.y, d.x) * engine::kRad2Deg);
  st.SetPosition({from.xy() + d * 0.5f, from.z});
}

void HandMove::SetAlphas(float a) {
  // Kept beside the sprites' own alpha so the fade can still end when there is no first segment.
  alpha_ = a;
  for (const auto& h : line)
    if (engine::SpriteRenderer* s = h.Get()) s->color.a = a;
}

void HandMove::FadeAlphas(float k) {
  alpha_ = engine::Lerp(alpha_, 0, k);
  for (const auto& h : line)
    if (engine::SpriteRenderer* s = h.Get()) s->color.a = engine::Lerp(s->color.a, 0, k);
}

void HandMove::Start() {
  main = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
  // Set ahead of the check below, since Usable fails without it.
  t = gameObject();
  if (!Usable()) {
    engine::Log::Warning("HandMove " + gameObject()->Path() + " needs two or more points, none of them missing; it stays still");
    return;
  }
  engine::Transform& tr = t->transform();
  tr.localPosition = LocalOf(0);
  // The difference runs backwards, so the up axis points away from the direction of travel.
  tr.SetRotation(UpRotation((LocalOf(0) - LocalOf(1)).xy()));
  tr.localScale = {0, 0, 0};
  for (size_t j = 0; j < line.size() && j < point.size(); ++j) {
    if (engine::SpriteRenderer* s = line[j].Get()) {
      s->transform().SetPosition(WorldOf(j));
      s->size = {0, kThickness};
    }
  }
}

void HandMove::Update() {
  if (!Usable()) return;
  engine::Transform& tr = t->transform();
  const size_t last = point.size() - 1;

  if (delay > 0) {
    for (const auto& h : line)
      if (engine::SpriteRenderer* s = h.Get()) s->size = {0, 0.03f};
    delay -= engine::Time::deltaTime();
    return;
  }

  if (PlanarDistance(tr.localPosition, LocalOf(last)) > kArrived) {
    SetAlphas(1);
    // Grows a tenth of the remaining way per frame, whatever the frame time; from zero it takes 38
    // frames to pass 0.98, and only then does the pointer move.
    if (tr.localScale.x < 0.98f) {
      tr.localScale = Vec3::Lerp(tr.localScale, {1, 1, 1}, 0.1f);
      return;
    }
    // Level data may start the path anywhere; a target past the end would read no point.
    if (currentP < 1 || static_cast<size_t>(currentP) > last) currentP = 1;
    const size_t to = static_cast<size_t>(currentP);
    const size_t j = to - 1;
    Stretch(j, tr.position());
    tr.SetRotation(UpRotation((LocalOf(j) - LocalOf(to)).xy()));
    if (PlanarDistance(tr.localPosition, LocalOf(to)) > kArrived)
      tr.localPosition = Vec3::MoveTowards(tr.localPosition, LocalOf(to), kStep);
    else
      ++currentP;
    return;
  }

  if (delay2 > 0) {
    delay2 -= engine::Time::deltaTime();
    // Each frame multiplies the scale by 1 + 0.1 * 0.08 = 1.008, a slow swell.
    tr.localScale = Vec3::Lerp(tr.localScale, tr.localScale * 1.1f, 0.08f);
    return;
  }
  tr.localScale = Vec3::Lerp(tr.localScale, {0, 0, 0}, 0.08f);
  FadeAlphas(0.08f);
  const engine::SpriteRenderer* first = Segment(0);
  // Alpha keeps 0.92 of itself per frame, so from 1 it drops below 0.02 after 47 frames.
  if ((first ? first->color.a : alpha_) < 0.02f) {
    if (engine::SpriteRenderer* s = Segment(static_cast<size_t>(currentP - 1))) s->size = {0, kThickness};
    tr.localPosition = LocalOf(0);
    tr.localScale = {0, 0, 0};
    currentP = 1;
    // Later rounds use these half seconds; the level's own delays count only for the first.
    delay = 0.5f;
    delay2 = 0.5f;
  }
}

// ---- hanfollow -----------------------------------------------------------------------------------

void hanfollow::Reflect(engine::TypeBuilder<hanfollow>& t) { t.Field("hand", &hanfollow::hand); }
FILCH_REGISTER(hanfollow)

void hanfollow::Update() {
  engine::GameObject* h = hand.Get();
  if (!h) return;
  // World position and rotation are copied, so the two need no common parent; scale is left alone.
  transform().SetPosition(h->transform().position());
  transform().SetRotation(h->transform().rotation());
}

}  // namespace game
