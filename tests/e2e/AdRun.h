// One headless run of the real game for the ad tests: a store seeded beforehand, a script, the
// trace, the stored preferences at exit and the analytics outbox, with what the ad tests read of them.
#pragma once

#include "engine/storage/PrefStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace adrun {

using Pref = std::pair<std::string, std::variant<int32_t, std::string>>;

// The wall clock every run starts at; the seeded times are read against it.
inline const char* const kClock = "2024-03-05T12:00:00";

struct Played {
  testsupport::ProcessResult result;
  std::vector<nlohmann::json> trace;
  nlohmann::json prefs;
  std::vector<nlohmann::json> analytics;
  std::string traceText, analyticsText;

  std::vector<nlohmann::json> Records(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : trace)
      if (l["ev"] == ev) out.push_back(l);
    return out;
  }
  // When each record of `ev` with this kind (ad_shown, ad_request) was written.
  std::vector<double> Times(const std::string& ev, const std::string& kind) const {
    std::vector<double> out;
    for (const auto& l : Records(ev))
      if (l["kind"] == kind) out.push_back(l["rt"]);
    return out;
  }
  std::vector<double> LogTimes(const std::string& msg) const {
    std::vector<double> out;
    for (const auto& l : Records("log"))
      if (l["msg"] == msg) out.push_back(l["rt"]);
    return out;
  }
  std::vector<double> PanelOpens(const std::string& panel) const {
    std::vector<double> out;
    for (const auto& l : Records("panel_open"))
      if (l["panel"] == panel) out.push_back(l["rt"]);
    return out;
  }
  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> out;
    for (const auto& l : analytics) out.push_back(l["name"]);
    return out;
  }
  bool Sent(const std::string& name) const {
    for (const auto& l : analytics)
      if (l["name"] == name) return true;
    return false;
  }
};

// The texts on the test advertisement's card in one ui dump (the banner strip apart).
inline std::set<std::string> CardTexts(const nlohmann::json& ui) {
  std::set<std::string> texts;
  for (const auto& label : ui["labels"])
    if (label["path"].get<std::string>().rfind("Canvas/TestAdCard/Card/", 0) == 0) texts.insert(label["text"]);
  return texts;
}

inline bool CloseButtonTappable(const nlohmann::json& ui) {
  for (const auto& b : ui["buttons"])
    if (b["calls"] == nlohmann::json::array({"TestAdCard.Close"}) && b["interactable"] == true) return true;
  return false;
}

// A main level's own winning moves, without its quit.
inline std::string WinMoves(int level) {
  std::string script = testsupport::ReadFile(testsupport::SourceDir() + "/tests/levels/Mode0/Level " +
                                             std::to_string(level) + ".win.jsonl");
  std::string moves;
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(start, end - start);
    if (!line.empty() && line.find("\"quit\"") == std::string::npos) moves += line + "\n";
    start = end + 1;
  }
  return moves;
}

inline void Seed(const testsupport::TempDir& d, const std::vector<Pref>& prefs) {
  if (prefs.empty()) return;
  std::filesystem::create_directories(d.File("data"));
  auto store = engine::OpenSqlitePrefStore(d.File("data/prefs.sqlite"));
  ASSERT_NE(store, nullptr);
  for (const auto& [key, value] : prefs) {
    if (const auto* i = std::get_if<int32_t>(&value)) store->SetInt(key, *i);
    else store->SetString(key, std::get<std::string>(value));
  }
}

inline Played Play(const std::vector<Pref>& prefs, const std::string& script, std::vector<std::string> extra = {}) {
  testsupport::TempDir d;
  Seed(d, prefs);
  testsupport::WriteFile(d.File("s.jsonl"), script);
  std::vector<std::string> args = {FILCH_EXE, "--headless", "--data-dir", d.File("data"), "--script",
                                   d.File("s.jsonl"), "--trace", d.File("t.jsonl"), "--dump-prefs",
                                   "--clock", kClock, "--seed", "5"};
  args.insert(args.end(), extra.begin(), extra.end());
  Played r;
  r.result = testsupport::Run(args);
  r.trace = testsupport::ReadJsonLines(d.File("t.jsonl"));
  r.traceText = testsupport::ReadFile(d.File("t.jsonl"));
  const size_t open = r.result.out.rfind("\n{");
  r.prefs = nlohmann::json::parse(r.result.out.substr(open == std::string::npos ? 0 : open + 1), nullptr, false);
  if (std::filesystem::exists(d.File("data/analytics.jsonl"))) {
    r.analytics = testsupport::ReadJsonLines(d.File("data/analytics.jsonl"));
    r.analyticsText = testsupport::ReadFile(d.File("data/analytics.jsonl"));
  }
  return r;
}

}  // namespace adrun
