// The program's front door: the command line of the automation interface, the preference store,
// the trace, and the frame loop in a window or headless.
#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// --screenshot SECONDS:FILE: the first frame whose script time reaches `seconds` is also
// drawn by the software renderer (at the screen size) and written to `file` as PNG.
struct ScreenshotRequest {
  double seconds = 0;
  std::string file;
  bool taken = false;
};

struct AppOptions {
  bool headless = false;
  std::string dataDir;
  std::string assetsDir;
  std::optional<uint64_t> seed;
  std::optional<std::string> clock;
  std::string script;
  std::string trace;
  std::optional<double> runFor;
  bool dumpPrefs = false;
  bool verbose = false;
  std::vector<ScreenshotRequest> screenshots;
  std::optional<Vec2> screen;  // --screen WxH
};

// The screen a headless run pretends to have: the reference resolution of a portrait phone.
inline constexpr Vec2 kHeadlessScreenSize{1080, 1920};

// Parses WxH (each 16 to 8192 pixels); false on anything else.
bool ParseScreenSize(const std::string& value, std::optional<Vec2>& out);

// Parses SECONDS:FILE (seconds 0 or more); false with `error` on a bad value.
bool ParseScreenshotOption(const std::string& value, ScreenshotRequest& out, std::string& error);

// An option a later layer or the game adds (--level, --lang, --screenshot, ...).
struct ExtraOption {
  std::string name;   // "--level"
  std::string arg;    // "MODE:N"; empty for a flag
  std::string help;
  // Checks the value; false with `error` makes it a usage error. Runs while parsing.
  std::function<bool(const std::string& value, std::string& error)> parse;
  // Runs once the store is open and before the first scene loads.
  std::function<void()> apply;
  bool runsSomething = false;  // counts as "something to run" next to --dump-prefs
};

struct GameDefinition {
  std::string title = "Filch";
  std::vector<std::string> buildScenes;  // asset paths by scene index
  // The scene the run starts with (an option may skip the loading scene).
  std::function<int()> firstScene;
  std::vector<ExtraOption> options;
  // Runs with the engine made, before scene 0 loads (persistent objects, modules).
  std::function<void(Engine&)> beforeFirstScene;
  // Runs once per frame before input is applied (the level origin for script clocks, ...).
  std::function<void(Engine&)> beforeFrame;
};

class Application {
 public:
  // Parses, runs and answers the exit code: 0 normal, 1 data error, 2 usage or script error.
  static int Main(int argc, char** argv, const GameDefinition& game);
  // Scripts, --run-for and trace stamps count from this frame (a --level run calls it when its
  // level is set up; otherwise it is the first frame).
  static void MarkOrigin();
  static bool OriginMarked();
  // Postpones the origin until MarkOrigin (used by --level).
  static void WaitForOrigin();
  static const AppOptions& options();
};

}  // namespace engine
