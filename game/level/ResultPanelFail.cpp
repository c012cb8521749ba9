/*
 * Runs the panel shown after a loss: SetUp fills in the level, mode and reason, and the buttons
 * lead to a retry, a skip, the main levels, home or the shop. TakeExit lets one of them through,
 * except that a retry without hearts opens the heart panel and leaves this one usable. Some exits
 * set a flag for LoadLevel to act on when closing ends; others call the GameController straight
 * after Close and leave the flags down. Ad results arrive later through callbacks, so those take
 * the exit only once the ad was watched.
 */
#include "game/level/ResultPanelFail.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/ui/RectTransform.h"
#include "game/app/Controller.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/level/GameController.h"
#include "game/level/WinLoseController.h"
#include "game/services/MasterControl.h"
#include "game/ui/BackButtonController.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>

namespace game {

void ResultPanelFail::Reflect(engine::TypeBuilder<ResultPanelFail>& t) {
  t.Field("levelText", &ResultPanelFail::levelText)
      .Field("challengeLevelText", &ResultPanelFail::challengeLevelText)
      .Field("modeLevelText", &ResultPanelFail::modeLevelText)
      .Field("levelText2", &ResultPanelFail::levelText2)
      .Field("reasonText", &ResultPanelFail::reasonText)
      .Field("normalModeBtn", &ResultPanelFail::normalModeBtn)
      .Field("canClick", &ResultPanelFail::canClick)
      .Field("next", &ResultPanelFail::next)
      .Field("retry", &ResultPanelFail::retry)
      .Field("toHome", &ResultPanelFail::toHome)
      .Field("canClickAd", &ResultPanelFail::canClickAd)
      .Method("SetUp", &ResultPanelFail::SetUp)
      .Method("Retry", &ResultPanelFail::Retry)
      .Method("UpdateButton", &ResultPanelFail::UpdateButton)
      .Method("RetryNoHeart", &ResultPanelFail::RetryNoHeart)
      .Method("WatchAd", &ResultPanelFail::WatchAd)
      .Method("OnBuyHeart", &ResultPanelFail::OnBuyHeart)
      .Method("FreeGift", &ResultPanelFail::FreeGift)
      .Method("Skip", &ResultPanelFail::Skip)
      .Method("PlayNormalMode", &ResultPanelFail::PlayNormalMode)
      .Method("Home", &ResultPanelFail::Home)
      .Method("ToHome", &ResultPanelFail::ToHome)
      .Method("ToShop", &ResultPanelFail::ToShop)
      .Method("LoadLevel", &ResultPanelFail::LoadLevel);
}
FILCH_REGISTER(ResultPanelFail)

std::string ResultPanelFail::Padded(int level) { return GameController::LevelText(level); }

// "Level {0}" with "12" gives "Level 12", and so does a bare "Level", which gets the number after
// a space. Only the first placeholder is filled; the 3 is the length of "{0}".
std::string ResultPanelFail::LevelLine(const std::string& pattern, const std::string& number) {
  const size_t at = pattern.find("{0}");
  if (at == std::string::npos) return pattern + " " + number;
  return pattern.substr(0, at) + number + pattern.substr(at + 3);
}

void ResultPanelFail::PostInit() {
  Singleton<ResultPanelFail>::Claim(this, SecondInstance::LastWins);
}

// Has to reset canClick and the flags, because the panel is reused and the last showing ended with
// its exit taken.
void ResultPanelFail::SetUp(int32_t level) {
  canClick = true;
  next = retry = toHome = false;
  GameController* gc = GameController::Instance();
  const GameMode mode = gc ? gc->currentMode : GameMode::Mode0;
  const std::string word = LocalizedText("/Common/LevelText", "Level {0}");
  const std::string font = LocalizedDefaultFont();
  const bool challenge = mode != GameMode::Mode0;
  if (engine::Text* t = levelText.Get()) {
    t->font = font;
    // On a main level the controller's own level is shown and the argument passed over. In a side
    // mode, or without a controller, the argument is used.
    t->text = LevelLine(word, Padded(challenge || !gc ? level : gc->currentLevel));
  }
  if (engine::Text* t = levelText2.Get()) t->font = font;
  if (engine::Text* t = challengeLevelText.Get()) {
    t->gameObject()->SetActive(challenge);
    t->font = font;
    t->text = LevelLine(word, std::to_string(level));
  }
  if (engine::Text* t = modeLevelText.Get()) {
    t->gameObject()->SetActive(challenge);
    const auto index = static_cast<size_t>(mode);
    // Guards the table lookup: a mode without a name logs an error and leaves the old text.
    if (index < Controller::MODE_NAMES.size()) {
      t->font = font;
      t->text = Controller::MODE_NAMES[index];
    } else {
      MyDebug::LogError("no mode name for mode " + std::to_string(index));
    }
  }
  if (engine::GameObject* b = normalModeBtn.Get()) b->SetActive(challenge);
  if (engine::Text* t = reasonText.Get()) {
    if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>()) {
      // Remembers the laid-out height the first time, before a challenge can overwrite it. Reading
      // it on each call would take kChallengeReasonY for the original after one challenge loss,
      // and main levels would keep the wrong position.
      if (!reasonY_) reasonY_ = r->anchoredPosition.y;
      r->anchoredPosition.y = challenge ? kChallengeReasonY : *reasonY_;
    }
    // loseReason is a text key, not the sentence itself. An empty one hides the line altogether.
    const std::string key = LoseReason();
    t->gameObject()->SetActive(!key.empty());
    if (!key.empty()) {
      t->font = font;
      t->text = LocalizedText(key, "");
    }
  }
  Active();
}

