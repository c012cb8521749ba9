// game_store_ops ROW STORE KILL_AT: runs the row's operations of the game's stored changes against
// the SQLite store at STORE, printing "ack N" once operation N has returned, and kills itself
// (SIGKILL) just before the KILL_AT-th write reaches the store (a set, a delete or a commit).
// game_store_ops ROW - 0 runs the row on a memory store and prints "state N <prefs>" before the
// first operation (N = 0) and after each one: the states a killed run may be found in.
// game_store_ops --rows lists the rows.
//
// To cover another change, add a row to kRows: seeds written together before counting starts, then the
// operations by name, each a call of the game code that makes the change.
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/HeartStock.h"
#include "game/economy/SpinPanel.h"
#include "game/economy/ShopButton.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::PrefStore;
using engine::PrefValue;

// Forwards to the real store and dies before the chosen write.
class KillingStore : public PrefStore {
 public:
  KillingStore(PrefStore& inner, long killAt) : inner_(inner), killAt_(killAt) {}
  void Arm() { armed_ = true; }

  int32_t GetInt(std::string_view k, int32_t d) override { return inner_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) override { return inner_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) override { return inner_.GetString(k, d); }
  bool HasKey(std::string_view k) override { return inner_.HasKey(k); }
  std::optional<PrefValue> Get(std::string_view k) override { return inner_.Get(k); }
  void SetInt(std::string_view k, int32_t v) override { Step(), inner_.SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { Step(), inner_.SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { Step(), inner_.SetString(k, v); }
  void DeleteKey(std::string_view k) override { Step(), inner_.DeleteKey(k); }
  void DeleteAll() override { Step(), inner_.DeleteAll(); }
  std::vector<engine::PrefEntry> All() override { return inner_.All(); }

 protected:
  void Begin() override { open_.push_back(std::make_unique<Transaction>(inner_)); }
  void CommitTop() override {
    Step();
    open_.back()->Commit();
    open_.pop_back();
  }
  void Rollback() override { open_.pop_back(); }

 private:
  void Step() {
    if (armed_ && killAt_ > 0 && ++steps_ == killAt_) raise(SIGKILL);
  }
  PrefStore& inner_;
  long killAt_;
  long steps_ = 0;
  bool armed_ = false;
  std::vector<std::unique_ptr<Transaction>> open_;
};

double g_real = 0;
double Real() { return g_real; }

// Every player has unlocked one level here: one-minute periods.
constexpr float kPeriod = 1;
int32_t g_hearts = 0;
bool Running() { return g_hearts < game::HeartStock::kMaxHeart; }

// The shipped week of hint gifts.
std::vector<game::RewardData> Gifts() {
  std::vector<game::RewardData> gifts;
  for (int amount : {1, 1, 2, 2, 3, 3, 5}) gifts.push_back({amount, game::Currency::Hint, {}, 0});
  return gifts;
}

const std::vector<std::pair<std::string, std::function<void()>>> kOps = {
    // A level finished (unlocked count, result strings, stars, IQ), and the coins the win panel pays.
    {"win1", [] { game::PrefInfo::RecordWin(1, game::GameMode::Mode0, 3, [](int) { return 1.5f; }); }},
    {"win2", [] { game::PrefInfo::RecordWin(2, game::GameMode::Mode0, 2, [](int) { return 2.0f; }); }},
    {"skip3", [] { game::PrefInfo::RecordSkip(3, game::GameMode::Mode0); }},
    {"pay30", [] { game::PrefInfo::SetCoin(game::CoinManager::SaturatingAdd(game::PrefInfo::GetCoin(), 30)); }},
    {"hint-1", [] { game::PrefInfo::SetHint(game::CoinManager::SaturatingAdd(game::PrefInfo::TotalHint(), -1)); }},
    {"load", [] { g_hearts = game::HeartStock::Load(engine::WallClock::Now(), kPeriod).heart; }},
    {"use", [] { if (g_hearts > 0) g_hearts = game::HeartStock::Use(g_hearts, engine::WallClock::Now()); }},
    {"add", [] { g_hearts = game::HeartStock::Add(g_hearts, 1, Running(), engine::WallClock::Now()); }},
    {"wait90s", [] { engine::WallClock::Advance(90); }},
    {"back10y", [] { engine::WallClock::Advance(-3650.0 * 86400); }},
    // A daily gift claimed (paid, stamped, the calendar moved on), if today's is still due.
    {"claim", [] { game::DailyRewardManager::StoreClaim(Gifts(), engine::WallClock::Now()); }},
    {"nextday", [] { engine::WallClock::Advance(86400); }},
    {"back1y", [] { engine::WallClock::Advance(-365.0 * 86400); }},
    // A wheel's prize: a free spin's stamp lands with it; an ad spin pays alone.
    {"spin-free-coins", [] { game::SpinPanel::StorePrize({200, game::Currency::Gold, {}, 0}, true, engine::WallClock::Now()); }},
    {"spin-free-skin", [] { game::SpinPanel::StorePrize({2, game::Currency::Skin, {}, 0}, true, engine::WallClock::Now()); }},
    {"spin-ad-gems", [] { game::SpinPanel::StorePrize({10, game::Currency::Gem, {}, 0}, false, engine::WallClock::Now()); }},
    // The skin shop: coins for a skin, and rewarded ads towards one.
    {"buy1", [] { game::ShopButton::Buy(1, 0, 500); }},
    {"buy3", [] { game::ShopButton::Buy(3, 0, 1000); }},
    {"ad2", [] { game::ShopButton::CountSkinAd(2, 0, 3); }},
};

struct Row {
  const char* name;
  std::vector<std::pair<const char*, PrefValue>> seeds;
  std::vector<const char*> ops;
};

const std::vector<Row> kRows = {
    {"hearts: spend all from new", {}, {"load", "use", "use", "use", "use", "use", "use"}},
    {"hearts: refill after an absence", {{"Heart", 1}, {"LastDieTime", "2024-03-05T12:37:30"}}, {"load", "use"}},
    {"hearts: ad hearts fill the stock", {{"Heart", 3}, {"LastDieTime", "2024-03-05T12:39:30"}},
     {"load", "add", "add", "use"}},
    {"hearts: clock back and forth", {{"Heart", 2}, {"LastDieTime", "2024-03-05T12:39:00"}},
     {"load", "back10y", "load", "use", "wait90s", "load"}},
    {"hearts: unreadable stamp", {{"Heart", 2}, {"LastDieTime", "soon"}}, {"load", "wait90s", "load", "add"}},
    {"levels and coins: wins, a skip, the pay", {{"Coin", 2147483600}}, {"win1", "pay30", "win2", "pay30", "skip3", "hint-1"}},
    {"daily: a week of claims from new, twice a day",
     {},
     {"claim", "claim", "nextday", "claim", "nextday", "claim", "nextday", "claim", "nextday", "claim", "nextday",
      "claim", "nextday", "claim", "claim", "nextday", "claim"}},
    {"daily: clock back a year and forward, an unreadable stamp",
     {{"CurrentDailyIndex", 6}, {"LastDayLogin", "when?"}, {"Hint", 3}},
     {"claim", "back1y", "claim", "nextday", "claim", "back1y", "claim"}},
    {"wheel: free spins a day apart and an ad spin", {{"Coin", 40}, {"LastSpinTime", "2024-03-04T09:00:00"}},
     {"spin-free-coins", "spin-ad-gems", "nextday", "spin-free-skin"}},
    {"skins: buy, buy again, one short", {{"Coin", 1400}, {"Skin0", 2}}, {"buy1", "buy1", "buy3"}},
    {"skins: ads to the third", {{"SkinAds2", 1}}, {"ad2", "ad2", "ad2"}},
};

void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (write(1, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--rows") == 0) {
    for (const Row& r : kRows) Say(r.name);
    return 0;
  }
  if (argc != 4) return 2;
  const Row* row = nullptr;
  for (const Row& r : kRows)
    if (r.name == std::string(argv[1])) row = &r;
  if (!row) return 2;
  const bool expect = std::strcmp(argv[2], "-") == 0;
  std::unique_ptr<PrefStore> real = expect ? engine::MakeMemoryPrefStore() : engine::OpenSqlitePrefStore(argv[2]);
  if (!real) return 1;
  KillingStore store(*real, std::atol(argv[3]));
  engine::SetPrefs(&store);
  engine::WallClock::SetRealTimeSource(&Real);
  // A fixed local moment, so runs repeat exactly and the seeds' local stamps mean what they say.
  engine::WallClock::Set(DateTime::FromLocal(2024, 3, 5, 12, 40, 0));
  {
    // The seeds land together: a kill between two of them would leave a store that is neither
    // new ("{}") nor the row's first state, which no game code made.
    PrefStore::Transaction seeding(store);
    for (const auto& [key, value] : row->seeds) {
      if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
      else store.SetString(key, std::get<std::string>(value));
    }
    seeding.Commit();
  }
  store.Arm();
  if (expect) Say("state 0 " + engine::DumpPrefsJson(*real));
  int n = 0;
  for (const char* op : row->ops) {
    for (const auto& [name, fn] : kOps)
      if (name == op) fn();
    ++n;
    Say((expect ? "state " : "ack ") + std::to_string(n) + (expect ? " " + engine::DumpPrefsJson(*real) : ""));
  }
  return 0;
}
