/*
 * Runs the panel shown after a win, from filling it in to leaving it. SetUp re-arms the buttons
 * and starts the IQ count; the stars come separately through PrepareMedal. The ways out go through
 * TakeExit, which lets one press through and pays the coins. Next, Retry and ToHome then leave a
 * flag that LoadLevel acts on, while the shop and mode buttons call their target directly after
 * Close. Close either plays the closing clip or, without one, runs LoadLevel and Deactive itself.
 * The animations are coroutines that step once a frame.
 */
#include "game/level/ResultPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/level/GameController.h"
#include "game/menus/NewChallengePanel.h"
#include "game/services/MasterControl.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/MessagePanel.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CoinShopPanel.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

void ResultPanel::Reflect(engine::TypeBuilder<ResultPanel>& t) {
  t.Field("iqText", &ResultPanel::iqText)
      .Field("priceText", &ResultPanel::priceText)
      .Field("winText", &ResultPanel::winText)
      .Field("normalModeText", &ResultPanel::normalModeText)
      .Field("anim", &ResultPanel::anim)
      .Field("replayBtn", &ResultPanel::replayBtn)
      .Field("nextBigBtn", &ResultPanel::nextBigBtn)
      .Field("nextSmallBtn", &ResultPanel::nextSmallBtn)
      .Field("normalModeBtn", &ResultPanel::normalModeBtn)
      .Field("challengeModeBtn", &ResultPanel::challengeModeBtn)
      .Field("bonusHintBtn", &ResultPanel::bonusHintBtn)
      .Field("earnedCoin", &ResultPanel::earnedCoin)
      .Field("canClick", &ResultPanel::canClick)
      .Field("time", &ResultPanel::time)
      .Field("listStarUI", &ResultPanel::listStarUI)
      .Field("fireworkStars", &ResultPanel::fireworkStars)
      .Field("totalStar", &ResultPanel::totalStar)
      .Field("starSFXs", &ResultPanel::starSFXs)
      .Field("whooshSFX", &ResultPanel::whooshSFX)
      .Field("whooshSFX2", &ResultPanel::whooshSFX2)
      .Field("whooshSFX3", &ResultPanel::whooshSFX3)
      .Field("isPopingUp", &ResultPanel::isPopingUp)
      .Field("toHome", &ResultPanel::toHome)
      .Field("next", &ResultPanel::next)
      .Field("retry", &ResultPanel::retry)
      .Method("SetUp", &ResultPanel::SetUp)
      .Method("ChangeWinText", &ResultPanel::ChangeWinText)
      .Method("Next", &ResultPanel::Next)
      .Method("Retry", &ResultPanel::Retry)
      .Method("ToHome", &ResultPanel::ToHome)
      .Method("ToShop", &ResultPanel::ToShop)
      .Method("PlayNormalMode", &ResultPanel::PlayNormalMode)
      .Method("PlayChallengeMode", &ResultPanel::PlayChallengeMode)
      .Method("LoadLevel", &ResultPanel::LoadLevel)
      .Method("SkipEndGame", &ResultPanel::SkipEndGame)
      .Method("WatchAds", &ResultPanel::WatchAds)
      .Method("OnReward", &ResultPanel::OnReward)
      .Method("PrepareMedal", &ResultPanel::PrepareMedal);
}
FILCH_REGISTER(ResultPanel)

namespace {

// An empty path means no clip was assigned, and a missing sound manager is silence too, so callers
// need no checks of their own.
void PlayClip(const engine::AssetPath& clip, float volume) {
  if (clip.path.empty()) return;
  if (SoundManager* s = Sound()) s->PlaySFX(clip, volume);
}

// Takes null so that callers can pass the result of a handle straight in.
void SetScale(engine::GameObject* o, float x, float y, float z) {
  if (o) o->transform().localScale = {x, y, z};
}

}  // namespace

