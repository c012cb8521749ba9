// Script events for what a player sees and what the device does: taps by what a button calls,
// the UI dump, the application lifecycle; and the game's debug lines kept off the terminal.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::TempDir;

// The pieces are pasted in as they are, so args must be a JSON array and y a number in text form.
// Both anchors share y, which leaves the size at 400 by 150. Every button acts on Canvas/Status,
// so a label there shows which one was pressed.
std::string Button(const std::string& name, const std::string& y, const std::string& call, const std::string& args,
                   bool interactable = true) {
  return R"({"name": ")" + name + R"(", "layer": "UI", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, )" + y + R"(], "anchorMax": [0.5, )" + y + R"(], "sizeDelta": [400, 150]},
      {"type": "Image", "color": [1, 1, 1, 1]},
      {"type": "Button", "interactable": )" + (interactable ? "true" : "false") + R"(,
       "onClick": [{"target": "Canvas/Status", "call": ")" + call + R"(", "args": )" + args + R"(}]}]})";
}

// The build's assets, with a first scene of our own: one label and a few buttons bound to it.
struct FixtureAssets {
  TempDir dir;
  // Builds a folder that looks like the build's assets through links, so nothing is copied and
  // just the first scene differs. The fixture has to stay in scope while a run uses its path.
  FixtureAssets() {
    namespace fs = std::filesystem;
    // The scenes folder is left out because a link to it would make the write below land in the
    // build's own assets.
    for (const auto& entry : fs::directory_iterator(testsupport::AssetsDir()))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), dir.File(entry.path().filename().string()));
    // A real folder, in which Main.json is linked and Loading.json is our own file.
    fs::create_directories(dir.File("scenes"));
    fs::create_symlink(testsupport::AssetsDir() + "/scenes/Main.json", dir.File("scenes/Main.json"));
    // The markup in the label must vanish in the dump, leaving "waiting". Locked makes the same
    // call as Go but cannot be pressed, and the twins make the same call and can both be pressed,
    // which gives the tap tests their clear and their ambiguous case.
    testsupport::WriteFile(dir.File("scenes/Loading.json"), R"({"name": "Loading", "objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Status", "layer": "UI", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0.9], "anchorMax": [0.5, 0.9], "sizeDelta": [800, 100]},
          {"type": "Text", "text": "<size=30>wait</size>ing"}]},
        )" + Button("Go", "0.7", "Text.SetText", R"(["went"])") + R"(,
        )" + Button("Locked", "0.5", "Text.SetText", R"(["locked"])", false) + R"(,
        )" + Button("TwinA", "0.3", "GameObject.SetActive", "[false]") + R"(,
        )" + Button("TwinB", "0.1", "GameObject.SetActive", "[false]") + R"(]}]})");
  }
};

using testsupport::Played;

// A new data folder for every call, so nothing stored by one run reaches the next.
Played Play(const FixtureAssets& assets, const std::string& script, std::vector<std::string> extra = {}) {
  TempDir d;
  extra.insert(extra.begin(), {"--assets", assets.dir.path()});
  return testsupport::PlayGame(d, script, extra);
}

TEST(Automation, TapsTheButtonByWhatItCallsAndDumpsTheUi) {
  FixtureAssets assets;
  // One dump before the tap and one 0.2 s after it, so the label can be compared across the press.
  auto p = Play(assets, R"({"at": 0.1, "dump": "ui"}
{"at": 0.2, "tap": {"button": "Text.SetText"}}
{"at": 0.4, "dump": "ui"}
{"at": 0.5, "quit": true}
)");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 2u);
  const auto& before = dumps[0];
  EXPECT_EQ(before["panels"], nlohmann::json::array()) << "the loading scene has no panels";
  EXPECT_EQ(before["timeScale"], 1.0);
  ASSERT_EQ(before["labels"].size(), 1u);
  EXPECT_EQ(before["labels"][0]["path"], "Canvas/Status");
  EXPECT_EQ(before["labels"][0]["text"], "waiting") << "as shown, markup removed";
  const auto buttons = before["buttons"];
  // Buttons that cannot be pressed are listed as well, in the order of the scene.
  ASSERT_EQ(buttons.size(), 4u);
  // Compares the whole object, so a field added to the dump's buttons fails here and has to be
  // added to the expectation.
  EXPECT_EQ(buttons[0], (nlohmann::json{{"path", "Canvas/Go"}, {"calls", {"Text.SetText"}}, {"interactable", true}}));
  EXPECT_EQ(buttons[1]["path"], "Canvas/Locked");
  EXPECT_EQ(buttons[1]["interactable"], false);
  // The braces make an array of one string, which is the form "calls" has even for a single call.
  EXPECT_EQ(buttons[2]["calls"], nlohmann::json{"GameObject.SetActive"});
  // The locked button calls the same method but cannot be pressed: the tap went to Go.
  EXPECT_EQ(dumps[1]["labels"][0]["text"], "went");
}

