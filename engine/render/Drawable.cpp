/*
 * Translates sorting layers between their names and enum values, and lets scene data or scripts
 * set them on a Drawable. The position of a name in the table is the enum's value, so the two must
 * keep the same order.
 */
#include "engine/render/Drawable.h"

#include "engine/core/Log.h"

namespace engine {

int SortingLayerIndex(std::string_view name) {
  const auto& names = EnumNames<SortingLayer>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

const char* SortingLayerName(SortingLayer layer) {
  const auto& names = EnumNames<SortingLayer>::names;
  // A negative value turns into a huge index here, so it fails the range check and reads as
  // "Default".
  auto i = static_cast<size_t>(layer);
  return i < names.size() ? names[i] : "Default";
}

bool Drawable::SetSortingLayerName(std::string name) {
  int i = SortingLayerIndex(name);
  if (i < 0) {
    Log::WarnOnce("sorting-layer:" + name, "unknown sorting layer \"" + name + "\"; the layer is kept");
    return false;
  }
  sortingLayer = static_cast<SortingLayer>(i);
  return true;
}

void Drawable::Reflect(TypeBuilder<Drawable>& t) {
  t.Field("sortingLayer", &Drawable::sortingLayer)
      .Field("sortingOrder", &Drawable::sortingOrder)
      .Method("SetSortingLayerName", &Drawable::SetSortingLayerName)
      .Method("SetSortingOrder", &Drawable::SetSortingOrder);
}
FILCH_REGISTER(Drawable)

}  // namespace engine
