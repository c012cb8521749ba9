#include "engine/app/Application.h"

#include "engine/audio/Audio.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/input/Script.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawModule.h"
#include "engine/ui/UiDraw.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PrefStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>
#endif

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

namespace engine {

namespace {

// Milliseconds from the process's creation (the kernel's record, so the loader's time counts) to
// now, in the kernel's clock-tick steps (10 ms); -1 where that record cannot be read.
double MsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buffer[1024] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = 0;
  // The command name may hold spaces and parentheses: fields count from the last ')'.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return -1;
  unsigned long long startTicks = 0;
  int field = 2;
  for (const char* q = p + 1; *q && field < 22; ++q)
    if (*q == ' ' && ++field == 22) startTicks = std::strtoull(q + 1, nullptr, 10);
  if (field != 22) return -1;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Shared by Main and the static accessors. Main resets the options and both flags at its start;
// g_originRealTime has meaning only while g_originMarked is true.
AppOptions g_options;
bool g_waitForOrigin = false;
bool g_originMarked = false;
double g_originRealTime = 0;

// Time source for the wall clock; it reads 0 until an engine exists, which covers the setup steps
// in Main.
double SimulatedRealSeconds() { return Engine::HasCurrent() ? Engine::Current().realtime() : 0.0; }

std::string Usage(const GameDefinition& game) {
  std::string u =
      "Usage: filch [options]\n"
      "A one-finger heist puzzle game. Without options it opens a window; drag with the mouse as your\n"
      "finger, Escape is the back key.\n\n"
      "Options:\n"
      "  --headless               no window and no audio; frames advance 1/60 s as fast as the CPU allows\n"
      "  --data-dir DIR           where player data lives (default $XDG_DATA_HOME/filch or ~/.local/share/filch)\n"
      "  --assets DIR             the game's assets (default: assets/ beside the executable, else\n"
      "                           ../share/filch from it, as installed)\n"
      "  --seed N                 seed every random source\n"
      "  --clock YYYY-MM-DDTHH:MM:SS  set the device wall clock at start; it then advances with the game\n"
      "  --script FILE            play a script of touches, drags, taps, back, clock, app and quit (JSON lines);\n"
      "                           {\"tap\": {\"button\": \"Type.Method\"}} taps the button whose click calls that,\n"
      "                           {\"dump\": \"ui\"} traces the open panels, labels and buttons,\n"
      "                           {\"ad\": \"close\"|\"reward\"|\"fail\"} acts on the advertisement on screen\n"
      "  --trace FILE             write what happens as JSON lines\n"
      "  --run-for SECONDS        end after this many simulated real seconds\n"
      "  --screenshot SECONDS:FILE  write what the screen shows at that time as PNG (repeatable)\n"
      "  --screen WxH             the screen's size in pixels (headless: 1080x1920; a window opens at 540x1080)\n"
      "  --dump-prefs             print every stored preference as one JSON object at exit\n"
      "  --verbose                every log line on the terminal, the game's debug lines included\n";
  for (const auto& o : game.options) {
    std::string left = "  " + o.name + (o.arg.empty() ? "" : " " + o.arg);
    if (left.size() < 27) left.resize(27, ' ');
    else left += "  ";
    u += left + o.help + "\n";
  }
  u +=
      "  --help                   show this help\n"
      "  --version                show the version\n\n"
      "Exit codes: 0 a normal end, 1 a data error, 2 a usage or script error.\n";
  return u;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "filch: %s\nTry 'filch --help'.\n", message.c_str());
  return 2;
}

// Accepts only a fully consumed, finite number: "5s" leaves a rest, and "inf" or "nan" fail
// isfinite. errno is cleared first because strtod sets it on overflow but does not reset it. `out`
// may be overwritten even when the answer is false.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// A build tree keeps the assets beside the executable; an installed game (<prefix>/bin/filch, as the
// package puts it in /usr/bin) keeps them in <prefix>/share/filch. The build tree's place wins, so
// a build run never picks up an older installed copy. With neither, the build tree's place is
// named in the error, as before.
std::string DefaultAssetsDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  const std::filesystem::path beside = exe.parent_path() / "assets";
  const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "filch";
  if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec)) {
    return installed.lexically_normal().string();
  }
  return beside.string();
}

