// The JSON side of the field tables: kind checks and the readers of every field kind that data
// files may hold. Error texts name the kind found, and the pointer comes from the LoadContext.
#include "engine/core/FieldJson.h"

#include <sstream>

namespace engine {

// Signed and unsigned integers both read as "int", since JSON data makes no such distinction.
std::string JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "int";
    case nlohmann::json::value_t::number_float: return "float";
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::array: return "array";
    case nlohmann::json::value_t::object: return "object";
    default: return "value";
  }
}

// Writes only as many entries as the array holds, so callers fill the buffer with defaults first.
// A failure can leave it partly written, which is why the callers here read into a local array and
// copy it on success.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* kind) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    ctx.Error(std::string("expected ") + kind + ", found " + JsonKind(j));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error(std::string("expected ") + kind + " of numbers");
      return false;
    }
    // A value such as 1e39 is a valid JSON number but exceeds the largest float. The scope adds
    // the element's index to the reported position.
    if (!JsonGet(j[i], out[i])) {
      LoadContext::Scope s(ctx, i);
      ctx.Error("number out of range for a float");
      return false;
    }
  }
  return true;
}

// Accepts text or an array of numbers. Text components are scaled from 0 to 255 down to 0 to 1;
// array components are taken as they stand, without scaling or clamping.
bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    auto hex = [](char ch) -> int {
      if (ch >= '0' && ch <= '9') return ch - '0';
      if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
      return -1;
    };
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      // Each step reads the two digits after position i, and i / 2 is the channel. "#FF8000" gives
      // 255, 128 and 0, so red 1, green about 0.502 and blue 0, while alpha keeps its preset 1.
      // With nine characters a fourth step reads alpha.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
        if (hi < 0 || lo < 0) {
          ctx.Error("bad colour \"" + s + "\"");
          return false;
        }
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
    ctx.Error("bad colour \"" + s + "\" (use #RRGGBB, #RRGGBBAA or [r, g, b, a])");
    return false;
  }
  // Alpha is preset to 1, so a list of three numbers gives an opaque colour.
  float c[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, c, 3, 4, ctx, "colour [r, g, b] or [r, g, b, a]")) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool FieldTraits<AssetPath>::Read(const nlohmann::json& j, AssetPath& out, LoadContext& ctx) {
  // The comma expression reports the error and then yields false; the readers below use the same
  // form.
  if (!j.is_string()) return ctx.Error("expected an asset path, found " + JsonKind(j)), false;
  // An empty path is accepted and means no further checks. Otherwise a leading slash, two dots
  // anywhere or a backslash is refused, and the output is left alone.
  std::string p = j.get<std::string>();
  // Asset paths stay inside the assets folder.
  if (!p.empty() && (p[0] == '/' || p.find("..") != std::string::npos || p.find('\\') != std::string::npos)) {
    ctx.Error("asset path \"" + p + "\" must be relative and stay inside the assets folder");
    return false;
  }
  out.path = std::move(p);
  return true;
}

// No conversion takes place: 0, 1 and "true" are all errors.
bool FieldTraits<bool>::Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
  if (!j.is_boolean()) return ctx.Error("expected bool, found " + JsonKind(j)), false;
  out = j.get<bool>();
  return true;
}

// A number written with a fraction, such as 3.0, is parsed as a float and refused even though its
// value is whole. 3000000000 is an integer but too large for 32 bits, so it gets the range error.
bool FieldTraits<int32_t>::Read(const nlohmann::json& j, int32_t& out, LoadContext& ctx) {
  if (!j.is_number_integer()) return ctx.Error("expected int, found " + JsonKind(j)), false;
  if (!JsonGet(j, out)) return ctx.Error("int out of range"), false;
  return true;
}

// Integers are welcome here, so data may say 5 instead of 5.0.
bool FieldTraits<float>::Read(const nlohmann::json& j, float& out, LoadContext& ctx) {
  if (!j.is_number()) return ctx.Error("expected float, found " + JsonKind(j)), false;
  if (!JsonGet(j, out)) return ctx.Error("number out of range for a float"), false;
  return true;
}

bool FieldTraits<std::string>::Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) return ctx.Error("expected string, found " + JsonKind(j)), false;
  out = j.get<std::string>();
  return true;
}

bool FieldTraits<Vec2>::Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
  float v[2] = {0, 0};
  if (!ReadFloats(j, v, 2, 2, ctx, "vector2 [x, y]")) return false;
  out = {v[0], v[1]};
  return true;
}

