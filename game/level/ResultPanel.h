// The win panel that closes a won level: its win sentence, the IQ counted up to its new value, the
// stars popping in, the level's coins, a bonus hint for an ad, and the ways on (next, replay, home,
// shop, the main levels, a newly opened challenge). A button records the choice and closes the
// panel; the closing clip ends with LoadLevel, which carries it out, then Deactive.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

class ResultPanel : public Panel {
  FILCH_COMPONENT(ResultPanel, Panel)
 public:
  // The last one initialised wins.
  static ResultPanel* Instance() { return Singleton<ResultPanel>::Get(); }

  engine::Handle<engine::Text> iqText;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Text> winText;
  engine::Handle<engine::Text> normalModeText;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> replayBtn;
  engine::Handle<engine::GameObject> nextBigBtn;
  engine::Handle<engine::GameObject> nextSmallBtn;
  engine::Handle<engine::GameObject> normalModeBtn;
  // Shown only after a level that opens a challenge mode.
  engine::Handle<engine::GameObject> challengeModeBtn;
  // Pulses while the panel is open, to draw the eye to the free hint.
  engine::Handle<engine::GameObject> bonusHintBtn;
  int32_t earnedCoin = 0;
  bool canClick = false;
  float time = 3;
  std::vector<engine::Handle<engine::GameObject>> listStarUI;
  std::vector<engine::Handle<engine::ParticleSystem>> fireworkStars;
  int32_t totalStar = 0;
  std::vector<engine::AssetPath> starSFXs;
  engine::AssetPath whooshSFX;
  engine::AssetPath whooshSFX2;
  engine::AssetPath whooshSFX3;
  bool isPopingUp = false;
  bool toHome = false;
  bool next = false;
  bool retry = false;

  void PostInit() override;
  void OnBack() override;
  void Close() override;
  void Deactive() override;

  // Virtual so a test can watch the HUD hand over.
  virtual void SetUp(int32_t level, int32_t earnedCoinArg);
  void ChangeWinText(std::string str);
  void Next();
  void Retry();
  void ToHome();
  void ToShop();
  void PlayNormalMode();
  void PlayChallengeMode();
  void LoadLevel();
  // Pays the win's coins, once: the coins are cleared as they are paid.
  void SkipEndGame();
  void WatchAds();
  void OnReward();
  // Started by the opening clip with the number of stars to show.
  void PrepareMedal(int32_t stars);

  // "97.45" for a stored 97.45: the value's shortest round-trip text cut (not rounded) to two
  // decimals, with '.' and no trailing zeros whatever the language.
  static std::string IQText(float value);
  // How many stars can pop: never more than the panel has pictures for, never fewer than none.
  static int StarsToShow(int wanted, size_t pictures);

 private:
  // The first way out wins; it pays the coins on its way.
  bool TakeExit();
  void ShowIQ(float value);
  engine::Routine DoIQ();
  engine::Routine DoPrepareMedal(int32_t stars);
  engine::Routine MedalPop(int32_t i);
  engine::Routine DoPopUp(engine::Handle<engine::GameObject> target);
};

}  // namespace game
