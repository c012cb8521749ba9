/*
 * Checks how the camera's view follows the screen's shape and how shakes, zooms and close-ups
 * change it and give it back. The choice of size is tried alone first, then on a small rig built
 * by hand, then in the real main scene. Time passes only through explicit frames of a sixtieth of
 * a second, so frame counts below are durations. Rigs built inactive get their references first
 * and wake afterwards, while one test wakes the rig early on purpose.
 */
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Image.h"
#include "game/level/CameraControl.h"
#include "game/level/GameController.h"
#include "game/localization/Localization.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using game::CameraShake;

namespace {

TEST(CameraShake, TheScreenShapePicksTheCameraSize) {
  struct Case {
    float w, h, size;
    const char* label;
  };
  // The size does not simply follow the ratio: it falls from 6.4 at 0.45 to 5.0 at 0.5625, then
  // rises to 6.0 at 0.75.
  const Case cases[] = {{1080, 2400, 6.4f, "9:20"}, {1080, 2280, 6.2f, "9:19"}, {1080, 2160, 5.7f, "9:18"},
                        {1080, 1920, 5.0f, "9:16"}, {1536, 2048, 6.0f, "3:4"}};
  for (const Case& c : cases) {
    // Starts empty, so a call that leaves the label unset fails the comparison.
    std::string label;
    EXPECT_FLOAT_EQ(CameraShake::SizeForAspect(c.w / c.h, &label), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(label, c.label);
  }
}

// The rig wakes before the camera under it is enabled; the fit it logs must still be the screen's.
TEST(CameraShake, TheFitIsLoggedWithTheRealScreenShape) {
  struct Case {
    float w, h;
    const char* aspect;
    const char* label;
    float size;
  };
  // 450 by 975 is 0.4615, slightly nearer to 9:20 (0.45) than to 9:19 (0.4737), yet it must count
  // as 9:19. Picking the nearest ratio would fail here.
  const Case cases[] = {{1080, 2400, "aspect 0.450000", "9:20", 6.4f},
                        {450, 975, "aspect 0.461538", "9:19", 6.2f},
                        {1536, 2048, "aspect 0.750000", "3:4", 6.0f}};
  for (const Case& c : cases) {
    // The capture has to exist before the engine and rig, since the fit is logged while they are
    // being set up.
    storagetest::TraceCapture trace;
    engine::Engine e;
    e.input().screenSize = {c.w, c.h};
    engine::GameObject* rig = e.CreateGameObject("Rig");
    // The rig is active, so it wakes here with no camera below it. The screen size is set before
    // this for that reason.
    CameraShake* shake = rig->AddComponent<CameraShake>();
    engine::GameObject* cam = e.CreateGameObject("Camera", rig);
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    std::vector<std::string> msgs;
    for (const auto& line : trace.Lines("log")) msgs.push_back(line["msg"]);
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), c.aspect), msgs.end()) << c.w << "x" << c.h;
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), c.label), msgs.end()) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(shake->defaultSize, c.size);
  }
}

