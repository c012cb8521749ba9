/*
 * Builds the address of the app's store page from a small JSON file. LoadStoreSettings reads and
 * checks the two strings, one StorePageUrl overload joins them, and the one without arguments does
 * both once and keeps the answer. Its callers see a failure as an empty string.
 */
#include "game/services/StoreLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <fstream>

namespace game {

namespace {
// Works byte by byte, so a space becomes %20 and a UTF-8 character of two bytes becomes two
// escapes.
std::string PercentEncoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}
}  // namespace

bool LoadStoreSettings(const std::string& assetsDir, StoreSettings& out, std::string& error) {
  const std::string path = assetsDir + "/config/store.json";
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // The false turns parse exceptions off: broken JSON gives a discarded value, which then fails
  // is_object().
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("pageBase") || !j["pageBase"].is_string() || !j.contains("packageId") ||
      !j["packageId"].is_string()) {
    error = path + ": needs the strings \"pageBase\" and \"packageId\"";
    return false;
  }
  // Written only after both checks pass, so a failed load leaves `out` as it was.
  out.pageBase = j["pageBase"].get<std::string>();
  out.packageId = j["packageId"].get<std::string>();
  return true;
}

std::string StorePageUrl(const StoreSettings& settings) {
  if (settings.pageBase.empty() || settings.packageId.empty()) return {};
  return settings.pageBase + "?id=" + PercentEncoded(settings.packageId);
}

std::string StorePageUrl() {
  // The lambda runs on the first call only, which also fixes the assets directory; an engine
  // created later does not change the answer.
  static const std::string page = [] {
    StoreSettings settings;
    std::string error;
    const std::string assets = engine::Engine::HasCurrent() ? engine::Engine::Current().assetsDir : "assets";
    if (!LoadStoreSettings(assets, settings, error)) {
      engine::Log::Error("store page: " + error);
      return std::string();
    }
    return StorePageUrl(settings);
  }();
  return page;
}

}  // namespace game
