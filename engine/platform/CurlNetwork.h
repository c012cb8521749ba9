// The device's network on the desktop: GETs over libcurl and the "ping" as a TCP connect, all on one
// worker thread that runs a curl multi handle, so any number of transfers share a thread and the
// destructor can wake it and stop at once instead of waiting out a time-out.
//
// What may be reached is decided from the URL's host before anything is looked up or sent: without
// FILCH_SHIP only loopback (127.0.0.0/8, ::1, localhost); with it, only the hosts the services
// configuration names. A refused target comes back done at once, with a warning logged.
// Each finished transfer writes a trace record `http` (`url`, `status`) at the next frame's end.
#pragma once

#include "engine/platform/Network.h"

#include <memory>
#include <string>

namespace engine {

class CurlNetwork : public NetworkModule {
 public:
  CurlNetwork();
  ~CurlNetwork() override;
  CurlNetwork(const CurlNetwork&) = delete;
  CurlNetwork& operator=(const CurlNetwork&) = delete;

  bool IsReachable() override;
  std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpGetOptions& options = {}) override;
  std::shared_ptr<PingProbe> Ping(const std::string& host) override;

  // Writes the trace records of transfers finished since the last call (the engine calls it each
  // frame through LateFrame; tests without frames call it themselves).
  void FlushTrace();
  void LateFrame(float dt, float realDt) override;
  void AfterInput() override;

  // Headless runs: frames come as fast as the CPU allows, so without a wait a loopback answer would
  // land after a varying number of frames. In lockstep each frame first waits a little for young
  // requests (see the .cpp); the game's own time-outs still run on the run's time.
  bool lockstep = false;

  // Whether this build may reach `url` (http or https, host allowed); false with the reason.
  static bool MayReach(const std::string& url, std::string& why);
  // Whether the services configuration names the host (what a release build may reach).
  static bool IsServiceHost(const std::string& host);

  struct Core;  // what the worker shares with the main thread and with live transfers

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace engine
