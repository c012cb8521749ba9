/*
 * Turns raw touch events into per-frame touch states. Queue and QueueBack only store what
 * happened; BeginFrame applies it, and the queries then give the same answers until the next
 * BeginFrame or Clear. Finger 0 doubles as the mouse.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

PointerHooks& GetPointerHooks() {
  static PointerHooks hooks;
  return hooks;
}

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "cancelled";
  }
  return "?";
}

Touch* Input::Find(int finger) {
  for (auto& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// A touch that ended this frame is still listed, so the phase has to be checked as well; finding
// finger 0 is not enough.
bool Input::GetMouseButton(int button) const {
  if (button != 0) return false;
  for (const auto& t : touches_)
    if (t.fingerId == 0) return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  return false;
}

bool Input::GetMouseButtonDown(int button) const {
  if (button != 0) return false;
  for (const auto& t : touches_)
    if (t.fingerId == 0) return t.phase == TouchPhase::Began;
  return false;
}

bool Input::GetMouseButtonUp(int button) const {
  if (button != 0) return false;
  for (const auto& t : touches_)
    if (t.fingerId == 0) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  return false;
}

void Input::Queue(int fingerId, TouchAction action, Vec2 screenPosition) {
  queue_.push_back({fingerId, action, screenPosition});
}

// Ended touches go before the queue is read, so a finger lifted last frame can be pressed again in
// this one.
void Input::BeginFrame() {
  // Touches that ended last frame are gone; the others stand still unless an event moves them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<int> changed;
  std::deque<Event> later;
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    // If a press and a release of one finger arrive together, the press applies now and the
    // release next frame, so no tap is lost. Other fingers are not held up.
    if (std::find(changed.begin(), changed.end(), e.finger) != changed.end()) {
      later.push_back(e);
      continue;
    }
    Touch* t = Find(e.finger);
    bool applied = true;
    switch (e.action) {
      case TouchAction::Down:
        if (t) {
          applied = false;  // already down: a second press of the same finger means nothing
        } else {
          touches_.push_back(Touch{e.finger, e.position, {}, TouchPhase::Began});
        }
        break;
      case TouchAction::Move:
        if (!t) {
          applied = false;
        } else {
          t->deltaPosition = e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Moved;
        }
        break;
      case TouchAction::Up:
      case TouchAction::Cancel:
        if (!t) {
          applied = false;
        } else {
          t->deltaPosition = e.position - t->position;
          t->position = e.position;
          t->phase = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    }
    // An event that means nothing is dropped and does not use up the finger's one change for this
    // frame.
    if (applied) {
      changed.push_back(e.finger);
      // The pointer stays at its last place after the finger lifts.
      if (e.finger == 0) pointer_ = e.position;
    }
  }
  queue_ = std::move(later);
  // Presses are paid out one per frame: two queued presses make back_ true for two frames.
  back_ = backQueued_ > 0;
  if (backQueued_ > 0) --backQueued_;
}

// Leaves pointer_ as it was.
void Input::Clear() {
  touches_.clear();
  queue_.clear();
  backQueued_ = 0;
  back_ = false;
}

}  // namespace engine
