// The scripted input source of headless runs: JSON lines of what a player or the device does,
// fed to the engine as the same touch, back-key and clock events a window would give.
//
//   {"at": T, "touch": "down"|"move"|"up", "screen": [x, y]}   reference-canvas pixels (1080x1920)
//   {"at": T, "touch": "down", "world": [x, y]}                 through the main camera
//   {"at": T, "drag": {"path": [[x, y], ...], "seconds": S, "hold": false}}  world points, or
//         {"screen": true, ...} inside the drag for canvas points
//   {"at": T, "tap": "Path/To/Button"}   {"at": T, "back": true}   {"at": T, "quit": true}
//   {"at": T, "tap": {"button": "ResultPanel.Next"}}   the one active, interactable button whose
//         click calls that method of a component of that type
//   {"at": T, "app": "pause"|"resume"|"focus"|"unfocus"}   the device's application lifecycle
//   {"at": T, "dump": "ui"}   a trace record of what the interface shows
//   {"at": T, "clock": "+26h"} or {"at": T, "clock": "2026-01-02T08:00:00"}
//   {"at": T, "ad": "close"|"reward"|"fail"}   what the player or the network does to the ad on
//         screen: its close button, watched to its reward at once, or a show that fails
// Times are simulated real seconds from the script's origin. Screen coordinates have their origin
// at the bottom left, y up, as every screen position in the engine.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Bounds no real script meets, so a typo cannot make a run that never ends: every time (an event's
// "at", a drag's "seconds", --run-for, --screenshot) is at most a day of simulated time, a clock
// move at most a hundred years, and a point's coordinates at most a million in size.
inline constexpr double kMaxScriptSeconds = 86400;
inline constexpr double kMaxClockMoveSeconds = 100.0 * 366 * 86400;
inline constexpr double kMaxScriptCoordinate = 1e6;

struct ScriptEvent {
  enum class Kind { Touch, Drag, Tap, TapButton, Back, Quit, Clock, App, Dump, Ad };
  Kind kind = Kind::Touch;
  double at = 0;
  int line = 0;
  int finger = 0;
  TouchAction action = TouchAction::Down;
  bool world = false;  // points are world units, else reference-canvas pixels
  std::vector<Vec2> points;
  double seconds = 0;
  bool hold = false;
  std::string text;  // tap path, button call, clock text, app event, what to dump or the ad action
};

// Hooks the drawing and UI layers install; without them world points and taps cannot be resolved.
struct ScriptHooks {
  // World point to window pixels through the main camera as it stands now.
  std::function<std::optional<Vec2>(Vec2)> worldToScreen;
  // Window-pixel centre of an active UI object named by its path from the scene root, or an error.
  std::function<std::optional<Vec2>(const std::string& path, std::string& error)> tapPoint;
  // Reference-canvas pixels to window pixels. Default: the canvas matches the window's width.
  std::function<Vec2(Vec2)> referenceToScreen;
  // Window-pixel centre of the one active, interactable button whose click calls "Type.Method",
  // or an error naming the candidates.
  std::function<std::optional<Vec2>(const std::string& call, std::string& error)> buttonTapPoint;
  // The fields of a "ui" trace record: what the interface shows now.
  std::function<nlohmann::json()> dumpUi;
  // An ad event ("close", "reward", "fail") handed to the ad network; false with `error` when it
  // cannot take it.
  std::function<bool(const std::string& action, std::string& error)> ad;
};

ScriptHooks& GetScriptHooks();

class ScriptPlayer {
 public:
  // Reads and checks a whole script; on error `error` names the line and what is wrong.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, const std::string& name, std::string& error);

  // Queues everything due by script time `t` into the engine's input (called before each frame).
  // Returns false with `error` on a script error (a missing tap target, no camera for world points).
  bool Feed(double t, std::string& error);
  // The script has nothing more to do after this script time.
  double EndTime() const { return endTime_; }
  bool HasQuit() const { return hasQuit_; }
  bool Done() const { return next_ >= events_.size() && !drag_ && !tapUp_; }
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  bool ToScreen(const ScriptEvent& e, Vec2 p, Vec2& out, std::string& error) const;

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  double endTime_ = 0;
  bool hasQuit_ = false;

  struct ActiveDrag {
    ScriptEvent event;
    std::vector<float> lengths;  // cumulative arc length at each point
    bool sentEnd = false;
  };
  std::optional<ActiveDrag> drag_;
  std::optional<std::pair<int, Vec2>> tapUp_;  // line and point of the release due next frame
};

}  // namespace engine
