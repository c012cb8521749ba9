// The desktop's device services: curl for the network, xdg-open for links, SDL's haptics, the
// window's display mode, reminders kept in the store.
#include "engine/platform/CurlNetwork.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/Display.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Vibrator.h"
#include "engine/storage/NotificationTable.h"

namespace engine {

std::unique_ptr<NetworkModule> MakeDeviceNetwork(bool headless) {
  auto network = std::make_unique<CurlNetwork>();
  network->lockstep = headless;
  return network;
}

std::unique_ptr<UrlOpenerModule> MakeDeviceUrlOpener(bool headless) {
  return std::make_unique<DesktopUrlOpener>(headless);
}

std::unique_ptr<VibratorModule> MakeDeviceVibrator() { return MakeDesktopVibrator(); }

std::unique_ptr<DisplayModule> MakeDeviceDisplay(bool headless) { return MakeDesktopDisplay(headless); }

std::unique_ptr<NotificationsModule> MakeDeviceNotifications(const std::string& storePath, DateTime now,
                                                             std::optional<std::map<std::string, std::string>> launchExtras) {
  return std::make_unique<DesktopNotifications>(OpenNotificationTable(storePath), now, std::move(launchExtras));
}

}  // namespace engine
