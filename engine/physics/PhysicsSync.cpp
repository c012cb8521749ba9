// Bringing the Box2D world up to date with the scene: bodies and fixtures made, changed and moved
// from their components before a step, forces and moves applied, and bodies writing their
// objects' transforms back after it.
#include "engine/physics/PhysicsModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    // Any value other than the two cases above, Dynamic included, ends up as a dynamic body.
    default: return b2_dynamicBody;
  }
}

// Rounding noise of reading a transform back must not count as a change (a rebuilt shape would
// lose its contacts for nothing).
bool Near(const Affine2& x, const Affine2& y) {
  // The tolerance grows with the larger value: about 2e-5 near 1, about 0.01 near 1000. A NaN on
  // either side makes the comparison false, so it counts as a change.
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::max(std::fabs(a), std::fabs(b))); };
  return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) &&
         near(x.ty, y.ty);
}

// Counts the ancestors, so a root object gives 0 and its child 1. AfterStep sorts bodies by this
// number.
int Depth(const GameObject* g) {
  int d = 0;
  for (const GameObject* p = g->transform().parent(); p; p = p->transform().parent()) ++d;
  return d;
}

// Brings an angle into (-180, 180], so that a difference of two angles becomes the shorter turn:
// 270 gives -90, -190 gives 170, and both 180 and -180 give 180.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

// ---- bodies and shapes ------------------------------------------------------------------------------

void PhysicsModule::CreateBody(Rigidbody2D* rb) {
  // Unusable field values are replaced here, before they reach Box2D: a non-finite place, velocity
  // or gravity scale falls back to a default. The fields themselves are left as the caller set
  // them.
  Transform& t = rb->transform();
  Vec2 p = t.position().xy();
  float r = t.rotation();
  if (!Finite(p) || !std::isfinite(r)) {
    Log::WarnOnce("physics:nan:" + rb->gameObject()->name,
                  "Rigidbody2D on \"" + rb->gameObject()->name + "\": its transform is not a number; placed at 0");
    p = {};
    r = 0;
  }
  b2BodyDef def;
  def.type = ToB2(rb->bodyType);
  def.position = B(p);
  def.angle = r * kDeg2Rad;
  def.linearVelocity = Finite(rb->velocity) ? B(rb->velocity) : b2Vec2(0, 0);
  def.angularVelocity = std::isfinite(rb->angularVelocity) ? rb->angularVelocity * kDeg2Rad : 0;
  def.linearDamping = NonNegative(rb->drag);
  def.angularDamping = NonNegative(rb->angularDrag);
  def.allowSleep = rb->sleepMode != RigidbodySleepMode2D::NeverSleep;
  def.awake = rb->sleepMode != RigidbodySleepMode2D::StartAsleep;
  def.fixedRotation = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezeRotation);
  def.enabled = rb->simulated;
  def.gravityScale = std::isfinite(rb->gravityScale) ? rb->gravityScale : 1;
  // The body points back to its component. The static bodies that SyncCollider makes for colliders
  // without a Rigidbody2D leave this pointer unset.
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  // Records what the body was made from, so that SyncBody only passes on later differences. The
  // list is positional and must follow the member order of Applied; two swapped floats would still
  // compile.
  rb->applied_ = {rb->bodyType,    rb->mass,      rb->gravityScale, rb->drag,
                  rb->angularDrag, rb->useAutoMass, rb->simulated,  rb->velocity,
                  rb->angularVelocity, rb->constraints, rb->sleepMode};
  // The raw transform is stored even if the body was placed at 0 instead. A NaN or infinite value
  // here differs from every finite place, so SyncBody moves the body as soon as the transform
  // becomes usable.
  rb->syncedPos_ = t.position().xy();
  rb->syncedRot_ = t.rotation();
  rb->depth_ = Depth(rb->gameObject());
  // The definition carries no mass, so ApplyMass has to run once the colliders have added their
  // fixtures.
  rb->massDirty_ = true;
  bodiesOrderDirty_ = true;
}

