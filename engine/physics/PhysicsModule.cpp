/*
 * Keeps a Box2D world in step with the engine's rigid bodies and colliders and reports touches to
 * components. Each step copies component changes into Box2D, turns queued forces and moves into
 * body input, runs the solver, writes poses and velocities back to the transforms, then calls the
 * enter, stay and exit hooks. The contact listener just counts touches per collider pair during
 * the step; hooks run afterwards, when the world may be changed again. Components cache what was
 * last applied or read back, so a difference means that code outside the solver changed something.
 * Pointer presses also come through here, picking the top-most collider under the finger.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <tuple>

namespace engine {

namespace {

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Negative, infinite and NaN inputs all become 0, so a bad damping, friction or density value does
// not reach the solver.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Rounding noise of reading a transform back must not count as a change (a rebuilt shape would
// lose its contacts for nothing).
bool Near(const Affine2& x, const Affine2& y) {
  // The tolerance is relative with an absolute floor: entries around 0 may differ by about
  // 0.00001, entries around 1000 by about 0.01.
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::max(std::fabs(a), std::fabs(b))); };
  return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) &&
         near(x.ty, y.ty);
}

// Counts ancestors, so a root gives 0 and its grandchild 2. AfterStep sorts by this number to
// write parents before children.
int Depth(const GameObject* g) {
  int d = 0;
  for (const GameObject* p = g->transform().parent(); p; p = p->transform().parent()) ++d;
  return d;
}

// Brings an angle into the range above -180 up to and including 180, which gives the shorter way
// round: 350 becomes -10, 540 becomes 180 and -180 becomes 180.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The pointer is the one FixtureDefFor stored in the fixture's user data; a fixture made without
// it gives null, which the contact callbacks check for.
Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Destruction is marked first and carried out later, so a non-null collider may already be on its
// way out; it then gets no enter or stay.
bool Usable(const Collider2D* c) {
  return c && !c->IsMarkedForDestruction() && c->gameObject() && !c->gameObject()->IsMarkedForDestruction();
}

// Every component of an active object, disabled ones included (a contact may be what turns one on).
template <class F>
void ForEachComponent(GameObject* g, bool enabledOnly, F&& f) {
  if (!g || g->IsMarkedForDestruction() || !g->activeInHierarchy()) return;
  // Goes by index and reads the size again on each pass, because a hook may add components and an
  // iterator into the list would then be invalid.
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* comp = g->components()[i].get();
    if (comp->IsMarkedForDestruction() || (enabledOnly && !comp->enabled())) continue;
    f(comp);
    if (!g->activeInHierarchy()) return;  // a hook deactivated it
  }
}

// Sibling indices from the scene down: later in this order means later in the hierarchy.
std::vector<size_t> HierarchyKey(const Engine& e, const GameObject* g) {
  std::vector<size_t> key;
  for (const GameObject* o = g; o; o = o->transform().parent()) key.push_back(o->transform().GetSiblingIndex());
  auto scenes = e.liveScenes();
  // A scene that is not in the live list gets the index one past the end, so its objects sort
  // after those of the live scenes.
  auto it = std::find(scenes.begin(), scenes.end(), g->scene());
  key.push_back(static_cast<size_t>(it - scenes.begin()));
  // The keys compare as lists, scene first. Child 2 of root 1 in scene 0 has the key 0,1,2: it
  // beats its parent's 0,1 but loses to root 2 with 0,2.
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// Forwards Box2D's callbacks to the module. They arrive while the world is locked or while a
// fixture is being destroyed, so the handlers just update the pair records and call no component
// hooks.
class PhysicsModule::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsModule& m) : m_(m) {}
  void BeginContact(b2Contact* c) override { m_.OnBeginContact(c); }
  void EndContact(b2Contact* c) override { m_.OnEndContact(c); }

 private:
  PhysicsModule& m_;
};

bool PhysicsModule::PairKey::operator<(const PairKey& o) const {
  // The generation is part of the key, so a new object that reuses an old index does not inherit
  // its pairs. The trigger flag keeps sensor and solid contacts of the same two colliders apart.
  auto t = [](const PairKey& k) { return std::tuple(k.a.index, k.a.generation, k.b.index, k.b.generation, k.trigger); };
  return t(*this) < t(o);
}

// ---- life -------------------------------------------------------------------------------------------

PhysicsModule::PhysicsModule(Engine& engine) : engine_(engine), matrix_(ProjectPhysicsSettings(engine.assetsDir)) {
  listener_ = std::make_unique<Listener>(*this);
  world_ = std::make_unique<b2World>(B(matrix_.gravity));
  world_->SetContactListener(listener_.get());
  velocityIterations = matrix_.velocityIterations;
  positionIterations = matrix_.positionIterations;
  queriesHitTriggers = matrix_.queriesHitTriggers;
  // The hook captures nothing and goes through Physics2D, so it holds no pointer to this module;
  // the destructor still clears it.
  GetPointerHooks().overlapCircle = [](Vec2 world, float radius, uint32_t layerMask) {
    return Physics2D::OverlapCircle(world, radius, layerMask) != nullptr;
  };
}

PhysicsModule::~PhysicsModule() {
  // The engine destroys every object before its modules; anything still here lets go of Box2D.
  for (Collider2D* c : colliders_) {
    // These pointers refer to memory that the world frees below, so they are cleared first. With
    // the registered flag off, a later Unregister returns at once instead of using the world.
    c->fixtures_.clear();
    c->pieceFixtures_.clear();
    c->body_ = c->ownBody_ = nullptr;
    c->attached_ = nullptr;
    c->registered_ = c->built_ = false;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->registered_ = false;
  }
  // The listener is detached before the world goes, so teardown cannot call back into records that
  // are being cleared.
  world_->SetContactListener(nullptr);
  world_.reset();
  GetPointerHooks().overlapCircle = nullptr;
}

// Gives null when there is no current engine or it has no physics yet. Get instead needs a current
// engine and creates the module on first use.
PhysicsModule* PhysicsModule::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindModule<PhysicsModule>();
}

PhysicsModule& PhysicsModule::Get() { return EnsurePhysics(Engine::Current()); }

// Safe to call repeatedly: the first call creates the module and hands its ownership to the
// engine, later calls find that same one.
PhysicsModule& EnsurePhysics(Engine& engine) {
  if (PhysicsModule* m = engine.FindModule<PhysicsModule>()) return *m;
  return engine.AdoptModule(std::make_unique<PhysicsModule>(engine));
}

// ---- settings ---------------------------------------------------------------------------------------

Vec2 PhysicsModule::gravity() const { return V(world_->GetGravity()); }

void PhysicsModule::SetGravity(Vec2 g) {
  if (Finite(g)) world_->SetGravity(B(g));
}

uint16_t PhysicsModule::CollisionMask(int layer) const {
  // Out-of-range layers are clamped rather than refused: -1 reads the mask of layer 0. SetCollides
  // ignores such layers instead.
  return matrix_.collisionMasks[static_cast<size_t>(std::clamp(layer, 0, kMaxLayers - 1))];
}

uint16_t PhysicsModule::FilterMask(int layer) const { return CollisionMask(layer); }

void PhysicsModule::SetCollides(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerB < 0 || layerA >= kMaxLayers || layerB >= kMaxLayers) return;
  matrix_.SetCollides(layerA, layerB, collide);
  // Box2D drops contacts that no longer pass the filter at the next step (their exit follows it).
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) {
      b2Filter filter = f->GetFilterData();
      // FixtureDefFor sets a single category bit, 1 shifted by the layer, so counting the trailing
      // zeros gives the layer back: bits 1000 mean layer 3. This is the layer the fixture was
      // built with, even if the object's layer has changed since.
      int layer = std::countr_zero(static_cast<unsigned>(filter.categoryBits));
      filter.maskBits = CollisionMask(layer);
      f->SetFilterData(filter);
    }
}

size_t PhysicsModule::touchingPairCount() const {
  size_t n = 0;
  for (const auto& [key, p] : pairs_)
    if (p.entered && !p.removed) ++n;
  return n;
}

// ---- registration -----------------------------------------------------------------------------------

void PhysicsModule::Register(Rigidbody2D* rb) {
  // Registering just queues the component; the Box2D body is made at the next Sync. A second call
  // does nothing, which keeps duplicates out of the list.
  if (rb->registered_) return;
  rb->registered_ = true;
  rb->massDirty_ = true;
  bodies_.push_back(rb);
  bodiesOrderDirty_ = true;
}

// The body goes before the component leaves the list, and the colliders attached to it are
// detached on the way, so none keeps a pointer to a freed body.
void PhysicsModule::Unregister(Rigidbody2D* rb) {
  if (!rb->registered_) return;
  DestroyBody(rb);
  std::erase(bodies_, rb);
  rb->registered_ = false;
}

void PhysicsModule::Register(Collider2D* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->built_ = false;
  colliders_.push_back(c);
}

void PhysicsModule::Unregister(Collider2D* c) {
  if (!c->registered_) return;
  // Order matters: the fixtures are destroyed while the body pointer is still valid, and their
  // end-contact callbacks bring the touch counts down before EndPairsOf closes the pairs.
  DestroyFixtures(c);
  if (c->ownBody_) world_->DestroyBody(c->ownBody_);
  c->ownBody_ = c->body_ = nullptr;
  c->attached_ = nullptr;
  std::erase(colliders_, c);
  c->registered_ = false;
  EndPairsOf(c);
  // Outside a dispatch the exits are delivered right here. Raising the counter makes a hook that
  // unregisters another collider merely queue its exits, which the running loop then picks up.
  // Inside a dispatch the queue is left to the outer loop.
  if (dispatching_ == 0) {
    ++dispatching_;
    RunExitQueue();
    --dispatching_;
    SweepPairs();
  }
}

// ---- bodies and shapes ------------------------------------------------------------------------------

void PhysicsModule::CreateBody(Rigidbody2D* rb) {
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
  // Non-finite values fall back to harmless ones here: zero for the velocities and dampings, 1 for
  // the gravity scale.
  def.linearVelocity = Finite(rb->velocity) ? B(rb->velocity) : b2Vec2(0, 0);
  def.angularVelocity = std::isfinite(rb->angularVelocity) ? rb->angularVelocity * kDeg2Rad : 0;
  def.linearDamping = NonNegative(rb->drag);
  def.angularDamping = NonNegative(rb->angularDrag);
  def.allowSleep = rb->sleepMode != RigidbodySleepMode2D::NeverSleep;
  def.awake = rb->sleepMode != RigidbodySleepMode2D::StartAsleep;
  def.fixedRotation = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezeRotation);
  def.enabled = rb->simulated;
  def.gravityScale = std::isfinite(rb->gravityScale) ? rb->gravityScale : 1;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  // A snapshot of what the body was built from. SyncBody compares against it, so a field missing
  // here would be applied again or its change overlooked.
  rb->applied_ = {rb->bodyType,    rb->mass,      rb->gravityScale, rb->drag,
                  rb->angularDrag, rb->useAutoMass, rb->simulated,  rb->velocity,
                  rb->angularVelocity, rb->constraints, rb->sleepMode};
  // Holds the transform's own reading, even when the body was placed at 0 because that reading was
  // not finite. SyncBody ignores non-finite poses and teleports the body once a finite one
  // appears.
  rb->syncedPos_ = t.position().xy();
  rb->syncedRot_ = t.rotation();
  rb->depth_ = Depth(rb->gameObject());
  rb->massDirty_ = true;
  bodiesOrderDirty_ = true;
}

void PhysicsModule::DestroyBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  // Its colliders lose their shapes now; the next sync puts them on a static body of their own
  // or on a body further up.
  for (Collider2D* c : colliders_)
    if (c->attached_ == rb) {
      DestroyFixtures(c);
      c->attached_ = nullptr;
      c->body_ = nullptr;
    }
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
}

// Uses the collider's current body, so call it before that pointer is changed or cleared. Removing
// shapes changes the body's mass, hence the dirty mark, which needs the old attachment too.
void PhysicsModule::DestroyFixtures(Collider2D* c) {
  for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
  if (!c->fixtures_.empty() && c->attached_) c->attached_->massDirty_ = true;
  c->fixtures_.clear();
  c->pieceFixtures_.clear();
  c->builtPieces_.clear();
  c->built_ = false;
}

// The nearest registered body wins, starting at the collider's own object and going up. An
// unregistered body is passed over, so the collider may join one further up; null means it needs a
// static body of its own.
Rigidbody2D* PhysicsModule::FindAttachedBody(const Collider2D* c) const {
  static const TypeInfo& rigidbody = TypeOf<Rigidbody2D>();
  for (const GameObject* g = c->gameObject(); g; g = g->transform().parent())
    for (const auto& comp : g->components())
      if (comp->Type().IsA(rigidbody) && static_cast<Rigidbody2D*>(comp.get())->registered_)
        return static_cast<Rigidbody2D*>(comp.get());
  return nullptr;
}

// Pushes just the fields that differ from the last applied values. Setting them blindly would cost
// time and, for velocity, could overwrite or wake a body that nobody touched.
void PhysicsModule::SyncBody(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  Rigidbody2D::Applied& a = rb->applied_;
  if (rb->bodyType != a.bodyType) {
    b->SetType(ToB2(rb->bodyType));
    a.bodyType = rb->bodyType;
    rb->massDirty_ = true;
  }
  // A non-finite gravity scale is not recorded as applied, so the body keeps its last finite value
  // until a usable one is set.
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
  Vec2 p = t.position().xy();
  float r = t.rotation();
  // Exact comparison works because the synced values were read back from the transform itself, not
  // copied from the body. The body must be woken, since a sleeping one would not react to its new
  // surroundings.
  if ((p != rb->syncedPos_ || r != rb->syncedRot_) && Finite(p) && std::isfinite(r)) {
    b->SetTransform(B(p), r * kDeg2Rad);
    b->SetAwake(true);
    rb->syncedPos_ = p;
    rb->syncedRot_ = r;
  }

  // This catches velocities set by code, because AfterStep stores the solver's result in both
  // places. A non-finite value is skipped and the body keeps its own velocity.
  if (rb->velocity != a.velocity) {
    if (Finite(rb->velocity)) b->SetLinearVelocity(B(rb->velocity));
    a.velocity = rb->velocity;
  }
  if (rb->angularVelocity != a.angularVelocity) {
    if (std::isfinite(rb->angularVelocity)) b->SetAngularVelocity(rb->angularVelocity * kDeg2Rad);
    a.angularVelocity = rb->angularVelocity;
  }
}

// Decides which body carries the collider, expresses its shape in that body's frame and then picks
// the cheapest way to update: nothing, the changed pieces, or a full rebuild.
void PhysicsModule::SyncCollider(Collider2D* c) {
  GameObject* g = c->gameObject();
  Transform& t = g->transform();
  Rigidbody2D* rb = FindAttachedBody(c);
  if (rb && !rb->body_) CreateBody(rb);

  // The object's world matrix, read once: its translation is the object's position.
  const Affine2 world = t.LocalToWorld();
  Vec2 framePos;
  float frameRot;
  b2Body* target;
  if (rb) {
    // The collider moves from its own static body to a rigid body. Its fixtures go first, while
    // the old body still exists.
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
      framePos = rb->transform().position().xy();
      frameRot = rb->transform().rotation();
    }
    target = rb->body_;
  } else {
    framePos = {world.tx, world.ty};
    frameRot = t.rotation();
    // A pose that is not finite leaves the collider as it was last built, if it was built at all.
    if (!Finite(framePos) || !std::isfinite(frameRot)) return;
    if (!c->ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B(framePos);
      def.angle = frameRot * kDeg2Rad;
      c->ownBody_ = world_->CreateBody(&def);
      c->ownBodyPos_ = framePos;
      // Moving the static body is enough when the object just moves or turns: the shape relative
      // to the body stays the same, so no fixture is rebuilt.
      c->ownBodyRot_ = frameRot;
    } else if (framePos != c->ownBodyPos_ || frameRot != c->ownBodyRot_) {
      c->ownBody_->SetTransform(B(framePos), frameRot * kDeg2Rad);
      c->ownBodyPos_ = framePos;
      c->ownBodyRot_ = frameRot;
    }
    target = c->ownBody_;
  }

  // The body's frame (place and turn, no scale) undone: R(-turn) T(-place).
  const float cs = std::cos(frameRot * kDeg2Rad), sn = std::sin(frameRot * kDeg2Rad);
  const Affine2 frameInverse{cs, -sn, sn, cs, -(cs * framePos.x + sn * framePos.y), sn * framePos.x - cs * framePos.y};
  // Position and rotation cancel out, leaving scale, shear and any offset from the rigid body.
  // These must be baked into the shapes, because a Box2D body has no scale.
  const Affine2 toBody = frameInverse * world;
  keyScratch_.clear();
  c->AppendShapeKey(keyScratch_);
  keyScratch_.insert(keyScratch_.end(), {c->isTrigger ? 1.0f : 0.0f, c->density, c->material.friction,
                                         c->material.bounciness, static_cast<float>(g->layer)});
  // Fixtures can be reused only if the body, the attachment and the relative matrix are all
  // unchanged; otherwise their points are in the wrong frame.
  bool sameFrame = c->built_ && c->body_ == target && c->attached_ == rb && Near(toBody, c->builtToBody_);
  if (sameFrame && keyScratch_ == c->builtKey_) return;
  constexpr size_t kProps = 5;  // the trailing entries of the key: trigger, density, friction, bounce, layer
  // The frame and the five properties match, so just the outline differs and single pieces can be
  // swapped. A change of trigger, density, friction, bounce or layer affects every fixture and
  // takes the full rebuild below.
  if (sameFrame && keyScratch_.size() >= kProps && c->builtKey_.size() >= kProps &&
      std::equal(keyScratch_.end() - kProps, keyScratch_.end(), c->builtKey_.end() - kProps)) {
    UpdateFixtures(c, target, toBody);
    c->builtKey_ = keyScratch_;
    if (rb) rb->massDirty_ = true;
    return;
  }
  // DestroyFixtures needs the old body and attachment, so it has to run before the two assignments
  // that follow.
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
  fd.filter.categoryBits = static_cast<uint16_t>(1u << layer);
  fd.filter.maskBits = mask;
  // This link lets contact callbacks get from a fixture back to its collider. DestroyFixtures
  // removes the fixtures before an unregistered collider is let go.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  return fd;
}

// Returns null for a piece Box2D could not use, such as one with a non-finite point or a line that
// is too short. The definition comes by value because the density is set per piece; the local
// shapes may go out of scope since Box2D clones them.
b2Fixture* CreatePieceFixture(const Collider2D* c, b2Body* body, const Collider2D::Piece& piece,
                                             b2FixtureDef fd) {
  bool finite = std::all_of(piece.points.begin(), piece.points.end(), Finite);
  if (!finite || piece.points.empty()) return nullptr;
  fd.density = NonNegative(c->density);
  switch (piece.kind) {
    case Collider2D::Piece::Kind::Circle: {
      b2CircleShape s;
      s.m_p = B(piece.points[0]);
      s.m_radius = piece.radius;
      fd.shape = &s;
      return body->CreateFixture(&fd);
    }
    case Collider2D::Piece::Kind::Polygon: {
      if (!shapes::IsUsablePiece(piece.points)) return nullptr;
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < piece.points.size(); ++i) v[i] = B(piece.points[i]);
      b2PolygonShape s;
      s.Set(v, static_cast<int32>(piece.points.size()));
      fd.shape = &s;
      return body->CreateFixture(&fd);
    }
    case Collider2D::Piece::Kind::Edge: {
      if (piece.points.size() != 2 || Vec2::Distance(piece.points[0], piece.points[1]) < shapes::kMinPointDistance)
        return nullptr;
      b2EdgeShape s;
      s.SetTwoSided(B(piece.points[0]), B(piece.points[1]));
      fd.shape = &s;
      fd.density = 0;  // a line has no area; without density Box2D skips a mass pass per segment
      return body->CreateFixture(&fd);
    }
  }
  return nullptr;
}

// Compares exactly, not within a tolerance: a piece counts as unchanged only when its kind, radius
// and points are identical, so the fixture on it is still right.
bool SamePiece(const Collider2D::Piece& a, const Collider2D::Piece& b) {
  return a.kind == b.kind && a.radius == b.radius && a.points == b.points;
}
}  // namespace

void PhysicsModule::BuildFixtures(Collider2D* c, b2Body* body, const Affine2& toBody) {
  c->builtPieces_.clear();
  c->BuildPieces(toBody, c->builtPieces_);
  const int layer = std::clamp(c->gameObject()->layer, 0, kMaxLayers - 1);
  const b2FixtureDef fd = FixtureDefFor(c, layer, FilterMask(layer));
  c->pieceFixtures_.clear();
  for (const Collider2D::Piece& piece : c->builtPieces_) {
    b2Fixture* f = CreatePieceFixture(c, body, piece, fd);
    // Nulls are stored too, so entry i here belongs to built piece i. UpdateFixtures relies on
    // that; the other list holds just the real fixtures.
    c->pieceFixtures_.push_back(f);
    if (f) c->fixtures_.push_back(f);
  }
}

void PhysicsModule::UpdateFixtures(Collider2D* c, b2Body* body, const Affine2& toBody) {
  static std::vector<Collider2D::Piece> pieces;  // reused: the arm's shape changes every frame
  pieces.clear();
  c->BuildPieces(toBody, pieces);
  const int layer = std::clamp(c->gameObject()->layer, 0, kMaxLayers - 1);
  const b2FixtureDef fd = FixtureDefFor(c, layer, FilterMask(layer));
  // Pieces are matched by index. With 5 built and 3 wanted, 3 are compared and 2 destroyed; with 3
  // built and 5 wanted, 3 are compared and 2 added. Untouched fixtures keep their contacts.
  const size_t keep = std::min(pieces.size(), c->builtPieces_.size());
  for (size_t i = 0; i < keep; ++i) {
    if (SamePiece(pieces[i], c->builtPieces_[i])) continue;
    if (b2Fixture* old = c->pieceFixtures_[i]) body->DestroyFixture(old);
    c->pieceFixtures_[i] = CreatePieceFixture(c, body, pieces[i], fd);
  }
  for (size_t i = keep; i < c->pieceFixtures_.size(); ++i)
    if (b2Fixture* old = c->pieceFixtures_[i]) body->DestroyFixture(old);
  c->pieceFixtures_.resize(keep);
  for (size_t i = keep; i < pieces.size(); ++i) c->pieceFixtures_.push_back(CreatePieceFixture(c, body, pieces[i], fd));
  // The swap stores the new pieces for the next comparison and leaves the old vector's memory in
  // the static buffer.
  c->builtPieces_.swap(pieces);
  c->fixtures_.clear();
  for (b2Fixture* f : c->pieceFixtures_)
    if (f) c->fixtures_.push_back(f);
}

void PhysicsModule::ApplyMass(Rigidbody2D* rb) {
  rb->massDirty_ = false;
  b2Body* b = rb->body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Lets Box2D sum mass, centre and inertia from the shapes' densities. That is the final answer
  // for automatic mass and the starting point for a given one.
  b->ResetMassData();
  if (rb->useAutoMass) return;
  b2MassData md;
  b->GetMassData(&md);
  float want = std::isfinite(rb->mass) ? std::max(rb->mass, 1e-4f) : 1.0f;
  // Inertia follows the shapes, scaled to the mass asked for; shapes without area give none. Box2D
  // wants it about the body's origin and aborts if that leaves nothing about the centre.
  float cc = b2Dot(md.center, md.center);
  // Example: shapes give mass 2 and inertia 3 about the origin, with a squared centre distance of
  // 0.5, and mass 4 is wanted. About the centre that is 3 - 1 = 2, scaled by 4 / 2 to 4; moved
  // back to the origin it is 4 + 4 * 0.5 = 6.
  float aboutCentre = md.mass > 0 ? (md.I - md.mass * cc) * (want / md.mass) : 0;
  if (md.mass <= 0) md.center = b2Vec2(0, 0), cc = 0;
  // Zero inertia makes Box2D treat the body as one that torque cannot turn. The threshold grows
  // with the offset term, so a result that is mere rounding noise counts as zero.
  md.I = aboutCentre > 1e-6f * (1 + want * cc) ? aboutCentre + want * cc : 0;
  md.mass = want;
  b->SetMassData(&md);
}

void PhysicsModule::Sync() {
  // Bodies come first because colliders attach to them, and mass comes last because it depends on
  // the fixtures the colliders have just built.
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_) CreateBody(rb);
    else SyncBody(rb);
  }
  for (Collider2D* c : colliders_) SyncCollider(c);
  for (Rigidbody2D* rb : bodies_)
    if (rb->massDirty_) ApplyMass(rb);
}

// ---- the step ---------------------------------------------------------------------------------------

void PhysicsModule::PhysicsStep(float dt) {
  Sync();
  BeforeStep(dt);
  // Cleared before the solver runs, so the flag marks pairs entered in this step's dispatch; those
  // get no stay in the same step.
  for (auto& [key, p] : pairs_) p.enteredThisStep = false;
  // The iteration counts are adjustable, so at least one of each is enforced here.
  world_->Step(dt, std::max(1, velocityIterations), std::max(1, positionIterations));
  AfterStep();
  DispatchContacts();
}

void PhysicsModule::BeforeStep(float dt) {
  const b2Vec2 g = world_->GetGravity();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b) continue;
    const bool dynamic = b->GetType() == b2_dynamicBody;
    // Force and torque are copied because the pending fields are cleared before the move
    // calculations below need them. On bodies that are not dynamic, pending input is dropped.
    const b2Vec2 force = B(rb->pendingForce_);
    const float torque = rb->pendingTorque_;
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
      rb->keptVelocity_ = V(b->GetLinearVelocity());
      if (d.Length() > 0.9f * b2_maxTranslation) {
        b->SetTransform(B(*rb->movePosition_), b->GetAngle());
      } else {
        // Solves Box2D's integration backwards; dt must be above zero. Rising 0.1 in 0.02 s needs
        // speed 5; damping 0.5 makes it 5.05, and gravity -10 makes it 5.25. The solver then gets
        // 5.25 - 0.2 = 5.05, divided by 1.01 = 5.
        b2Vec2 v = B(d / dt);
        if (dynamic) {
          v *= 1 + dt * b->GetLinearDamping();
          float invMass = b->GetMass() > 0 ? 1 / b->GetMass() : 0;
          v -= dt * (b->GetGravityScale() * g + invMass * force);
        }
        b->SetLinearVelocity(v);
        b->SetAwake(true);
        // Tells AfterStep to bring back the velocity from before the move. The teleport branch
        // leaves this off, since it did not touch the velocity.
        rb->restoreVelocity_ = true;
      }
      rb->movePosition_.reset();
    }
    if (rb->moveRotation_) {
      float current = b->GetAngle() * kRad2Deg;
      // Takes the shorter way: from 350 to 10 degrees the raw difference of -340 becomes a turn of
      // 20.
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
    // A requested rotation still goes through on a body with frozen rotation; its one-step spin
    // must not be zeroed here.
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
    // Static bodies are not moved by the solver, so their transforms are not written from here.
    if (!b || b->GetType() == b2_staticBody) continue;
    bool fx = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb->constraints, RigidbodyConstraints2D::FreezePositionY);
    // Velocities are restored before the frozen axes are handled, so a restored speed along a
    // frozen axis is removed again.
    if (rb->restoreVelocity_) b->SetLinearVelocity(B(rb->keptVelocity_));
    if (rb->restoreAngular_) b->SetAngularVelocity(rb->keptAngularVelocity_);
    if (HasFlag(rb->constraints, RigidbodyConstraints2D::FreezeRotation)) b->SetAngularVelocity(0);
    if (fx || fy) {
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (fx) p.x = rb->frozenPos_.x, v.x = 0;
      if (fy) p.y = rb->frozenPos_.y, v.y = 0;
      if (p.x != b->GetPosition().x || p.y != b->GetPosition().y) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    rb->restoreVelocity_ = rb->restoreAngular_ = false;

    // Writing both copies makes them equal, so the next SyncBody sees a difference only if code
    // has set a new velocity.
    rb->velocity = rb->applied_.velocity = V(b->GetLinearVelocity());
    rb->angularVelocity = rb->applied_.angularVelocity = b->GetAngularVelocity() * kRad2Deg;

    Vec2 p = V(b->GetPosition());
    float r = b->GetAngle() * kRad2Deg;
    // A body that did not move, a sleeping one for example, leaves its transform untouched.
    if (p == rb->syncedPos_ && r == rb->syncedRot_) continue;
    Transform& t = rb->transform();
    t.SetPosition({p, t.position().z});
    t.SetRotation(r);
    // Reads back instead of storing what was written: passing through the parents' transforms can
    // round the values, and the difference would look like a teleport at the next sync.
    rb->syncedPos_ = t.position().xy();
    rb->syncedRot_ = t.rotation();
  }
}

// ---- contacts ---------------------------------------------------------------------------------------

void PhysicsModule::OnBeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  // Ordering the two by id index gives both fixture orders the same key, so several contacts
  // between two colliders share one pair.
  bool swap = cb->Id().index < ca->Id().index;
  PairKey key{swap ? cb->Id() : ca->Id(), swap ? ca->Id() : cb->Id(), trigger};
  Pair& p = pairs_[key];
  if (!p.a.Id() || p.removed) {
    p = Pair{};
    p.a = swap ? cb : ca;
    p.b = swap ? ca : cb;
    p.trigger = trigger;
  }
  // Velocities are recorded at the first contact of a new pair, before the response to it changes
  // them; the enter report uses them for the impact speed.
  if (p.touching == 0 && !p.entered) {
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    p.velocityA = V(swap ? vb : va);
    p.velocityB = V(swap ? va : vb);
  }
  // A collider can have several fixtures, so touches are counted. If a rebuild ends a contact and
  // the step begins another, the count is above zero again at dispatch and the pair gets a stay,
  // not an exit and an enter.
  ++p.touching;
  p.contacts.push_back(contact);
}

void PhysicsModule::OnEndContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  bool swap = cb->Id().index < ca->Id().index;
  auto it = pairs_.find(PairKey{swap ? cb->Id() : ca->Id(), swap ? ca->Id() : cb->Id(), trigger});
  if (it == pairs_.end()) return;
  Pair& p = it->second;
  auto c = std::find(p.contacts.begin(), p.contacts.end(), contact);
  // A contact that was not recorded must not lower the count, or the pair would end while other
  // contacts still touch.
  if (c == p.contacts.end()) return;
  p.contacts.erase(c);
  --p.touching;
}

void PhysicsModule::DispatchContacts() {
  ++dispatching_;
  // The pointers stay valid because pairs are not erased while the dispatch counter is raised:
  // closing a pair just marks it removed, and SweepPairs waits.
  std::vector<Pair*> list;
  list.reserve(pairs_.size());
  for (auto& [key, p] : pairs_) list.push_back(&p);
  auto alive = [](const Pair* p) { return Usable(p->a.Get()) && Usable(p->b.Get()); };

  // Exits first, then enters, then stays: a component that keeps "touching something" in one
  // flag ends the step with the contacts that are still there.
  for (Pair* p : list) {
    // Unlike the other two passes, this one does not ask whether both objects are usable:
    // ForEachComponent skips a dying one, and its partner still hears of the exit.
    if (p->removed || !p->entered || p->touching > 0) continue;
    // Cleared before the hooks run, so a hook that unregisters one of the colliders does not queue
    // a second exit.
    p->entered = false;
    Tell({p->a, p->b, p->trigger, Moment::Exit, nullptr});
    RunExitQueue();
  }
  for (Pair* p : list) {
    if (p->removed || p->entered || p->touching == 0 || !alive(p)) continue;
    // Set before the hooks run: if one of them unregisters a collider, EndPairsOf sees an entered
    // pair and queues the matching exit, which is delivered right after.
    p->entered = p->enteredThisStep = true;
    Tell({p->a, p->b, p->trigger, Moment::Enter, p});
    RunExitQueue();
  }
  for (Pair* p : list) {
    if (p->removed || !p->entered || p->enteredThisStep || p->touching == 0 || !alive(p)) continue;
    Tell({p->a, p->b, p->trigger, Moment::Stay, p});
    RunExitQueue();
  }
  --dispatching_;
  SweepPairs();
}

void PhysicsModule::EndPairsOf(Collider2D* c) {
  const ObjectId id = c->Id();
  for (auto& [key, p] : pairs_) {
    if (key.a != id && key.b != id) continue;
    // An exit is owed only where an enter was reported; pairs that did not get that far vanish
    // silently.
    if (p.entered) exitQueue_.push_back({p.a, p.b, p.trigger, Moment::Exit, nullptr});
    p.entered = false;
    p.removed = true;
  }
}

void PhysicsModule::RunExitQueue() {
  while (!exitQueue_.empty()) {
    // Copied and removed before it is told, because the hooks may push more exits and move the
    // queue's storage. The loop runs until those are delivered as well.
    Event e = exitQueue_.front();
    exitQueue_.erase(exitQueue_.begin());
    Tell(e);
  }
}

void PhysicsModule::SweepPairs() {
  if (dispatching_ > 0) return;
  std::erase_if(pairs_, [](const auto& kv) {
    const Pair& p = kv.second;
    // Besides removed pairs, this drops ones that began and ended within a single step; they were
    // not reported at all.
    return p.removed || (!p.entered && p.touching == 0);
  });
}

Collision2D PhysicsModule::MakeCollision(Collider2D* self, Collider2D* other, const Pair* pair, bool selfIsA) const {
  Collision2D c;
  c.collider = other;
  c.otherCollider = self;
  c.rigidbody = other->attached_;
  c.otherRigidbody = self->attached_;
  c.gameObject = other->gameObject();
  // A collider without a body counts as standing still.
  auto velocityOf = [](const Collider2D* col) {
    return col->attached_ && col->attached_->body_ ? V(col->attached_->body_->GetLinearVelocity()) : Vec2{};
  };
  if (pair) {
    for (b2Contact* k : pair->contacts) {
      b2WorldManifold wm;
      k->GetWorldManifold(&wm);
      // Box2D's normal points from fixture A to fixture B; ours toward the one being told.
      Vec2 normal = ColliderOf(k->GetFixtureA()) == self ? -V(wm.normal) : V(wm.normal);
      for (int i = 0; i < k->GetManifold()->pointCount; ++i)
        c.contacts.push_back({V(wm.points[i]), normal, wm.separations[i]});
    }
  }
  // On enter the solver has already changed the velocities, so the recorded ones are used. With A
  // at (3,0) hitting a resting B, A is told (-3,0) and B (3,0). Stay and exit use the current
  // velocities; an exit has no pair and so no contact points.
  if (pair && pair->enteredThisStep) {
    c.relativeVelocity = selfIsA ? pair->velocityB - pair->velocityA : pair->velocityA - pair->velocityB;
  } else {
    c.relativeVelocity = velocityOf(other) - velocityOf(self);
  }
  return c;
}

void PhysicsModule::Tell(const Event& e) {
  Collider2D* a = e.a.Get();
  Collider2D* b = e.b.Get();
  // The event holds handles, so a collider destroyed since it was queued shows up as null and the
  // event is dropped.
  if (!a || !b) return;
  if (e.trigger) {
    auto tell = [&e](Collider2D* self, Collider2D* other) {
      ForEachComponent(self->gameObject(), false, [&](Component* comp) {
        switch (e.moment) {
          case Moment::Enter: comp->OnTriggerEnter(other); break;
          case Moment::Stay: comp->OnTriggerStay(other); break;
          case Moment::Exit: comp->OnTriggerExit(other); break;
        }
      });
    };
    tell(a, b);
    // Both handles are looked up again, since a hook on the first object may have destroyed either
    // collider.
    if ((a = e.a.Get()) && (b = e.b.Get())) tell(b, a);
    return;
  }
  // Both records are made before any hook runs: a hook may end the contact they describe.
  Collision2D forA = MakeCollision(a, b, e.pair, true);
  Collision2D forB = MakeCollision(b, a, e.pair, false);
  auto tell = [&e](Collider2D* self, const Collision2D& c) {
    ForEachComponent(self->gameObject(), false, [&](Component* comp) {
      switch (e.moment) {
        case Moment::Enter: comp->OnCollisionEnter(c); break;
        case Moment::Stay: comp->OnCollisionStay(c); break;
        case Moment::Exit: comp->OnCollisionExit(c); break;
      }
    });
  };
  tell(a, forA);
  if ((b = e.b.Get())) tell(b, forB);
}

// ---- pointer ----------------------------------------------------------------------------------------

void PhysicsModule::AfterInput() {
  for (const Touch& t : engine_.input().touches()) {
    // Only finger 0 acts as the pointer; the others are skipped, and the loop ends once it has
    // been handled.
    if (t.fingerId != 0) continue;
    if (t.phase == TouchPhase::Began) PointerDown(t.position);
    else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) PointerUp();
    return;
  }
}

void PhysicsModule::PointerDown(Vec2 screen) {
  // Forgets the earlier press first, so a press that lands on UI or on nothing leaves no target
  // for the next release.
  pointerTarget_.Reset();
  const PointerHooks& hooks = GetPointerHooks();
  if (hooks.overUI && hooks.overUI(screen)) return;
  if (!hooks.screenToWorld) return;
  std::optional<Vec2> world = hooks.screenToWorld(screen);
  if (!world) return;
  // The top-most collider is the one whose object comes last in the hierarchy (drawn last).
  GameObject* best = nullptr;
  std::vector<size_t> bestKey;
  for (Collider2D* c : Physics2D::OverlapPointAll(*world, Physics2D::DefaultRaycastLayers())) {
    GameObject* g = c->gameObject();
    // An object with several colliders under the point shows up more than once; its key need not
    // be built again while it is the best.
    if (g == best) continue;
    std::vector<size_t> key = HierarchyKey(engine_, g);
    if (!best || key > bestKey) {
      best = g;
      bestKey = std::move(key);
    }
  }
  if (!best) return;
  pointerTarget_ = best;
  ForEachComponent(best, true, [](Component* comp) { comp->OnPointerDown(); });
}

void PhysicsModule::PointerUp() {
  // The release goes to the object that was pressed, wherever the finger is now. The handle gives
  // null if that object is gone, and ForEachComponent then does nothing.
  GameObject* g = pointerTarget_.Get();
  pointerTarget_.Reset();
  ForEachComponent(g, true, [](Component* comp) { comp->OnPointerUp(); });
}

}  // namespace engine
