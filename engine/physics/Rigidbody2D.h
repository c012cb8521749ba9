// A body in the physics world: its object's transform follows it (dynamic and kinematic bodies),
// and a transform moved by code teleports it. Fields are read at each physics step, so data, scene
// events and code may set them directly; velocity and angularVelocity are written back after it.
//
// Box2D makes no contact between a kinematic body and a static one, or between two kinematic
// bodies: a probe that must see obstacles and triggers is a dynamic body with gravityScale 0 and
// sleepMode NeverSleep.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <optional>

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
enum class ForceMode2D { Force, Impulse };
// Bit flags: 1 freezes x, 2 freezes y, 4 freezes rotation.
enum class RigidbodyConstraints2D : int32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezePositionXAndRotation = 5,
  FreezePositionYAndRotation = 6,
  FreezeAll = 7,
};
constexpr bool HasFlag(RigidbodyConstraints2D c, RigidbodyConstraints2D flag) {
  return (static_cast<int32_t>(c) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

}  // namespace engine

FILCH_ENUM_NAMES(engine::RigidbodyType2D, "Dynamic", "Kinematic", "Static")
FILCH_ENUM_NAMES(engine::RigidbodySleepMode2D, "NeverSleep", "StartAwake", "StartAsleep")
FILCH_ENUM_NAMES(engine::ForceMode2D, "Force", "Impulse")
FILCH_ENUM_NAMES(engine::RigidbodyConstraints2D, "None", "FreezePositionX", "FreezePositionY", "FreezePosition",
                 "FreezeRotation", "FreezePositionXAndRotation", "FreezePositionYAndRotation", "FreezeAll")

namespace engine {

class Rigidbody2D : public Component {
  FILCH_COMPONENT(Rigidbody2D, Component)
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1;            // the body's mass; with useAutoMass, its shapes' area times density
  bool useAutoMass = false;
  float gravityScale = 1;
  float drag = 0;            // linear damping
  float angularDrag = 0.05f;
  Vec2 velocity;             // world units per second
  float angularVelocity = 0; // degrees per second
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
  bool simulated = true;     // off: the body leaves the world and its contacts end
  RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;

  ~Rigidbody2D() override;
  void OnEnable() override;
  void OnDisable() override;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool on) { bodyType = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

  // Where the body is now (its transform's place until the body exists), and teleports.
  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;  // degrees
  void SetRotation(float degrees);

  // Physics moves: the body travels there during the next step, pushing what it meets (and being
  // stopped by it, if dynamic), then keeps the velocity it had. The last call before a step wins.
  // A rotation move turns the shorter way.
  void MovePosition(Vec2 world);
  void MoveRotation(float degrees);

  // Force: acts during the next step. Impulse: changes the velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  void WakeUp();
  void Sleep();
  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }

 private:
  friend class PhysicsModule;
  struct Applied {
    RigidbodyType2D bodyType;
    float mass, gravityScale, drag, angularDrag;
    bool useAutoMass, simulated;
    Vec2 velocity;
    float angularVelocity;
    RigidbodyConstraints2D constraints;
    RigidbodySleepMode2D sleepMode;
  };
  b2Body* body_ = nullptr;
  Applied applied_{};
  Vec2 syncedPos_;      // the transform as last read or written by the physics world
  float syncedRot_ = 0;
  std::optional<Vec2> movePosition_;
  std::optional<float> moveRotation_;
  Vec2 pendingForce_;
  float pendingTorque_ = 0;
  float pendingAngularImpulse_ = 0;
  // Kept across one step: the velocities a move hides, and the place of frozen axes.
  Vec2 keptVelocity_;
  float keptAngularVelocity_ = 0;
  Vec2 frozenPos_;
  bool restoreVelocity_ = false;
  bool restoreAngular_ = false;
  int depth_ = 0;
  bool registered_ = false;
  bool massDirty_ = true;
};

}  // namespace engine
