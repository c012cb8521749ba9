// Typed values that data files hand to named methods and field setters.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// A path inside the assets folder ("art/coin.png"); a distinct type so data can say what it names.
struct AssetPath {
  std::string path;
  bool operator==(const AssetPath&) const = default;
  bool empty() const { return path.empty(); }
};

// A reference to a scene object or a component, by id.
struct RefValue {
  ObjectId id;
  bool operator==(const RefValue&) const = default;
};

using Value = std::variant<std::monostate, bool, int32_t, float, std::string, Vec2, Vec3, Color, RefValue, AssetPath>;

enum class ArgKind { Bool, Int, Float, String, Vec2, Vec3, Color, Object, Component, Asset };

const char* ArgKindName(ArgKind kind);

}  // namespace engine