void PhysicsModule::DestroyBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  // Its colliders lose their shapes now; the next sync puts them on a static body of their own
  // or on a body further up.
  // Box2D frees the fixtures with the body; one by one, each would work out the mass again.
  for (Collider2D* c : colliders_)
    if (c->attached_ == rb) {
      // These pointers die with the body, so they must be dropped and not destroyed again.
      // Clearing built_ is what makes the next SyncCollider build from scratch, even if the shape
      // key is unchanged.
      c->fixtures_.clear();
      c->pieceFixtures_.clear();
      c->builtPieces_.clear();
      c->built_ = false;
      c->attached_ = nullptr;
      c->body_ = nullptr;
    }
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
}

void PhysicsModule::DestroyFixtures(Collider2D* c) {
  // Needs c->body_ to be still the body that owns the fixtures, so callers must run this before
  // they point the collider at another body.
  for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
  // Removing a fixture can make Box2D recompute the mass from the shapes, which discards a mass
  // set by ApplyMass; the flag has it set again.
  if (!c->fixtures_.empty() && c->attached_) c->attached_->massDirty_ = true;
  c->fixtures_.clear();
  c->pieceFixtures_.clear();
  c->builtPieces_.clear();
  c->built_ = false;
}

// Walks from the collider's object up through its parents and takes the first registered
// Rigidbody2D, so the nearest one wins. The last answer is kept, a null one too, which spares the
// walk for several colliders on one object in a row. It holds only while hierarchy and bodies stay
// put, so Sync resets it.
Rigidbody2D* PhysicsModule::FindAttachedBody(const Collider2D* c) {
  static const TypeInfo& rigidbody = TypeOf<Rigidbody2D>();
  if (c->gameObject() == attachedFor_) return attachedAnswer_;
  attachedFor_ = c->gameObject();
  for (const GameObject* g = c->gameObject(); g; g = g->transform().parent())
    for (const auto& comp : g->components())
      if (comp->Type().IsA(rigidbody) && static_cast<Rigidbody2D*>(comp.get())->registered_)
        return attachedAnswer_ = static_cast<Rigidbody2D*>(comp.get());
  return attachedAnswer_ = nullptr;
}

void PhysicsModule::SyncBody(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  // Each setting is compared with the value last handed to Box2D, and the setter is called only on
  // a difference. This keeps values Box2D has changed itself, such as velocity, from being
  // overwritten on every sync.
  Rigidbody2D::Applied& a = rb->applied_;
  if (rb->bodyType != a.bodyType) {
    // The type goes first: Box2D clears the velocity of a body made static and ignores a velocity
    // set on a static one, so a new velocity further down must meet the new type.
    b->SetType(ToB2(rb->bodyType));
    a.bodyType = rb->bodyType;
    rb->massDirty_ = true;
  }
  // A non-finite scale is neither applied nor recorded; the body keeps its last usable one.
  if (rb->gravityScale != a.gravityScale && std::isfinite(rb->gravityScale)) {
    b->SetGravityScale(rb->gravityScale);
    a.gravityScale = rb->gravityScale;
  }
  if (rb->drag != a.drag) {
    b->SetLinearDamping(NonNegative(rb->drag));
    a.drag = rb->drag;
  }
  if (rb->angularDrag != a.angularDrag) {
    b->SetAngularDamping(NonNegative(rb->angularDrag));
    a.angularDrag = rb->angularDrag;
  }
  if (rb->constraints != a.constraints) {
    bool freeze = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezeRotation);
    if (freeze != b->IsFixedRotation()) {
      // Box2D recomputes the mass from the shapes here and clears the spin, hence the dirty flag.
      b->SetFixedRotation(freeze);
      rb->massDirty_ = true;
    }
    a.constraints = rb->constraints;
  }
  if (rb->simulated != a.simulated) {
    b->SetEnabled(rb->simulated);
    a.simulated = rb->simulated;
  }
  if (rb->sleepMode != a.sleepMode) {
    // Only NeverSleep makes a difference on an existing body; StartAsleep and StartAwake are told
    // apart when the body is made.
    b->SetSleepingAllowed(rb->sleepMode != RigidbodySleepMode2D::NeverSleep);
    a.sleepMode = rb->sleepMode;
  }
  if (rb->mass != a.mass || rb->useAutoMass != a.useAutoMass) {
    a.mass = rb->mass;
    a.useAutoMass = rb->useAutoMass;
    rb->massDirty_ = true;
  }

  // A transform moved by code is a teleport; the body keeps its velocity.
  Transform& t = rb->transform();
  Vec2 p = worldMatrices_->Of(rb->gameObject()).Apply({0, 0});  // the place position() reads
  float r = t.rotation();
  // The comparison is exact. That works because AfterStep stores the values read back from the
  // transform, not those of the body, so an untouched transform gives the same numbers again.
  if ((p != rb->syncedPos_ || r != rb->syncedRot_) && Finite(p) && std::isfinite(r)) {
    b->SetTransform(B(p), r * kDeg2Rad);
    b->SetAwake(true);
    rb->syncedPos_ = p;
    rb->syncedRot_ = r;
  }

  if (rb->velocity != a.velocity) {
    // A non-finite velocity is recorded but not applied, so the body goes on with the velocity it
    // had.
    if (Finite(rb->velocity)) b->SetLinearVelocity(B(rb->velocity));
    a.velocity = rb->velocity;
  }
  if (rb->angularVelocity != a.angularVelocity) {
    if (std::isfinite(rb->angularVelocity)) b->SetAngularVelocity(rb->angularVelocity * kDeg2Rad);
    a.angularVelocity = rb->angularVelocity;
  }
}

