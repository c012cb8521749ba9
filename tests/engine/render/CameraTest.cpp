#include "engine/input/Input.h"
#include "engine/input/Script.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixtures.h"

using engine::Camera;
using engine::PixelRect;
using engine::Vec2;
using engine::Vec3;
using rendertest::RenderTest;

namespace {

class CameraTest : public RenderTest {
 protected:
  Camera* MakeCamera(Vec3 position, float size, const std::string& tag = "MainCamera") {
    engine::GameObject* g = engine.CreateGameObject("Camera");
    g->tag = tag;
    g->transform().localPosition = position;
    auto* c = g->AddComponent<Camera>();
    c->orthographicSize = size;
    return c;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ConversionsFollowTheViewportOfEveryWindowShape) {
  LoadScene(R"({"objects": []})");
  Camera* cam = MakeCamera({2, 3, -10}, 5);
  struct Case {
    Vec2 window;
    PixelRect viewport;  // y down, as the renderer has it
  };
  const Case cases[] = {
      {{540, 1080}, {0, 0, 540, 1080}},
      {{1080, 1920}, {0, 0, 1080, 1920}},
      {{1200, 1600}, {0, 0, 1200, 1600}},  // 3:4, the widest shape filled whole
      {{1000, 1000}, {125, 0, 750, 1000}},  // bars left and right
      {{400, 1200}, {0, 155, 400, 889}},    // bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)));
    engine.input().screenSize = c.window;
    const PixelRect& vp = c.viewport;
    ASSERT_EQ(engine::GameViewport(c.window), vp);
    float aspect = float(vp.w) / float(vp.h);
    EXPECT_NEAR(cam->aspect(), aspect, 1e-5f);

    // Screen y is up: the viewport's bottom edge sits above the lower bar.
    float left = float(vp.x), right = float(vp.x + vp.w);
    float bottom = c.window.y - float(vp.y + vp.h), top = c.window.y - float(vp.y);
    ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {(left + right) / 2, (bottom + top) / 2, 10});
    ExpectNear(cam->WorldToScreenPoint({2 + 5 * aspect, 8, 0}), {right, top, 10});
    ExpectNear(cam->WorldToScreenPoint({2 - 5 * aspect, -2, 0}), {left, bottom, 10});

    // Back again; the world point carries the camera's depth plus the screen point's.
    ExpectNear(cam->ScreenToWorldPoint({left, bottom, 0}), {2 - 5 * aspect, -2, -10});
    ExpectNear(cam->ScreenToWorldPoint({right, top, 10}), {2 + 5 * aspect, 8, 0});
    Vec3 p{-1.25f, 4.5f, 0};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);

    // A point in a bar lies outside the camera's view.
    if (vp.x > 0) {
      EXPECT_LT(cam->ScreenToWorldPoint({left / 2, top, 0}).x, 2 - 5 * aspect);
    }
    if (vp.y > 0) {
      EXPECT_LT(cam->ScreenToWorldPoint({0, bottom / 2, 0}).y, -2);
    }
  }
}

TEST_F(CameraTest, ARotatedCameraTurnsTheView) {
  LoadScene(R"({"objects": []})");
  engine.input().screenSize = {1080, 1920};
  Camera* cam = MakeCamera({0, 0, -10}, 5);
  cam->transform().localRotation = 90;
  // The camera's up is the world's -x: a point to the world's left shows at the top.
  Vec3 s = cam->WorldToScreenPoint({-5, 0, 0});
  EXPECT_NEAR(s.x, 540, 1e-2);
  EXPECT_NEAR(s.y, 1920, 1e-2);
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
  LoadScene(R"({"objects": []})");
  Camera* first = MakeCamera({0, 0, -10}, 5, "Untagged");
  Camera* tagged = MakeCamera({0, 0, -10}, 5, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);
  engine.Destroy(tagged->gameObject());
  Frames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScriptAndPointerHooksGoThroughTheMainCamera) {
  LoadScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [1, 0, -10],
                 "components": [{"type": "Camera", "orthographicSize": 4}]}]})");
  engine.input().screenSize = {540, 1080};
  auto& script = engine::GetScriptHooks();
  auto& pointer = engine::GetPointerHooks();
  ASSERT_TRUE(script.worldToScreen && pointer.screenToWorld);
  // Size 4 over 1080 pixels: 135 pixels per unit, the camera's x at the centre.
  auto s = script.worldToScreen({2, 1});
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->x, 270 + 135, 1e-2);
  EXPECT_NEAR(s->y, 540 + 135, 1e-2);
  auto w = pointer.screenToWorld({270, 540});
  ASSERT_TRUE(w);
  EXPECT_NEAR(w->x, 1, 1e-4);
  EXPECT_NEAR(w->y, 0, 1e-4);

  engine.Destroy(engine.activeScene()->Find("Main Camera"));
  Frames(1);
  EXPECT_FALSE(script.worldToScreen({2, 1})) << "no camera: world points cannot be resolved";
}

}  // namespace
