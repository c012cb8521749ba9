/*
 * Opens the gift calendar and runs its countdown to the next local midnight. SetUp lets
 * DailyRewardManager fill in the UI, shows the panel, and starts the timer only when the claim
 * button cannot be pressed. UpdateTimer then swaps the claim caption for the countdown and
 * refreshes it about once a second until midnight passes or the text goes out of view. Both ways
 * out close the panel and ask for an interstitial ad.
 */
#include "game/economy/UIDailyGiftPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/WallClock.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/DailyRewardManager.h"
#include "game/level/GameController.h"
#include "game/menus/Home.h"
#include "game/services/MasterControl.h"

#include <cstdio>

namespace game {

void UIDailyGiftPanel::Reflect(engine::TypeBuilder<UIDailyGiftPanel>& t) {
  t.Field("countdownText", &UIDailyGiftPanel::countdownText)
      .Field("claimText", &UIDailyGiftPanel::claimText)
      .Field("notiText", &UIDailyGiftPanel::notiText)
      .Field("claimBtn", &UIDailyGiftPanel::claimBtn)
      .Method("SetUp", &UIDailyGiftPanel::SetUp)
      .Method("ToHome", &UIDailyGiftPanel::ToHome)
      .Method("ToShop", &UIDailyGiftPanel::ToShop);
}
FILCH_REGISTER(UIDailyGiftPanel)

std::optional<std::string> UIDailyGiftPanel::CountdownText(int64_t secondsLeft) {
  if (secondsLeft < 0) return std::nullopt;
  char buf[32];
  // Whole days are dropped: 90061 seconds is 25 h 1 min 1 s and reads "01:01:01".
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(secondsLeft / 3600 % 24),
                static_cast<long long>(secondsLeft / 60 % 60), static_cast<long long>(secondsLeft % 60));
  return std::string(buf);
}

void UIDailyGiftPanel::PostInit() { Singleton<UIDailyGiftPanel>::Claim(this, SecondInstance::LastWins); }

void UIDailyGiftPanel::OnDestroy() { Singleton<UIDailyGiftPanel>::Release(this); }

void UIDailyGiftPanel::OnBack() { ToHome(); }

void UIDailyGiftPanel::SetUp() {
  // A level is on its way from the home screen: the calendar would open over it.
  if (Home* home = Singleton<Home>::Live(); home && home->isStarted) return;
  if (DailyRewardManager* manager = DailyRewardManager::Instance()) manager->InitUI();
  Show();
  engine::Button* claim = claimBtn.Get();
  if (claim && !claim->interactable && gameObject()->activeInHierarchy()) StartTimer();
}

void UIDailyGiftPanel::StartTimer() {
  if (!gameObject()->activeInHierarchy()) return;
  // Without this, two routines would write the same text and nextDay.
  if (timer_) StopCoroutine(timer_);
  timer_ = StartCoroutine(UpdateTimer());
}

engine::Routine UIDailyGiftPanel::UpdateTimer() {
  // Fixed once per run, so the difference below turns negative after midnight instead of jumping
  // to the following day.
  nextDay = engine::WallClock::Now().LocalDate().AddDays(1);
  if (engine::Text* t = countdownText.Get()) t->gameObject()->SetActive(true);
  if (engine::GameObject* note = notiText.Get()) note->SetActive(true);
  if (engine::Text* t = claimText.Get()) t->gameObject()->SetActive(false);
  for (;;) {
    engine::Text* t = countdownText.Get();
    // Looked up again after each wait, since the text may have been hidden or destroyed meanwhile.
    if (!t || !t->gameObject()->activeInHierarchy()) co_return;
    countdown = nextDay - engine::WallClock::Now();
    const std::optional<std::string> left = CountdownText(countdown);
    // Zero still shows "00:00:00"; only a negative span ends the countdown and hides it.
    if (!left) {
      t->gameObject()->SetActive(false);
      co_return;
    }
    t->text = *left;
    co_await engine::WaitForSeconds{1.0f};
  }
}

void UIDailyGiftPanel::ToHome() {
  Close();
  PlayClick();
  if (GameController* gc = GameController::Instance()) gc->Close();
  ShowInterstitialAd();
}

void UIDailyGiftPanel::ToShop() {
  PlayClick();
  Close();
  ShowInterstitialAd();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

}  // namespace game
