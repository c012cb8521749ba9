// Gameplay fixtures: a scripted finger (touches at world points through the main camera,
// one frame, exactly one physics step, per event; drags at even speed) and the arm rig.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/thief/HandControll.h"

#include <algorithm>
#include <vector>

namespace thieftest {

constexpr double kFrame = 0.02;

// The main camera as the levels place it: at z -10, showing 5 units above and below the centre.
inline engine::Camera* MakeLevelCamera(engine::Engine& e) {
  engine::GameObject* cam = e.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 0, -10};
  auto* c = cam->AddComponent<engine::Camera>();
  c->orthographicSize = 5;
  return c;
}

inline void Frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Frame(kFrame);
}

inline engine::Vec2 Screen(engine::Vec2 world) {
  return engine::Camera::main()->WorldToScreenPoint(engine::Vec3{world}).xy();
}

inline void Touch(engine::Engine& e, engine::TouchAction a, engine::Vec2 world) {
  e.input().Queue(0, a, Screen(world));
  Frames(e, 1);
}

// Finger down at the first point, along the others at even speed over `seconds`, then held still.
inline void Drag(engine::Engine& e, const std::vector<engine::Vec2>& path, double seconds, double hold) {
  Touch(e, engine::TouchAction::Down, path.front());
  int frames = static_cast<int>(seconds / kFrame);
  std::vector<float> lengths{0};
  for (size_t i = 1; i < path.size(); ++i) lengths.push_back(lengths.back() + (path[i] - path[i - 1]).Length());
  for (int f = 1; f <= frames; ++f) {
    float at = lengths.back() * f / frames;
    size_t i = 1;
    while (i + 1 < path.size() && lengths[i] < at) ++i;
    float t = (at - lengths[i - 1]) / std::max(1e-6f, lengths[i] - lengths[i - 1]);
    Touch(e, engine::TouchAction::Move, path[i - 1] + (path[i] - path[i - 1]) * t);
  }
  Frames(e, static_cast<int>(hold / kFrame));
}

}  // namespace thieftest


namespace thieftest {

// The stretching arm as a level builds it: the arm object (line, a trigger edge tagged "Rope" on a
// frozen dynamic body) and its hand (a dynamic probe tagged "Hand"), rooted at `shoulder`.
struct Arm {
  engine::GameObject* arm;
  engine::GameObject* hand;
  engine::Rigidbody2D* body;
  game::HandControll* ctrl;
};

inline Arm MakeArm(engine::Engine& e, engine::GameObject* shoulder, engine::GameObject* home) {
  Arm a{};
  a.arm = e.CreateGameObject("Arm");
  a.arm->tag = "Rope";
  a.arm->layer = engine::LayerMask::NameToLayer("Rope");
  a.arm->AddComponent<engine::LineRenderer>()->positions = {{}, {}};
  auto* armBody = a.arm->AddComponent<engine::Rigidbody2D>();
  armBody->gravityScale = 0;
  armBody->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
  armBody->constraints = engine::RigidbodyConstraints2D::FreezeAll;
  a.arm->AddComponent<engine::EdgeCollider2D>()->isTrigger = true;
  a.hand = e.CreateGameObject("Hand", a.arm);
  a.hand->tag = "Hand";
  a.hand->layer = engine::LayerMask::NameToLayer("Hand");
  a.body = a.hand->AddComponent<engine::Rigidbody2D>();
  a.body->gravityScale = 0;
  a.body->sleepMode = engine::RigidbodySleepMode2D::NeverSleep;
  a.hand->AddComponent<engine::CircleCollider2D>()->radius = 0.12f;
  a.ctrl = a.arm->AddComponent<game::HandControll>();
  a.ctrl->handPos = a.body;
  a.ctrl->OriginalHandPos = shoulder;
  a.ctrl->Oldpos = home;
  a.ctrl->gameplay = engine::LayerMask::GetMask({"Obstacle"});
  return a;
}

}  // namespace thieftest
