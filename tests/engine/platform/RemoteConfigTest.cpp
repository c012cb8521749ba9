/*
 * Drives remote configuration from the answer's text to the values a game reads. A fetch creates a
 * transfer that the test finishes by hand, the next engine frame reports the outcome to the
 * callback, and a separate activation, also completed on a frame, makes the values readable. The
 * order is therefore fetch, answer, frame, activate, frame. Refusals, bad answers, an empty
 * address and an engine without a network take the failing paths.
 */
#include "engine/platform/RemoteConfig.h"

#include "engine/core/Engine.h"
#include "tests/engine/platform/FakeNetwork.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::FetchStatus;
using engine::RemoteConfigModule;

TEST(RemoteConfig, AnswerBodiesAreOneObjectOfTexts) {
  struct Row {
    const char* body;
    bool ok;
    const char* showRate;  // the value read back for "level_show_rate"
  };
  // A number is read back as text, so 7 and "7" give the same value. An empty object is valid, but
  // an array or a nested object is refused.
  const Row rows[] = {
      {R"({"level_show_rate": "7", "AdSetting_play": "3,2,2,2"})", true, "7"},
      {R"({"level_show_rate": 7})", true, "7"},
      {R"({})", true, ""},
      {R"(["7"])", false, ""},
      {R"({"level_show_rate": {"v": 7}})", false, ""},
      {"not json", false, ""},
  };
  for (const Row& row : rows) {
    std::map<std::string, std::string> values;
    std::string error;
    EXPECT_EQ(RemoteConfigModule::ParseValues(row.body, values, error), row.ok) << row.body;
    EXPECT_EQ(row.ok, error.empty()) << row.body;
    // Indexing adds an empty text for a missing key, which is why rows without a value expect "".
    EXPECT_EQ(values["level_show_rate"], row.showRate) << row.body;
  }
}

// The engine is declared first because the members below are built from it in order; it owns both
// modules, and the references last as long as it does.
struct Rig {
  engine::Engine e;
  platformtest::FakeNetwork& net = e.AdoptModule(std::make_unique<platformtest::FakeNetwork>());
  RemoteConfigModule& remote = e.AdoptModule(std::make_unique<RemoteConfigModule>());
  std::optional<FetchStatus> heard;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  bool Fetch(const std::string& url) {
    // The callback writes into this rig, so the rig must stay in place until the fetch has ended.
    return remote.Fetch(url, [this](FetchStatus s) { heard = s; });
  }
};

TEST(RemoteConfig, FetchedValuesBecomeActiveOnlyOnceActivated) {
  Rig rig;
  rig.Frames(1);
  ASSERT_TRUE(rig.Fetch("http://127.0.0.1:8080/config"));
  ASSERT_EQ(rig.net.transfers.size(), 1u);
  const auto& t = *rig.net.transfers[0];
  EXPECT_EQ(t.url, "http://127.0.0.1:8080/config");
  EXPECT_TRUE(t.options.keepBody);
  EXPECT_EQ(t.options.connectTimeoutSeconds, RemoteConfigModule::kConnectTimeoutSeconds);
  EXPECT_EQ(t.options.totalTimeoutSeconds, RemoteConfigModule::kTotalTimeoutSeconds);
  EXPECT_EQ(rig.remote.lastFetchStatus(), FetchStatus::Pending);

  rig.net.transfers[0]->Answer(200, R"({"level_show_rate": "7"})");
  rig.Frames(1);
  EXPECT_EQ(rig.heard, FetchStatus::Success);
  EXPECT_EQ(rig.remote.GetString("level_show_rate"), "") << "fetched, not yet active";

  // Empty means the callback has not run, which a plain bool could not tell from "nothing
  // changed".
  std::optional<bool> activated;
  rig.remote.Activate([&activated](bool changed) { activated = changed; });
  EXPECT_FALSE(activated) << "activation completes on a later frame";
  rig.Frames(1);
  EXPECT_EQ(activated, true);
  EXPECT_EQ(rig.remote.GetString("level_show_rate"), "7");
}

TEST(RemoteConfig, ARefusedOrBrokenAnswerIsAFailureAndAnEmptyAddressFetchesNothing) {
  struct Row {
    const char* name;
    long status;
    const char* body;
    const char* refusal;  // the network's own error, or none
  };
  const Row rows[] = {
      {"refused address", 0, "", "refused: 10.0.0.1 is not a loopback address"},
      {"server error", 500, "{}", nullptr},
      {"not an object", 200, "[1]", nullptr},
  };
  for (const Row& row : rows) {
    Rig rig;
    rig.Frames(1);
    ASSERT_TRUE(rig.Fetch("http://127.0.0.1:1/config"));
    // A row with a refusal ends without any HTTP status; the others get an answer that must be
    // rejected for its status or its body.
    if (row.refusal) rig.net.transfers[0]->Fail(row.refusal);
    else rig.net.transfers[0]->Answer(row.status, row.body);
    rig.Frames(1);
    EXPECT_EQ(rig.heard, FetchStatus::Failure) << row.name;
    EXPECT_FALSE(rig.remote.lastFetchError().empty()) << row.name;
  }
  Rig rig;
  // The refusal is the return value alone: even after two frames no callback has come and no
  // transfer was made.
  EXPECT_FALSE(rig.Fetch(""));
  rig.Frames(2);
  EXPECT_TRUE(rig.net.transfers.empty());
  EXPECT_FALSE(rig.heard);
  EXPECT_EQ(rig.remote.lastFetchStatus(), FetchStatus::NoFetchYet);
}

TEST(RemoteConfig, WithoutANetworkTheFetchFailsOnTheNextFrame) {
  engine::Engine e;
  auto& remote = e.AdoptModule(std::make_unique<RemoteConfigModule>());
  std::optional<FetchStatus> heard;
  // The fetch is accepted even so, and the failure arrives through the callback on a frame, not
  // inside the call.
  ASSERT_TRUE(remote.Fetch("http://127.0.0.1:1/", [&heard](FetchStatus s) { heard = s; }));
  EXPECT_FALSE(heard);
  e.Frame(1.0 / 60);
  EXPECT_EQ(heard, FetchStatus::Failure);
}

}  // namespace
