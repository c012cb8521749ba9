// The physics module's life, settings and registration of bodies and colliders, and the order of
// one physics step. The scene-to-Box2D sync is in PhysicsSync.cpp, contacts in
// PhysicsContacts.cpp, pointer routing in PhysicsPointer.cpp.
#include "engine/physics/PhysicsModule.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>

namespace engine {

using namespace physics_detail;

// ---- life -------------------------------------------------------------------------------------------

PhysicsModule::PhysicsModule(Engine& engine) : engine_(engine), matrix_(ProjectPhysicsSettings(engine.assetsDir)) {
  listener_ = std::make_unique<Listener>(*this);
  worldMatrices_ = std::make_unique<WorldMatrices>();
  world_ = std::make_unique<b2World>(B(matrix_.gravity));
  world_->SetContactListener(listener_.get());
  // Starting values only: these are public fields that can change while running. matrix_ is
  // likewise a copy, so SetCollides leaves the cached project settings alone.
  velocityIterations = matrix_.velocityIterations;
  positionIterations = matrix_.positionIterations;
  queriesHitTriggers = matrix_.queriesHitTriggers;
  GetPointerHooks().overlapCircle = [](Vec2 world, float radius, uint32_t layerMask) {
    return Physics2D::OverlapCircle(world, radius, layerMask) != nullptr;
  };
}

PhysicsModule::~PhysicsModule() {
  // The engine destroys every object before its modules; anything still here lets go of Box2D.
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->pieceFixtures_.clear();
    c->body_ = c->ownBody_ = nullptr;
    c->attached_ = nullptr;
    // With registered_ false, a later Unregister returns at once and does not touch the destroyed
    // world.
    c->registered_ = c->built_ = false;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->registered_ = false;
  }
  world_->SetContactListener(nullptr);
  world_.reset();
  GetPointerHooks().overlapCircle = nullptr;
}

PhysicsModule* PhysicsModule::Find() {
  // Unlike Get, this never creates the module, so callers must handle null.
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindModule<PhysicsModule>();
}

PhysicsModule& PhysicsModule::Get() { return EnsurePhysics(Engine::Current()); }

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
  // Out-of-range layers are clamped, not refused: -1 reads the row of layer 0, and a number too
  // large reads the last row.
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
      // A fixture's layer is read back from its category bit: 0x0020 has five trailing zeros, so
      // it is layer 5.
      int layer = std::countr_zero(static_cast<unsigned>(filter.categoryBits));
      filter.maskBits = CollisionMask(layer);
      f->SetFilterData(filter);
    }
}

// ---- registration -----------------------------------------------------------------------------------

void PhysicsModule::Register(Rigidbody2D* rb) {
  if (rb->registered_) return;
  rb->registered_ = true;
  rb->massDirty_ = true;
  bodies_.push_back(rb);
  bodiesOrderDirty_ = true;
}

void PhysicsModule::Unregister(Rigidbody2D* rb) {
  if (!rb->registered_) return;
  DestroyBody(rb);
  std::erase(bodies_, rb);
  rb->registered_ = false;
}

void PhysicsModule::Register(Collider2D* c) {
  if (c->registered_) return;
  c->registered_ = true;
  // Only the list and flags change here; no fixture is made until the collider is built later.
  c->built_ = false;
  colliders_.push_back(c);
}

void PhysicsModule::Unregister(Collider2D* c) {
  if (!c->registered_) return;
  // Fixtures go before the body that may carry them, and the pairs are ended last, once the
  // collider is off the list.
  DestroyFixtures(c);
  if (c->ownBody_) world_->DestroyBody(c->ownBody_);
  c->ownBody_ = c->body_ = nullptr;
  c->attached_ = nullptr;
  std::erase(colliders_, c);
  c->registered_ = false;
  EndPairsOf(c);
  // Outside a dispatch the exits are told right away. Raising the counter makes a nested
  // Unregister, called from an exit hook, only queue its exits; the loop already running then
  // tells them, and the sweep waits until it is done. Inside a dispatch, the outer loop drains the
  // queue after the current event.
  if (dispatching_ == 0) {
    ++dispatching_;
    RunExitQueue();
    --dispatching_;
    SweepPairs();
  }
}

// ---- the step ---------------------------------------------------------------------------------------

void PhysicsModule::PhysicsStep(float dt) {
  // Code may have moved objects or changed colliders since the last step, so the world is brought
  // up to date before forces and moves are applied.
  Sync();
  BeforeStep(dt);
  // Cleared before the step, so a pair entered last time can be told as stay this time.
  for (auto& [key, p] : pairs_) p.enteredThisStep = false;
  // The iteration counts are public and may have been set to zero or less; at least one of each is
  // run.
  world_->Step(dt, std::max(1, velocityIterations), std::max(1, positionIterations));
  AfterStep();
  // Hooks run last, when the world is no longer locked and they may add or destroy colliders.
  DispatchContacts();
}

}  // namespace engine
