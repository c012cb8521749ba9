/*
 * Turns each vibration request into a trace record and, where SDL has a rumble device, a real
 * rumble. The device is opened on the first request made while SDL's video runs, then held until
 * the module is destroyed.
 */
#include "engine/platform/Vibrator.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

class DesktopVibrator : public VibratorModule {
 public:
  // The device must be closed before the haptic subsystem that owns it is shut down.
  ~DesktopVibrator() override {
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }

  void Vibrate(int64_t milliseconds) override {
    if (milliseconds <= 0) return;
    Trace::Emit("vibrate", {{"ms", milliseconds}});
    // The rumble is capped at 5 s, while the trace keeps the length asked for.
    if (SDL_Haptic* h = Device())
      SDL_HapticRumblePlay(h, 0.6f, static_cast<Uint32>(std::min<int64_t>(milliseconds, 5000)));
  }

 private:
  // Looked for once: a desktop without a rumble device stays silent without asking again.
  SDL_Haptic* Device() {
    if (looked_) return haptic_;
    // Tested before looked_ is set, so a request made before the window is up does not use up the
    // one search.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    looked_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    hapticStarted_ = true;
    if (SDL_NumHaptics() < 1) return nullptr;
    haptic_ = SDL_HapticOpen(0);
    // A device that cannot do a simple rumble is treated as no device at all.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
    if (haptic_) {
      const char* name = SDL_HapticName(0);
      Log::Info(std::string("vibration through ") + (name ? name : "a haptic device"));
    }
    return haptic_;
  }

  bool looked_ = false;
  bool hapticStarted_ = false;
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace

std::unique_ptr<VibratorModule> MakeDesktopVibrator() { return std::make_unique<DesktopVibrator>(); }

}  // namespace engine
