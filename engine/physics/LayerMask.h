// Layer masks: one bit per named layer. Data may write a mask as an int, a layer name or a list of
// layer names ("gameplay": ["Obstacle", "Block"]).
#pragma once

#include "engine/core/Registry.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}
  constexpr operator uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }

  // The mask of the named layers; unknown names add nothing (and are logged once).
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static const std::string& LayerToName(int layer);
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
};

template <>
struct FieldTraits<LayerMask> : PlainCopy<LayerMask> {
  static std::string KindName() { return "layer mask"; }
  static constexpr ArgKind kArg = ArgKind::Int;
  static bool Read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx);
  static bool Assign(LayerMask& dst, const Value& v) {
    if (auto* p = std::get_if<int32_t>(&v)) return dst = LayerMask(static_cast<uint32_t>(*p)), true;
    return false;
  }
};

}  // namespace engine
