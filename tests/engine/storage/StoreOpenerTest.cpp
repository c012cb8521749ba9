// The store opener against what a damaged phone or a hostile machine leaves in the store's place.
// Each row runs in a child process: permissions mean nothing to root, so the rows about them open
// the store as an unprivileged user, and the full disk is a tiny filesystem of the child's own.
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/engine/storage/HeldClockTest.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kPlayer = 65534;  // nobody: an ordinary user to whom permissions apply

enum class Expect {
  Fresh,       // moved aside with its side files; a fresh store opens
  Refused,     // no store; the files are left exactly as they were
  FromMemory,  // the progress reads, this run's writes stay in memory, SaveProblem says why
  Unsaved,     // the store opens on disk, a write fails and SaveProblem says why
};

struct Row {
  const char* name;
  // Runs as root in the child before the store is opened; dir is the data folder.
  std::function<void(const std::string& dir, const std::string& path)> make;
  Expect expect;
  const char* words;  // in the log (and in SaveProblem where there is one)
  bool asPlayer = false;
  bool tinyDisk = false;
};

void SeedStore(const std::string& path) {
  auto store = engine::OpenSqlitePrefStore(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("Coin", 7);
}

void FillDisk(const std::string& dir) {
  const int fd = open((dir + "/ballast").c_str(), O_WRONLY | O_CREAT, 0644);
  const std::string block(4096, 'b');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  close(fd);
}

// Switches the effective ids and back (the saved id stays root, so the child can read its trace).
void BecomePlayer(bool yes) {
  static const bool root = geteuid() == 0;
  if (!root) return;  // the test's user is an ordinary one already
  const gid_t g = yes ? kPlayer : 0;
  const uid_t u = yes ? kPlayer : 0;
  if (yes) {
    ASSERT_EQ(setgroups(0, nullptr), 0);
    ASSERT_EQ(setresgid(g, g, 0), 0);
    ASSERT_EQ(setresuid(u, u, 0), 0);
  } else {
    ASSERT_EQ(setresuid(0, 0, 0), 0);
    ASSERT_EQ(setresgid(0, 0, 0), 0);
  }
}

bool MountTinyDisk(const std::string& dir) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
}

// The child's side of a row: what it found, as "key value" lines.
std::string OpenInChild(const Row& row, const std::string& dir, const std::string& path) {
  std::ostringstream out;
  if (row.tinyDisk && !MountTinyDisk(dir)) return "skip cannot mount a small filesystem here\n";
  row.make(dir, path);
  storagetest::TraceCapture trace;
  std::unique_ptr<engine::PrefStore> store;
  if (row.tinyDisk) {
    // Opened before the disk fills, as a game running when it does.
    store = engine::OpenSqlitePrefStore(path);
    FillDisk(dir);
  }
  if (row.asPlayer) BecomePlayer(true);
  if (!store) store = engine::OpenSqlitePrefStore(path);
  out << "opened " << (store != nullptr) << "\n";
  if (store) {
    out << "coin " << store->GetInt("Coin", -1) << "\n";
    store->SetInt("Coin", 99);
    store->SetString("Diary", std::string(64 * 1024, 'd'));
    out << "after " << store->GetInt("Coin", -1) << "\n";
    out << "problem " << store->SaveProblem() << "\n";
  }
  store.reset();
  if (row.asPlayer) BecomePlayer(false);
  std::string errors;
  for (const std::string& e : trace.Errors()) errors += e + " | ";
  out << "errors " << errors << "\n";
  if (row.tinyDisk) {
    fs::remove(dir + "/ballast");
    auto again = engine::OpenSqlitePrefStore(path);
    out << "kept " << (again ? again->GetInt("Coin", -1) : -2) << " " << (again && again->HasKey("Diary")) << "\n";
  }
  return out.str();
}

