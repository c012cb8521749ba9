// The desktop window: an SDL2 window and renderer, its events turned into engine input.
#pragma once

#include "engine/core/Math.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens a resizable portrait window. False with `error` when there is no display.
  bool Open(const std::string& title, int width, int height, std::string& error);
  // Moves SDL's events into the engine's input; answers false once the window was closed.
  bool PumpEvents(Engine& engine);
  void Present();
  Vec2 size() const;
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool mouseDown_ = false;
  bool initialised_ = false;
};

}  // namespace engine
