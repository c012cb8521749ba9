/*
 * Runs HTTP GETs and connect-time pings on one worker thread around a libcurl multi handle, while
 * the main thread polls for results. Get and Ping check the target against the host policy, wrap
 * it in a Job and pass it to Core::Submit, which starts the worker on first use; Run then starts,
 * drives, completes and retires jobs. The caller's CurlTransfer or CurlPing shares the Job with
 * the worker, and the results sit behind the Job's own mutex. Refused requests come back as
 * already finished jobs. Retired HTTP jobs wait in a list until FlushTrace emits them on the main
 * thread.
 */
#include "engine/platform/CurlNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/ServiceConfig.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <thread>
#include <vector>

namespace engine {

namespace {

constexpr long kPingLimitMs = 5000;
// A headless run in lockstep waits up to this long each frame for requests younger than
// kLockstepSeconds of the run's time, so a loopback answer lands in the frames after its request
// however fast the frames come, while a silent server costs a bounded few hundred milliseconds.
constexpr int kLockstepWaitMs = 20;
constexpr double kLockstepSeconds = 0.5;
constexpr const char* kPingDefaultPort = "53";

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Owns a parsed URL until it is handed to curl.
struct UrlHandle {
  CURLU* url = curl_url();
  UrlHandle() = default;
  UrlHandle(const UrlHandle&) = delete;
  UrlHandle& operator=(const UrlHandle&) = delete;
  ~UrlHandle() {
    if (url) curl_url_cleanup(url);
  }
  // Leaves null behind, so the destructor does not free a handle the Job now owns.
  CURLU* Release() { return std::exchange(url, nullptr); }
  std::string Part(CURLUPart part) const {
    char* text = nullptr;
    // A part the URL lacks reads as an empty string; Ping relies on this to see that no port was
    // given.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
  }
};

// The host as curl's parser reports it: IPv4 numbers normalised ("127.1" is "127.0.0.1"), IPv6 in
// brackets. Only literal loopback addresses and the name "localhost" pass: a name that merely looks
// local ("localhost.example.com", "127.0.0.1.nip.io") would need a lookup that could answer anything.
[[maybe_unused]] bool IsLoopbackHost(const std::string& rawHost) {
  std::string host = Lower(rawHost);
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6{};
    std::string inner = host.substr(1, host.size() - 2);
    return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
  }
  return false;
}

// Gives an empty string for a URL curl cannot parse; IsServiceHost turns away an empty host, so a
// malformed config entry matches nothing.
std::string HostOfUrl(const std::string& url) {
  UrlHandle u;
  if (curl_url_set(u.url, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  return Lower(u.Part(CURLUPART_HOST));
}

// "host", "host:port", "[v6]:port" or a bare IPv6 address (whose colons are its own: no port, and
// a URL needs it in brackets).
std::string AsUrlAuthority(const std::string& hostPort) {
  // "::1" has two colons and no bracket, so it becomes "[::1]"; "localhost:80" has one colon and
  // stays as it is.
  if (std::count(hostPort.begin(), hostPort.end(), ':') > 1 && hostPort.find('[') == std::string::npos)
    return "[" + hostPort + "]";
  return hostPort;
}

std::string HostOfHostPort(const std::string& hostPort) {
  if (hostPort.empty()) return {};
  // Wrapped in a URL so that configured hosts get the same normalising by curl's parser as the
  // hosts they are compared with.
  return HostOfUrl("http://" + AsUrlAuthority(hostPort) + "/");
}

// Fills why only when it refuses, so callers may read it only after a false answer.
bool HostAllowed(const std::string& host, std::string& why) {
#if FILCH_SHIP
  if (CurlNetwork::IsServiceHost(host)) return true;
  why = "host " + host + " is not one of the configured service hosts";
#else
  if (IsLoopbackHost(host)) return true;
  why = "host " + host + " is outside loopback (a development build reaches loopback only)";
#endif
  return false;
}

// Parses with curl's own parser and hands curl that same parse (CURLOPT_CURLU), so the host that
// was checked is the host that is connected to.
bool ParseTarget(const std::string& url, UrlHandle& out, std::string& why) {
  if (!out.url) {
    why = "out of memory";
    return false;
  }
  if (curl_url_set(out.url, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "not a URL this build can fetch";
    return false;
  }
  std::string scheme = Lower(out.Part(CURLUPART_SCHEME));
  if (scheme != "http" && scheme != "https") {
    why = "scheme " + scheme + " is not http or https";
    return false;
  }
  return HostAllowed(out.Part(CURLUPART_HOST), why);
}

// One request, kept alive jointly by the worker and the caller's handle. The fields under the
// mutex are settled once, by whichever of Finish, FinishPing or Cancel comes first, and do not
// change after done is set, so a reader that has seen done may fetch them one by one.
struct Job {
  enum class Kind { Http, Ping };
  Kind kind = Kind::Http;
  std::string url;  // what the trace names
  HttpGetOptions options;
  CURLU* parsed = nullptr;  // owned; curl reads it for as long as the transfer lives

  // Shared with the main thread.
  mutable std::mutex m;
  bool done = false;
  long status = 0;
  std::string error;
  std::string body;
  bool answered = false;
  int replyMs = 0;
  // Atomic so the caller can read progress during a transfer without taking the mutex for each
  // chunk; relaxed order is enough because no other data is published through it.
  std::atomic<int64_t> bytes{0};
  std::atomic<bool> cancelled{false};

  // The worker's own.
  CURL* easy = nullptr;
  // Filled by OnBody without a lock and moved into body by Complete, so the main thread never sees
  // a partly received answer.
  std::string buffer;
  bool overflow = false;
  std::chrono::steady_clock::time_point started;

  ~Job() {
    // curl borrows this parse through CURLOPT_CURLU, so the easy handle has to be gone first;
    // Retire cleans it up while still holding the job.
    if (parsed) curl_url_cleanup(parsed);
  }

  // First finish wins: a cancel from the main thread is not overwritten by the worker's result.
  void Finish(long httpStatus, std::string why, std::string kept = {}) {
    std::lock_guard lock(m);
    if (done) return;
    done = true;
    status = httpStatus;
    error = std::move(why);
    body = std::move(kept);
  }
  void FinishPing(bool replied, int ms, std::string why) {
    std::lock_guard lock(m);
    if (done) return;
    done = true;
    answered = replied;
    replyMs = ms;
    error = std::move(why);
  }
};

// Lets callers treat a refusal like any other finished request, with status 0 and a reason. It
// never enters the queue, so it has no curl handle and leaves no http trace.
std::shared_ptr<Job> Refused(Job::Kind kind, const std::string& url, std::string why) {
  auto job = std::make_shared<Job>();
  job->kind = kind;
  job->url = url;
  job->Finish(0, std::move(why));
  return job;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  size_t len = size * count;
  job->bytes.fetch_add(static_cast<int64_t>(len), std::memory_order_relaxed);
  if (job->options.keepBody) {
    // Checked before appending, so the buffer never grows past the limit: with a limit of 100 and
    // 90 bytes held, a chunk of 20 would make 110 and ends the transfer.
    if (static_cast<int64_t>(job->buffer.size() + len) > job->options.maxBodyBytes) {
      job->overflow = true;
      return 0;  // curl ends the transfer with a write error
    }
    job->buffer.append(data, len);
  }
  return len;
}

// At least 1, because curl takes 0 as no limit for the whole transfer and as its own long default
// for connecting. 0.0004 seconds rounds to 0 and becomes 1.
long Millis(double seconds) { return std::max(1L, std::lround(seconds * 1000)); }

}  // namespace

// The state shared by the main thread and the worker; m guards queued, traced and stop. Where both
// locks are needed, m is taken before a job's mutex, as in WaitForYoung and at the end of Run; the
// opposite order could deadlock.
struct CurlNetwork::Core {
  std::mutex m;
  std::condition_variable finished;  // the worker finished something
  // Main thread only: transfers and pings made, with the real time of the run they began at.
  std::vector<std::pair<std::weak_ptr<Job>, double>> watched;
  std::vector<std::shared_ptr<Job>> queued;
  std::vector<std::shared_ptr<Job>> traced;  // made and finished, for the next FlushTrace
  bool stop = false;
  CURLM* multi = nullptr;
  std::thread worker;

  // By now the worker has ended: ~CurlNetwork joins it before letting go of its reference, so
  // nothing is still using the multi handle.
  ~Core() {
    if (multi) curl_multi_cleanup(multi);
  }

  static bool Done(const Job& job) {
    std::lock_guard lock(job.m);
    return job.done;
  }

  // Waits, a few milliseconds at most, for the young requests to finish.
  void WaitForYoung(double now) {
    // One deadline for the whole wait: several requests finishing in turn do not each add another
    // 20 ms to the frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockstepWaitMs);
    std::unique_lock lock(m);
    for (;;) {
      bool young = false;
      // Drops requests that are finished, no longer held by anyone, or at least half a second old.
      // A silent server therefore stops costing waits once its request has aged out.
      std::erase_if(watched, [&](const auto& w) {
        std::shared_ptr<Job> job = w.first.lock();
        if (!job || Done(*job) || now - w.second >= kLockstepSeconds) return true;
        young = true;
        return false;
      });
      if (!young || !worker.joinable()) return;
      if (finished.wait_until(lock, deadline) == std::cv_status::timeout) return;
    }
  }

  void Wake() {
    // curl_multi_wakeup may be called from another thread while the worker is inside
    // curl_multi_poll; it makes that poll return early.
    if (multi) curl_multi_wakeup(multi);
  }

  void Submit(std::shared_ptr<Job> job) {
    if (!worker.joinable()) {
      // Started with the first request: a run that never fetches pays nothing for TLS set-up.
      static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
      if (init != CURLE_OK) Log::Error(std::string("Network: libcurl did not start: ") + curl_easy_strerror(init));
      multi = curl_multi_init();
      // No worker exists at this point, so the job is finished here, or its holder would poll
      // forever. The next request tries the set-up again.
      if (!multi) {
        job->Finish(0, "the network could not start");
        return;
      }
      // Started after multi is set, since Run uses the handle without checking it.
      worker = std::thread([this] { Run(); });
    }
    {
      std::lock_guard lock(m);
      queued.push_back(std::move(job));
    }
    Wake();
  }

  // May return false with job.easy already set, when adding to the multi handle fails; Run then
  // cleans the handle up.
  bool Start(Job& job) {
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    job.easy = easy;
    job.started = std::chrono::steady_clock::now();
    curl_easy_setopt(easy, CURLOPT_CURLU, job.parsed);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    // Keeps curl from using signals for timeouts, which does not work in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Following a redirect would also lead to a host that ParseTarget never checked. Complete
    // reports a 3xx as an error with its status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a 3xx is the answer
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy from the environment would carry the transfer to a host the policy never saw.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (job.kind == Job::Kind::Ping) {
      // Stops once the connection is made and sends no request, so a ping measures connecting
      // rather than a server's answer.
      curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kPingLimitMs);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kPingLimitMs);
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(job.options.connectTimeoutSeconds));
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(job.options.totalTimeoutSeconds));
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
      // Ends early when the server announces a length over the limit; OnBody catches answers that
      // give no length.
      if (job.options.keepBody) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
    }
    return curl_multi_add_handle(multi, easy) == CURLM_OK;
  }

  // Runs before Retire, because the timings and status are read from the easy handle that Retire
  // destroys.
  void Complete(Job& job, CURLcode result) {
    if (job.kind == Job::Kind::Ping) {
      long osErrno = 0;
      curl_easy_getinfo(job.easy, CURLINFO_OS_ERRNO, &osErrno);
      curl_off_t lookupUs = 0;
      curl_easy_getinfo(job.easy, CURLINFO_NAMELOOKUP_TIME_T, &lookupUs);
      curl_off_t roundUs = 0;
      if (result == CURLE_OK) {
        curl_off_t connectUs = 0;
        curl_easy_getinfo(job.easy, CURLINFO_CONNECT_TIME_T, &connectUs);
        // curl counts connect time from the start, lookup included. With a lookup of 12000 and a
        // connect time of 30500 microseconds, 18500 remain, which round up to 19 ms.
        roundUs = connectUs - lookupUs;
      } else {
        // A refusal is a reply too (the host sent a reset); curl keeps no connect time for it.
        auto elapsed = std::chrono::steady_clock::now() - job.started;
        roundUs = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() - lookupUs;
      }
      // Rounded up, so an answered ping never reads as a zero-millisecond (absent) reply.
      int ms = static_cast<int>(std::max<curl_off_t>(1, (roundUs + 999) / 1000));
      // curl gives the same result code for other failed connections, such as an unreachable
      // network, so the system's error number has to single out the refusal.
      if (result == CURLE_OK || (result == CURLE_COULDNT_CONNECT && osErrno == ECONNREFUSED)) {
        job.FinishPing(true, ms, {});
      } else {
        job.FinishPing(false, 0, curl_easy_strerror(result));
      }
      return;
    }
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the general failure, because the abort from OnBody arrives as a plain write
    // error that would hide the real reason.
    if (job.overflow || result == CURLE_FILESIZE_EXCEEDED) {
      job.Finish(status, "answer longer than " + std::to_string(job.options.maxBodyBytes) + " bytes");
    } else if (result != CURLE_OK) {
      job.Finish(status, curl_easy_strerror(result));
    } else if (status < 200 || status > 299) {
      job.Finish(status, "answered with HTTP status " + std::to_string(status));
    } else {
      job.Finish(status, {}, job.options.keepBody ? std::move(job.buffer) : std::string());
    }
  }

  void Retire(std::vector<std::shared_ptr<Job>>& active, size_t i) {
    // A copy, not a reference: the erase below would otherwise drop what may be the last owner
    // while the job is still in use.
    std::shared_ptr<Job> job = active[i];
    curl_multi_remove_handle(multi, job->easy);
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    if (job->kind == Job::Kind::Http) {
      std::lock_guard lock(m);
      traced.push_back(std::move(job));
    }
  }

  void Run() {
    std::vector<std::shared_ptr<Job>> active;
    for (;;) {
      std::vector<std::shared_ptr<Job>> fresh;
      {
        std::lock_guard lock(m);
        if (stop) break;
        // Takes the whole queue in one swap, so Submit is not held up while transfers are being
        // started.
        fresh.swap(queued);
      }
      for (auto& job : fresh) {
        // Cancel has already settled the job's result, so it can be dropped without touching curl.
        if (job->cancelled) continue;
        if (!Start(*job)) {
          if (job->easy) curl_easy_cleanup(job->easy);
          job->easy = nullptr;
          job->Finish(0, "could not start the transfer");
          continue;
        }
        active.push_back(job);
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < active.size(); ++i) {
          if (active[i]->easy != msg->easy_handle) continue;
          // The result is read before Retire, since removing the handle makes curl's message
          // invalid. The break matters too: active has just lost an element.
          Complete(*active[i], msg->data.result);
          Retire(active, i);
          break;
        }
      }
      // Walks backwards so that an erase does not shift entries still to be visited. Transfers
      // that completed above have left the list and are not retired twice.
      for (size_t i = active.size(); i-- > 0;)
        if (active[i]->cancelled) Retire(active, i);
      {
        std::lock_guard lock(m);  // a waiter between its check and its wait still hears this
      }
      finished.notify_all();
      // Sleeps until a socket, one of curl's timers or Wake needs attention, for a second at most;
      // then the loop looks at stop, queued and cancelled again.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by the shutdown are finished too, so a caller still holding one sees it
    // end. Whichever finish comes first stands, and HTTP jobs still go to the trace list.
    for (size_t i = active.size(); i-- > 0;) {
      active[i]->Finish(0, "the network stopped before the transfer ended");
      active[i]->FinishPing(false, 0, "the network stopped");
      Retire(active, i);
    }
    std::lock_guard lock(m);
    for (auto& job : queued) job->Finish(0, "the network stopped before the transfer began");
    queued.clear();
  }
};

