// The device's vibrator. The desktop back end writes a `vibrate` trace record (`ms`) for each
// request and, in a window run, rumbles the first haptic device SDL finds, if there is one.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>

namespace engine {

class VibratorModule : public EngineModule {
 public:
  virtual void Vibrate(int64_t milliseconds) = 0;
};

// The back end of desktop runs. A rumble is tried only once a window is up (SDL's video is
// running), so a headless run never opens a device.
std::unique_ptr<VibratorModule> MakeDesktopVibrator();

// The device's vibrator: the desktop one above, or the browser's Vibration API.
std::unique_ptr<VibratorModule> MakeDeviceVibrator();

inline VibratorModule* FindVibrator() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<VibratorModule>() : nullptr;
}

}  // namespace engine
