// The game's stored changes, killed at every write and at random moments: the store always opens
// again and holds the state before or after the change in flight, never a mix, and never less than
// was acknowledged. The rows live in tests/tools/game_store_ops.cpp. The random kills are seeded;
// FILCH_KILL_LOOP_KILLS (kills per row, default 10, and of the game, default 20) and FILCH_KILL_LOOP_SEED make a longer run.
#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

namespace {

// The helper is started in three ways: --rows prints the row names one a line, a row with "-"
// prints its expected states, and a row with a path works on the store there. The last argument is
// the write to be killed before, and 0 lets the run reach its end.
const std::string kTool = testsupport::BinaryDir() + "/tests/game_store_ops";

// Empty text gives no lines, and a closing newline adds none: "a\nb\n" gives two. The kill tests
// count acknowledged operations by the size of this list, so one printed line must stand for one
// operation.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A variable set to the empty string counts as unset, and text that is no number becomes 0 through
// atoi.
int EnvOr(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

struct Killed {
  std::string out;
  bool finished = false;  // ended before the kill came
};

// Starts argv and kills it with SIGKILL after `delay`, wherever it is then.
Killed RunAndKill(const std::vector<std::string>& argv, std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  // In the child, stdout becomes the pipe's write end, so the parent can count acknowledgements.
  // The two original descriptors are closed so that descriptor 1 is the child's one copy of the
  // pipe.
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the buffers that fork copied from the test process, and 127 keeps `finished` false.
    _exit(127);
  }
  // The parent must drop its own write end, or the read loop below would wait forever for an end
  // of file after the child is dead.
  close(fds[1]);
  std::this_thread::sleep_for(delay);
  // The child may have ended by itself. It is not reaped until waitpid below, so its pid cannot
  // have passed to another process and the signal does no harm.
  kill(pid, SIGKILL);
  Killed k;
  char buf[4096];
  // What the child wrote before it died is still in the pipe, so acknowledgements survive the kill
  // and are collected here.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) k.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  k.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return k;
}

// Process start is part of the measured time, as it is part of the delay in RunAndKill. The run
// goes to its end and leaves its store behind, which the game test uses as its reference.
std::chrono::microseconds TimeOf(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(testsupport::Run(argv).exitCode, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

bool NothingMovedAside(const testsupport::TempDir& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
  return true;
}

TEST(StoreKillLoop, EveryKillLeavesAWholeState) {
  const std::vector<std::string> rows = Lines(testsupport::Run({kTool, "--rows"}).out);
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    std::vector<std::string> states;  // the prefs after 0, 1, ... operations
    // Cuts each line after the first space at or beyond index 6, leaving the JSON: "abcde 0 {}"
    // would give "{}". A line without such a space is kept whole, since npos + 1 is 0.
    for (const std::string& line : Lines(testsupport::Run({kTool, row, "-", "0"}).out))
      states.push_back(line.substr(line.find(' ', 6) + 1));
    ASSERT_GE(states.size(), 2u);
    bool finished = false;
    int kills = 0;
    // Moves the kill one write later each time, on a new empty directory, until a run ends before
    // its kill comes. The limit of 1000 stops a helper that never finishes, and the check after
    // the loop then fails.
    for (long killAt = 1; !finished && killAt < 1000; ++killAt) {
      SCOPED_TRACE("killed before write " + std::to_string(killAt));
      testsupport::TempDir dir;
      const std::string path = dir.File("prefs.sqlite");
      const testsupport::ProcessResult run = testsupport::Run({kTool, row, path, std::to_string(killAt)});
      finished = run.signal == 0;
      if (!finished) ++kills;
      // Any signal other than SIGKILL is a crash of the helper and must not pass for a planned
      // kill.
      ASSERT_TRUE(finished ? run.exitCode == 0 : run.signal == SIGKILL) << run.err;
      const size_t acked = Lines(run.out).size();
      auto store = engine::OpenSqlitePrefStore(path);
      ASSERT_NE(store, nullptr) << "the store opens after every kill";
      const std::string found = engine::DumpPrefsJson(*store);
      // With three states and one acknowledgement, a killed run may hold states[1] or states[2].
      // states[0] would mean an acknowledged change was lost. A finished run has nothing in
      // flight, so only the first comparison counts.
      const bool whole = found == states[std::min(acked, states.size() - 1)] ||
                         (!finished && acked + 1 < states.size() && found == states[acked + 1]);
      EXPECT_TRUE(whole) << "after " << acked << " acknowledged: " << found;
    }
    EXPECT_TRUE(finished);
    // Four states mean three operations, so at least three kills are needed (more than 4 - 2).
    EXPECT_GT(kills, static_cast<int>(states.size()) - 2) << "killed inside every operation that writes";
  }
}

// The same rows killed at random moments: inside SQLite's own writes and commits too, not only
// between the game's calls.
TEST(StoreKillLoop, KillsAtRandomMomentsLeaveAWholeState) {
  const int killsPerRow = EnvOr("FILCH_KILL_LOOP_KILLS", 10);
  // The seed repeats the generator's draws, not the exact delays, because their range is timed
  // afresh for each row.
  std::mt19937 random(static_cast<unsigned>(EnvOr("FILCH_KILL_LOOP_SEED", 14)));
  int kills = 0, checked = 0, partial = 0;
  for (const std::string& row : Lines(testsupport::Run({kTool, "--rows"}).out)) {
    SCOPED_TRACE(row);
    std::vector<std::string> states;
    for (const std::string& line : Lines(testsupport::Run({kTool, row, "-", "0"}).out))
      states.push_back(line.substr(line.find(' ', 6) + 1));
    ASSERT_GE(states.size(), 2u);
    testsupport::TempDir probe;
    const auto whole = TimeOf({kTool, row, probe.File("prefs.sqlite"), "0"});
    // The range runs a tenth past the measured time: 20000 gives 0 to 22000 microseconds, so late
    // writes are reached too and some runs may finish.
    std::uniform_int_distribution<long> moment(0, whole.count() + whole.count() / 10);
    for (int k = 0; k < killsPerRow; ++k) {
      testsupport::TempDir dir;
      const std::string path = dir.File("prefs.sqlite");
      const Killed run = RunAndKill({kTool, row, path, "0"}, std::chrono::microseconds(moment(random)));
      kills += !run.finished;
      const size_t acked = Lines(run.out).size();
      auto store = engine::OpenSqlitePrefStore(path);
      ASSERT_NE(store, nullptr) << "the store opens after every kill";
      ++checked;
      const std::string found = engine::DumpPrefsJson(*store);
      // An empty store is also accepted while nothing is acknowledged, whatever states[0] holds,
      // because a random kill can land before the helper has prepared its store.
      const bool ok = (found == states[std::min(acked, states.size() - 1)] ||
                       (!run.finished && acked + 1 < states.size() && found == states[acked + 1]) ||
                       (acked == 0 && found == "{}")) &&
                      NothingMovedAside(dir);
      partial += !ok;
      EXPECT_TRUE(ok) << "after " << acked << " acknowledged: " << found;
    }
  }
  std::printf("random kills of the store rows: %d kills, %d stores checked, %d partial\n", kills, checked, partial);
}

// The real game killed while it plays a level to a win: the win's keys are all there or none is.
TEST(StoreKillLoop, GameKilledDuringAWinKeepsAllOfTheWinOrNone) {
  const int killCount = EnvOr("FILCH_KILL_LOOP_KILLS", 20);
  std::mt19937 random(static_cast<unsigned>(EnvOr("FILCH_KILL_LOOP_SEED", 14)));
  // Clock, seed and script are fixed and only the data directory changes, so each run heads for
  // the same win and its values can be compared with the reference.
  const auto args = [](const std::string& data) {
    return std::vector<std::string>{testsupport::BinaryDir() + "/filch", "--headless", "--data-dir", data, "--script",
                                    testsupport::SourceDir() + "/tests/levels/Mode0/Level 1.win.jsonl", "--level",
                                    "Mode0:1", "--clock", "2024-03-05T12:00:00", "--seed", "1"};
  };
  testsupport::TempDir probe;
  const auto whole = TimeOf(args(probe.File("data")));
  const auto won = engine::OpenSqlitePrefStore(probe.File("data/prefs.sqlite"));
  ASSERT_NE(won, nullptr);
  const std::vector<std::string> winKeys = {"TotalUnlockedLevel_Mode0", "Star1_Mode0", "Stats_1_Mode0",
                                            "Stats_2_Mode0", "IQ"};
  std::uniform_int_distribution<long> moment(0, whole.count() + whole.count() / 10);
  int kills = 0, checked = 0, partial = 0, sawWin = 0, sawNone = 0;
  for (int k = 0; k < killCount; ++k) {
    testsupport::TempDir dir;
    const Killed run = RunAndKill(args(dir.File("data")), std::chrono::microseconds(moment(random)));
    kills += !run.finished;
    if (!std::filesystem::exists(dir.File("data/prefs.sqlite"))) {
      ++checked, ++sawNone;  // killed before the store was made: nothing at all
      continue;
    }
    auto store = engine::OpenSqlitePrefStore(dir.File("data/prefs.sqlite"));
    ASSERT_NE(store, nullptr) << "the store opens after every kill";
    ++checked;
    // Before the win the unlock count is absent; the IQ may already hold its seed, which the win raises.
    int same = 0;
    // Counts the win's keys that hold the reference value. All five must match for a whole win.
    for (const std::string& key : winKeys) same += store->Get(key) == won->Get(key);
    // IQ is compared by value because its presence proves nothing. If it alone has the win's
    // value, `same` is 1 and neither `all` nor `none` holds, so the store counts as a mix.
    const bool none = !store->HasKey("TotalUnlockedLevel_Mode0") && !store->HasKey("Star1_Mode0") &&
                      !store->HasKey("Stats_1_Mode0") && !store->HasKey("Stats_2_Mode0") &&
                      store->Get("IQ") != won->Get("IQ");
    const bool all = same == static_cast<int>(winKeys.size());
    // Both can't be true at once: `all` needs the IQ equal to the reference and `none` needs it
    // different.
    sawWin += all, sawNone += none;
    const bool ok = (all || none) && NothingMovedAside(dir);
    partial += !ok;
    EXPECT_TRUE(ok) << engine::DumpPrefsJson(*store);
  }
  std::printf("kills of the game during a win: %d kills, %d stores checked, %d partial (%d whole wins, %d none)\n",
              kills, checked, partial, sawWin, sawNone);
}

}  // namespace
