// One headless run of the real game for the end-to-end tests: a store seeded beforehand, a script,
// the trace, and (with --dump-prefs) the stored preferences at exit, with what most tests read of them.
// Needs FILCH_EXE, the game the tests start.
#pragma once

#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace testsupport {

struct Played {
  ProcessResult result;
  std::vector<nlohmann::json> trace;
  nlohmann::json prefs;  // null unless the run dumped them

  // The trace records of one kind, in order.
  std::vector<nlohmann::json> Records(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : trace)
      if (l["ev"] == ev) out.push_back(l);
    return out;
  }
  // How many log lines hold `part`.
  int Logged(const std::string& part) const {
    int n = 0;
    for (const auto& l : Records("log"))
      if (l["msg"].get<std::string>().find(part) != std::string::npos) ++n;
    return n;
  }
};

// One line of a script: `what` at `t` seconds into the run.
inline std::string At(double t, const std::string& what) {
  std::ostringstream s;
  s << "{\"at\": " << t << ", " << what << "}\n";
  return s.str();
}
// A tap on the button that makes this call.
inline std::string Tap(const std::string& call) { return "\"tap\": {\"button\": \"" + call + "\"}"; }

// Plays `script` headless on the data folder d/data, tracing to d/t.jsonl; `args` follow the usual ones.
inline Played PlayGame(const TempDir& d, const std::string& script, const std::vector<std::string>& args) {
  WriteFile(d.File("s.jsonl"), script);
  std::vector<std::string> argv = {FILCH_EXE, "--headless", "--data-dir", d.File("data"), "--script", d.File("s.jsonl"),
                                   "--trace", d.File("t.jsonl")};
  argv.insert(argv.end(), args.begin(), args.end());
  Played p{Run(argv), ReadJsonLines(d.File("t.jsonl")), {}};
  if (std::find(args.begin(), args.end(), "--dump-prefs") != args.end()) {
    // The dump is the last line of the output.
    const size_t open = p.result.out.rfind("\n{");
    p.prefs = nlohmann::json::parse(p.result.out.substr(open == std::string::npos ? 0 : open + 1), nullptr, false);
  }
  return p;
}

using Pref = std::pair<std::string, std::variant<int32_t, std::string>>;

// Writes `prefs` into the store of d/data before a run; none leaves the game to make its store.
inline void SeedPrefs(const TempDir& d, const std::vector<Pref>& prefs) {
  if (prefs.empty()) return;
  std::filesystem::create_directories(d.File("data"));
  auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
  ASSERT_NE(store, nullptr);
  for (const auto& [key, value] : prefs) {
    if (const auto* i = std::get_if<int32_t>(&value)) store->SetInt(key, *i);
    else store->SetString(key, std::get<std::string>(value));
  }
}

}  // namespace testsupport