// A rig with one tagged camera under it, made anew for each test. The engine owns the objects, and
// the pointers are only for looking at them.
class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is 9:16, whose size is 5, the same as the camera is given below, so waking the rig
    // leaves the size at 5.
    e.input().screenSize = {1080, 1920};
    rig = e.CreateGameObject("Rig");
    // Kept inactive until the camera, its tag and `cams` are in place, so that the shake component
    // wakes with all of them present.
    rig->SetActive(false);
    cam = e.CreateGameObject("Camera", rig);
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    shake = rig->AddComponent<CameraShake>();
    shake->cams = {engine::Handle<engine::GameObject>(cam)};
    rig->SetActive(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  engine::Engine e;
  engine::GameObject* rig = nullptr;
  engine::GameObject* cam = nullptr;
  engine::Camera* camera = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(RigTest, AShakeMovesTheCameraForItsTimeThenSettlesBack) {
  shake->Shake(0.1f, 0.5f);
  // Ten frames are about 0.17 seconds: past 0.1 but short of 0.5, so the second argument must be
  // the duration. The sixty frames after them bring it to about 1.17 seconds, well past the end.
  Frames(10);
  EXPECT_TRUE(shake->isShaking());
  EXPECT_NE(cam->transform().localPosition.x, 0.0f);
  Frames(60);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_EQ(cam->transform().localPosition.x, 0.0f);
  EXPECT_NEAR(cam->transform().localPosition.y, 0.0f, 1e-3);
  EXPECT_FLOAT_EQ(cam->transform().localPosition.z, -10.0f) << "the shake never moves the camera off its plane";
}

TEST_F(RigTest, ZoomsMoveTheRigAndTheSizeAndKeepTheSizeToReturnTo) {
  shake->ZoomIn({3, 2, 0}, 8);  // bigger than now: only the rig moves
  Frames(120);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
  EXPECT_NEAR(rig->transform().position().x, 3, 1e-4);

  shake->ZoomIn({1, 1, 0}, 3);
  // Five frames are about 0.08 seconds, so the second zoom is meant to start midway through the
  // first. Were the size stored again at that moment, ZoomOut would return to a half-zoomed view
  // instead of 5.
  Frames(5);
  shake->ZoomIn({1, 1, 0}, 2);  // a second zoom while one runs
  Frames(240);
  EXPECT_LE(camera->orthographicSize, 2.0f);
  EXPECT_FLOAT_EQ(shake->defaultSize, 5) << "the size to return to is the one before the first zoom";
  shake->ZoomOut();
  Frames(240);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
  EXPECT_EQ(rig->transform().position().x, 0);

  shake->ZoomIn({0, 0, 0}, -4);  // level data asking for nothing, or less
  // Ten seconds give the zoom time to go as far as it will. The size must stay above zero, because
  // an orthographic view of no height shows nothing.
  Frames(600);
  EXPECT_GT(camera->orthographicSize, 0.0f);
  shake->Restore();
  // No frame runs after Restore, so it must set the size at once and not ease towards it.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
}

TEST_F(RigTest, EveryLevelStartsAtTheSizeOfTheScreensShapeThen) {
  const struct {
    float w, h, size;
  } cases[] = {{1080, 2400, 6.4f}, {1080, 1920, 5.0f}, {1080, 2280, 6.2f}};
  // The screen changes after the rig woke at 9:16. A size remembered from waking would give 5 for
  // all three shapes, so Restore has to read the screen again.
  for (const auto& c : cases) {
    e.input().screenSize = {c.w, c.h};
    shake->Restore();
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.w << "x" << c.h;
  }
}

// In the shipped scene the camera is enabled after the rig wakes: a tall screen must still get
// its wider view when a level is set up.
TEST(CameraShake, TheMainScenesLevelsFitATallScreen) {
  // The preferences are shared by the whole process. The store is declared outside the inner block
  // so that it outlives the engine, and the global pointer is cleared only after the engine is
  // gone.
  auto store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Instances::Clear();
  {
    engine::Engine e;
    e.assetsDir = testsupport::AssetsDir();
    // Set before the scene loads, so objects waking during the load already see the tall screen.
    e.input().screenSize = {1080, 2400};
    ASSERT_TRUE(game::Localization::Start(e.assetsDir));
    e.SetBuildScenes({"scenes/Main.json"});
    std::string error;
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
    e.Frame(1.0 / 60);
    game::GameController* gc = game::GameController::Instance();
    ASSERT_TRUE(gc);
    gc->SetUp(1, game::GameMode::Mode0, false, false, false);
    ASSERT_TRUE(engine::Camera::main());
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 6.4f);
    game::Localization::Shutdown();
  }
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
}

TEST(EndCam, ACloseUpWithoutAPlaceShowsNothingNew) {
  engine::Engine e;
  engine::GameObject* overlay = e.CreateGameObject("Overlay");
  // EndCam is added under an inactive object, so it wakes only once `winScene` and `cam` are set.
  overlay->SetActive(false);
  engine::GameObject* holder = e.CreateGameObject("Holder", overlay);
  engine::GameObject* frame = e.CreateGameObject("Frame", holder);
  engine::GameObject* win = e.CreateGameObject("Win", frame);
  auto* winImage = win->AddComponent<engine::Image>();
  win->SetActive(false);
  // A scale other than 1, as a zoom in progress could leave it, makes the reset visible.
  holder->transform().localScale = {0.2f, 0.2f, 1};
  engine::GameObject* camObj = e.CreateGameObject("WinCam");
  auto* winCam = camObj->AddComponent<engine::Camera>();
  auto* end = overlay->AddComponent<game::EndCam>();
  end->winScene = winImage;
  end->cam = winCam;
  overlay->SetActive(true);

  end->ZoomIn(nullptr, 1, engine::AssetPath{"art/icon_star.png"});
  EXPECT_FALSE(win->activeSelf());
  EXPECT_FLOAT_EQ(holder->transform().localScale.x, 1) << "the picture's holder is reset all the same";

  engine::GameObject* spot = e.CreateGameObject("Spot");
  spot->transform().localPosition = {4, -2, 0};
  end->ZoomIn(spot, 1, engine::AssetPath{"art/icon_star.png"});
  EXPECT_TRUE(win->activeSelf());
  EXPECT_EQ(winImage->sprite.path, "art/icon_star.png");
  // The camera takes x and y from the spot but stands at z -10, so {4, -2, 0} becomes {4, -2, -10}
  // and the spot lies in front of it.
  EXPECT_EQ(camObj->transform().position(), (engine::Vec3{4, -2, -10}));
  EXPECT_GT(winCam->orthographicSize, 0.0f);
}

}  // namespace
