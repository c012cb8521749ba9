// A scene object's own sound: its clip and volume, played through the sound manager, and
// optionally started as the looping effect when the object is first enabled. The methods are
// there for button and animation events.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Value.h"

namespace game {

class SoundManager;

class PlaySfx : public engine::Component {
  FILCH_COMPONENT(PlaySfx, engine::Component)
 public:
  engine::AssetPath sfx;
  float vol = 1;
  float timer = 0;  // game time before which PlaySfxWithTime stays silent
  bool loop = false;

  void Start() override;

  void PlaySFX(float timeDelay = 0);
  // Plays at most once per clip length, so that calls every frame never overlap the clip.
  void PlaySfxWithTime();
  void StopSfx();
  void StopLoop();

 private:
  SoundManager* Manager(const char* what);
};

}  // namespace game
