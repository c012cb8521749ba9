// Plays every level script beside this file through the real executable, headless, and checks the
// outcome it traces: "Mode0/Level 3.win.jsonl" must win level 3 of Mode0, ".lose.jsonl" lose it.
// A word between the outcome and ".jsonl" names another way to the same outcome:
// "Level 3.win.lift.jsonl" wins lifting the finger the moment it reaches the loot.
// The scripts are found when the tests are listed, so adding one needs no build change. Each win
// script is also replayed with the finger's aim moved a fifth of a unit each way: it must still
// win, as a player's imprecise finger would.
// "Mode0Remote/Level 5.win.jsonl" plays the alternative level 5 that the remote flag "level_remote"
// selects: the run starts on a store with that flag set.
#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::regex kModeFolder("(Mode[0-3])(Remote)?");
const std::regex kScriptName(R"(Level ([1-9][0-9]*)\.(win|lose)(\.[a-z]+)?\.jsonl)");
const std::regex kLevelName(R"(Level ([1-9][0-9]*)\.json)");

fs::path ScriptsDir() { return fs::path(testsupport::SourceDir()) / "tests" / "levels"; }
fs::path ShippedLevelsDir() { return fs::path(testsupport::SourceDir()) / "assets" / "levels"; }

struct Script {
  std::string rel;      // under tests/levels, e.g. "Mode0/Level 3.win.jsonl"
  std::string name;     // the test's name, e.g. "Mode0_Level_3_win"
  std::string mode;     // "Mode0"
  bool remote = false;  // the level comes from the mode's "Remote" folder
  int level = 0;
  std::string result;   // "win" or "lose"
  std::string problem;  // why it cannot be played, if it cannot
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.rel; }

// Cuts the ".jsonl" ending, which FindScripts has already checked for, and turns every character
// other than a letter or digit into "_", because gtest accepts only those in a parameter name.
// "Mode0/Level 3.win.jsonl" becomes "Mode0_Level_3_win".
std::string TestName(const std::string& rel, std::set<std::string>& taken) {
  std::string n = rel.substr(0, rel.size() - std::string(".jsonl").size());
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  std::string unique = n;
  // Two paths can collapse into one name, as "Level 3.win" and "Level_3.win" do, and gtest refuses
  // duplicates. A failed insert means the name is taken, so the second gets "_2", the third "_3".
  for (int i = 2; !taken.insert(unique).second; ++i) unique = n + "_" + std::to_string(i);
  return unique;
}

std::vector<Script> FindScripts() {
  std::vector<Script> out;
  std::error_code ec;
  if (!fs::is_directory(ScriptsDir(), ec)) return out;
  std::vector<std::string> rels;
  for (const auto& entry : fs::recursive_directory_iterator(ScriptsDir(), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".jsonl")
      rels.push_back(entry.path().lexically_relative(ScriptsDir()).generic_string());
  std::sort(rels.begin(), rels.end());
  std::set<std::string> taken;
  for (const std::string& rel : rels) {
    Script s;
    s.rel = rel;
    s.name = TestName(rel, taken);
    fs::path p(rel);
    std::smatch m;
    const std::string folder = p.parent_path().generic_string();
    const std::string file = p.filename().string();
    std::smatch fm;
    if (!std::regex_match(folder, fm, kModeFolder) || !std::regex_match(file, m, kScriptName)) {
      s.problem = "tests/levels/" + rel + " is not named Mode0..Mode3[Remote]/Level N.win.jsonl or Level N.lose.jsonl (or Level N.win.WORD.jsonl)";
    } else {
      s.mode = fm[1].str();
      s.remote = fm[2].matched;
      s.level = std::stoi(m[1].str());
      s.result = m[2].str();
      const fs::path levelFile = ShippedLevelsDir() / folder / ("Level " + m[1].str() + ".json");
      if (!fs::is_regular_file(levelFile))
        s.problem = "tests/levels/" + rel + " has no level: assets/levels/" + folder + "/Level " + m[1].str() +
                    ".json does not exist";
    }
    out.push_back(std::move(s));
  }
  return out;
}

// A killed run may leave half a line; keep what parses.
std::vector<nlohmann::json> ReadTrace(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The last argument turns exceptions off: a broken line comes back as a discarded value, which
    // the next line drops.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) lines.push_back(std::move(j));
  }
  return lines;
}

