// The device's network as the game's services see it: whether the device has a connection at all,
// a "ping" (a TCP round trip: ICMP needs privileges) and HTTP GETs. Everything is started and
// polled on the main thread; the back end does its waiting off it. The game installs the real back
// end as an engine module; tests install their own.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct HttpGetOptions {
  double connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 30;
  bool keepBody = false;              // probes only count what arrives
  int64_t maxBodyBytes = 1 << 20;     // a longer kept answer fails the transfer
};

// One GET. It stays valid after the module goes; a transfer the module could not finish then
// reads as failed.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  virtual bool done() const = 0;                 // finished: answered, failed or refused
  virtual int64_t bytesReceived() const = 0;     // body bytes so far
  virtual long status() const = 0;               // HTTP status once answered, else 0
  virtual bool ok() const = 0;                   // done with a 2xx answer
  virtual std::string error() const = 0;         // why it failed; empty when it did not
  virtual std::string body() const = 0;          // with keepBody, once done
  virtual void Cancel() = 0;
};

// One round trip to a host ("host" or "host:port").
class PingProbe {
 public:
  virtual ~PingProbe() = default;
  virtual bool finished() const = 0;             // answered, failed or given up
  virtual bool answered() const = 0;             // the host really replied
  virtual int replyMilliseconds() const = 0;     // the round trip, once answered
};

class NetworkModule : public EngineModule {
 public:
  // The device in flight mode (--ads offline): no reachability, and nothing is sent.
  bool offline = false;

  // The device's own report of a connection of any kind (no probe is made).
  virtual bool IsReachable() = 0;
  // A target the build may not reach (outside loopback in a build that is not a release, a
  // scheme other than http and https) comes back done at once with the refusal as its error.
  virtual std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpGetOptions& options = {}) = 0;
  virtual std::shared_ptr<PingProbe> Ping(const std::string& host) = 0;
};

// Hands a link to the platform's handler (browser, mail program, store); answers whether it went.
class UrlOpenerModule : public EngineModule {
 public:
  virtual bool Open(const std::string& url) = 0;
};

// The device's own back ends: curl and xdg-open on the desktop (a headless run keeps loopback
// answers in step with its frames and opens no handler), fetch and the page in a browser.
std::unique_ptr<NetworkModule> MakeDeviceNetwork(bool headless);
std::unique_ptr<UrlOpenerModule> MakeDeviceUrlOpener(bool headless);

// The installed back ends, or null: callers treat a missing network as a device without one.
inline NetworkModule* FindNetwork() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<NetworkModule>() : nullptr;
}
inline UrlOpenerModule* FindUrlOpener() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<UrlOpenerModule>() : nullptr;
}

}  // namespace engine
