/*
 * Holds the component's side of a physics body: what callers ask of it is either applied to the
 * Box2D body at once or stored for PhysicsModule to use at a step. Teleports, waking and sleeping
 * act at once, while moves, forces and torques wait in private fields. body_ can be null, so each
 * method that touches it has an answer for that case. Position and rotation are compared with the
 * values last synced, to tell a transform moved by code from one that physics wrote.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

namespace engine {

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("mass", &Rigidbody2D::mass)
      .Field("useAutoMass", &Rigidbody2D::useAutoMass)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("drag", &Rigidbody2D::drag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("velocity", &Rigidbody2D::velocity)
      .Field("angularVelocity", &Rigidbody2D::angularVelocity)
      .Field("constraints", &Rigidbody2D::constraints)
      .Field("simulated", &Rigidbody2D::simulated)
      .Field("sleepMode", &Rigidbody2D::sleepMode)
      .Method("SetIsKinematic", &Rigidbody2D::SetIsKinematic)
      .Method("SetPosition", &Rigidbody2D::SetPosition)
      .Method("SetRotation", &Rigidbody2D::SetRotation)
      .Method("MovePosition", &Rigidbody2D::MovePosition)
      .Method("MoveRotation", &Rigidbody2D::MoveRotation)
      .Method("AddForce", &Rigidbody2D::AddForce)
      .Method("AddTorque", &Rigidbody2D::AddTorque)
      .Method("WakeUp", &Rigidbody2D::WakeUp)
      .Method("Sleep", &Rigidbody2D::Sleep);
}
FILCH_REGISTER(Rigidbody2D)

Rigidbody2D::~Rigidbody2D() {
  // A component may be destroyed after its engine, so the engine is checked before the module is
  // looked up.
  if (registered_ && Engine::HasCurrent())
    if (PhysicsModule* m = PhysicsModule::Find()) m->Unregister(this);
}

void Rigidbody2D::OnEnable() { PhysicsModule::Get().Register(this); }

void Rigidbody2D::OnDisable() {
  if (!registered_) return;
  // Find, unlike Get, does not bring physics up just to leave it.
  if (PhysicsModule* m = PhysicsModule::Find()) m->Unregister(this);
}

Vec2 Rigidbody2D::position() const {
  Vec2 here = transform().position().xy();
  // A transform moved by code since the last step is where the body is about to be.
  if (!body_ || here != syncedPos_) return here;
  const b2Vec2& p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 world) {
  if (!std::isfinite(world.x) || !std::isfinite(world.y)) return;
  Transform& t = transform();
  // Only x and y belong to physics; the object's z is kept.
  t.SetPosition({world, t.position().z});
  if (!body_) return;
  body_->SetTransform({world.x, world.y}, body_->GetAngle());
  body_->SetAwake(true);
  // Read back from the transform rather than copied from world, since position() compares exactly
  // and rounding in the transform would look like a move by code.
  syncedPos_ = t.position().xy();
}

float Rigidbody2D::rotation() const {
  float here = transform().rotation();
  if (!body_ || here != syncedRot_) return here;
  return body_->GetAngle() * kRad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  Transform& t = transform();
  t.SetRotation(degrees);
  if (!body_) return;
  // Keeps the body's own position and leaves syncedPos_ alone, so a pending move of the transform
  // by code still shows as one.
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  body_->SetAwake(true);
  syncedRot_ = t.rotation();
}

// A non-finite target is ignored and leaves an earlier one in place.
void Rigidbody2D::MovePosition(Vec2 world) {
  if (std::isfinite(world.x) && std::isfinite(world.y)) movePosition_ = world;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (std::isfinite(degrees)) moveRotation_ = degrees;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Force) {
    pendingForce_ += force;
    return;
  }
  // The body's real mass is preferred because it can differ from the mass field, as with
  // useAutoMass. An impulse of 6 on a mass of 2 adds 3 to the velocity; the floor of 1e-4 prevents
  // a division by zero.
  float m = body_ && body_->GetMass() > 0 ? body_->GetMass() : std::max(mass, 1e-4f);
  velocity += force / m;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) || bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Force) pendingTorque_ += torque;
  else pendingAngularImpulse_ += torque;
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsAwake() const {
  // Without a body the answer comes from the mode it would start in.
  if (!body_) return sleepMode != RigidbodySleepMode2D::StartAsleep;
  return body_->IsAwake();
}

}  // namespace engine
