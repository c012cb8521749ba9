// Contacts: Box2D's begin and end recorded during the step, then told to the components of both
// objects after it as enter, stay and exit, trigger or collision.
#include "engine/physics/PhysicsModule.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <tuple>

namespace engine {

using namespace physics_detail;

bool PhysicsModule::PairKey::operator<(const PairKey& o) const {
  // The generation is compared too, so an object that reuses an index gets a key of its own. The
  // trigger flag lets the same two colliders hold a trigger pair and a collision pair side by
  // side.
  auto t = [](const PairKey& k) { return std::tuple(k.a.index, k.a.generation, k.b.index, k.b.generation, k.trigger); };
  return t(*this) < t(o);
}

size_t PhysicsModule::touchingPairCount() const {
  size_t n = 0;
  for (const auto& [key, p] : pairs_)
    if (p.entered && !p.removed) ++n;
  return n;
}

// ---- contacts ---------------------------------------------------------------------------------------

void PhysicsModule::OnBeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  // The fixtures may come in either order, so the collider with the lower index becomes a.
  // OnEndContact must order them the same way to find the pair again.
  bool swap = cb->Id().index < ca->Id().index;
  PairKey key{swap ? cb->Id() : ca->Id(), swap ? ca->Id() : cb->Id(), trigger};
  Pair& p = pairs_[key];
  // Either the map has just made this entry, or EndPairsOf has marked it removed and it is not
  // swept yet. Both start afresh, without old contacts or flags.
  if (!p.a.Id() || p.removed) {
    p = Pair{};
    p.a = swap ? cb : ca;
    p.b = swap ? ca : cb;
    p.trigger = trigger;
  }
  // The velocities are kept from the first touch, before the solver changes them, because Enter is
  // told only after the step.
  if (p.touching == 0 && !p.entered) {
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    p.velocityA = V(swap ? vb : va);
    p.velocityB = V(swap ? va : vb);
  }
  // Colliders may touch through several fixtures. With two contacts the count is 2, and the pair
  // exits only after both have ended.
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
  // An end that was never recorded in this pair, for instance because the pair was reset, must not
  // lower the count: touching stays equal to the size of contacts.
  if (c == p.contacts.end()) return;
  p.contacts.erase(c);
  --p.touching;
}

void PhysicsModule::DispatchContacts() {
  // While this is above zero SweepPairs does nothing, so the pointers gathered below stay valid
  // even if a hook unregisters a collider. Adding to the map does not move its entries either.
  ++dispatching_;
  std::vector<Pair*> list;
  list.reserve(pairs_.size());
  for (auto& [key, p] : pairs_) list.push_back(&p);
  auto alive = [](const Pair* p) { return Usable(p->a.Get()) && Usable(p->b.Get()); };

  // Exits first, then enters, then stays: a component that keeps "touching something" in one
  // flag ends the step with the contacts that are still there.
  for (Pair* p : list) {
    if (p->removed || !p->entered || p->touching > 0) continue;
    // Cleared before the hooks run, so that a hook which unregisters one of the colliders does not
    // queue a second exit through EndPairsOf.
    p->entered = false;
    Tell({p->a, p->b, p->trigger, Moment::Exit, nullptr});
    RunExitQueue();
  }
  for (Pair* p : list) {
    // A contact that began and ended within one step has touching 0 here and was never entered, so
    // it is told neither as enter nor as exit.
    if (p->removed || p->entered || p->touching == 0 || !alive(p)) continue;
    // Set before the hooks run: if one of them unregisters a collider, EndPairsOf sees an entered
    // pair and queues its exit. The second flag keeps the stay loop below from telling this pair
    // in the same step.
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
    // Exits are queued, not told, because this may run inside a hook. The pair is only marked,
    // since DispatchContacts may hold a pointer to it.
    if (p.entered) exitQueue_.push_back({p.a, p.b, p.trigger, Moment::Exit, nullptr});
    p.entered = false;
    p.removed = true;
  }
}

void PhysicsModule::RunExitQueue() {
  while (!exitQueue_.empty()) {
    // The event is copied and taken off the queue before it is told, because hooks may push
    // further exits and the vector may then reallocate.
    Event e = exitQueue_.front();
    exitQueue_.erase(exitQueue_.begin());
    Tell(e);
  }
}

void PhysicsModule::SweepPairs() {
  if (dispatching_ > 0) return;
  std::erase_if(pairs_, [](const auto& kv) {
    const Pair& p = kv.second;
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
  if (pair && pair->enteredThisStep) {
    // The velocity of the other collider as seen from self. If A falls at (0, -5) onto a resting
    // B, A is told (0, 5) and B is told (0, -5).
    c.relativeVelocity = selfIsA ? pair->velocityB - pair->velocityA : pair->velocityA - pair->velocityB;
  } else {
    // Stays and exits use the present velocities; a collider without an attached body counts as
    // resting.
    c.relativeVelocity = velocityOf(other) - velocityOf(self);
  }
  return c;
}

void PhysicsModule::Tell(const Event& e) {
  Collider2D* a = e.a.Get();
  Collider2D* b = e.b.Get();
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
    // The first round of hooks may have destroyed either collider, so both handles are resolved
    // again before the other side is told.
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

}  // namespace engine
