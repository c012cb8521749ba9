// Engine log: information, warning and error lines to stderr and to the trace.
//
// Two kinds of line share it. Our own lines report what the player or a developer must know (a
// data error, a fallback taken). Debug lines are the game's running commentary ("hit sth", "go
// roi"), kept at the level they were written at, errors included, even where nothing is wrong:
// the trace always has them, the terminal only with verbose on.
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

// A debug line at `level`: traced as {"level", "msg", "debug": true}; on stderr only when verbose.
void Debug(LogLevel level, std::string_view message);

// Lowest level of our own lines written to stderr (the trace always gets every line). Tests and
// benchmarks raise it.
void SetStderrLevel(LogLevel level);
// Every line to stderr, debug lines included, whatever the stderr level.
void SetVerbose(bool verbose);
const char* LevelName(LogLevel level);

// Warns once per distinct key for the process; used by the null-object rule.
void WarnOnce(const std::string& key, std::string_view message);
void ResetWarnOnce();
}  // namespace Log

}  // namespace engine
