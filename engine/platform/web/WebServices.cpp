// The device's services in a browser page: HTTP through fetch, the "ping" as a fetch round trip,
// links through a new browsing context, vibration through the Vibration API, the canvas as the
// display; a page may schedule no notifications, so reminders answer "not supported".
//
// Targets are checked as on the desktop (http or https; loopback only unless FILCH_SHIP, then only
// the configured service hosts), with the browser's own URL parser, which is the one fetch uses,
// so the host that was checked is the host that is asked. fetch has no separate connect time-out:
// the total one bounds the whole transfer.
#ifdef __EMSCRIPTEN__

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/Display.h"
#include "engine/platform/Network.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/ServiceConfig.h"
#include "engine/platform/Vibrator.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// The page's side: transfers live in a JS table by id until C++ lets them go.
EM_JS(char*, filch_url_parts, (const char* url), {
  try {
    const u = new URL(UTF8ToString(url));
    return stringToNewUTF8(u.protocol.replace(":", "") + " " + u.hostname.toLowerCase());
  } catch (e) {
    // The parser throws on a malformed URL. The empty answer has no space in it, which is how
    // UrlParts recognises the failure.
    return stringToNewUTF8("");
  }
});

// Starts a fetch and returns its id at once. Ids begin at 1, so 0 can mean "no fetch" on the C++
// side. The timer is cleared only in finish, so it also bounds the reading of the body. Redirects
// are errors, because a redirect could lead to a host that MayReach has not checked. A ping uses
// no-cors, so a host that sends no CORS headers still counts as replying.
EM_JS(int, filch_fetch_start, (const char* url, int keepBody, int totalMs, double maxBytes, int ping), {
  const t = Module.filchFetches || (Module.filchFetches = {next: 1, live: {}});
  const id = t.next++;
  const job = {done: false, status: 0, bytes: 0, body: "", error: "", ms: 0, abort: new AbortController()};
  t.live[id] = job;
  const started = performance.now();
  const timer = setTimeout(() => job.abort.abort(), totalMs);
  const finish = (error) => {
    clearTimeout(timer);
    job.error = error;
    job.ms = performance.now() - started;
    job.done = true;
  };
  const options = {signal: job.abort.signal, redirect: "error", cache: "no-store", credentials: "omit"};
  if (ping) options.mode = "no-cors";
  fetch(UTF8ToString(url), options).then(async (r) => {
    job.status = r.status;
    if (ping || !r.body) return finish("");
    const reader = r.body.getReader();
    const parts = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      // Counted as the chunks arrive, so a poll in mid-transfer sees progress. Without keepBody
      // the bytes are counted and dropped, and maxBytes does not apply.
      job.bytes += value.length;
      if (keepBody) {
        // Checked before the chunk is stored: with a limit of 1000, 900 bytes followed by 200 make
        // 1100, and the transfer ends with an error and an empty body.
        if (job.bytes > maxBytes) { job.abort.abort(); return finish("the answer is longer than allowed"); }
        parts.push(value);
      }
    }
    if (keepBody) {
      // The chunks are joined before decoding, since a UTF-8 character may be split between two of
      // them.
      const all = new Uint8Array(job.bytes);
      let at = 0;
      for (const p of parts) { all.set(p, at); at += p.length; }
      job.body = new TextDecoder().decode(all);
    }
    finish("");
  }).catch((e) => finish(job.abort.signal.aborted ? "timed out or cancelled" : String(e && e.message || e)));
  return id;
});

// Answers 1 once the fetch is over. An unknown id also counts as over and leaves the outputs
// untouched. The shifts turn byte addresses into indexes of the heap views, 8 bytes per double and
// 4 per int. The time stays 0 until the end.
EM_JS(int, filch_fetch_poll, (int id, double* bytes, int* status, int* ms), {
  const job = Module.filchFetches && Module.filchFetches.live[id];
  if (!job) return 1;
  HEAPF64[bytes >> 3] = job.bytes;
  HEAP32[status >> 2] = job.status;
  HEAP32[ms >> 2] = Math.round(job.ms);
  return job.done ? 1 : 0;
});

// Gives the body or the error text as a newly allocated string that the caller must free;
// TakeString does that.
EM_JS(char*, filch_fetch_text, (int id, int body), {
  const job = Module.filchFetches && Module.filchFetches.live[id];
  return stringToNewUTF8(job ? (body ? job.body : job.error) : "cancelled");
});

// Drops the table's entry, aborting first if asked and still running. The running promise keeps
// its own reference to the job, so finishing after this is harmless.
EM_JS(void, filch_fetch_release, (int id, int abort), {
  const t = Module.filchFetches;
  if (!t || !t.live[id]) return;
  if (abort && !t.live[id].done) t.live[id].abort.abort();
  delete t.live[id];
});

