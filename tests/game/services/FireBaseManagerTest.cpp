/*
 * Checks how the manager names, delays and sends analytics events, and how it takes remote values
 * into the preference store. Most tests build a Rig, call the manager, run frames of 1/60 s and
 * read back the lines that the analytics module wrote to a file in a temporary directory. Remote
 * fetches end in a fake network that answers only when a test tells it to. The copy of remote
 * values is also tested without an engine, through a plain lookup function. The preference store
 * is a global pointer, so whoever sets it must clear it before the store is destroyed.
 */
#include "game/services/FireBaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceConfig.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefKeys.h"
#include "tests/engine/platform/FakeNetwork.h"
#include "tests/engine/storage/TraceCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

using game::FireBaseManager;

// One engine with the analytics and remote-configuration back ends, a network the test answers,
// a store in memory and the manager on its object.
struct Rig {
  // The store and the service settings are in place before the modules and the manager are made,
  // so they are there whenever these read them. With init false, Init is not called and the
  // manager stays not ready, which the timeout test needs.
  explicit Rig(bool init = true) {
    engine::SetPrefs(store.get());
    e.assetsDir = testsupport::AssetsDir();
    engine::ServiceConfig services;
    services.remoteConfigUrl = "http://127.0.0.1:1/config";
    services.interstitialAdUnitId = "inter-unit";
    services.rewardedAdUnitId = "reward-unit";
    services.mediationPlatform = "TestMediation";
    engine::SetServices(services);
    e.AdoptModule(std::make_unique<engine::AnalyticsModule>(dir.File("data")));
    e.AdoptModule(std::make_unique<engine::RemoteConfigModule>());
    manager = e.CreateGameObject("FireBaseManager")->AddComponent<FireBaseManager>();
    if (init) manager->Init();
  }
  // This body runs before the members are destroyed, so the global pointer is cleared while the
  // store still exists.
  ~Rig() { engine::SetPrefs(nullptr); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  // Reads the whole file again on each call, so a test can compare what was sent before and after
  // some frames.
  std::vector<nlohmann::json> Sent() const { return testsupport::ReadJsonLines(dir.File("data/analytics.jsonl")); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& l : Sent()) out.push_back(l["name"]);
    return out;
  }

  // The order of the members matters. The directory is destroyed last, after the engine whose
  // analytics module writes into it, and the fake network comes after the engine because its
  // initializer calls into it. That also puts the network in the engine before the constructor
  // body adds the other modules.
  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store = engine::MakeMemoryPrefStore();
  engine::Engine e;
  platformtest::FakeNetwork& net = e.AdoptModule(std::make_unique<platformtest::FakeNetwork>());
  FireBaseManager* manager = nullptr;
};

// The rows sit on both sides of 10 and 100, where the number of leading zeros changes.
TEST(FireBaseManager, GetLevelPadsToThreeDigits) {
  const std::pair<int, const char*> rows[] = {{7, "007"}, {42, "042"}, {123, "123"}, {9, "009"}, {10, "010"},
                                              {99, "099"}, {100, "100"}};
  for (const auto& [level, text] : rows) EXPECT_EQ(FireBaseManager::GetLevel(level), text) << level;
}

// The calls take the level first and the mode second, while the name has the mode first: (42, 2)
// gives RANDOM_LEVEL_2_042. The 70 frames are about 1.17 s, enough for the one second an event
// waits.
TEST(FireBaseManager, LevelStartsAreNamedByModeNumberAndLevel) {
  Rig rig;
  rig.Frames(2);
  rig.manager->LogLevel(5, 0);
  rig.manager->LogLevelRandom(42, 2);
  rig.Frames(70);
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"LEVEL_0_005", "RANDOM_LEVEL_2_042"}));
}

// Both frame counts are measured from the start of the run. The first row brackets one second with
// 58 and 62 frames, the second brackets five seconds with 294 and 306. In the second row isReady
// is still false at the end, so it was the timeout that let the event go.
TEST(FireBaseManager, AnEventLeavesAfterOneSecondAndAtMostFiveWhenTheServiceIsNeverReady) {
  struct Row {
    const char* name;
    bool init;           // the dependency check runs and passes on the next frame
    int framesBefore;    // still unsent after these
    int framesAfter;     // sent after these
  };
  for (const Row& row : {Row{"ready at once", true, 58, 62}, Row{"never ready", false, 5 * 60 - 6, 5 * 60 + 6}}) {
    Rig rig(row.init);
    rig.manager->LogEvent("LEVEL_0_001");  // in the first frame of the run
    rig.Frames(row.framesBefore);
    EXPECT_TRUE(rig.Sent().empty()) << row.name;
    rig.Frames(row.framesAfter - row.framesBefore);
    EXPECT_EQ(rig.Names(), std::vector<std::string>{"LEVEL_0_001"}) << row.name;
    EXPECT_EQ(rig.manager->isReady, row.init) << row.name;
  }
}

