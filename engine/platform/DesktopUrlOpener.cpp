/*
 * Hands links to xdg-open as child processes and collects their exit later. Open first reaps
 * earlier children, then checks the link with Accepts, traces it and, unless headless, spawns the
 * handler and keeps its pid in children_. LateFrame and the destructor use the same Reap, so
 * finished handlers do not pile up as zombies.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

extern char** environ;

namespace engine {

DesktopUrlOpener::~DesktopUrlOpener() { Reap(); }

bool DesktopUrlOpener::Accepts(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon + 1 >= url.size()) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "https" && scheme != "http" && scheme != "mailto" && scheme != "market") return false;
  // The handler gets the link as one argument; a control character has no business in it.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool DesktopUrlOpener::Open(const std::string& url) {
  Reap();
  if (!Accepts(url)) {
    Log::Warning("Links: not opening a link of a kind the game does not open: " + url.substr(0, url.find(':')));
    return false;
  }
  Trace::Emit("open_url", {{"url", url}});
  if (headless_) return true;
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself instead of setting errno, hence strerror(rc)
  // below.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warning(std::string("Links: could not start xdg-open: ") + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopUrlOpener::LateFrame(float, float) {
  if (!children_.empty()) Reap();
}

void DesktopUrlOpener::Reap() {
  // Never blocks: a handler still running is looked at again on a later frame.
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 while the child runs, which keeps the entry; an error drops it, or it would
    // be retried every frame.
    return r == pid || r < 0;
  });
}

}  // namespace engine
