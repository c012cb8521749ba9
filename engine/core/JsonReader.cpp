#include "engine/core/JsonReader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the document from parse events, so that nesting can be refused before it is built and
// an error keeps the byte offset where it was found (nlohmann's own range errors lose it).
class Builder {
 public:
  explicit Builder(json& root) : root_(root) {}

  bool null() { return Add(nullptr) != nullptr; }
  bool boolean(bool v) { return Add(v) != nullptr; }
  bool number_integer(json::number_integer_t v) { return Add(v) != nullptr; }
  bool number_unsigned(json::number_unsigned_t v) { return Add(v) != nullptr; }
  bool number_float(json::number_float_t v, const json::string_t&) { return Add(v) != nullptr; }
  bool string(json::string_t& v) { return Add(std::move(v)) != nullptr; }
  bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    errorAt = position;
    reason = ex.what();
    syntax = ex.id < 200;  // parse_error ids are 1xx; a number too big to hold is out_of_range (4xx)
    return false;
  }

  bool tooDeep = false;
  bool syntax = false;
  std::size_t errorAt = 0;
  std::string reason;

 private:
  json* Add(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    json& slot = parent[key_];  // a repeated key keeps the last value, as nlohmann's parser does
    slot = std::move(v);
    return &slot;
  }
  bool Open(json container) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      tooDeep = true;
      return false;
    }
    // Parents never grow while a child is open, so the pointers on the stack stay valid.
    stack_.push_back(Add(std::move(container)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> stack_;
  std::string key_;
};

// Where the first bracket past the depth limit opens, found only once a parse has been refused.
std::size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// nlohmann's texts open with "[json.exception.parse_error.101] parse error at line 1, column 5: ";
// the position is ours to give, so only the reason is kept.
std::string Reason(const std::string& what) {
  std::string r = what;
  if (r.rfind("[json.exception.", 0) == 0) {
    std::size_t close = r.find("] ");
    if (close != std::string::npos) r = r.substr(close + 2);
  }
  if (r.rfind("parse error", 0) == 0) {
    std::size_t colon = r.find(": ");
    if (colon != std::string::npos) r = r.substr(colon + 2);
  }
  // The text quotes what it last read, which may be the very byte that is not UTF-8.
  std::string clean;
  for (unsigned char c : r) {
    if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      clean += buf;
    } else {
      clean += static_cast<char>(c);
    }
  }
  return clean;
}

// `offset` counts the bytes read up to and including the one at fault.
void Locate(std::string_view text, std::size_t offset, JsonParseError& e) {
  offset = std::min(offset, text.size());
  std::size_t lineStart = 0;
  e.line = 1;
  for (std::size_t i = 0; i + 1 < offset; ++i)
    if (text[i] == '\n') {
      ++e.line;
      lineStart = i + 1;
    }
  e.column = offset > lineStart ? offset - lineStart : 1;
}

}  // namespace

std::string JsonParseError::Text() const {
  return std::string(syntax ? "not valid JSON: " : "") + "line " + std::to_string(line) + ", column " +
         std::to_string(column) + ": " + reason;
}

bool ParseJson(std::string_view text, nlohmann::json& out, JsonParseError& error) {
  json doc;
  Builder builder(doc);
  bool ok = false;
  error = {};
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    // The parser reports through the builder; this only guards against what it may still throw.
    error.syntax = true;
    error.reason = Reason(e.what());
    Locate(text, text.size(), error);
    return false;
  }
  if (ok) {
    out = std::move(doc);
    return true;
  }
  if (builder.tooDeep) {
    Locate(text, TooDeepAt(text), error);
    error.reason = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  } else {
    Locate(text, builder.errorAt, error);
    error.syntax = builder.syntax;
    error.reason = Reason(builder.reason);
  }
  return false;
}

bool ParseJson(std::string_view text, const std::string& name, nlohmann::json& out, std::string& error) {
  JsonParseError e;
  if (ParseJson(text, out, e)) return true;
  error = name + ": " + e.Text();
  return false;
}

bool ReadJsonFile(const std::string& path, const std::string& name, nlohmann::json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = name + ": cannot be read (" + path + ")";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = name + ": cannot be read (" + path + ")";
    return false;
  }
  return ParseJson(ss.str(), name, out, error);
}

bool JsonGet(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool JsonGet(const nlohmann::json& j, int64_t& out) {
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (!j.is_number_integer()) return false;
  out = j.get<int64_t>();
  return true;
}

bool JsonGet(const nlohmann::json& j, int32_t& out) {
  int64_t v = 0;
  if (!JsonGet(j, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool JsonGet(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool JsonGet(const nlohmann::json& j, float& out) {
  double v = 0;
  if (!JsonGet(j, v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v);
  return true;
}

bool JsonGet(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

const nlohmann::json* JsonMember(const nlohmann::json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

}  // namespace engine
