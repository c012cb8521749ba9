// A store file of arbitrary bytes: opened (or moved aside and started fresh), read whole, written once.
#include "fuzz/FuzzSupport.h"

#include "engine/storage/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  fuzz::ClearScratch();
  const std::string path = fuzz::WriteScratch("prefs.db", data, size);
  if (std::unique_ptr<engine::PrefStore> store = engine::OpenSqlitePrefStore(path)) {
    for (const engine::PrefEntry& e : store->All()) (void)store->Get(e.key);
    store->SetInt("FuzzWrite", 1);
    if (store->GetInt("FuzzWrite") != 1) __builtin_trap();  // an open store must keep a write
  }
  return 0;
}
