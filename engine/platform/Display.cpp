/*
 * Reports and changes the size of the game's window through SDL. Once SetResolution has accepted a
 * size, CurrentMode repeats that one without asking SDL; before that it reads the window, or gives
 * a fixed mode when Window finds none.
 */
#include "engine/platform/Display.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace engine {

namespace {

class DesktopDisplay : public DisplayModule {
 public:
  explicit DesktopDisplay(bool headless) : headless_(headless) {}

  DisplayMode CurrentMode() override {
    if (set_) return mode_;
    if (SDL_Window* window = Window()) {
      DisplayMode mode;
      SDL_GetWindowSize(window, &mode.width, &mode.height);
      SDL_DisplayMode desktop;
      // SDL leaves the rate at 0 when it is unspecified; that and a failed call both become 60.
      mode.refreshRate = SDL_GetWindowDisplayMode(window, &desktop) == 0 && desktop.refresh_rate > 0
                             ? desktop.refresh_rate : 60;
      return mode;
    }
    // Headless: the frames are the reference canvas at the fixed 60 a second.
    return {1080, 1920, 60};
  }

  void SetResolution(int width, int height, bool, int refreshRate) override {
    if (width <= 0 || height <= 0) {
      Log::Warning("Display: a resolution of " + std::to_string(width) + "x" + std::to_string(height) +
                   " was not set");
      return;
    }
    // Stored before looking for a window, so a headless run also reads back what it set.
    mode_ = {width, height, refreshRate};
    set_ = true;
    Log::Info("Display: " + std::to_string(width) + "x" + std::to_string(height) + " at " +
              std::to_string(refreshRate) + " Hz");
    // A desktop window is resized, never made full screen: the player's desktop stays theirs.
    if (SDL_Window* window = Window()) SDL_SetWindowSize(window, width, height);
  }

 private:
  SDL_Window* Window() const {
    if (headless_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    // SDL2 numbers windows from 1, so this is the first one created, or null when it is gone.
    return SDL_GetWindowFromID(1);
  }

  bool headless_;
  bool set_ = false;
  DisplayMode mode_;
};

}  // namespace

std::unique_ptr<DisplayModule> MakeDesktopDisplay(bool headless) { return std::make_unique<DesktopDisplay>(headless); }

}  // namespace engine
