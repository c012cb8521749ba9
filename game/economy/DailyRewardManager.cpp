/*
 * Drives a seven-day gift calendar from three stored values: the due index, the moment of the last
 * claim and a flag for a finished cycle. LookFor() turns them into one of four looks, which
 * Setup() paints on the tiles and buttons and StoreClaim() checks again before paying, so screen
 * and payment follow the same rule. A click stores and pays the claim first and then updates the
 * screen. That claim opens one offer to double, which OnX2Reward() uses up before OnRewardClaim()
 * adds the extra hints.
 */
#include "game/economy/DailyRewardManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/app/Controller.h"
#include "game/audio/SoundManager.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardEffect.h"
#include "game/economy/UIDailyGiftPanel.h"
#include "game/services/MasterControl.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game {

using engine::DateTime;

void DailyRewardManager::Reflect(engine::TypeBuilder<DailyRewardManager>& t) {
  t.Field("dailyGiftsList", &DailyRewardManager::dailyGiftsList)
      .Field("groupRewardList", &DailyRewardManager::groupRewardList)
      .Field("clampBtn", &DailyRewardManager::clampBtn)
      .Field("x2RewardBtn", &DailyRewardManager::x2RewardBtn)
      .Field("normalSprite", &DailyRewardManager::normalSprite)
      .Field("claimedSprite", &DailyRewardManager::claimedSprite)
      .Field("notiClaimReward", &DailyRewardManager::notiClaimReward)
      .Field("noGift", &DailyRewardManager::noGift)
      .Field("haveGift", &DailyRewardManager::haveGift)
      .Field("timeSpan", &DailyRewardManager::timeSpan)
      .Field("currentDay", &DailyRewardManager::currentDay)
      .Method("Setup", &DailyRewardManager::Setup)
      .Method("InitUI", &DailyRewardManager::InitUI)
      .Method("OnClickClaimBtn", &DailyRewardManager::OnClickClaimBtn)
      .Method("OnClickX2RewardBtn", &DailyRewardManager::OnClickX2RewardBtn)
      .Method("OnX2Reward", &DailyRewardManager::OnX2Reward)
      .Method("OnRewardClaim", &DailyRewardManager::OnRewardClaim)
      .Method("ShowNoti", &DailyRewardManager::ShowNoti);
}
FILCH_REGISTER(DailyRewardManager)

namespace {

std::optional<DateTime> LastClaim() { return Pref::GetDateTime(PrefKeys::LastDayLogin); }

// A gift pays only when it is hints, and never takes any.
int32_t HintsOf(const std::vector<RewardData>& gifts, int32_t day) {
  if (day < 0 || static_cast<size_t>(day) >= gifts.size()) return 0;
  const RewardData& gift = gifts[static_cast<size_t>(day)];
  return gift.currency == Currency::Hint ? std::max(0, gift.amount) : 0;
}

// Works with or without a CoinManager: a live one takes the hints itself, otherwise the stored
// total is raised directly, with SaturatingAdd() in place of a plain sum that could overflow.
void PayHints(int32_t hints) {
  if (hints <= 0) return;
  if (CoinManager* coins = Singleton<CoinManager>::Live()) coins->AddHint(hints);
  else PrefInfo::SetHint(CoinManager::SaturatingAdd(PrefInfo::TotalHint(), hints));
}

}  // namespace

int32_t DailyRewardManager::DayDistance(DateTime now, DateTime lastClaim) {
  return std::abs(now.Day() - lastClaim.Day());
}

int32_t DailyRewardManager::StoredIndex() {
  const int32_t i = PrefInfo::CurrentDailyIndex();
  return i >= 0 && i < kDays ? i : 0;
}

// A spent cycle and a fresh one both have index 0, so the flag and the date tell them apart. After
// the seventh claim the index is 0, the flag is set and the claim is from today, which gives
// CycleSpent; the next day the date no longer matches and the same index gives FirstDay. With
// index 3, a claim today gives ClaimedToday, and another day or no date gives NewDay.
DailyLook DailyRewardManager::LookFor(int32_t index, bool complete7Day, std::optional<DateTime> lastDayLogin,
                                      DateTime now) {
  const bool sameDay = lastDayLogin && DayDistance(now, *lastDayLogin) == 0;
  if (index == 0 && complete7Day && sameDay) return DailyLook::CycleSpent;
  // Days already claimed with no moment we can read: the due day shows as the one to claim, as the
  // claim takes it.
  if (index != 0) return sameDay ? DailyLook::ClaimedToday : DailyLook::NewDay;
  return DailyLook::FirstDay;
}

DailyLook DailyRewardManager::StoredLook(DateTime now) {
  return LookFor(StoredIndex(), PrefInfo::Complete7Day(), LastClaim(), now);
}

