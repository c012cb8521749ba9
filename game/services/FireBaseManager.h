// The game's one door to analytics and remote configuration. Every part reports what happened by
// an event name; the level controller reports level starts; the ad adapter reports paid
// impressions. At start the manager checks the analytics service, then fetches the remote
// configuration once and copies the values the pacing, the rating prompt and the level folders read
// into the store.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/RemoteConfig.h"
#include "game/common/Singleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class FireBaseManager : public engine::Component {
  FILCH_COMPONENT(FireBaseManager, engine::Component)
 public:
  // The first one enabled; a later one stays inert.
  static FireBaseManager* Instance() { return Singleton<FireBaseManager>::Get(); }

  engine::AnalyticsDependency dependencyStatus = engine::AnalyticsDependency::UnavailableOther;
  bool isReady = false;  // the dependency check passed and collection is on
  bool check = false;    // the latest remote-configuration fetch succeeded
  engine::FetchStatus result = engine::FetchStatus::NoFetchYet;

  // Starts the dependency check (the hub calls it once).
  void Init();
  // The event leaves after 1 s of game time, and waits up to 4 s more while the service is not
  // ready.
  void LogEvent(const std::string& eventName);
  void LogLevel(int32_t level, int32_t mode);
  void LogLevelRandom(int32_t level, int32_t mode);
  // 7 -> "007", 42 -> "042", 123 -> "123".
  static std::string GetLevel(int32_t level);
  // Sends "ad_impression" at once. `adUnitId` is not used: the ad's own unit is.
  void OnPaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void Fetch();

  // A name the service would refuse for its length is cut to what it takes, with one warning per
  // name, so the event is still counted.
  static std::string ServiceEventName(const std::string& eventName);

  // What the remote values are checked against: the main levels shipped, and which alternative
  // level folders (Mode0Remote, Mode0Remote2, ...) are.
  struct RemoteLimits {
    int32_t mainLevels = 0;
    std::array<bool, 4> remoteFolders{};
  };
  static RemoteLimits ShippedLimits(const std::string& assetsDir);
  // Copies the remote keys into the store in their fixed order, each when its value is not empty.
  // A value that cannot be read or is out of range is logged as an error and ends the copy there:
  // false, and the keys after it keep their stored values.
  static bool CopyRemoteValues(const std::function<std::string(const std::string&)>& valueOf,
                               const RemoteLimits& limits);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForFetch();
  engine::Routine DoWaitForFetchDone();
  engine::Routine DoLogEvent(std::string eventName);

  bool firstEnable_ = true;
  bool activated_ = false;
};

}  // namespace game
