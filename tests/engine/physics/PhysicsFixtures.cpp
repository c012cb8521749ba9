/*
 * Turns engine callbacks into text lines and runs the engine in whole physics steps, so tests can
 * compare what was told, to whom and when. ContactLog writes to the shared Journal(), which SetUp
 * empties and MomentsOf and Count read back by prefix or by substring.
 */
#include "tests/engine/physics/PhysicsFixtures.h"

namespace phystest {

void ContactLog::Reflect(engine::TypeBuilder<ContactLog>&) {}
// Registering makes the type known by name, so a template file can list a ContactLog.
FILCH_REGISTER(ContactLog)

void ContactLog::Note(const char* moment, engine::Collider2D* other) {
  std::string line = gameObject()->name + ": " + moment;
  if (other) line += " " + other->gameObject()->name;
  line += "@" + std::to_string(engine::Engine::Current().physicsStepCount());
  Journal().push_back(line);
}

void ContactLog::OnTriggerEnter(engine::Collider2D* other) {
  // The line is written before the reaction runs, so moments that the reaction itself causes come
  // later in the journal.
  Note("TriggerEnter", other);
  if (onTriggerEnter) onTriggerEnter(other);
}

void ContactLog::OnCollisionEnter(const engine::Collision2D& c) {
  Note("CollisionEnter", c.collider.Get());
  collisions.push_back(c);
  if (onCollisionEnter) onCollisionEnter(c);
}

void ContactLog::OnCollisionStay(const engine::Collision2D& c) {
  Note("CollisionStay", c.collider.Get());
  collisions.push_back(c);
}

void ContactLog::OnCollisionExit(const engine::Collision2D& c) {
  Note("CollisionExit", c.collider.Get());
  collisions.push_back(c);
}

std::vector<std::string> MomentsOf(const std::string& object) {
  std::vector<std::string> out;
  const std::string prefix = object + ": ";
  for (const auto& line : Journal())
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

// Matches anywhere in a line, so "TriggerEnter" alone counts both sides of a contact.
int Count(const std::string& text) {
  int n = 0;
  for (const auto& line : Journal())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

void PhysicsTest::SetUp() {
  Journal().clear();
  engine.assetsDir = dir.path();
  // Pointer hooks live outside the engine object; without this copy and TearDown, a test that
  // replaces them would change the tests after it.
  savedHooks = engine::GetPointerHooks();
}

void PhysicsTest::TearDown() { engine::GetPointerHooks() = savedHooks; }

engine::GameObject* PhysicsTest::Make(const std::string& name, engine::Vec2 position, engine::GameObject* parent) {
  engine::GameObject* g = engine.CreateGameObject(name, parent);
  g->transform().localPosition = {position, 0};
  return g;
}

engine::Rigidbody2D* PhysicsTest::MakeProbe(engine::GameObject* g) {
  auto* rb = g->AddComponent<engine::Rigidbody2D>();
  rb->gravityScale = 0;
  rb->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
  return rb;
}

engine::CircleCollider2D* PhysicsTest::Circle(engine::GameObject* g, float radius, bool trigger) {
  auto* c = g->AddComponent<engine::CircleCollider2D>();
  c->radius = radius;
  c->isTrigger = trigger;
  return c;
}

engine::BoxCollider2D* PhysicsTest::Box(engine::GameObject* g, engine::Vec2 size, bool trigger) {
  auto* c = g->AddComponent<engine::BoxCollider2D>();
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

void PhysicsTest::Steps(int n) {
  // Counts steps, not frames: a frame in which no step falls due is simply followed by another.
  const int64_t target = engine.physicsStepCount() + n;
  while (engine.physicsStepCount() < target) engine.Frame(0.02);
}

}  // namespace phystest
