/*
 * Answers overlap and ray queries against the Box2D world and forwards the global physics
 * settings. A query first checks its numbers, then syncs the module, lets Box2D find candidate
 * fixtures, and filters these by layer, trigger setting and pending destruction. Fixtures are
 * folded into colliders, so a collider made of several pieces is reported once. Without a physics
 * module, queries come back empty and settings are read from the configured values.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsModule.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine::Physics2D {

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Collider2D* ColliderOf(const b2Fixture* f) {
  // The fixture's user data holds the address of its collider; the cast is there because
  // GetUserData is not a const method.
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The module, brought up to date; null when nothing in this engine has asked for physics yet.
PhysicsModule* Ready() {
  PhysicsModule* m = PhysicsModule::Find();
  if (m) m->Sync();
  return m;
}

bool Accepts(const PhysicsModule& m, const b2Fixture* f, uint32_t layerMask) {
  const Collider2D* c = ColliderOf(f);
  // Objects marked for destruction may still have fixtures in the world, but queries no longer see
  // them.
  if (!c || c->IsMarkedForDestruction() || c->gameObject()->IsMarkedForDestruction()) return false;
  if (f->IsSensor() && !m.queriesHitTriggers) return false;
  // The clamp keeps the shift below within 32 bits; a layer of 40 would count as 31.
  int layer = std::clamp(c->gameObject()->layer, 0, 31);
  return (layerMask >> layer) & 1u;
}

// The query shape as Box2D's distance routine takes it: the outline's points and a radius.
struct QueryShape {
  // Points are in world space, and `box` must enclose them along with the radius, since fixtures
  // outside it are not offered to the exact test.
  b2Vec2 points[4];
  int count = 0;
  float radius = 0;
  b2AABB box;
};

// Exact overlap of the query with one fixture: distance between the cores within the radii. Box2D's
// own test adds the polygon skin (a centimetre), which an overlap query must not.
bool Overlaps(const QueryShape& q, const b2Fixture* f) {
  const b2Shape* shape = f->GetShape();
  const b2Transform& xf = f->GetBody()->GetTransform();
  // Only a circle's radius is part of its real shape. A query circle of radius 0.5 overlaps a
  // circle of radius 1 when their centres are at most 1.5 apart.
  float otherRadius = shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0;
  for (int child = 0; child < shape->GetChildCount(); ++child) {
    b2DistanceInput in;
    in.proxyA.m_vertices = q.points;
    in.proxyA.m_count = q.count;
    in.proxyA.m_radius = 0;
    in.proxyB.Set(shape, child);
    // The query's points are already in world space, so only the fixture needs its body's
    // transform.
    in.transformA.SetIdentity();
    in.transformB = xf;
    in.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be zeroed before the call.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (out.distance <= q.radius + otherRadius) return true;
  }
  return false;
}

class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const PhysicsModule& m, const QueryShape& q, uint32_t mask, bool firstOnly, bool point)
      : m_(m), q_(q), mask_(mask), firstOnly_(firstOnly), point_(point) {}
  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(m_, f, mask_)) return true;
    Collider2D* c = ColliderOf(f);
    // Another piece of this collider has already hit, so the exact test can be skipped.
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    bool hit = point_ ? f->TestPoint(q_.points[0]) : Overlaps(q_, f);
    if (!hit) return true;
    found.push_back(c);
    // Returning false ends Box2D's search. With firstOnly the result is thus whichever match was
    // offered first, not the nearest one.
    return !firstOnly_;
  }
  std::vector<Collider2D*> found;

 private:
  const PhysicsModule& m_;
  // Held by reference, so the shape must outlive the query object.
  const QueryShape& q_;
  uint32_t mask_;
  bool firstOnly_;
  bool point_;
};

std::vector<Collider2D*> Overlap(const QueryShape& q, uint32_t mask, bool firstOnly, bool point) {
  PhysicsModule* m = Ready();
  if (!m) return {};
  OverlapQuery query(*m, q, mask, firstOnly, point);
  // Box2D compares the box with its own enlarged boxes, so near misses reach ReportFixture and are
  // sorted out there.
  m->world().QueryAABB(&query, q.box);
  return std::move(query.found);
}

std::optional<QueryShape> PointShape(Vec2 p) {
  if (!Finite(p)) return std::nullopt;
  QueryShape q;
  q.points[0] = {p.x, p.y};
  q.count = 1;
  // The small margin gives the search box some area; the hit itself is decided by TestPoint at the
  // exact point.
  q.box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  q.box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  return q;
}

std::optional<QueryShape> CircleShape(Vec2 p, float r) {
  if (!Finite(p) || !std::isfinite(r)) return std::nullopt;
  QueryShape q;
  q.points[0] = {p.x, p.y};
  q.count = 1;
  // A negative radius counts as zero, which leaves a point test by distance.
  q.radius = std::max(r, 0.0f);
  q.box.lowerBound = {p.x - q.radius, p.y - q.radius};
  q.box.upperBound = {p.x + q.radius, p.y + q.radius};
  return q;
}

std::optional<QueryShape> BoxShape(Vec2 p, Vec2 size, float angle) {
  if (!Finite(p) || !Finite(size) || !std::isfinite(angle)) return std::nullopt;
  QueryShape q;
  Affine2 m = Affine2::Trs(p, angle, {1, 1});
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  q.box.lowerBound = {INFINITY, INFINITY};
  q.box.upperBound = {-INFINITY, -INFINITY};
  // The box is taken around the turned corners: a 2 by 2 box at 45 degrees reaches about 1.414
  // from its centre on each axis.
  for (int i = 0; i < 4; ++i) {
    Vec2 w = m.Apply(corners[i]);
    q.points[i] = {w.x, w.y};
    q.box.lowerBound = b2Min(q.box.lowerBound, q.points[i]);
    q.box.upperBound = b2Max(q.box.upperBound, q.points[i]);
  }
  q.count = 4;
  return q;
}

class RayQuery : public b2RayCastCallback {
 public:
  RayQuery(const PhysicsModule& m, uint32_t mask, bool all) : m_(m), mask_(mask), all_(all) {}
  // Box2D offers fixtures in no order of distance. The returned value steers the cast: -1 ignores
  // the fixture, a fraction shortens the ray to that point, and 1 leaves it at full length.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(m_, f, mask_)) return -1;  // not there for this ray: go on as before
    Collider2D* c = ColliderOf(f);
    if (!all_) {
      if (hits.empty()) hits.push_back(Make(c, point, normal, fraction));
      else if (fraction < hits[0].fraction) hits[0] = Make(c, point, normal, fraction);
      return fraction;  // the nearest so far clips the rest of the ray
    }
    for (auto& h : hits)
      if (h.collider.Get() == c) {
        // A ray can enter several pieces of one collider; only the nearest entry is kept.
        if (fraction < h.fraction) h = Make(c, point, normal, fraction);
        return 1;
      }
    hits.push_back(Make(c, point, normal, fraction));
    return 1;
  }
  std::vector<RaycastHit2D> hits;

 private:
  static RaycastHit2D Make(Collider2D* c, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = {point.x, point.y};
    h.normal = {normal.x, normal.y};
    h.fraction = fraction;
    return h;
  }
  const PhysicsModule& m_;
  uint32_t mask_;
  bool all_;
};

std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return {};
  float len = direction.Length();
  // Cuts an infinite distance to a finite length, as the end point below has to be finite.
  distance = std::min(distance, kMaxRayDistance);
  // Box2D aborts on a ray of zero length: such a ray hits nothing.
  if (!(len > 1e-6f) || !(distance > 1e-6f)) return {};
  Vec2 end = origin + direction / len * distance;
  b2Vec2 p1{origin.x, origin.y}, p2{end.x, end.y};
  // Far from the origin a short ray can vanish in rounding: at x = 100000 neighbouring floats are
  // about 0.008 apart, so adding 0.001 changes nothing.
  if (!((p2 - p1).LengthSquared() > 0)) return {};
  PhysicsModule* m = Ready();
  if (!m) return {};
  RayQuery query(*m, mask, all);
  m->world().RayCast(&query, p1, p2);
  // The fraction is of the ray after the cut, so the same length turns it back into units: 0.25 of
  // a ray of 10 is 2.5.
  for (auto& h : query.hits) h.distance = h.fraction * distance;
  std::sort(query.hits.begin(), query.hits.end(),
            [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.fraction < y.fraction; });
  return std::move(query.hits);
}

}  // namespace

uint32_t DefaultRaycastLayers() {
  int ignore = Layers::NameToLayer("Ignore Raycast");
  // With no such layer nothing is left out. If it were layer 2, the mask would be 0xFFFFFFFB.
  return ignore < 0 ? LayerMask::kEverything : ~(1u << ignore);
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  // In this mode at most one hit is kept, the nearest, so front() is the answer.
  auto hits = Cast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return Cast(origin, direction, distance, layerMask, true);
}

Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask) {
  auto q = PointShape(point);
  if (!q) return nullptr;
  // The last two arguments stop at the first match and use Box2D's point test in place of the
  // distance test.
  auto found = Overlap(*q, layerMask, true, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask) {
  auto q = PointShape(point);
  return q ? Overlap(*q, layerMask, false, true) : std::vector<Collider2D*>{};
}

Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
  auto q = CircleShape(point, radius);
  // Non-finite input gives no shape and returns before the world is synced.
  if (!q) return nullptr;
  auto found = Overlap(*q, layerMask, true, false);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
  auto q = CircleShape(point, radius);
  return q ? Overlap(*q, layerMask, false, false) : std::vector<Collider2D*>{};
}

Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, uint32_t layerMask) {
  auto q = BoxShape(point, size, angle);
  if (!q) return nullptr;
  auto found = Overlap(*q, layerMask, true, false);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle, uint32_t layerMask) {
  auto q = BoxShape(point, size, angle);
  return q ? Overlap(*q, layerMask, false, false) : std::vector<Collider2D*>{};
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsModule::Get().SetCollides(layerA, layerB, !ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
  // The setters go through Get, the readers through Find, with the configured settings standing in
  // while there is no module.
  if (PhysicsModule* m = PhysicsModule::Find()) return !m->Collides(layerA, layerB);
  return !CurrentPhysicsSettings().Collides(layerA, layerB);
}

Vec2 gravity() {
  if (PhysicsModule* m = PhysicsModule::Find()) return m->gravity();
  return CurrentPhysicsSettings().gravity;
}

void SetGravity(Vec2 g) { PhysicsModule::Get().SetGravity(g); }

bool queriesHitTriggers() {
  if (PhysicsModule* m = PhysicsModule::Find()) return m->queriesHitTriggers;
  return CurrentPhysicsSettings().queriesHitTriggers;
}

// Takes effect from the next query, as the flag is read for each candidate fixture.
void SetQueriesHitTriggers(bool on) { PhysicsModule::Get().queriesHitTriggers = on; }

// Only the sync inside Ready matters here; with no module this does nothing.
void SyncTransforms() { Ready(); }

}  // namespace engine::Physics2D
