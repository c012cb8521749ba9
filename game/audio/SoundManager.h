// All sound of the game: effects, the background music and one looping effect, each on its own
// player (children 0, 1 and 2 of the manager's object). The "SoundOn" and "MusicOn" switches are
// read from the store at every call, so a toggle takes effect on the next sound.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundPrefab.h"
#include "game/common/Singleton.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class SoundManager : public engine::Component {
  FILCH_COMPONENT(SoundManager, engine::Component)
 public:
  // The live manager; a destroyed one counts as absent, so a reloaded main scene's takes over.
  // The first one stays and a second is inert.
  static SoundManager* Instance() { return Singleton<SoundManager>::Get(); }

  engine::Handle<SoundPrefab> soundPrefab;
  engine::Handle<engine::AudioSource> sfxPlayer;
  engine::Handle<engine::AudioSource> musicPlayer;
  engine::Handle<engine::AudioSource> LoopPlayer;
  bool isChanging = false;  // a music cross-fade runs
  float loopVol = 0;        // the loop's volume when it was paused

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void PlaySFX(SFX name, float vol = 1, float time = 0);
  // Nothing when the clip is absent or "SoundOn" is not 1. A `time` other than 0 plays it that
  // many seconds of game time later, 0.15 louder.
  void PlaySFX(const engine::AssetPath& clip, float vol, float time = 0);
  // A silent player starts the track (loaded and paused when "MusicOn" is not 1); a playing one
  // changes to it with a fade.
  void PlayMusic(SFX name, float vol = 0.5f);
  void PlayMusic(const engine::AssetPath& clip, float vol);
  void ChangeMusic(SFX name, float vol = 0.5f, bool noFade = false, bool useTime = false);
  bool IsMusicPlaying();
  void StopSFX();
  // Ducks the music to 0.1; it keeps playing.
  void StopMusic();
  void PauseMusic();
  // Brings ducked music back to 0.5, or unpauses paused music.
  void ContinueMusic();
  float ChangeVolumn(float vol);
  void playLoopSFX(const engine::AssetPath& clip, float volume);
  void ResetLoop();
  void PauseLoop();
  void ContinueLoop();

  engine::AssetPath GetClip(SFX name);
  engine::AssetPath GetWinClip();
  engine::AssetPath GetLoseClip();
  engine::AssetPath GetCoinClip();

 private:
  void PlayClip(const engine::AssetPath& clip, float vol, float time, const std::string& traceName);
  engine::Routine DoPlayDelay(engine::AssetPath clip, float vol, float time, std::string traceName);
  engine::Routine FadeChangeMusic(engine::AssetPath clip, float vol);
  engine::AudioSource* Player(const engine::Handle<engine::AudioSource>& player, std::string_view which);
  SoundPrefab* Prefab();

  // Cross-fades take a ticket and run in ticket order.
  uint32_t nextFade_ = 0;
  uint32_t servingFade_ = 0;
};

// The sound manager, or null with one warning when the main scene has none (tests, tools).
SoundManager* Sound();

}  // namespace game
