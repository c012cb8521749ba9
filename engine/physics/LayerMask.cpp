/*
 * Turns layer names into bit masks, where layer n is bit n, and reads masks from JSON. Names are
 * looked up in the Layers table, which gives a negative number for an unknown one. Code and data
 * differ there: GetMask warns once and skips the name, while Read reports an error to the load
 * context and fails.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/FieldJson.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = Layers::NameToLayer(std::string(n));
    if (layer < 0)
      Log::WarnOnce("layermask:" + std::string(n), "LayerMask: no layer is named \"" + std::string(n) + "\"");
    else
      mask |= 1u << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(const std::string& name) { return Layers::NameToLayer(name); }

const std::string& LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

bool FieldTraits<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx) {
  if (j.is_number_integer()) {
    int64_t v = 0;
    // The range covers signed and unsigned 32-bit values, so -1 is accepted and becomes
    // 0xFFFFFFFF, every layer.
    if (!JsonGet(j, v) || v < INT32_MIN || v > UINT32_MAX) return ctx.Error("layer mask out of range"), false;
    out = LayerMask(static_cast<uint32_t>(v));
    return true;
  }
  auto one = [&](const nlohmann::json& n, uint32_t& mask) {
    if (!n.is_string()) return ctx.Error("expected a layer name, found " + JsonKind(n)), false;
    int layer = Layers::NameToLayer(n.get<std::string>());
    if (layer < 0) return ctx.Error("unknown layer \"" + n.get<std::string>() + "\""), false;
    mask |= 1u << layer;
    return true;
  };
  uint32_t mask = 0;
  if (j.is_string()) {
    if (!one(j, mask)) return false;
  } else if (j.is_array()) {
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      // The call stands left of && so that one bad entry does not keep later ones from being
      // checked and reported.
      ok = one(j[i], mask) && ok;
    }
    if (!ok) return false;
  } else {
    return ctx.Error("expected a layer mask (int, layer name or list of names), found " + JsonKind(j)), false;
  }
  out = LayerMask(mask);
  return true;
}

}  // namespace engine
