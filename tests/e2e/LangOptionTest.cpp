// --lang CODE starts the game in a language, as if the player had chosen it.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LangOption, StoresTheLanguageAndMarksTheFirstChoiceMade) {
  testsupport::TempDir d;
  auto r = testsupport::Run({FILCH_EXE, "--data-dir", d.File("data"), "--lang", "jp", "--dump-prefs"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto prefs = nlohmann::json::parse(r.out);
  EXPECT_EQ(prefs["Language"], "jp");
  EXPECT_EQ(prefs["FirstLang"], 1);
}

TEST(LangOption, ALanguageOutsideTheTableIsAUsageError) {
  for (const char* code : {"xx", "EN", "../en", ""}) {
    testsupport::TempDir d;
    auto r = testsupport::Run({FILCH_EXE, "--data-dir", d.File("data"), "--lang", code, "--dump-prefs"});
    EXPECT_EQ(r.exitCode, 2) << code;
    EXPECT_NE(r.err.find("--lang"), std::string::npos) << r.err;
  }
}

}  // namespace
