// Queries of the physics world and its global settings. Every query first brings the world up to
// date with the scene (new or changed colliders, transforms moved by code).
//
// Queries report triggers while queriesHitTriggers is on (the default, from config/physics.json).
// A ray misses a collider that contains its start; a ray of (near) zero length hits nothing.
// Overlaps test the exact shapes, not their boxes.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"

#include <limits>
#include <vector>

namespace engine {

struct RaycastHit2D {
  Handle<Collider2D> collider;
  Handle<Rigidbody2D> rigidbody;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;  // of the distance asked for
  explicit operator bool() const { return static_cast<bool>(collider); }
};

namespace Physics2D {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Rays longer than this are cut to it (a level is a few metres across).
inline constexpr float kMaxRayDistance = 100000.0f;

// Every layer but "Ignore Raycast": what queries and the pointer see unless told otherwise.
uint32_t DefaultRaycastLayers();

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                     uint32_t layerMask = DefaultRaycastLayers());
// One hit per collider, nearest first.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                     uint32_t layerMask = DefaultRaycastLayers());

Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = DefaultRaycastLayers());
std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = DefaultRaycastLayers());
Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = DefaultRaycastLayers());
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = DefaultRaycastLayers());
// A box of `size` centred on `point`, turned by `angle` degrees.
Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, uint32_t layerMask = DefaultRaycastLayers());
std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                       uint32_t layerMask = DefaultRaycastLayers());

// The collision matrix of this run (starts from config/physics.json).
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

Vec2 gravity();
void SetGravity(Vec2 g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

// Brings the physics world up to date with the scene now (queries and steps do it themselves).
void SyncTransforms();

}  // namespace Physics2D
}  // namespace engine