namespace {

// Holds the job strongly but the core weakly: a transfer may outlive the network and keep its
// results, and Cancel then has no worker to wake.
class CurlTransfer : public HttpTransfer {
 public:
  CurlTransfer(std::shared_ptr<Job> job, std::weak_ptr<CurlNetwork::Core> core) : job_(std::move(job)), core_(std::move(core)) {}
  bool done() const override {
    std::lock_guard lock(job_->m);
    return job_->done;
  }
  int64_t bytesReceived() const override { return job_->bytes.load(std::memory_order_relaxed); }
  long status() const override {
    std::lock_guard lock(job_->m);
    return job_->status;
  }
  bool ok() const override {
    std::lock_guard lock(job_->m);
    return job_->done && job_->error.empty() && job_->status >= 200 && job_->status <= 299;
  }
  std::string error() const override {
    std::lock_guard lock(job_->m);
    return job_->error;
  }
  std::string body() const override {
    std::lock_guard lock(job_->m);
    return job_->body;
  }
  void Cancel() override {
    {
      std::lock_guard lock(job_->m);
      // A transfer that has already finished keeps its result. Otherwise the caller sees it done
      // at once, and the worker drops the curl handle on its next round.
      if (!job_->done) {
        job_->done = true;
        job_->error = "cancelled";
      }
    }
    job_->cancelled = true;
    if (auto core = core_.lock()) core->Wake();
  }

