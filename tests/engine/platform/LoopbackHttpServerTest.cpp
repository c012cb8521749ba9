// The test server itself, spoken to over a plain socket so that its faults never hide behind the
// network module's.
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using testsupport::LoopbackHttpServer;

// Connects, sends one GET and reads until the server closes or a bounded wait ends.
struct RawAnswer {
  std::string text;
  bool closedByServer = false;
};

// Returns an open socket that the caller must close. A failed connect is recorded as a test
// failure, but the descriptor is still returned.
int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

// The timeout bounds each wait for more bytes, not the whole read. With 0 it takes what is already
// there and returns.
RawAnswer Read(int fd, int timeoutMs) {
  RawAnswer answer;
  char buf[4096];
  pollfd p = {fd, POLLIN, 0};
  while (poll(&p, 1, timeoutMs) > 0) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      // Zero bytes is an orderly close by the server. An error such as a reset, or a timeout,
      // leaves the flag false.
      answer.closedByServer = n == 0;
      break;
    }
    answer.text.append(buf, static_cast<size_t>(n));
  }
  return answer;
}

// Leaves the answer unread and the socket open, so a test can act on the server before it calls
// Read.
int SendGet(int port, const std::string& target) {
  int fd = Connect(port);
  std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would end
  // the whole test process.
  EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  return fd;
}

TEST(LoopbackHttpServer, AnswersARouteWithItsStatusHeadersAndBody) {
  LoopbackHttpServer server;
  server.Set("/moved", {.status = 302, .headers = {{"Location", "/there"}}, .body = "gone"});
  int fd = SendGet(server.port(), "/moved?x=1");
  RawAnswer answer = Read(fd, 5000);
  close(fd);
  EXPECT_TRUE(answer.closedByServer);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(answer.text.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << answer.text;
  EXPECT_NE(answer.text.find("Location: /there\r\n"), std::string::npos);
  EXPECT_NE(answer.text.find("Content-Length: 4\r\n"), std::string::npos);
  // Eight characters are the four that end the headers plus the four of "gone", so nothing may
  // follow the body.
  EXPECT_EQ(answer.text.substr(answer.text.size() - 8), "\r\n\r\ngone");
  EXPECT_EQ(server.requests("/moved"), 1);  // counted without its query
  EXPECT_EQ(server.url("/a"), "http://127.0.0.1:" + std::to_string(server.port()) + "/a");
}

TEST(LoopbackHttpServer, AnUnknownPathIs404) {
  LoopbackHttpServer server;
  int fd = SendGet(server.port(), "/nothing");
  RawAnswer answer = Read(fd, 5000);
  close(fd);
  EXPECT_EQ(answer.text.rfind("HTTP/1.1 404 ", 0), 0u) << answer.text;
  EXPECT_EQ(server.requests("/nothing"), 1);
}

TEST(LoopbackHttpServer, StopEndsHeldAndDelayedConnectionsAtOnce) {
  // Held by pointer so that reset() can destroy the server in mid-test and be timed.
  auto server = std::make_unique<LoopbackHttpServer>();
  server->Set("/hold", {.neverAnswer = true});
  server->Set("/slow", {.body = "late", .delayMs = 60000});
  int held = SendGet(server->port(), "/hold");
  int slow = SendGet(server->port(), "/slow");
  // Both requests must have arrived before the stop, or it would not be tried on connections that
  // are really held and delayed.
  ASSERT_TRUE(server->WaitForRequests("/hold", 1, 5000));
  ASSERT_TRUE(server->WaitForRequests("/slow", 1, 5000));
  // One request has come, so asking for two with no wait fails at once.
  EXPECT_FALSE(server->WaitForRequests("/hold", 2, 0));
  EXPECT_TRUE(Read(held, 0).text.empty());  // nothing sent while held

  auto start = std::chrono::steady_clock::now();
  server.reset();
  // The slow route still has most of its 60 s to go, so staying under 5 s shows that its delay was
  // cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  for (int fd : {held, slow}) {
    RawAnswer answer = Read(fd, 5000);
    EXPECT_TRUE(answer.closedByServer);
    // The delayed "late" must not be sent on the way out: both clients see a close and no bytes.
    EXPECT_TRUE(answer.text.empty()) << answer.text;
    close(fd);
  }
}

TEST(LoopbackHttpServer, ADelayedRouteAnswersAfterItsDelay) {
  LoopbackHttpServer server;
  server.Set("/slow", {.body = "late", .delayMs = 200});
  // Taken before the request is sent, so the measured time covers the full 200 ms.
  auto start = std::chrono::steady_clock::now();
  int fd = SendGet(server.port(), "/slow");
  RawAnswer answer = Read(fd, 5000);
  close(fd);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(answer.text.substr(answer.text.size() - 4), "late");
}

}  // namespace
