// The tutorial's pointers: a hand shown where the level wants the first touch (HandTut), a hand
// that traces a path over and over and draws the path behind it (HandMove), and an object that
// sticks to another one's placement (hanfollow).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Singleton.h"

#include <cstdint>
#include <vector>

namespace game {

// The tutorial pointer, shown where the level wants the first touch.
class HandTut : public engine::Component {
  FILCH_COMPONENT(HandTut, engine::Component)
 public:
  // The last one enabled; empty once its object is gone.
  static HandTut* Instance() { return Singleton<HandTut>::Get(); }

  void OnEnable() override;
  void SetUp(engine::Vec3 pos);
  void Hide();

 private:
  bool enabledOnce_ = false;
};

// A tutorial hand that traces a path over and over, drawing the path behind it.
class HandMove : public engine::Component {
  FILCH_COMPONENT(HandMove, engine::Component)
 public:
  std::vector<engine::Handle<engine::GameObject>> point;
  engine::Handle<engine::GameObject> t;
  engine::Handle<engine::SpriteRenderer> main;
  std::vector<engine::Handle<engine::SpriteRenderer>> line;  // segment j runs from point j
  std::vector<engine::Vec3> linepos;
  float segment = 0.4f;
  float delay = 0.5f;
  float delay2 = 0.5f;
  int32_t currentP = 1;

  static constexpr float kThickness = 0.3f;
  static constexpr float kArrived = 0.02f;
  static constexpr float kStep = 0.09f;

  void Start() override;
  void Update() override;

 private:
  bool Usable() const;
  engine::Vec3 LocalOf(size_t i) const;
  engine::Vec3 WorldOf(size_t i) const;
  engine::SpriteRenderer* Segment(size_t j) const;
  // Stretches segment j from point j to `to`; our tiled sprites are drawn about their centre.
  void Stretch(size_t j, engine::Vec3 to);
  void SetAlphas(float a);
  void FadeAlphas(float t);

  float alpha_ = 1;  // the segments' shared alpha, for a path without segments
};

// "Hand follow": keeps this object on `hand`'s position and rotation every frame.
class hanfollow : public engine::Component {
  FILCH_COMPONENT(hanfollow, engine::Component)
 public:
  engine::Handle<engine::GameObject> hand;

  void Update() override;
};

// "Up axis = v": the world rotation that turns local +y along v.
float UpRotation(engine::Vec2 v);

}  // namespace game