std::optional<DailyRewardManager::Claimed> DailyRewardManager::StoreClaim(const std::vector<RewardData>& gifts,
                                                                          DateTime now) {
  Claimed claim{};
  {
    // Read and written inside one transaction: a second game on the store cannot claim between.
    engine::PrefStore::Transaction tx(engine::Prefs());
    // The look is worked out again from the store, not taken from the screen, since the calendar
    // may have been painted long before the click.
    if (!Claimable(StoredLook(now))) return std::nullopt;
    claim.day = StoredIndex();
    claim.paid = HintsOf(gifts, claim.day);
    PayHints(claim.paid);
    PrefInfo::SaveTimeLastLogin(now.ToLocalText());
    // The next day is worked out once, so no other index is ever written on the way.
    const int32_t next = claim.day + 1 < kDays ? claim.day + 1 : 0;
    // Claiming index 6 gives 7, which is not below kDays, so next becomes 0 and the cycle is
    // marked complete. The flag is written only if it is not set yet.
    if (next == 0 && !PrefInfo::Complete7Day()) PrefInfo::SetComplete7Day();
    Pref::Set(PrefKeys::CurrentDailyIndex, next);
    PrefInfo::SetDayClaimed();
    tx.Commit();
  }
  // Sent after the transaction's block has ended, so listeners that read the store are not called
  // in the middle of a claim.
  PrefInfo::Changed().Notify();
  return claim;
}

void DailyRewardManager::OnEnable() {
  // The calendar's looks are worked out once per run; from then on only claims change them.
  if (!firstEnable_) return;
  // Cleared before the Claim() call, so a second manager that is turned away does not try again on
  // its next enable.
  firstEnable_ = false;
  if (!Singleton<DailyRewardManager>::Claim(this, SecondInstance::KeepFirst)) return;
  Setup();
}

void DailyRewardManager::OnDestroy() { Singleton<DailyRewardManager>::Release(this); }

void DailyRewardManager::ClaimButton(bool claimable) {
  engine::Button* button = clampBtn.Get();
  if (!button) return;
  button->SetInteractable(claimable);
  if (engine::Image* img = button->graphic()) img->SetSprite(claimable ? normalSprite : claimedSprite);
}

void DailyRewardManager::ShowX2(bool shown) {
  if (engine::Button* x2 = x2RewardBtn.Get()) x2->gameObject()->SetActive(shown);
}

void DailyRewardManager::Setup() {
  const DateTime now = engine::WallClock::Now();
  const int32_t i = StoredIndex();
  const std::optional<DateTime> last = LastClaim();
  // 0 stands both for a claim today and for no readable claim, so timeSpan alone does not tell
  // whether today's gift is taken.
  timeSpan = last ? DayDistance(now, *last) : 0;
  // A doubling belongs to a claim of this run; a restart never offers one.
  ShowX2(false);
  x2Offered_ = false;
  const auto tiles = [this](auto&& lookOf) {
    for (size_t k = 0; k < groupRewardList.size(); ++k)
      if (UIDailyBtnGroup* tile = groupRewardList[k].Get()) lookOf(*tile, static_cast<int32_t>(k));
  };
  switch (LookFor(i, PrefInfo::Complete7Day(), last, now)) {
    case DailyLook::CycleSpent:
      ClaimButton(false);
      ShowNoti(false);
      // The index has already wrapped to 0 here, so comparing tiles with it would show none as
      // claimed; all are marked directly.
      tiles([](UIDailyBtnGroup& tile, int32_t) { tile.DeactiveClaim(); });
      break;
    case DailyLook::NewDay:
      ClaimButton(true);
      // With i = 3, tiles 0 to 2 show as claimed, tile 3 as the one to claim and tiles 4 to 6 as
      // still to come.
      tiles([i](UIDailyBtnGroup& tile, int32_t k) {
        if (k == i) tile.ActiveNoClaim(true);
        else if (k < i) tile.DeactiveClaim();
        else tile.DeactiveNoClaimed();
      });
      ShowNoti(true);
      break;
    case DailyLook::ClaimedToday:
      ShowNoti(false);
      ClaimButton(false);
      if (UIDailyGiftPanel* panel = Singleton<UIDailyGiftPanel>::Live();
          panel && panel->gameObject()->activeInHierarchy())
        panel->StartTimer();
      // Here i is already tomorrow's day: with i = 3, tiles 0 to 2 are claimed and tile 3 waits
      // with the later ones.
      tiles([i](UIDailyBtnGroup& tile, int32_t k) {
        if (k <= i - 1) tile.DeactiveClaim();
        else tile.DeactiveNoClaimed();
      });
      break;
    case DailyLook::FirstDay:
      // Nothing is stored for a day not claimed: a restart later today must find day 1 still due.
      ClaimButton(true);
      tiles([](UIDailyBtnGroup& tile, int32_t k) {
        if (k == 0) tile.ActiveNoClaim(true);
        else tile.DeactiveNoClaimed();
      });
      ShowNoti(true);
      break;
  }
}

