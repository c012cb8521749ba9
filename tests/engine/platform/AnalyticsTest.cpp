/*
 * Checks the analytics module's two outputs, a line in analytics.jsonl under its data folder and a
 * record in the engine trace, and the dependency check that reports whether that folder can be
 * used. Send does its work inside the call, so those tests run no frames; the dependency check
 * answers through a callback and needs the module adopted by an engine whose frames are run.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using engine::AnalyticsDependency;
using engine::AnalyticsModule;

TEST(Analytics, TheDependencyCheckAnswersOnALaterFrameAvailableOnlyWhereTheFolderTakesTheFile) {
  testsupport::TempDir d;
  // A regular file cannot have a folder beneath it, so the second row's path can never be created,
  // whatever rights the test runs with.
  testsupport::WriteFile(d.File("plain-file"), "x");
  struct Row {
    std::string dataDir;
    AnalyticsDependency expected;
  };
  for (const Row& row : {Row{d.File("data"), AnalyticsDependency::Available},
                         Row{d.File("plain-file") + "/data", AnalyticsDependency::UnavailableOther}}) {
    engine::Engine e;
    auto& analytics = e.AdoptModule(std::make_unique<AnalyticsModule>(row.dataDir));
    e.Frame(1.0 / 60);
    // Empty until the callback runs, which tells "no answer yet" apart from either answer.
    std::optional<AnalyticsDependency> answer;
    analytics.CheckDependencies([&answer](AnalyticsDependency s) { answer = s; });
    EXPECT_FALSE(answer) << "never inside the call";
    e.Frame(1.0 / 60);
    ASSERT_TRUE(answer) << row.dataDir;
    EXPECT_EQ(*answer, row.expected) << row.dataDir;
  }
}

TEST(Analytics, EachEventIsOneLineOnDiskAtOnceAndATraceRecord) {
  storagetest::TraceCapture trace;
  testsupport::TempDir d;
  engine::Engine e;
  // The clock is shared by the whole process: it is fixed here so the file's text can be compared
  // exactly, and handed back to the system at the end.
  engine::WallClock::Set(*engine::DateTime::ParseLocalText("2024-03-05T12:00:00"));
  AnalyticsModule analytics(d.File("data"));
  ASSERT_TRUE(analytics.Send("LEVEL_0_001"));
  // An ordered object keeps value before currency as inserted; the plain json type would sort the
  // keys and change the line.
  nlohmann::ordered_json params;
  params["value"] = 0.25;
  params["currency"] = "USD";
  ASSERT_TRUE(analytics.Send("ad_impression", params));

  // Read while the module still holds the file open: what a killed process leaves.
  EXPECT_EQ(testsupport::ReadFile(d.File("data/analytics.jsonl")),
            "{\"t\":\"2024-03-05T12:00:00\",\"name\":\"LEVEL_0_001\",\"params\":{}}\n"
            "{\"t\":\"2024-03-05T12:00:00\",\"name\":\"ad_impression\",\"params\":{\"value\":0.25,\"currency\":\"USD\"}}\n");
  const auto lines = trace.Lines("analytics");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "ad_impression");
  EXPECT_EQ(lines[1]["params"]["currency"], "USD");
  engine::WallClock::UseSystem();
}

// Of the five sends only the one cut to 40 characters gets through. The two errors are for the
// long name, reported once for two tries, and for the empty one; being switched off is not an
// error.
TEST(Analytics, NamesTheServiceWouldRefuseAndCollectionOffSendNothing) {
  storagetest::TraceCapture trace;
  testsupport::TempDir d;
  engine::Engine e;
  AnalyticsModule analytics(d.File("data"));
  // 42 characters, a little over the limit, which the assertion below confirms before the refusals
  // are tested.
  const std::string tooLong = "NEWCHALLENGEPANEL_Mode1_CONTINUENORMALMODE";
  ASSERT_GT(tooLong.size(), AnalyticsModule::kMaxEventNameLength);
  EXPECT_FALSE(analytics.Send(tooLong));
  EXPECT_FALSE(analytics.Send(tooLong));
  EXPECT_FALSE(analytics.Send(""));
  EXPECT_TRUE(analytics.Send(tooLong.substr(0, 40)));
  analytics.SetCollectionEnabled(false);
  EXPECT_FALSE(analytics.Send("LEVEL_0_001"));

  EXPECT_EQ(trace.Lines("analytics").size(), 1u);
  EXPECT_EQ(trace.Errors().size(), 2u) << "one error per refused name, however often it comes";
  EXPECT_EQ(testsupport::ReadJsonLines(d.File("data/analytics.jsonl")).size(), 1u);
}

TEST(Analytics, AFailedWriteIsLoggedOnceAndTheGameGoesOn) {
  storagetest::TraceCapture trace;
  testsupport::TempDir d;
  // Made by hand because the link needs an existing folder to stand in.
  std::filesystem::create_directories(d.File("data"));
  // A disk that is full from the first byte.
  std::filesystem::create_symlink("/dev/full", d.File("data/analytics.jsonl"));
  engine::Engine e;
  AnalyticsModule analytics(d.File("data"));
  // True although nothing reaches the disk: the result says the event was accepted, and the trace
  // still gets both records.
  EXPECT_TRUE(analytics.Send("LEVEL_0_001"));
  EXPECT_TRUE(analytics.Send("LEVEL_0_002"));
  EXPECT_EQ(trace.Lines("analytics").size(), 2u);
  ASSERT_EQ(trace.Errors().size(), 1u);
  EXPECT_NE(trace.Errors()[0].find("cannot be written"), std::string::npos) << trace.Errors()[0];
}

}  // namespace