// Worked through: 97.456 is cut to "97.45", 12.50 is written as "12.5", and 100 has no point and
// stays as it is. 0.001 becomes "0.00", loses its zeros and then the point, and ends as "0".
// Infinity and NaN show as "0".
std::string ResultPanel::IQText(float value) {
  if (!std::isfinite(value)) return "0";
  // Fixed notation, shortest text that reads back as the same float: what the store's dump shows.
  char buf[128];
  // The error code needs no test: in fixed notation a float takes at most 39 digits before the
  // point, or about 50 characters for the tiniest fractions, well within the buffer.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string text(buf, result.ptr);
  if (const size_t dot = text.find('.'); dot != std::string::npos) {
    // dot + 3 keeps the point and two digits after it. The min matters for shorter text: resize on
    // "97.4" would otherwise pad it with a null character.
    text.resize(std::min(text.size(), dot + 3));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative such as -0.001 is cut down to "-0", which would look wrong on the panel.
  if (text == "-0") text = "0";
  return text;
}

// With three pictures, a wish for 5 gives 3 and a wish for -1 gives 0. MedalPop indexes listStarUI
// without a check and depends on this bound.
int ResultPanel::StarsToShow(int wanted, size_t pictures) {
  return std::clamp(wanted, 0, static_cast<int>(pictures));
}

void ResultPanel::PostInit() {
  Singleton<ResultPanel>::Claim(this, SecondInstance::LastWins);
}

// Both arguments are ignored; level, mode and stars come from the GameController, with level 0 and
// main-level behaviour when there is none. State left by the previous showing has to be reset
// here, since the same panel is set up again for later wins.
void ResultPanel::SetUp(int32_t, int32_t) {
  if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
  time = 3;
  engine::Time::SetTimeScale(1);
  SetCanTap(false);
  GameController* gc = GameController::Instance();
  totalStar = gc ? gc->currentStar : 0;
  // Opens the gate that TakeExit shuts, and the next line drops old choices so that LoadLevel
  // cannot carry out one from an earlier showing.
  canClick = true;
  toHome = next = retry = false;
  const int level = gc ? gc->currentLevel : 0;
  const bool mainLevels = !gc || gc->currentMode == GameMode::Mode0;
  bool isFirst = false;
  // The unlock table counts main levels: a challenge level of the same number opens nothing.
  if (engine::GameObject* b = challengeModeBtn.Get())
    b->SetActive(mainLevels && Controller::IsAtUnlockLevel(level, isFirst) != -1);
  if (engine::GameObject* b = normalModeBtn.Get()) b->SetActive(!mainLevels);
  // Only main levels have a sentence of their own; a challenge win must not show the last one's.
  if (!mainLevels)
    if (engine::Text* w = winText.Get()) {
      w->font = LocalizedDefaultFont();
      w->text = LocalizedText("/Result/YouWinText", "You win!");
    }
  // Hidden now so that stars from the last win do not show before PrepareMedal pops the new ones.
  for (const auto& star : listStarUI)
    if (engine::GameObject* s = star.Get()) s->SetActive(false);
  Active();
  StartCoroutine(DoIQ());
  if (bonusHintBtn.Get()) StartCoroutine(DoPopUp(bonusHintBtn));
}

// The argument is ignored: the text key is built from the current level, so level 12 looks up
// "/EndGame/Level12", with the general win line as the fallback. SetUp writes winText only for
// side modes, so on main levels this call is what supplies the sentence.
void ResultPanel::ChangeWinText(std::string) {
  engine::Text* w = winText.Get();
  GameController* gc = GameController::Instance();
  if (!w || !gc) return;
  w->font = LocalizedDefaultFont();
  w->text = LocalizedText("/EndGame/Level" + std::to_string(gc->currentLevel),
                          LocalizedText("/Result/YouWinText", "You win!"));
}

// Must come first in each way out. canClick falls before anything else happens, so a second press,
// on the same button or another, gets false and does nothing until SetUp runs again.
bool ResultPanel::TakeExit() {
  if (!canClick) return false;
  canClick = false;
  SkipEndGame();
  return true;
}

void ResultPanel::Next() {
  if (!TakeExit()) return;
  // The choice is down before the panel closes: without a closing clip it is carried out at once.
  next = true;
  Close();
  PlayClick();
}

void ResultPanel::Retry() {
  if (!TakeExit()) return;
  retry = true;
  Close();
  GameController* gc = GameController::Instance();
  FireBaseManager* analytics = FireBaseManager::Instance();
  if (gc && analytics) analytics->LogEvent("LEVEL_REPLAY_WINGAME_" + GameController::LevelText(gc->currentLevel));
  PlayClick();
}

void ResultPanel::ToHome() {
  if (!TakeExit()) return;
  PlayClick();
  toHome = true;
  Close();
  ShowInterstitialAd();
}

// The back button is the home button, with the same single-use gate, coins and ad.
void ResultPanel::OnBack() { ToHome(); }

// Sets no choice flag, so the LoadLevel that ends the closing finds nothing to do. The level is
// cleared and the shop opened from here instead.
void ResultPanel::ToShop() {
  if (!TakeExit()) return;
  PlayClick();
  Close();
  ShowInterstitialAd();
  if (GameController* gc = GameController::Instance()) gc->Clear();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

// Also leaves the flags down: the controller is told directly, and LoadLevel must not start a
// second level on top.
void ResultPanel::PlayNormalMode() {
  if (!TakeExit()) return;
  Close();
  if (GameController* gc = GameController::Instance()) gc->SetUpFurthestMainLevel();
}

void ResultPanel::PlayChallengeMode() {
  if (!TakeExit()) return;
  Close();
  GameController* gc = GameController::Instance();
  if (!gc) return;
  bool isFirst = false;
  // The same lookup decides in SetUp whether the challenge button shows. Its result is an index
  // counted from 0, or -1 for none, and GameMode values for side modes lie one higher: index 0
  // gives mode value 1.
  const int r = Controller::IsAtUnlockLevel(gc->currentLevel, isFirst);
  if (r == -1) return;
  const auto mode = static_cast<GameMode>(r + 1);
  gc->SetUp(PrefInfo::GetTotalUnlockedLevel(mode), mode, false, false, false);
}

// Each flag is lowered before it is acted on, so a further LoadLevel does not repeat the choice.
// With no flag up the call does nothing, which the shop and mode buttons count on.
void ResultPanel::LoadLevel() {
  GameController* gc = GameController::Instance();
  if (next) {
    next = false;
    // A first finish that opened a side mode offers it; its panel goes on to the next level.
    NewChallengePanel* offer = gc && gc->openedChallenge != 0 ? NewChallengePanel::Instance() : nullptr;
    // offer can be set only when gc is, so gc needs no test in this branch. When a mode was opened
    // but there is no panel to offer it, the game goes straight on to the next level.
    if (offer) offer->SetUp(static_cast<GameMode>(gc->openedChallenge));
    else if (gc) gc->NextLevel();
  }
  if (retry) {
    retry = false;
    if (gc) gc->Retry();
  }
  if (toHome) {
    toHome = false;
    if (gc) gc->Close();
  }
}

// Leaves by one of two roads. With a working closing animator, Hide starts the clip and this
// returns at once, so the choice is carried out later; otherwise it is carried out before this
// returns. Callers must therefore set their flag before calling.
void ResultPanel::Close() {
  engine::Animator* a = anim.Get();
  if (a) a->SetEnabled(true);
  if (BackButtonController* back = BackButtonController::Instance(); back && !back->canBack) back->canBack = true;
  engine::Animator* closing = ani.Get();
  if (closing && closing->isActiveAndEnabled()) {
    Hide();
    return;
  }
  // No closing clip to end with LoadLevel: carry the choice out now.
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  // The same order as the closing clip keeps: the choice first, then the panel goes inactive.
  LoadLevel();
  Deactive();
}

void ResultPanel::Deactive() {
  // Ends the loop in DoPopUp, which otherwise has no end of its own while the button exists.
  isPopingUp = false;
  Panel::Deactive();
}

// The amount is copied and the controller's count zeroed before AddCoin, so a repeated call finds
// 0 and pays nothing.
void ResultPanel::SkipEndGame() {
  GameController* gc = GameController::Instance();
  if (!gc) return;
  const int32_t coins = gc->currentEarnedCoin;
  gc->currentEarnedCoin = 0;
  if (CoinManager* manager = coins != 0 ? CoinManager::Instance() : nullptr) manager->AddCoin(coins);
}

// Does not go through TakeExit: the panel stays open and its exits stay usable during and after
// the ad. Players with everything unlocked get the hint without one.
void ResultPanel::WatchAds() {
  if (CurrentAdsState() == AdsState::UnlockAll) {
    OnReward();
    return;
  }
  // The ad reports back later, when the panel may be gone. The handle then gives null, where a
  // captured this would dangle.
  engine::Handle<ResultPanel> self = this;
  ShowRewardedAd([self](bool watched) {
    ResultPanel* panel = self.Get();
    if (!watched || !panel) return;
    panel->OnReward();
    if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("ADS_REWARD_BONUSHINT");
  });
}

void ResultPanel::OnReward() {
  if (MessagePanel* m = MessagePanel::Instance())
    m->SetUp(LocalizedText("/Common/YouReceived", "You got 1 free hint!"),
             LocalizedText("/Common/CongratulationText", "Congratulations!"), false);
  if (CoinManager* manager = CoinManager::Instance()) manager->AddHint(1);
}

void ResultPanel::ShowIQ(float value) {
  if (engine::Text* t = iqText.Get()) t->text = "IQ: " + IQText(value);
}

engine::Routine ResultPanel::DoIQ() {
  const float iq = PrefInfo::GetIQ();
  float a = 0;
  // A tenth of the remaining way each frame: about 44 frames for an IQ near 100.
  while (a < iq - 1) {
    // Written as the target plus a shrinking remainder: for an IQ of 100 the steps are 10, 19,
    // 27.1 and so on. This approach would not land on the target, so the loop stops within 1 of it
    // and the exact value is shown afterwards. An IQ of 1 or less skips the count.
    a = iq + (a - iq) * 0.9f;
    ShowIQ(a);
    co_await engine::NextFrame{};
  }
  ShowIQ(iq);
  // One full sine turn in about 40 frames: the text swells to 8/7 of its size, shrinks to 6/7 and
  // returns. The scale is set to exactly 1 afterwards, which also restores z from 0.
  for (float theta = 0; theta < 6.2831855f; theta += 0.15707964f) {
    const float s = 1 + std::sin(theta) / 7;
    if (engine::Text* t = iqText.Get()) SetScale(t->gameObject(), s, s, 0);
    co_await engine::NextFrame{};
  }
  if (engine::Text* t = iqText.Get()) SetScale(t->gameObject(), 1, 1, 1);
}

void ResultPanel::PrepareMedal(int32_t stars) { StartCoroutine(DoPrepareMedal(stars)); }

// Stars start 0.4 seconds apart, 0.06 before the pop and about 0.34 after it, following the first
// 0.2 second wait. Both waits and the countdown use unscaled time.
engine::Routine ResultPanel::DoPrepareMedal(int32_t stars) {
  const int count = StarsToShow(stars, listStarUI.size());
  for (const auto& star : listStarUI)
    if (engine::GameObject* s = star.Get()) s->SetActive(false);
  PlayClip(whooshSFX, 1);
  PlayClip(whooshSFX2, 1);
  // The panel pauses nothing, but it must pop its stars whatever the game's time scale.
  co_await engine::WaitForSecondsRealtime{0.2f};
  for (int i = 0; i < count; ++i) {
    // The sound list may be shorter than the star list; stars beyond it pop with the shared whoosh
    // alone.
    if (static_cast<size_t>(i) < starSFXs.size()) PlayClip(starSFXs[static_cast<size_t>(i)], 0.8f);
    PlayClip(whooshSFX3, 1);
    co_await engine::WaitForSecondsRealtime{0.06f};
    // Started beside this routine and not awaited, so the spacing of the stars does not depend on
    // how many frames a pop takes.
    StartCoroutine(MedalPop(i));
    for (float left = 0.34f; left > 0; left -= engine::Time::unscaledDeltaTime()) co_await engine::NextFrame{};
  }
}

engine::Routine ResultPanel::MedalPop(int32_t i) {
  const auto index = static_cast<size_t>(i);
  // Kept as a handle because the star may be destroyed between frames; the loop fetches the
  // pointer anew after each wait.
  engine::Handle<engine::GameObject> star = listStarUI[index];
  engine::GameObject* s = star.Get();
  if (!s) co_return;
  s->SetActive(true);
  if (index < fireworkStars.size())
    if (engine::ParticleSystem* burst = fireworkStars[index].Get()) burst->Play();
  if (auto* img = s->GetComponent<engine::Image>()) img->color.a = 0;
  SetScale(s, 2, 2, 1);
  while ((s = star.Get()) && s->transform().localScale.x > 1.2f) {
    // Each frame closes a fifth of the gap: x and y go 2, 1.8, 1.64 and drop below 1.2 after 8
    // frames, while alpha climbs 0, 0.2, 0.36 to about 0.83. The lines after the loop set the
    // final values exactly.
    engine::Vec3& scale = s->transform().localScale;
    scale = {scale.x + (1 - scale.x) / 5, scale.y + (1 - scale.y) / 5, scale.z - scale.z / 5};
    if (auto* img = s->GetComponent<engine::Image>()) img->color.a += (1 - img->color.a) / 5;
    co_await engine::NextFrame{};
  }
  if (!s) co_return;
  SetScale(s, 1, 1, 1);
  if (auto* img = s->GetComponent<engine::Image>()) img->color.a = 1;
}

// Pulses between 0.9 and 1.1 of full size, one cycle in about 30 frames. It ends when Deactive
// clears isPopingUp, putting the scale back to 1, or when the target is gone.
engine::Routine ResultPanel::DoPopUp(engine::Handle<engine::GameObject> target) {
  isPopingUp = true;
  float theta = 0;
  while (isPopingUp) {
    engine::GameObject* o = target.Get();
    if (!o) co_return;
    const float s = 1 + std::sin(theta) / 10;
    SetScale(o, s, s, 1);
    theta += 0.20943952f;
    co_await engine::NextFrame{};
  }
  SetScale(target.Get(), 1, 1, 1);
}

}  // namespace game
