/*
 * Fetches key-to-text values over HTTP and holds them in two sets: fetched_, filled by a
 * successful fetch, and active_, the one GetString reads. Fetch starts a transfer, AfterInput
 * polls it and ends it through Finish, and Activate asks a later AfterInput to copy fetched_ over
 * active_. Both requests note the frame they were made in and AfterInput acts only on a later one,
 * so no callback runs inside Fetch or Activate.
 */
#include "engine/platform/RemoteConfig.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
int64_t FrameNow() { return Engine::HasCurrent() ? Engine::Current().frameCount() : 0; }
}  // namespace

const char* FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::NoFetchYet: return "NoFetchYet";
    case FetchStatus::Pending: return "Pending";
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
  }
  return "?";
}

RemoteConfigModule::~RemoteConfigModule() {
  if (transfer_) transfer_->Cancel();
}

bool RemoteConfigModule::Fetch(const std::string& url, std::function<void(FetchStatus)> done) {
  if (url.empty()) return false;
  if (transfer_) transfer_->Cancel();
  transfer_.reset();
  failWithoutTransfer_ = false;
  status_ = FetchStatus::Pending;
  error_.clear();
  // Overwrites the callback of a fetch that was still running; that one is not called.
  fetchDone_ = std::move(done);
  startFrame_ = FrameNow();
  NetworkModule* net = FindNetwork();
  if (!net) {
    // Only noted here: AfterInput reports the failure on a later frame, like any other result.
    failWithoutTransfer_ = true;
    return true;
  }
  HttpGetOptions options;
  options.connectTimeoutSeconds = kConnectTimeoutSeconds;
  options.totalTimeoutSeconds = kTotalTimeoutSeconds;
  options.keepBody = true;
  transfer_ = net->Get(url, options);
  if (!transfer_) failWithoutTransfer_ = true;
  return true;
}

void RemoteConfigModule::Finish(FetchStatus status, std::string error) {
  status_ = status;
  error_ = std::move(error);
  transfer_.reset();
  failWithoutTransfer_ = false;
  // Moved out and cleared before the call, so `done` may start a new Fetch without its state or
  // callback being wiped afterwards.
  if (auto done = std::move(fetchDone_)) {
    fetchDone_ = nullptr;
    done(status);
  }
}

void RemoteConfigModule::AfterInput() {
  const int64_t frame = FrameNow();
  if (status_ == FetchStatus::Pending && frame > startFrame_) {
    if (failWithoutTransfer_) {
      Finish(FetchStatus::Failure, "the device has no network");
    } else if (transfer_ && transfer_->done()) {
      std::map<std::string, std::string> values;
      std::string error;
      if (!transfer_->ok()) {
        // A 404 that carries no error text of its own reads as "HTTP status 404".
        error = transfer_->error().empty() ? "HTTP status " + std::to_string(transfer_->status()) : transfer_->error();
        Finish(FetchStatus::Failure, error);
      } else if (!ParseValues(transfer_->body(), values, error)) {
        Finish(FetchStatus::Failure, error);
      } else {
        fetched_ = std::move(values);
        hasFetched_ = true;
        Finish(FetchStatus::Success, {});
      }
    }
  }
  // Comes after the fetch part, so with Activate called in frame 5 and the fetch ending in frame
  // 6, the new values go active in frame 6.
  if (activateDone_ && frame > activateFrame_) {
    const bool changed = hasFetched_;
    if (hasFetched_) {
      active_ = fetched_;
      hasFetched_ = false;
    }
    auto done = std::move(activateDone_);
    activateDone_ = nullptr;
    done(changed);
  }
}

void RemoteConfigModule::Activate(std::function<void(bool)> done) {
  // activateDone_ also marks the request as pending, so an empty callback is replaced by one that
  // does nothing.
  activateDone_ = done ? std::move(done) : [](bool) {};
  activateFrame_ = FrameNow();
}

std::string RemoteConfigModule::GetString(const std::string& key) const {
  auto it = active_.find(key);
  return it == active_.end() ? std::string() : it->second;
}

// {"a":"x","b":3,"c":true} gives "x", "3" and "true"; one null, array or nested object fails the
// whole answer, and `out` is then left untouched.
bool RemoteConfigModule::ParseValues(const std::string& body, std::map<std::string, std::string>& out,
                                     std::string& error) {
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "the answer is not a JSON object";
    return false;
  }
  std::map<std::string, std::string> values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (v.is_string()) values[it.key()] = v.get<std::string>();
    else if (v.is_number() || v.is_boolean()) values[it.key()] = v.dump();
    else {
      error = "the value of \"" + it.key() + "\" is not a text";
      return false;
    }
  }
  out = std::move(values);
  return true;
}

}  // namespace engine
