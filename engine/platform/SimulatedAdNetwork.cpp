/*
 * Plays the part of an ad network on a clock of its own, which moves only when AfterInput calls
 * Step. Load, Show and the script change slots or the ad on screen and put their events in an
 * outbox. Step ends what has come due, counts the full-screen ad down, shows a waiting banner and
 * then runs the outbox. Each unit moves from Idle to Loading to Loaded and, for full-screen ads,
 * back to Idle when shown.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Script.h"
#include "engine/platform/Network.h"

#include <random>

namespace engine {

namespace {
// Slack for summed frame times: twelve steps of 1/60 s may add up to a hair under 0.2, and would
// otherwise end a wait one frame late.
constexpr double kEps = 1e-9;

AdError Error(int code, const char* name, const char* message) { return AdError{code, name, message}; }
}  // namespace

// Unknown text answers false and leaves `out` unchanged.
bool ParseAdFill(const std::string& text, AdFill& out) {
  if (text == "fill") out = AdFill::Fill;
  else if (text == "nofill") out = AdFill::NoFill;
  else if (text == "offline") out = AdFill::Offline;
  else return false;
  return true;
}

SimulatedAdNetwork::SimulatedAdNetwork(AdFill mode, uint64_t seed) : mode_(mode), random_(seed) {
  // By lookup, not by this network: the script player outlives any one engine's modules.
  GetScriptHooks().ad = [](const std::string& action, std::string& error) {
    // With no engine or no such module the script gets an error instead of a call into a network
    // that is gone.
    auto* network = Engine::HasCurrent() ? Engine::Current().FindModule<SimulatedAdNetwork>() : nullptr;
    if (!network) {
      error = "there is no ad network";
      return false;
    }
    return network->ScriptAction(action, error);
  };
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// A repeated call neither restarts the wait nor fires the initialized event twice.
void SimulatedAdNetwork::Initialize(const std::string& /*sdkKey*/) {
  if (initializing_ || initialized_) return;
  initializing_ = true;
  initializedAt_ = now_ + kInitializeSeconds;
}

bool SimulatedAdNetwork::DeviceOffline() const {
  if (mode_ == AdFill::Offline) return true;
  const NetworkModule* network = FindNetwork();
  return network && network->offline;
}

AdInfo SimulatedAdNetwork::InfoFor(const std::string& adUnitId) const {
  AdInfo info;
  info.adUnitId = adUnitId;
  info.networkName = kNetworkName;
  return info;
}

// The outcome is decided here and only delivered by Step. A load asked for before initialisation
// ends therefore still fails, even if the network is ready by the time the failure is reported.
void SimulatedAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  Slot& slot = slots_[{format, adUnitId}];
  if (slot.state != SlotState::Idle) return;  // one ad per unit at a time, as the real ones keep
  Trace::Emit("ad_request", {{"kind", AdFormatName(format)}});
  slot.state = SlotState::Loading;
  slot.willFail = true;
  if (!initialized_) {
    slot.due = now_;
    slot.error = Error(kNotInitialized, "NOT_INITIALIZED", "the network has not finished initialising");
  } else if (DeviceOffline()) {
    // No connection is known at once; it still reaches the caller from the next step.
    slot.due = now_;
    slot.error = Error(kNoConnection, "NO_CONNECTION", "the device has no connection");
  } else if (mode_ == AdFill::NoFill) {
    slot.due = now_ + kLoadSeconds;
    slot.error = Error(kNoFill, "NO_FILL", "no ad to show for this unit");
  } else {
    // Asked for at 1.0 s, the ad is loaded in the first step whose clock reaches 1.4 s.
    slot.due = now_ + kLoadSeconds;
    slot.willFail = false;
  }
}

bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto it = slots_.find({format, adUnitId});
  return it != slots_.end() && it->second.state == SlotState::Loaded;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  if (format == AdFormat::Banner) {
    // A banner view shows its ad as soon as it has one, and keeps it until hidden.
    bannerWanted_ = true;
    // Another unit has to be displayed anew; asking again for the unit already shown changes
    // nothing and pays nothing.
    if (bannerUnit_ != adUnitId) bannerShown_ = false;
    bannerUnit_ = adUnitId;
    return;
  }
  const AdInfo info = InfoFor(adUnitId);
  // Refusals are posted too, so a caller never gets displayFailed while still inside Show.
  // Capturing `this` is sound because the outbox is a member and goes with the network.
  auto fail = [this, format, info](AdError error) {
    Post([this, format, info, error] {
      if (events_.displayFailed) events_.displayFailed(format, info, error);
    });
  };
  if (onScreen_) return fail(Error(kAlreadyShowing, "AD_ALREADY_SHOWING", "another ad is on screen"));
  if (!IsReady(format, adUnitId)) return fail(Error(kNotReady, "AD_NOT_READY", "no ad has loaded for this unit"));
  slots_[{format, adUnitId}].state = SlotState::Idle;  // an ad is shown once
  // Taken only by a full-screen show that would have succeeded. The loaded ad is spent as well, so
  // the unit needs a new load.
  if (failNextShow_) {
    failNextShow_ = false;
    return fail(Error(kDisplayFailed, "DISPLAY_FAILED", "the ad could not be displayed"));
  }
  FullScreen ad;
  ad.format = format;
  ad.info = info;
  // Drawn once and kept in the ad's info, so displayed, revenuePaid and hidden all report the same
  // amount.
  ad.info.revenue = std::uniform_real_distribution<double>(kFullScreenRevenueMin, kFullScreenRevenueMax)(random_.generator());
  ad.length = format == AdFormat::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  ad.secondsLeft = ad.length;
  onScreen_ = ad;
  Trace::Emit("ad_shown", {{"kind", AdFormatName(format)}});
  Post([this, ad] {
    if (events_.displayed) events_.displayed(ad.format, ad.info);
    if (events_.revenuePaid) events_.revenuePaid(ad.format, ad.info);
  });
}

void SimulatedAdNetwork::HideBanner() {
  bannerWanted_ = false;
  bannerShown_ = false;
}

std::optional<AdOnScreen> SimulatedAdNetwork::onScreen() const {
  if (!onScreen_) return std::nullopt;
  AdOnScreen s;
  s.format = onScreen_->format;
  s.length = onScreen_->length;
  s.secondsLeft = onScreen_->secondsLeft;
  s.rewardEarned = onScreen_->rewardEarned;
  s.closable = true;  // closing a rewarded ad early is the player's choice: it forfeits the reward
  return s;
}

// Closing a rewarded ad before its countdown ends posts hidden with no rewardReceived before it.
void SimulatedAdNetwork::CloseOnScreen() {
  if (onScreen_) EndOnScreen(false);
}

// Needs an ad on screen. The ad stays up with rewardEarned set, which switches Step from
// secondsLeft to the afterReward countdown.
void SimulatedAdNetwork::Reward() {
  FullScreen& ad = *onScreen_;
  ad.rewardEarned = true;
  ad.secondsLeft = 0;
  ad.afterReward = kAfterRewardSeconds;
  const AdInfo info = ad.info;
  Post([this, info] {
    if (events_.rewardReceived) events_.rewardReceived(info);
  });
}

void SimulatedAdNetwork::EndOnScreen(bool failed) {
  // Copied before the reset, since the posted event needs the ad after the screen is free. A new
  // Show can succeed from here on, before hidden has been delivered.
  const FullScreen ad = *onScreen_;
  onScreen_.reset();
  Post([this, ad, failed] {
    if (failed) {
      if (events_.displayFailed)
        events_.displayFailed(ad.format, ad.info, Error(kDisplayFailed, "DISPLAY_FAILED", "the ad stopped displaying"));
    } else if (events_.hidden) {
      events_.hidden(ad.format, ad.info);
    }
  });
}