// Gives an empty key when no WinLoseController is found, which SetUp treats as having no reason to
// show.
std::string ResultPanelFail::LoseReason() {
  // The level's own sequencer, found as its obstacles find it.
  WinLoseController* ctrl = engine::Engine::Current().FindObjectOfType<WinLoseController>();
  return ctrl ? ctrl->loseReason : std::string();
}

// Answers whether the player may play more than how many hearts there are: above 0 means yes. If
// CanPlay agrees while the count is 0, the result is 1; if it refuses, the result is 0 whatever
// the count.
int ResultPanelFail::Hearts() const {
  // Without a heart manager the stored stock stands in for its count.
  if (HeartManager* hearts = HeartManager::Instance()) return hearts->CanPlay() ? std::max(hearts->currentHeart, 1) : 0;
  return PrefInfo::GetHeart();
}

// Shuts the gate for all the exits at once, so a double press or a late ad cannot start two of
// them. Unlike a plain flag test, a true result obliges the caller to leave, or to set canClick
// again as Retry does.
bool ResultPanelFail::TakeExit() {
  if (!canClick) return false;
  canClick = false;
  return true;
}

void ResultPanelFail::Retry() {
  if (!TakeExit()) return;
  PlayClick();
  if (Hearts() <= 0) {
    // The panel stays up behind the heart panel, so the exit just taken is handed back; otherwise
    // no button here would respond any more.
    canClick = true;
    if (HeartPanel* panel = HeartPanel::Instance()) panel->SetUp();
    return;
  }
  // The choice is down before the panel closes: without a closing clip it is carried out at once.
  retry = true;
  Close();
}

// With no hearts the back button does nothing, where the retry button would open the heart panel.
void ResultPanelFail::OnBack() {
  if (Hearts() > 0) Retry();
}

// Tests the hearts before taking the exit, and after Close calls the controller's Retry itself. No
// flag is set, so LoadLevel adds no second restart.
void ResultPanelFail::UpdateButton() {
  if (Hearts() <= 0) {
    canClick = true;
    if (HeartPanel* panel = HeartPanel::Instance()) panel->SetUp();
    return;
  }
  if (!TakeExit()) return;
  Close();
  if (GameController* gc = GameController::Instance()) gc->Retry();
}

// Skips the heart test of the other retries: it runs after a heart was earned or bought.
void ResultPanelFail::RetryNoHeart() {
  // Scheduled only by the exit that already took canClick.
  Close();
  if (GameController* gc = GameController::Instance()) gc->Retry();
}

void ResultPanelFail::WatchAd() {
  // The panel may be destroyed while the ad plays; the handle then gives null and the result is
  // dropped.
  engine::Handle<ResultPanelFail> self = this;
  ShowRewardedAd([self](bool watched) {
    if (ResultPanelFail* p = self.Get()) p->OnHeartAd(watched);
  });
}

