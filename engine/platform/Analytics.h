// The analytics service as the game sees it: a dependency check that answers on a later frame, a
// collection switch, and events by name with optional parameters. The local back end appends one
// JSON line per event to analytics.jsonl in the data folder and traces it as `analytics`.
#pragma once

#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace engine {

enum class AnalyticsDependency {
  Available,
  UnavailableOther,  // the answer before any check, and what a folder we cannot write gives
};

const char* AnalyticsDependencyName(AnalyticsDependency status);

class AnalyticsModule : public EngineModule {
 public:
  // Services refuse longer event names (and empty ones).
  static constexpr size_t kMaxEventNameLength = 40;

  explicit AnalyticsModule(std::string dataDir);
  ~AnalyticsModule() override;
  AnalyticsModule(const AnalyticsModule&) = delete;
  AnalyticsModule& operator=(const AnalyticsModule&) = delete;

  // `done` hears the answer from a later frame, never inside this call: available when the data
  // folder takes the event file.
  void CheckDependencies(std::function<void(AnalyticsDependency)> done);
  void SetCollectionEnabled(bool on) { collection_ = on; }
  bool collectionEnabled() const { return collection_; }

  // Sends one event; answers whether it was accepted. Refused: collection off, or a name the
  // service would not take (logged once per name). A write that fails is logged once; the event
  // still counts as sent, as a real service would queue it.
  bool Send(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());

  std::string filePath() const { return dataDir_ + "/analytics.jsonl"; }

  void AfterInput() override;

 private:
  bool OpenFile();

  std::string dataDir_;
  bool collection_ = true;
  std::FILE* file_ = nullptr;
  bool writeFailureLogged_ = false;
  std::set<std::string> refusedNames_;
  std::function<void(AnalyticsDependency)> pendingCheck_;
  int64_t checkFrame_ = 0;
};

inline AnalyticsModule* FindAnalytics() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<AnalyticsModule>() : nullptr;
}

}  // namespace engine
