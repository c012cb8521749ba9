/*
 * Fills numbered placeholders and forwards messages to the engine's debug log. Each call tests
 * allowDebug first, so no prefix or formatted text is built while it is off.
 */
#include "game/common/MyDebug.h"

#include "engine/core/Log.h"

namespace game {

std::string FormatPlaceholders(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i + 1);
      // Skips "{}" and allows at most three digits, which keeps n at 999 or below: "{12}" has a
      // distance of 3 and passes, "{1234}" has 5 and stays as text.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        bool digits = true;
        size_t n = 0;
        for (size_t k = i + 1; k < close; ++k) {
          if (format[k] < '0' || format[k] > '9') digits = false;
          else n = n * 10 + static_cast<size_t>(format[k] - '0');
        }
        if (digits && n < args.size()) {
          out += args[n];
          // The loop's own increment then steps past the brace. Inserted text is not scanned
          // again, so an argument holding "{1}" prints as written.
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

namespace {
// A null context gives the message without a prefix.
std::string WithContext(std::string_view message, const engine::GameObject* context) {
  return context ? "[" + context->name + "] " + std::string(message) : std::string(message);
}
}  // namespace

void MyDebug::Log(std::string_view message) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Info, message);
}
void MyDebug::Log(std::string_view message, const engine::GameObject* context) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Info, WithContext(message, context));
}
void MyDebug::LogWarning(std::string_view message) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Warning, message);
}
void MyDebug::LogWarning(std::string_view message, const engine::GameObject* context) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Warning, WithContext(message, context));
}
void MyDebug::LogError(std::string_view message) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Error, message);
}
void MyDebug::LogError(std::string_view message, const engine::GameObject* context) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Error, WithContext(message, context));
}
void MyDebug::LogFormat(std::string_view format, const std::vector<std::string>& args) {
  if (allowDebug) engine::Log::Debug(engine::LogLevel::Info, FormatPlaceholders(format, args));
}

}  // namespace game