// Draws the frame about to run into the software renderer when a screenshot falls due.
class Screenshots {
 public:
  // Keeps a reference, so the `taken` marks land in the caller's list, which must outlive this
  // object.
  explicit Screenshots(std::vector<ScreenshotRequest>& requests) : requests_(requests) {}

  // Collects each untaken request whose time has come; several due together share one frame. With
  // 1/60 s steps a request at 0.51 is met by the frame at 31/60, about 0.517. The small tolerance
  // keeps rounding from pushing a shot one frame late.
  void BeforeFrame(double scriptTime, DrawModule& draw, Vec2 screenSize) {
    due_.clear();
    for (size_t i = 0; i < requests_.size(); ++i)
      if (!requests_[i].taken && scriptTime + 1e-9 >= requests_[i].seconds) due_.push_back(i);
    if (due_.empty()) return;
    int w = static_cast<int>(screenSize.x), h = static_cast<int>(screenSize.y);
    // Made on first need and again whenever the screen size changes.
    if (!software_ || software_->OutputSize().x != screenSize.x || software_->OutputSize().y != screenSize.y)
      software_ = std::make_unique<SoftwareRenderer>(w, h);
    draw.DrawNextFrameInto(software_->ok() ? software_.get() : nullptr);
  }

  // Writes the frame just drawn; false with `error` when a file cannot be written.
  bool AfterFrame(std::string& error) {
    bool ok = true;
    for (size_t i : due_) {
      ScreenshotRequest& r = requests_[i];
      // Marked before the write, so a failed shot is neither tried again nor listed by Missed. If
      // several fail, `error` keeps the last.
      r.taken = true;
      std::string why = software_->ok() ? "" : "the software renderer could not be made";
      if (!why.empty() || !software_->SavePng(r.file, &why)) {
        error = "cannot write the screenshot " + r.file + ": " + why;
        ok = false;
      } else {
        Log::Info("screenshot " + r.file);
      }
    }
    due_.clear();
    return ok;
  }

  // The requests the run ended before.
  std::string Missed() const {
    std::string missed;
    for (const auto& r : requests_)
      if (!r.taken) missed += (missed.empty() ? "" : ", ") + r.file;
    return missed;
  }

 private:
  std::vector<ScreenshotRequest>& requests_;
  std::vector<size_t> due_;
  std::unique_ptr<SoftwareRenderer> software_;
};

// What a run holds from its start to its end, in the order it is made; it is taken apart in the
// reverse order, as locals of one function would be.
struct Session {
  std::unique_ptr<DataDirLock> dataLock;
  std::unique_ptr<PrefStore> store;
  bool prefsSet = false;
  bool traceOpen = false;
  ScriptPlayer script;
  // Before the engine so that its players are gone before the device closes.
  struct AudioSession {
    explicit AudioSession(bool headless) { Audio::Init(headless); }
    ~AudioSession() { Audio::Shutdown(); }
  };
  std::optional<AudioSession> audio;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  std::unique_ptr<DrawModule> draw;
  std::optional<int> uiPass;
  std::unique_ptr<SdlRenderer> windowRenderer;
  std::unique_ptr<Screenshots> screenshots;

  const GameDefinition* game = nullptr;
  Uint64 last = 0;
  double freq = 1;
  bool first = true;
  uint64_t drawnActivation = 0;  // the scene activation whose first frame was last presented

  ~Session() {
    screenshots.reset();
    windowRenderer.reset();
    if (uiPass) DrawModule::RemoveOverlayPass(*uiPass);
    draw.reset();
    window.reset();
    engine.reset();
    audio.reset();
    if (traceOpen) Trace::Close();
    if (prefsSet) SetPrefs(nullptr);
    store.reset();
    dataLock.reset();
    Log::SetVerbose(false);
  }

  void Dump() {
    if (g_options.dumpPrefs) std::cout << DumpPrefsJson(*store) << std::endl;
  }

  // A trace that lost lines is no record of the run: say so, and do not call the run a success.
  int CloseTraceChecked(int code) {
    if (g_options.trace.empty()) return code;
    traceOpen = false;
    if (int err = Trace::Close()) {
      std::fprintf(stderr, "filch: cannot write the trace file %s: %s\n", g_options.trace.c_str(), std::strerror(err));
      return code == 0 ? 2 : code;
    }
    return code;
  }