void DailyRewardManager::InitUI() {
  for (size_t k = 0; k < groupRewardList.size(); ++k) {
    UIDailyBtnGroup* tile = groupRewardList[k].Get();
    if (!tile) continue;
    // A tile without a matching gift is still set up, with a default RewardData, so a short gift
    // list leaves no tile untouched.
    tile->Setup(static_cast<int32_t>(k), k < dailyGiftsList.size() ? dailyGiftsList[k] : RewardData{});
  }
}

void DailyRewardManager::ShowNoti(bool isShow) {
  engine::Log::Debug(engine::LogLevel::Info, std::string("Show noti ") + (isShow ? "True" : "False"));
  if (engine::GameObject* n = notiClaimReward.Get()) n->SetActive(isShow);
  if (engine::GameObject* g = haveGift.Get()) g->SetActive(isShow);
  if (engine::GameObject* g = noGift.Get()) g->SetActive(!isShow);
}

void DailyRewardManager::OnClickClaimBtn() {
  SoundManager* sound = Sound();
  if (sound) sound->PlaySFX(SFX::clickSFX);
  // Stored and paid first; what follows is display and the offer to double, so nothing after this
  // line decides whether the gift itself is paid.
  const std::optional<Claimed> claim = StoreClaim(dailyGiftsList, engine::WallClock::Now());
  ClaimButton(false);
  ShowNoti(false);
  // Spent already (another game on the same store claimed it): the button shows it, nothing pays.
  if (!claim) return;
  ShowX2(true);
  x2Offered_ = true;
  // Kept because the stored index has moved on to the next day, while the doubling needs the day
  // just claimed.
  currentDay = claim->day;
  if (static_cast<size_t>(currentDay) < groupRewardList.size())
    if (UIDailyBtnGroup* tile = groupRewardList[static_cast<size_t>(currentDay)].Get()) tile->DeactiveClaim();
  OnRewardClaim(currentDay, false);
  if (sound) sound->PlaySFX(SFX::clickSFX);
}

void DailyRewardManager::OnRewardClaim(int32_t day, bool x2) {
  if (UIDailyGiftPanel* panel = Singleton<UIDailyGiftPanel>::Live()) panel->StartTimer();
  // A gift that is not hints, or a day outside the list, gets the timer only: no sound, no effect,
  // no payment.
  if (day < 0 || static_cast<size_t>(day) >= dailyGiftsList.size() ||
      dailyGiftsList[static_cast<size_t>(day)].currency != Currency::Hint)
    return;
  const int32_t hints = HintsOf(dailyGiftsList, day);
  // Doubled in 64 bits and capped: 1,500,000,000 hints would come to 3,000,000,000, which does not
  // fit int32_t, so 2,147,483,647 is passed.
  if (x2)
    if (CoinManager* coins = CoinManager::Instance())
      coins->AddHint(static_cast<int32_t>(std::min<int64_t>(2LL * hints, std::numeric_limits<int32_t>::max())));
  if (SoundManager* sound = Sound()) sound->PlaySFX(SFX::endSpin, 1);
  engine::Button* from = clampBtn.Get();
  if (RewardEffect* effect = RewardEffect::Instance(); effect && from)
    effect->SetUp(10, from->gameObject(), true, 0, 0, 0, false);
}

void DailyRewardManager::OnClickX2RewardBtn() {
  if (SoundManager* sound = Sound()) sound->PlaySFX(SFX::clickSFX);
  if (CurrentAdsState() == AdsState::UnlockAll) {
    OnX2Reward();
    return;
  }
  // As everywhere in the menus, an ad that answers after its panel closed pays nothing: the
  // player is no longer looking at the offer it pays for.
  const engine::Handle<DailyRewardManager> self(this);
  ShowRewardedAd([self](bool earned) {
    if (!earned) return;
    UIDailyGiftPanel* panel = Singleton<UIDailyGiftPanel>::Live();
    if (!panel || !panel->gameObject()->activeInHierarchy()) return;
    if (DailyRewardManager* manager = self.Get()) manager->OnX2Reward();
  });
}

void DailyRewardManager::OnX2Reward() {
  // One doubling per claim, however many ads report back.
  if (!x2Offered_) return;
  // Cleared before the reward is shown and paid, so a second report arriving from here on is
  // stopped by the check above.
  x2Offered_ = false;
  ShowX2(false);
  ClaimButton(false);
  ShowNoti(false);
  OnRewardClaim(currentDay, true);
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("ADS_REWARD_DAILY");
}

}  // namespace game
