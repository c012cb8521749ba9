// Scene helpers for the physics tests: objects built in code, a component that journals every
// contact and pointer moment, and whole physics steps.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace phystest {

// "<object>: <moment> <other object>@<physics step>", in the order told.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class ContactLog : public engine::Component {
  FILCH_COMPONENT(ContactLog, engine::Component)
 public:
  // Optional reactions, run after the moment is journaled.
  std::function<void(engine::Collider2D*)> onTriggerEnter;
  std::function<void(const engine::Collision2D&)> onCollisionEnter;
  std::vector<engine::Collision2D> collisions;  // every collision record told, in order

  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerStay(engine::Collider2D* other) override { Note("TriggerStay", other); }
  void OnTriggerExit(engine::Collider2D* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision2D& c) override;
  void OnCollisionStay(const engine::Collision2D& c) override;
  void OnCollisionExit(const engine::Collision2D& c) override;
  void OnPointerDown() override { Note("PointerDown", nullptr); }
  void OnPointerUp() override { Note("PointerUp", nullptr); }

 private:
  void Note(const char* moment, engine::Collider2D* other);
};

// Lines of the journal that start with "<object>: ", without that prefix and the step.
std::vector<std::string> MomentsOf(const std::string& object);
// How many lines of the journal contain `text`.
int Count(const std::string& text);

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::GameObject* Make(const std::string& name, engine::Vec2 position, engine::GameObject* parent = nullptr);
  template <class T>
  T* Add(engine::GameObject* g) {
    return g->AddComponent<T>();
  }
  // A dynamic body that feels no gravity and never sleeps: what the hand and the rope head are.
  engine::Rigidbody2D* MakeProbe(engine::GameObject* g);
  engine::CircleCollider2D* Circle(engine::GameObject* g, float radius, bool trigger = false);
  engine::BoxCollider2D* Box(engine::GameObject* g, engine::Vec2 size, bool trigger = false);
  // Runs frames of exactly one physics step each.
  void Steps(int n);
  int64_t step() const { return engine.physicsStepCount(); }

  testsupport::TempDir dir;
  engine::Engine engine;
  engine::PointerHooks savedHooks;
};

}  // namespace phystest
