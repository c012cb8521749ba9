/*
 * Sends game events and ad revenue to analytics, and brings checked remote settings into the local
 * store. Two coroutines started on the first enable carry the remote part: one waits for isReady,
 * which the dependency check started by Init sets, and calls Fetch; the other waits for check,
 * which a successful fetch sets, then activates, copies and has the ad pacing reload its rules.
 * Callbacks only set flags that the coroutines poll once a frame. Named events go through a
 * delayed coroutine, while paid impressions are sent directly.
 */
#include "game/services/FireBaseManager.h"

#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceConfig.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelManager.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

namespace game {

namespace {

// Seconds of pacing and of the reward bonus: an hour is already far past any sensible gap.
constexpr int32_t kMaxPacingSeconds = 3600;
// CopyList refuses a shorter list; a longer one is stored whole.
constexpr size_t kMinPacingBands = 4;

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return std::string(text.substr(b, e - b));
}

// The whole trimmed text has to be one number: " 45 " gives 45, while "", "4 5", "4.5" and "+4"
// give nothing. A number too large for 32 bits is refused through ec, not wrapped.
std::optional<int32_t> ParseInt(std::string_view text) {
  const std::string t = Trim(text);
  int32_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// "45, 45,50" -> {45, 45, 50}; empty when any entry is not a number.
std::optional<std::vector<int32_t>> ParseList(const std::string& text) {
  std::vector<int32_t> out;
  size_t start = 0;
  while (true) {
    // For "45, 50" the first pass reads up to the comma at 2 and the next starts at 3. A trailing
    // comma leaves start at the text's end, where substr gives an empty entry, so "45," is
    // refused, as is "45,,50".
    size_t comma = text.find(',', start);
    auto v = ParseInt(std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!v) return std::nullopt;
    out.push_back(*v);
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// The store gets this form and not the received text: "45, 45,50" is written as "45,45,50",
// without blanks.
std::string JoinList(const std::vector<int32_t>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}

// A value that fails its check: the text names the key, what came and why.
bool Refuse(const std::string& key, const std::string& value, const std::string& why) {
  engine::Log::Error("remote configuration: \"" + key + "\" = \"" + value + "\" " + why +
                     "; the remaining values are not taken");
  // Always false, so a check can log and fail in one return statement.
  return false;
}

// Both bounds are inclusive, and the store is written only after both checks pass, so a refused
// value leaves the old one in place.
bool CopyInt(const std::string& key, const std::string& value, int32_t lo, int32_t hi, const std::string& range) {
  auto v = ParseInt(value);
  if (!v) return Refuse(key, value, "is not a whole number");
  if (*v < lo || *v > hi) return Refuse(key, value, "is out of range (" + range + ")");
  engine::Prefs().SetInt(key, *v);
  return true;
}

enum class ListRule { Seconds, PlayCounts, Thresholds };

bool CopyList(const std::string& key, const std::string& value, ListRule rule) {
  auto list = ParseList(value);
  if (!list) return Refuse(key, value, "is not a list of whole numbers");
  if (list->size() < kMinPacingBands)
    return Refuse(key, value, "has fewer than " + std::to_string(kMinPacingBands) + " entries");
  // Every entry is checked before the single write below, so a list is stored complete or not at
  // all.
  for (size_t i = 0; i < list->size(); ++i) {
    const int32_t v = (*list)[i];
    switch (rule) {
      case ListRule::Seconds:
        if (v < 0 || v > kMaxPacingSeconds) return Refuse(key, value, "has a time outside 0..3600 s");
        break;
      case ListRule::PlayCounts:
        if (v < 1) return Refuse(key, value, "has a play count below 1");
        break;
      case ListRule::Thresholds:
        // Thresholds must rise strictly: "0,5,10,20" passes, "0,5,5,20" is refused at its third
        // entry. The i > 0 test comes first because the first entry has nothing before it.
        if (v < 0 || (i > 0 && v <= (*list)[i - 1])) return Refuse(key, value, "has level thresholds not ascending");
        break;
    }
  }
  engine::Prefs().SetString(key, JoinList(*list));
  return true;
}

}  // namespace

void FireBaseManager::Reflect(engine::TypeBuilder<FireBaseManager>& t) {
  t.Field("isReady", &FireBaseManager::isReady)
      .Field("check", &FireBaseManager::check)
      .Method("Init", &FireBaseManager::Init)
      .Method("LogEvent", &FireBaseManager::LogEvent)
      .Method("LogLevel", &FireBaseManager::LogLevel)
      .Method("LogLevelRandom", &FireBaseManager::LogLevelRandom)
      .Method("Fetch", &FireBaseManager::Fetch);
}
FILCH_REGISTER(FireBaseManager)

void FireBaseManager::OnEnable() {
  // Enabling the object again must not start a second pair of waiting coroutines.
  if (!firstEnable_) return;
  firstEnable_ = false;
  if (!Singleton<FireBaseManager>::Live()) Singleton<FireBaseManager>::Set(this);
  // Cleared before the coroutines start, since DoWaitForFetchDone goes ahead as soon as it sees
  // this set.
  check = false;
  StartCoroutine(WaitForFetch());
  StartCoroutine(DoWaitForFetchDone());
}

void FireBaseManager::OnDestroy() { Singleton<FireBaseManager>::Release(this); }

void FireBaseManager::Init() {
  isReady = false;
  MyDebug::Log("INIT FIREBASE");
  engine::AnalyticsModule* analytics = engine::FindAnalytics();
  if (!analytics) {
    MyDebug::LogError(std::string("Could not resolve all dependencies: ") +
                      engine::AnalyticsDependencyName(dependencyStatus));
    return;
  }
  // The answer may come after this component is destroyed. The handle then gives null and the
  // callback does nothing, where a captured this would dangle.
  engine::Handle<FireBaseManager> self(this);
  analytics->CheckDependencies([self](engine::AnalyticsDependency status) {
    FireBaseManager* m = self.Get();
    if (!m) return;
    m->dependencyStatus = status;
    if (status == engine::AnalyticsDependency::Available) {
      MyDebug::Log("Enabling data collection.");
      if (engine::AnalyticsModule* a = engine::FindAnalytics()) a->SetCollectionEnabled(true);
      // Releases WaitForFetch and ends the waiting of events held in DoLogEvent. It is set after
      // collection is switched on, so neither goes ahead on this flag too early.
      m->isReady = true;
    } else {
      MyDebug::LogError(std::string("Could not resolve all dependencies: ") + engine::AnalyticsDependencyName(status));
    }
  });
}

engine::Routine FireBaseManager::WaitForFetch() {
  while (!isReady) co_await engine::NextFrame{};
  Fetch();
}

void FireBaseManager::Fetch() {
  MyDebug::Log("Fetching data...");
  engine::RemoteConfigModule* remote = engine::FindRemoteConfig();
  if (!remote) {
    MyDebug::Log("LOI 5108410284: remote configuration is not available");
    return;
  }
  // The address of this run (--remote-config overrides the build setting); none fetches nothing.
  const std::string& url = engine::Services().remoteConfigUrl;
  engine::Handle<FireBaseManager> self(this);
  const bool started = remote->Fetch(url, [self](engine::FetchStatus status) {
    FireBaseManager* m = self.Get();
    if (!m) return;
    m->result = status;
    // Only success sets check. After a failure DoWaitForFetchDone keeps waiting and the stored
    // values stay as they were; a later successful Fetch can still release it.
    if (status == engine::FetchStatus::Success) {
      m->check = true;
    } else if (status == engine::FetchStatus::Failure) {
      MyDebug::Log("FAIL TO LOAD");
      if (engine::RemoteConfigModule* r = engine::FindRemoteConfig())
        engine::Log::Warning("remote configuration not fetched: " + r->lastFetchError());
    } else {
      MyDebug::Log("PENDING");
    }
  });
  if (!started) MyDebug::Log("LOI 5108410284: no remote configuration address");
}

engine::Routine FireBaseManager::DoWaitForFetchDone() {
  while (!check) co_await engine::NextFrame{};
  engine::RemoteConfigModule* remote = engine::FindRemoteConfig();
  if (!remote) co_return;
  // The values are copied only once they are the active ones.
  activated_ = false;
  // The flag is cleared above, before Activate is called, so a callback that runs at once is not
  // lost. The callback's argument is ignored: the copy goes ahead whatever it reports.
  engine::Handle<FireBaseManager> self(this);
  remote->Activate([self](bool) {
    if (FireBaseManager* m = self.Get()) m->activated_ = true;
  });
  while (!activated_) co_await engine::NextFrame{};
  // Looked up again because frames may have passed since the first lookup.
  remote = engine::FindRemoteConfig();
  if (!remote) co_return;
  const bool copied = CopyRemoteValues(
      [remote](const std::string& key) { return remote->GetString(key); },
      ShippedLimits(engine::Engine::Current().assetsDir));
  // A refused value also skips LoadRule. Keys copied before the refusal stay in the store, but the
  // pacing controller is not told to read them here.
  if (!copied) co_return;
  if (MasterControl* hub = MasterControl::Live())
    if (MasterAdsController* ads = hub->adsController.Get()) ads->LoadRule();
}

FireBaseManager::RemoteLimits FireBaseManager::ShippedLimits(const std::string& assetsDir) {
  RemoteLimits limits;
  limits.mainLevels = LevelManager::CountShippedLevels(assetsDir, 0);
  // The order matters: CopyRemoteValues pairs index 0 with LevelRemote, 1 with LevelRemote2 and so
  // on.
  static constexpr std::array<const char*, 4> kFolders = {"Mode0Remote", "Mode0Remote2", "Mode0Remote3", "Mode0Remote4"};
  for (size_t i = 0; i < kFolders.size(); ++i) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder count as false instead of
    // throwing.
    limits.remoteFolders[i] = std::filesystem::is_directory(assetsDir + "/levels/" + kFolders[i], ec);
  }
  return limits;
}

bool FireBaseManager::CopyRemoteValues(const std::function<std::string(const std::string&)>& valueOf,
                                       const RemoteLimits& limits) {
  struct Key {
    std::string_view name;
    std::function<bool(const std::string& key, const std::string& value)> copy;
  };
  // The captured reference to limits is good only during this call, which is enough because the
  // keys table that holds these lambdas is local too.
  const auto remoteFlag = [&limits](size_t folder) {
    return [&limits, folder](const std::string& key, const std::string& value) {
      // 1 would point the level loader at a folder this build does not have.
      const int32_t hi = limits.remoteFolders[folder] ? 1 : 0;
      // Without the folder the range is 0..0, so the remote side can still switch the flag off but
      // not on.
      return CopyInt(key, value, 0, hi, hi ? "0 or 1" : "0: this build has no such level folder");
    };
  };
  const Key keys[] = {
      {PrefKeys::AdSettingTimeReward.name,
       [](const std::string& k, const std::string& v) { return CopyInt(k, v, 0, kMaxPacingSeconds, "0..3600 s"); }},
      {PrefKeys::AdSettingTimeNormal.name,
       [](const std::string& k, const std::string& v) { return CopyList(k, v, ListRule::Seconds); }},
      {PrefKeys::AdSettingPlay.name,
       [](const std::string& k, const std::string& v) { return CopyList(k, v, ListRule::PlayCounts); }},
      {PrefKeys::AdSettingLevel.name,
       [](const std::string& k, const std::string& v) { return CopyList(k, v, ListRule::Thresholds); }},
      {PrefKeys::LevelShowRate.name,
       [&limits](const std::string& k, const std::string& v) {
         // With 40 main levels "40" is stored and "41" is refused. With none counted the range
         // 1..0 refuses every value.
         return CopyInt(k, v, 1, limits.mainLevels, "1.." + std::to_string(limits.mainLevels));
       }},
      {PrefKeys::LevelRemote.name, remoteFlag(0)},
      {PrefKeys::LevelRemote2.name, remoteFlag(1)},
      {PrefKeys::LevelRemote3.name, remoteFlag(2)},
      {PrefKeys::LevelRemote4.name, remoteFlag(3)},
  };
  // If the fourth key is refused, the first three are already stored and the last five are not
  // asked for. Moving a key in the table therefore changes what survives a bad value.
  for (const Key& k : keys) {
    const std::string key(k.name);
    const std::string value = valueOf(key);
    MyDebug::Log(key + ": " + value);
    // An empty value means the key was not supplied: the stored value stays and the copy goes on.
    if (value.empty()) continue;
    if (!k.copy(key, value)) return false;
  }
  return true;
}

std::string FireBaseManager::GetLevel(int32_t level) {
  if (level < 10) return "00" + std::to_string(level);
  if (level < 100) return "0" + std::to_string(level);
  return std::to_string(level);
}

std::string FireBaseManager::ServiceEventName(const std::string& eventName) {
  if (eventName.size() <= engine::AnalyticsModule::kMaxEventNameLength) return eventName;
  // The front is kept, so whatever tells two long names apart has to come within the limit.
  const std::string cut = eventName.substr(0, engine::AnalyticsModule::kMaxEventNameLength);
  engine::Log::WarnOnce("analytics-name:" + eventName, "analytics: the event name \"" + eventName + "\" is longer than " +
                                                           std::to_string(engine::AnalyticsModule::kMaxEventNameLength) +
                                                           " characters; sent as \"" + cut + "\"");
  return cut;
}

void FireBaseManager::LogEvent(const std::string& eventName) {
  MyDebug::Log("LOG " + eventName);
  StartCoroutine(DoLogEvent(eventName));
}

void FireBaseManager::LogLevel(int32_t level, int32_t mode) {
  // Level 7 of mode 1 is sent as "LEVEL_1_007".
  StartCoroutine(DoLogEvent("LEVEL_" + std::to_string(mode) + "_" + GetLevel(level)));
}

void FireBaseManager::LogLevelRandom(int32_t level, int32_t mode) {
  StartCoroutine(DoLogEvent("RANDOM_LEVEL_" + std::to_string(mode) + "_" + GetLevel(level)));
}

// The name is taken by value so that the coroutine owns it: a reference to the caller's string
// could be gone by the first resume.
engine::Routine FireBaseManager::DoLogEvent(std::string eventName) {
  co_await engine::WaitForSeconds{1};
  // Frame time is subtracted after each wait, so the wait can run slightly past 4 s. When it runs
  // out the event is still sent, ready or not.
  for (float left = 4; !isReady && left >= 0; left -= engine::Time::deltaTime()) co_await engine::NextFrame{};
  MyDebug::Log("LOG EVENT:" + eventName);
  if (engine::AnalyticsModule* analytics = engine::FindAnalytics()) analytics->Send(ServiceEventName(eventName));
}

void FireBaseManager::OnPaidEvent(const std::string&, const engine::AdInfo& adInfo) {
  // NaN, infinite and negative amounts are dropped whole, as they would spoil revenue sums; zero
  // passes.
  if (!std::isfinite(adInfo.revenue) || adInfo.revenue < 0) {
    engine::Log::Warning("ad_impression dropped: its revenue is not a valid amount");
    return;
  }
  const engine::ServiceConfig& services = engine::Services();
  // The unit ids are build secrets: the impression names the unit by its role.
  std::string unitName = "unknown";
  // Tested first because a unit id left unset in the build settings is empty too, and an
  // impression without an id would otherwise match it.
  if (adInfo.adUnitId.empty()) unitName = "unknown";
  else if (adInfo.adUnitId == services.interstitialAdUnitId) unitName = "interstitial";
  else if (adInfo.adUnitId == services.rewardedAdUnitId) unitName = "rewarded";
  else if (adInfo.adUnitId == services.bannerAdUnitId) unitName = "banner";
  nlohmann::ordered_json params;
  params["ad_platform"] = services.mediationPlatform;
  params["ad_source"] = adInfo.networkName;
  params["ad_unit_name"] = unitName;
  params["ad_format"] = adInfo.placement;
  params["value"] = adInfo.revenue;
  params["currency"] = "USD";
  if (engine::AnalyticsModule* analytics = engine::FindAnalytics()) analytics->Send("ad_impression", params);
}

}  // namespace game