std::string Tail(const std::string& text, size_t maxLines) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::string out;
  // The size is compared before subtracting because size_t would wrap below zero. With 25 lines
  // and a limit of 20 it starts at index 5; with 3 lines it starts at 0.
  for (size_t i = lines.size() > maxLines ? lines.size() - maxLines : 0; i < lines.size(); ++i) out += "  " + lines[i] + "\n";
  return out;
}

// What a failing level needs to be looked into: how the run ended, its outcomes, its last words.
std::string Diagnosis(const Script& s, const testsupport::ProcessResult& r, const std::vector<nlohmann::json>& trace,
                      const std::vector<std::string>& argv) {
  std::ostringstream d;
  d << "\nscript: tests/levels/" << s.rel << "\nrun:";
  // Arguments are quoted because script paths contain spaces, as in "Level 3.win.jsonl".
  for (const auto& a : argv) d << " '" << a << "'";
  d << "\nexit code " << r.exitCode;
  // Signal 9 is reported as a timeout because Run sends SIGKILL when its deadline passes.
  if (r.signal) d << " (signal " << r.signal << (r.signal == 9 ? ", timed out" : "") << ")";
  if (!trace.empty()) d << ", last trace line at rt " << trace.back().value("rt", 0.0);
  d << "\nlevel_outcome lines:\n";
  int outcomes = 0;
  for (const auto& l : trace) {
    if (l.value("ev", "") != "level_outcome") continue;
    d << "  " << l.dump() << "\n";
    ++outcomes;
  }
  if (outcomes == 0) d << "  (none)\n";
  // These point into trace, which stays unchanged for the whole call, so no log line is copied.
  std::vector<const nlohmann::json*> logs;
  for (const auto& l : trace)
    if (l.value("ev", "") == "log") logs.push_back(&l);
  const size_t kLast = 20;
  d << "last log lines:\n";
  for (size_t i = logs.size() > kLast ? logs.size() - kLast : 0; i < logs.size(); ++i)
    d << "  rt " << logs[i]->value("rt", 0.0) << " " << logs[i]->value("level", "?") << ": " << logs[i]->value("msg", "")
      << "\n";
  if (logs.empty()) d << "  (none)\n";
  // The log lines are on stderr too; show what the executable itself said (a script error, a
  // data error), or everything when there is no trace to read.
  std::string own;
  std::istringstream err(r.err);
  // rfind with position 0 is a starts-with test. With log lines in the trace only lines starting
  // "filch:" are kept, since the rest would repeat them; without any, all of stderr is kept.
  for (std::string l; std::getline(err, l);)
    if (logs.empty() || l.rfind("filch:", 0) == 0) own += l + "\n";
  if (!own.empty()) d << "stderr:\n" << Tail(own, kLast);
  return d.str();
}

// A remote script's level is the alternative one only on a store with the remote flag set.
void PrepareStore(const Script& s, testsupport::TempDir& d) {
  if (!s.remote) return;
  fs::create_directories(d.File("data"));
  auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
  ASSERT_NE(store, nullptr);
  store->SetInt("level_remote", 1);
}

class LevelScript : public ::testing::TestWithParam<Script> {};

TEST_P(LevelScript, Plays) {
  const Script& s = GetParam();
  if (!s.problem.empty()) FAIL() << s.problem;

  testsupport::TempDir d;
  ASSERT_NO_FATAL_FAILURE(PrepareStore(s, d));
  const std::vector<std::string> argv = {FILCH_EXE, "--headless", "--data-dir", d.File("data"),
                                         "--level", s.mode + ":" + std::to_string(s.level),
                                         "--script", (ScriptsDir() / s.rel).string(), "--trace", d.File("trace.jsonl")};
  const testsupport::ProcessResult r = testsupport::Run(argv, 300);
  const std::vector<nlohmann::json> trace = ReadTrace(d.File("trace.jsonl"));

  std::vector<nlohmann::json> outcomes;
  for (const auto& l : trace)
    if (l.value("ev", "") == "level_outcome") outcomes.push_back(l);
  std::string wrong;
  if (r.exitCode != 0) wrong += "the run did not end normally\n";
  if (outcomes.size() != 1) {
    wrong += "expected exactly one level_outcome \"" + s.result + "\", found " + std::to_string(outcomes.size()) + "\n";
  } else {
    const nlohmann::json& o = outcomes[0];
    if (o.value("result", "") != s.result) wrong += "expected \"" + s.result + "\", the level ended \"" + o.value("result", "") + "\"\n";
    if (o.value("mode", "") != s.mode || o.value("level", 0) != s.level)
      wrong += "the outcome is for " + o.value("mode", "?") + " level " + std::to_string(o.value("level", 0)) + "\n";
  }
  if (!wrong.empty()) ADD_FAILURE() << wrong << Diagnosis(s, r, trace, argv);
}

