// Starts the real executable headless, as a player's machine or the level scripts would.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>


using testsupport::TempDir;

namespace {

std::vector<std::string> Filch(std::vector<std::string> args) {
  args.insert(args.begin(), FILCH_EXE);
  return args;
}

// Reads the preferences through a separate process, so the tests see what was stored in the
// folder. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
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
    // Each line must carry both times, the frame and the event name, since the checks below index
    // into them.
    ASSERT_TRUE(l.contains("rt") && l.contains("t") && l.contains("frame") && l.contains("ev")) << l.dump();
    if (l["ev"] == "scene") scenes.push_back(l);
  }
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["index"], 0);
  EXPECT_EQ(scenes[0]["name"], "Loading");
  EXPECT_EQ(scenes[1]["index"], 1);
  EXPECT_EQ(scenes[1]["name"], "Main");
  // Main may not appear before 2.4 s; the small slack allows for rounding in the summed frame
  // times.
  EXPECT_GE(scenes[1]["t"].get<double>(), 2.4 - 1e-6);
  EXPECT_LE(trace.back()["rt"].get<double>(), 6.0 + 1e-9);
  // The last line must also come at 2.4 s or later, so a run that stopped early does not pass.
  EXPECT_GE(trace.back()["rt"].get<double>(), 2.4);

  bool sawPrefSet = false;
  // Each write of IQTest replaces the flag, so the last one decides; it must be an integer 1.
  for (const auto& l : trace)
    if (l["ev"] == "pref_set" && l["key"] == "IQTest") sawPrefSet = l["kind"] == "int" && l["value"] == 1;
  EXPECT_TRUE(sawPrefSet);

  auto prefs = DumpPrefs(data);
  EXPECT_EQ(prefs["IQTest"], 1);
  // The type matters as well as the value: an IQ stored as an integer would fail here.
  ASSERT_TRUE(prefs["IQ"].is_number_float());
  float iq = prefs["IQ"].get<float>();
  // Checked as a range, as this run is given no --seed.
  EXPECT_GE(iq, 80.35f);
  EXPECT_LE(iq, 80.45f);

  // Three seconds go past the 2.4 s of loading, so the second start has time to reach Main again
  // in the same data folder.
  auto again = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "3"}));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(DumpPrefs(data)["IQ"].get<float>(), iq) << "a second start leaves the IQ alone";
}

TEST(Startup, ACorruptPreferenceFileIsMovedAsideAndTheGameStartsFresh) {
  TempDir d;
  std::string data = d.File("data");
  // One repeated byte fills the file, so it lacks the header an SQLite database begins with.
  testsupport::WriteFile(data + "/prefs.sqlite", std::string(4096, '\x5a'));
  auto r = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "3", "--trace", d.File("t.jsonl")}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  bool aside = false;
  // Looks for a name that starts with the prefix; what follows it is left open.
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) aside = true;
  EXPECT_TRUE(aside);
  EXPECT_NE(r.err.find("[error]"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite.corrupt-"), std::string::npos) << "the log says where the old file went";
  // The run went on with fresh preferences and seeded them as a first start does.
  EXPECT_EQ(DumpPrefs(data)["IQTest"], 1);
}

TEST(Startup, ExitCodesFollowTheContract) {
  TempDir d;
  std::string data = d.File("data");
  testsupport::WriteFile(d.File("bad.jsonl"), "{\"at\": 0, \"back\": true}\n{\"at\": 0.1, \"touch\": \"up\", \"screen\": [0, 0]}\n");
  testsupport::WriteFile(d.File("quit.jsonl"), "{\"at\": 0.5, \"quit\": true}\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Code 0 stands for a normal end, 2 for options or scripts that cannot be accepted, and 1 for an
  // assets folder that is not there.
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
  };
  for (const Case& c : cases) {
    auto r = testsupport::Run(Filch(c.args));
    EXPECT_EQ(r.exitCode, c.code) << c.args.front() << ": " << r.err;
    // Both streams are searched together, so a row does not fix which of them carries the text.
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
}

TEST(Startup, TheSeedRepeatsARun) {
  TempDir d;
  // Each run needs its own folder: in a shared one the second start would leave the stored IQ
  // alone and the values would match whatever the seed did.
  std::string a = d.File("a"), b = d.File("b");
  for (const auto& dir : {a, b}) {
    auto r = testsupport::Run(Filch({"--headless", "--data-dir", dir, "--run-for", "0.2", "--seed", "42", "--clock", "2026-03-01T10:00:00"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  EXPECT_EQ(DumpPrefs(a)["IQ"], DumpPrefs(b)["IQ"]);
}

}  // namespace
