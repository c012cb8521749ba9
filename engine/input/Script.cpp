/*
 * Checks a whole JSON-lines script up front, then plays it into the engine frame by frame. Loading
 * turns each non-blank line into one event, in time order, and stops at the first line that breaks
 * a rule. Feeding takes the events due by a given time and queues touches and back presses into
 * the engine's input, or calls the engine, the wall clock or an installed hook. A tap's release
 * and a running drag outlive the call that began them, so they are kept as state and served first
 * on the next call. Points stay in script units until they are sent, because the camera and the
 * window may change in between.
 */
#include "engine/input/Script.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

// The static is built on the first call and shared by every caller. It is returned by reference,
// so a layer installs a hook by assigning to a member here.
ScriptHooks& GetScriptHooks() {
  static ScriptHooks hooks;
  return hooks;
}

namespace {
// Slack in seconds for comparing times, so that rounding in a summed clock (0.1 + 0.2 against 0.3)
// neither delays an event by a frame nor fails the order check.
constexpr double kEps = 1e-9;

// Leaves `out` untouched unless the whole point is good: exactly two numbers, both within bounds.
bool ReadPoint(const nlohmann::json& j, Vec2& out) {
  double p[2] = {0, 0};
  if (!j.is_array() || j.size() != 2 || !JsonGet(j[0], p[0]) || !JsonGet(j[1], p[1])) return false;
  // Written as a negated "within bounds" so that a NaN, for which every comparison is false, is
  // refused as well.
  if (!(std::fabs(p[0]) <= kMaxScriptCoordinate && std::fabs(p[1]) <= kMaxScriptCoordinate)) return false;
  out = {static_cast<float>(p[0]), static_cast<float>(p[1])};
  return true;
}

// "+26h", "-5m", "+1d", "+30s".
bool ParseOffset(const std::string& s, double& seconds) {
  // The shortest offset is a sign, one digit and a unit, hence three characters. The required sign
  // also keeps a plain date from being read as an offset.
  if (s.size() < 3 || (s[0] != '+' && s[0] != '-')) return false;
  char unit = s.back();
  double scale = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
  if (scale == 0) return false;
  // Drops the sign and the unit: "+26h" leaves "26", which times 3600 gives 93600 seconds.
  std::string num = s.substr(1, s.size() - 2);
  if (num.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(num.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end must be the end of the text;
  // "+2x6h" stops at the x and is refused.
  if (end != num.c_str() + num.size() || !std::isfinite(v)) return false;
  seconds = (s[0] == '-' ? -v : v) * scale;
  if (!(std::fabs(seconds) <= kMaxClockMoveSeconds)) return false;
  return true;
}
}  // namespace

bool ScriptPlayer::Load(const std::string& path, std::string& error) {
  // A folder opens as a stream that reads nothing, which would play as an empty script.
  std::error_code ec;
  // The error_code overload reports a failed check as false instead of throwing, so a missing path
  // goes on to the open below and gets its message there.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a script file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  return Parse(ss.str(), path, error);
}

bool ScriptPlayer::Parse(const std::string& text, const std::string& name, std::string& error) {
  // Clears the last script's events before reading. An event is appended only once its line has
  // passed every check, so after a failure events_ holds just the lines before the bad one.
  events_.clear();
  next_ = 0;
  endTime_ = 0;
  hasQuit_ = false;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double lastAt = 0;
  std::vector<int> down;  // fingers held, in file order
  // Returns false so that a check can report and leave in one statement. It captures `number` by
  // reference, so the message carries the line being read, as in "name:3: why".
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    // Counted before blank lines are skipped, so that messages match the line numbers an editor
    // shows.
    ++number;
    // The carriage return is in the set because getline leaves it on lines that end in CRLF;
    // without it an empty line there would go to the JSON parser.
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    nlohmann::json j;
    JsonParseError bad;
    if (!ParseJson(line, j, bad)) {
      std::string where = "column " + std::to_string(bad.column) + ": " + bad.reason;
      return fail(bad.syntax ? "not a JSON object (" + where + ")" : where);
    }
    if (!j.is_object()) return fail("not a JSON object");
    // The type test has to come before get<double>(), which throws on a value that is not a
    // number.
    if (!j.contains("at") || !j["at"].is_number() || !(j["at"].get<double>() >= 0) ||
        j["at"].get<double>() > kMaxScriptSeconds)
      return fail("needs \"at\": seconds (a number from 0 to 86400, a day)");
    ScriptEvent e;
    e.line = number;
    e.at = j["at"].get<double>();
    if (e.at + kEps < lastAt) return fail("\"at\" goes back in time; events are in time order");
    lastAt = e.at;
    // Keys are either the event's kind or one of its modifiers. Anything else is refused, so a
    // misspelt key is reported rather than ignored.
    int kinds = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "touch" || k == "drag" || k == "tap" || k == "back" || k == "quit" || k == "clock" || k == "app" ||
          k == "dump" || k == "ad")
        ++kinds;
      else if (k != "at" && k != "screen" && k != "world" && k != "finger")
        return fail("unknown key \"" + k + "\"");
    }
    if (kinds != 1) return fail("needs exactly one of touch, drag, tap, back, quit, clock, app, dump, ad");

