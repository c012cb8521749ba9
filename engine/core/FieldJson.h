// Reading field values from JSON: the helpers that the scene loader and the other data readers
// (clips, controllers, skeletons, layer masks, scene events) share with the field tables.
#pragma once

#include "engine/core/JsonReader.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace engine {

// The kind of a JSON value as error messages name it ("int", "array", ...).
std::string JsonKind(const nlohmann::json& j);
// A list of between minCount and maxCount numbers; `kind` names the shape in the error.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* kind);
// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a].
bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx);

}  // namespace engine