// The name has 42 characters, so the last two are cut. Both events are still sent; only the
// repeated warning is held back. The once-only memory outlives a Rig and is cleared first, so that
// an earlier warning cannot silence this one.
TEST(FireBaseManager, ANameTooLongForTheServiceIsCutToFortyWithOneWarning) {
  engine::Log::ResetWarnOnce();
  storagetest::TraceCapture trace;
  Rig rig;
  const std::string name = "NEWCHALLENGEPANEL_Mode1_CONTINUENORMALMODE";
  rig.manager->LogEvent(name);
  rig.manager->LogEvent(name);
  rig.Frames(70);
  EXPECT_EQ(rig.Names(), std::vector<std::string>(2, name.substr(0, 40)));
  // The search is for the uncut name, so the warning has to quote what the caller passed.
  int warnings = 0;
  for (const auto& l : trace.Lines("log"))
    warnings += l["level"] == "warning" && l["msg"].get<std::string>().find(name) != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// No frame is run before the file is read, which proves the event skips the wait. The parameters
// are compared as raw text because a parsed nlohmann::json object sorts its keys and would hide a
// change of order. The unit id may only choose the readable name, here "rewarded", and must not
// appear in the file.
TEST(FireBaseManager, APaidImpressionIsSentAtOnceWithItsSixParametersAndNoUnitId) {
  Rig rig;
  rig.manager->OnPaidEvent("ignored", {.adUnitId = "reward-unit", .networkName = "TestNetwork",
                                       .placement = "Rewarded", .revenue = 0.0125});
  const auto sent = rig.Sent();
  ASSERT_EQ(sent.size(), 1u) << "no 1 s wait for impressions";
  EXPECT_EQ(sent[0]["name"], "ad_impression");
  // In the order the service gets them.
  EXPECT_NE(testsupport::ReadFile(rig.dir.File("data/analytics.jsonl")).find(R"("params":{"ad_platform":"TestMediation","ad_source":"TestNetwork",)"
                                      R"("ad_unit_name":"rewarded","ad_format":"Rewarded","value":0.0125,)"
                                      R"("currency":"USD"})"),
            std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(rig.dir.File("data/analytics.jsonl")).find("reward-unit"), std::string::npos);
}

// NaN needs its own row because it is neither below nor above zero, so a plain test for negative
// amounts would let it through.
TEST(FireBaseManager, AnImpressionWhoseRevenueIsNoAmountIsDroppedWithAWarning) {
  for (double revenue : {std::nan(""), std::numeric_limits<double>::infinity(), -0.01}) {
    storagetest::TraceCapture trace;
    Rig rig;
    rig.manager->OnPaidEvent("", {.adUnitId = "inter-unit", .networkName = "N", .placement = "P", .revenue = revenue});
    EXPECT_TRUE(rig.Sent().empty()) << revenue;
    bool warned = false;
    for (const auto& l : trace.Lines("log")) warned = warned || l["level"] == "warning";
    EXPECT_TRUE(warned) << revenue;
  }
}

// The copy into the store, one bad value at a time over a set of good ones.
TEST(FireBaseManager, TheRemoteCopyStoresGoodValuesAndStopsAtTheFirstBadOne) {
  // The spaces in AdSetting_time_normal are deliberate: the stored text must come out without
  // them. The empty level_remote3 is followed by one more key, which must still be copied.
  const std::map<std::string, std::string> good = {
      {"AdSetting_time_reward", "20"},   {"AdSetting_time_normal", " 30, 40,50 ,60,70"},
      {"AdSetting_play", "4,3,3,2,2"},   {"AdSetting_level", "5,20,40,80"},
      {"level_show_rate", "7"},          {"level_remote", "1"},
      {"level_remote2", "0"},            {"level_remote3", ""},
      {"level_remote4", "0"}};
  // The sequence in which the copy handles the keys; the expectations below depend on it, because
  // a bad value also blocks the keys after it.
  const char* order[] = {"AdSetting_time_reward", "AdSetting_time_normal", "AdSetting_play", "AdSetting_level",
                         "level_show_rate", "level_remote", "level_remote2", "level_remote3", "level_remote4"};
  struct Row {
    const char* key;  // the key given `value`; nullptr: every value good
    const char* value;
  };
  // A row replaces one good value. The refused ones include a number out of range, a list of only
  // three entries, a negative entry, a list of zeros, text that is no number and level bounds that
  // repeat.
  const Row rows[] = {
      {nullptr, ""},
      {"AdSetting_play", ""},  // empty: the stored rule stays, the copy goes on
      {"AdSetting_time_reward", "3601"},
      {"AdSetting_time_normal", "45,45,50"},
      {"AdSetting_time_normal", "45,-1,50,55"},
      {"AdSetting_play", "0,0,0,0"},
      {"AdSetting_play", "3,2,x,2"},
      {"AdSetting_level", "3,15,15,60"},
      {"level_show_rate", "seven"},
      {"level_show_rate", "0"},
      {"level_show_rate", "21"},
      {"level_remote", "2"},
      {"level_remote2", "1"},  // no such folder in this build
  };
  // With 20 main levels a show rate of 21 is just too high. Only the first remote folder exists,
  // so level_remote may be 1 but level_remote2 may not.
  const game::FireBaseManager::RemoteLimits limits{.mainLevels = 20, .remoteFolders = {true, false, false, false}};
  // Must match the three values put into the store inside the loop.
  const std::map<std::string, std::string> stored = {{"AdSetting_time_normal", "1,1,1,1"}, {"AdSetting_play", "9,9,9,9"},
                                                     {"level_remote", "0"}};
  const std::map<std::string, std::string> expectedText = {{"AdSetting_time_normal", "30,40,50,60,70"}};
  for (const Row& row : rows) {
    const std::string label = row.key ? std::string(row.key) + "=" + row.value : "all good";
    storagetest::TraceCapture trace;
    auto store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    store->SetString("AdSetting_time_normal", "1,1,1,1");
    store->SetString("AdSetting_play", "9,9,9,9");
    store->SetInt("level_remote", 0);
    std::map<std::string, std::string> served = good;
    if (row.key) served[row.key] = row.value;
    const bool empty = row.key && std::string(row.value).empty();
    const bool ok = FireBaseManager::CopyRemoteValues(
        [&served](const std::string& key) { return served.count(key) ? served.at(key) : std::string(); }, limits);
    // An empty value counts as success and logs no error, while a bad one gives false and exactly
    // one error.
    EXPECT_EQ(ok, !row.key || empty) << label;
    EXPECT_EQ(trace.Errors().size(), ok ? 0u : 1u) << label;
    bool reached = false;  // the bad key and every key after it
    // For "3,2,x,2" in AdSetting_play, the two time keys before it get the served values,
    // AdSetting_play keeps 9,9,9,9, and level_remote keeps 0 although 1 was served.
    for (const char* key : order) {
      const std::string k = key;
      if (row.key && k == row.key && !empty) reached = true;
      // The three lists are stored as text and the other keys as integers, so each is read back
      // with the matching getter. Get comes first to tell an absent key from a stored one.
      const bool isList = k.rfind("AdSetting_", 0) == 0 && k != "AdSetting_time_reward";
      const std::string want = served.at(k);
      std::string now;
      if (auto v = store->Get(k)) now = isList ? store->GetString(k) : std::to_string(store->GetInt(k));
      if (reached || want.empty()) {
        const std::string before = stored.count(k) ? stored.at(k) : "";
        EXPECT_EQ(now, before) << label << ": " << k << " keeps what was stored";
      } else {
        EXPECT_EQ(now, expectedText.count(k) ? expectedText.at(k) : want) << label << ": " << k;
      }
    }
    // The store is local to this pass of the loop, so the global pointer must not outlast it.
    engine::SetPrefs(nullptr);
  }
}

// The old rate of 9 is stored before the first frame, so only a served value can replace it. The
// 600 frames give a silent server ten seconds, after which the status is still NoFetchYet rather
// than Failure.
TEST(FireBaseManager, ServedValuesReachTheStoreAndAFailedOrSilentFetchKeepsWhatWasStored) {
  struct Row {
    const char* name;
    int status;  // 0: the server never answers
    const char* body;
    int32_t showRate;
  };
  for (const Row& row : {Row{"served", 200, R"({"level_show_rate": "3"})", 3}, Row{"server error", 500, "{}", 9},
                         Row{"never answers", 0, "", 9}}) {
    Rig rig;
    rig.store->SetInt("level_show_rate", 9);
    rig.Frames(3);
    // An assertion, because the lines below index the first transfer.
    ASSERT_EQ(rig.net.transfers.size(), 1u) << row.name << ": fetched once the service is ready";
    EXPECT_EQ(rig.net.transfers[0]->url, "http://127.0.0.1:1/config");
    if (row.status) rig.net.transfers[0]->Answer(row.status, row.body);
    rig.Frames(600);
    EXPECT_EQ(rig.store->GetInt("level_show_rate"), row.showRate) << row.name;
    EXPECT_EQ(rig.manager->check, row.status == 200) << row.name;
    EXPECT_EQ(rig.manager->result, row.status == 200   ? engine::FetchStatus::Success
                                   : row.status == 0 ? engine::FetchStatus::NoFetchYet
                                                     : engine::FetchStatus::Failure)
        << row.name;
  }
}

}  // namespace
