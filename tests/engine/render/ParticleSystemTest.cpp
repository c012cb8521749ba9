/*
 * Checks how many particles live at a given moment, and how they move and fade. Time is driven in
 * two ways: Frames runs the engine loop, which obeys the time scale, while Simulate steps one
 * system directly by a chosen amount. Load builds a scene with a single system from a few JSON
 * fields, and most checks then compare particle counts; one draws the scene and reads pixels, and
 * one calls methods by name through the type data.
 */
#include "engine/core/SceneEvent.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixtures.h"

#include <algorithm>
#include <map>

using engine::ParticleSystem;
using rendertest::RenderTest;

namespace {

class ParticleSystemTest : public RenderTest {
 protected:
  // The fields are pasted into an object that is already open after its type, so the text must be
  // empty or begin with a comma.
  ParticleSystem* Load(const std::string& fields) {
    LoadScene(R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem")" + fields + "}]}]}");
    return engine.activeScene()->Find("Sparks")->GetComponent<ParticleSystem>();
  }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeInGameTime) {
  // With playOnAwake off the system stays empty until Play, which emits the burst at once, before
  // a frame has run.
  ParticleSystem* ps = Load(R"(, "count": 12, "lifetime": 0.5, "duration": 0.5, "playOnAwake": false)");
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 12);
  Frames(1 + 27);  // the first frame has no time; 0.45 s later all live
  EXPECT_EQ(ps->particleCount(), 12);
  engine.SetTimeScale(0);
  // A full second of frames, twice the lifetime, so particles that ignored the time scale would be
  // gone.
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 12) << "a paused game holds its particles";
  engine.SetTimeScale(1);
  // 27 + 4 = 31 timed frames make 0.517 s, one frame past the lifetime, so the check does not sit
  // on the exact boundary.
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, EmitAddsToTheBurstUpToTheCap) {
  ParticleSystem* ps = Load(R"(, "count": 8, "maxParticles": 10)");
  EXPECT_EQ(ps->particleCount(), 8) << "plays when it wakes";
  // 8 + 5 would be 13; the cap cuts it to 10.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying()) << "stopped emitting, the particles still fly";
  ps->Clear();
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingCyclesBurstAgainAndRateEmitsBetween) {
  // The lifetime of 10 s outlasts the test, so no particle dies and the counts are plain totals of
  // what was emitted.
  ParticleSystem* ps = Load(R"(, "count": 3, "loop": true, "duration": 0.5, "lifetime": 10, "rate": 10)");
  // A rate of 10 over 0.25 s is 2.5 particles: two come out and the half is carried over, which
  // makes five by the end of the cycle.
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 3 + 2);
  ps->Simulate(0.25f);  // end of the cycle: the rest of the rate, then the next burst
  EXPECT_EQ(ps->particleCount(), 3 + 5 + 3);
  ps->Stop();
  ps->Simulate(1);
  EXPECT_EQ(ps->particleCount(), 11);
}

TEST_F(ParticleSystemTest, ParticlesStartInTheCircleFallAndFade) {
  LoadScene(R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 3, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "count": 10, "shapeRadius": 1,
     "startSpeedMin": 0, "startSpeedMax": 0, "gravity": 10, "lifetime": 2, "startSize": 0.2}]}]})");
  auto* ps = engine.activeScene()->Find("Sparks")->GetComponent<ParticleSystem>();
  // The speed is updated before the position: 10 * 0.5 = 5, then 5 * 0.5 = 2.5.
  ps->Simulate(0.5f);  // one step: speed 5 down, 2.5 units fallen, a quarter of the life gone
  engine::SoftwareRenderer out(100, 200);
  draw.DrawFrame(out);
  // 33.3 pixels per unit: the disc around y = -2.5 spans rows 150..200.
  int lit = 0, above = 0;
  std::map<int, int> shades;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) {
      int v = rendertest::PixelAt(out.surface(), x, y).r;
      if (v == 0) continue;
      ++lit;
      // The disc's centre falls to row 183.3; its radius takes 33.3 rows and half a particle 3.3
      // more, so nothing may reach above row 146.
      if (y < 145) ++above;
      ++shades[v];
    }
  // Without this, an empty picture would pass the check that nothing is lit above.
  EXPECT_GT(lit, 0);
  EXPECT_EQ(above, 0);
  // Most lit pixels lie under one particle: white at three quarters of its alpha.
  auto common = std::max_element(shades.begin(), shades.end(), [](auto& a, auto& b) { return a.second < b.second; });
  // The background is black, so red equals alpha: 255 * 0.75 = 191. Overlapping particles add up
  // to brighter shades, which is why the commonest one is used.
  EXPECT_NEAR(common->first, 191, 3);
}

TEST_F(ParticleSystemTest, SceneDataCanPlayParticles) {
  ParticleSystem* ps = Load(R"(, "playOnAwake": false, "count": 4)");
  const engine::MethodInfo* play = ps->Type().FindMethod("Play");
  ASSERT_NE(play, nullptr);
  play->invoke(ps, {});
  EXPECT_EQ(ps->particleCount(), 4);
  const engine::MethodInfo* emit = ps->Type().FindMethod("Emit");
  ASSERT_NE(emit, nullptr);
  // Arguments travel as a list of Values, here one 32-bit integer.
  emit->invoke(ps, {engine::Value(int32_t{2})});
  EXPECT_EQ(ps->particleCount(), 6);
}

}  // namespace
