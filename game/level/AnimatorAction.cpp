/*
 * Registers the relay's flag, events and handlers by name; these strings, "finsih" included, are
 * what a lookup by name has to match.
 */
#include "game/level/AnimatorAction.h"

namespace game {

void AnimatorAction::Reflect(engine::TypeBuilder<AnimatorAction>& t) {
  t.Field("finsih", &AnimatorAction::finsih)
      .Field("startAction", &AnimatorAction::startAction)
      .Field("endAction", &AnimatorAction::endAction)
      .Method("StartAnim", &AnimatorAction::StartAnim)
      .Method("EndAnim", &AnimatorAction::EndAnim)
      .Method("Setfinish", &AnimatorAction::Setfinish);
}
FILCH_REGISTER(AnimatorAction)

}  // namespace game
