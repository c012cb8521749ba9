// Colliders: the shapes of a scene object in the physics world, solid or trigger. A collider
// belongs to the nearest Rigidbody2D on its object or above it; without one it is static, on a
// body of its own that follows its object's transform when code moves it.
//
// Contacts are told after each physics step to every component of both objects (disabled ones
// too, so a component can turn itself back on when touched): OnTriggerEnter/Stay/Exit when
// either collider is a trigger, OnCollisionEnter/Stay/Exit otherwise. Turning a collider off,
// deactivating or destroying its object ends its contacts at once (Exit before the call returns);
// turning it back on makes them again at the next step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

struct PhysicsMaterial {
  float friction = 0.4f;
  float bounciness = 0;
  static void ReflectRecord(RecordBuilder<PhysicsMaterial>& b);
};

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min, max;
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  Vec2 extents() const { return (max - min) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Vec2 ClosestPoint(Vec2 p) const { return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)}; }
};

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;       // from the other collider toward the one being told
  float separation;  // negative while the shapes overlap
};

// What a solid contact tells each side. Handles, so a copy kept in a routine reads empty once an
// object is gone.
struct Collision2D {
  Handle<Collider2D> collider;         // the other object's collider
  Handle<Collider2D> otherCollider;    // the collider of the object being told
  Handle<Rigidbody2D> rigidbody;       // the other collider's body; empty for a static collider
  Handle<Rigidbody2D> otherRigidbody;  // the body of the collider being told
  Handle<GameObject> gameObject;       // the other object
  std::vector<ContactPoint2D> contacts;  // empty on exit
  Vec2 relativeVelocity;               // the other's velocity minus this one's (on enter: before the impact)
};

class Collider2D : public Component {
  FILCH_COMPONENT(Collider2D, Component)
 public:
  bool isTrigger = false;
  Vec2 offset;         // in the object's own space
  float density = 1;   // only for bodies that take their mass from their shapes
  PhysicsMaterial material;

  ~Collider2D() override;
  void OnEnable() override;
  void OnDisable() override;

  // The body this collider moves with: the nearest enabled Rigidbody2D on its object or above it.
  Rigidbody2D* attachedRigidbody() const;
  // The world box around its shapes as the physics world has them; at its position with no size
  // while it has no shapes.
  Bounds2D bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;

  // ---- for the shape types and the physics module
  struct Piece {
    enum class Kind { Circle, Polygon, Edge } kind;
    std::vector<Vec2> points;  // the circle's centre; the polygon's convex outline; the edge's two ends
    float radius = 0;
  };
  // The shape fields, flattened, so that a change at run time (a field set from data or code) is
  // seen and the shapes are rebuilt.
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;
  // The shapes in the body's space; `toBody` maps the object's own space there.
  virtual void BuildPieces(const Affine2& toBody, std::vector<Piece>& out) const = 0;

 protected:
  Collider2D() = default;

 private:
  friend class PhysicsModule;
  b2Body* body_ = nullptr;     // the body its fixtures are on
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
  Rigidbody2D* attached_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  // The pieces as built, each with its fixture (null for a piece Box2D cannot take), so that a
  // shape edited in place (the arm, every frame) only replaces the pieces that changed.
  std::vector<Piece> builtPieces_;
  std::vector<b2Fixture*> pieceFixtures_;
  std::vector<float> builtKey_;
  Affine2 builtToBody_;
  Vec2 ownBodyPos_;
  float ownBodyRot_ = 0;
  bool registered_ = false;
  bool built_ = false;
};

}  // namespace engine
