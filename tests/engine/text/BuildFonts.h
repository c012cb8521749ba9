// The fonts of the build's assets folder, for the text tests.
#pragma once

#include "engine/text/FontLibrary.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

class BuildFonts : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts.Init(testsupport::AssetsDir())) << testsupport::AssetsDir(); }
  engine::FontLibrary fonts;
};
