// The one way data and script text becomes JSON. Parsing never throws and never recurses deeper
// than kMaxJsonDepth, and its errors say where: "file: line L, column C: reason". The typed reads
// below are the checked way to take a value out: false when the value is of another kind or does
// not fit the target type, never an exception.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Our deepest shipped file nests 16 deep; 256 leaves room for hand-made data while every recursive
// reader (scene objects, prefabs, copies of a document) stays far inside a thread's stack,
// sanitizer builds included.
constexpr int kMaxJsonDepth = 256;

struct JsonParseError {
  std::size_t line = 0, column = 0;  // from 1, in bytes
  bool syntax = false;               // the text is not JSON (rather than too big or too deep)
  std::string reason;
  // "not valid JSON: line 3, column 17: <reason>", or without the first words when not `syntax`.
  std::string Text() const;
};

bool ParseJson(std::string_view text, nlohmann::json& out, JsonParseError& error);
// As above; `name` opens the error ("locales/fr.json: not valid JSON: line 3, column 17: ...").
bool ParseJson(std::string_view text, const std::string& name, nlohmann::json& out, std::string& error);
// Reads and parses a file; `name` is how errors call it (usually its path in the assets folder).
bool ReadJsonFile(const std::string& path, const std::string& name, nlohmann::json& out, std::string& error);

// Checked typed reads. Integers take integer values only (an unsigned one that fits too); floats
// take any number that is finite as a float.
bool JsonGet(const nlohmann::json& j, bool& out);
bool JsonGet(const nlohmann::json& j, int64_t& out);
bool JsonGet(const nlohmann::json& j, int32_t& out);
bool JsonGet(const nlohmann::json& j, double& out);
bool JsonGet(const nlohmann::json& j, float& out);
bool JsonGet(const nlohmann::json& j, std::string& out);

// The member `key` of an object; null when `j` is not an object or has no such member.
const nlohmann::json* JsonMember(const nlohmann::json& j, std::string_view key);

}  // namespace engine
