/*
 * Filters log lines for stderr and copies each one to the trace when tracing is on. Write and
 * Debug both end in WriteLine, which holds one mutex across the two outputs so that lines from
 * different threads stay whole. WarnOnce guards its set of seen keys with the same mutex.
 */
#include "engine/core/Log.h"

#include "engine/core/Trace.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace engine::Log {

namespace {
LogLevel g_stderrLevel = LogLevel::Info;
bool g_verbose = false;
std::unordered_set<std::string> g_warned;
std::mutex g_mutex;  // worker threads may log (remote config, probes)
}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void SetStderrLevel(LogLevel level) { g_stderrLevel = level; }
void SetVerbose(bool verbose) { g_verbose = verbose; }

namespace {
void WriteLine(LogLevel level, std::string_view message, bool debug) {
  std::lock_guard lock(g_mutex);
  if (g_verbose || (!debug && level >= g_stderrLevel)) {
    // A string_view need not end in a null byte, so its length goes in as the precision.
    std::fprintf(stderr, "[%s%s] %.*s\n", debug ? "debug " : "", LevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (Trace::Enabled()) {
    nlohmann::json fields = {{"level", LevelName(level)}, {"msg", std::string(message)}};
    if (debug) fields["debug"] = true;
    Trace::Emit("log", fields);
  }
}
}  // namespace

void Write(LogLevel level, std::string_view message) { WriteLine(level, message, false); }
void Debug(LogLevel level, std::string_view message) { WriteLine(level, message, true); }

void WarnOnce(const std::string& key, std::string_view message) {
  {
    // The lock ends with this block, because Write takes the same non-recursive mutex and would
    // deadlock under it.
    std::lock_guard lock(g_mutex);
    if (!g_warned.insert(key).second) return;
  }
  Write(LogLevel::Warning, message);
}

void ResetWarnOnce() {
  std::lock_guard lock(g_mutex);
  g_warned.clear();
}

}  // namespace engine::Log
