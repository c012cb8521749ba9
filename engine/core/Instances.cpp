/*
 * Lets code reach a component through a type name, calling methods and using fields by name with
 * Value arguments. Register stores an object id under the name, Find resolves it again on each
 * use, and the type information of the component found supplies the method or field. A missing
 * target gives a warning logged once per name and an empty or false result, so callers need no
 * check of their own first.
 */
#include "engine/core/Instances.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <map>
#include <string>

namespace engine::Instances {

namespace {
// Built on first use, so it is ready even for calls made during static initialisation. The
// transparent comparator lets find take a string_view without building a string.
std::map<std::string, ObjectId, std::less<>>& Table() {
  static std::map<std::string, ObjectId, std::less<>> table;
  return table;
}

bool ArgsFit(const MethodInfo& m, const std::vector<Value>& args) {
  if (m.args.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const Value& v = args[i];
    switch (m.args[i]) {
      case ArgKind::Bool: if (!std::holds_alternative<bool>(v)) return false; break;
      case ArgKind::Int: if (!std::holds_alternative<int32_t>(v)) return false; break;
      // The one place where a second type is accepted: an int32_t passes for a float, but not the
      // reverse. It is not converted here, so invoke receives the integer.
      case ArgKind::Float:
        if (!std::holds_alternative<float>(v) && !std::holds_alternative<int32_t>(v)) return false;
        break;
      case ArgKind::String: if (!std::holds_alternative<std::string>(v)) return false; break;
      case ArgKind::Vec2: if (!std::holds_alternative<Vec2>(v)) return false; break;
      case ArgKind::Vec3: if (!std::holds_alternative<Vec3>(v)) return false; break;
      case ArgKind::Color: if (!std::holds_alternative<Color>(v)) return false; break;
      case ArgKind::Object:
      case ArgKind::Component: if (!std::holds_alternative<RefValue>(v)) return false; break;
      case ArgKind::Asset: if (!std::holds_alternative<AssetPath>(v)) return false; break;
    }
  }
  return true;
}
}  // namespace

void Register(std::string_view typeName, Component* instance) {
  // Replaces an earlier entry of the same name. A null instance stores a default id and keeps the
  // entry.
  Table()[std::string(typeName)] = instance ? instance->Id() : ObjectId{};
}

bool RegisterIfAbsent(std::string_view typeName, Component* instance) {
  // Absent means that Find gives null, so an entry whose id no longer resolves is replaced.
  if (Find(typeName)) return false;
  Register(typeName, instance);
  return true;
}

void Unregister(std::string_view typeName, Component* instance) {
  auto it = Table().find(typeName);
  // The id must match, so an old instance cannot remove its successor: if A registers, then B, a
  // late Unregister by A leaves B in place.
  if (it != Table().end() && instance && it->second == instance->Id()) Table().erase(it);
}

Component* Find(std::string_view typeName) {
  auto it = Table().find(typeName);
  if (it == Table().end()) return nullptr;
  auto* c = static_cast<Component*>(Object::Resolve(it->second));
  return c;
}

std::optional<Value> CallOn(Component* target, std::string_view typeNameForLog, std::string_view method,
                            const std::vector<Value>& args) {
  std::string what = std::string(typeNameForLog) + "." + std::string(method);
  if (!target) {
    Log::WarnOnce("absent:" + what, std::string(typeNameForLog) + " is absent: " + what + " does nothing");
    return std::nullopt;
  }
  const MethodInfo* m = target->Type().FindMethod(method);
  // Arguments are checked before invoke, which gets them as they are. The lookup uses the target's
  // own type; the name passed in serves only the log.
  if (!m || !ArgsFit(*m, args)) {
    Log::WarnOnce("nomethod:" + target->Type().name + "." + std::string(method),
                  target->Type().name + " has no method " + std::string(method) + " taking these arguments");
    return std::nullopt;
  }
  return m->invoke(target, args);
}

std::optional<Value> Call(std::string_view typeName, std::string_view method, const std::vector<Value>& args) {
  return CallOn(Find(typeName), typeName, method, args);
}

bool SetField(std::string_view typeName, std::string_view field, const Value& value) {
  Component* c = Find(typeName);
  std::string what = std::string(typeName) + "." + std::string(field);
  if (!c) {
    Log::WarnOnce("absent:" + what, std::string(typeName) + " is absent: setting " + what + " does nothing");
    return false;
  }
  const FieldInfo* f = c->Type().FindField(field);
  // The order matters: assign runs only on a field that exists and is assignable, and its false
  // result means the value was not taken.
  if (!f || !f->assignable || !f->assign(c, value)) {
    Log::WarnOnce("nofield:" + what, c->Type().name + " has no settable field " + std::string(field) + " of that kind");
    return false;
  }
  return true;
}

std::optional<Value> GetFieldOn(const Component* target, std::string_view typeNameForLog, std::string_view field) {
  std::string what = std::string(typeNameForLog) + "." + std::string(field);
  if (!target) {
    Log::WarnOnce("absent:" + what, std::string(typeNameForLog) + " is absent: " + what + " reads as its default");
    return std::nullopt;
  }
  const FieldInfo* f = target->Type().FindField(field);
  if (!f) return std::nullopt;
  Value v = f->get(target);
  // An empty Value becomes nullopt, so callers have a single test for nothing to read.
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  return v;
}

std::optional<Value> GetField(std::string_view typeName, std::string_view field) {
  return GetFieldOn(Find(typeName), typeName, field);
}

void Clear() { Table().clear(); }

}  // namespace engine::Instances
