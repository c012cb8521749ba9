/*
 * Applies this component's stored position and scale to an object passed in by the caller; a null
 * object is ignored, and the scale is written even when the position is skipped.
 */
#include "game/level/ChangeTransform.h"

namespace game {

void ChangeTransform::Reflect(engine::TypeBuilder<ChangeTransform>& t) {
  t.Field("position", &ChangeTransform::position)
      .Field("scale", &ChangeTransform::scale)
      .Method("SetScale", &ChangeTransform::SetScale);
}
FILCH_REGISTER(ChangeTransform)

void ChangeTransform::SetScale(engine::GameObject* obj) {
  if (!obj) return;
  // The origin means "leave it where it is".
  if (!(position == engine::Vec3{})) obj->transform().SetPosition(position);
  obj->transform().localScale = scale;
}

}  // namespace game
