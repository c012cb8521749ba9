/*
 * Checks that trace lines are stamped relative to a chosen origin and that log messages land in
 * the same file as emitted events.
 */
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// With the origin set below, rt is 12.5 - 2.5 = 10, t is 10 - 1 = 9 and frame is 40 - 10 = 30.
engine::TraceStamp FixedClock() { return {12.5, 10.0, 40}; }

TEST(Trace, StampsLinesFromTheOriginAndCarriesLogLines) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::Trace::Open(dir.File("t.jsonl")));
  engine::Trace::SetClock(&FixedClock);
  engine::Trace::SetOrigin(2.5, 1.0, 10);
  engine::Log::Warning("careful");
  engine::Trace::Emit("scene", {{"index", 1}, {"name", "Main"}});
  engine::Trace::Close();
  // Clock and origin are shared by the whole process and would otherwise carry over into later
  // tests.
  engine::Trace::SetClock(nullptr);
  engine::Trace::SetOrigin(0, 0, 0);

  auto lines = testsupport::ReadJsonLines(dir.File("t.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["ev"], "log");
  EXPECT_EQ(lines[0]["level"], "warning");
  EXPECT_EQ(lines[0]["msg"], "careful");
  EXPECT_DOUBLE_EQ(lines[1]["rt"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(lines[1]["t"].get<double>(), 9.0);
  EXPECT_EQ(lines[1]["frame"], 30);
  EXPECT_EQ(lines[1]["name"], "Main");
}

}  // namespace
