// No cheap wins: for every shipped level, a drag straight from the thief's hand (or his rope's
// hook) to each piece of loot, let go the moment it arrives, is played through the real
// executable. It must not win, except in a level whose map says a straight drag is its lesson
// (straightDragLesson), where it must. The drags are made from the level files when the tests
// are listed, so a new level is checked with no change here. The alternative levels of a mode's
// "Remote" folder are played on a store whose "level_remote" flag selects them.
#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The thief's idle right hand (bone r_arm5) in his own space, at his scale: where the hand
// starts a stretch. The hook hangs a little below and ahead of it (the rope kit's HOOK_REST).
constexpr double kThiefScale = 0.55;
constexpr double kHandX = 0.85 * kThiefScale, kHandY = 1.05 * kThiefScale;

struct Drag {
  std::string level;  // "Mode0/Level 7"
  std::string mode;
  bool remote = false;
  int number = 0;
  std::string loot;   // the loot's object name
  double from[2] = {0, 0};
  double to[2] = {0, 0};
  bool lesson = false;
  std::string name;
  std::string problem;
};

void PrintTo(const Drag& d, std::ostream* os) { *os << d.level << " to " << d.loot; }

struct Found {
  bool lesson = false;
  bool thief = false;
  double start[2] = {0, 0};
  std::vector<std::pair<std::string, std::array<double, 2>>> loot;
};

bool HasComponent(const nlohmann::json& o, const char* type) {
  if (!o.contains("components") || !o["components"].is_array()) return false;
  for (const auto& c : o["components"])
    if (c.value("type", "") == type) return true;
  return false;
}

std::array<double, 2> Pos(const nlohmann::json& o) {
  if (!o.contains("position") || !o["position"].is_array() || o["position"].size() < 2) return {0, 0};
  return {o["position"][0].get<double>(), o["position"][1].get<double>()};
}

void Walk(const nlohmann::json& o, std::array<double, 2> at, Found& f) {
  std::array<double, 2> p = Pos(o);
  at = {at[0] + p[0], at[1] + p[1]};
  if (o.contains("components") && o["components"].is_array())
    for (const auto& c : o["components"])
      if ((c.value("type", "") == "BrainQuizLevelMap" || c.value("type", "") == "ThiefPuzzle") &&
          c.value("straightDragLesson", false))
        f.lesson = true;
  if (HasComponent(o, "HandGrap") || HasComponent(o, "GrapObj")) f.loot.push_back({o.value("name", "?"), at});
  if (o.contains("prefab") && o.contains("overrides")) {
    const auto& ov = o["overrides"];
    if (ov.contains("Thief")) {
      const auto& t = ov["Thief"];
      std::array<double, 2> tp = Pos(t);
      tp = {at[0] + tp[0], at[1] + tp[1]};
      double facing = t.contains("scale") && t["scale"].is_array() && t["scale"][0].get<double>() < 0 ? -1 : 1;
      f.thief = true;
      f.start[0] = tp[0] + kHandX * facing;
      f.start[1] = tp[1] + kHandY;
      // A rope thief's hook rests where the level says.
      if (t.contains("components") && t["components"].contains("ThiefControll")) {
        const auto& tc = t["components"]["ThiefControll"];
        if (tc.contains("customHandPos")) {
          f.start[0] = tc["customHandPos"][0].get<double>();
          f.start[1] = tc["customHandPos"][1].get<double>();
        }
      }
    }
  }
  if (o.contains("children") && o["children"].is_array())
    for (const auto& c : o["children"]) Walk(c, at, f);
}

std::vector<Drag> FindDrags() {
  std::vector<Drag> out;
  const fs::path levels = fs::path(testsupport::SourceDir()) / "assets" / "levels";
  static const std::regex folder("Mode[0-3](Remote)?"), file(R"(Level ([1-9][0-9]*)\.json)");
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(levels, ec)) {
    std::smatch m;
    std::string fname = e.path().filename().string(), mode = e.path().parent_path().filename().string();
    if (e.is_regular_file() && std::regex_match(fname, m, file) && std::regex_match(mode, folder)) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    Drag base;
    const std::string folderName = p.parent_path().filename().string();
    base.mode = folderName.substr(0, 5);
    base.remote = folderName.size() > 5;
    base.level = folderName + "/" + p.stem().string();
    base.number = std::stoi(p.stem().string().substr(6));
    auto doc = nlohmann::json::parse(testsupport::ReadFile(p.string()), nullptr, false);
    Found f;
    if (!doc.is_discarded() && doc.contains("objects"))
      for (const auto& o : doc["objects"]) Walk(o, {0, 0}, f);
    base.lesson = f.lesson;
    if (!f.thief || f.loot.empty()) {
      base.name = base.level;
      base.problem = "assets/levels/" + base.level + ".json: no thief rig or no loot found to drag to";
      out.push_back(base);
      continue;
    }
    for (const auto& [name, at] : f.loot) {
      Drag d = base;
      d.loot = name;
      d.from[0] = f.start[0];
      d.from[1] = f.start[1];
      d.to[0] = at[0];
      d.to[1] = at[1];
      d.name = d.level + "_" + name;
      for (char& ch : d.name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      out.push_back(d);
    }
  }
  return out;
}

class StraightDrag : public ::testing::TestWithParam<Drag> {};

TEST_P(StraightDrag, WinsOnlyWhereItIsTheLesson) {
  const Drag& d = GetParam();
  if (!d.problem.empty()) FAIL() << d.problem;
  testsupport::TempDir dir;
  if (d.remote) {
    fs::create_directories(dir.File("data"));
    auto store = engine::OpenSqlitePrefStore(dir.File("data/prefs.sqlite"));
    ASSERT_NE(store, nullptr);
    store->SetInt("level_remote", 1);
  }
  std::ostringstream script;
  script << R"({"at": 0.5, "drag": {"path": [[)" << d.from[0] << ", " << d.from[1] << "], [" << d.to[0] << ", " << d.to[1]
         << R"(]], "seconds": 0.6, "hold": false}})" << "\n"
         << R"({"at": 8, "quit": true})" << "\n";
  testsupport::WriteFile(dir.File("drag.jsonl"), script.str());
  const std::vector<std::string> argv = {FILCH_EXE, "--headless", "--ads", "nofill", "--data-dir", dir.File("data"),
                                         "--level", d.mode + ":" + std::to_string(d.number),
                                         "--script", dir.File("drag.jsonl"), "--trace", dir.File("trace.jsonl")};
  const testsupport::ProcessResult r = testsupport::Run(argv, 120);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string result = "none";
  for (const auto& l : testsupport::ReadJsonLines(dir.File("trace.jsonl")))
    if (l.value("ev", "") == "level_outcome") result = l.value("result", "?");
  const std::string drag = "a straight drag from (" + std::to_string(d.from[0]) + ", " + std::to_string(d.from[1]) +
                           ") to " + d.loot + " at (" + std::to_string(d.to[0]) + ", " + std::to_string(d.to[1]) + ")";
  if (d.lesson)
    EXPECT_EQ(result, "win") << d.level << " is marked straightDragLesson, but " << drag << " does not win it";
  else
    EXPECT_NE(result, "win") << drag << " wins " << d.level << ": its puzzle can be skipped";
}

// Nor is a level won by scribbling: a few drags from the hand through random points of the view
// (seeded, so every run plays the same ones), held a moment and let go, must not win a level whose lesson is
// not a straight drag.
class RandomDrags : public ::testing::TestWithParam<Drag> {};

TEST_P(RandomDrags, DoNotWin) {
  const Drag& d = GetParam();
  if (!d.problem.empty()) FAIL() << d.problem;
  if (d.lesson) GTEST_SKIP() << d.level << " is won by a straight drag by design";
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed * 7919u + static_cast<unsigned>(d.number));
    std::uniform_real_distribution<double> x(-2.6, 2.6), y(-4.8, 3.8);
    std::ostringstream script, path;
    path << "[[" << d.from[0] << ", " << d.from[1] << "]";
    for (int i = 0; i < 3; ++i) path << ", [" << x(rng) << ", " << y(rng) << "]";
    double lastX = x(rng), lastY = y(rng);
    path << ", [" << lastX << ", " << lastY << "]]";
    // Held a moment at the end, as a finger that stops before it lifts.
    script << R"({"at": 0.5, "drag": {"path": )" << path.str() << R"(, "seconds": 2.0, "hold": true}})" << "\n"
           << R"({"at": 3.3, "touch": "up", "world": [)" << lastX << ", " << lastY << "]}\n"
           << R"({"at": 9, "quit": true})" << "\n";
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("drag.jsonl"), script.str());
    const std::vector<std::string> argv = {FILCH_EXE, "--headless", "--ads", "nofill", "--data-dir", dir.File("data"),
                                           "--level", d.mode + ":" + std::to_string(d.number),
                                           "--script", dir.File("drag.jsonl"), "--trace", dir.File("trace.jsonl")};
    const testsupport::ProcessResult r = testsupport::Run(argv, 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : testsupport::ReadJsonLines(dir.File("trace.jsonl"))) {
      if (l.value("ev", "") == "level_outcome") {
        EXPECT_NE(l.value("result", ""), "win") << "a random drag along " << path.str() << " wins " << d.level;
      }
    }
  }
}

// One entry a level: the drags start at its hand, whatever its loot.
std::vector<Drag> OnePerLevel() {
  std::vector<Drag> out;
  for (Drag d : FindDrags())
    if (out.empty() || out.back().level != d.level) {
      d.name = d.level;
      for (char& ch : d.name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      out.push_back(d);
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, RandomDrags, ::testing::ValuesIn(OnePerLevel()),
                         [](const ::testing::TestParamInfo<Drag>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, StraightDrag, ::testing::ValuesIn(FindDrags()),
                         [](const ::testing::TestParamInfo<Drag>& p) { return p.param.name; });

}  // namespace
