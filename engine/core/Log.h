// Engine log: information, warning and error lines to stderr and to the trace.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

// Lowest level written to stderr (the trace always gets every line). Tests and benchmarks raise it.
void SetStderrLevel(LogLevel level);
const char* LevelName(LogLevel level);

// Warns once per distinct key for the process; used by the null-object rule.
void WarnOnce(const std::string& key, std::string_view message);
void ResetWarnOnce();
}  // namespace Log

}  // namespace engine
