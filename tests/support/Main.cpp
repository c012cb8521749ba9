// Test entry point: quiet engine log on stderr unless a test fails and asks for it.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
