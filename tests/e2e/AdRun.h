// One headless run of the real game for the ad tests: a store seeded beforehand, a script, the
// trace, the stored preferences at exit and the analytics outbox, with what the ad tests read of them.
#pragma once

#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace adrun {

using testsupport::Pref;

// The wall clock every run starts at; the seeded times are read against it.
inline const char* const kClock = "2024-03-05T12:00:00";

struct Played : testsupport::Played {
  std::vector<nlohmann::json> analytics;
  std::string traceText, analyticsText;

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

inline Played Play(const std::vector<Pref>& prefs, const std::string& script, std::vector<std::string> extra = {}) {
  testsupport::TempDir d;
  testsupport::SeedPrefs(d, prefs);
  extra.insert(extra.begin(), {"--dump-prefs", "--clock", kClock, "--seed", "5"});
  Played r{testsupport::PlayGame(d, script, extra)};
  r.traceText = testsupport::ReadFile(d.File("t.jsonl"));
  if (std::filesystem::exists(d.File("data/analytics.jsonl"))) {
    r.analytics = testsupport::ReadJsonLines(d.File("data/analytics.jsonl"));
    r.analyticsText = testsupport::ReadFile(d.File("data/analytics.jsonl"));
  }
  return r;
}

}  // namespace adrun