// The browser's own view of its connection; it does not show that a particular host answers.
EM_JS(int, filch_online, (), { return navigator.onLine ? 1 : 0; });
// With noopener the new page gets no handle on the game's page, and window.open returns null even
// on success, so there is no result to pass on.
EM_JS(void, filch_open_link, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(char*, filch_user_agent, (), { return stringToNewUTF8(navigator.userAgent || ""); });
// Answers 0 where the browser has no Vibration API or turns the request down.
EM_JS(int, filch_vibrate, (int ms), {
  if (!navigator.vibrate) return 0;
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});

namespace engine {

namespace {

// Takes ownership of a string made by stringToNewUTF8, which allocates on the C heap; without the
// free each call would leak.
std::string TakeString(char* s) {
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

// Scheme and host as the browser parses them.
bool UrlParts(const std::string& url, std::string& scheme, std::string& host) {
  std::string parts = TakeString(filch_url_parts(url.c_str()));
  size_t space = parts.find(' ');
  if (space == std::string::npos) return false;
  scheme = parts.substr(0, space);
  host = parts.substr(space + 1);
  return true;
}

// Empty when the URL does not parse, which covers settings left blank.
std::string HostOf(const std::string& url) {
  std::string scheme, host;
  return UrlParts(url, scheme, host) ? host : std::string{};
}

// The URL parser keeps the brackets around an IPv6 address, hence "[::1]". Unused in a FILCH_SHIP
// build, as IsServiceHost is in the other kind, so both are marked maybe_unused.
[[maybe_unused]] bool IsLoopback(const std::string& host) {
  return host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]";
}

[[maybe_unused]] bool IsServiceHost(const std::string& host) {
  const ServiceConfig& c = Services();
  std::vector<std::string> hosts;
  for (const auto& p : c.pingHosts) hosts.push_back(HostOf("http://" + p + "/"));
  hosts.push_back(HostOf(c.probeHttpUrl));
  hosts.push_back(HostOf(c.probeHttpsUrl));
  hosts.push_back(HostOf("http://" + c.timeServiceHost + "/"));
  hosts.push_back(HostOf(c.remoteConfigUrl));
  return !host.empty() && std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

// Fills `why` only when it answers false. The scheme is checked first, so one other than http or
// https is refused whatever the host.
bool MayReach(const std::string& url, std::string& why) {
  std::string scheme, host;
  if (!UrlParts(url, scheme, host)) {
    why = "not a URL this build can fetch";
    return false;
  }
  if (scheme != "http" && scheme != "https") {
    why = "scheme " + scheme + " is not http or https";
    return false;
  }
#if FILCH_SHIP
  if (IsServiceHost(host)) return true;
  why = "host " + host + " is not one of the configured service hosts";
#else
  if (IsLoopback(host)) return true;
  why = "host " + host + " is outside loopback (a development build reaches loopback only)";
#endif
  return false;
}

// One fetch, polled on the main thread (the browser does the waiting).
struct Fetch {
  // Non-zero only while this object holds an entry in the page's table; whoever releases the entry
  // sets it back to 0.
  int id = 0;
  std::string url;
  bool done = false;
  // Set once the `http` record is written, or from the start when none is wanted.
  bool traced = false;
  double bytes = 0;
  int status = 0;
  int ms = 0;
  std::string error;
  std::string body;

  // Copies progress out of the page. On the poll that finds the fetch over, it takes the texts,
  // then releases the entry; the other order would lose the body. Later calls return at once, so
  // the results no longer change.
  void Poll() {
    if (done) return;
    if (id == 0) {
      done = true;
      return;
    }
    if (filch_fetch_poll(id, &bytes, &status, &ms)) {
      done = true;
      error = TakeString(filch_fetch_text(id, 0));
      body = TakeString(filch_fetch_text(id, 1));
      filch_fetch_release(id, 0);
      id = 0;
    }
  }
  // Does nothing to a fetch already seen as done, so a result that has arrived is not overwritten.
  void Cancel() {
    if (done) return;
    if (id) filch_fetch_release(id, 1);
    id = 0;
    done = true;
    error = "cancelled";
  }
  // Dropping the last reference to a running fetch aborts it in the browser.
  ~Fetch() {
    if (id) filch_fetch_release(id, 1);
  }
};

// A request turned down before sending becomes a fetch that is already done, so callers handle it
// through the same interface as a real one.
std::shared_ptr<Fetch> Refused(const std::string& url, const std::string& why) {
  auto f = std::make_shared<Fetch>();
  f->url = url;
  f->done = true;
  f->traced = true;  // nothing was sent
  f->error = why;
  return f;
}

class WebTransfer : public HttpTransfer {
 public:
  explicit WebTransfer(std::shared_ptr<Fetch> f) : f_(std::move(f)) {}
  // The getters poll first, so a caller waiting on them sees fresh values without a frame step in
  // between.
  bool done() const override { return (f_->Poll(), f_->done); }
  int64_t bytesReceived() const override { return (f_->Poll(), static_cast<int64_t>(f_->bytes)); }
  long status() const override { return (f_->Poll(), f_->status); }
  bool ok() const override { return done() && f_->error.empty() && f_->status >= 200 && f_->status < 300; }
  // Empty while the transfer runs. A transport error goes before the status; a completed answer of
  // 404 reads "HTTP status 404", and one of 204 gives no error.
  std::string error() const override {
    if (!done()) return {};
    if (!f_->error.empty()) return f_->error;
    return f_->status >= 200 && f_->status < 300 ? std::string{} : "HTTP status " + std::to_string(f_->status);
  }
  std::string body() const override { return done() ? f_->body : std::string{}; }
  void Cancel() override { f_->Cancel(); }

 private:
  std::shared_ptr<Fetch> f_;
};

// Any answer at all, even an opaque one, is the host replying.
class WebPing : public PingProbe {
 public:
  explicit WebPing(std::shared_ptr<Fetch> f) : f_(std::move(f)) {}
  bool finished() const override { return (f_->Poll(), f_->done); }
  // Judged by the error alone, since an opaque no-cors answer has status 0 even when the host
  // replied.
  bool answered() const override { return finished() && f_->error.empty(); }
  int replyMilliseconds() const override { return answered() ? f_->ms : 0; }

 private:
  std::shared_ptr<Fetch> f_;
};

constexpr int kPingLimitMs = 5000;

class WebNetwork : public NetworkModule {
 public:
  bool IsReachable() override { return !offline && filch_online(); }

  std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpGetOptions& options) override {
    std::string why;
    if (offline) return std::make_shared<WebTransfer>(Refused(url, "offline"));
    if (!MayReach(url, why)) {
      Log::Warning("Network: not fetching " + url + ": " + why);
      return std::make_shared<WebTransfer>(Refused(url, why));
    }
    auto f = std::make_shared<Fetch>();
    f->url = url;
    // At least 1 ms, so a zero or negative time-out ends the fetch almost at once: 2.5 s becomes
    // 2500, and 0 becomes 1.
    f->id = filch_fetch_start(url.c_str(), options.keepBody ? 1 : 0,
                              static_cast<int>(std::max(1.0, options.totalTimeoutSeconds * 1000)),
                              static_cast<double>(options.maxBodyBytes), 0);
    // The second owner keeps a finished transfer alive until LateFrame has traced it, even if the
    // caller has dropped its own.
    watched_.push_back(f);
    return std::make_shared<WebTransfer>(f);
  }

  std::shared_ptr<PingProbe> Ping(const std::string& host) override {
    if (offline) return std::make_shared<WebPing>(Refused(host, "offline"));
    std::string why;
    std::string url = "http://" + host + "/";
    // These characters would end the host part or turn its front into user info: "x@localhost"
    // would parse as the host "localhost". They are looked for in the raw text, before the URL is
    // parsed.
    if (host.empty() || host.find_first_of("/?#@") != std::string::npos || !MayReach(url, why)) {
      Log::Warning("Network: not pinging " + host + ": " + (why.empty() ? "not a host or host:port" : why));
      return std::make_shared<WebPing>(Refused(host, why));
    }
    auto f = std::make_shared<Fetch>();
    f->url = host;
    f->traced = true;  // a ping is no transfer
    // Not added to watched_, so the probe is the only owner, and letting it go unfinished cancels
    // the ping.
    f->id = filch_fetch_start(url.c_str(), 0, kPingLimitMs, 0, 1);
    return std::make_shared<WebPing>(f);
  }

  // Each finished transfer writes its `http` record once, at the frame's end, also when its caller
  // let it go in the frame it finished; one let go unfinished is cancelled.
  void LateFrame(float, float) override {
    // Polled before the use count is read, so a transfer that has just finished is traced, not
    // cancelled. A count of 1 means only watched_ still holds it. Failed transfers are traced too,
    // with status 0 if no answer came; cancelled ones are not.
    for (auto& f : watched_) {
      f->Poll();
      if (!f->done && f.use_count() == 1) f->Cancel();
      if (f->done && !f->traced && f->error != "cancelled") {
        f->traced = true;
        Trace::Emit("http", {{"url", f->url}, {"status", f->status}});
      }
    }
    // Removes only this list's share; a caller still holding the transfer can go on reading its
    // result.
    std::erase_if(watched_, [](const std::shared_ptr<Fetch>& f) { return f->done; });
  }

 private:
  std::vector<std::shared_ptr<Fetch>> watched_;
};

class WebUrlOpener : public UrlOpenerModule {
 public:
  bool Open(const std::string& url) override {
    if (!DesktopUrlOpener::Accepts(url)) {
      // Logs only what comes before the first colon, so "mailto:someone" appears as "mailto"; text
      // without a colon is logged whole.
      Log::Warning("Links: not opening a link of a kind the game does not open: " + url.substr(0, url.find(':')));
      return false;
    }
    Trace::Emit("open_url", {{"url", url}});
    filch_open_link(url.c_str());
    return true;
  }
};

class WebVibrator : public VibratorModule {
 public:
  void Vibrate(int64_t milliseconds) override {
    if (milliseconds <= 0) return;
    Trace::Emit("vibrate", {{"ms", milliseconds}});
    // The page is asked for at most 5 s, while the trace keeps the full length.
    filch_vibrate(static_cast<int>(std::min<int64_t>(milliseconds, 5000)));
  }
};

// The canvas the page gives the game, in drawing pixels, at the frame callback's rate. The page
// owns its size (the phone's screen, or the window's), so a resolution asked for is logged and
// kept as the mode, and the canvas still follows the page.
class WebDisplay : public DisplayModule {
 public:
  // A resolution once asked for is reported from then on. Until then the answer is the drawable
  // size of window 1, the id SDL gives its first window, or 1080x1920 when there is no window or
  // no usable size.
  DisplayMode CurrentMode() override {
    if (set_) return mode_;
    DisplayMode mode{0, 0, 60};
    if (SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(1) : nullptr)
      SDL_GL_GetDrawableSize(window, &mode.width, &mode.height);
    if (mode.width <= 0 || mode.height <= 0) mode.width = 1080, mode.height = 1920;
    return mode;
  }

  // A size that is not positive is refused and the previous mode stays in force.
  void SetResolution(int width, int height, bool, int refreshRate) override {
    if (width <= 0 || height <= 0) {
      Log::Warning("Display: a resolution of " + std::to_string(width) + "x" + std::to_string(height) +
                   " was not set");
      return;
    }
    mode_ = {width, height, refreshRate};
    set_ = true;
    Log::Info("Display: " + std::to_string(width) + "x" + std::to_string(height) + " at " +
              std::to_string(refreshRate) + " Hz asked for; the page keeps the canvas its own size");
  }

 private:
  bool set_ = false;
  DisplayMode mode_;
};

class WebNotifications : public NotificationsModule {
 public:
  explicit WebNotifications(std::optional<std::map<std::string, std::string>> launchExtras)
      : launchExtras_(std::move(launchExtras)) {}
  // The false tells the caller that no reminder will come.
  bool Schedule(const LocalNotification& n) override {
    Log::Info("notification " + std::to_string(n.id) + " not scheduled: a page cannot schedule notifications");
    return false;
  }
  // Nothing is ever scheduled here, so there is nothing to take back.
  void Cancel(int32_t) override {}
  std::optional<std::map<std::string, std::string>> LaunchExtras() const override { return launchExtras_; }
  std::string SystemDescription() const override { return "Web browser: " + TakeString(filch_user_agent()); }

 private:
  std::optional<std::map<std::string, std::string>> launchExtras_;
};

}  // namespace

std::unique_ptr<NetworkModule> MakeDeviceNetwork(bool) { return std::make_unique<WebNetwork>(); }
std::unique_ptr<DisplayModule> MakeDeviceDisplay(bool) { return std::make_unique<WebDisplay>(); }
// The first two parameters go unused, as this back end stores nothing and schedules nothing; only
// the launch extras are handed on.
std::unique_ptr<NotificationsModule> MakeDeviceNotifications(const std::string&, DateTime,
                                                             std::optional<std::map<std::string, std::string>> launchExtras) {
  return std::make_unique<WebNotifications>(std::move(launchExtras));
}
std::unique_ptr<UrlOpenerModule> MakeDeviceUrlOpener(bool) { return std::make_unique<WebUrlOpener>(); }
std::unique_ptr<VibratorModule> MakeDeviceVibrator() { return std::make_unique<WebVibrator>(); }

}  // namespace engine

#endif
