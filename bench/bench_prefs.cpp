// One preference write and one read on the SQLite store in a temp file. Goals: a write under
// 50 us (a WAL commit without fsync), a read under 5 us.
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

// A store in a fresh folder with a few hundred keys, about what a player accumulates.
class BenchStore {
 public:
  BenchStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "filch-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    store_ = engine::OpenSqlitePrefStore(dir_ + "/prefs.sqlite");
    if (!store_) return;
    engine::PrefStore::Transaction t(*store_);
    for (int i = 0; i < 400; ++i) store_->SetString("Stats_" + std::to_string(i) + "_Mode0", "31");
    store_->SetInt("Coin", 100);
    store_->SetString("Language", "en");
    t.Commit();
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  engine::PrefStore* get() { return store_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<engine::PrefStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  int32_t v = 0;
  for (auto _ : state) store.get()->SetInt("Coin", ++v);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string values[2] = {"2024-03-05T14:07:09", "2024-03-05T14:07:10"};
  size_t i = 0;
  for (auto _ : state) store.get()->SetString("LastDieTime", values[++i & 1]);
}
BENCHMARK(BM_SetString);

void BM_GetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->GetInt("Coin"));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->GetString("Stats_250_Mode0"));
}
BENCHMARK(BM_GetString);

}  // namespace

FILCH_BENCHMARK_MAIN()