// Finds the body the collider belongs to, expresses its shape in that body's frame, and then does
// as little as possible: nothing if the key and frame match, only the changed pieces if just the
// shape differs, a full rebuild otherwise.
void PhysicsModule::SyncCollider(Collider2D* c) {
  GameObject* g = c->gameObject();
  Transform& t = g->transform();
  Rigidbody2D* rb = FindAttachedBody(c);
  if (rb && !rb->body_) CreateBody(rb);

  // The object's world matrix, read once: its translation is the object's position.
  const Affine2 world = worldMatrices_->Of(g);
  Vec2 framePos;
  float frameRot;
  b2Body* target;
  if (rb) {
    // The collider had a static body of its own and now has a Rigidbody2D above it. Its fixtures
    // go first, while c->body_ still points at their owner.
    if (c->ownBody_) {
      DestroyFixtures(c);
      world_->DestroyBody(c->ownBody_);
      c->ownBody_ = nullptr;
      c->body_ = nullptr;
    }
    if (rb->gameObject() == g) {
      framePos = {world.tx, world.ty};
      frameRot = t.rotation();
    } else {
      framePos = worldMatrices_->Of(rb->gameObject()).Apply({0, 0});
      frameRot = rb->transform().rotation();
    }
    target = rb->body_;
  } else {
    framePos = {world.tx, world.ty};
    frameRot = t.rotation();
    // Without a usable place no body can be made or moved; the collider stays as it was and is
    // tried again on the next sync.
    if (!Finite(framePos) || !std::isfinite(frameRot)) return;
    if (!c->ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B(framePos);
      def.angle = frameRot * kDeg2Rad;
      c->ownBody_ = world_->CreateBody(&def);
      c->ownBodyPos_ = framePos;
      c->ownBodyRot_ = frameRot;
    } else if (framePos != c->ownBodyPos_ || frameRot != c->ownBodyRot_) {
      c->ownBody_->SetTransform(B(framePos), frameRot * kDeg2Rad);
      c->ownBodyPos_ = framePos;
      c->ownBodyRot_ = frameRot;
    }
    target = c->ownBody_;
  }

  // The body's frame (place and turn, no scale) undone: R(-turn) T(-place).
  const float turn = frameRot * kDeg2Rad;
  const float cs = turn == 0 ? 1.0f : std::cos(turn), sn = turn == 0 ? turn : std::sin(turn);  // exact at zero
  // For example, a body at (2, 0) turned by 90 degrees has cs = 0, sn = 1 and the offset (0, 2). A
  // world point (2, 1) then maps to (1, 0), one unit along the body's own x axis.
  const Affine2 frameInverse{cs, -sn, sn, cs, -(cs * framePos.x + sn * framePos.y), sn * framePos.x - cs * framePos.y};
  const Affine2 toBody = frameInverse * world;
  keyScratch_.clear();
  c->AppendShapeKey(keyScratch_);
  // The order and number of these entries are tied to kProps below: they must stay last, and a new
  // property has to raise that count.
  keyScratch_.insert(keyScratch_.end(), {c->isTrigger ? 1.0f : 0.0f, c->density, c->material.friction,
                                         c->material.bounciness, static_cast<float>(g->layer)});
  // builtToBody_ is set only by a full build, so small drifts add up against that one reference
  // until they exceed the tolerance, instead of slipping by one at a time.
  bool sameFrame = c->built_ && c->body_ == target && c->attached_ == rb && Near(toBody, c->builtToBody_);
  if (sameFrame && keyScratch_ == c->builtKey_) return;
  constexpr size_t kProps = 5;  // the trailing entries of the key: trigger, density, friction, bounce, layer
  // Equal properties mean that only the shape differs. A changed property needs the full rebuild,
  // because UpdateFixtures leaves unchanged pieces with the fixture, and so the filter, density
  // and friction, they were made with.
  if (sameFrame && keyScratch_.size() >= kProps && c->builtKey_.size() >= kProps &&
      std::equal(keyScratch_.end() - kProps, keyScratch_.end(), c->builtKey_.end() - kProps)) {
    UpdateFixtures(c, target, toBody);
    c->builtKey_ = keyScratch_;
    if (rb) rb->massDirty_ = true;
    return;
  }
  // Must come before body_ and attached_ are replaced: it removes the fixtures from the old body
  // and marks the old Rigidbody2D's mass as dirty.
  if (c->body_) DestroyFixtures(c);
  c->body_ = target;
  c->attached_ = rb;
  BuildFixtures(c, target, toBody);
  c->builtKey_ = keyScratch_;
  c->builtToBody_ = toBody;
  c->built_ = true;
  if (rb) rb->massDirty_ = true;
}

