// Singletons by type name, and the null-object rule: a call to a singleton that is absent (its
// object destroyed, or its subsystem not built yet) logs one warning and does nothing.
//
// Managers register themselves on start-up (`Instances::Register("SoundManager", this)`); other code
// reaches them by name when it must not depend on their type, e.g. across subsystems:
//   Instances::Call("SoundManager", "PlaySFX", {int32_t(SFX::openGame), 0.6f, 0.0f});
#pragma once

#include "engine/core/Value.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Component;

namespace Instances {
// The last one registered wins.
void Register(std::string_view typeName, Component* instance);
// Keeps a live earlier one; answers whether `instance` took the place.
bool RegisterIfAbsent(std::string_view typeName, Component* instance);
void Unregister(std::string_view typeName, Component* instance);
// The live instance, or null when none was registered or it has been destroyed.
Component* Find(std::string_view typeName);

// Calls a registered method of the live instance; absent instance: one warning, nothing done,
// and the result is empty. An unknown method or wrong arguments are programming errors: logged.
std::optional<Value> Call(std::string_view typeName, std::string_view method, const std::vector<Value>& args = {});
bool SetField(std::string_view typeName, std::string_view field, const Value& value);
std::optional<Value> GetField(std::string_view typeName, std::string_view field);

// The same rules for a component held by reference (a field set in the scene).
std::optional<Value> CallOn(Component* target, std::string_view typeNameForLog, std::string_view method,
                            const std::vector<Value>& args = {});
// Reads a field of a component held by reference; empty when it is absent (one warning), has no
// such field, or the field is a list, record or event.
std::optional<Value> GetFieldOn(const Component* target, std::string_view typeNameForLog, std::string_view field);

void Clear();
}  // namespace Instances

}  // namespace engine