TEST(Automation, ATapByCallNeedsExactlyOnePressableButton) {
  FixtureAssets assets;
  struct Case {
    const char* call;
    std::vector<std::string> says;
  };
  // Three ways to miss: two buttons match, none does although the component type exists, or the
  // type itself is unknown. The first two messages must name the buttons, so that a script's
  // writer can see what to tap instead.
  const Case cases[] = {
      {"GameObject.SetActive", {"line 1", "2 active, interactable buttons call it", "Canvas/TwinA", "Canvas/TwinB"}},
      {"Text.SetColor",
       {"no active button calls it", "Canvas/Go [Text.SetText]", "Canvas/Locked [Text.SetText] (not interactable)",
        "Canvas/TwinB [GameObject.SetActive]"}},
      {"Nothing.Here", {"there is no component type Nothing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // If the tap were wrongly accepted, the quit at 0.5 s would still end the run, and the exit
    // code would then differ from 2.
    auto p = Play(assets, std::string(R"({"at": 0.2, "tap": {"button": ")") + c.call + "\"}}\n" +
                              R"({"at": 0.5, "quit": true})" + "\n");
    EXPECT_EQ(p.result.exitCode, 2) << p.result.err;
    for (const std::string& s : c.says) EXPECT_NE(p.result.err.find(s), std::string::npos) << s << "\n" << p.result.err;
  }
  // A call is written as type, dot, method. A name without the dot is refused with the script's
  // file name and line, here the first.
  auto bad = Play(assets, R"({"at": 0, "tap": {"button": "NoDot"}})");
  EXPECT_EQ(bad.result.exitCode, 2);
  EXPECT_NE(bad.result.err.find("s.jsonl:1:"), std::string::npos) << bad.result.err;
}

TEST(Automation, AppLifecycleEventsAreAcceptedAndCheckedAsPlayed) {
  FixtureAssets assets;
  // Each event away from the game is followed by its return, so the run is focused and resumed
  // again when it quits.
  auto ok = Play(assets, R"({"at": 0.1, "app": "pause"}
{"at": 0.2, "app": "unfocus"}
{"at": 0.3, "app": "focus"}
{"at": 0.4, "app": "resume"}
{"at": 0.5, "quit": true}
)");
  EXPECT_EQ(ok.result.exitCode, 0) << ok.result.err;
  // The refusal has to list the accepted words, not just reject this one.
  auto bad = Play(assets, R"({"at": 0.1, "app": "sleep"})");
  EXPECT_EQ(bad.result.exitCode, 2);
  EXPECT_NE(bad.result.err.find("\"app\" is pause, resume, focus or unfocus"), std::string::npos) << bad.result.err;
}

// One win of a hand level says "hit sth", "near" and "go roi" hundreds of times: all of it belongs
// in the trace, none of it on the terminal unless asked for.
TEST(Automation, DebugLinesGoToTheTraceAndReachTheTerminalOnlyWhenVerbose) {
  TempDir d;
  const std::string script = testsupport::SourceDir() + "/tests/levels/Mode0/Level 14.win.jsonl";
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    // The two passes have separate data folders, so the verbose run does not start from what the
    // quiet one stored. They share the trace path, so each trace is read before the next pass
    // begins.
    std::vector<std::string> args = {FILCH_EXE, "--headless",          "--data-dir", d.File(verbose ? "v" : "q"),
                                     "--level", "Mode0:14",            "--script",   script,
                                     "--trace", d.File("t.jsonl")};
    if (verbose) args.push_back("--verbose");
    auto r = testsupport::Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    size_t debugLines = 0, goRoi = 0;
    for (const auto& l : testsupport::ReadJsonLines(d.File("t.jsonl"))) {
      // Records without the "debug" field are ordinary log lines and are skipped.
      if (l["ev"] != "log" || !l.value("debug", false)) continue;
      ++debugLines;
      if (l["msg"] == "go roi") {
        ++goRoi;
        // A debug line can carry the level "error", so the terminal has to be filtered by the
        // debug mark; a filter on the level would let this line through.
        EXPECT_EQ(l["level"], "error") << "kept at the level it was written at";
      }
    }
    // Both passes must have written these lines. Otherwise a quiet terminal would prove nothing,
    // as there would have been nothing to hold back.
    EXPECT_GT(debugLines, 50u);
    EXPECT_GT(goRoi, 0u);
    // The last entry is the start of the tag that debug lines carry on the terminal, so quiet mode
    // is also checked for lines other than the three named.
    for (const char* line : {"hit sth", "go roi", "  near", "[debug "}) {
      if (verbose) {
        EXPECT_NE(r.err.find(line), std::string::npos) << line;
      } else {
        // The output is cut to 2000 characters in the message, because a failure here could
        // otherwise print hundreds of lines.
        EXPECT_EQ(r.err.find(line), std::string::npos) << line << "\n" << r.err.substr(0, 2000);
      }
    }
  }
}

}  // namespace
