// The game's stored changes, killed at every write: the store always opens again and holds the
// state before or after the change in flight, never a mix, and never less than was acknowledged.
// The rows live in tests/tools/game_store_ops.cpp.
#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string kTool = testsupport::BinaryDir() + "/tests/game_store_ops";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(StoreKillLoop, EveryKillLeavesAWholeState) {
  const std::vector<std::string> rows = Lines(testsupport::Run({kTool, "--rows"}).out);
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    std::vector<std::string> states;  // the prefs after 0, 1, ... operations
    for (const std::string& line : Lines(testsupport::Run({kTool, row, "-", "0"}).out))
      states.push_back(line.substr(line.find(' ', 6) + 1));
    ASSERT_GE(states.size(), 2u);
    bool finished = false;
    int kills = 0;
    for (long killAt = 1; !finished && killAt < 1000; ++killAt) {
      SCOPED_TRACE("killed before write " + std::to_string(killAt));
      testsupport::TempDir dir;
      const std::string path = dir.File("prefs.sqlite");
      const testsupport::ProcessResult run = testsupport::Run({kTool, row, path, std::to_string(killAt)});
      finished = run.signal == 0;
      if (!finished) ++kills;
      ASSERT_TRUE(finished ? run.exitCode == 0 : run.signal == SIGKILL) << run.err;
      const size_t acked = Lines(run.out).size();
      auto store = engine::OpenSqlitePrefStore(path);
      ASSERT_NE(store, nullptr) << "the store opens after every kill";
      const std::string found = engine::DumpPrefsJson(*store);
      const bool whole = found == states[std::min(acked, states.size() - 1)] ||
                         (!finished && acked + 1 < states.size() && found == states[acked + 1]);
      EXPECT_TRUE(whole) << "after " << acked << " acknowledged: " << found;
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, static_cast<int>(states.size()) - 2) << "killed inside every operation that writes";
  }
}

}  // namespace