namespace {

b2FixtureDef FixtureDefFor(const Collider2D* c, int layer, uint16_t mask) {
  b2FixtureDef fd;
  fd.friction = NonNegative(c->material.friction);
  fd.restitution = NonNegative(c->material.bounciness);
  fd.isSensor = c->isTrigger;
  // One bit per layer, so layer 3 gives 8. The filter has 16 bits, so the layer must be within 0
  // to 15; both callers clamp it.
  fd.filter.categoryBits = static_cast<uint16_t>(1u << layer);
  fd.filter.maskBits = mask;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  return fd;
}

// Box2D takes sizes in metres and asserts on what it cannot hold: nothing past a thousand
// kilometres from its body (float steps there are already a decimetre), nothing not a number.
constexpr float kMaxBodyExtent = 1e6f;

// Points are measured in the body's frame, so the limit is on the distance from the body, not from
// the world's origin. A piece without points is refused, and so is a circle whose radius is zero
// or negative.
bool FitsTheWorld(const Collider2D::Piece& piece) {
  if (piece.points.empty()) return false;
  for (Vec2 p : piece.points)
    if (!Finite(p) || std::fabs(p.x) > kMaxBodyExtent || std::fabs(p.y) > kMaxBodyExtent) return false;
  if (piece.kind == Collider2D::Piece::Kind::Circle)
    return std::isfinite(piece.radius) && piece.radius > 0 && piece.radius <= kMaxBodyExtent;
  return true;
}

// Returns null for a piece that cannot be built, and callers keep that null in its slot. The
// definition is taken by value, so the shape and density set here do not leak into the next piece.
// The shapes may be locals because Box2D clones them in CreateFixture.
b2Fixture* CreatePieceFixture(const Collider2D* c, b2Body* body, const Collider2D::Piece& piece,
                                             b2FixtureDef fd) {
  if (!FitsTheWorld(piece)) {
    const std::string& name = c->gameObject()->name;
    Log::WarnOnce("physics:size:" + name + ":" + c->Type().name,
                  c->Type().name + " on \"" + name + "\": its size in the world is not a usable number (" +
                      "more than 1e6 or not finite); not built");
    return nullptr;
  }
  // Made without density and given it after: Box2D works out the body's mass again on every
  // fixture that has one, which made many shapes on one body quadratic. ApplyMass does it once.
  const float density = NonNegative(c->density);
  fd.density = 0;
  b2Fixture* made = nullptr;
  switch (piece.kind) {
    case Collider2D::Piece::Kind::Circle: {
      b2CircleShape s;
      s.m_p = B(piece.points[0]);
      s.m_radius = piece.radius;
      fd.shape = &s;
      made = body->CreateFixture(&fd);
      break;
    }
    case Collider2D::Piece::Kind::Polygon: {
      if (!shapes::IsUsablePiece(piece.points)) return nullptr;
      // The loop has no bound of its own, so a piece may have at most b2_maxPolygonVertices
      // points.
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < piece.points.size(); ++i) v[i] = B(piece.points[i]);
      b2PolygonShape s;
      s.Set(v, static_cast<int32>(piece.points.size()));
      fd.shape = &s;
      made = body->CreateFixture(&fd);
      break;
    }
    case Collider2D::Piece::Kind::Edge: {
      if (piece.points.size() != 2 || Vec2::Distance(piece.points[0], piece.points[1]) < shapes::kMinPointDistance)
        return nullptr;
      b2EdgeShape s;
      s.SetTwoSided(B(piece.points[0]), B(piece.points[1]));
      fd.shape = &s;
      return body->CreateFixture(&fd);  // a line has no area, so no density
    }
  }
  // SetDensity only stores the value; the body's mass does not follow until ResetMassData runs in
  // ApplyMass.
  if (made) made->SetDensity(density);
  return made;
}

