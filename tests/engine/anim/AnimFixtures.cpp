/*
 * Registers the event receiver with its field and methods, so that scene files can create it by
 * type name and clips can call it.
 */
#include "tests/engine/anim/AnimFixtures.h"

namespace animtest {

void AnimReceiver::Reflect(engine::TypeBuilder<AnimReceiver>& t) {
  t.Field("deactivateOnClose", &AnimReceiver::deactivateOnClose)
      .Method("Deactive", &AnimReceiver::Deactive)
      .Method("Ping", &AnimReceiver::Ping)
      .Method("Hit", &AnimReceiver::Hit)
      .Method("Say", &AnimReceiver::Say)
      .Method("Reload", &AnimReceiver::Reload);
}
FILCH_REGISTER(AnimReceiver)

}  // namespace animtest