    if (j.contains("touch")) {
      e.kind = ScriptEvent::Kind::Touch;
      std::string a = j["touch"].is_string() ? j["touch"].get<std::string>() : "";
      if (a == "down") e.action = TouchAction::Down;
      else if (a == "move") e.action = TouchAction::Move;
      else if (a == "up") e.action = TouchAction::Up;
      else return fail("\"touch\" is down, move or up");
      if (j.contains("finger")) {
        int32_t finger = -1;
        if (!JsonGet(j["finger"], finger) || finger < 0 || finger > 9) return fail("\"finger\" is 0..9");
        e.finger = finger;
      }
      bool hasScreen = j.contains("screen"), hasWorld = j.contains("world");
      // Equal flags mean both keys or neither, and either case leaves the point's space undecided.
      if (hasScreen == hasWorld) return fail("a touch needs exactly one of \"screen\" and \"world\"");
      Vec2 p;
      if (!ReadPoint(hasScreen ? j["screen"] : j["world"], p)) return fail("a point is [x, y], each at most 1e6 in size");
      e.world = hasWorld;
      e.points = {p};
      // Replays the held fingers in file order: a down needs a free finger, a move or an up needs
      // a held one. Broken sequences therefore fail at load and not in the middle of a run.
      auto held = std::find(down.begin(), down.end(), e.finger);
      if (e.action == TouchAction::Down) {
        if (held != down.end()) return fail("finger " + std::to_string(e.finger) + " is already down");
        down.push_back(e.finger);
      } else {
        if (held == down.end()) return fail("finger " + std::to_string(e.finger) + " is not down");
        if (e.action == TouchAction::Up) down.erase(held);
      }
    } else if (j.contains("drag")) {
      e.kind = ScriptEvent::Kind::Drag;
      const auto& d = j["drag"];
      if (!d.is_object() || !d.contains("path") || !d["path"].is_array() || d["path"].empty())
        return fail("\"drag\" needs a \"path\" of one or more [x, y] points");
      for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "path" && it.key() != "seconds" && it.key() != "hold" && it.key() != "screen")
          return fail("unknown drag key \"" + it.key() + "\"");
      for (const auto& pj : d["path"]) {
        Vec2 p;
        if (!ReadPoint(pj, p)) return fail("a point is [x, y], each at most 1e6 in size");
        e.points.push_back(p);
      }
      if (!d.contains("seconds") || !d["seconds"].is_number() || !(d["seconds"].get<double>() >= 0) ||
          d["seconds"].get<double>() > kMaxScriptSeconds)
        return fail("\"drag\" needs \"seconds\" (from 0 to 86400, a day)");
      e.seconds = d["seconds"].get<double>();
      e.hold = d.contains("hold") && d["hold"].is_boolean() && d["hold"].get<bool>();
      // A drag is in world units unless "screen" is true; a touch has no such default and must
      // name its space.
      e.world = !(d.contains("screen") && d["screen"].is_boolean() && d["screen"].get<bool>());
      // Drags always use finger 0. One with "hold" leaves it in the held list, so a later touch
      // line may move or lift it.
      if (std::find(down.begin(), down.end(), 0) != down.end()) return fail("finger 0 is already down");
      if (e.hold) down.push_back(0);
    } else if (j.contains("tap")) {
      const auto& tap = j["tap"];
      if (tap.is_object()) {
        e.kind = ScriptEvent::Kind::TapButton;
        const bool called = tap.size() == 1 && tap.contains("button") && tap["button"].is_string();
        const std::string call = called ? tap["button"].get<std::string>() : "";
        const size_t dot = call.find('.');
        // Asks for exactly one dot with text on both sides: "ResultPanel.Next" passes, while
        // ".Next", "Next." and "A.B.C" fail. A badly formed tap object leaves `call` empty, has no
        // dot and fails here too.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size() || call.find('.', dot + 1) != std::string::npos)
          return fail("\"tap\": {\"button\": \"Type.Method\"} names what the button's click calls");
        e.text = call;
      } else {
        e.kind = ScriptEvent::Kind::Tap;
        if (!tap.is_string() || tap.get<std::string>().empty())
          return fail("\"tap\" is a path from the scene root, or {\"button\": \"Type.Method\"}");
        e.text = tap.get<std::string>();
      }
    } else if (j.contains("back")) {
      e.kind = ScriptEvent::Kind::Back;
      if (j["back"] != true) return fail("\"back\" is true");
    } else if (j.contains("quit")) {
      e.kind = ScriptEvent::Kind::Quit;
      if (j["quit"] != true) return fail("\"quit\" is true");
      hasQuit_ = true;
    } else if (j.contains("app")) {
      e.kind = ScriptEvent::Kind::App;
      e.text = j["app"].is_string() ? j["app"].get<std::string>() : "";
      if (e.text != "pause" && e.text != "resume" && e.text != "focus" && e.text != "unfocus")
        return fail("\"app\" is pause, resume, focus or unfocus");
    } else if (j.contains("dump")) {
      e.kind = ScriptEvent::Kind::Dump;
      if (j["dump"] != "ui") return fail("\"dump\" is \"ui\"");
      e.text = "ui";
    } else if (j.contains("ad")) {
      e.kind = ScriptEvent::Kind::Ad;
      e.text = j["ad"].is_string() ? j["ad"].get<std::string>() : "";
      if (e.text != "close" && e.text != "reward" && e.text != "fail") return fail("\"ad\" is close, reward or fail");
    } else {
      // Exactly one kind was counted above and the others have had their branches, so "clock" must
      // be present here.
      e.kind = ScriptEvent::Kind::Clock;
      if (!j["clock"].is_string()) return fail("\"clock\" is \"+26h\" (d, h, m, s) or YYYY-MM-DDTHH:MM:SS");
      e.text = j["clock"].get<std::string>();
      double off = 0;
      // Parsed only to check it; the text is kept and parsed again when the event falls due.
      if (!ParseOffset(e.text, off) && !DateTime::ParseLocalText(e.text))
        return fail("\"clock\" is \"+26h\" (d, h, m, s) or YYYY-MM-DDTHH:MM:SS");
    }
    // A drag can outlast the events after it: a drag at 1 lasting 5 seconds and a back press at 3
    // give an end time of 6, not 3.
    endTime_ = std::max(endTime_, e.at + (e.kind == ScriptEvent::Kind::Drag ? e.seconds : 0.0));
    events_.push_back(std::move(e));
  }
  return true;
}

