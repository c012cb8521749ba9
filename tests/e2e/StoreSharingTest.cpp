// The player's data folder against more than one game and against a store that cannot be written,
// through the real executable.
#include "tests/support/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

const std::string kWin = testsupport::SourceDir() + "/tests/levels/Mode0/Level 1.win.jsonl";

std::vector<std::string> WinArgs(const std::string& dataDir) {
  return {FILCH_EXE, "--headless", "--data-dir", dataDir, "--script", kWin, "--level", "Mode0:1",
          "--clock", "2024-03-05T12:00:00", "--seed", "1"};
}

nlohmann::json Dump(const std::string& dataDir) {
  const auto r = testsupport::Run({FILCH_EXE, "--data-dir", dataDir, "--dump-prefs"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out, nullptr, false);
}

// One game holds the folder; every other is refused at once with the reason, and what the
// store holds in the end is what one win gives, however the runs interleaved.
TEST(StoreSharing, TwelveGamesAtOnceOnANewDataFolderEndWellAndCountRight) {
  TempDir alone, shared;
  ASSERT_EQ(testsupport::Run(WinArgs(alone.File("data"))).exitCode, 0);
  const nlohmann::json oneWin = Dump(alone.File("data"));
  ASSERT_EQ(oneWin["TotalUnlockedLevel_Mode0"], 2);

  std::vector<testsupport::ProcessResult> runs(12);
  std::vector<std::thread> games;
  for (auto& r : runs) games.emplace_back([&r, &shared] { r = testsupport::Run(WinArgs(shared.File("data"))); });
  for (auto& g : games) g.join();
  int played = 0;
  for (const auto& r : runs) {
    if (r.exitCode == 0) {
      ++played;
      continue;
    }
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("another game is already using the data folder " + shared.File("data")), std::string::npos)
        << r.err;
  }
  EXPECT_GE(played, 1);
  EXPECT_EQ(Dump(shared.File("data")), oneWin) << played << " played";
}

// A player's folder or file that the game may read but not write: the game plays on, tells the
// player in their language, keeps the file as it was and, headless, ends with 1 and the reason.
TEST(StoreSharing, ReadOnlyStorePlaysOnAndSaysProgressCannotBeSaved) {
  struct Row {
    const char* name;
    bool folder;  // else the file
    const char* words;
  };
  for (const Row& row : {Row{"read-only folder", true, "the folder"}, Row{"read-only file", false, "the file"}}) {
    SCOPED_TRACE(row.name);
    TempDir d;
    const std::string data = d.File("data");
    ASSERT_EQ(testsupport::Run(WinArgs(data)).exitCode, 0);
    const std::string store = data + "/prefs.sqlite";
    const std::string before = testsupport::ReadFile(store);
    testsupport::WriteFile(d.File("s.jsonl"), "{\"at\": 1, \"dump\": \"ui\"}\n");
    // Root may write anything: the game runs as an ordinary user where the test is root.
    std::vector<std::string> args;
    if (geteuid() == 0) {
      ASSERT_EQ(chmod(d.path().c_str(), 0777), 0);
      ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
      ASSERT_EQ(chown(store.c_str(), 65534, 65534), 0);
      args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    ASSERT_EQ(chmod((row.folder ? data : store).c_str(), row.folder ? 0555 : 0444), 0);
    for (const std::string& a : {std::string(FILCH_EXE), std::string("--headless"), std::string("--data-dir"), data,
                                 std::string("--script"), d.File("s.jsonl"), std::string("--trace"), d.File("t.jsonl"),
                                 std::string("--level"), std::string("Mode0:2"), std::string("--lang"),
                                 std::string("fr")})
      args.push_back(a);
    const auto r = testsupport::Run(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("filch: progress cannot be saved: " + std::string(row.words)), std::string::npos) << r.err;
    bool told = false;
    for (const auto& line : testsupport::ReadJsonLines(d.File("t.jsonl")))
      if (line["ev"] == "ui")
        for (const auto& l : line["labels"])
          told = told || (l["path"].get<std::string>().rfind("Canvas/Panels/MessagePanel/", 0) == 0 &&
                          l["text"].get<std::string>().rfind("Ta progression ne peut pas être enregistrée", 0) == 0);
    EXPECT_TRUE(told) << "the message box tells the player, in French";
    chmod(data.c_str(), 0755);
    EXPECT_EQ(testsupport::ReadFile(store), before);
    std::vector<std::string> names;
    // The analytics outbox is the first, writable run's; the store leaves nothing beside itself.
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename() != "analytics.jsonl") names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite"});
  }
}

}  // namespace
