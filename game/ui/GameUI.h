// The HUD over a level being played: its title, the hint button with the hints held, skip (after a
// rewarded ad), retry, pause and home; and the short hand-over from an outcome to a result panel.
// A panel that never goes on the back stack: the back key does not close it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/localization/Localization.h"
#include "game/ui/Panel.h"

#include <string>
#include <vector>

namespace game {

// What the hint button does, from what the level can show and what the player holds.
enum class HintAction {
  Nothing,       // the level has no hint to show now
  Show,          // free: development mode, or this level's hint was had before
  OpenOffer,     // none held: offer more
  SpendAndShow,  // one held hint goes
};
HintAction DecideHint(bool canShow, bool unlockAll, bool hintFlagStored, int hintsHeld);

// The level title: the vocabulary's text with the number in place of {0}, or after it.
std::string LevelTitle(const std::string& format, int32_t level);

class GameUI : public Panel {
  FILCH_COMPONENT(GameUI, Panel)
 public:
  // The last one initialised wins.
  static GameUI* Instance() { return Singleton<GameUI>::Get(); }

  engine::Handle<engine::Text> challengeLevelText;
  engine::Handle<engine::Text> HintText;
  engine::Handle<engine::GameObject> hintButton;
  engine::Handle<engine::GameObject> adsBtnObj;
  // Draws the eye to the hint button; it runs while enabled.
  engine::Handle<engine::Animator> gameUIAnim;
  engine::Handle<engine::Image> hintImage;
  engine::Handle<engine::Image> hintImage2;
  float timeActiveResultPanel = 0.5f;
  float timeToPlayHintAnim = 15;
  int32_t totalClickHint = 0;
  // Entry 0 with no hints held, entry 1 with some.
  std::vector<engine::AssetPath> hintSprite;
  std::vector<engine::AssetPath> hintSprite2;
  bool canBack = true;
  engine::Color c{1, 0, 0, 0};
  float ca = 0;
  float timer = 0;
  float currentTime = 0;
  bool canShowHintAnim = false;

  void PostInit() override;
  void Show() override;
  void Hide() override;
  void Deactive() override;
  void Active() override;
  void Close() override;

  void SetUp(int32_t level, GameMode mode);
  void UpdateHint();
  void Hint();
  void Skip();
  void Retry();
  void OpenPause();
  void ToHome();
  void CheckAd();
  void ShowResult(int32_t level, int32_t earnedCoin);
  void ShowResultFail(int32_t level, int32_t earnedCoin);
  void OnLanguageChanged();
  void Back() {}

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine DoShowResult(int32_t level, int32_t earnedCoin);
  engine::Routine DoShowResultFail(int32_t level);
  void ShowHintAnim();
  void WriteTitle();
  void SetHintAnimOn(bool on);

  int32_t level_ = 0;
  bool languageHooked_ = false;
  Localization::CallbackId languageCallback_ = 0;
};

}  // namespace game