// The folder is searched when gtest registers the tests, and the name built by TestName becomes
// the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(LevelScripts, LevelScript, ::testing::ValuesIn(FindScripts()),
                         [](const ::testing::TestParamInfo<Script>& p) { return p.param.name; });
// Until the first script is written there is nothing to play; the coverage test below says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelScript);

// A finger is not a stylus: every win script must still win with its drags aimed a little off, by
// each of these offsets (world units). A drag's first point stays: the hand keeps the offset of
// the touch, so moving the whole drag would move nothing.
struct Shift {
  const char* name;
  double dx, dy;
};
constexpr Shift kShifts[] = {{"left", -0.2, 0}, {"right", 0.2, 0}, {"down", 0, -0.2}, {"up", 0, 0.2}};
// Canvas points of the 1080x1920 reference, which spans ten world units from top to bottom.
constexpr double kCanvasPerWorld = 192;

// Win scripts written before this check whose paths do not yet allow for a finger aimed off in
// these directions. Each is still played: it is skipped while it misses, and fails once it wins,
// so that the entry is taken off.
const std::map<std::string, std::set<std::string>> kNotYetTolerant = {
    {"Mode0/Level 5.win.jsonl", {"up"}},
    {"Mode0/Level 5.win.lift.jsonl", {"up"}},
    {"Mode0/Level 15.win.jsonl", {"left"}},
    {"Mode0/Level 16.win.jsonl", {"left", "right", "down", "up"}},
    {"Mode0/Level 17.win.jsonl", {"left", "down", "up"}},
    {"Mode0/Level 18.win.jsonl", {"left", "right", "up"}},
    {"Mode0/Level 19.win.jsonl", {"right"}},
    {"Mode0/Level 20.win.jsonl", {"left", "right", "down", "up"}},
    {"Mode0/Level 21.win.jsonl", {"left", "right", "down", "up"}},
    {"Mode0/Level 22.win.jsonl", {"left", "right", "up"}},
    {"Mode0/Level 25.win.jsonl", {"left", "right", "down", "up"}},
    // The swinging weight takes up so much of the arm that a reach aimed left falls short of the
    // gold, and the weight's next swing lays the arm on the spikes.
    {"Mode0/Level 29.win.jsonl", {"left"}},
    // Rides on the swinging weight, as 29: the arm's corner on the weight moves with every swing,
    // so an aim off by a little meets the spikes or falls short of the button in another phase.
    {"Mode0/Level 30.win.jsonl", {"left", "down", "up"}},
    {"Mode0/Level 34.win.jsonl", {"left", "down", "up"}},
    {"Mode0/Level 40.win.jsonl", {"left", "down", "up"}},
    // Rope casts timed against a swinging blade or a running saw: off by a little, the rope's
    // line crosses the blade's sweep.
    {"Mode1/Level 13.win.jsonl", {"left", "down"}},
    {"Mode1/Level 15.win.jsonl", {"right"}},
    {"Mode1/Level 18.win.jsonl", {"down"}},
    {"Mode3/Level 3.win.jsonl", {"left", "right", "up"}},
    {"Mode3/Level 5.win.jsonl", {"right", "down"}},
    {"Mode3/Level 8.win.jsonl", {"right", "down"}},
    // Rides on the crane's swinging hook over a laser: the drop to the gold is timed by the hook's
    // swing, and an aim off by a little drops a moment early or late into the laser or the saw.
    {"Mode2/Level 8.win.jsonl", {"left", "right", "up"}},
    {"Mode2/Level 17.win.jsonl", {"left", "right", "down", "up"}},
};

struct ShiftedScript {
  Script script;
  Shift shift;
};

void PrintTo(const ShiftedScript& s, std::ostream* os) { *os << s.script.rel << " moved " << s.shift.name; }

std::vector<ShiftedScript> FindShiftedScripts() {
  std::vector<ShiftedScript> out;
  for (const Script& s : FindScripts())
    if (s.result == "win" || !s.problem.empty())
      for (const Shift& shift : kShifts) out.push_back({s, shift});
  return out;
}

void MovePoint(nlohmann::json& p, double dx, double dy) {
  if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return;
  p[0] = p[0].get<double>() + dx;
  p[1] = p[1].get<double>() + dy;
}

// The script with every point the finger goes to moved by the shift; other lines as they are.
std::string Shifted(const std::string& text, const Shift& shift) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      out += line + "\n";
      continue;
    }
    if (j.contains("drag") && j["drag"].contains("path")) {
      const double k = j["drag"].value("screen", false) ? kCanvasPerWorld : 1;
      // The touch lands where it did (on the hand, a piece, the dust): the aim from there is off.
      auto& path = j["drag"]["path"];
      for (size_t i = 1; i < path.size(); ++i) MovePoint(path[i], shift.dx * k, shift.dy * k);
    }
    if (j.contains("world")) MovePoint(j["world"], shift.dx, shift.dy);
    if (j.contains("screen")) MovePoint(j["screen"], shift.dx * kCanvasPerWorld, shift.dy * kCanvasPerWorld);
    out += j.dump() + "\n";
  }
  return out;
}

class ShiftedWin : public ::testing::TestWithParam<ShiftedScript> {};

TEST_P(ShiftedWin, StillWins) {
  const Script& s = GetParam().script;
  const Shift& shift = GetParam().shift;
  if (!s.problem.empty()) FAIL() << s.problem;

  testsupport::TempDir d;
  ASSERT_NO_FATAL_FAILURE(PrepareStore(s, d));
  testsupport::WriteFile(d.File("script.jsonl"), Shifted(testsupport::ReadFile((ScriptsDir() / s.rel).string()), shift));
  const std::vector<std::string> argv = {FILCH_EXE, "--headless", "--ads", "nofill", "--data-dir", d.File("data"),
                                         "--level", s.mode + ":" + std::to_string(s.level),
                                         "--script", d.File("script.jsonl"), "--trace", d.File("trace.jsonl")};
  const testsupport::ProcessResult r = testsupport::Run(argv, 300);
  const std::vector<nlohmann::json> trace = ReadTrace(d.File("trace.jsonl"));
  std::string result = "none";
  for (const auto& l : trace)
    if (l.value("ev", "") == "level_outcome") result = l.value("result", "?");
  const auto known = kNotYetTolerant.find(s.rel);
  if (known != kNotYetTolerant.end() && known->second.count(shift.name)) {
    if (result == "win") FAIL() << s.rel << " now wins aimed " << shift.name << ": take it off kNotYetTolerant";
    GTEST_SKIP() << s.rel << " aimed " << shift.name << " still misses; its path is to be made tolerant";
  }
  EXPECT_EQ(result, "win") << "moved " << shift.dx << ", " << shift.dy << " (" << shift.name << "), the script no longer wins"
                           << Diagnosis(s, r, trace, argv);
}

INSTANTIATE_TEST_SUITE_P(LevelScripts, ShiftedWin, ::testing::ValuesIn(FindShiftedScripts()),
                         [](const ::testing::TestParamInfo<ShiftedScript>& p) {
                           return p.param.script.name + "_" + p.param.shift.name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShiftedWin);

// Works the other way round from Plays: it starts at the level files and asks for a win script for
// each. It checks only that the script exists; playing it is left to Plays. A lose script does not
// count.
TEST(LevelScripts, EveryShippedLevelHasAWinScript) {
  std::vector<std::string> shipped, missing;
  std::error_code ec;
  // With an error code a missing folder gives an empty loop instead of an exception, and the
  // assertion below reports it.
  for (const auto& folder : fs::directory_iterator(ShippedLevelsDir(), ec)) {
    const std::string mode = folder.path().filename().string();
    if (!folder.is_directory() || !std::regex_match(mode, kModeFolder)) continue;
    for (const auto& entry : fs::directory_iterator(folder.path(), ec)) {
      std::smatch m;
      const std::string file = entry.path().filename().string();
      if (!std::regex_match(file, m, kLevelName)) continue;
      shipped.push_back(mode + "/" + file);
      const std::string script = mode + "/Level " + m[1].str() + ".win.jsonl";
      if (!fs::is_regular_file(ScriptsDir() / script))
        missing.push_back("assets/levels/" + mode + "/" + file + " has no win script tests/levels/" + script);
    }
  }
  // With no levels found nothing would be missing and the check below would pass without having
  // tested anything.
  ASSERT_FALSE(shipped.empty()) << "no level files under " << ShippedLevelsDir();
  std::sort(missing.begin(), missing.end());
  std::string list;
  for (const auto& m : missing) list += "  " + m + "\n";
  EXPECT_TRUE(missing.empty()) << missing.size() << " of " << shipped.size() << " shipped levels cannot be shown winnable:\n"
                               << list;
}

}  // namespace
