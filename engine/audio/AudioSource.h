// An audio player on a scene object: one current clip with a volume, a loop flag and a play
// position, and one-shots that play further clips on top without replacing the current one.
//
// Trace: every start of an effect writes {"ev":"sfx","sfx":NAME,"clip":PATH,"volume":V} (NAME is
// the caller's label or the clip's name; V the volume it sounds at, 3 decimals). A player marked
// `music` writes {"ev":"music","action":A,"clip":PATH,"name":NAME,"volume":V,"loop":L} for its own
// clip instead, A being "play", "pause", "resume" or "stop"; its one-shots are effects.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource : public Component {
  FILCH_COMPONENT(AudioSource, Component)
 public:
  AssetPath clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool mute = false;
  bool music = false;  // traced as the background music

  // A new clip stops what the old one played and puts the position back to 0 (one-shots go on).
  void SetClip(AssetPath path);
  void SetVolume(float v);
  void SetLoop(bool on);
  void SetMute(bool on);

  // Starts the clip from the position set while stopped, else from the beginning; restarts it
  // when it already plays. A disabled player or a missing clip plays nothing.
  void Play();
  // Pauses the clip and the one-shots in progress; isPlaying is false while paused.
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  // The clip or a one-shot sounds (not paused).
  bool isPlaying();
  bool isPaused();

  void PlayOneShot(AssetPath oneShot, float volumeScale) { PlayOneShot(oneShot, volumeScale, {}); }
  // `traceName` names the sound in the trace (the game's own name for it); empty: the clip's name.
  void PlayOneShot(const AssetPath& oneShot, float volumeScale, std::string_view traceName);

  // Play position of the clip in seconds and in samples of the clip's own rate. Set while the clip
  // plays it jumps there; set while stopped, the next Play starts there.
  float time();
  void SetTime(float seconds);
  int32_t timeSamples();
  void SetTimeSamples(int32_t samples);

  // The current clip as loaded (nullptr when none or missing).
  std::shared_ptr<const AudioClip> loadedClip();

  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale = 1;
    bool paused = false;
  };

  void Refresh();
  void StopVoices();
  void StartMain(double offset);
  float Effective(float scale) const { return mute ? 0.0f : volume * scale; }
  void TraceMusic(const char* action);

  std::shared_ptr<const AudioClip> loaded_;
  VoiceId voice_;
  bool paused_ = false;
  double pendingOffset_ = 0;
  std::vector<OneShot> oneShots_;
  float appliedVolume_ = -1;
  bool appliedMute_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine
