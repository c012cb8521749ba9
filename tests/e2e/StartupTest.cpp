// Starts the real executable headless, as a player's machine or the level scripts would.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>


using testsupport::TempDir;

namespace {

// Runs the built game as a separate process for each check and judges it by its exit code, its two
// output streams, its trace file and the preferences it leaves in the data folder. `Filch` puts
// the executable's path in front of a test's arguments, and `DumpPrefs` starts the program again
// to print the stored preferences as JSON. State passes from one run to the next only through the
// data folder, so tests that need a first start use a fresh `TempDir`, and `DumpPrefs` comes after
// the run it inspects.
std::vector<std::string> Filch(std::vector<std::string> args) {
  args.insert(args.begin(), FILCH_EXE);
  return args;
}

// A non-zero exit is recorded without stopping here, so output that isn't JSON then makes `parse`
// throw, which also fails the calling test.
nlohmann::json DumpPrefs(const std::string& dataDir) {
  auto r = testsupport::Run(Filch({"--data-dir", dataDir, "--dump-prefs"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out);
}

TEST(Startup, FirstRunLoadsBothScenesAndSeedsTheIQOnce) {
  TempDir d;
  std::string data = d.File("data");
  auto r = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "6", "--trace", d.File("t.jsonl")}));
  ASSERT_EQ(r.exitCode, 0) << r.err;

  auto trace = testsupport::ReadJsonLines(d.File("t.jsonl"));
  std::vector<nlohmann::json> scenes;
  for (const auto& l : trace) {
    ASSERT_TRUE(l.contains("rt") && l.contains("t") && l.contains("frame") && l.contains("ev")) << l.dump();
    if (l["ev"] == "scene") scenes.push_back(l);
  }
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["index"], 0);
  EXPECT_EQ(scenes[0]["name"], "Loading");
  EXPECT_EQ(scenes[1]["index"], 1);
  EXPECT_EQ(scenes[1]["name"], "Main");
  // The second scene may not load before 2.4 s of game time; the 1e-6 absorbs rounding in the
  // summed frame times.
  EXPECT_GE(scenes[1]["t"].get<double>(), 2.4 - 1e-6);
  EXPECT_LE(trace.back()["rt"].get<double>(), 6.0 + 1e-9);
  EXPECT_GE(trace.back()["rt"].get<double>(), 2.4);

  bool sawPrefSet = false;
  // Each matching record overwrites the flag, so the last write of `IQTest` decides: it must be
  // the integer 1.
  for (const auto& l : trace)
    if (l["ev"] == "pref_set" && l["key"] == "IQTest") sawPrefSet = l["kind"] == "int" && l["value"] == 1;
  EXPECT_TRUE(sawPrefSet);

  auto prefs = DumpPrefs(data);
  EXPECT_EQ(prefs["IQTest"], 1);
  // A whole number in the JSON would fail here even if it lay inside the range below.
  ASSERT_TRUE(prefs["IQ"].is_number_float());
  float iq = prefs["IQ"].get<float>();
  EXPECT_GE(iq, 80.35f);
  EXPECT_LE(iq, 80.45f);

  // The same data folder makes this a second start. Exact float equality is fair because both
  // values come through the same dump and conversion.
  auto again = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "3"}));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(DumpPrefs(data)["IQ"].get<float>(), iq) << "a second start leaves the IQ alone";
}

TEST(Startup, ACorruptPreferenceFileIsMovedAsideAndTheGameStartsFresh) {
  TempDir d;
  std::string data = d.File("data");
  // 4096 bytes of one repeated letter lack the header that every SQLite database begins with, so
  // the file cannot be opened as one.
  testsupport::WriteFile(data + "/prefs.sqlite", std::string(4096, '\x5a'));
  auto r = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "3", "--trace", d.File("t.jsonl")}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  bool aside = false;
  // Only the start of the name is compared, since what follows `corrupt-` is not fixed here.
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) aside = true;
  EXPECT_TRUE(aside);
  EXPECT_NE(r.err.find("[error]"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite.corrupt-"), std::string::npos) << "the log says where the old file went";
  EXPECT_EQ(DumpPrefs(data)["IQTest"], 1);
}

TEST(Startup, ExitCodesFollowTheContract) {
  TempDir d;
  std::string data = d.File("data");
  testsupport::WriteFile(d.File("bad.jsonl"), "{\"at\": 0, \"back\": true}\n{\"at\": 0.1, \"touch\": \"up\", \"screen\": [0, 0]}\n");
  testsupport::WriteFile(d.File("quit.jsonl"), "{\"at\": 0.5, \"quit\": true}\n");
  // Times and points past any real script's would make a run that never ends.
  testsupport::WriteFile(d.File("long.jsonl"), "{\"at\": 0, \"back\": true}\n{\"at\": 1e9, \"quit\": true}\n");
  testsupport::WriteFile(d.File("slow.jsonl"), "{\"at\": 0, \"drag\": {\"path\": [[0, 0], [1, 1]], \"seconds\": 1e9}}\n");
  // 1e39 fits a double but exceeds the largest float, about 3.4e38.
  testsupport::WriteFile(d.File("far.jsonl"), "{\"at\": 0, \"drag\": {\"path\": [[0, 0], [1e39, 1]], \"seconds\": 1}}\n");
  testsupport::WriteFile(d.File("ages.jsonl"), "{\"at\": 0, \"clock\": \"+1e300d\"}\n");
  std::filesystem::create_directories(d.File("folder.jsonl"));
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // In these rows 2 answers a bad option, script or trace path, and 1 a well-formed request whose
  // assets or level cannot be loaded. The last two rows show the border: `Mode0:100001` is outside
  // the accepted range and gives 2, while `Mode0:99999` is inside it, fails only at loading and
  // gives 1.
  const Case cases[] = {
      {{"--help"}, 0, "--dump-prefs"},
      {{"--version"}, 0, "filch "},
      {{"--headless", "--data-dir", data}, 2, "--headless needs --script or --run-for"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"--run-for", "x"}, 2, "--run-for needs seconds"},
      {{"--clock", "yesterday"}, 2, "--clock needs a local time"},
      {{"--headless", "--data-dir", data, "--script", d.File("bad.jsonl")}, 2, "bad.jsonl:2: finger 0 is not down"},
      {{"--headless", "--data-dir", data, "--script", d.File("missing.jsonl")}, 2, "cannot be read"},
      {{"--headless", "--data-dir", data, "--run-for", "1", "--assets", d.File("nowhere")}, 1, "assets folder"},
      {{"--headless", "--data-dir", data, "--script", d.File("quit.jsonl")}, 0, ""},
      {{"--headless", "--data-dir", data, "--run-for", "1e308"}, 2, "--run-for needs seconds from 0 to 86400"},
      {{"--headless", "--data-dir", data, "--run-for", "86401"}, 2, "--run-for needs seconds from 0 to 86400"},
      {{"--headless", "--data-dir", data, "--run-for", "1", "--screenshot", "1e9:x.png"}, 2, "--screenshot needs"},
      {{"--headless", "--data-dir", data, "--script", d.File("long.jsonl")}, 2, "long.jsonl:2: needs \"at\""},
      {{"--headless", "--data-dir", data, "--script", d.File("slow.jsonl")}, 2, "slow.jsonl:1: \"drag\" needs \"seconds\""},
      {{"--headless", "--data-dir", data, "--script", d.File("far.jsonl")}, 2, "far.jsonl:1: a point is"},
      {{"--headless", "--data-dir", data, "--script", d.File("ages.jsonl")}, 2, "ages.jsonl:1: \"clock\""},
      {{"--headless", "--data-dir", data, "--script", d.File("folder.jsonl")}, 2, "folder.jsonl: is a folder"},
      {{"--headless", "--data-dir", data, "--run-for", "0.1", "--trace", "/dev/full"}, 2,
       "cannot write the trace file /dev/full: No space left on device"},
      {{"--headless", "--data-dir", data, "--run-for", "0.1", "--trace", d.File("nowhere/t.jsonl")}, 2,
       "cannot write the trace file"},
      {{"--headless", "--data-dir", data, "--run-for", "0.1", "--level", "Mode0:100001"}, 2,
       "--level needs a level number from 1 to 100000"},
      {{"--headless", "--data-dir", data, "--run-for", "0.1", "--level", "Mode0:99999"}, 1,
       "--level Mode0:99999: that level cannot be loaded"},
  };
  // The checks don't abort the loop, so one run reports every failing row. The text may appear on
  // either output stream.
  for (const Case& c : cases) {
    auto r = testsupport::Run(Filch(c.args));
    EXPECT_EQ(r.exitCode, c.code) << c.args.front() << ": " << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
}

// Two separate new folders make both runs seed their own IQ. Seed and clock are both fixed, so
// neither can account for a difference.
TEST(Startup, TheSeedRepeatsARun) {
  TempDir d;
  std::string a = d.File("a"), b = d.File("b");
  for (const auto& dir : {a, b}) {
    auto r = testsupport::Run(Filch({"--headless", "--data-dir", dir, "--run-for", "0.2", "--seed", "42", "--clock", "2026-03-01T10:00:00"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  EXPECT_EQ(DumpPrefs(a)["IQ"], DumpPrefs(b)["IQ"]);
}

}  // namespace