// The comparison is exact, so the slightest change of a point remakes the fixture. Kind, radius
// and points are all it looks at; the other properties are covered by the key in SyncCollider.
bool SamePiece(const Collider2D::Piece& a, const Collider2D::Piece& b) {
  return a.kind == b.kind && a.radius == b.radius && a.points == b.points;
}
}  // namespace

// Fills builtPieces_ and pieceFixtures_ in step: entry i of one belongs to entry i of the other,
// with null for a refused piece. fixtures_ holds just the real ones and is appended to, so it must
// be empty on entry.
void PhysicsModule::BuildFixtures(Collider2D* c, b2Body* body, const Affine2& toBody) {
  c->builtPieces_.clear();
  c->BuildPieces(toBody, c->builtPieces_);
  const int layer = std::clamp(c->gameObject()->layer, 0, kMaxLayers - 1);
  const b2FixtureDef fd = FixtureDefFor(c, layer, FilterMask(layer));
  c->pieceFixtures_.clear();
  for (const Collider2D::Piece& piece : c->builtPieces_) {
    b2Fixture* f = CreatePieceFixture(c, body, piece, fd);
    c->pieceFixtures_.push_back(f);
    if (f) c->fixtures_.push_back(f);
  }
}

// Compares new and built pieces by index and remakes only those that differ, so the others keep
// their contacts. Going from 5 pieces to 3 compares three and destroys two; from 3 to 5 it
// compares three and creates two.
void PhysicsModule::UpdateFixtures(Collider2D* c, b2Body* body, const Affine2& toBody) {
  static std::vector<Collider2D::Piece> pieces;  // reused: the arm's shape changes every frame
  pieces.clear();
  c->BuildPieces(toBody, pieces);
  const int layer = std::clamp(c->gameObject()->layer, 0, kMaxLayers - 1);
  const b2FixtureDef fd = FixtureDefFor(c, layer, FilterMask(layer));
  const size_t keep = std::min(pieces.size(), c->builtPieces_.size());
  for (size_t i = 0; i < keep; ++i) {
    // A piece that was refused before and has not changed keeps its null and is not tried again.
    if (SamePiece(pieces[i], c->builtPieces_[i])) continue;
    if (b2Fixture* old = c->pieceFixtures_[i]) body->DestroyFixture(old);
    c->pieceFixtures_[i] = CreatePieceFixture(c, body, pieces[i], fd);
  }
  for (size_t i = keep; i < c->pieceFixtures_.size(); ++i)
    if (b2Fixture* old = c->pieceFixtures_[i]) body->DestroyFixture(old);
  c->pieceFixtures_.resize(keep);
  for (size_t i = keep; i < pieces.size(); ++i) c->pieceFixtures_.push_back(CreatePieceFixture(c, body, pieces[i], fd));
  // The swap hands the new pieces to the collider and leaves its old storage in the static vector
  // for the next call.
  c->builtPieces_.swap(pieces);
  // Rebuilt from the slots, since fixtures_ may still name fixtures destroyed above.
  c->fixtures_.clear();
  for (b2Fixture* f : c->pieceFixtures_)
    if (f) c->fixtures_.push_back(f);
}

