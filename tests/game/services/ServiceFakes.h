// A device network and an ad network that the tests script: pings and GETs answer as told, ad loads
// fill or fail, and the ad network's notices arrive from its frame step, as the real ones do.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Network.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace servicetest {

// An unanswered ping also never reports finished, so whoever waits on it has to give up by its own
// timeout. That is how the case with no reply is played, as opposed to a ping that ends in
// failure.
struct FakePing : engine::PingProbe {
  bool answer = false;  // false: the reply never comes (ICMP blocked)
  int ms = 0;
  bool finished() const override { return answer; }
  bool answered() const override { return answer; }
  int replyMilliseconds() const override { return ms; }
};

// Two flags decide what a caller sees. A hung transfer that is then cancelled reports done, but
// with status 0 and ok false, so done alone does not mean an answer came.
struct FakeTransfer : engine::HttpTransfer {
  bool finished = true;  // false: hangs
  int64_t bytes = 0;
  bool cancelled = false;
  bool done() const override { return finished || cancelled; }
  int64_t bytesReceived() const override { return bytes; }
  long status() const override { return finished ? 200 : 0; }
  bool ok() const override { return finished; }
  std::string error() const override { return {}; }
  std::string body() const override { return {}; }
  void Cancel() override { cancelled = true; }
};

// An answer is fixed when the request is made: changing the maps afterwards affects later calls,
// not a probe or transfer already handed out.
class FakeNetwork : public engine::NetworkModule {
 public:
  bool reachable = true;
  struct PingAnswer {
    bool answer = true;
    int ms = 10;
  };
  std::map<std::string, PingAnswer> pings;   // absent host: answers in 10 ms
  std::map<std::string, int64_t> bodies;     // absent URL: an empty answer
  // With 2 stored for a URL, its first request gets zero bytes and its second gets the size from
  // bodies. A URL missing here has its body from request 1 on.
  std::map<std::string, int> bodyFromCall;   // the body comes only from this request of the URL on
  std::vector<std::string> hung;             // URLs that never answer
  std::vector<std::string> pinged, requested;

  bool IsReachable() override { return reachable && !offline; }
  std::shared_ptr<engine::HttpTransfer> Get(const std::string& url, const engine::HttpGetOptions&) override {
    requested.push_back(url);
    auto t = std::make_shared<FakeTransfer>();
    // The URL was recorded just above, so the count includes this request and the first call is
    // number 1. Clearing requested starts the numbering again.
    const int call = static_cast<int>(std::count(requested.begin(), requested.end(), url));
    if (auto it = bodies.find(url); it != bodies.end() && call >= (bodyFromCall.count(url) ? bodyFromCall[url] : 1))
      t->bytes = it->second;
    for (const auto& h : hung)
      if (h == url) t->finished = false;
    return t;
  }
  std::shared_ptr<engine::PingProbe> Ping(const std::string& host) override {
    pinged.push_back(host);
    auto p = std::make_shared<FakePing>();
    PingAnswer a = pings.count(host) ? pings[host] : PingAnswer{};
    p->answer = a.answer;
    p->ms = a.ms;
    return p;
  }
};

// Load, Show and the player's actions change little at once; they queue a notice with Post, and
// AfterInput delivers it. A test therefore has to run a frame before it can see the effect.
class FakeAdNetwork : public engine::AdNetwork {
 public:
  bool fill = true;           // loads succeed, else fail with NO_FILL
  bool displayFails = false;  // a show fails to display
  struct LoadCall {
    engine::AdFormat format;
    double realTime;
  };
  std::vector<LoadCall> loads;
  std::vector<engine::AdFormat> shows;

  void SetEvents(engine::AdNetworkEvents e) override { events_ = std::move(e); }
  void Initialize(const std::string&) override {
    Post([this] { initialized_ = true; if (events_.initialized) events_.initialized(); });
  }
  bool initialized() const override { return initialized_; }
  // The load is logged at once with its real time, but fill is read when the notice runs. A test
  // that flips fill before the next frame changes the outcome of loads already asked for.
  void Load(engine::AdFormat f, const std::string& unit) override {
    loads.push_back({f, engine::Engine::Current().realtime()});
    Post([this, f, unit] {
      if (fill) {
        ready_[f] = true;
        if (events_.loaded) events_.loaded(f, Info(unit));
      } else if (events_.loadFailed) {
        events_.loadFailed(f, unit, engine::AdError{204, "NO_FILL", "no fill"});
      }
    });
  }
  bool IsReady(engine::AdFormat f, const std::string&) const override {
    auto it = ready_.find(f);
    return it != ready_.end() && it->second;
  }
  // The ad is used up here, before the display is known to work, so IsReady stays false until
  // another load has filled.
  void Show(engine::AdFormat f, const std::string& unit) override {
    shows.push_back(f);
    ready_[f] = false;
    Post([this, f, unit] {
      if (displayFails) {
        if (events_.displayFailed) events_.displayFailed(f, Info(unit), engine::AdError{1, "DISPLAY", "failed"});
      } else if (events_.displayed) {
        events_.displayed(f, Info(unit));
      }
    });
  }
  void HideBanner() override {}
  bool bannerShown() const override { return false; }
  std::optional<engine::AdOnScreen> onScreen() const override { return std::nullopt; }
  void CloseOnScreen() override {}

  // What the player does to the ad on screen.
  void Reward() {
    Post([this] { if (events_.rewardReceived) events_.rewardReceived(Info("")); });
  }
  void Close(engine::AdFormat f) {
    Post([this, f] { if (events_.hidden) events_.hidden(f, Info("")); });
  }
  // Both payments arrive within one frame step. Unlike the other notices this one calls its
  // handler without testing it, so revenuePaid must be set by the time the queue runs.
  void PayTwice(engine::AdFormat f, double a, double b) {
    Post([this, f, a, b] {
      engine::AdInfo i = Info("unit");
      i.revenue = a;
      events_.revenuePaid(f, i);
      i.revenue = b;
      events_.revenuePaid(f, i);
    });
  }

  // The queue is swapped out before it runs, so a notice posted by a handler waits for the next
  // frame. Without that, a load that fails and is retried at once could keep this loop going, and
  // growing the deque would invalidate its iterators.
  void AfterInput() override {
    std::deque<std::function<void()>> now;
    now.swap(queue_);
    for (auto& f : now) f();
  }

 private:
  static engine::AdInfo Info(const std::string& unit) { return engine::AdInfo{unit, "test-network", "", 0.0}; }
  void Post(std::function<void()> f) { queue_.push_back(std::move(f)); }
  engine::AdNetworkEvents events_;
  std::deque<std::function<void()>> queue_;
  // Readiness is kept by format; the unit passed to IsReady is not looked at.
  std::map<engine::AdFormat, bool> ready_;
  bool initialized_ = false;
};

}  // namespace servicetest
