// A level's physical props: loose blocks that fall (or fly) under a gravity of their own and
// float, hang or sink in water by material, and obstacles that lose the level when the hand or
// rope touches them, unless the hand already carries what they ask for.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/thief/MoveObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A block's look; levels set it, nothing reads it.
enum class BlockType : int32_t {
  Default = 0,
  BrownWood = 1,
  Yellow = 2,
  Orange = 3,
  BlueBery = 4,
  Green = 5,
  Lavender = 6,
  Red = 7,
  Grass = 8,
  Brown = 9,
  Wood = 10,
};

// What a block does in water: metal sinks, plastic hangs, wood rises.
enum class BlockMaterial : int32_t { Metal = 0, Plastic = 1, Wood = 2 };

}  // namespace game

FILCH_ENUM_NAMES(game::BlockType, "Default", "BrownWood", "Yellow", "Orange", "BlueBery", "Green", "Lavender", "Red",
                 "Grass", "Brown", "Wood")
FILCH_ENUM_NAMES(game::BlockMaterial, "Metal", "Plastic", "Wood")

namespace game {

class WinLoseController;

class Block : public engine::Component {
  FILCH_COMPONENT(Block, engine::Component)
 public:
  enum class GravityType : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
  static constexpr float kGravity = 9.81f;
  // The pull each direction stands for; Down is the world's own gravity.
  static engine::Vec3 Acceleration(GravityType type);

  BlockType type = BlockType::Default;
  bool isCutable = true;
  bool canMakeSound = false;
  bool isEffectByCustomGravity = false;
  GravityType gravityType = GravityType::Down;
  engine::Handle<engine::Rigidbody2D> rb2d;
  engine::Handle<engine::GameObject> _transform;
  engine::Vec3 newGravity;
  engine::Handle<engine::GameObject> floatIconTransform;
  engine::Vec3 floatVector;
  engine::Handle<engine::SpriteRenderer> sr;
  BlockMaterial material = BlockMaterial::Plastic;
  engine::Vec3 initVelocity;
  float initAngularVelocity = 0;  // degrees per second
  engine::Vec2 scrollVel;
  float scrollSpeed = 0.1f;
  // An overlay (streaks) whose "_MainTex" scrolls while the block flies; every block with the same
  // scroll settings shows the same offset at the same time. Set by the level; none by default.
  engine::Handle<engine::SpriteRenderer> flyMat;
  bool canDropSFX = true;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerExit(engine::Collider2D* other) override;

  // For the level's scene events.
  void SetRigidbody(engine::Rigidbody2D* body) { rb2d = body; }
  engine::Rigidbody2D* GetRigidbody() { return rb2d.Get(); }
  void Destroy();
  void DelayDestroy();
  void DelayDeactive(float delay);
  void Deactive();
  void Active();
  void Watered();
  void ExitWater();
  void DropTimerReset() { canDropSFX = true; }

 private:
  engine::Routine DoWait();
  engine::Routine DelayTut();
  void Wake();

  bool waiting_ = false;  // held out of the simulation until the game runs again
};

}  // namespace game

FILCH_ENUM_NAMES(game::Block::GravityType, "Up", "Down", "Left", "Right")

namespace game {

// An obstacle that loses the level when the hand or the rope touches it. It reacts once: it
// decides what the hand or rope does at that moment and hands the loss to the level's
// WinLoseController. A hand holding every object of requireObj passes instead.
class BlockObj : public engine::Component {
  FILCH_COMPONENT(BlockObj, engine::Component)
 public:
  bool handBack = false;      // on a loss, send the hand or rope home rather than freeze or stop it
  bool holdHand = false;      // without handBack: freeze the hand where it is instead of stopping it
  bool onTriggerCol = false;  // its own collider is a trigger that sees the hand or rope
  std::vector<engine::Handle<engine::GameObject>> requireObj;
  bool handDectec = false;
  engine::Handle<engine::ParticleSystem> impact;
  engine::Handle<MoveObject> move;  // the mover carrying this obstacle, stopped on a loss
  engine::Handle<WinLoseController> ctrl;
  engine::SceneEvent preAction;
  engine::SceneEvent action;
  engine::SceneEvent requireAction;
  engine::Handle<engine::Collider2D> col;
  bool isLosed = false;
  float delay = 0.25f;
  float delayPreActiom = 0.2f;
  // What the lose panel says caught the thief (a vocabulary key); empty says nothing.
  std::string reason;

  void Start() override;
  void OnCollisionEnter(const engine::Collision2D& c) override { Touched(c); }
  void OnCollisionStay(const engine::Collision2D& c) override { Touched(c); }
  void OnTriggerEnter(engine::Collider2D* other) override;

 private:
  void Touched(const engine::Collision2D& c);
  // Whether the hand the collider belongs to holds every required object.
  bool HoldsRequired(const engine::Collider2D* other) const;
  void LetPass();
  void StopMover();
  void PlayImpact(engine::Vec3 at);
  engine::Routine DoLose(engine::Handle<engine::GameObject> collision);

  bool passed_ = false;  // requireAction ran; the obstacle does nothing more
};

}  // namespace game
