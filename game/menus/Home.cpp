/*
 * Runs the home screen from the player's stored progress. SetUp reads the unlocked main level,
 * starts the music and updates the news line and the wheel's notice; Show then writes the caption
 * and makes the screen visible through Active. The play buttons pass the heart check, raise
 * isStarted and hand over to Controller; SetUp, Show, Active and Deactive lower the flag again.
 * The other buttons open panels, some of them over this screen and some in its place. The caption
 * also follows language switches, through a callback held from PostInit to OnDestroy.
 */
#include "game/menus/Home.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/ShopPanel.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/economy/UIDailyGiftPanel.h"
#include "game/economy/SpinPanel.h"
#include "game/level/GameController.h"
#include "game/menus/ModeButton.h"
#include "game/menus/ModeRules.h"
#include "game/ui/GameUI.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/QuitPanel.h"
#include "game/menus/SelectLevelPanel.h"
#include "game/settings/SettingPanel.h"

#include <algorithm>

namespace game {

void Home::Reflect(engine::TypeBuilder<Home>& t) {
  t.Field("levelText", &Home::levelText)
      .Field("updateText", &Home::updateText)
      .Field("homeCountdownText", &Home::homeCountdownText)
      .Field("level", &Home::level)
      .Field("fakeLoading", &Home::fakeLoading)
      .Field("notiSpin", &Home::notiSpin)
      .Field("anim", &Home::anim)
      .Field("modeButtons", &Home::modeButtons)
      .Field("isRandom", &Home::isRandom)
      .Field("isStarted", &Home::isStarted)
      .Method("PostInit", &Home::PostInit)
      .Method("SetUp", &Home::SetUp)
      .Method("Show", &Home::Show)
      .Method("Hide", &Home::Hide)
      .Method("Active", &Home::Active)
      .Method("Deactive", &Home::Deactive)
      .Method("PlayNow", &Home::PlayNow)
      .Method("PlayChallenge", &Home::PlayChallenge)
      .Method("SetTimerHome", &Home::SetTimerHome)
      .Method("OnLanguageChanged", &Home::OnLanguageChanged)
      .Method("OnClickDailyRewardBtn", &Home::OnClickDailyRewardBtn)
      .Method("OnClickSelectLevel", &Home::OnClickSelectLevel)
      .Method("OnClickShopCoin", &Home::OnClickShopCoin)
      .Method("OnClickShopSkin", &Home::OnClickShopSkin)
      .Method("OnClickSetting", &Home::OnClickSetting)
      .Method("OnClickSpin", &Home::OnClickSpin)
      .Method("OnClickMode", &Home::OnClickMode)
      .Method("ShowComingSoonIQ", &Home::ShowComingSoonIQ);
#ifndef NDEBUG
  // Wiping the player's data is a developer's button: a release build has no way to reach it.
  t.Method("ClearALl", &Home::ClearALl);
#endif
}
FILCH_REGISTER(Home)

namespace {

int MainUnlocked() { return PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0); }

int MainTotal() {
  Controller* c = Controller::Instance();
  // Without a Controller the total is 0, so an unlocked level of 1 or more counts as past the end
  // and makes isRandom true.
  return c ? c->GetTotalLevel(GameMode::Mode0) : 0;
}

}  // namespace

void Home::PostInit() {
  Singleton<Home>::Claim(this, SecondInstance::LastWins);
  // PostInit can also be called by name, so the flag keeps a second run from subscribing twice.
  if (!languageHooked_) {
    languageHooked_ = true;
    // The callback holds a handle rather than this, and does nothing once the handle no longer
    // finds the screen.
    engine::Handle<Home> self(this);
    languageCallback_ = Localization::AddOnSwitchLanguageDelegate([self] {
      if (Home* home = self.Get()) home->OnLanguageChanged();
    });
  }
}

void Home::OnDestroy() {
  if (languageHooked_) Localization::RemoveOnSwitchLanguageDelegate(languageCallback_);
  languageHooked_ = false;
  Singleton<Home>::Release(this);
}

void Home::ShowLevelCaption(bool randomCaption) {
  engine::Text* t = levelText.Get();
  if (!t) return;
  t->font = LocalizedDefaultFont();
  // The unlocked level can run one past the last: with 120 levels and 121 unlocked, the minimum
  // keeps the caption at 120.
  t->text = randomCaption ? LocalizedText("/Common/RandomLevel", "Random level")
                          : LevelTitle(LocalizedText("/Common/LevelText", "Level {0}"), std::min(MainUnlocked(), MainTotal()));
}

void Home::SetUp() {
  if (engine::GameObject* cover = fakeLoading.Get(); cover && cover->activeSelf()) cover->SetActive(false);
  if (Pref::Get(PrefKeys::LevelUpdateComingSoon) != 0)
    if (engine::Text* news = updateText.Get()) news->text = LocalizedText("/Home/NewLevelEveryWeek", "New levels every week!");
  // The delay gives callers time to show the screen after SetUp, since SetTimerHome starts nothing
  // while the countdown text is inactive. The method is named by a string, which has to follow a
  // rename.
  Invoke("SetTimerHome", 0.02f);
  if (SoundManager* s = Sound()) s->PlayMusic(SFX::menutheme, 1);
  level = MainUnlocked();
  // With 120 main levels, an unlocked level of 120 is still played in order; 121 means all are
  // done, and play turns random.
  isRandom = level > MainTotal();
  // The random caption is left to Show, which writes either kind.
  if (!isRandom) ShowLevelCaption(false);
  isStarted = false;
  // The wheel's own rule: a free spin 24 hours after the last one.
  if (engine::GameObject* notice = notiSpin.Get())
    notice->SetActive(SpinNoticeDue(engine::WallClock::Now(), Pref::GetDateTime(PrefKeys::LastSpinTime)));
}

