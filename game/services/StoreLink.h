// The app's page in the store, from the build settings in assets/config/store.json.
#pragma once

#include <string>

namespace game {

struct StoreSettings {
  std::string pageBase;   // the details page without its query, "https://host/store/apps/details"
  std::string packageId;  // this app's package identifier
};

// Reads `assetsDir`/config/store.json; false with `error` when it is missing or malformed.
bool LoadStoreSettings(const std::string& assetsDir, StoreSettings& out, std::string& error);
// pageBase + "?id=" + packageId, the id percent-encoded; empty when either part is missing.
std::string StorePageUrl(const StoreSettings& settings);
// The page of this run's settings (read once from the engine's assets; a bad file is logged once and
// gives no page).
std::string StorePageUrl();

}  // namespace game
