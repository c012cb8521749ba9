// The store tests' clock: UTC, held still at one moment, so a slow (sanitizer) run never crosses
// into the next second between two opens and the moved-aside names come out the same.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

class HeldClockTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    engine::WallClock::SetRealTimeSource(+[] { return 0.0; });
    engine::WallClock::Set(*engine::DateTime::ParseLocalText("2024-03-05T14:07:09"));
  }
  void TearDown() override {
    engine::WallClock::SetRealTimeSource(nullptr);
    engine::WallClock::UseSystem();
  }
};
