// Opening links on the desktop: https, http, mailto and store (market:) links go to xdg-open,
// started without a shell and not waited for; any other scheme is refused with a warning. Every
// accepted link writes a trace record `open_url` (`url`); a headless run opens nothing else, so a
// test never starts a browser.
#pragma once

#include "engine/platform/Network.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class DesktopUrlOpener : public UrlOpenerModule {
 public:
  explicit DesktopUrlOpener(bool headless) : headless_(headless) {}
  ~DesktopUrlOpener() override;

  bool Open(const std::string& url) override;
  void LateFrame(float dt, float realDt) override;

  // The scheme is one this game opens and the link has no control characters.
  static bool Accepts(const std::string& url);

 private:
  void Reap();

  bool headless_;
  std::vector<pid_t> children_;  // started handlers not yet reaped
};

}  // namespace engine
