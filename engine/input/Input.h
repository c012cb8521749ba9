// Touches with phases, the mouse as the first touch, and the back key. Event sources (the window,
// a script) queue raw events; the engine applies them at the start of each frame.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin at the bottom left, y up
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class TouchAction { Down, Move, Up, Cancel };

// Queries the UI, camera and physics layers answer about the pointer; each is empty until its
// layer installs it, and then the query answers false.
struct PointerHooks {
  std::function<bool(Vec2 screen)> overUI;  // a raycast-target UI element lies under the point
  std::function<std::optional<Vec2>(Vec2 screen)> screenToWorld;  // through the main camera
  std::function<bool(Vec2 world, float radius, uint32_t layerMask)> overlapCircle;
};
PointerHooks& GetPointerHooks();

class Input {
 public:
  // ---- queries
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  // Mouse button 0 is touch 0: held, pressed this frame, released this frame.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return pointer_; }
  // The back key (Escape, the phone's back button) went down this frame.
  bool backPressed() const { return back_; }

  // Window size in pixels.
  Vec2 screenSize = {540, 1080};

  // ---- feeding
  void Queue(int fingerId, TouchAction action, Vec2 screenPosition);
  void QueueBack() { ++backQueued_; }
  // Applies queued events: at most one phase change per touch per frame, the rest wait for the
  // next frame in their order. Touches without events turn Stationary; ended ones go.
  void BeginFrame();
  void Clear();

 private:
  struct Event {
    int finger;
    TouchAction action;
    Vec2 position;
  };
  Touch* Find(int finger);

  std::vector<Touch> touches_;
  std::deque<Event> queue_;
  Vec2 pointer_;
  int backQueued_ = 0;
  bool back_ = false;
};

}  // namespace engine