 private:
  std::shared_ptr<Job> job_;
  std::weak_ptr<CurlNetwork::Core> core_;
};

// Offers no cancel: dropping it leaves the worker to end the ping, at the latest when kPingLimitMs
// runs out.
class CurlPing : public PingProbe {
 public:
  explicit CurlPing(std::shared_ptr<Job> job) : job_(std::move(job)) {}
  bool finished() const override {
    std::lock_guard lock(job_->m);
    return job_->done;
  }
  bool answered() const override {
    std::lock_guard lock(job_->m);
    return job_->answered;
  }
  int replyMilliseconds() const override {
    std::lock_guard lock(job_->m);
    return job_->replyMs;
  }

 private:
  std::shared_ptr<Job> job_;
};

}  // namespace

CurlNetwork::CurlNetwork() : core_(std::make_shared<Core>()) {}

// The order matters: stop is set before the wake, so the worker sees it on its next round, and the
// flush follows the join, so transfers retired during shutdown are traced as well.
CurlNetwork::~CurlNetwork() {
  {
    std::lock_guard lock(core_->m);
    core_->stop = true;
  }
  core_->Wake();
  if (core_->worker.joinable()) core_->worker.join();
  FlushTrace();
}

bool CurlNetwork::IsServiceHost(const std::string& rawHost) {
  const ServiceConfig& c = Services();
  std::vector<std::string> hosts;
  // Ping entries may carry a port, which is dropped here: the policy compares hosts alone.
  for (const auto& p : c.pingHosts) hosts.push_back(HostOfHostPort(p));
  hosts.push_back(HostOfUrl(c.probeHttpUrl));
  hosts.push_back(HostOfUrl(c.probeHttpsUrl));
  hosts.push_back(HostOfHostPort(c.timeServiceHost));
  hosts.push_back(HostOfUrl(c.remoteConfigUrl));
  std::string host = Lower(rawHost);
  return !host.empty() && std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

bool CurlNetwork::MayReach(const std::string& url, std::string& why) {
  UrlHandle parsed;
  return ParseTarget(url, parsed, why);
}

// Looks only at the state of the network interfaces and sends nothing, so true does not mean that
// any given host will answer.
bool CurlNetwork::IsReachable() {
  if (offline) return false;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs may list an interface without an address.
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_RUNNING) == 0) continue;
#if FILCH_SHIP
    if (i->ifa_flags & IFF_LOOPBACK) continue;
