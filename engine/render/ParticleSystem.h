// Bursts of small quads (sparkles, fireworks, dust): Play emits `count` particles at once
// from a circle and keeps emitting `rate` per second for `duration` seconds (again and again
// when looping); each flies at a random speed in the range, falls with `gravity` and fades
// from its start colour towards startColor × endColor over its lifetime. Game time drives it
// (a paused game holds the particles) unless useUnscaledTime.
#pragma once

#include "engine/core/Random.h"
#include "engine/core/Value.h"
#include "engine/render/Drawable.h"

#include <vector>

namespace engine {

class ParticleSystem : public Drawable {
  FILCH_COMPONENT(ParticleSystem, Drawable)
 public:
  bool playOnAwake = true;
  bool loop = false;
  float duration = 1;        // seconds of one emission cycle
  int32_t count = 20;        // burst at the start of each cycle
  float rate = 0;            // more particles per second during the cycle
  float lifetime = 1;        // seconds
  float startSpeedMin = 1;   // world units per second
  float startSpeedMax = 2;
  float startSize = 0.1f;    // world units across
  Color startColor = Color::White();
  Color endColor = {1, 1, 1, 0};  // multiplies startColor at the end of life: fades out
  float gravity = 0;         // world units per second squared, downwards
  float shapeRadius = 0;     // the circle particles start in, flying outwards
  bool worldSpace = false;   // particles stay where they were emitted when the object moves
  bool useUnscaledTime = false;
  int32_t maxParticles = 1000;
  AssetPath sprite;          // optional; plain squares without it

  void Play();
  // Stops emitting; particles already out live their lives.
  void Stop();
  void Clear() { particles_.clear(); }
  // Emits n particles now, playing or not.
  void Emit(int32_t n);
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
  void SetStartColor(Color c) { startColor = c; }

  // Advances by dt seconds (the engine calls it every frame).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Draw(DrawContext& context) override;

 private:
  struct Particle {
    Vec2 position;  // world, or local to the object
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };
  void EmitOne();

  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
};

}  // namespace engine
