/*
 * Drives real panels through a small scene written to a temporary folder: the fixture loads it,
 * runs one frame so the panels start, and the tests then show, close and press back on them. Time
 * moves only through Frames(), at 1/60 s a frame, so every wait is an exact frame count. The
 * panels share the back button's stack, the preference store and the trace, which is why the store
 * is set before the scene loads and unset afterwards. The last test builds its panel by hand to
 * play the shipped animation.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Trace.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/UiDump.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/PanelManager.h"
#include "game/ui/MessagePanel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A plain panel, as most of the game's panels are.
class PlainPanel : public game::Panel {
  FILCH_COMPONENT(PlainPanel, game::Panel)
 public:
  // A count, not a flag, so that a panel initialised twice fails the tests too.
  int initialised = 0;
  void PostInit() override { ++initialised; }
};
void PlainPanel::Reflect(engine::TypeBuilder<PlainPanel>&) {}
// The scene text below names this type by string, so it must be registered for the loader to
// create it.
FILCH_REGISTER(PlainPanel)

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    e.assetsDir = dir.path();
    // Listed sits outside Panels and is reached only through the manager's "panels" list;
    // NotAPanel has no component at all and stands before Message, so start-up has to get past it.
    testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"objects": [
      {"name": "Back", "components": [{"type": "BackButtonController"}]},
      {"name": "Panels", "components": [{"type": "PanelManager", "panels": ["Listed"]}], "children": [
        {"name": "A", "active": false, "components": [{"type": "PlainPanel"}]},
        {"name": "B", "active": false, "components": [{"type": "PlainPanel"}]},
        {"name": "NotAPanel"},
        {"name": "Message", "active": false, "components": [{"type": "MessagePanel"}]}]},
      {"name": "Listed", "active": false, "components": [{"type": "PlainPanel"}]}]})");
    e.SetBuildScenes({"scenes/Main.json"});
    ASSERT_TRUE(e.LoadScene(0));
    Frames(1);
    a = Panel("Panels/A");
    b = Panel("Panels/B");
  }
  // The fixture owns the store, so the global pointer is dropped before the members are destroyed.
  void TearDown() override { engine::SetPrefs(nullptr); }

  // The path must exist in the active scene, as the result of Find is used unchecked.
  PlainPanel* Panel(const std::string& path) { return e.activeScene()->Find(path)->GetComponent<PlainPanel>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  // The press is queued and handled by the frame that follows, so each call also costs 1/60 s.
  void PressBack() {
    e.input().QueueBack();
    Frames(1);
  }
  bool Open(game::Panel* p) { return p->gameObject()->activeSelf(); }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  PlainPanel* a = nullptr;
  PlainPanel* b = nullptr;
};

TEST_F(PanelTest, StartUpInitialisesListedAndChildPanelsAndSurvivesABrokenChild) {
  EXPECT_EQ(Panel("Listed")->initialised, 1);
  EXPECT_EQ(a->initialised, 1);
  EXPECT_EQ(b->initialised, 1);
  EXPECT_NE(game::MessagePanel::Instance(), nullptr) << "the panel after the broken child still starts";
  // Listed, A, B and Message: NotAPanel takes no slot, and the listed panel comes before the
  // children.
  EXPECT_EQ(game::PanelManager::Instance()->panels.size(), 4u);
  EXPECT_EQ(game::PanelManager::Instance()->GetPanel(0), Panel("Listed"));
  EXPECT_EQ(game::PanelManager::Instance()->GetPanel(9), nullptr);
}

TEST_F(PanelTest, TwoBackPressesWithinHalfASecondCloseOnePanel) {
  a->Show();
  b->Show();
  Frames(65);  // re-armed one second after the last opening
  PressBack();
  EXPECT_FALSE(Open(b));
  EXPECT_TRUE(Open(a));
  Frames(20);  // 0.33 s: still in the dead time
  PressBack();
  EXPECT_TRUE(Open(a));
  // 41 frames, 0.68 s, have now passed since the press that closed B. The ignored press did not
  // restart the dead time, or only 0.35 s would count.
  Frames(20);
  PressBack();
  EXPECT_FALSE(Open(a));
}

TEST_F(PanelTest, BackIsIgnoredForASecondAfterAnOpeningAndWhileTheGameIsPaused) {
  a->Show();
  Frames(30);
  PressBack();
  EXPECT_TRUE(Open(a)) << "half a second after opening";
  e.SetTimeScale(0);
  Frames(120);
  PressBack();
  EXPECT_TRUE(Open(a)) << "the re-arm waits for game time";
  e.SetTimeScale(1);
  // With the 31 frames before the pause this makes 71, about 1.18 s of game time; the two seconds
  // spent paused add nothing.
  Frames(40);
  PressBack();
  EXPECT_FALSE(Open(a));
}

TEST_F(PanelTest, APanelClosedUnderAnotherStaysOnTheStackAndUsesUpAPress) {
  a->Show();
  b->Show();
  a->Close();  // its own button, while B is on top
  EXPECT_FALSE(Open(a));
  ASSERT_EQ(game::BackButtonController::Instance()->Stack().size(), 2u);
  Frames(65);
  PressBack();
  EXPECT_FALSE(Open(b));
  EXPECT_EQ(game::BackButtonController::Instance()->Stack().size(), 1u);
  // 0.67 s, enough to outlast the half second after the last press.
  Frames(40);
  PressBack();  // pops A, which is already closed
  EXPECT_TRUE(game::BackButtonController::Instance()->Stack().empty());
  EXPECT_FALSE(Open(a));
}

TEST_F(PanelTest, ReopeningKeepsOneStackEntryAndTracesOpenAndClose) {
  ASSERT_TRUE(engine::Trace::Open(dir.File("t.jsonl")));
  a->Show();
  a->Show();
  EXPECT_EQ(game::BackButtonController::Instance()->Stack().size(), 1u);
  a->Close();
  // Closed before reading, so that the file is complete.
  engine::Trace::Close();
  auto lines = testsupport::ReadJsonLines(dir.File("t.jsonl"));
  std::vector<std::string> panelEvents;
  for (const auto& l : lines)
    if (l["ev"] == "panel_open" || l["ev"] == "panel_close") panelEvents.push_back(l["ev"].get<std::string>() + ":" + l["panel"].get<std::string>());
  // The second Show() traces nothing, and the name traced is the panel's type, not its object "A".
  EXPECT_EQ(panelEvents, (std::vector<std::string>{"panel_open:PlainPanel", "panel_close:PlainPanel"}));
}

TEST_F(PanelTest, TheUiDumpNamesTheOpenPanelsInDrawingOrder) {
  auto panels = [] { return engine::DumpUi()["panels"].get<std::vector<std::string>>(); };
  EXPECT_TRUE(panels().empty());
  auto* message = e.activeScene()->Find("Panels/Message")->GetComponent<game::MessagePanel>();
  Panel("Listed")->Show();  // a root after Panels: drawn on top whenever it was opened
  message->Show();
  EXPECT_EQ(panels(), (std::vector<std::string>{"MessagePanel", "PlainPanel"}));
  message->Close();
  Frames(1);
  EXPECT_EQ(panels(), (std::vector<std::string>{"PlainPanel"})) << "a closed panel is no longer listed";
}

}  // namespace

namespace {

TEST(PanelAnimation, ClosingPlaysItsClipOnRealTimeAndEndsInDeactive) {
  auto store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Engine e;
  e.assetsDir = testsupport::AssetsDir();
  engine::GameObject* back = e.CreateGameObject("Back");
  back->AddComponent<game::BackButtonController>();
  engine::GameObject* go = e.CreateGameObject("Panel");
  // Inactive before the panel is added, so it starts closed like those in the scene.
  go->SetActive(false);
  go->AddComponent<engine::CanvasGroup>();
  auto* animator = go->AddComponent<engine::Animator>();
  animator->controller = {"anim/Panel.controller.json"};
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  auto* panel = go->AddComponent<PlainPanel>();
  // No PanelManager runs here, so Init() is called by hand; it must find the animator beside the
  // panel.
  panel->Init();
  ASSERT_EQ(panel->ani.Get(), animator);

  e.SetTimeScale(0);  // a panel that pauses the game still animates
  panel->Show();
  // Half a second of real time, while game time stands still.
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(animator->currentState(), "Opened");
  panel->Close();
  EXPECT_TRUE(go->activeSelf()) << "the closing clip plays first";
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
  EXPECT_FALSE(go->activeSelf()) << "the clip's last event calls Deactive";
  engine::SetPrefs(nullptr);
}

}  // namespace