bool SimulatedAdNetwork::ScriptAction(const std::string& action, std::string& error) {
  if (action == "fail") {
    if (onScreen_) EndOnScreen(true);
    else failNextShow_ = true;
    return true;
  }
  if (action != "close" && action != "reward") {
    error = "\"ad\" is close, reward or fail";
    return false;
  }
  if (!onScreen_) {
    Log::Info("script: ad " + action + " with no ad on screen does nothing");
    return true;
  }
  // The reward is posted ahead of the close, so handlers see rewardReceived and then hidden. On an
  // interstitial, "reward" is just a close.
  if (action == "reward" && onScreen_->format == AdFormat::Rewarded && !onScreen_->rewardEarned) Reward();
  EndOnScreen(false);
  return true;
}

void SimulatedAdNetwork::AfterInput() { Step(Engine::Current().unscaledDeltaTime()); }

void SimulatedAdNetwork::Step(double realSeconds) {
  now_ += realSeconds;
  // Set again on each step, so nothing else can bring the device back online in this mode; the
  // other modes leave the flag alone.
  if (mode_ == AdFill::Offline)
    if (NetworkModule* network = FindNetwork()) network->offline = true;  // the device reads as in flight mode

  if (initializing_ && now_ + kEps >= initializedAt_) {
    initializing_ = false;
    initialized_ = true;
    Post([this] {
      if (events_.initialized) events_.initialized();
    });
  }

  // Runs before the banner check below, so a banner whose load ends in this step is also displayed
  // in it, with loaded queued before displayed.
  for (auto& [key, slot] : slots_) {
    if (slot.state != SlotState::Loading || now_ + kEps < slot.due) continue;
    const AdFormat format = key.first;
    const std::string unit = key.second;
    if (slot.willFail) {
      slot.state = SlotState::Idle;
      Post([this, format, unit, error = slot.error] {
        if (events_.loadFailed) events_.loadFailed(format, unit, error);
      });
    } else {
      slot.state = SlotState::Loaded;
      Post([this, format, info = InfoFor(unit)] {
        if (events_.loaded) events_.loaded(format, info);
      });
    }
  }

  // A rewarded ad counts 5 s down to its reward, then 1 s of end card, and is hidden after about 6
  // s. An interstitial simply ends after its 3 s.
  if (onScreen_ && !onScreen_->rewardEarned) {
    onScreen_->secondsLeft -= realSeconds;
    if (onScreen_->secondsLeft <= kEps) {
      if (onScreen_->format == AdFormat::Rewarded) Reward();
      else EndOnScreen(false);
    }
  } else if (onScreen_) {
    onScreen_->afterReward -= realSeconds;
    if (onScreen_->afterReward <= kEps) EndOnScreen(false);
  }

  // The banner's slot stays Loaded after this, so hiding and showing the same unit displays it
  // again, with a newly drawn revenue and no new load.
  if (bannerWanted_ && !bannerShown_ && IsReady(AdFormat::Banner, bannerUnit_)) {
    bannerShown_ = true;
    AdInfo info = InfoFor(bannerUnit_);
    info.revenue = std::uniform_real_distribution<double>(kBannerRevenueMin, kBannerRevenueMax)(random_.generator());
    Trace::Emit("ad_shown", {{"kind", AdFormatName(AdFormat::Banner)}});
    Post([this, info] {
      if (events_.displayed) events_.displayed(AdFormat::Banner, info);
      if (events_.revenuePaid) events_.revenuePaid(AdFormat::Banner, info);
    });
  }

  // What a handler starts waits for the next step, as it would on a real network.
  std::vector<std::function<void()>> due;
  // Swapped out first because a handler may call Load or Show, and a Post into the vector being
  // walked would invalidate the loop.
  due.swap(outbox_);
  for (auto& event : due) event();
}

}  // namespace engine
