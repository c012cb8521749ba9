// The seven-day gift calendar: which day is due, whether today's gift is still to claim, the claim
// itself, the doubling for a rewarded ad, and the notices of a waiting gift on the home screen. The
// day only moves by claims, one per calendar day, so skipped days are never lost.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/ui/Button.h"
#include "game/common/Singleton.h"
#include "game/economy/RewardData.h"
#include "game/economy/UIDailyBtnGroup.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// What the calendar shows when the app starts.
enum class DailyLook {
  CycleSpent,    // the seventh day was claimed today: nothing until tomorrow
  NewDay,        // a later day than the last claim (or none readable): the due day can be claimed
  ClaimedToday,  // the due day comes tomorrow
  FirstDay,      // a cycle's first day, not yet claimed
};

class DailyRewardManager : public engine::Component {
  FILCH_COMPONENT(DailyRewardManager, engine::Component)
 public:
  static constexpr int32_t kDays = 7;

  // The first one stays; a second one is inert.
  static DailyRewardManager* Instance() { return Singleton<DailyRewardManager>::Get(); }

  std::vector<RewardData> dailyGiftsList;  // days 1 to 7
  std::vector<engine::Handle<UIDailyBtnGroup>> groupRewardList;
  engine::Handle<engine::Button> clampBtn;  // the claim button
  engine::Handle<engine::Button> x2RewardBtn;
  engine::AssetPath normalSprite;
  engine::AssetPath claimedSprite;
  engine::Handle<engine::GameObject> notiClaimReward;  // on the home screen's gift button
  engine::Handle<engine::GameObject> noGift;
  engine::Handle<engine::GameObject> haveGift;
  int32_t timeSpan = 0;    // day distance at the last set-up
  int32_t currentDay = 0;  // the day claimed in this run

  // Days apart by the day of the month alone: the 5th of one month and of the next are the same day.
  static int32_t DayDistance(engine::DateTime now, engine::DateTime lastClaim);
  // The stored due day; a value outside 0..6 counts as 0.
  static int32_t StoredIndex();
  static DailyLook LookFor(int32_t index, bool complete7Day, std::optional<engine::DateTime> lastDayLogin,
                           engine::DateTime now);
  // The look the store gives now ("LastDayLogin" that cannot be read counts as absent).
  static DailyLook StoredLook(engine::DateTime now);
  static bool Claimable(DailyLook look) { return look == DailyLook::NewDay || look == DailyLook::FirstDay; }

  struct Claimed {
    int32_t day;   // the index claimed
    int32_t paid;  // hints paid
  };
  // Claims the due day when the store says it may be claimed: pays a hint gift and stores the claim's
  // moment, the next day (the seventh wraps to the first and marks the cycle complete) and the claim
  // count, all in one store transaction. Nothing when today's gift is spent.
  static std::optional<Claimed> StoreClaim(const std::vector<RewardData>& gifts, engine::DateTime now);

  void OnEnable() override;
  void OnDestroy() override;

  void Setup();
  void InitUI();
  void OnClickClaimBtn();
  void OnClickX2RewardBtn();
  void OnX2Reward();
  // The reward's show, and for the doubling its payment (a single claim is paid with its keys).
  void OnRewardClaim(int32_t day, bool x2);
  void ShowNoti(bool isShow);

 private:
  void ClaimButton(bool claimable);
  void ShowX2(bool shown);
  bool firstEnable_ = true;
  bool x2Offered_ = false;  // this run's claim may still be doubled, once
};

}  // namespace game
