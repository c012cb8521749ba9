// The lose panel that closes a lost level: the level's number, a retry (which costs a heart you
// must have), a heart for an ad, two ways to skip the level for an ad, home and the shop. Like the
// win panel, a button records the choice and the closing clip carries it out with LoadLevel.
#pragma once

#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <optional>
#include <string>

namespace game {

class ResultPanelFail : public Panel {
  FILCH_COMPONENT(ResultPanelFail, Panel)
 public:
  // The last one initialised wins.
  static ResultPanelFail* Instance() { return Singleton<ResultPanelFail>::Get(); }

  engine::Handle<engine::Text> levelText;
  engine::Handle<engine::Text> challengeLevelText;
  engine::Handle<engine::Text> modeLevelText;
  engine::Handle<engine::Text> levelText2;
  // What caught the thief, when the level knows; hidden otherwise.
  engine::Handle<engine::Text> reasonText;
  // Shown only in a challenge mode, where it leads back to the main levels.
  engine::Handle<engine::GameObject> normalModeBtn;
  bool canClick = false;
  bool next = false;
  bool retry = false;
  bool toHome = false;
  bool canClickAd = true;

  void PostInit() override;
  void OnBack() override;
  void Close() override;
  void Deactive() override;

  // Virtual so a test can watch the HUD hand over.
  virtual void SetUp(int32_t level);
  void Retry();
  // The heart panel reports a heart gained.
  void UpdateButton();
  void RetryNoHeart();
  void WatchAd();
  void OnBuyHeart();
  void FreeGift();
  void Skip();
  void PlayNormalMode();
  void Home();
  void ToHome();
  void ToShop();
  void LoadLevel();

  // The rewarded ads' answers, as the hub delivers them.
  void OnHeartAd(bool watched);
  void SkipAfterAd(bool watched, const std::string& event);

  // "Level 007": the localized word with its {0} filled by the number padded to three digits.
  static std::string LevelLine(const std::string& pattern, const std::string& number);
  static std::string Padded(int level);

  // Challenge modes add the "Main levels" button where the reason sits under the level number;
  // there the reason goes up, between the alarm and the number.
  static constexpr float kChallengeReasonY = 150;

 private:
  std::optional<float> reasonY_;  // where the layout puts the reason
  bool TakeExit();
  // The current level's reason for its loss, a vocabulary key, or empty.
  static std::string LoseReason();
  int Hearts() const;
};

}  // namespace game
