// Where sound goes: voices (one clip playing from an offset, at a volume, looped or not) on the
// SDL2_mixer device, or on the null back end of headless runs and tests, which plays nothing,
// records every start and keeps each voice's clock so lengths and positions behave as on a device.
//
// The base keeps every voice's clock; a back end adds what its device does at each step. Paused is
// tracked here, never asked of the device (the mixer keeps reporting a paused sound as playing).
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct VoiceId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceId&) const = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  virtual const char* name() const = 0;
  // Reads a sound file; nullptr with `error` when it cannot be played.
  virtual std::shared_ptr<AudioClip> Load(const std::string& file, std::string& error) = 0;

  // Starts `clip` `offsetSeconds` in; an empty id when nothing could start.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, double offsetSeconds = 0);
  void SetVolume(VoiceId id, float volume);
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  void Stop(VoiceId id);
  void StopAll();
  // Sounding or paused. False once stopped, once a non-looping voice has played to its end, and
  // for ids this back end no longer knows.
  bool IsAlive(VoiceId id);
  bool IsPaused(VoiceId id);
  // Seconds into the clip (a looping voice wraps); 0 for a voice that is gone.
  double Position(VoiceId id);
  size_t liveVoiceCount();

 protected:
  struct Voice {
    uint32_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    double offset = 0;     // where in the clip it started
    double startedAt = 0;  // back end clock
    double pausedAt = -1;  // clock when paused, -1 while sounding
    double pausedFor = 0;  // clock time spent paused before the current pause
    int channel = -1;      // the device's channel, for back ends that have them
    std::shared_ptr<void> deviceData;

    double Elapsed(double now) const;  // clip seconds played since the start, offset included
  };

  // The clock voices run on, in seconds.
  virtual double Now() const = 0;
  // The device steps; false from DeviceStart drops the voice.
  virtual bool DeviceStart(Voice&) { return true; }
  virtual void DeviceSetVolume(Voice&) {}
  virtual void DevicePause(Voice&) {}
  virtual void DeviceResume(Voice&) {}
  virtual void DeviceStop(Voice&) {}
  // False once the device has finished the voice on its own.
  virtual bool DeviceAlive(const Voice&) { return true; }

 private:
  Voice* Find(VoiceId id);
  bool Alive(const Voice& v, double now);
  void Prune();

  std::unordered_map<uint32_t, Voice> voices_;
  uint32_t nextId_ = 1;
};

// Plays nothing. Voices run on the engine's real-time clock (1/60 s a headless frame).
class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    std::string clip;  // asset path
    float volume = 0;
    bool loop = false;
    double offset = 0;
    double at = 0;  // engine real time of the start
  };

  const char* name() const override { return "null"; }
  std::shared_ptr<AudioClip> Load(const std::string& file, std::string& error) override;
  // Every voice started, in order.
  const std::vector<Played>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 protected:
  double Now() const override;
  bool DeviceStart(Voice& v) override;

 private:
  std::vector<Played> played_;
};

// The device back end; nullptr with `error` when no device opens.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error);

}  // namespace engine
