/*
 * Checks the adjustable wall clock, which reports whole seconds from either a set moment or the
 * system time, plus any moves. Tests drive it through fake time sources held in globals, because
 * the source is a plain function pointer that cannot capture state.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

namespace WallClock = engine::WallClock;
using engine::DateTime;

double g_fakeReal = 0;
double FakeReal() { return g_fakeReal; }
double g_otherReal = 0;
double OtherReal() { return g_otherReal; }

class WallClockTest : public testing::Test {
 protected:
  void SetUp() override {
    g_fakeReal = 100.0;
    WallClock::SetRealTimeSource(&FakeReal);
  }
  // The clock's state is global, so it is put back here; otherwise later tests would read the fake
  // source.
  void TearDown() override {
    WallClock::SetRealTimeSource(nullptr);
    WallClock::UseSystem();
  }
  const DateTime start_{1709647629};
};

TEST_F(WallClockTest, SetClockRunsOnWithSimulatedTimeAndMoves) {
  WallClock::Set(start_);
  EXPECT_EQ(WallClock::Now(), start_);
  g_fakeReal += 2.7;
  EXPECT_EQ(WallClock::Now() - start_, 2);  // whole seconds, truncated
  WallClock::Advance(26 * 3600);
  EXPECT_EQ(WallClock::Now() - start_, 26 * 3600 + 2);
  // Fractions of the source and of moves add up before truncation.
  WallClock::Advance(0.2);
  g_fakeReal += 0.1;
  // The fractions are kept between reads: 2.7 + 0.2 + 0.1 gives 3 seconds on top of the 26 hours.
  EXPECT_EQ(WallClock::Now() - start_, 26 * 3600 + 3);
  WallClock::Advance(-2 * 86400.0);
  EXPECT_EQ(WallClock::Now() - start_, 26 * 3600 + 3 - 2 * 86400);
  // Setting again starts over from the new moment.
  WallClock::Set(start_);
  EXPECT_EQ(WallClock::Now(), start_);
}

TEST_F(WallClockTest, ChangingTheRealTimeSourceKeepsTheReadingContinuous) {
  WallClock::Set(start_);
  g_fakeReal += 5;
  g_otherReal = 9000;
  WallClock::SetRealTimeSource(&OtherReal);
  // The jump from 105 to 9000 between the sources must not show; only growth after the switch
  // counts.
  EXPECT_EQ(WallClock::Now() - start_, 5);
  g_otherReal += 3;
  g_fakeReal += 100;  // no longer drives the clock
  EXPECT_EQ(WallClock::Now() - start_, 8);
}

TEST_F(WallClockTest, SystemClockPlusMoves) {
  WallClock::Set(start_);
  WallClock::UseSystem();
  const int64_t system = static_cast<int64_t>(std::time(nullptr));
  // The two clocks are read at slightly different moments, hence the tolerance.
  EXPECT_NEAR(static_cast<double>(WallClock::Now().epochSeconds), static_cast<double>(system), 2.0);
  WallClock::Advance(3600);
  EXPECT_NEAR(static_cast<double>(WallClock::Now().epochSeconds), static_cast<double>(system + 3600), 2.0);
}

}  // namespace
