/*
 * Type-checks single JSON values before anything is stored. A reader that meets the wrong kind
 * reports it to the LoadContext and returns false with its output untouched, so the caller can
 * carry on and gather further errors.
 */
#include "engine/anim/AnimJson.h"

#include "engine/core/FieldJson.h"

#include <cmath>

namespace engine::animjson {

// `j` must already be known to be an object, because key() throws on the elements of an array.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (known) continue;
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    LoadContext::Scope s(ctx, it.key());
    ctx.Error("unknown key \"" + it.key() + "\" (known: " + list + ")");
    ok = false;
  }
  return ok;
}

bool ReadNumber(const nlohmann::json& j, float& out, LoadContext& ctx) {
  if (!j.is_number()) return ctx.Error("expected a number, found " + JsonKind(j)), false;
  double v = j.get<double>();
  // The bound lies well inside float's range of about 3.4e38, so the narrowing cast below cannot
  // overflow.
  if (!std::isfinite(v) || std::fabs(v) > 1e30) return ctx.Error("number out of range"), false;
  out = static_cast<float>(v);
  return true;
}

bool ReadString(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) return ctx.Error("expected a string, found " + JsonKind(j)), false;
  out = j.get<std::string>();
  return true;
}

bool ReadBool(const nlohmann::json& j, bool& out, LoadContext& ctx) {
  if (!j.is_boolean()) return ctx.Error("expected a bool, found " + JsonKind(j)), false;
  out = j.get<bool>();
  return true;
}

// The test is purely textual: two dots in a row are refused anywhere, even in "art/a..b.png".
bool IsSafeAssetPath(const std::string& path) {
  return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos &&
         path.find('\\') == std::string::npos;
}

}  // namespace engine::animjson
