// The home screen: the play button with the next level's caption, the doors to level selection,
// the shop, the settings, the daily gifts and the wheel, the countdown to midnight, the wheel's
// notice and the news line. Not a panel: the back key here offers to quit.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/localization/Localization.h"

namespace engine {
class Animator;
}

namespace game {

class ModeButtonManager;

class Home : public engine::Component {
  FILCH_COMPONENT(Home, engine::Component)
 public:
  static Home* Instance() { return Singleton<Home>::Get(); }

  engine::Handle<engine::Text> levelText;
  engine::Handle<engine::Text> updateText;  // the news line
  engine::Handle<engine::Text> homeCountdownText;
  int32_t level = 1;
  engine::Handle<engine::GameObject> fakeLoading;  // covers the screen until the first SetUp
  engine::Handle<engine::GameObject> notiSpin;
  engine::Handle<engine::Animator> anim;  // "hide" plays the way out, which ends with Deactive
  engine::Handle<ModeButtonManager> modeButtons;
  bool isRandom = false;
  bool isStarted = false;  // a level start is under way: a second tap starts nothing

  void OnDestroy() override;

  void PostInit();
  void SetUp();
  void Show();
  void Hide();
  void Active();
  void Deactive();
  // Whether the screen is up: the back key offers to quit only then.
  bool IsOpen() const;
  // The back key on the home screen.
  void OnBack();
  void PlayNow();
  void PlayChallenge(GameMode challenge);
  void SetTimerHome();
  void OnLanguageChanged();
  void OnClickDailyRewardBtn();
  void OnClickSelectLevel();
  void OnClickShopCoin();
  // The skin shop opens over the home screen.
  void OnClickShopSkin();
  void OnClickSetting();
  void OnClickSpin();
  void OnClickMode();
  void ShowComingSoonIQ();
  // Erases every stored value and restarts the scene (debug builds only).
  void ClearALl();

  // No heart: the heart panel opens and the answer is false.
  static bool CheckHearts();

 private:
  engine::Routine UpdateTimer();
  void ShowLevelCaption(bool randomCaption);
  engine::DateTime nextDay_;
  bool languageHooked_ = false;
  Localization::CallbackId languageCallback_{};
};

}  // namespace game
