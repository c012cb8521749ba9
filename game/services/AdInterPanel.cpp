/*
 * Opens a promotion over the frozen game when its conditions hold, and puts the game back when it
 * closes. SetUp lowers the sound, stops game time and hides the coin bar; Close undoes all three,
 * so the two belong together. OpenURL leads to the store page and then closes the panel as well.
 */
#include "game/services/AdInterPanel.h"

#include "game/services/FireBaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Registry.h"
#include "engine/core/WallClock.h"
#include "engine/platform/ServiceConfig.h"
#include "game/audio/SoundManager.h"
#include "game/common/GameMode.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"

namespace game {

namespace {
// The coin bar belongs to a later folder; it is reached through its registered methods.
void CoinBar(bool show) {
  // Does nothing when no such type is registered or no such object exists.
  const engine::TypeInfo* type = engine::Registry::Find("CoinManager");
  engine::Component* coins = type ? engine::Engine::Current().FindObjectOfType(*type) : nullptr;
  if (coins) engine::Instances::CallOn(coins, "CoinManager", show ? "Show" : "Hide", {int32_t(0)});
}
}  // namespace

void AdInterPanel::Reflect(engine::TypeBuilder<AdInterPanel>& t) {
  t.Method("SetUp", &AdInterPanel::SetUp).Method("OpenURL", &AdInterPanel::OpenURL);
}
FILCH_REGISTER(AdInterPanel)

void AdInterPanel::PostInit() {
  Singleton<AdInterPanel>::Claim(this, SecondInstance::LastWins);
  // Set ahead of the clock, so the first promotion waits out these three minutes and then the
  // usual three.
  lastTime = engine::WallClock::Now().AddMinutes(3);
}

bool AdInterPanel::SetUp() {
  MasterControl* hub = MasterControl::Instance();
  if (hub && hub->CheckAppInstallation(engine::Services().promotedAppId)) return false;
  const engine::DateTime now = engine::WallClock::Now();
  // Measured from the last opening, not the last closing: 180 seconds after it still refuses, 181
  // opens. Fewer than 50 unlocked levels refuses too.
  if (now - lastTime <= 3 * 60 || PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) < 50) return false;
  lastTime = now;
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("OFFLINE_AD_SHOW");
  Show();
  // Keeps what ChangeVolumn returns, for Close to hand back.
  if (SoundManager* sound = SoundManager::Instance()) current = sound->ChangeVolumn(0.1f);
  engine::Time::SetTimeScale(0);
  CoinBar(false);
  return true;
}

void AdInterPanel::Close() {
  engine::Time::SetTimeScale(1);
  // Stamps the shared ad time and resets the game count, so this promotion weighs on the pacing of
  // the other ads too.
  Pref::SetDateTime(PrefKeys::TimeToShowAds, engine::WallClock::Now());
  if (SoundManager* sound = SoundManager::Instance()) sound->ChangeVolumn(current);
  if (MasterAdsController* ads = MasterAdsController::Instance()) ads->ResetCountGame();
  CoinBar(true);
  Panel::Close();
}

void AdInterPanel::OpenURL() {
  if (MasterControl* hub = MasterControl::Instance())
    hub->OpenURL("market://details?id=" + engine::Services().promotedAppId);
  // Runs with or without a MasterControl, so game time starts again either way.
  Close();
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("OFFLINE_AD_CLICK");
}

}  // namespace game
