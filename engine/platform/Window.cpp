/*
 * Owns the SDL window and renderer and turns SDL's events into engine input and focus or pause
 * notices. Open must succeed before PumpEvents is called, which then refreshes the screen size,
 * drains the event queue and queues touches in renderer pixels with y pointing up. Present shows
 * what was drawn. The mouse and the fingers feed the same touch queue, and mouseDown_ carries the
 * state of a mouse press from one pump to the next.
 */
#include "engine/platform/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

// Goes in reverse order of creation, and each step checks what Open reached, so a window whose
// Open failed halfway is cleaned up here as well.
Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
  // Touches arrive as touches; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Makes Android's back button arrive as the key SDLK_AC_BACK, which PumpEvents queues as a back
  // press, instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  initialised_ = true;
  // Without a display SDL falls back to drivers that show nothing; a player would see no game.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  // A driver named in SDL_VIDEODRIVER is a deliberate choice, as for a run without a screen, and
  // is let through.
  if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without an accelerated renderer the game still runs, drawn by the CPU.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    Log::Info(std::string("drawing with SDL's ") + (info.name ? info.name : "?") + " renderer");
  return true;
}

Vec2 Window::size() const {
  // Stays 0 by 0 when there is no renderer.
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::PumpEvents(Engine& engine) {
  Input& input = engine.input();
  input.screenSize = size();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Mouse coordinates are in window points; the renderer may have more pixels (high DPI).
  float sx = ww > 0 ? input.screenSize.x / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? input.screenSize.y / static_cast<float>(wh) : 1.0f;
  // SDL counts y down from the top, the engine up from the bottom. In a window of 400 by 800
  // points with 800 by 1600 pixels both scales are 2, so a click at (100, 50) becomes (200, 1500).
  auto toScreen = [&](float x, float y) { return Vec2{x * sx, input.screenSize.y - y * sy}; };

  SDL_Event e;
  bool open = true;
  // A quit event does not end the loop; the events queued behind it are still handled, and the
  // caller learns of it from the result.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        // Holding the key down sends repeats; only the first press counts as a back.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) input.QueueBack();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          input.Queue(0, TouchAction::Down, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion without the left button held is dropped, since a touch has no hovering.
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          input.Queue(0, TouchAction::Move, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // Requires a press seen earlier, so an Up is queued only after its Down.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          input.Queue(0, TouchAction::Up, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Phone fingers: the first one stands in for the mouse, as touch 0.
        int finger = static_cast<int>(e.tfinger.fingerId % 10);
        // SDL gives finger places as fractions of the window from 0 to 1, so they are multiplied
        // by the pixel size directly, without sx and sy. On a screen 1600 pixels high, y = 0.25
        // becomes 1200.
        Vec2 p{e.tfinger.x * input.screenSize.x, (1.0f - e.tfinger.y) * input.screenSize.y};
        TouchAction a = e.type == SDL_FINGERDOWN ? TouchAction::Down
                        : e.type == SDL_FINGERUP ? TouchAction::Up
                                                 : TouchAction::Move;
        input.Queue(finger, a, p);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SendApplicationFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SendApplicationFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SendApplicationPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SendApplicationPause(false);
        break;
      // Mobile systems report going to the background through these events; they lead to the same
      // pause notices as minimising and restoring a desktop window.
      case SDL_APP_WILLENTERBACKGROUND: engine.SendApplicationPause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: engine.SendApplicationPause(false); break;
      default: break;
    }
  }
  return open;
}

void Window::Present() {
  // With the vsync renderer from Open this can wait for the display's refresh, which then paces
  // the calling loop.
  if (renderer_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
