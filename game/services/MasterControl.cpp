/*
 * Joins the rest of the game to ads, analytics, connectivity checks and links. Awake finds the ads
 * controller and analytics among the children and gives the ads controller its way back; Start
 * then initialises both, so that link is in place before any ad result. A rewarded request stores
 * its callback here, and the ads controller answers through OnRewardedAd or OnFail. Connectivity
 * checks are coroutines on real time: a ping first, then HTTP probes, each path ending in Finish.
 * Checks may overlap, so they share the waiting overlay through a count.
 */
#include "game/services/MasterControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/ServiceConfig.h"
#include "game/common/MyDebug.h"
#include "game/services/MasterAdsController.h"

#include <cctype>
#include <climits>
#include <memory>

namespace game {

void MasterControl::Reflect(engine::TypeBuilder<MasterControl>& t) {
  // CheckInternet is overloaded, so the cast picks the version without parameters; the bare name
  // would be ambiguous.
  t.Field("disableFirebase", &MasterControl::disableFirebase)
      .Field("isConnected", &MasterControl::isConnected)
      .Field("bestHost", &MasterControl::bestHost)
      .Field("adsState", &MasterControl::adsState)
      .Method("ShowBanner", &MasterControl::ShowBanner)
      .Method("HideBanner", &MasterControl::HideBanner)
      .Method("CheckInternet", static_cast<void (MasterControl::*)()>(&MasterControl::CheckInternet))
      .Method("OpenURL", &MasterControl::OpenURL)
      .Method("ToStore", &MasterControl::ToStore);
}
FILCH_REGISTER(MasterControl)

void ShowRewardedAd(std::function<void(bool)> onDone) {
  // Without a hub the caller is told false at once, so code waiting for the answer goes on.
  if (MasterControl* hub = MasterControl::Instance()) hub->ShowRewardedAd(std::move(onDone));
  else if (onDone) onDone(false);
}

void ShowInterstitialAd() {
  if (MasterControl* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
}

void MasterControl::Awake() {
  // A refused second hub leaves before it registers its name or starts a ping round, so the first
  // one's setup stands.
  if (!Singleton<MasterControl>::Claim(this, SecondInstance::DestroyNewcomer)) return;
  // Scene events and the parts still reached by name find the hub too.
  engine::Instances::Register("MasterControl", this);
  engine::Engine::Current().DontDestroyOnLoad(gameObject());
  hosts = engine::Services().pingHosts;
  // The first host serves until the ping round finds a faster one, so a check started early
  // already has a target.
  bestHost = hosts.empty() ? std::string() : hosts.front();
  adsController = gameObject()->GetComponentInChildren<MasterAdsController>(true);
  if (MasterAdsController* ads = adsController.Get()) ads->masterControl = this;
  fireBaseManager = gameObject()->GetComponentInChildren<FireBaseManager>(true);
  StartCoroutine(DoFindBestHost());
}

void MasterControl::Start() {
  // A refused second hub may still reach Start before it is destroyed; it must not initialise ads
  // or analytics again.
  if (Live() != this) return;
  Init();
  CheckInternet();
}

void MasterControl::OnDestroy() {
  engine::Instances::Unregister("MasterControl", this);
  Singleton<MasterControl>::Release(this);
}

void MasterControl::OnApplicationFocus(bool focus) {
  // Connectivity may have changed while the game was away, so isConnected is refreshed on return.
  if (!focus || Live() != this) return;
  MyDebug::Log("---------------------- FOCUS: CHECK INTERNET ");
  CheckInternet();
}

void MasterControl::Init() {
  // Makes repeated calls harmless: a second ads Init would rebuild the adapter list and delete the
  // pacing clock.
  if (isInit) return;
  isInit = true;
  if (MasterAdsController* ads = adsController.Get()) ads->Init();
  if (FireBaseManager* analytics = fireBaseManager.Get(); analytics && !disableFirebase) analytics->Init();
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
  // Stored before the request goes out, because the answer can come inside that call, as it does
  // when ads are off. A newer request replaces the older callback.
  rewardCallBack = std::move(callback);
  MasterAdsController* ads = adsController.Get();
  if (!ads) {
    // No ad can come: the caller must not wait for ever.
    OnFail();
    return;
  }
  ads->ShowRewardedVideo();
}

void MasterControl::OnRewardedAd() {
  if (!rewardCallBack) return;
  MyDebug::Log("ON REWARD CALLBACK");
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("ADS_REWARDED");
  // Cleared before the call: the callback may ask for the next ad.
  std::function<void(bool)> callback = std::move(rewardCallBack);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; the test at
  // the top relies on that.
  rewardCallBack = nullptr;
  callback(true);
}

void MasterControl::OnFail() {
  // Kept: a copy is called, so a callback that asks again replaces what is stored.
  if (rewardCallBack) {
    // The stored callback remains after a false, so a reward reported later for the same request
    // still reaches it.
    std::function<void(bool)> callback = rewardCallBack;
    callback(false);
  }
}

bool MasterControl::ShowInterstitialAd(Panel* panel) {
  MasterAdsController* ads = adsController.Get();
  return ads ? ads->ShowInterstitial(panel) : false;
}

void MasterControl::ShowBanner() {
  if (MasterAdsController* ads = adsController.Get()) ads->ShowBanner();
}

void MasterControl::HideBanner() {
  if (MasterAdsController* ads = adsController.Get()) ads->HideBanner();
}

// For callers that want no answer of their own; the result is left in isConnected.
void MasterControl::CheckInternet() { CheckInternet([](bool) {}, false); }

void MasterControl::CheckInternet(std::function<void(bool)> callback, bool useWaitingUI) {
  StartCoroutine(DoCheckInternet(std::move(callback), useWaitingUI));
}

// Accepts at least two dot-separated segments, each a letter followed by letters, digits or
// underscores. "com.example.game" passes; "game" has one segment, "com..game" an empty one, and
// "com.game." ends where a segment should begin.
bool MasterControl::IsPackageName(const std::string& bundleId) {
  int segments = 0;
  bool atStart = true;
  for (char ch : bundleId) {
    // The character functions are undefined for negative values, which a plain char can hold.
    unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '.') {
      if (atStart) return false;
      atStart = true;
      continue;
    }
    if (atStart) {
      if (!std::isalpha(c)) return false;
      ++segments;
      atStart = false;
    } else if (!std::isalnum(c) && ch != '_') {
      return false;
    }
  }
  return !atStart && segments >= 2;
}

bool MasterControl::CheckAppInstallation(const std::string& bundleId) {
  if (!IsPackageName(bundleId)) {
    MyDebug::LogWarning("CheckAppInstallation: not a package name");
    return false;
  }
  // The launch-intent query exists only on the phone; a desktop has no other apps of ours.
  return false;
}

bool MasterControl::IsOpenableLink(const std::string& link) {
  // Control characters and spaces are refused anywhere in the link; bytes from 0x80 up pass
  // because the comparison is unsigned.
  for (char ch : link)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f || ch == ' ') return false;
  auto starts = [&](const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (link.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return false;
    return true;
  };
  return starts("https://") || starts("http://") || starts("mailto:") || starts("market://");
}

bool MasterControl::OpenURL(const std::string& link) {
  if (!IsOpenableLink(link)) {
    engine::Log::Warning("a link that is not a web page, mail or store link was not opened");
    return false;
  }
  engine::UrlOpenerModule* opener = engine::FindUrlOpener();
  if (!opener) {
    engine::Log::WarnOnce("absent:UrlOpener", "this device cannot open links");
    return false;
  }
  if (opener->Open(link)) return true;
  engine::Log::Warning("the link could not be opened");
  return false;
}

// Pings the hosts one after another, each for at most kPingTimeout of real time. Replies of 40, 25
// and 25 ms choose the second host. If none answers, bestHost keeps its earlier value.
engine::Routine MasterControl::DoFindBestHost() {
  int best = INT_MAX;
  // A copy, since the loop is suspended across frames and a change to hosts meanwhile would
  // invalidate its iterators.
  const std::vector<std::string> targets = hosts;
  for (const std::string& host : targets) {
    engine::NetworkModule* net = engine::FindNetwork();
    if (!net) break;
    std::shared_ptr<engine::PingProbe> ping = net->Ping(host);
    float waited = 0;
    while (ping && !ping->finished() && waited < kPingTimeout) {
      co_await engine::NextFrame{};
      waited += engine::Time::unscaledDeltaTime();
    }
    // Only a real reply counts; strictly faster, so the earlier host keeps a tie.
    if (ping && ping->answered() && ping->replyMilliseconds() < best) {
      best = ping->replyMilliseconds();
      bestHost = host;
    }
  }
  MyDebug::Log("Ping Host: " + bestHost);
}

// Each check keeps its own flag, so it adds to the shared count once however many frames call
// this. With two checks holding, the first to end brings the count from 2 to 1 and the overlay
// stays; the second brings it to 0 and hides it.
void MasterControl::HoldPleaseWait(bool& holds) {
  if (holds) return;
  holds = true;
  if (pleaseWaitHolds_++ == 0)
    if (engine::GameObject* panel = pleaseWaitPanel.Get()) panel->SetActive(true);
}

void MasterControl::ReleasePleaseWait(bool& holds) {
  // A check that never raised the overlay passes through here too and must not lower the count.
  if (!holds) return;
  holds = false;
  if (--pleaseWaitHolds_ == 0)
    if (engine::GameObject* panel = pleaseWaitPanel.Get()) panel->SetActive(false);
}

void MasterControl::Finish(const std::function<void(bool)>& callback, bool connected, bool& holdsWait) {
  // Set before the callback, which may read it, as the rewarded timeout does. The overlay hold is
  // also released first, so whatever the callback opens is not covered on this check's account.
  isConnected = connected;
  ReleasePleaseWait(holdsWait);
  if (callback) callback(connected);
}

engine::Routine MasterControl::DoCheckInternet(std::function<void(bool)> callback, bool useWaitingUI) {
  bool holdsWait = false;
  co_await engine::WaitForSecondsRealtime{kCheckDelay};
  engine::NetworkModule* net = engine::FindNetwork();
  // Without a usable network the answer is false at once, with no ping sent.
  if (!net || net->offline || !net->IsReachable()) {
    Finish(callback, false, holdsWait);
    co_return;
  }
  std::shared_ptr<engine::PingProbe> ping = net->Ping(bestHost);
  float waited = 0;
  while (ping && !ping->finished() && waited < kPingTimeout) {
    co_await engine::NextFrame{};
    waited += engine::Time::unscaledDeltaTime();
    // The overlay waits 0.3 seconds so that a quick check does not make it flash.
    if (useWaitingUI && waited > 0.3f) HoldPleaseWait(holdsWait);
  }
  const bool done = ping && ping->answered();
  MyDebug::Log(std::string("IS DONE: ") + (done ? "True" : "False") + " " +
               std::to_string(done ? ping->replyMilliseconds() : -1) + " " + bestHost);
  // Without a ping reply the check ends as not connected; the HTTP probes only run to confirm a
  // reply.
  if (!done) {
    Finish(callback, false, holdsWait);
    co_return;
  }
  // The overlay this check showed passes to the probes, which take it down when they end.
  StartCoroutine(checkInternetConnection(std::move(callback), useWaitingUI, holdsWait));
}

// Parameters are taken by value because the coroutine outlives the one that starts it. holdsWait
// carries over an overlay hold already counted, so it is released here and not counted twice.
engine::Routine MasterControl::checkInternetConnection(std::function<void(bool)> callback, bool useWaitingUI,
                                                      bool holdsWait) {
  const engine::ServiceConfig& cfg = engine::Services();
  engine::HttpGetOptions options;
  options.connectTimeoutSeconds = kProbeConnectTimeout;
  options.totalTimeoutSeconds = kProbeTotalTimeout;
  auto get = [&options](const std::string& url) -> std::shared_ptr<engine::HttpTransfer> {
    engine::NetworkModule* net = engine::FindNetwork();
    return net ? net->Get(url, options) : nullptr;
  };
  // A request that could not be started counts as zero bytes, so the check moves on to the next
  // probe.
  auto bytes = [](const std::shared_ptr<engine::HttpTransfer>& t) -> int64_t { return t ? t->bytesReceived() : 0; };

  // Probes 1 and 2 give up after a few seconds of real time, so a frozen game still gets an answer.
  for (int probe = 1; probe <= 2; ++probe) {
    std::shared_ptr<engine::HttpTransfer> t = get(probe == 1 ? cfg.probeHttpUrl : cfg.probeHttpsUrl);
    float remaining = kProbeTimeout;
    // The wait ends at two bytes, at the end of the transfer or when the time is up. One byte is
    // still enough for success below, since any received data shows a connection.
    while (t && !t->done() && t->bytesReceived() < 2 && remaining > 0) {
      co_await engine::NextFrame{};
      remaining -= engine::Time::unscaledDeltaTime();
      // Only the first probe raises the overlay; once held, it stays through the later probes
      // until Finish.
      if (probe == 1 && useWaitingUI && remaining < 4.7f) HoldPleaseWait(holdsWait);
    }
    const int64_t got = bytes(t);
    // The transfer may still be running after two bytes or a timeout, and nothing more is needed
    // from it.
    if (t && !t->done()) t->Cancel();
    MyDebug::Log((probe == 1 ? "1: " : "2 : ") + std::to_string(got));
    if (got > 0) {
      Finish(callback, true, holdsWait);
      co_return;
    }
  }
  // Probes 3 and 4 run to the transfer's own connect and total limits.
  for (int probe = 3; probe <= 4; ++probe) {
    std::string url = probe == 3 ? cfg.probeHttpsUrl
                                 : (cfg.timeServiceHost.empty() ? std::string()
                                                                : "http://" + cfg.timeServiceHost + "/api/json/utc/now");
    std::shared_ptr<engine::HttpTransfer> t = get(url);
    while (t && !t->done()) co_await engine::NextFrame{};
    const int64_t got = bytes(t);
    MyDebug::Log(std::to_string(probe) + " : " + std::to_string(got));
    // The last probe ends the check either way, so the callback always gets an answer: true if any
    // bytes came, otherwise false.
    if (got > 0 || probe == 4) {
      Finish(callback, got > 0, holdsWait);
      co_return;
    }
  }
}

}  // namespace game
