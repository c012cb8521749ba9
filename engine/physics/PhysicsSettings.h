// The project's physics settings: gravity, solver iterations, whether queries see triggers, and the
// fixed table of at most 16 named layers with the matrix of which layer pairs collide. Read from
// config/physics.json of the assets folder; the built-in table below mirrors the shipped file, so
// tools that load scenes without an engine still know the layer names.
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kMaxLayers = 16;

struct PhysicsSettings {
  Vec2 gravity{0, -9.81f};
  int32_t velocityIterations = 8;
  int32_t positionIterations = 3;
  bool queriesHitTriggers = true;
  std::vector<std::string> layers;
  // Row per layer: bit j set when layer i collides with layer j. Always symmetric.
  std::array<uint16_t, kMaxLayers> collisionMasks;

  PhysicsSettings();
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);

  // The settings the game ships with (the same as assets/config/physics.json).
  static const PhysicsSettings& BuiltIn();
  // Parses the file format; errors name the file and the JSON pointer.
  static bool Parse(const nlohmann::json& doc, const std::string& file, PhysicsSettings& out, std::string& error);
  static bool LoadFile(const std::string& path, const std::string& displayName, PhysicsSettings& out,
                       std::string& error);
};

// The settings of an assets folder, read once per folder. A missing file means the built-in
// settings; a broken one is logged as an error and the built-in settings stand in.
const PhysicsSettings& ProjectPhysicsSettings(const std::string& assetsDir);
// Those of the current engine's assets folder, or the built-in ones without an engine.
const PhysicsSettings& CurrentPhysicsSettings();

}  // namespace engine