void PhysicsModule::ApplyMass(Rigidbody2D* rb) {
  // Cleared for static and kinematic bodies too. Nothing is lost, because a change of type sets
  // the flag again.
  rb->massDirty_ = false;
  b2Body* b = rb->body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Works out mass, centre and inertia from the fixtures' densities. With useAutoMass that is the
  // final result; otherwise it is the basis for scaling.
  b->ResetMassData();
  if (rb->useAutoMass) return;
  b2MassData md;
  b->GetMassData(&md);
  // Zero and negative masses become 1e-4, because Box2D would turn them into 1. A non-finite mass
  // becomes 1.
  float want = std::isfinite(rb->mass) ? std::max(rb->mass, 1e-4f) : 1.0f;
  // Inertia follows the shapes, scaled to the mass asked for; shapes without area give none. Box2D
  // wants it about the body's origin and aborts if that leaves nothing about the centre.
  float cc = b2Dot(md.center, md.center);
  // GetMassData gives the inertia about the origin, so the share of the offset centre is taken out
  // before scaling. A 1 by 1 box of density 1 centred at (1, 0) has I = 1.1667 and cc = 1, leaving
  // 0.1667. For a mass of 3 that is 0.5, and the next lines put the offset back: 0.5 + 3 * 1 =
  // 3.5.
  float aboutCentre = md.mass > 0 ? (md.I - md.mass * cc) * (want / md.mass) : 0;
  if (md.mass <= 0) md.center = b2Vec2(0, 0), cc = 0;
  // The threshold grows with the offset, so what rounding leaves of the subtraction is not taken
  // for inertia. With 0 the body does not turn under torques or contacts.
  md.I = aboutCentre > 1e-6f * (1 + want * cc) ? aboutCentre + want * cc : 0;
  md.mass = want;
  b->SetMassData(&md);
}

// The order matters: bodies first, since colliders attach to them, and mass last, since both
// earlier passes can mark it dirty. Each dirty body is then worked out once, however many of its
// colliders changed.
void PhysicsModule::Sync() {
  worldMatrices_->Begin();
  attachedFor_ = nullptr;  // bodies may have come or gone since the last sync
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_) CreateBody(rb);
    else SyncBody(rb);
  }
  for (Collider2D* c : colliders_) SyncCollider(c);
  for (Rigidbody2D* rb : bodies_)
    if (rb->massDirty_) ApplyMass(rb);
}

