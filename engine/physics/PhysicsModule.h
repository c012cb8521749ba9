// The physics layer of the engine: one Box2D world per engine, stepped after the per-step hooks.
// Before each step it takes in the scene (new, changed and moved colliders and bodies, moves and
// forces); after it, bodies drive their objects' transforms and contacts are told to components.
// It also sends pointer down and up to the object under the first touch.
//
// The engine owns it: the first Rigidbody2D or Collider2D to be enabled brings it up
// (EnsurePhysics does the same), and it goes with the engine.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsSettings.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;
struct Collision2D;

class PhysicsModule final : public EngineModule {
 public:
  explicit PhysicsModule(Engine& engine);
  ~PhysicsModule() override;
  PhysicsModule(const PhysicsModule&) = delete;
  PhysicsModule& operator=(const PhysicsModule&) = delete;

  // The current engine's, or null before anything asked for physics.
  static PhysicsModule* Find();
  // The current engine's, brought up on first use.
  static PhysicsModule& Get();

  void AfterInput() override;
  void PhysicsStep(float stepSeconds) override;

  // Brings the world up to date with the scene; queries and steps call it.
  void Sync();

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  int32_t velocityIterations = 8;
  int32_t positionIterations = 3;
  bool queriesHitTriggers = true;
  bool Collides(int layerA, int layerB) const { return matrix_.Collides(layerA, layerB); }
  void SetCollides(int layerA, int layerB, bool collide);
  uint16_t CollisionMask(int layer) const;

  b2World& world() { return *world_; }
  const b2World& world() const { return *world_; }
  // Contact pairs currently told as touching (enter given, exit not yet).
  size_t touchingPairCount() const;

  // ---- for the components
  void Register(Rigidbody2D* rb);
  void Unregister(Rigidbody2D* rb);
  void Register(Collider2D* c);
  void Unregister(Collider2D* c);

 private:
  struct PairKey {
    ObjectId a, b;  // a has the lower index
    bool trigger;
    bool operator<(const PairKey& o) const;
  };
  struct Pair {
    Handle<Collider2D> a, b;
    bool trigger = false;
    int touching = 0;  // Box2D contacts between their fixtures that touch now
    std::vector<b2Contact*> contacts;
    bool entered = false;  // Enter told and Exit not yet
    bool enteredThisStep = false;
    bool removed = false;
    Vec2 velocityA, velocityB;  // when the contact began
  };
  enum class Moment { Enter, Stay, Exit };
  struct Event {
    Handle<Collider2D> a, b;
    bool trigger;
    Moment moment;
    const Pair* pair;  // for the contact points; null for exits
  };

  void CreateBody(Rigidbody2D* rb);
  void DestroyBody(Rigidbody2D* rb);
  void SyncBody(Rigidbody2D* rb);
  void SyncCollider(Collider2D* c);
  void DestroyFixtures(Collider2D* c);
  void BuildFixtures(Collider2D* c, b2Body* body, const Affine2& toBody);
  void UpdateFixtures(Collider2D* c, b2Body* body, const Affine2& toBody);
  void ApplyMass(Rigidbody2D* rb);
  Rigidbody2D* FindAttachedBody(const Collider2D* c);
  uint16_t FilterMask(int layer) const;

  void BeforeStep(float dt);
  void AfterStep();
  void DispatchContacts();
  void EndPairsOf(Collider2D* c);
  void RunExitQueue();
  void SweepPairs();
  void Tell(const Event& e);
  Collision2D MakeCollision(Collider2D* self, Collider2D* other, const Pair* pair, bool selfIsA) const;
  void PointerDown(Vec2 screen);
  void PointerUp();
  void OnBeginContact(b2Contact* contact);
  void OnEndContact(b2Contact* contact);

  class Listener;
  class WorldMatrices;
  Engine& engine_;
  PhysicsSettings matrix_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<b2World> world_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  bool bodiesOrderDirty_ = false;
  std::map<PairKey, Pair> pairs_;
  std::vector<Event> exitQueue_;
  int dispatching_ = 0;
  std::vector<float> keyScratch_;
  // The last object FindAttachedBody looked up in this sync and its answer: colliders of one
  // object sit side by side in colliders_, so many on one object cost one scan of its components.
  const GameObject* attachedFor_ = nullptr;
  Rigidbody2D* attachedAnswer_ = nullptr;
  std::unique_ptr<WorldMatrices> worldMatrices_;
  Handle<GameObject> pointerTarget_;
};

// Brings up the current engine's physics (EnsurePhysics(engine) when it is not the current one
// is a programming error).
PhysicsModule& EnsurePhysics(Engine& engine);

}  // namespace engine
