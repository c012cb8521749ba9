/*
 * Answers HTTP requests on the loopback address with one accepting thread and one thread per
 * connection. The constructor opens the listening socket and starts AcceptLoop, which hands each
 * accepted socket to Serve; that reads the request head, copies the matching route, counts the
 * request and then stalls, delays or answers. The mutex guards the routes, counts, connection
 * threads and stop flag, and is not held during socket waits or delays. Those waits also poll the
 * stop pipe, so the one byte Stop writes ends them all before it joins the threads.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Waits for `events` on fd or for Stop; false when stopping (or the socket broke).
bool WaitFor(int fd, short events, int stopFd, int timeoutMs = -1) {
  pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
  for (;;) {
    int n = poll(fds, 2, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Stopping wins even when fd is ready as well, so no further work begins once Stop has written
    // its byte.
    if (fds[1].revents) return false;
    // Errors and hang-ups count as ready too: true means the next socket call has something to
    // report, not that it will succeed.
    return n > 0;
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  if (pipe(stopPipe_) != 0) throw std::runtime_error("LoopbackHttpServer: pipe failed");
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("LoopbackHttpServer: socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // the system picks a free port: parallel tests never collide
  socklen_t len = sizeof addr;
  // getsockname writes the port the system chose back into addr, replacing the 0 passed to bind.
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 64) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(listenFd_);
    throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, since the thread uses listenFd_ and the stop pipe at once. Clients that connect
  // before it runs wait in the listen backlog.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Set(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

bool LoopbackHttpServer::WaitForRequests(const std::string& path, int count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  // The wait releases the mutex, which lets Serve count requests meanwhile. A count already
  // reached returns at once.
  return counted_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    auto it = counts_.find(path);
    return it != counts_.end() && it->second >= count;
  });
}

void LoopbackHttpServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // The destructor calls Stop again after an explicit one; returning here keeps the descriptors
    // from being closed twice.
    if (stopped_) return;
    stopped_ = true;
  }
  // Never read: the byte keeps the pipe readable, so every poll now and later returns.
  char byte = 1;
  while (write(stopPipe_[1], &byte, 1) < 0 && errno == EINTR) {
  }
  // The acceptor goes first: once it has ended, nothing can add to connections_ after the swap
  // below.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  // Joined without the mutex, because a Serve thread may still need it to look up its route.
  for (auto& t : connections) t.join();
  close(listenFd_);
  close(stopPipe_[0]);
  close(stopPipe_[1]);
}

void LoopbackHttpServer::AcceptLoop() {
  while (WaitFor(listenFd_, POLLIN, stopPipe_[0])) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Finished threads stay in the list until Stop joins them.
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  const int stopFd = stopPipe_[0];
  std::string head;
  char buf[4096];
  // A GET has no body worth reading: the head is all the server needs.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    if (!WaitFor(fd, POLLIN, stopFd)) {
      close(fd);
      return;
    }
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return;
    }
    head.append(buf, static_cast<size_t>(n));
  }

  std::string target;
  size_t sp1 = head.find(' ');
  size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
  if (sp2 != std::string::npos) target = head.substr(sp1 + 1, sp2 - sp1 - 1);
  // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so target is "/a?x=1" and path "/a".
  // Without a '?', find gives npos and the whole target is kept.
  std::string path = target.substr(0, target.find('?'));

  Route route;
  {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    if (it != routes_.end()) {
      route = it->second;
    } else {
      route.status = 404;
    }
    // Counted before any delay or stall, so a test can wait for a request that is never answered.
    ++counts_[path];
  }
  counted_.notify_all();

  if (route.neverAnswer) {
    // Held until Stop or until the client gives up (readable with nothing left means it closed).
    while (WaitFor(fd, POLLIN, stopFd)) {
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    close(fd);
    return;
  }
  if (route.delayMs > 0) {
    // Only Stop cuts a delay short; the client's own time-out shows as a failed send later.
    pollfd stop = {stopFd, POLLIN, 0};
    // A fixed deadline: an interrupted poll resumes with only the time left, not the full delay.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(route.delayMs);
    for (;;) {
      // Rounded up: a poll cut short by rounding down would answer before the delay is out.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      int n = poll(&stop, 1, static_cast<int>(left.count()));
      if (n > 0) {
        close(fd);
        return;
      }
    }
  }

  std::string out = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
  bool hasLength = false;
  for (const auto& [name, value] : route.headers) {
    out += name + ": " + value + "\r\n";
    if (name == "Content-Length") hasLength = true;
  }
  if (!hasLength) out += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += route.body;

  size_t sent = 0;
  while (sent < out.size()) {
    if (!WaitFor(fd, POLLOUT, stopFd)) break;
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the whole test process. A send may also take only part, so the next one starts at sent.
    ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

}  // namespace testsupport
