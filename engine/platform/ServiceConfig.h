// The build settings of the outside services, from assets/config/services.json: the connectivity
// targets, where remote configuration comes from, and the ad account and units. The file checked in
// names loopback hosts only. The ad key and unit ids are settings, never logged.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ServiceConfig {
  // "Ping" targets in order ("host:port"); the first is the best host until a ping says otherwise.
  std::vector<std::string> pingHosts;
  std::string probeHttpUrl;     // a plain-HTTP site's root
  std::string probeHttpsUrl;    // an HTTPS site's root
  std::string timeServiceHost;  // "host[:port]" of the UTC time service (plain HTTP)
  std::string remoteConfigUrl;  // empty: no remote configuration
  std::string adSdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string promotedAppId;       // the package the promotion panel advertises
  std::string attributionSource;   // the mediation source named in ad-revenue records
  std::string mediationPlatform;   // "ad_platform" of impression events
};

// Reads `assetsDir`/config/services.json; false with `error` when it is missing or malformed.
bool LoadServiceConfig(const std::string& assetsDir, ServiceConfig& out, std::string& error);

// The configuration of this run: loaded once from the engine's assets folder (an unreadable file is
// logged once and gives an empty configuration, so every service stays quiet), then kept.
const ServiceConfig& Services();
// Replaces the run's configuration (tests; --remote-config overrides the one address).
void SetServices(ServiceConfig config);

}  // namespace engine
