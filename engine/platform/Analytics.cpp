/*
 * Keeps analytics events in a local file and answers a deferred check of whether that file can be
 * opened. CheckDependencies stores the callback and the current frame, and AfterInput answers once
 * the frame count has moved past it. Both that answer and Send go through OpenFile, which opens
 * the shared handle on first need, so Send works without a prior check. The destructor closes the
 * handle.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

const char* AnalyticsDependencyName(AnalyticsDependency status) {
  switch (status) {
    case AnalyticsDependency::Available: return "Available";
    case AnalyticsDependency::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

AnalyticsModule::AnalyticsModule(std::string dataDir) : dataDir_(std::move(dataDir)) {}

AnalyticsModule::~AnalyticsModule() {
  if (file_) std::fclose(file_);
}

void AnalyticsModule::CheckDependencies(std::function<void(AnalyticsDependency)> done) {
  pendingCheck_ = std::move(done);
  checkFrame_ = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
}

void AnalyticsModule::AfterInput() {
  if (!pendingCheck_) return;
  // Answered on a later frame than the one that asked, as an SDK's check would be.
  if (Engine::Current().frameCount() <= checkFrame_) return;
  // Moved out and cleared before the call, so a callback that asks for another check does not have
  // its new request wiped.
  auto done = std::move(pendingCheck_);
  pendingCheck_ = nullptr;
  done(OpenFile() ? AnalyticsDependency::Available : AnalyticsDependency::UnavailableOther);
}

bool AnalyticsModule::OpenFile() {
  if (file_) return true;
  std::error_code ec;
  // An error here is left in ec; a folder that could not be made shows up as the failed fopen
  // below.
  std::filesystem::create_directories(dataDir_, ec);
  file_ = std::fopen(filePath().c_str(), "a");
  return file_ != nullptr;
}

bool AnalyticsModule::Send(const std::string& name, const nlohmann::ordered_json& params) {
  if (!collection_) return false;
  if (name.empty() || name.size() > kMaxEventNameLength) {
    if (refusedNames_.insert(name).second)
      Log::Error("analytics: the event name \"" + name + "\" is refused (1 to " +
                 std::to_string(kMaxEventNameLength) + " characters)");
    return false;
  }
  nlohmann::ordered_json line;
  line["t"] = WallClock::Now().ToLocalText();
  line["name"] = name;
  line["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
  // Dumped and parsed again because the trace takes plain json, which sorts its keys, while the
  // file line keeps the caller's order.
  Trace::Emit("analytics", {{"name", name}, {"params", nlohmann::json::parse(line["params"].dump())}});

  // One line, flushed at once: a killed process keeps every event it sent.
  const std::string text = line.dump() + "\n";
  bool written = OpenFile() && std::fputs(text.c_str(), file_) >= 0 && std::fflush(file_) == 0;
  if (!written && !writeFailureLogged_) {
    writeFailureLogged_ = true;
    Log::Error("analytics: " + filePath() + " cannot be written (" + std::strerror(errno) +
               "); events are not kept");
  }
  return true;
}

}  // namespace engine
