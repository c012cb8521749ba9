// A small main scene with the level manager and play controller, and level files written on the
// fly, so the level flow runs as in the game without the shipped content.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "game/level/GameController.h"
#include "game/level/LevelManager.h"
#include "game/level/ResultPanel.h"
#include "game/level/ResultPanelFail.h"
#include "game/level/Hints.h"
#include "game/level/WinLoseController.h"
#include "game/services/MasterControl.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace leveltest {

// Writes down when other subsystems were called, standing in for the ones not built yet.
class CallLog : public engine::Component {
  FILCH_COMPONENT(CallLog, engine::Component)
 public:
  std::vector<std::pair<std::string, double>> calls;
  bool isRandom = false;
  void Note(const std::string& what) { calls.emplace_back(what, engine::Time::time()); }
  void PlayFireWork() { Note("PlayFireWork"); }
  void ShowResult(int32_t level, int32_t coins) { Note("ShowResult " + std::to_string(level) + " " + std::to_string(coins)); }
  void ShowResultFail(int32_t level, int32_t coins) { Note("ShowResultFail " + std::to_string(level) + " " + std::to_string(coins)); }
  void ShowInterstitialAd() { Note("ShowInterstitialAd"); }
  void ShowReview() { Note("ShowReview"); }
  void AddHint(int32_t amount) { Note("AddHint " + std::to_string(amount)); }
  // The win panel, opened by the HUD's hand-over.
  void SetUp(int32_t level, int32_t coins) { ShowResult(level, coins); }
  double TimeOf(const std::string& what) const {
    for (const auto& [w, t] : calls)
      if (w.rfind(what, 0) == 0) return t;
    return -1;
  }
};

// The real service hub, noting the interstitial requests it is asked for.
class HubLog : public game::MasterControl {
  FILCH_COMPONENT(HubLog, game::MasterControl)
 public:
  engine::Handle<CallLog> log;
  bool ShowInterstitialAd(game::Panel*) override {
    if (CallLog* l = log.Get()) l->ShowInterstitialAd();
    return false;
  }
};

// Notes "PlayFireWork" when the real effect manager sets its firework going.
class FireworkNote : public engine::Component {
  FILCH_COMPONENT(FireworkNote, engine::Component)
 public:
  void OnEnable() override;
};

// The result panels, opened by the HUD's hand-over; noted on the scene's CallLog.
class WinPanelLog : public game::ResultPanel {
  FILCH_COMPONENT(WinPanelLog, game::ResultPanel)
 public:
  engine::Handle<CallLog> log;
  void SetUp(int32_t level, int32_t coins) override {
    if (CallLog* l = log.Get()) l->ShowResult(level, coins);
  }
};
class LosePanelLog : public game::ResultPanelFail {
  FILCH_COMPONENT(LosePanelLog, game::ResultPanelFail)
 public:
  engine::Handle<CallLog> log;
  void SetUp(int32_t level) override {
    if (CallLog* l = log.Get()) l->Note("ShowResultFail " + std::to_string(level));
  }
};

// One level file: a root map, a playfield with Dynamic and Static parts and a win/lose
// controller, a tutorial object; `extra` goes into Static's children.
std::string LevelJson(const std::string& tag, const std::string& extra = "", const std::string& mapType = "BrainQuizLevelMap",
                      const std::string& mapFields = "");

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  void WriteLevel(const std::string& folder, int n, const std::string& json) {
    testsupport::WriteFile(dir.File("levels/" + folder + "/Level " + std::to_string(n) + ".json"), json);
  }
  engine::GameObject* Content() { return lm->selectedLevelMap->content.Get(); }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  game::LevelManager* lm = nullptr;
  game::GameController* gc = nullptr;
  CallLog* log = nullptr;
  HubLog* hub = nullptr;
};

}  // namespace leveltest
