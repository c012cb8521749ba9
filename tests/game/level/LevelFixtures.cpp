#include "tests/game/level/LevelFixtures.h"

#include "game/ui/GameUI.h"

namespace leveltest {

void CallLog::Reflect(engine::TypeBuilder<CallLog>& t) {
  t.Field("isRandom", &CallLog::isRandom)
      .Field("adsState", &CallLog::adsState)
      .Method("AddHint", &CallLog::AddHint)
      .Method("PlayFireWork", &CallLog::PlayFireWork)
      .Method("ShowResult", &CallLog::ShowResult)
      .Method("ShowResultFail", &CallLog::ShowResultFail)
      .Method("ShowInterstitialAd", &CallLog::ShowInterstitialAd)
      .Method("ShowReview", &CallLog::ShowReview)
      .Method("SetUp", &CallLog::SetUp);
}
FILCH_REGISTER(CallLog)

void LosePanelLog::Reflect(engine::TypeBuilder<LosePanelLog>& t) {
  t.Field("log", &LosePanelLog::log).Method("SetUp", &LosePanelLog::SetUp);
}
FILCH_REGISTER(LosePanelLog)

std::string LevelJson(const std::string& tag, const std::string& extra, const std::string& mapType,
                      const std::string& mapFields) {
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
  engine::SetPrefs(store.get());
  engine::Instances::Clear();
  e.assetsDir = dir.path();
  testsupport::WriteFile(dir.File("scenes/Main.json"), R"({"objects": [
    {"name": "Levels", "components": [{"type": "LevelManager", "totalLevels": [275, 10, 10, 10]}]},
    {"name": "Game", "components": [{"type": "GameController", "levelManager": "Levels"}]},
    {"name": "Calls", "components": [{"type": "CallLog"}, {"type": "LosePanelLog", "log": "Calls"}]},
    {"name": "GameUI", "active": false, "components": [{"type": "GameUI", "timeActiveResultPanel": 0}]}]})");
  e.SetBuildScenes({"scenes/Main.json"});
  ASSERT_TRUE(e.LoadScene(0));
  lm = game::LevelManager::Instance();
  gc = game::GameController::Instance();
  log = e.activeScene()->Find("Calls")->GetComponent<CallLog>();
  e.activeScene()->Find("GameUI")->GetComponent<game::GameUI>()->Init();  // as the panel registry would
  // The HUD is the real one, handing over at once, so the result panels hear the outcome when it does.
  for (const char* name : {"EffectManager", "ResultPanel", "MasterControl", "GameReviewController", "Home"})
    engine::Instances::Register(name, log);
  engine::Instances::Register("ResultPanelFail", e.activeScene()->Find("Calls")->GetComponent<LosePanelLog>());
  for (int n : {5, 6, 10, 11, 12}) WriteLevel("Mode0", n, LevelJson("level " + std::to_string(n)));
}

void LevelTest::TearDown() {
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
}

}  // namespace leveltest
