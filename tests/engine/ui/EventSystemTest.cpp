// The event system installs the UI's hooks while one is live, hands over between scenes, and
// a second one never clicks a button twice.
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/Script.h"

namespace uitest {
namespace {

// True needs all three hooks set, while false says only that at least one of them is empty.
bool HooksInstalled() {
  return engine::GetPointerHooks().overUI && engine::GetScriptHooks().tapPoint && engine::GetScriptHooks().referenceToScreen;
}

TEST_F(UiTest, HooksLiveAsLongAsAnEventSystem) {
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
  EXPECT_FALSE(HooksInstalled());

  Load(R"({"objects": [
    {"name": "First", "components": [{"type": "EventSystem"}]},
    {"name": "Second", "components": [{"type": "EventSystem"}]}]})");
  ASSERT_TRUE(HooksInstalled());
  engine::EventSystem* second = engine::EventSystem::current();
  EXPECT_EQ(second->gameObject()->name, "Second") << "the last one enabled is current";

  // The checks run one frame after Destroy, so the handover to First has to be finished by then,
  // without a new Load.
  engine::Destroy(Find("Second"));
  Frames(1);
  EXPECT_TRUE(HooksInstalled()) << "the other one takes over";
  ASSERT_TRUE(engine::EventSystem::current());
  EXPECT_EQ(engine::EventSystem::current()->gameObject()->name, "First");

  engine::Destroy(Find("First"));
  Frames(1);
  EXPECT_FALSE(HooksInstalled());
  EXPECT_FALSE(engine::EventSystem::current());
}

TEST_F(UiTest, TwoEventSystemsClickOnce) {
  // CanvasScene brings an EventSystem of its own, so the one on Counter is the second.
  Load(CanvasScene(R"({"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"},
                       {"type": "Button", "onClick": [{"target": "Counter", "call": "ClickCounter.Click"}]}]})",
                   R"({"name": "Counter", "components": [{"type": "ClickCounter"}, {"type": "EventSystem"}]})"));
  // The window's centre, well inside the centred 300 x 300 button, which spans x 390..690 and y
  // 810..1110. Both systems could act on this press and its release, which would leave the count
  // at 2.
  Touch(engine::TouchAction::Down, {540, 960});
  Touch(engine::TouchAction::Up, {540, 960});
  EXPECT_EQ(Get<ClickCounter>("Counter")->clicks, 1);
}

}  // namespace
}  // namespace uitest