  // One frame; the exit code once the run is over.
  std::optional<int> Frame();
  // The end of a run that got as far as its frames.
  int Finish(int code);
};

#ifdef __EMSCRIPTEN__
Session* g_webSession = nullptr;
#endif

std::optional<int> Session::Frame() {
  const AppOptions& o = g_options;
  Engine& e = *engine;
  const double step = 1.0 / 60.0;
  double dt = step;
  if (window) {
    Uint64 now = SDL_GetPerformanceCounter();
    dt = first ? 0.0 : static_cast<double>(now - last) / freq;
#ifdef __EMSCRIPTEN__
    // A scripted run in the page advances 1/60 s a frame, as a headless run does, so a level's
    // script plays the same however slowly a busy machine draws the frames.
    if (!o.script.empty() && !first) dt = step;
#endif
    last = now;
    if (!window->PumpEvents(e)) e.RequestQuit(0);
#ifdef __EMSCRIPTEN__
    web::PumpPage(e, window->sdlWindow());
#endif
  }
  if (game->beforeFrame) game->beforeFrame(e);

  // Script time of the frame about to run.
  double frameReal = (first ? 0.0 : e.realtime() + dt);
  double t = frameReal - g_originRealTime;
  if (g_originMarked && !o.script.empty()) {
    std::string error;
    if (!script.Feed(t, error)) {
      std::fprintf(stderr, "filch: script error: %s: %s\n", o.script.c_str(), error.c_str());
      Log::Error("script error: " + error);
      Dump();
      return -2;  // said and dumped already
    }
  }
  if (g_originMarked && o.runFor && t > *o.runFor + 1e-9) return e.exitCode();
  if (g_originMarked && !o.script.empty() && !o.runFor && !script.HasQuit() && script.Done() &&
      t > script.EndTime() + 1.0 + 1e-9)
    return e.exitCode();
  if (e.quitRequested()) return e.exitCode();

  if (g_originMarked) screenshots->BeforeFrame(t, *draw, e.input().screenSize);
  e.Frame(dt);
  first = false;
  {
    std::string error;
    if (!screenshots->AfterFrame(error)) {
      std::fprintf(stderr, "filch: %s\n", error.c_str());
      Log::Error(error);
      e.RequestQuit(1);
    }
  }
  if (window) {
    window->Present();
    if (e.sceneActivations() != drawnActivation && e.activeScene()) {
      drawnActivation = e.sceneActivations();
      Trace::Emit("frame_drawn", {{"scene", e.activeScene()->name()}, {"sinceStartMs", std::round(MsSinceProcessStart() * 10) / 10}});
    }
#ifndef __EMSCRIPTEN__
    // In a browser the page's frame callback paces the frames.
    if (e.targetFrameRate > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
      double budget = 1.0 / e.targetFrameRate;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
#endif
  }
  if (e.quitRequested()) return e.exitCode();
  return std::nullopt;
}

int Session::Finish(int code) {
  if (code == -2) return 2;  // a script error: the trace closes as it is
  if (std::string missed = screenshots->Missed(); !missed.empty() && code == 0) {
    // Asked for and never written is not a success.
    std::fprintf(stderr, "filch: the run ended before the screenshot time of %s\n", missed.c_str());
    code = 2;
  }
  if (std::string problem = store->SaveProblem(); !problem.empty() && g_options.headless && code == 0) {
    // Nobody saw the notice: a run whose progress was not kept must not pass for a good one.
    std::fprintf(stderr, "filch: progress cannot be saved: %s\n", problem.c_str());
    code = 1;
  }
  Dump();
  return CloseTraceChecked(code);
}

}  // namespace

bool ParseScreenSize(const std::string& value, std::optional<Vec2>& out) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  out = Vec2{static_cast<float>(w), static_cast<float>(h)};
  return true;
}

bool ParseScreenshotOption(const std::string& value, ScreenshotRequest& out, std::string& error) {
  size_t colon = value.find(':');
  double seconds = 0;
  if (colon == std::string::npos || !ParseDouble(value.substr(0, colon), seconds) || seconds < 0 ||
      seconds > kMaxScriptSeconds || colon + 1 >= value.size()) {
    error = "--screenshot needs SECONDS:FILE (seconds from 0 to 86400, then the PNG to write), not \"" + value + "\"";
    return false;
  }
  out = ScreenshotRequest{seconds, value.substr(colon + 1), false};
  return true;
}

