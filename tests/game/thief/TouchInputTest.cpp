/*
 * Sends presses through the engine's input queue and checks what the touch components log and
 * which world point they report. A press starts as a world point, is turned into a screen point by
 * the camera, and is handled on the next frame; the log lines are then read back from a captured
 * trace. The pointer hooks are shared outside the engine object, so the fixture copies them before
 * the camera installs its own and restores them afterwards.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/thief/TouchInput.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::Vec3;

namespace {

class TouchInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHooks = engine::GetPointerHooks();
    e.assetsDir = testsupport::AssetsDir();  // the project's layer names
    e.input().screenSize = {1080, 1920};
    engine::GameObject* c = e.CreateGameObject("Camera");
    c->tag = "MainCamera";
    c->transform().localPosition = {0, 0, -10};
    camera = c->AddComponent<engine::Camera>();
    engine::Camera::InstallHooks();
    e.CreateGameObject("Input")->AddComponent<game::TouchHandler>();
  }
  void TearDown() override { engine::GetPointerHooks() = savedHooks; }

  engine::GameObject* Piece(const char* name, Vec2 at, const char* layer, bool listener) {
    engine::GameObject* g = e.CreateGameObject(name);
    // Each box is one unit wide about its position, so one at x = -2 covers -2.5 to -1.5 and
    // pieces two units apart leave gaps.
    g->transform().localPosition = {at, 0};
    g->layer = engine::Layers::NameToLayer(layer);
    g->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    if (listener) g->AddComponent<game::TouchListener>();
    return g;
  }
  // Down and up get a frame each, and the finger is lifted again before the next press.
  void Press(Vec2 world) {
    Vec3 s = camera->WorldToScreenPoint({world, 0});
    e.input().Queue(0, engine::TouchAction::Down, s.xy());
    e.Frame(1.0 / 60);
    e.input().Queue(0, engine::TouchAction::Up, s.xy());
    e.Frame(1.0 / 60);
  }
  std::vector<std::string> Logged(const storagetest::TraceCapture& trace) {
    std::vector<std::string> out;
    for (const auto& l : trace.Lines("log")) out.push_back(l["msg"]);
    return out;
  }

  engine::PointerHooks savedHooks;
  engine::Engine e;
  engine::Camera* camera = nullptr;
};

TEST_F(TouchInputTest, APressSaysWhatItLandsOnWithinTheMaskAndPokesItsListener) {
  Piece("Button", {-2, 0}, "Obstacle", true);
  Piece("Wall", {0, 0}, "Block", false);
  Piece("Stamp", {2, 0}, "Stamp", true);
  auto* detector = e.CreateGameObject("Detector")->AddComponent<game::MouseDectector>();
  // The Stamp layer is left out, so the detector should stay silent over that piece while its
  // listener still answers.
  detector->_layerMask = engine::LayerMask::GetMask({"Obstacle", "Block"});
  e.Frame(1.0 / 60);

  struct Case {
    Vec2 at;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      // The listener hears its own collider under the finger (input comes first), then the detector.
      {{-2, 0}, {"HOHOHO", "Mouse is over Button.", "HOHOHO"}},
      {{0, 0}, {"Mouse is over Wall."}},
      {{2, 0}, {"HOHOHO"}},  // off the mask: only its own collider
      {{0, 3}, {}},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the lines of earlier presses out of the comparison.
    storagetest::TraceCapture trace;
    Press(c.at);
    EXPECT_EQ(Logged(trace), c.logged) << c.at.x << "," << c.at.y;
  }
}

TEST_F(TouchInputTest, ThePointersWorldPointLiesOnTheGamePlane) {
  // Moving the camera off the origin shows that its position enters the conversion.
  camera->transform().localPosition = {1, 1, -10};
  e.Frame(1.0 / 60);
  e.input().Queue(0, engine::TouchAction::Down, camera->WorldToScreenPoint({3, -2, 0}).xy());
  e.Frame(1.0 / 60);
  Vec3 p = game::TouchHandler::GetMousePosition();
  EXPECT_NEAR(p.x, 3, 1e-3);
  EXPECT_NEAR(p.y, -2, 1e-3);
  // The depth is that of the plane, not the camera's -10.
  EXPECT_EQ(p.z, 0);
}

}  // namespace
