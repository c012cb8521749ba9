// The screen's display mode: the size the game renders at, full screen or not, and the refresh
// rate. The desktop back end answers the window's size (the reference canvas in a headless run)
// and resizes the window when asked; it never takes a desktop's whole screen.
#pragma once

#include "engine/core/Engine.h"

#include <memory>

namespace engine {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  bool operator==(const DisplayMode&) const = default;
};

class DisplayModule : public EngineModule {
 public:
  virtual DisplayMode CurrentMode() = 0;
  virtual void SetResolution(int width, int height, bool fullScreen, int refreshRate) = 0;
};

std::unique_ptr<DisplayModule> MakeDesktopDisplay(bool headless);
// The device's own: the desktop's above, or in a browser the canvas the page gives the game.
std::unique_ptr<DisplayModule> MakeDeviceDisplay(bool headless);

inline DisplayModule* FindDisplay() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<DisplayModule>() : nullptr;
}

}  // namespace engine
