#include "engine/core/Trace.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace engine::Trace {

namespace {
std::FILE* g_file = nullptr;
int g_writeError = 0;  // the first errno a write or flush met since Open
// Recursive, so the clock that Emit calls with the lock held may lock again on the same thread.
std::recursive_mutex g_mutex;
TraceStamp (*g_clock)() = nullptr;
TraceStamp g_origin;
}  // namespace

bool Open(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (g_file) std::fclose(g_file);
  g_writeError = 0;
  g_file = std::fopen(path.c_str(), "w");
  return g_file != nullptr;
}

int Close() {
  std::lock_guard lock(g_mutex);
  if (g_file && std::fclose(g_file) != 0 && g_writeError == 0) g_writeError = errno;
  g_file = nullptr;
  return g_writeError;
}

bool Enabled() { return g_file != nullptr; }

void SetClock(TraceStamp (*rawNow)()) { g_clock = rawNow; }

void SetOrigin(double realTime, double gameTime, int64_t frame) {
  g_origin = TraceStamp{realTime, gameTime, frame};
}

TraceStamp Now() {
  if (!g_clock) return {};
  TraceStamp raw = g_clock();
  return TraceStamp{raw.rt - g_origin.rt, raw.t - g_origin.t, raw.frame - g_origin.frame};
}

void Emit(std::string_view kind, const nlohmann::json& fields) {
  std::lock_guard lock(g_mutex);
  if (!g_file) return;
  TraceStamp s = Now();
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  // Round to microseconds so lines stay short and stable across runs.
  line["rt"] = static_cast<double>(static_cast<int64_t>(s.rt * 1e6 + (s.rt >= 0 ? 0.5 : -0.5))) / 1e6;
  line["t"] = static_cast<double>(static_cast<int64_t>(s.t * 1e6 + (s.t >= 0 ? 0.5 : -0.5))) / 1e6;
  line["frame"] = s.frame;
  line["ev"] = std::string(kind);
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  // A killed run still leaves a readable trace; a full disk or a file that takes nothing is kept
  // for Close to report, since a trace with holes would mislead whoever reads it.
  if ((std::fwrite(text.data(), 1, text.size(), g_file) != text.size() || std::fflush(g_file) != 0) &&
      g_writeError == 0)
    g_writeError = errno != 0 ? errno : EIO;
}

}  // namespace engine::Trace
