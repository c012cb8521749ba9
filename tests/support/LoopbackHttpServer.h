// A small HTTP/1.1 server on 127.0.0.1 for tests that need a real peer: it binds an ephemeral port,
// answers each path from a route table on its own threads and counts what it was asked.
//
//   testsupport::LoopbackHttpServer server;
//   server.Set("/config", {.status = 200, .body = R"({"level_show_rate": "3"})"});
//   server.Set("/moved", {.status = 302, .headers = {{"Location", server.url("/elsewhere")}}});
//   server.Set("/stall", {.neverAnswer = true});
//   ... point the program at server.url("/config") ...
//   EXPECT_TRUE(server.WaitForRequests("/config", 1, 5000));
//   EXPECT_EQ(server.requests("/elsewhere"), 0);
//
// Routes and counts are keyed by the request's path without its query ("/a?x=1" is "/a"). A path
// with no route answers 404. Every answer carries Content-Length and "Connection: close", and the
// connection closes after it (no keep-alive). Stop (also run by the destructor) wakes every held or
// delayed connection, closes it unanswered and joins every thread; it never waits out a delay.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
 public:
  struct Route {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;
    int delayMs = 0;           // wait this long after reading the request before answering
    bool neverAnswer = false;  // hold the connection open, unanswered, until Stop
  };

  // Listens at once; throws std::runtime_error when no socket can be had.
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Replaces the route for a path; requests already being answered keep the route they read.
  void Set(const std::string& path, Route route);

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path (which should begin with "/").
  std::string url(const std::string& path) const;

  // Requests whose head was read for a path, answered or not.
  int requests(const std::string& path) const;
  // Blocks until the path has had at least `count` requests or the time is up; answers which.
  bool WaitForRequests(const std::string& path, int count, int timeoutMs) const;

  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};  // readable once Stop has begun: wakes every poll
  int port_ = 0;
  bool stopped_ = false;

  mutable std::mutex mutex_;
  mutable std::condition_variable counted_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> counts_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace testsupport
