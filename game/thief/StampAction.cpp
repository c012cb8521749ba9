/*
 * Measures wiping by the sprite's opaque texel count. Start fixes the count that the share is
 * taken from, and Update compares each frame's count with the lowest seen so far. Only a drop
 * leads on to the sound, the dust and the goal test, and once isActive is set Update does nothing
 * more.
 */
#include "game/thief/StampAction.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManager.h"

namespace game {

void StampAction::Reflect(engine::TypeBuilder<StampAction>& t) {
  t.Field("isActive", &StampAction::isActive)
      .Field("stampClip", &StampAction::stampClip)
      .Field("stampObj", &StampAction::stampObj)
      .Field("percentToWin", &StampAction::percentToWin)
      .Field("originalAlphacount", &StampAction::originalAlphacount)
      .Field("prevCount", &StampAction::prevCount)
      .Field("isFixSound", &StampAction::isFixSound)
      .Field("timerSfx", &StampAction::timerSfx)
      .Field("timeDelaySfx", &StampAction::timeDelaySfx)
      .Field("par", &StampAction::par)
      .Field("action", &StampAction::action);
}
FILCH_REGISTER(StampAction)

namespace {

// The finger on the world; where the brush last wiped once it has lifted.
engine::Vec2 FingerPoint(const engine::ErasableSprite& sprite) {
  const engine::Input& in = engine::Engine::Current().input();
  engine::Camera* cam = engine::Camera::main();
  if (in.touchCount() > 0 && cam) return cam->ScreenToWorldPoint(engine::Vec3{in.GetTouch(0).position}).xy();
  return sprite.lastBrushPoint();
}

}  // namespace

// Without a sprite the counts stay as they are, and Update returns early for the same reason.
void StampAction::Start() {
  if (!stampObj) stampObj = gameObject()->GetComponent<engine::ErasableSprite>();
  engine::ErasableSprite* sprite = stampObj.Get();
  if (!sprite) return;
  originalAlphacount =
      static_cast<float>(isFixSound ? sprite->CurrentOpaqueCount() : sprite->InitialOpaqueCount());
  prevCount = static_cast<float>(sprite->CurrentOpaqueCount());
}

void StampAction::Update() {
  engine::ErasableSprite* sprite = stampObj.Get();
  if (isActive || !sprite) return;
  const auto c = static_cast<float>(sprite->CurrentOpaqueCount());
  // An equal or higher count ends the frame here with prevCount kept, so the goal is tested only
  // in frames that cleared something.
  if (!(c < prevCount)) return;
  prevCount = c;
  const double now = engine::Time::time();
  // Sound and dust share this one limit, so an empty stampClip silences the dust too. The timer
  // moves on even when there is no SoundManager.
  if (!stampClip.empty() && now >= timerSfx) {
    if (SoundManager* sound = Sound()) sound->PlaySFX(stampClip, 1, 0);
    timerSfx = static_cast<float>(now + timeDelaySfx);
    if (engine::ParticleSystem* dust = par.Get()) {
      dust->transform().SetPosition(engine::Vec3{FingerPoint(*sprite), 0});
      dust->Play();
    }
  }
  // A picture with nothing opaque to start with has no share left to reach.
  if (originalAlphacount > 0 && c / originalAlphacount < percentToWin) {
    isActive = true;  // first, so that whatever the action sets off finds the goal reached
    action.Invoke();
  }
}

}  // namespace game
