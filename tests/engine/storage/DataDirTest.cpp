/*
 * Checks how the data directory is chosen and where the preferences file sits in it. Each table
 * row sets or clears two environment variables through scope objects and compares the resolved
 * path. Their destructors restore the old values before the next row, so rows do not affect one
 * another. The flag is used as given, while the directories taken from the environment get a
 * suffix.
 */
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for the scope of a test case.
class EnvScope {
 public:
  EnvScope(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied at once, because a later setenv may invalidate the pointer getenv returned; null
    // means the variable was unset.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvScope() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DataDir, FlagThenXdgThenHome) {
  struct Case {
    std::string flag;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/run1", "/x", "/h", "/tmp/run1"},
      {"", "/x/data", "/h", "/x/data/filch"},
      {"", "", "/h", "/h/.local/share/filch"},
      {"", std::nullopt, "/home/p", "/home/p/.local/share/filch"},
      {"", "relative/dir", "/h", "/h/.local/share/filch"},  // a relative XDG path is ignored
  };
  for (const Case& c : cases) {
    EnvScope xdg("XDG_DATA_HOME", c.xdg);
    EnvScope home("HOME", c.home);
    EXPECT_EQ(engine::ResolveDataDir(c.flag), c.expected) << c.flag << " " << c.xdg.value_or("-");
  }
}

TEST(DataDir, PrefsFileLivesInTheDataDir) {
  EXPECT_EQ(engine::PrefsPath("/d/filch"), "/d/filch/prefs.sqlite");
  EXPECT_EQ(engine::PrefsPath("/d/filch/"), "/d/filch/prefs.sqlite");
}

}  // namespace