// World points need the camera hook and fail without it. Canvas points always resolve, through the
// hook or the width rule below.
bool ScriptPlayer::ToScreen(const ScriptEvent& e, Vec2 p, Vec2& out, std::string& error) const {
  const ScriptHooks& hooks = GetScriptHooks();
  if (e.world) {
    std::optional<Vec2> s = hooks.worldToScreen ? hooks.worldToScreen(p) : std::nullopt;
    if (!s) {
      error = "line " + std::to_string(e.line) + ": world points need a main camera, and there is none";
      return false;
    }
    out = *s;
    return true;
  }
  if (hooks.referenceToScreen) {
    out = hooks.referenceToScreen(p);
  } else {
    // One factor from the width serves both axes: in a window 540 wide it is 0.5, so canvas point
    // (1080, 1920) lands on (540, 960).
    Vec2 size = Engine::Current().input().screenSize;
    out = p * (size.x / 1080.0f);
  }
  return true;
}

// The order matters. The pending release goes first, then the running drag, then newly due events,
// so an old tap's Up is queued ahead of a new Down on the same finger 0.
bool ScriptPlayer::Feed(double t, std::string& error) {
  Input& input = Engine::Current().input();

  if (tapUp_) {
    input.Queue(0, TouchAction::Up, tapUp_->second);
    tapUp_.reset();
  }

  if (drag_) {
    ActiveDrag& d = *drag_;
    const ScriptEvent& e = d.event;
    // The last point went out on the previous call, so only the release is left. A held drag sends
    // none and the finger stays down.
    if (d.sentEnd) {
      if (!e.hold) {
        Vec2 s;
        if (!ToScreen(e, e.points.back(), s, error)) return false;
        input.Queue(0, TouchAction::Up, s);
      }
      drag_.reset();
    } else {
      // The share of the drag's time that has passed. A drag of zero seconds jumps straight to its
      // end instead of dividing by zero.
      double f = e.seconds > 0 ? (t - e.at) / e.seconds : 1.0;
      if (f >= 1.0 - 1e-9) {
        f = 1.0;
        d.sentEnd = true;
      }
      // Moves at constant speed along the path's length, whatever the spacing of its points. For
      // (0,0), (3,0), (3,4) the lengths are 0, 3, 7; at half time `want` is 3.5, which falls in
      // the second segment at u = 0.5 / 4 = 0.125, giving (3, 0.5).
      float total = d.lengths.back();
      float want = static_cast<float>(f) * total;
      // Stands when no segment matches, as with a one-point path, where the loop never runs.
      Vec2 p = e.points.back();
      for (size_t i = 1; i < d.lengths.size(); ++i) {
        if (want <= d.lengths[i] + 1e-6f) {
          float seg = d.lengths[i] - d.lengths[i - 1];
          // Two equal points in a row make a segment of no length; the guard avoids dividing by
          // zero.
          float u = seg > 0 ? (want - d.lengths[i - 1]) / seg : 1.0f;
          p = Vec2::Lerp(e.points[i - 1], e.points[i], u);
          break;
        }
      }
      Vec2 s;
      if (!ToScreen(e, p, s, error)) return false;
      input.Queue(0, TouchAction::Move, s);
    }
  }

  // Takes all events due by now, several in one call if need be. next_ moves on before the event
  // is handled, so one that fails is not tried again.
  while (next_ < events_.size() && events_[next_].at <= t + kEps) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Touch: {
        Vec2 s;
        if (!ToScreen(e, e.points.front(), s, error)) return false;
        input.Queue(e.finger, e.action, s);
        break;
      }
      case ScriptEvent::Kind::Drag: {
        Vec2 s;
        if (!ToScreen(e, e.points.front(), s, error)) return false;
        input.Queue(0, TouchAction::Down, s);
        // Keeps its own copy of the event and the running lengths in script units. The first Move
        // comes on the next call, since the drag step above has already been passed.
        ActiveDrag d{e, {0.0f}, false};
        for (size_t i = 1; i < e.points.size(); ++i)
          d.lengths.push_back(d.lengths.back() + Vec2::Distance(e.points[i - 1], e.points[i]));
        drag_ = std::move(d);
        break;
      }
      case ScriptEvent::Kind::Tap: {
        const ScriptHooks& hooks = GetScriptHooks();
        std::string why;
        // The target is looked up when the tap is due and not at load, as the UI may have changed
        // by then.
        std::optional<Vec2> p = hooks.tapPoint ? hooks.tapPoint(e.text, why) : std::nullopt;
        if (!p) {
          error = "line " + std::to_string(e.line) + ": cannot tap \"" + e.text + "\": " +
                  (hooks.tapPoint ? why : std::string("there is no UI to tap"));
          return false;
        }
        input.Queue(0, TouchAction::Down, *p);
        // Stores the point, so the release lands where the press did even if the button moves
        // meanwhile.
        tapUp_ = std::make_pair(e.line, *p);
        break;
      }
      case ScriptEvent::Kind::TapButton: {
        const ScriptHooks& hooks = GetScriptHooks();
        std::string why;
        std::optional<Vec2> p = hooks.buttonTapPoint ? hooks.buttonTapPoint(e.text, why) : std::nullopt;
        if (!p) {
          error = "line " + std::to_string(e.line) + ": cannot tap the button that calls " + e.text + ": " +
                  (hooks.buttonTapPoint ? why : std::string("there is no UI to tap"));
          return false;
        }
        input.Queue(0, TouchAction::Down, *p);
        tapUp_ = std::make_pair(e.line, *p);
        break;
      }
      case ScriptEvent::Kind::App:
        // As a phone reports it: the hooks run before the frame, as a window's events do.
        if (e.text == "pause" || e.text == "resume") Engine::Current().SendApplicationPause(e.text == "pause");
        else Engine::Current().SendApplicationFocus(e.text == "focus");
        break;
      case ScriptEvent::Kind::Dump: {
        const ScriptHooks& hooks = GetScriptHooks();
        if (!hooks.dumpUi) {
          error = "line " + std::to_string(e.line) + ": cannot dump the UI: there is none";
          return false;
        }
        // Feeding comes before the frame, so the record shows the interface before that frame
        // updates it.
        Trace::Emit("ui", hooks.dumpUi());
        break;
      }
      case ScriptEvent::Kind::Ad: {
        const ScriptHooks& hooks = GetScriptHooks();
        // The message for when no hook is installed; an installed hook can replace it with its own
        // reason.
        std::string why = "there is no ad network";
        if (!hooks.ad || !hooks.ad(e.text, why)) {
          error = "line " + std::to_string(e.line) + ": cannot do ad " + e.text + ": " + why;
          return false;
        }
        break;
      }
      case ScriptEvent::Kind::Back:
        input.QueueBack();
        break;
      case ScriptEvent::Kind::Quit:
        Engine::Current().RequestQuit(0);
        break;
      case ScriptEvent::Kind::Clock: {
        double off = 0;
        // Tries the two forms in the same order as the load check, so the text means the same in
        // both places.
        if (ParseOffset(e.text, off)) WallClock::Advance(off);
        else if (auto dt = DateTime::ParseLocalText(e.text)) WallClock::Set(*dt);
        break;
      }
    }
  }
  return true;
}

}  // namespace engine
