/*
 * Looks types up by name, searches their field and method tables, and reads the JSON kinds too
 * long for the header. Lookups walk from a type towards its root base. The readers report a
 * problem to the LoadContext and return false instead of throwing, so one pass over a file can
 * gather many errors, each with the JSON position that the nested Scope objects maintain.
 */
#include "engine/core/Registry.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <map>

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Vec2: return "vector2";
    case ArgKind::Vec3: return "vector3";
    case ArgKind::Color: return "color";
    case ArgKind::Object: return "scene object reference";
    case ArgKind::Component: return "component reference";
    case ArgKind::Asset: return "asset path";
  }
  return "?";
}

// The type's own fields are searched before those of its bases, so a redeclared name hides the
// inherited one. The pointer refers into a fields vector and would dangle if that vector grew.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// The cache holds pointers into the fields vectors of the whole chain, so the first call must come
// after these types have finished registering; fields added later would be missed and could move
// the earlier ones.
const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
  if (!allFieldsBuilt_) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    // The chain was collected from derived to base, so walking it backwards puts the root's fields
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (const auto& f : (*it)->fields) allFields_.push_back(&f);
    allFieldsBuilt_ = true;
  }
  return allFields_;
}

namespace Registry {
namespace {
// A function-local static is built on first use, which lets registrations in other source files
// run during static initialisation, whatever the order.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
  static std::map<std::string, TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

const TypeInfo* Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

// The name is the key, so a second type of the same name replaces the first. Only the pointer is
// stored; the TypeInfo must outlive the registry.
void Add(TypeInfo* type) { Types()[type->name] = type; }

std::vector<const TypeInfo*> All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : Types()) out.push_back(t);
  return out;
}
}  // namespace Registry

// ---- reading -------------------------------------------------------------------------------------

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

// Gives lines such as "a.json: /items/2/speed: expected float, found string"; an empty pointer,
// meaning the document's root, is shown as "/".
void LoadContext::Error(const std::string& message) {
  errors_.push_back(file_ + ": " + (pointer_.empty() ? "/" : pointer_) + ": " + message);
}

namespace {
// JSON pointer escaping: "~" is "~0" and "/" is "~1".
std::string EscapePointer(std::string_view key) {
  std::string out;
  for (char ch : key) {
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}
}  // namespace

// size_ records the pointer's length before the key is appended, and the destructor cuts back to
// it. Scopes must therefore end in the reverse of the order in which they began, as nested locals
// do.
LoadContext::Scope::Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
  ctx_.pointer_ += "/" + EscapePointer(key);
}

LoadContext::Scope::Scope(LoadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.pointer_.size()) {
  ctx_.pointer_ += "/" + std::to_string(index);
}

LoadContext::Scope::~Scope() { ctx_.pointer_.resize(size_); }

// The current pointer is copied because the scopes that built it will have ended by the time the
// reference is resolved.
void LoadContext::DeferRef(std::string path, const TypeInfo* type, std::function<void(Object*)> assign) {
  pending_.push_back(PendingRef{std::move(path), pointer_, type, std::move(assign)});
}

// Entries of out beyond the array's length keep what the caller put there, which is how optional
// trailing numbers get their defaults. After a failure out may be partly written, so callers pass
// a temporary.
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
    out[i] = j[i].get<float>();
  }
  return true;
}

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
      // i + 1 skips the '#', and each step takes two digits: "#FF8000" gives 255, 128 and 0 over
      // 255, while alpha keeps its default of 1.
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
  float c[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, c, 3, 4, ctx, "colour [r, g, b] or [r, g, b, a]")) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// An empty path is accepted. Two dots in a row are refused anywhere, even inside a file name such
// as "a..b".
bool FieldTraits<AssetPath>::Read(const nlohmann::json& j, AssetPath& out, LoadContext& ctx) {
  if (!j.is_string()) return ctx.Error("expected an asset path, found " + JsonKind(j)), false;
  std::string p = j.get<std::string>();
  // Asset paths stay inside the assets folder.
  if (!p.empty() && (p[0] == '/' || p.find("..") != std::string::npos || p.find('\\') != std::string::npos)) {
    ctx.Error("asset path \"" + p + "\" must be relative and stay inside the assets folder");
    return false;
  }
  out.path = std::move(p);
  return true;
}

}  // namespace engine
