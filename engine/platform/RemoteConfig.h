// Remote configuration: values published on a server as one JSON object of key to text, fetched
// over HTTP through the network module, and made active on request. Nothing waits for the network:
// the transfer is polled once a frame, and every answer reaches the caller from a frame step.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Network.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

enum class FetchStatus { NoFetchYet, Pending, Success, Failure };

const char* FetchStatusName(FetchStatus status);

class RemoteConfigModule : public EngineModule {
 public:
  // A configuration server that takes longer than this is taken as not answering.
  static constexpr double kConnectTimeoutSeconds = 10;
  static constexpr double kTotalTimeoutSeconds = 30;

  ~RemoteConfigModule() override;

  // Starts a fetch from `url` (a running one is cancelled); `done` hears Success or Failure from a
  // later frame. A missing network or a refused address is a failure. An empty url fetches
  // nothing: false, and `done` is never called.
  bool Fetch(const std::string& url, std::function<void(FetchStatus)> done);
  FetchStatus lastFetchStatus() const { return status_; }
  const std::string& lastFetchError() const { return error_; }

  // Makes the last fetched values the active ones; `done` hears from a later frame whether
  // anything was activated (false when nothing new was fetched).
  void Activate(std::function<void(bool)> done);
  // The active value of `key`, empty when it has none.
  std::string GetString(const std::string& key) const;

  // Reads an answer body: one JSON object whose values are texts (numbers and true/false are taken
  // as their text). False with `error` otherwise.
  static bool ParseValues(const std::string& body, std::map<std::string, std::string>& out, std::string& error);

  void AfterInput() override;

 private:
  void Finish(FetchStatus status, std::string error);

  std::shared_ptr<HttpTransfer> transfer_;
  bool failWithoutTransfer_ = false;
  int64_t startFrame_ = 0;
  FetchStatus status_ = FetchStatus::NoFetchYet;
  std::string error_;
  std::function<void(FetchStatus)> fetchDone_;
  std::map<std::string, std::string> fetched_;
  bool hasFetched_ = false;
  std::map<std::string, std::string> active_;
  std::function<void(bool)> activateDone_;
  int64_t activateFrame_ = 0;
};

inline RemoteConfigModule* FindRemoteConfig() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<RemoteConfigModule>() : nullptr;
}

}  // namespace engine
