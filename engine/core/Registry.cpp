/*
 * Finds component types, their fields and their methods by name, and keeps the position and errors
 * of a file being loaded. Types enter one process-wide map through Add, and member lookups follow
 * the base pointers up from a type. During loading, nested Scope objects extend a JSON pointer as
 * readers descend; Error and DeferRef store it with what they record.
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

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // The nearest match wins: a derived field hides a base field of the same name, though AllFields
  // lists both.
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

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
  // The list points into each type's `fields` vector, so those must be complete before the first
  // call: a field added later would be missed, and a reallocation would leave the pointers
  // dangling.
  if (!allFieldsBuilt_) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (const auto& f : (*it)->fields) allFields_.push_back(&f);
    allFieldsBuilt_ = true;
  }
  return allFields_;
}

namespace Registry {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& Types() {
  // Built on first use, since types register from static initialisers whose order across source
  // files is not fixed. std::less<> lets Find search by string_view without making a string.
  static std::map<std::string, TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

const TypeInfo* Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

void Add(TypeInfo* type) { Types()[type->name] = type; }

std::vector<const TypeInfo*> All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : Types()) out.push_back(t);
  return out;
}
}  // namespace Registry

// ---- reading -------------------------------------------------------------------------------------

void LoadContext::Error(const std::string& message) {
  errors_.push_back(file_ + ": " + (pointer_.empty() ? "/" : pointer_) + ": " + message);
}

namespace {
// JSON pointer escaping: "~" is "~0" and "/" is "~1".
std::string EscapePointer(std::string_view key) {
  std::string out;
  for (char ch : key) {
    // One pass over the characters, so the "~" of an escape is not escaped again: "a/b~c" becomes
    // "a~1b~0c".
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}
}  // namespace

LoadContext::Scope::Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
  ctx_.pointer_ += "/" + EscapePointer(key);
}

LoadContext::Scope::Scope(LoadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.pointer_.size()) {
  ctx_.pointer_ += "/" + std::to_string(index);
}

// Cuts the pointer back to its length on entry, so scopes must end in reverse order of opening.
LoadContext::Scope::~Scope() { ctx_.pointer_.resize(size_); }

void LoadContext::DeferRef(std::string path, const TypeInfo* type, std::function<void(Object*)> assign) {
  // The pointer is copied because it will have moved on by the time the reference is resolved.
  pending_.push_back(PendingRef{std::move(path), pointer_, type, std::move(assign)});
}

}  // namespace engine
