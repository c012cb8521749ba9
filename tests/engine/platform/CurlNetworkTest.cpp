// The desktop network against a loopback server: what a GET answers, what the build refuses to
// reach, the TCP "ping", the offline switch, and stopping with transfers still in flight.
#include "engine/platform/CurlNetwork.h"

#include "engine/core/Trace.h"
#include "engine/platform/ServiceConfig.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::CurlNetwork;
using engine::HttpGetOptions;
using testsupport::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;

// Polls as the main thread would, up to a bound well past every time-out the tests set.
bool PollUntil(const std::function<bool()>& finished, double seconds = 10) {
  auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!finished()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The `http` records the module writes while the test runs.
class TraceCapture {
 public:
  TraceCapture() { EXPECT_TRUE(engine::Trace::Open(dir_.File("trace.jsonl"))); }
  ~TraceCapture() { engine::Trace::Close(); }
  std::vector<nlohmann::json> Http() {
    engine::Trace::Close();
    std::vector<nlohmann::json> out;
    for (auto& line : testsupport::ReadJsonLines(dir_.File("trace.jsonl")))
      if (line["ev"] == "http") out.push_back(line);
    return out;
  }

 private:
  testsupport::TempDir dir_;
};

TEST(CurlNetwork, AGetAnswersStatusBodyAndByteCountAndIsTraced) {
  LoopbackHttpServer server;
  server.Set("/config", {.body = R"({"level_show_rate": "3"})"});
  TraceCapture trace;
  CurlNetwork net;
  HttpGetOptions keep;
  keep.keepBody = true;
  auto kept = net.Get(server.url("/config?v=1"), keep);
  auto counted = net.Get(server.url("/config"));
  ASSERT_TRUE(PollUntil([&] { return kept->done() && counted->done(); }));

  EXPECT_TRUE(kept->ok()) << kept->error();
  EXPECT_EQ(kept->status(), 200);
  EXPECT_EQ(kept->error(), "");
  EXPECT_EQ(kept->body(), R"({"level_show_rate": "3"})");
  EXPECT_EQ(kept->bytesReceived(), 24);
  // Without keepBody the bytes are counted and dropped.
  EXPECT_TRUE(counted->ok());
  EXPECT_EQ(counted->bytesReceived(), 24);
  EXPECT_EQ(counted->body(), "");
  EXPECT_EQ(server.requests("/config"), 2);

  net.FlushTrace();
  auto records = trace.Http();
  ASSERT_EQ(records.size(), 2u);
  for (const auto& r : records) EXPECT_EQ(r["status"], 200);
}

TEST(CurlNetwork, ARedirectIsTheAnswerAndItsTargetIsNotRequested) {
  LoopbackHttpServer server;
  server.Set("/moved", {.status = 302, .headers = {{"Location", server.url("/there")}}});
  server.Set("/there", {.body = "followed"});
  CurlNetwork net;
  auto t = net.Get(server.url("/moved"));
  ASSERT_TRUE(PollUntil([&] { return t->done(); }));
  EXPECT_EQ(t->status(), 302);
  EXPECT_FALSE(t->ok());
  EXPECT_NE(t->error(), "");  // empty only for a 2xx
  EXPECT_EQ(server.requests("/moved"), 1);
  EXPECT_EQ(server.requests("/there"), 0);
}

TEST(CurlNetwork, AServerThatNeverAnswersEndsAtTheTotalTimeOut) {
  LoopbackHttpServer server;
  server.Set("/stall", {.neverAnswer = true});
  CurlNetwork net;
  HttpGetOptions options;
  options.totalTimeoutSeconds = 0.3;
  auto start = Clock::now();
  auto t = net.Get(server.url("/stall"), options);
  ASSERT_TRUE(PollUntil([&] { return t->done(); }));
  auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // Not before the time-out (curl counts it in whole milliseconds, so it may end a fraction early).
  EXPECT_GE(tookMs, 290);
  EXPECT_LT(tookMs, 5000);
  EXPECT_FALSE(t->ok());
  EXPECT_EQ(t->status(), 0);
  EXPECT_NE(t->error(), "");
  // The request did arrive: the time-out is the server's silence, not a failed connect.
  EXPECT_TRUE(server.WaitForRequests("/stall", 1, 5000));
}

TEST(CurlNetwork, AKeptAnswerLongerThanTheLimitFails) {
  LoopbackHttpServer server;
  server.Set("/big", {.body = std::string(100000, 'x')});
  CurlNetwork net;
  HttpGetOptions options;
  options.keepBody = true;
  options.maxBodyBytes = 1000;
  auto t = net.Get(server.url("/big"), options);
  ASSERT_TRUE(PollUntil([&] { return t->done(); }));
  EXPECT_FALSE(t->ok());
  EXPECT_NE(t->error().find("longer than 1000 bytes"), std::string::npos) << t->error();
  EXPECT_EQ(t->body(), "");
}

TEST(CurlNetwork, TargetsOutsideLoopbackAreRefusedAtOnceWithoutATransfer) {
  const char* refused[] = {
      "http://93.184.216.34/", "https://example.com/", "http://10.0.0.1:80/", "ftp://127.0.0.1/", "file:///etc/passwd",
      // Names that only look local: a lookup could send them anywhere.
      "http://localhost.example.com/", "http://127.0.0.1.nip.io/", "http://localhost./",
      // The host is what follows the user part.
      "http://127.0.0.1@example.com/", "http://[::ffff:10.0.0.1]/", "not a url",
  };
  TraceCapture trace;
  CurlNetwork net;
  for (const char* url : refused) {
    auto t = net.Get(url);
    EXPECT_TRUE(t->done()) << url;  // no waiting: nothing was started
    EXPECT_FALSE(t->ok()) << url;
    EXPECT_EQ(t->status(), 0) << url;
    EXPECT_NE(t->error(), "") << url;
    std::string why;
    EXPECT_FALSE(CurlNetwork::MayReach(url, why)) << url;
  }
  net.FlushTrace();
  EXPECT_TRUE(trace.Http().empty());
}

TEST(CurlNetwork, LoopbackTargetsMayBeReached) {
  for (const char* url : {"http://127.0.0.1/", "http://127.1.2.3:8080/x", "https://localhost/", "http://LOCALHOST:1/",
                          "http://[::1]:80/", "http://127.1/"}) {
    std::string why;
    EXPECT_TRUE(CurlNetwork::MayReach(url, why)) << url << ": " << why;
  }
}

int ClosedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

TEST(CurlNetwork, APingIsAnsweredByAListeningPortAndByARefusal) {
  LoopbackHttpServer server;
  CurlNetwork net;
  auto listening = net.Ping("127.0.0.1:" + std::to_string(server.port()));
  auto refusing = net.Ping("localhost:" + std::to_string(ClosedLoopbackPort()));
  ASSERT_TRUE(PollUntil([&] { return listening->finished() && refusing->finished(); }));
  for (const auto& p : {listening, refusing}) {
    EXPECT_TRUE(p->answered());
    EXPECT_GE(p->replyMilliseconds(), 1);
    EXPECT_LT(p->replyMilliseconds(), 5000);
  }
  EXPECT_EQ(server.requests("/"), 0);  // a connect, never a request
}

TEST(CurlNetwork, APingOutsideLoopbackIsRefusedAtOnce) {
  CurlNetwork net;
  for (const char* host : {"8.8.8.8", "example.com:443", "127.0.0.1/path", "10.0.0.1:53"}) {
    auto p = net.Ping(host);
    EXPECT_TRUE(p->finished()) << host;
    EXPECT_FALSE(p->answered()) << host;
  }
}

TEST(CurlNetwork, OfflineFailsEverythingAtOnceAndSendsNothing) {
  LoopbackHttpServer server;
  CurlNetwork net;
  EXPECT_TRUE(net.IsReachable());  // loopback counts in a development build
  net.offline = true;
  EXPECT_FALSE(net.IsReachable());
  auto t = net.Get(server.url("/config"));
  auto p = net.Ping("127.0.0.1:" + std::to_string(server.port()));
  EXPECT_TRUE(t->done());
  EXPECT_FALSE(t->ok());
  EXPECT_NE(t->error(), "");
  EXPECT_TRUE(p->finished());
  EXPECT_FALSE(p->answered());
  EXPECT_EQ(server.requests("/config"), 0);
}

TEST(CurlNetwork, CancelAndStoppingEndHeldTransfersWithoutWaitingOutTheirTimeOuts) {
  LoopbackHttpServer server;
  server.Set("/stall", {.neverAnswer = true});
  auto net = std::make_unique<CurlNetwork>();
  auto cancelled = net->Get(server.url("/stall"));
  auto held = net->Get(server.url("/stall"));
  ASSERT_TRUE(server.WaitForRequests("/stall", 2, 5000));

  cancelled->Cancel();
  EXPECT_TRUE(cancelled->done());
  EXPECT_EQ(cancelled->error(), "cancelled");

  auto start = Clock::now();
  net.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  // The transfer outlives its module and reads as failed.
  EXPECT_TRUE(held->done());
  EXPECT_FALSE(held->ok());
  EXPECT_NE(held->error(), "");
}

}  // namespace

namespace {

// A release build reaches exactly the hosts the services configuration names; this build can only
// check the list, so the check is tested on its own.
TEST(CurlNetwork, TheServiceHostsAreTheConfiguredOnes) {
  engine::ServiceConfig saved = engine::Services();
  engine::ServiceConfig config;
  config.pingHosts = {"dns.example:53", "2001:db8::1"};
  config.probeHttpUrl = "http://probe.example/";
  config.probeHttpsUrl = "https://secure.example/x?y=1";
  config.timeServiceHost = "time.example:8080";
  config.remoteConfigUrl = "https://config.example/remote.json";
  engine::SetServices(config);
  struct Case {
    const char* host;
    bool allowed;
  } cases[] = {
      {"dns.example", true},    {"[2001:db8::1]", true},  {"probe.example", true}, {"SECURE.example", true},
      {"time.example", true},   {"config.example", true}, {"example", false},      {"probe.example.evil", false},
      {"127.0.0.1", false},     {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CurlNetwork::IsServiceHost(c.host), c.allowed) << c.host;
  engine::SetServices(saved);
}

}  // namespace