// The third number may be left out, and z is then 0: [1, 2] reads as (1, 2, 0).
bool FieldTraits<Vec3>::Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
  float v[3] = {0, 0, 0};
  if (!ReadFloats(j, v, 2, 3, ctx, "vector3 [x, y] or [x, y, z]")) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldTraits<Color>::Read(const nlohmann::json& j, Color& out, LoadContext& ctx) { return ReadColor(j, out, ctx); }

// Zero passes only when positive is false. The stream prints the value in short form, so -0.5 is
// reported as "-0.5" and not with trailing zeros.
bool WithinBound(float v, bool positive, LoadContext& ctx) {
  if (positive ? v > 0 : v >= 0) return true;
  std::ostringstream found;
  found << v;
  ctx.Error(std::string(positive ? "must be more than 0" : "must be 0 or more") + ", found " + found.str());
  return false;
}

// A name becomes its position in the table, so the third name gives 2. This works only if the
// table lists the names in the order of the enum's values, counted from 0. The match is exact,
// including case.
bool ReadEnumIndex(const nlohmann::json& j, const char* const* names, size_t count, int64_t& out, LoadContext& ctx) {
  if (j.is_string()) {
    auto s = j.get<std::string>();
    for (size_t i = 0; i < count; ++i)
      if (s == names[i]) return out = static_cast<int64_t>(i), true;
    // The error lists the known names, so a misspelt one can be corrected from the message alone.
    std::string known;
    for (size_t i = 0; i < count; ++i) known += std::string(known.empty() ? "" : ", ") + names[i];
    return ctx.Error("unknown enum member \"" + s + "\" (known: " + known + ")"), false;
  }
  if (!j.is_number_integer()) return ctx.Error("expected enum member name or int, found " + JsonKind(j)), false;
  if (!JsonGet(j, out)) return ctx.Error("enum value out of range"), false;
  return true;
}

// Only takes the text of a reference and does not look up its target. For null it succeeds with
// isNull set and leaves path unchanged, so callers must test isNull before using path.
bool ReadRefPath(const nlohmann::json& j, std::string& path, bool& isNull, LoadContext& ctx) {
  isNull = j.is_null();
  if (isNull) return true;
  if (!j.is_string()) return ctx.Error("expected a reference (path string or null), found " + JsonKind(j)), false;
  path = j.get<std::string>();
  return true;
}

// The list is sized through the callback before any element is read, so readOne can store straight
// into its index. After a failure the list keeps its new size, with some elements possibly unread.
// kindName is a function so that its text is built only for an error.
bool ReadListElements(const nlohmann::json& j, std::string (*kindName)(), LoadContext& ctx,
                      const std::function<void(size_t)>& resize,
                      const std::function<bool(const nlohmann::json&, size_t)>& readOne) {
  if (!j.is_array()) return ctx.Error("expected " + kindName() + ", found " + JsonKind(j)), false;
  resize(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    // readOne stands on the left so that it runs even after an earlier failure; one pass then
    // reports the errors of all elements. With ok first, reading would stop at the first bad one.
    ok = readOne(j[i], i) && ok;
  }
  return ok;
}

bool ReadFixedListElements(const nlohmann::json& j, std::string (*kindName)(), size_t count, LoadContext& ctx,
                           const std::function<bool(const nlohmann::json&, size_t)>& readOne) {
  if (!j.is_array()) return ctx.Error("expected " + kindName() + ", found " + JsonKind(j)), false;
  // A wrong length is refused before any element is read, so in that case the target stays
  // untouched.
  if (j.size() != count)
    return ctx.Error("expected " + kindName() + ", found " + std::to_string(j.size()) + " entries"), false;
  bool ok = true;
  for (size_t i = 0; i < count; ++i) {
    LoadContext::Scope s(ctx, i);
    ok = readOne(j[i], i) && ok;
  }
  return ok;
}

// Passes each member to the callback, which decides what to do with unknown keys. The JSON library
// keeps object keys sorted by default, so members arrive in key order and not in the order of the
// file; readers must not rely on one member being read before another.
bool ReadObjectMembers(const nlohmann::json& j, LoadContext& ctx,
                       const std::function<bool(const std::string&, const nlohmann::json&)>& readMember) {
  if (!j.is_object()) return ctx.Error("expected an object, found " + JsonKind(j)), false;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    ok = readMember(it.key(), it.value()) && ok;
  }
  return ok;
}

}  // namespace engine
