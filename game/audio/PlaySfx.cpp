/*
 * Forwards an object's clip and volume to the live sound manager, for events or, with loop set, at
 * Start. Without a manager the calls do nothing.
 */
#include "game/audio/PlaySfx.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"

namespace game {

void PlaySfx::Reflect(engine::TypeBuilder<PlaySfx>& t) {
  t.Field("sfx", &PlaySfx::sfx)
      .Field("vol", &PlaySfx::vol)
      .Field("timer", &PlaySfx::timer)
      .Field("loop", &PlaySfx::loop)
      .Method("PlaySFX", &PlaySfx::PlaySFX)
      .Method("PlaySfxWithTime", &PlaySfx::PlaySfxWithTime)
      .Method("StopSfx", &PlaySfx::StopSfx)
      .Method("StopLoop", &PlaySfx::StopLoop);
}
FILCH_REGISTER(PlaySfx)

SoundManager* PlaySfx::Manager(const char* what) {
  // The warning key includes the caller's name, so each method reports the absence once.
  SoundManager* m = Singleton<SoundManager>::Live();
  if (!m)
    engine::Log::WarnOnce(std::string("absent:SoundManager.") + what,
                          std::string("SoundManager is absent: PlaySfx.") + what + " does nothing");
  return m;
}

void PlaySfx::Start() {
  if (!loop) return;
  if (SoundManager* m = Manager("Start")) m->playLoopSFX(sfx, vol);
}

void PlaySfx::PlaySFX(float timeDelay) {
  if (SoundManager* m = Manager("PlaySFX")) m->PlaySFX(sfx, vol, timeDelay);
}

void PlaySfx::PlaySfxWithTime() {
  double now = engine::Time::time();
  if (now <= timer) return;
  SoundManager* m = Manager("PlaySfxWithTime");
  if (!m) return;
  m->PlaySFX(sfx, vol, 0);
  auto clip = engine::Audio::LoadClip(sfx);
  // A 0.4 s clip started at 10.0 sets the timer to 10.4, and calls up to that time are ignored. A
  // clip that fails to load adds nothing. With no manager the timer stays as it was.
  timer = static_cast<float>(now + (clip ? clip->length() : 0.0));
}

void PlaySfx::StopSfx() {
  if (SoundManager* m = Manager("StopSfx")) m->StopSFX();
}

void PlaySfx::StopLoop() {
  if (SoundManager* m = Manager("StopLoop")) m->ResetLoop();
}

}  // namespace game
