/*
 * Play restarts the emission cycle and fires a burst; after that Update feeds the frame's time to
 * Simulate. Simulate moves and ages the particles, removes the dead ones and only then emits, so a
 * new particle keeps its starting place until the next step. Emission and life are separate: Stop,
 * or the end of a cycle that does not loop, leaves the flying particles to finish. Draw turns each
 * living particle into a square in output pixels for the batch.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("count", &ParticleSystem::count)
      .Field("rate", &ParticleSystem::rate)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
      .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("sprite", &ParticleSystem::sprite)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit)
      .Method("SetStartColor", &ParticleSystem::SetStartColor);
}
FILCH_REGISTER(ParticleSystem)

// Its own stream, seeded from the game's, so effects never shift the draws gameplay makes later.
void ParticleSystem::Awake() { random_.Seed(Random::Global().NextSeed()); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// Also restarts a cycle that is still running. Particles already out stay, and count towards
// maxParticles.
void ParticleSystem::Play() {
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  Emit(count);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Emit(int32_t n) {
  for (int32_t i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit a particle is dropped, not saved for later; a negative limit lets none out.
  if (static_cast<int32_t>(particles_.size()) >= std::max(maxParticles, 0)) return;
  Particle p;
  float angle = random_.Range(0.0f, 2 * kPi);
  // One direction serves both the starting place and the flight. The square root below evens out
  // the density: a random value of 0.25 gives half the radius, and the disc inside that holds a
  // quarter of the area.
  Vec2 dir{std::cos(angle), std::sin(angle)};
  // Uniform over the disc, flying away from its centre.
  float r = shapeRadius > 0 ? shapeRadius * std::sqrt(random_.Value()) : 0;
  p.position = dir * r;
  float lo = std::min(startSpeedMin, startSpeedMax), hi = std::max(startSpeedMin, startSpeedMax);
  p.velocity = dir * random_.Range(lo, hi);
  // Draw divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(lifetime, 1e-3f);
  if (worldSpace) {
    // The transform is applied once, at birth, so later moves of the object do not reach the
    // particle. Local particles get it in Draw instead, on every frame.
    Affine2 m = transform().LocalToWorld();
    p.position = m.Apply(p.position);
    p.velocity = m.ApplyVector(p.velocity);
  }
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the step already uses the new speed: from rest, with
    // gravity 10 and dt 0.1, the particle falls 0.1.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  float cycle = std::max(duration, 1e-3f);
  float before = cycleTime_;
  cycleTime_ += dt;
  // Only time inside the cycle earns particles: with duration 1, a step from 0.9 to 1.1 counts 0.1
  // seconds.
  float emitUntil = std::min(cycleTime_, cycle);
  if (rate > 0 && emitUntil > before) {
    // Fractions carry over between frames. A rate of 10 at 0.016 seconds a frame earns 0.16 each
    // time, so the seventh frame reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += rate * (emitUntil - before);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (cycleTime_ >= cycle) {
    if (loop) {
      // The overshoot is kept, so 1.1 becomes 0.1 and loops do not drift. A step longer than
      // several cycles still gives one burst.
      cycleTime_ = std::fmod(cycleTime_, cycle);
      Emit(count);
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  std::shared_ptr<Texture> tex;
  if (!sprite.empty()) {
    tex = ctx.textures.Get(sprite.path);
    if (!tex) return;
  }
  Affine2 toPixels = worldSpace ? ctx.worldToPixels : ctx.worldToPixels * transform().LocalToWorld();
  // Local particles take their size from the object's vertical scale alone, without its sign, so
  // they stay square and a flipped object still shows them.
  float scale = worldSpace ? 1.0f : std::fabs(transform().lossyScale().y);
  float half = startSize * scale * ctx.pixelsPerUnit * 0.5f;
  if (half <= 0) return;
  for (const Particle& p : particles_) {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // endColor works as a multiplier that starts at white: at half life, a start alpha of 0.8 and
    // an end alpha of 0 give 0.8 × 0.5 = 0.4.
    Color m = Color::Lerp(Color::White(), endColor, life);
    Color c{startColor.r * m.r, startColor.g * m.g, startColor.b * m.b, startColor.a * m.a};
    if (c.a <= 0) continue;
    Vec2 centre = toPixels.Apply(p.position);
    if (!ctx.Visible(centre - Vec2{half, half}, centre + Vec2{half, half})) continue;
    const Vec2 corners[4] = {centre + Vec2{-half, -half}, centre + Vec2{half, -half}, centre + Vec2{half, half},
                             centre + Vec2{-half, half}};
    ctx.batch.AddQuad(tex.get(), corners, c);
  }
}

}  // namespace engine
