// A network the tests hold in their hand: each GET is answered when the test says so, or never.
#pragma once

#include "engine/platform/Network.h"

#include <memory>
#include <string>
#include <vector>

namespace platformtest {

// Stays pending with status 0 until the test calls Answer or Fail, or the code under test calls
// Cancel.
class FakeTransfer : public engine::HttpTransfer {
 public:
  bool done() const override { return done_; }
  int64_t bytesReceived() const override { return static_cast<int64_t>(body_.size()); }
  long status() const override { return status_; }
  // A 404 is done but not ok, and so is a plain Fail, which leaves the status at 0.
  bool ok() const override { return done_ && status_ >= 200 && status_ < 300; }
  std::string error() const override { return error_; }
  std::string body() const override { return body_; }
  // Finishes through Fail, so done() turns true; the flag tells a cancel by the caller from a
  // failure the test made.
  void Cancel() override {
    cancelled = true;
    Fail("cancelled");
  }

  void Answer(long status, std::string body) {
    done_ = true;
    status_ = status;
    body_ = std::move(body);
  }
  void Fail(std::string why) {
    done_ = true;
    error_ = std::move(why);
  }

  std::string url;
  engine::HttpGetOptions options;
  bool cancelled = false;

 private:
  bool done_ = false;
  long status_ = 0;
  std::string error_, body_;
};

class FakeNetwork : public engine::NetworkModule {
 public:
  bool IsReachable() override { return !offline; }
  std::shared_ptr<engine::HttpTransfer> Get(const std::string& url, const engine::HttpGetOptions& options) override {
    auto t = std::make_shared<FakeTransfer>();
    t->url = url;
    t->options = options;
    // Shared with the caller, so finishing transfers[0] here is seen by whoever made the first
    // Get.
    transfers.push_back(t);
    return t;
  }
  // There is no probe to answer, so callers get null.
  std::shared_ptr<engine::PingProbe> Ping(const std::string&) override { return nullptr; }

  std::vector<std::shared_ptr<FakeTransfer>> transfers;
};

}  // namespace platformtest
