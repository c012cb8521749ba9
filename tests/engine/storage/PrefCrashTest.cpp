// A writer killed at random moments must lose no write it acknowledged, and leave a file that
// opens cleanly with every transaction landed whole or not at all.
#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Starts the writer, lets it run `runFor` after its first acknowledgement, kills it and returns
// every complete line it printed.
std::string RunAndKill(const std::string& path, int round, std::chrono::milliseconds runFor) {
  int out[2];
  if (pipe(out) != 0) return {};
  const std::string binary = testsupport::BinaryDir() + "/tests/pref_writer";
  const std::string roundText = std::to_string(round);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(binary.c_str(), binary.c_str(), path.c_str(), roundText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[8192];
  auto killAt = Clock::now() + std::chrono::seconds(20);  // until the first line arrives
  bool killed = false;
  for (;;) {
    if (!killed && Clock::now() >= killAt) {
      kill(pid, SIGKILL);
      killed = true;
    }
    pollfd p{out[0], POLLIN, 0};
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
    if (poll(&p, 1, killed ? 1000 : static_cast<int>(std::max<int64_t>(wait, 0))) <= 0) continue;
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;  // the pipe closes when the killed writer is gone; what it held counts
    const bool first = text.empty();
    text.append(buf, static_cast<size_t>(n));
    if (first && !killed) killAt = Clock::now() + runFor;
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own, status " << status;
  return text.substr(0, text.rfind('\n') + 1);
}

TEST(PrefCrash, KilledWriterKeepsEveryAcknowledgedWrite) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> runFor(0, 60);

  std::map<std::string, std::string> acked;  // unique keys
  int64_t highestCounter = -1;
  for (int round = 0; round < 8; ++round) {
    std::istringstream lines(RunAndKill(path, round, std::chrono::milliseconds(runFor(rng))));
    std::string word, key, value;
    int inRound = 0;
    while (lines >> word >> key >> value) {
      ASSERT_EQ(word, "ack");
      ++inRound;
      if (key == "counter") {
        highestCounter = std::max<int64_t>(highestCounter, std::stoll(value));
      } else {
        acked[key] = value;
      }
    }
    EXPECT_GT(inRound, 0) << "round " << round;
  }

  storagetest::TraceCapture trace;
  auto store = engine::OpenSqlitePrefStore(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(trace.Errors().empty());
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
  }

  for (const auto& [key, value] : acked) {
    switch (key[0]) {
      case 'i': EXPECT_EQ(store->GetInt(key, -1), std::stoi(value)) << key; break;
      case 'f': EXPECT_EQ(store->GetFloat(key, -1.0f), std::stof(value)) << key; break;
      case 's': EXPECT_EQ(store->GetString(key, "?"), value) << key; break;
      default:
        if (key.rfind("ta", 0) == 0) {
          EXPECT_EQ(store->GetInt(key, -1), std::stoi(value)) << key;
        } else {
          EXPECT_EQ(store->GetString(key, "?"), value) << key;
        }
    }
  }
  EXPECT_GE(store->GetInt("counter", -1), highestCounter);

  // Acknowledged or not, each transaction's two keys are both there or both missing.
  for (const auto& e : store->All()) {
    if (e.key.rfind("ta", 0) != 0 && e.key.rfind("tb", 0) != 0) continue;
    const std::string tag = e.key.substr(2);
    EXPECT_TRUE(store->HasKey("ta" + tag) && store->HasKey("tb" + tag)) << e.key;
  }
}

}  // namespace
