// The game's logging wrapper: every line goes to the engine log as a debug line (always traced,
// on the terminal only when verbose) while allowDebug is on.
#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// "{0} of {1}" with the arguments in order; a placeholder without an argument stays as written.
std::string FormatPlaceholders(std::string_view format, const std::vector<std::string>& args);

class MyDebug {
 public:
  static inline bool allowDebug = true;

  static void Log(std::string_view message);
  static void Log(std::string_view message, const engine::GameObject* context);
  static void LogWarning(std::string_view message);
  static void LogWarning(std::string_view message, const engine::GameObject* context);
  static void LogError(std::string_view message);
  static void LogError(std::string_view message, const engine::GameObject* context);
  static void LogFormat(std::string_view format, const std::vector<std::string>& args);
};

}  // namespace game
