/*
 * Blinks an object's pictures by swapping their colours in a coroutine: Flash records what each
 * sprite and skeleton looks like now, and Blink switches that record between alarm colour and own
 * colour until the count runs out.
 */
#include "game/thief/DangerFlash.h"

namespace game {

void DangerFlash::Reflect(engine::TypeBuilder<DangerFlash>& t) {
  t.Field("blinks", &DangerFlash::blinks)
      .Field("period", &DangerFlash::period)
      .Field("color", &DangerFlash::color)
      .Method("Flash", &DangerFlash::Flash);
}
FILCH_REGISTER(DangerFlash)

void DangerFlash::Flash() {
  // A new record taken during a lit half would store the alarm colour as the picture's own.
  if (flashing_) return;
  tinted_.clear();
  for (engine::SpriteRenderer* s : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
    tinted_.push_back({s, nullptr, s->color});
  for (engine::SkeletonRenderer* s : gameObject()->GetComponentsInChildren<engine::SkeletonRenderer>())
    tinted_.push_back({nullptr, s, s->color});
  flashing_ = true;
  StartCoroutine(Blink());
}

void DangerFlash::Light(bool on) {
  for (const Tinted& t : tinted_) {
    // Lit keeps the picture's own alpha, so a faint glow stays faint.
    engine::Color c = on ? engine::Color{color.r, color.g, color.b, t.own.a * color.a} : t.own;
    // Handles are resolved at each change, so a picture destroyed mid-blink is skipped.
    if (engine::SpriteRenderer* s = t.sprite.Get()) s->color = c;
    if (engine::SkeletonRenderer* s = t.skeleton.Get()) s->color = c;
  }
}

engine::Routine DangerFlash::Blink() {
  for (int32_t i = 0; i < blinks; ++i) {
    Light(true);
    co_await engine::WaitForSeconds{period};
    Light(false);
    co_await engine::WaitForSeconds{period};
  }
  flashing_ = false;
}

}  // namespace game
