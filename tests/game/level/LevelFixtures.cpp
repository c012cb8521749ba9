/*
 * Builds the small world the level tests run in and records the calls that leave the level flow.
 * The scene is written as JSON into a temporary directory and loaded by the engine, which makes
 * the recording components by their registered type names. The hub, panels, firework and review
 * service all end in one CallLog, so a test can read what happened and when from a single list.
 * Preferences and instances are global, so they are set before the load and cleared after each
 * test.
 */
#include "tests/game/level/LevelFixtures.h"

#include "engine/platform/Review.h"
#include "game/ui/GameUI.h"

#include <memory>

namespace leveltest {

// These names are how the component is reached by text. Note, TimeOf and the list of calls are
// left out, so they can be used only from C++.
void CallLog::Reflect(engine::TypeBuilder<CallLog>& t) {
  t.Field("isRandom", &CallLog::isRandom)
      .Method("AddHint", &CallLog::AddHint)
      .Method("PlayFireWork", &CallLog::PlayFireWork)
      .Method("ShowResult", &CallLog::ShowResult)
      .Method("ShowResultFail", &CallLog::ShowResultFail)
      .Method("ShowInterstitialAd", &CallLog::ShowInterstitialAd)
      .Method("ShowReview", &CallLog::ShowReview)
      .Method("SetUp", &CallLog::SetUp);
}
FILCH_REGISTER(CallLog)

void HubLog::Reflect(engine::TypeBuilder<HubLog>& t) { t.Field("log", &HubLog::log); }
FILCH_REGISTER(HubLog)

void FireworkNote::Reflect(engine::TypeBuilder<FireworkNote>&) {}
FILCH_REGISTER(FireworkNote)

void FireworkNote::OnEnable() {
  // The burst is inactive in the scene, so loading notes nothing; the entry appears when the burst
  // is switched on.
  if (auto* calls = engine::Engine::Current().FindObjectOfType<CallLog>()) calls->Note("PlayFireWork");
}
void WinPanelLog::Reflect(engine::TypeBuilder<WinPanelLog>& t) { t.Field("log", &WinPanelLog::log); }
FILCH_REGISTER(WinPanelLog)

void LosePanelLog::Reflect(engine::TypeBuilder<LosePanelLog>& t) { t.Field("log", &LosePanelLog::log); }
FILCH_REGISTER(LosePanelLog)

namespace {
// The store's review service, noting each request on the scene's CallLog.
class ReviewNote final : public engine::ReviewModule {
 public:
  // Done from the start and without an error, so neither review step has to be waited for.
  struct Granted final : engine::ReviewOperation {
    bool done() const override { return true; }
    std::string error() const override { return {}; }
  };
  std::shared_ptr<engine::ReviewOperation> RequestReviewFlow(std::shared_ptr<engine::ReviewInfo> info) override {
    if (auto* calls = engine::Engine::Current().FindObjectOfType<CallLog>()) calls->Note("ShowReview");
    // The info object is shared with the caller, so the token is visible there. The launch step
    // notes nothing, which keeps one review to one "ShowReview" entry.
    info->token = "noted";
    return std::make_shared<Granted>();
  }
  std::shared_ptr<engine::ReviewOperation> LaunchReviewFlow(const engine::ReviewInfo&) override {
    return std::make_shared<Granted>();
  }
};
}  // namespace

std::string LevelJson(const std::string& tag, const std::string& extra, const std::string& mapType,
                      const std::string& mapFields) {
  // The pieces are pasted in unescaped. `mapFields` follows the type directly, so it must open
  // with its own comma, while `extra` gets its comma here and must not bring one.
  return R"({"objects": [{"name": "Level", "components": [{"type": ")" + mapType + "\"" + mapFields +
         R"(, "finishStr": ")" + tag + R"("}], "children": [
    {"name": "Playfield", "children": [
      {"name": "Dynamic", "children": [{"name": "Loot", "position": [1, 2, 0]}]},
      {"name": "Static", "children": [{"name": "WinLose", "components": [{"type": "WinLoseController"}]})" +
         (extra.empty() ? "" : ", " + extra) + R"(]}]},
    {"name": "Tut"}]}]})";
}

void LevelTest::SetUp() {
  store = engine::MakeMemoryPrefStore();
  // Must precede LoadScene, so components that read preferences as they wake find this empty
  // store.
  engine::SetPrefs(store.get());
  engine::Instances::Clear();
  e.assetsDir = dir.path();
  testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"objects": [
    {"name": "Levels", "components": [{"type": "LevelManager", "totalLevels": [275, 10, 10, 10]}]},
    {"name": "Game", "components": [{"type": "GameController", "levelManager": "Levels"}]},
    {"name": "Hub", "components": [{"type": "HubLog", "log": "Calls"}]},
    {"name": "Calls", "components": [{"type": "CallLog"}, {"type": "WinPanelLog", "log": "Calls"},
                                    {"type": "LosePanelLog", "log": "Calls"}]},
    {"name": "Review", "components": [{"type": "GameReviewController"}]},
    {"name": "GameUI", "active": false, "components": [{"type": "GameUI", "timeActiveResultPanel": 0}]},
    {"name": "Effects", "components": [{"type": "EffectManager", "fireworks": ["Effects/Burst"]}], "children": [
      {"name": "Burst", "active": false, "components": [{"type": "FireworkBurst"}, {"type": "FireworkNote"}]}]}]})");
  e.SetBuildScenes({"scenes/Main.json"});
  // Adopted before the load, so the scene's review controller meets this service and not the
  // platform's.
  e.AdoptModule(std::make_unique<ReviewNote>());
  ASSERT_TRUE(e.LoadScene(0));
  lm = game::LevelManager::Instance();
  gc = game::GameController::Instance();
  log = e.activeScene()->Find("Calls")->GetComponent<CallLog>();
  // As the panel registry would. The HUD is the real one, handing over at once, so the result
  // panels hear the outcome when it does.
  e.activeScene()->Find("GameUI")->GetComponent<game::GameUI>()->Init();
  e.activeScene()->Find("Calls")->GetComponent<WinPanelLog>()->Init();
  e.activeScene()->Find("Calls")->GetComponent<LosePanelLog>()->Init();
  // The hub moves itself out of the scene, to survive scene loads.
  hub = static_cast<HubLog*>(game::MasterControl::Live());
  engine::Instances::Register("Home", log);
  // Each file carries its number in `finishStr`, so "level 5" shows that Level 5.json was the one
  // loaded. A test needing another level writes it itself.
  for (int n : {5, 6, 10, 11, 12}) WriteLevel("Mode0", n, LevelJson("level " + std::to_string(n)));
}

// Runs before the fixture's members are destroyed, so neither global is left pointing at the store
// or the scene's objects.
void LevelTest::TearDown() {
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
}

}  // namespace leveltest