// The first call wins; later ones, and calls without an engine, change nothing.
void Application::MarkOrigin() {
  if (g_originMarked || !Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  g_originMarked = true;
  g_originRealTime = e.realtime();
  Trace::SetOrigin(e.realtime(), e.time(), e.frameCount());
}

bool Application::OriginMarked() { return g_originMarked; }
// Main clears this flag at its start and reads it once, after the first scene has loaded, so the
// call has to fall in between, such as from an option's hooks.
void Application::WaitForOrigin() { g_waitForOrigin = true; }
const AppOptions& Application::options() { return g_options; }

int Application::Main(int argc, char** argv, const GameDefinition& game) {
  AppOptions& o = g_options;
  o = AppOptions{};
  g_waitForOrigin = false;
  g_originMarked = false;
  bool somethingToRun = false;
  std::vector<const ExtraOption*> toApply;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::fputs(Usage(game).c_str(), stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("filch %s\n", FILCH_VERSION);
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
      somethingToRun = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return UsageError("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(o.assetsDir) || o.assetsDir.empty()) return UsageError("--assets needs a folder");
    } else if (a == "--seed") {
      if (!value(v)) return UsageError("--seed needs a number");
      char* end = nullptr;
      errno = 0;
      unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || errno != 0 || end != v.c_str() + v.size())
        return UsageError("--seed needs a whole number 0 or more, not \"" + v + "\"");
      o.seed = s;
    } else if (a == "--clock") {
      if (!value(v) || !DateTime::ParseLocalText(v))
        return UsageError("--clock needs a local time YYYY-MM-DDTHH:MM:SS");
      o.clock = v;
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return UsageError("--script needs a file");
      somethingToRun = true;
    } else if (a == "--trace") {
      if (!value(o.trace) || o.trace.empty()) return UsageError("--trace needs a file");
    } else if (a == "--run-for") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s < 0 || s > kMaxScriptSeconds)
        return UsageError("--run-for needs seconds from 0 to 86400 (a day), not \"" + v + "\"");
      o.runFor = s;
      somethingToRun = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return UsageError("--screenshot needs SECONDS:FILE");
      ScreenshotRequest r;
      std::string error;
      if (!ParseScreenshotOption(v, r, error)) return UsageError(error);
      o.screenshots.push_back(r);
    } else if (a == "--screen") {
      if (!value(v) || !ParseScreenSize(v, o.screen))
        return UsageError("--screen needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"" + v + "\"");
    } else if (a == "--dump-prefs") {
      o.dumpPrefs = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      const ExtraOption* extra = nullptr;
      for (const auto& eo : game.options)
        if (eo.name == a) extra = &eo;
      if (!extra) return UsageError("unknown option " + a);
      if (!extra->arg.empty() && !value(v)) return UsageError(a + " needs " + extra->arg);
      std::string error;
      if (extra->parse && !extra->parse(v, error)) return UsageError(error);
      if (extra->runsSomething) somethingToRun = true;
      toApply.push_back(extra);
    }
  }

  // Everything the run holds lives here, on the heap: a browser's frame callback runs the frames
  // after Main has returned to the page.
  auto run = std::make_unique<Session>();
  Session& r = *run;
  Log::SetVerbose(o.verbose);

  if (o.headless && o.script.empty() && !o.runFor)
    return UsageError("--headless needs --script or --run-for, or it would never end");
  for (const auto& shot : o.screenshots)
    if (o.runFor && shot.seconds > *o.runFor + 1e-9)
      return UsageError("--screenshot at " + Seconds(shot.seconds) + " s falls after --run-for " + Seconds(*o.runFor) +
                        " s: " + shot.file + " would never be written");

  // Player data.
  std::string dataDir = ResolveDataDir(o.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string lockProblem;
  r.dataLock = DataDirLock::Take(dataDir, lockProblem);
  if (!r.dataLock) {
    std::fprintf(stderr, "filch: %s\n", lockProblem.c_str());
    return 1;
  }
  r.store = OpenSqlitePrefStore(PrefsPath(dataDir));
  if (!r.store) {
    std::fprintf(stderr, "filch: cannot keep player data in %s\n", dataDir.c_str());
    return 1;
  }
  SetPrefs(r.store.get());
  r.prefsSet = true;

  if (!o.trace.empty() && !Trace::Open(o.trace))
    return UsageError("cannot write the trace file " + o.trace + ": " + std::strerror(errno));
  r.traceOpen = true;

  if (o.seed) Random::SeedGlobal(*o.seed);
  WallClock::SetRealTimeSource(&SimulatedRealSeconds);
  if (o.clock) WallClock::Set(*DateTime::ParseLocalText(*o.clock));
  else WallClock::UseSystem();

  if (!o.script.empty()) {
    std::string error;
    if (!r.script.Load(o.script, error)) {
      std::fprintf(stderr, "filch: script error: %s\n", error.c_str());
      return 2;
    }
  }

  for (const ExtraOption* eo : toApply)
    if (eo->apply) eo->apply();

  if (o.dumpPrefs && !somethingToRun) {
    r.Dump();
    return 0;
  }

  r.audio.emplace(o.headless);

  r.engine = std::make_unique<Engine>();
  Engine& engine = *r.engine;
  engine.assetsDir = o.assetsDir.empty() ? DefaultAssetsDir(argv[0]) : o.assetsDir;
  if (!std::filesystem::is_directory(engine.assetsDir)) {
    std::fprintf(stderr, "filch: the assets folder %s is missing (build the game, or pass --assets DIR)\n",
                 engine.assetsDir.c_str());
    return 1;
  }

  if (!o.headless) {
    r.window = std::make_unique<Window>();
    std::string error;
    const int w = o.screen ? static_cast<int>(o.screen->x) : 540, h = o.screen ? static_cast<int>(o.screen->y) : 1080;
    if (!r.window->Open(game.title, w, h, error)) {
      std::fprintf(stderr,
                   "filch: no window can open here (%s).\n"
                   "To play without a display, run headless, for example:\n"
                   "  filch --headless --run-for 10 --trace trace.jsonl\n",
                   error.c_str());
      return 1;
    }
    engine.input().screenSize = r.window->size();
  } else {
    engine.input().screenSize = o.screen ? *o.screen : kHeadlessScreenSize;
  }

  // Drawing: on the window's renderer, or only the frames a screenshot asks for.
  r.draw = std::make_unique<DrawModule>(engine);
  // The interface is drawn over the world, in every back end.
  r.uiPass = DrawModule::AddOverlayPass(100, [](Renderer& rr, const PixelRect& viewport) { DrawCanvases(rr, viewport); });
  if (r.window) {
    r.windowRenderer = std::make_unique<SdlRenderer>(r.window->renderer());
    r.draw->SetRenderer(r.windowRenderer.get());
  }
  r.screenshots = std::make_unique<Screenshots>(o.screenshots);

  engine.SetBuildScenes(game.buildScenes);
  if (game.beforeFirstScene) game.beforeFirstScene(engine);
  {
    std::string error;
    int first = game.firstScene ? game.firstScene() : 0;
    if (!engine.LoadScene(first, &error)) {
      std::fprintf(stderr, "filch: data error: %s\n", error.c_str());
      return 1;
    }
  }
  if (!g_waitForOrigin) {
    // The first frame is the origin; it is frame 0 at real time 0.
    Trace::SetOrigin(0, 0, 0);
    g_originMarked = true;
    g_originRealTime = 0;
  }

  r.game = &game;
  r.last = SDL_GetPerformanceCounter();
  r.freq = static_cast<double>(SDL_GetPerformanceFrequency());
#ifdef __EMSCRIPTEN__
  web::InstallPage();
  // The browser calls each frame when it draws; the session stays alive until the run ends.
  g_webSession = run.release();
  emscripten_set_main_loop(
      [] {
        std::optional<int> code = g_webSession->Frame();
        web::SyncStorage();
        if (!code) return;
        emscripten_cancel_main_loop();
        int exitCode = g_webSession->Finish(*code);
        delete g_webSession;
        g_webSession = nullptr;
        web::SyncStorage();
        web::ReportExit(exitCode);
      },
      0, false);
  return 0;
#else
  std::optional<int> code;
  while (!(code = r.Frame())) {
  }
  return r.Finish(*code);
#endif
}

}  // namespace engine
