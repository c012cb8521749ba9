/*
 * Puts the notification and review back ends into the engine as modules. The two setters only
 * store a choice in function-local statics, and InstallDeviceServices reads each once, so a setter
 * called after it changes nothing for the modules already adopted.
 */
#include "game/services/DeviceServices.h"

#include "engine/app/Application.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Review.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PrefStore.h"
#include "game/services/LocalNotificationManager.h"

#include <map>
#include <memory>
#include <optional>

namespace game {

namespace {
std::optional<std::string>& LaunchNotification() {
  static std::optional<std::string> id;
  return id;
}
bool& ReviewSheetWanted() {
  static bool wanted = false;
  return wanted;
}
}  // namespace

void SetLaunchNotification(std::string id) { LaunchNotification() = std::move(id); }
void SetReviewSheet(bool on) { ReviewSheetWanted() = on; }

void InstallDeviceServices(engine::Engine& e) {
  std::optional<std::map<std::string, std::string>> extras;
  // Both keys get the same id because LocalNotificationManager logs the first but takes the
  // reminder's index from the second. Without an id, extras stays empty, which reads as a normal
  // start.
  if (const auto& id = LaunchNotification())
    extras = std::map<std::string, std::string>{{LocalNotificationManager::ParamKeyId, *id},
                                                {LocalNotificationManager::ParamKeyDate, *id}};
  // A store the game cannot write is left exactly as found: reminders then last this run only.
  const bool keepsWrites = !engine::HasPrefs() || engine::Prefs().SaveProblem().empty();
  // With ":memory:" no path is resolved at all.
  const std::string store =
      keepsWrites ? engine::PrefsPath(engine::ResolveDataDir(engine::Application::options().dataDir)) : ":memory:";
  e.AdoptModule(engine::MakeDeviceNotifications(store, engine::WallClock::Now(), std::move(extras)));
  if (ReviewSheetWanted()) e.AdoptModule(std::make_unique<engine::ReviewSheet>());
  else e.AdoptModule(engine::MakeDesktopReview());
}

}  // namespace game
