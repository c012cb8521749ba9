// The shared panel controller and clips as shipped in the build's assets.
#include "engine/anim/Animator.h"
#include "tests/engine/anim/AnimFixtures.h"

using animtest::AnimReceiver;
using engine::Animator;
using engine::CanvasGroup;
using engine::GameObject;

namespace {

class PanelAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDir = testsupport::AssetsDir();
    panel = engine.CreateGameObject("Panel");
    // Inactive before any component is added, so the panel is first activated by the test, when
    // the animator already has its controller and update mode.
    panel->SetActive(false);
    group = panel->AddComponent<CanvasGroup>();
    receiver = panel->AddComponent<AnimReceiver>();
    receiver->deactivateOnClose = true;  // as the panel framework's Deactive does
    animator = panel->AddComponent<Animator>();
    animator->controller = {"anim/Panel.controller.json"};
    // The test sets the time scale to 0, and an animator on scaled time would never leave the
    // first moment of "Open".
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  }

  engine::Engine engine;
  GameObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  AnimReceiver* receiver = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PanelAssetsTest, OpensWithAPopAndClosesIntoDeactiveWhileTheGameIsPaused) {
  animtest::LogCapture log;
  engine.SetTimeScale(0);
  panel->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Open") << "activation plays the opening";
  EXPECT_EQ(group->alpha, 0) << "it fades in from nothing";

  float peak = 0;
  // 25 frames are about 0.42 s. The peak is taken after every frame because the scale ends at
  // exactly 1, which alone would not show that the pop happened.
  for (int i = 0; i < 25; ++i) {
    engine.Frame(1.0 / 60);
    peak = std::max(peak, panel->transform().localScale.x);
  }
  EXPECT_EQ(animator->currentState(), "Opened");
  EXPECT_GT(peak, 1.04f);
  EXPECT_EQ(panel->transform().localScale.x, 1);
  EXPECT_EQ(panel->transform().localScale.y, 1);
  EXPECT_EQ(group->alpha, 1);

  animator->SetTrigger("Close");
  for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
  // Comparing the whole list also proves that the closing clip calls Deactive once and calls
  // nothing else.
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Deactive"});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.8f);

  // Closing left alpha at 0 and scale at 0.8, so this checks that activation restarts the
  // controller and does not resume where it stopped.
  panel->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Open") << "a reopened panel pops open again";
  EXPECT_TRUE(log.Lines("error").empty());
  EXPECT_TRUE(log.Lines("warning").empty());
}

}  // namespace
