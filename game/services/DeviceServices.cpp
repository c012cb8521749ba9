#include "game/services/DeviceServices.h"

#include "engine/app/Application.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Review.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/NotificationTable.h"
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
  if (const auto& id = LaunchNotification())
    extras = std::map<std::string, std::string>{{LocalNotificationManager::ParamKeyId, *id},
                                                {LocalNotificationManager::ParamKeyDate, *id}};
  const std::string store = engine::PrefsPath(engine::ResolveDataDir(engine::Application::options().dataDir));
  e.AdoptModule(std::make_unique<engine::DesktopNotifications>(engine::OpenNotificationTable(store),
                                                               engine::WallClock::Now(), std::move(extras)));
  if (ReviewSheetWanted()) e.AdoptModule(std::make_unique<engine::ReviewSheet>());
  else e.AdoptModule(engine::MakeDesktopReview());
}

}  // namespace game
