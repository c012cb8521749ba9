// One frame of the heaviest shipped rope level with the rope wrapped round posts: input, the
// physics step with the head's follow, the unwrap check, the last segment and the trigger along
// the whole rope rebuilt, every component's update.
#include "bench/BenchLevels.h"
#include "bench/BenchMain.h"
#include "bench/WorldStep.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "game/level/GameController.h"
#include "game/thief/Block.h"
#include "game/thief/Rope.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using engine::Vec2;


void BM_RopeFrameWrapped(benchmark::State& state) {
  const int wraps = static_cast<int>(state.range(0));
  auto store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Engine e;
  std::string name;
  if (std::string why = benchlevels::SetUpHeaviest(e, game::GameMode::Mode1, &name); !why.empty())
    return state.SkipWithError(why.c_str());
  for (int i = 0; i < 30; ++i) e.Frame(0.02);
  auto* rope = e.FindObjectOfType<game::RopeController>();
  if (!rope || !rope->built()) return state.SkipWithError("no rope in the level");
  state.SetLabel(name);
  // The measured rope crosses the screen wherever the level's dangers stand: they are moved off to
  // one side, still in the world, so the frame measures a drag and not a loss.
  for (auto* danger : e.FindObjectsOfType<game::BlockObj>()) danger->transform().Translate({100, 0, 0});

  // Posts along a zigzag low on the screen, clear of the level's dangers; the rope bends round
  // each one and its last bend holds (the head sits beyond the last post, not back across it).
  std::vector<engine::GameObject*> posts;
  for (int i = 0; i < wraps; ++i) {
    engine::GameObject* p = e.CreateGameObject("Bench Post");
    p->layer = engine::LayerMask::NameToLayer("Obstacle");
    p->transform().SetPosition({-1.0f + 3.0f * i / wraps, (i % 2) ? -0.6f : -2.0f, 0});
    p->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    p->AddComponent<game::Obstance>();
    posts.push_back(p);
  }
  std::vector<Vec2> positions{rope->positions.front()};
  std::vector<game::NodeInfo> nodes;
  for (engine::GameObject* p : posts) {
    Vec2 o = p->transform().position().xy();
    Vec2 side{0, o.y > -1 ? 0.3f : -0.3f};
    game::NodeInfo n;
    n.obstance = p;
    n.prePos = positions.back();
    n.collisionPosition = o + side * (2.0f / 3);
    n.linearPos1 = o + side;
    n.linearPos2 = o + side + Vec2{0.001f, 0};
    positions.push_back(n.linearPos1);
    positions.push_back(n.linearPos2);
    nodes.push_back(n);
  }
  const Vec2 last = posts.back()->transform().position().xy();
  const Vec2 head = last + Vec2{0.9f, last.y > -1 ? -0.2f : 0.2f};
  positions.push_back(head);

  engine::Camera* cam = engine::Camera::main();
  engine::Vec2 finger = cam->WorldToScreenPoint(engine::Vec3{rope->positions.back()}).xy();
  e.input().Queue(0, engine::TouchAction::Down, finger);
  e.Frame(0.02);
  finger = cam->WorldToScreenPoint(engine::Vec3{head}).xy();
  e.input().Queue(0, engine::TouchAction::Move, finger);
  e.Frame(0.02);
  auto prepare = [&] {
    rope->positions = positions;
    rope->nodes = nodes;
    rope->ropeLine->SetPositionCount(static_cast<int32_t>(positions.size()));
    rope->ropeHead->SetPosition(head);
    finger.x = finger.x > 800 ? 780 : 820;
    e.input().Queue(0, engine::TouchAction::Move, finger);
  };
  const int64_t stepsBefore = e.physicsStepCount();
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    e.Frame(0.02);  // exactly one physics step
  }
  const bool oneStepEach = e.physicsStepCount() - stepsBefore == static_cast<int64_t>(state.iterations());
  const bool hitWhileMeasured = rope->isHit;
  const bool bendsHeld = rope->nodes.size() == nodes.size();
  const benchworld::Pairs pairs = benchworld::MeasurePairs(e, benchworld::PairSamples(state), prepare);
  benchworld::Report(state, pairs);
  if (!oneStepEach || !pairs.oneStepEach) state.SkipWithError("a frame was not exactly one physics step");
  if (hitWhileMeasured) state.SkipWithError("the rope touched a danger: the frames measured are not a drag");
  else if (!bendsHeld) state.SkipWithError("the bends did not hold");
  engine::SetPrefs(nullptr);
}
BENCHMARK(BM_RopeFrameWrapped)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

FILCH_BENCHMARK_MAIN()
