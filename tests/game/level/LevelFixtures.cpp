#include "tests/game/level/LevelFixtures.h"

namespace leveltest {

void CallLog::Reflect(engine::TypeBuilder<CallLog>& t) {
  t.Field("isRandom", &CallLog::isRandom)
      .Method("PlayFireWork", &CallLog::PlayFireWork)
      .Method("ShowResult", &CallLog::ShowResult)
      .Method("ShowResultFail", &CallLog::ShowResultFail)
      .Method("ShowInterstitialAd", &CallLog::ShowInterstitialAd)
      .Method("ShowReview", &CallLog::ShowReview);
}
FILCH_REGISTER(CallLog)

void FireworkNote::Reflect(engine::TypeBuilder<FireworkNote>&) {}
FILCH_REGISTER(FireworkNote)

void FireworkNote::OnEnable() {
  if (auto* calls = engine::Engine::Current().FindObjectOfType<CallLog>()) calls->Note("PlayFireWork");
}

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
    {"name": "Calls", "components": [{"type": "CallLog"}]},
    {"name": "Effects", "components": [{"type": "EffectManager", "fireworks": ["Effects/Burst"]}], "children": [
      {"name": "Burst", "active": false, "components": [{"type": "FireworkBurst"}, {"type": "FireworkNote"}]}]}]})");
  e.SetBuildScenes({"scenes/Main.json"});
  ASSERT_TRUE(e.LoadScene(0));
  lm = game::LevelManager::Instance();
  gc = game::GameController::Instance();
  log = e.activeScene()->Find("Calls")->GetComponent<CallLog>();
  for (const char* name : {"GameUI", "MasterControl", "GameReviewController", "Home"})
    engine::Instances::Register(name, log);
  for (int n : {5, 6, 10, 11, 12}) WriteLevel("Mode0", n, LevelJson("level " + std::to_string(n)));
}

void LevelTest::TearDown() {
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
}

}  // namespace leveltest
