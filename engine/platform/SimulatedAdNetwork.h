// The ad network of every build we run ourselves: it behaves like a mediation network (an
// initialisation that takes a moment, loads that fill or fail after a latency, full-screen ads
// that count down and pay a reward, impressions that pay revenue) without reaching anyone. All its
// waits run on real time, so an ad asked for while the game is frozen still arrives and ends; every
// event fires from its frame step, never inside the call that caused it.
#pragma once

#include "engine/core/Random.h"
#include "engine/platform/AdNetwork.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How loads end: "fill" (every load succeeds), "nofill" (every load finds no ad), "offline" (the
// device has no connection).
enum class AdFill { Fill, NoFill, Offline };
bool ParseAdFill(const std::string& text, AdFill& out);

class SimulatedAdNetwork : public AdNetwork {
 public:
  // Seconds of real time. Short enough that a scripted run sees an ad within a second of asking,
  // long enough that nothing can take the answer for an immediate one.
  static constexpr double kInitializeSeconds = 0.2;
  static constexpr double kLoadSeconds = 0.4;
  static constexpr double kInterstitialSeconds = 3;
  static constexpr double kRewardedSeconds = 5;
  // A rewarded ad stays up this long after its reward, as the real ones show an end card.
  static constexpr double kAfterRewardSeconds = 1;
  // US dollars per impression.
  static constexpr double kFullScreenRevenueMin = 0.002, kFullScreenRevenueMax = 0.02;
  static constexpr double kBannerRevenueMin = 0.0001, kBannerRevenueMax = 0.001;
  static constexpr const char* kNetworkName = "Simulated";

  // Error codes of our own; the names are what the adapter logs.
  static constexpr int kNoFill = 204;
  static constexpr int kNoConnection = -1;
  static constexpr int kNotInitialized = -2;
  static constexpr int kNotReady = -3;
  static constexpr int kAlreadyShowing = -4;
  static constexpr int kDisplayFailed = -5;

  // `seed` draws the revenues; the same seed gives the same run. The network answers the script's
  // ad events while it lives.
  SimulatedAdNetwork(AdFill mode, uint64_t seed);
  ~SimulatedAdNetwork() override;

  AdFill mode() const { return mode_; }

  void SetEvents(AdNetworkEvents events) override { events_ = std::move(events); }
  void Initialize(const std::string& sdkKey) override;
  bool initialized() const override { return initialized_; }
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  void HideBanner() override;
  bool bannerShown() const override { return bannerShown_; }
  std::optional<AdOnScreen> onScreen() const override;
  void CloseOnScreen() override;

  // What the script's {"ad": ...} does: "close" (the close button), "reward" (watched to its reward
  // at once), "fail" (the ad on screen fails to display, or with none, the next show fails). Close
  // and reward with nothing on screen do nothing: a script may race an ad's own end. False with
  // `error` for any other action.
  bool ScriptAction(const std::string& action, std::string& error);

  void AfterInput() override;

 private:
  enum class SlotState { Idle, Loading, Loaded };
  struct Slot {
    SlotState state = SlotState::Idle;
    double due = 0;        // when a load ends
    bool willFail = false;
    AdError error;
  };
  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    double length = 0;
    double secondsLeft = 0;     // to the reward (rewarded) or the end
    double afterReward = 0;     // left of the end card, once rewarded
    bool rewardEarned = false;
  };
  struct PendingShow {
    AdFormat format;
    std::string adUnitId;
    bool ready;
  };

  void Step(double realSeconds);
  void Post(std::function<void()> event) { outbox_.push_back(std::move(event)); }
  AdInfo InfoFor(const std::string& adUnitId) const;
  bool DeviceOffline() const;
  void Reward();
  void EndOnScreen(bool failed);

  AdFill mode_;
  Random random_;
  AdNetworkEvents events_;
  double now_ = 0;
  bool initializing_ = false;
  bool initialized_ = false;
  double initializedAt_ = 0;
  std::map<std::pair<AdFormat, std::string>, Slot> slots_;
  std::vector<PendingShow> pendingShows_;
  std::optional<FullScreen> onScreen_;
  bool failNextShow_ = false;
  bool bannerWanted_ = false;
  bool bannerShown_ = false;
  std::string bannerUnit_;
  // Events wait here for the next step.
  std::vector<std::function<void()>> outbox_;
};

}  // namespace engine