void Home::Show() {
  isStarted = false;
  if (engine::Text* news = updateText.Get()) news->font = LocalizedDefaultFont();
  // Works from the level field as SetUp or PlayNow left it, not from the store, so SetUp has to
  // run first for fresh progress.
  isRandom = level > MainTotal();
  ShowLevelCaption(isRandom);
  Active();
}

void Home::Active() {
  isStarted = false;
  gameObject()->SetActive(true);
  // Progress may have moved while the screen was away: the mode buttons read it afresh.
  if (ModeButtonManager* modes = modeButtons.Get()) modes->Refresh();
}

void Home::Deactive() {
  isStarted = false;
  gameObject()->SetActive(false);
}

bool Home::IsOpen() const { return gameObject()->activeInHierarchy(); }

void Home::Hide() {
  if (!gameObject()->activeInHierarchy()) return;
  engine::Animator* a = anim.Get();
  // The animation's end closes the screen. Without a running animator nothing would do so, hence
  // the direct Deactive.
  if (a && a->isActiveAndEnabled()) a->SetTrigger("hide");
  else Deactive();
}

void Home::OnBack() {
  if (QuitPanel* quit = QuitPanel::Instance()) {
    quit->SetUp();
    quit->Show();
  }
}

void Home::OnLanguageChanged() { ShowLevelCaption(false); }

void Home::SetTimerHome() {
  // The routine would end at its first check if the text were inactive, so it is not started then.
  if (engine::Text* t = homeCountdownText.Get(); t && t->gameObject()->activeInHierarchy()) StartCoroutine(UpdateTimer());
}

engine::Routine Home::UpdateTimer() {
  // The target is the start of the next local day, fixed when the routine starts: begun at 22:30,
  // it counts down 1 hour 30 minutes.
  nextDay_ = engine::WallClock::Now().LocalDate().AddDays(1);
  if (engine::Text* t = homeCountdownText.Get()) t->gameObject()->SetActive(true);
  for (;;) {
    // Fetched anew each round, because the label may be destroyed or hidden during the one-second
    // wait.
    engine::Text* t = homeCountdownText.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) co_return;
    std::optional<std::string> left = CountdownText(engine::WallClock::Now(), nextDay_);
    // No value means there is no time left to show: the label is hidden and the routine ends.
    if (!left) {
      t->gameObject()->SetActive(false);
      co_return;
    }
    t->text = *left;
    co_await engine::WaitForSeconds{1.0f};
  }
}

bool Home::CheckHearts() {
  HeartManager* hearts = HeartManager::Instance();
  // A scene without a HeartManager does not hold the player back.
  if (!hearts || hearts->CanPlay()) return true;
  if (HeartPanel* panel = HeartPanel::Instance()) panel->SetUp();
  return false;
}

void Home::PlayNow() {
  if (isStarted) return;
  if (!CheckHearts()) return;
  // Raised only after the heart check, so a refused tap does not block the next one. It is lowered
  // when the screen is set up, shown or hidden.
  isStarted = true;
  level = MainUnlocked();
  // isRandom dates from the last SetUp or Show. Without a GameController the unlocked level read
  // above stays in use.
  if (isRandom)
    if (GameController* gc = GameController::Instance()) level = gc->RandomLevelIndex();
  if (Controller* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, true, isRandom);
  if (SoundManager* s = Sound()) {
    s->StopMusic();
    s->PlaySFX(SFX::homeClick);
  }
}

// Follows PlayNow's order of checks, but leaves the level field alone, since that belongs to the
// main mode, and never picks at random.
void Home::PlayChallenge(GameMode challenge) {
  if (isStarted) return;
  if (!CheckHearts()) return;
  isStarted = true;
  if (Controller* c = Controller::Instance())
    c->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(challenge), challenge, true, false);
  if (SoundManager* s = Sound()) s->StopMusic();
}

void Home::OnClickDailyRewardBtn() {
  UIDailyGiftPanel* gifts = UIDailyGiftPanel::Instance();
  // Without the panel the home screen stays up; hiding it would leave the player with nothing in
  // its place.
  if (!gifts) return;
  gifts->SetUp();
  Deactive();
}

void Home::OnClickSelectLevel() {
  SelectLevelPanel* select = SelectLevelPanel::Instance();
  if (!select) return;
  select->SetUp(GameMode::Mode0);
  Deactive();
}

void Home::OnClickShopCoin() {
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
  Deactive();
}

void Home::OnClickShopSkin() {
  if (ShopPanel* shop = ShopPanel::Instane()) shop->SetUp();
}

void Home::OnClickSetting() {
  SettingPanel* settings = SettingPanel::Instance();
  if (!settings) return;
  settings->SetUp();
  Deactive();
}

void Home::OnClickSpin() {
  SpinPanel* spin = SpinPanel::Instance();
  // A wheel that is not ready is treated like a missing one: the tap does nothing and home stays
  // visible.
  if (!spin || !spin->ready()) return;
  spin->SetUp();
  Deactive();
}

// Starts no mode: it only shows the message that new levels are coming, over the home screen.
void Home::OnClickMode() {
  if (MessagePanel* m = MessagePanel::Instance())
    m->SetUp(LocalizedText("/Common/AvailableNextUpdateText", "New levels are on their way. Stay tuned!"),
             LocalizedText("/Common/MessageText", "Message"), false);
}

void Home::ShowComingSoonIQ() { OnClickMode(); }

void Home::ClearALl() {
  engine::Prefs().DeleteAll();
  // Every manager holds values read from the store; a fresh start reads them again instead of
  // writing the old ones back.
  engine::Engine::Current().LoadSceneAsync(0);
}

}  // namespace game