std::map<std::string, std::string> RunRow(const Row& row, const std::string& dir, const std::string& path) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(10);  // a row that blocks dies of SIGALRM instead of hanging the suite
    const std::string text = OpenInChild(row, dir, path);
    const ssize_t n = write(fds[1], text.data(), text.size());
    _exit(n == static_cast<ssize_t>(text.size()) ? 0 : 3);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<std::string, std::string> found;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    found["died"] = WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status));
  }
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    found[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return found;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StoreOpenerTest : public HeldClockTest {};

TEST_F(StoreOpenerTest, EveryKindOfBadStoreEndsWell) {
  const auto chownToPlayer = [](const std::string& p) {
    if (geteuid() == 0) {
      ASSERT_EQ(chown(p.c_str(), kPlayer, kPlayer), 0);
    }
  };
  const Row rows[] = {
      {"schema format byte 47 changed",
       [](const std::string&, const std::string& p) {
         SeedStore(p);
         std::string bytes = testsupport::ReadFile(p);
         bytes[47] = '\x09';
         testsupport::WriteFile(p, bytes);
       },
       Expect::Fresh, "unsupported file format"},
      // SQLite reads a file whose header gives a write version it does not know, but will not write it.
      {"write version byte 18 of a newer format",
       [](const std::string&, const std::string& p) {
         SeedStore(p);
         std::string bytes = testsupport::ReadFile(p);
         bytes[18] = '\x0a';
         testsupport::WriteFile(p, bytes);
       },
       Expect::FromMemory, "newer"},
      {"a FIFO in the store's place",
       [](const std::string&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, Expect::Refused,
       "is a FIFO"},
      {"a FIFO in the WAL's place",
       [](const std::string&, const std::string& p) {
         SeedStore(p);
         ASSERT_EQ(mkfifo((p + "-wal").c_str(), 0644), 0);
       },
       Expect::Refused, "is a FIFO"},
      {"a link to a device",
       [](const std::string&, const std::string& p) { fs::create_symlink("/dev/null", p); }, Expect::Refused,
       "is a device"},
      {"a file the player may not read",
       [chownToPlayer](const std::string&, const std::string& p) {
         SeedStore(p);
         chownToPlayer(p);
         fs::permissions(p, fs::perms::none);
       },
       Expect::Refused, "Permission denied", true},
      {"a read-only file",
       [chownToPlayer](const std::string& d, const std::string& p) {
         SeedStore(p);
         chownToPlayer(d);
         chownToPlayer(p);
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       Expect::FromMemory, "the file", true},
      {"a read-only folder with a writable file",
       [chownToPlayer](const std::string& d, const std::string& p) {
         SeedStore(p);
         chownToPlayer(d);
         chownToPlayer(p);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
       },
       Expect::FromMemory, "the folder", true},
      {"a full disk",
       [](const std::string&, const std::string& p) { SeedStore(p); }, Expect::Unsaved, "disk is full", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::TempDir top;
    fs::permissions(top.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string dir = top.File("data");
    fs::create_directories(dir);
    const std::string path = dir + "/prefs.sqlite";
    // What the row leaves, seen from the parent before the opener runs, for the rows that
    // must leave it alone. The tiny disk is the child's alone, so that row makes its own.
    std::string before;
    if (!row.tinyDisk) {
      const pid_t pid = fork();
      if (pid == 0) {
        const bool failedBefore = testing::Test::HasFailure();
        row.make(dir, path);
        _exit(!failedBefore && testing::Test::HasFailure() ? 1 : 0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      fs::file_status st = fs::symlink_status(path);
      before = fs::is_regular_file(st) ? testsupport::ReadFile(path) : "";
      // The child makes it again from nothing.
      fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
      for (const auto& name : Names(dir)) fs::remove(dir + "/" + name);
    }
    auto found = RunRow(row, dir, path);
    if (found.count("skip")) {
      std::printf("row \"%s\" not run: %s\n", row.name, found["skip"].c_str());
      continue;
    }
    if (found.count("died")) {
      ADD_FAILURE() << "the opener died: " << found["died"];
      continue;
    }
    EXPECT_NE(found["errors"].find(row.words), std::string::npos) << found["errors"];
    const auto names = row.tinyDisk ? std::vector<std::string>{} : Names(dir);
    const bool movedAside =
        std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find(".corrupt-") != n.npos; });
    switch (row.expect) {
      case Expect::Fresh:
        EXPECT_EQ(found["opened"], "1");
        EXPECT_EQ(found["coin"], "-1");
        EXPECT_EQ(found["after"], "99");
        EXPECT_EQ(found["problem"], "");
        EXPECT_EQ(testsupport::ReadFile(path + ".corrupt-20240305-140709"), before);
        break;
      case Expect::Refused:
        EXPECT_EQ(found["opened"], "0");
        EXPECT_FALSE(movedAside);
        EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
        if (!before.empty()) {
          fs::permissions(path, fs::perms::owner_read);
          EXPECT_EQ(testsupport::ReadFile(path), before);
        }
        break;
      case Expect::FromMemory:
        EXPECT_EQ(found["opened"], "1");
        EXPECT_EQ(found["coin"], "7");
        EXPECT_EQ(found["after"], "99");
        EXPECT_NE(found["problem"].find(row.words), std::string::npos) << found["problem"];
        EXPECT_FALSE(movedAside);
        EXPECT_EQ(testsupport::ReadFile(path), before);
        EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite"});
        break;
      case Expect::Unsaved:
        EXPECT_EQ(found["opened"], "1");
        EXPECT_EQ(found["coin"], "7");
        EXPECT_NE(found["problem"].find(row.words), std::string::npos) << found["problem"];
        EXPECT_EQ(found["kept"].substr(found["kept"].size() - 1), "0") << "the diary that did not fit is not half there";
        break;
    }
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
}

// Twelve games started at once on a new store: each gets the same one table, none is refused.
TEST_F(StoreOpenerTest, OpenersRacingOnANewStoreAllOpenIt) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  std::vector<pid_t> children;
  for (int i = 0; i < 12; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      auto store = engine::OpenSqlitePrefStore(path);
      if (!store) _exit(1);
      store->SetInt("Opener" + std::to_string(i), i);
      _exit(store->SaveProblem().empty() ? 0 : 2);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  auto store = engine::OpenSqlitePrefStore(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->All().size(), 12u);
}

}  // namespace
