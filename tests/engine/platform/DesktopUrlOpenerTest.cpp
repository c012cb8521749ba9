// Which links are opened, the trace record of each, and how the handler is started (an argument
// vector, never a shell), with a stand-in xdg-open on PATH so that no browser starts.
#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Trace.h"
#include "tests/support/TestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using engine::DesktopUrlOpener;

struct Case {
  const char* url;
  bool opens;
};

TEST(DesktopUrlOpener, OpensOnlyItsSchemesAndTracesEachLinkItOpens) {
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com/", true},
      {"mailto:support@example.com?subject=Hi", true},
      {"market://details?id=com.example.game", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"ftp://example.com/", false},
      {"example.com/no-scheme", false},
      {"https:", false},
      {"", false},
      {"https://example.com/\nsecond-line", false},
  };
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::Trace::Open(dir.File("trace.jsonl")));
  DesktopUrlOpener opener(/*headless=*/true);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(opener.Open(c.url), c.opens) << c.url;
    if (c.opens) expected.push_back(c.url);
  }
  engine::Trace::Close();
  std::vector<std::string> traced;
  for (auto& line : testsupport::ReadJsonLines(dir.File("trace.jsonl")))
    if (line["ev"] == "open_url") traced.push_back(line["url"]);
  EXPECT_EQ(traced, expected);
}

// Restores PATH when the test ends.
struct PathOverride {
  std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit PathOverride(const std::string& path) { setenv("PATH", path.c_str(), 1); }
  ~PathOverride() { setenv("PATH", old.c_str(), 1); }
};

bool NoChildLeft() {
  siginfo_t info{};
  // WNOWAIT looks without reaping: the opener must have done that itself.
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

TEST(DesktopUrlOpener, AWindowRunHandsTheLinkToXdgOpenAsOneArgumentAndReapsIt) {
  testsupport::TempDir dir;
  std::string out = dir.File("argument");
  testsupport::WriteFile(dir.File("xdg-open"), "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + ".tmp'\nmv '" + out +
                                                   ".tmp' '" + out + "'\n");
  chmod(dir.File("xdg-open").c_str(), 0755);
  PathOverride path(dir.path() + ":/usr/bin:/bin");

  // Shell syntax in a link stays text: no shell ever reads it.
  const std::string link = "https://example.com/?a=1;touch${IFS}" + dir.File("pwned") + "&b=$(id)";
  DesktopUrlOpener opener(/*headless=*/false);
  ASSERT_TRUE(opener.Open(link));

  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(std::filesystem::exists(out) && NoChildLeft()) && std::chrono::steady_clock::now() < until) {
    opener.LateFrame(0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(testsupport::ReadFile(out), "1|" + link);
  EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
  EXPECT_TRUE(NoChildLeft());
}

}  // namespace