void PhysicsModule::BeforeStep(float dt) {
  const b2Vec2 g = world_->GetGravity();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b) continue;
    const bool dynamic = b->GetType() == b2_dynamicBody;
    const b2Vec2 force = B(rb->pendingForce_);
    const float torque = rb->pendingTorque_;
    // Only dynamic bodies receive forces. For the other types the pending values are dropped
    // below, not saved for a later change of type.
    if (dynamic) {
      if (force.x != 0 || force.y != 0) b->ApplyForceToCenter(force, true);
      if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
      if (rb->pendingAngularImpulse_ != 0) b->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
    }
    rb->pendingForce_ = {};
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
    rb->restoreVelocity_ = rb->restoreAngular_ = false;
    if (b->GetType() == b2_staticBody) {
      rb->movePosition_.reset();
      rb->moveRotation_.reset();
      continue;
    }

    // A move is a velocity for one step that lands on the target, with gravity, forces and damping
    // taken out; a jump too long for one step (Box2D caps a step's travel) is a teleport.
    if (rb->movePosition_) {
      Vec2 d = *rb->movePosition_ - V(b->GetPosition());
      // Read before the move replaces it; AfterStep puts it back if restoreVelocity_ is set. A
      // teleport leaves the velocity alone and so needs no restoring.
      rb->keptVelocity_ = V(b->GetLinearVelocity());
      if (d.Length() > 0.9f * b2_maxTranslation) {
        b->SetTransform(B(*rb->movePosition_), b->GetAngle());
      } else {
        b2Vec2 v = B(d / dt);
        if (dynamic) {
          // Box2D adds dt times the acceleration and then divides by 1 + dt * damping, so both are
          // undone in reverse. To go 1 unit along x in 0.02 s with damping 1 and gravity -9.81, v
          // becomes (51, 0.1962); the step turns that into (50, 0), which covers exactly 1 unit.
          v *= 1 + dt * b->GetLinearDamping();
          float invMass = b->GetMass() > 0 ? 1 / b->GetMass() : 0;
          v -= dt * (b->GetGravityScale() * g + invMass * force);
        }
        b->SetLinearVelocity(v);
        b->SetAwake(true);
        rb->restoreVelocity_ = true;
      }
      rb->movePosition_.reset();
    }
    if (rb->moveRotation_) {
      float current = b->GetAngle() * kRad2Deg;
      // Box2D's angle is not wrapped and may hold several turns. From 350 to 10 the raw difference
      // is -340, which wraps to 20, so the body turns on to 370 and not back.
      float delta = WrapDegrees(*rb->moveRotation_ - current);
      rb->keptAngularVelocity_ = b->GetAngularVelocity();
      if (std::fabs(delta) * kDeg2Rad > 0.9f * b2_maxRotation) {
        b->SetTransform(b->GetPosition(), (current + delta) * kDeg2Rad);
      } else {
        float w = delta * kDeg2Rad / dt;
        if (dynamic) {
          w *= 1 + dt * b->GetAngularDamping();
          if (b->GetInertia() > 0) w -= dt * torque / b->GetInertia();
        }
        b->SetAngularVelocity(w);
        b->SetAwake(true);
        rb->restoreAngular_ = true;
      }
      rb->moveRotation_.reset();
    }

    // Frozen axes: no speed along them, and the place is put back after the step.
    bool fx = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezePositionY);
    if (fx || fy) {
      b2Vec2 v = b->GetLinearVelocity();
      if (fx) v.x = 0;
      if (fy) v.y = 0;
      b->SetLinearVelocity(v);
      rb->frozenPos_ = V(b->GetPosition());
    }
    // A pending rotation move is let through: an explicit MoveRotation still turns a body whose
    // rotation is frozen.
    if (HasFlag(rb->constraints, RigidbodyConstraints2D::FreezeRotation) && !rb->restoreAngular_)
      b->SetAngularVelocity(0);
  }
}

void PhysicsModule::AfterStep() {
  if (bodiesOrderDirty_) {
    // Parents first, so a child's transform is written under its parent's new place.
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->depth_ < y->depth_; });
    bodiesOrderDirty_ = false;
  }
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    // Static bodies are not written back, so their transform and velocity fields stay as code set
    // them.
    if (!b || b->GetType() == b2_staticBody) continue;
    bool fx = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezePositionY);
    // The kept velocities come back first, so that the freezes below have the last word over them.
    if (rb->restoreVelocity_) b->SetLinearVelocity(B(rb->keptVelocity_));
    if (rb->restoreAngular_) b->SetAngularVelocity(rb->keptAngularVelocity_);
    if (HasFlag(rb->constraints, RigidbodyConstraints2D::FreezeRotation)) b->SetAngularVelocity(0);
    if (fx || fy) {
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (fx) p.x = rb->frozenPos_.x, v.x = 0;
      if (fy) p.y = rb->frozenPos_.y, v.y = 0;
      // Moves the body only if the step really shifted it along a frozen axis.
      if (p.x != b->GetPosition().x || p.y != b->GetPosition().y) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    rb->restoreVelocity_ = rb->restoreAngular_ = false;

    // Written to the field and to the record alike; SyncBody then sees a difference only if code
    // sets the velocity afterwards.
    rb->velocity = rb->applied_.velocity = V(b->GetLinearVelocity());
    rb->angularVelocity = rb->applied_.angularVelocity = b->GetAngularVelocity() * kRad2Deg;

    Vec2 p = V(b->GetPosition());
    float r = b->GetAngle() * kRad2Deg;
    // A body that has not moved, such as a sleeping one, leaves its transform untouched.
    if (p == rb->syncedPos_ && r == rb->syncedRot_) continue;
    Transform& t = rb->transform();
    // Physics knows only x and y, so the object's z is carried over.
    t.SetPosition({p, t.position().z});
    t.SetRotation(r);
    // Read back instead of storing p and r: going through the parents' transforms can round the
    // values, and SyncBody would take the difference for a teleport and wake the body.
    rb->syncedPos_ = t.position().xy();
    rb->syncedRot_ = t.rotation();
  }
}

}  // namespace engine
