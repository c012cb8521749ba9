// The desktop's device services: curl for the network, xdg-open for links, SDL's haptics.
#include "engine/platform/CurlNetwork.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/Vibrator.h"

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

}  // namespace engine
