/*
 * Reads config/services.json into a ServiceConfig and keeps one copy for the whole process.
 * LoadServiceConfig parses into a local value and hands it over only when the whole file is good.
 * Services loads on first use, while SetServices fills the same slot directly, so calling it first
 * means the file is never read.
 */
#include "engine/platform/ServiceConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <optional>

namespace engine {

namespace {
// The empty optional means "not loaded yet"; a loaded configuration with blank fields still counts
// as loaded.
std::optional<ServiceConfig>& Current() {
  static std::optional<ServiceConfig> config;
  return config;
}

// A key that is not found counts as success and leaves `out` as it was; only a value of another
// type is an error.
bool ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
  const nlohmann::json* v = JsonMember(j, key);
  if (!v) return true;
  if (JsonGet(*v, out)) return true;
  error = std::string("\"") + key + "\" is not a string";
  return false;
}
}  // namespace

bool LoadServiceConfig(const std::string& assetsDir, ServiceConfig& out, std::string& error) {
  nlohmann::json j;
  if (!ReadJsonFile(assetsDir + "/config/services.json", "config/services.json", j, error)) return false;
  if (!j.is_object()) {
    error = "config/services.json: not an object";
    return false;
  }
  ServiceConfig c;
  if (const nlohmann::json* hosts = JsonMember(j, "pingHosts")) {
    if (!hosts->is_array()) {
      error = "config/services.json: \"pingHosts\" is not a list";
      return false;
    }
    for (const auto& h : *hosts) {
      std::string s;
      if (!JsonGet(h, s)) {
        error = "config/services.json: \"pingHosts\" holds a value that is not a string";
        return false;
      }
      c.pingHosts.push_back(s);
    }
  }
  // Without an "ads" member the ad settings are read from an empty object, so they stay blank and
  // the load still succeeds.
  const nlohmann::json* ads = JsonMember(j, "ads");
  static const nlohmann::json kEmpty = nlohmann::json::object();
  const nlohmann::json& a = ads ? *ads : kEmpty;
  std::string e;
  if (!ReadString(j, "probeHttpUrl", c.probeHttpUrl, e) || !ReadString(j, "probeHttpsUrl", c.probeHttpsUrl, e) ||
      !ReadString(j, "timeServiceHost", c.timeServiceHost, e) ||
      !ReadString(j, "remoteConfigUrl", c.remoteConfigUrl, e) || !ReadString(a, "sdkKey", c.adSdkKey, e) ||
      !ReadString(a, "interstitialAdUnitId", c.interstitialAdUnitId, e) ||
      !ReadString(a, "rewardedAdUnitId", c.rewardedAdUnitId, e) ||
      !ReadString(a, "bannerAdUnitId", c.bannerAdUnitId, e) || !ReadString(a, "promotedAppId", c.promotedAppId, e) ||
      !ReadString(a, "attributionSource", c.attributionSource, e) ||
      !ReadString(a, "mediationPlatform", c.mediationPlatform, e)) {
    error = "config/services.json: " + e;
    return false;
  }
  // Reached only after every check, so a failed load leaves the caller's `out` untouched.
  out = std::move(c);
  return true;
}

const ServiceConfig& Services() {
  auto& current = Current();
  if (!current) {
    ServiceConfig c;
    std::string error;
    std::string assets = Engine::HasCurrent() ? Engine::Current().assetsDir : std::string("assets");
    if (!LoadServiceConfig(assets, c, error)) Log::Error(error + " (the outside services stay off)");
    // Stored even after a failed load, which is what stops a second read and a second log line.
    current = std::move(c);
  }
  return *current;
}

void SetServices(ServiceConfig config) { Current() = std::move(config); }

}  // namespace engine