#endif
    up = true;  // a development build reaches only loopback, so loopback counts there
  }
  freeifaddrs(list);
  return up;
}

// Returns a transfer in every case, so callers learn of a refusal through done and error instead
// of a null check.
std::shared_ptr<HttpTransfer> CurlNetwork::Get(const std::string& url, const HttpGetOptions& options) {
  if (offline) return std::make_shared<CurlTransfer>(Refused(Job::Kind::Http, url, "offline"), core_);
  UrlHandle parsed;
  std::string why;
  if (!ParseTarget(url, parsed, why)) {
    Log::Warning("Network: not fetching " + url + ": " + why);
    return std::make_shared<CurlTransfer>(Refused(Job::Kind::Http, url, why), core_);
  }
  auto job = std::make_shared<Job>();
  job->url = url;
  job->options = options;
  job->parsed = parsed.Release();
  core_->Submit(job);
  if (lockstep && Engine::HasCurrent()) core_->watched.emplace_back(job, Engine::Current().realtime());
  return std::make_shared<CurlTransfer>(job, core_);
}

std::shared_ptr<PingProbe> CurlNetwork::Ping(const std::string& host) {
  if (offline) return std::make_shared<CurlPing>(Refused(Job::Kind::Ping, host, "offline"));
  std::string target = AsUrlAuthority(host);
  UrlHandle parsed;
  std::string why;
  // These characters would let the text carry a path, query, fragment or user name into the URL.
  // Such a host is turned down before parsing, leaves why empty and gets the general reason below.
  bool fine = host.find_first_of("/?#@") == std::string::npos && ParseTarget("http://" + target + "/", parsed, why);
  if (!fine) {
    if (why.empty()) why = "not a host or host:port";
    Log::Warning("Network: not pinging " + host + ": " + why);
    return std::make_shared<CurlPing>(Refused(Job::Kind::Ping, host, why));
  }
  // Without this, curl would use port 80 from the http scheme that was added only to make the host
  // parse.
  if (parsed.Part(CURLUPART_PORT).empty()) curl_url_set(parsed.url, CURLUPART_PORT, kPingDefaultPort, 0);
  auto job = std::make_shared<Job>();
  job->kind = Job::Kind::Ping;
  job->url = host;
  job->parsed = parsed.Release();
  core_->Submit(job);
  if (lockstep && Engine::HasCurrent()) core_->watched.emplace_back(job, Engine::Current().realtime());
  return std::make_shared<CurlPing>(job);
}

void CurlNetwork::FlushTrace() {
  std::vector<std::shared_ptr<Job>> finished;
  {
    std::lock_guard lock(core_->m);
    // Swapped out under the lock and emitted after it, so the worker does not wait on tracing.
    finished.swap(core_->traced);
  }
  for (const auto& job : finished) {
    long status = 0;
    {
      std::lock_guard lock(job->m);
      status = job->status;
    }
    Trace::Emit("http", {{"url", job->url}, {"status", status}});
  }
}

void CurlNetwork::LateFrame(float, float) { FlushTrace(); }

void CurlNetwork::AfterInput() {
  // Waiting here, early in the frame, lets an answer that has just arrived be seen by the code
  // that runs later in the same frame.
  if (lockstep && !core_->watched.empty() && Engine::HasCurrent()) core_->WaitForYoung(Engine::Current().realtime());
}

}  // namespace engine