void ResultPanelFail::OnHeartAd(bool watched) {
  if (!watched) return;
  // The heart was paid for with the ad, whatever else the player pressed meanwhile.
  if (HeartManager* hearts = HeartManager::Instance()) hearts->AddHeart(1);
  // If another exit was taken during the ad, the heart is still added but no retry follows.
  // Otherwise the exit is held for the 0.6 second delay, so no other button can cut in. The method
  // is named by string here, so renaming it means changing this text too.
  if (TakeExit()) Invoke("RetryNoHeart", 0.6f);
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("REWARDAD_ENDGAMEMORELIVE");
}

void ResultPanelFail::OnBuyHeart() {
  if (TakeExit()) Invoke("RetryNoHeart", 0.6f);
}

// Leaves canClick alone until the ad ends, so closing the ad early keeps the panel usable.
void ResultPanelFail::FreeGift() {
  engine::Handle<ResultPanelFail> self = this;
  ShowRewardedAd([self](bool watched) {
    if (ResultPanelFail* p = self.Get()) p->SkipAfterAd(watched, "REWARDED_SKIP_ENDGAME_");
  });
}

// Both skip offers move on to the next level after their ad; only their analytics name differs, and
// it names the level that was skipped.
void ResultPanelFail::SkipAfterAd(bool watched, const std::string& event) {
  // The order matters: an unwatched ad must not use up the exit.
  if (!watched || !TakeExit()) return;
  GameController* gc = GameController::Instance();
  if (!gc) return;
  // Read before Close and QuickSkip, since by the time of the log call the controller may already
  // be on the next level.
  const int32_t level = gc->currentLevel;
  Close();
  gc->QuickSkip();
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent(event + GameController::LevelText(level));
}

void ResultPanelFail::Skip() {
  PlayClick();
  // Players with everything unlocked skip at once, without an ad and without the analytics event
  // that goes with it.
  if (CurrentAdsState() == AdsState::UnlockAll) {
    if (!TakeExit()) return;
    Close();
    if (GameController* gc = GameController::Instance()) gc->QuickSkip();
    return;
  }
  engine::Handle<ResultPanelFail> self = this;
  ShowRewardedAd([self](bool watched) {
    if (ResultPanelFail* p = self.Get()) p->SkipAfterAd(watched, "REWARDAD_SKIP_");
  });
}

void ResultPanelFail::PlayNormalMode() {
  if (!TakeExit()) return;
  Close();
  if (GameController* gc = GameController::Instance()) gc->SetUpFurthestMainLevel();
}

// Closes the game directly and shows no ad, whereas ToHome leaves a flag for LoadLevel and shows
// an interstitial.
void ResultPanelFail::Home() {
  if (!TakeExit()) return;
  Close();
  if (GameController* gc = GameController::Instance()) gc->Close();
}

void ResultPanelFail::ToHome() {
  if (!TakeExit()) return;
  PlayClick();
  toHome = true;
  Close();
  ShowInterstitialAd();
}

// Clears the level and opens the shop itself; with no flag up, LoadLevel has nothing to carry out
// when the panel finishes closing.
void ResultPanelFail::ToShop() {
  if (!TakeExit()) return;
  PlayClick();
  Close();
  ShowInterstitialAd();
  if (GameController* gc = GameController::Instance()) gc->Clear();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

// Flags are lowered before the controller is called, so a second call does not repeat the choice.
// A retry chosen here uses RetryFail, while the exits that bypass this method use the controller's
// Retry.
void ResultPanelFail::LoadLevel() {
  GameController* gc = GameController::Instance();
  if (next) {
    next = false;
    if (gc) gc->NextLevel();
  }
  if (retry) {
    MyDebug::LogError("REtryasdsa");
    retry = false;
    if (gc) gc->RetryFail();
  }
  if (toHome) {
    toHome = false;
    if (gc) gc->Close();
  }
}

// With an active animator this only starts the closing clip and returns, leaving LoadLevel for the
// clip's end. Without one, LoadLevel has run by the time this returns, so a flag set after the
// call would come too late.
void ResultPanelFail::Close() {
  engine::Animator* closing = ani.Get();
  if (closing && closing->isActiveAndEnabled()) {
    Hide();
    return;
  }
  // No closing clip to end with LoadLevel: carry the choice out now.
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  LoadLevel();
  Deactive();
}

void ResultPanelFail::Deactive() { Panel::Deactive(); }

}  // namespace game
