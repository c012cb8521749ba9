// The executable laid out as the package installs it (<prefix>/bin/filch with its assets in
// <prefix>/share/filch) finds its assets without --assets; a build tree keeps its own.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

// A prefix holding a copy of the game's executable (a symlink would resolve back to the build
// tree) and, per the case, its assets beside it, in share/filch, or both.
struct Prefix {
  TempDir dir;
  std::string bin = dir.File("bin/filch");

  Prefix() {
    fs::create_directories(dir.File("bin"));
    fs::copy_file(FILCH_EXE, bin);
  }
  void AssetsAt(const std::string& where) {
    fs::create_directories(fs::path(dir.File(where)).parent_path());
    fs::create_directory_symlink(testsupport::AssetsDir(), dir.File(where));
  }
  // Assets with one level file of its own, told apart from the build's by its level number.
  void MarkedAssetsAt(const std::string& where, int level) {
    fs::copy(testsupport::AssetsDir(), dir.File(where), fs::copy_options::recursive);
    fs::copy_file(testsupport::AssetsDir() + "/levels/Mode0/Level 1.json",
                  dir.File(where) + "/levels/Mode0/Level " + std::to_string(level) + ".json",
                  fs::copy_options::overwrite_existing);
  }
};

testsupport::ProcessResult PlayLevel(const Prefix& p, int level, const std::string& trace) {
  return testsupport::Run({p.bin, "--headless", "--data-dir", p.dir.File("data"), "--level",
                           "Mode0:" + std::to_string(level), "--run-for", "3", "--trace", trace});
}

bool LevelWasSetUp(const std::string& trace, int level) {
  for (const auto& l : testsupport::ReadJsonLines(trace))
    if (l["ev"] == "level_setup" && l["level"] == level) return true;
  return false;
}

TEST(InstalledLayout, AnInstalledExecutableFindsItsAssetsInShare) {
  Prefix p;
  p.AssetsAt("share/filch");
  auto r = PlayLevel(p, 1, p.dir.File("t.jsonl"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(LevelWasSetUp(p.dir.File("t.jsonl"), 1));

  auto v = testsupport::Run({p.bin, "--version"});
  EXPECT_EQ(v.exitCode, 0) << v.err;
  EXPECT_EQ(v.out, std::string("filch ") + FILCH_VERSION + "\n");
}

TEST(InstalledLayout, AssetsBesideTheExecutableWinOverAnInstalledCopy) {
  // Only the copy beside the executable has a level 100000; the one in share/filch does not.
  Prefix p;
  p.MarkedAssetsAt("bin/assets", 100000);
  p.AssetsAt("share/filch");
  auto r = PlayLevel(p, 100000, p.dir.File("t.jsonl"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(LevelWasSetUp(p.dir.File("t.jsonl"), 100000));
}

TEST(InstalledLayout, WithNoAssetsAnywhereTheErrorNamesTheBuildTreesPlace) {
  Prefix p;
  auto r = PlayLevel(p, 1, p.dir.File("t.jsonl"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("the assets folder " + p.dir.File("bin/assets") + " is missing"), std::string::npos) << r.err;
}

}  // namespace
