/*
 * Turns a component's fields and calls into voices on the current audio back end. Most public
 * methods begin with Refresh, which drops stale voices, loads the current clip and pushes volume
 * changes, so the code after it can rely on voice_, loaded_ and oneShots_. The main clip starts
 * through StartMain, and one-shots get voices of their own that share the volume and mute. While
 * no main voice exists, pendingOffset_ holds the position for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// 0.12345 becomes 123.45, rounds to 123 and is written as 0.123.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
// NaN and both infinities give 0, so a broken value is silent rather than loud.
float Clamp01f(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// PlayOneShot is overloaded; the cast picks the two-argument form for reflection.
void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("music", &AudioSource::music)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop)
      .Method("IsPlaying", &AudioSource::isPlaying)
      .Method("PlayOneShot", static_cast<void (AudioSource::*)(AssetPath, float)>(&AudioSource::PlayOneShot))
      .Method("SetClip", &AudioSource::SetClip)
      .Method("SetVolume", &AudioSource::SetVolume)
      .Method("SetLoop", &AudioSource::SetLoop)
      .Method("SetMute", &AudioSource::SetMute)
      .Method("SetTime", &AudioSource::SetTime);
}
FILCH_REGISTER(AudioSource)

// Brings the voices in line with the fields (data and scene events may set those directly) and
// forgets voices that ended or went with an earlier back end.
void AudioSource::Refresh() {
  uint64_t generation = Audio::Generation();
  // This check comes first because each back end numbers its voices from 1: an old id used on a
  // new back end could name some other voice. The ids are therefore dropped without a Stop.
  if (generation != generation_) {
    generation_ = generation;
    voice_ = {};
    oneShots_.clear();
    loaded_.reset();
    paused_ = false;
  }
  AudioBackend& backend = Audio::Backend();
  // Comparing paths here catches a clip field that was set directly. Setting the same path again
  // leaves the running voice alone.
  if (loaded_ && loaded_->path != clip.path) {
    backend.Stop(voice_);
    voice_ = {};
    paused_ = false;
    pendingOffset_ = 0;
    loaded_.reset();
  }
  if (!loaded_ && !clip.empty()) loaded_ = Audio::LoadClip(clip);
  // Forgetting an ended voice lets the other methods treat a non-empty voice_ as still sounding or
  // paused.
  if (voice_ && !backend.IsAlive(voice_)) {
    voice_ = {};
    paused_ = false;
  }
  std::erase_if(oneShots_, [&](const OneShot& o) { return !backend.IsAlive(o.voice); });

  volume = Clamp01f(volume);
  // appliedVolume_ starts at -1, outside the clamped range, so the first Refresh always counts as
  // a change. Each one-shot keeps its own scale: at scale 0.8, raising the volume from 0.5 to 1
  // takes it from 0.4 to 0.8.
  if (volume != appliedVolume_ || mute != appliedMute_) {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    if (voice_) backend.SetVolume(voice_, Effective(1));
    for (const OneShot& o : oneShots_) backend.SetVolume(o.voice, Effective(o.scale));
  }
}

std::shared_ptr<const AudioClip> AudioSource::loadedClip() {
  Refresh();
  return loaded_;
}

void AudioSource::SetClip(AssetPath path) {
  clip = std::move(path);
  Refresh();
}

void AudioSource::SetVolume(float v) {
  volume = Clamp01f(v);
  Refresh();
}

void AudioSource::SetMute(bool on) {
  mute = on;
  Refresh();
}

void AudioSource::SetLoop(bool on) {
  Refresh();
  if (loop == on) return;
  loop = on;
  if (voice_) {
    // The device cannot change a running voice's looping: go on from the same point as a new one.
    bool wasPaused = paused_;
    // The position is read before StartMain runs, which stops the old voice and clears paused_;
    // that is why the pause state was saved and is put back after.
    StartMain(Audio::Backend().Position(voice_));
    if (wasPaused && voice_) {
      Audio::Backend().Pause(voice_);
      paused_ = true;
    }
  }
}

// Replaces the main voice. voice_ ends up empty when no clip is loaded or the back end refuses the
// start, so callers check it afterwards.
void AudioSource::StartMain(double offset) {
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.Stop(voice_);
  voice_ = loaded_ ? backend.Start(loaded_, Effective(1), loop, offset) : VoiceId{};
  paused_ = false;
}

void AudioSource::Play() {
  Refresh();
  if (!isActiveAndEnabled()) {
    Log::WarnOnce("audio:disabled:" + clip.path,
                  "an audio source that is disabled or inactive cannot play " + clip.path);
    return;
  }
  if (!loaded_) return;
  double offset = pendingOffset_;
  // The stored position serves one start; a further Play begins at 0. The early returns above
  // leave it in place for a later Play.
  pendingOffset_ = 0;
  StartMain(offset);
  if (!voice_) return;
  if (music) {
    TraceMusic("play");
  } else if (Trace::Enabled()) {
    Trace::Emit("sfx", {{"sfx", loaded_->name}, {"clip", loaded_->path}, {"volume", Round3(Effective(1))}});
  }
}

void AudioSource::Pause() {
  Refresh();
  AudioBackend& backend = Audio::Backend();
  bool pausedMain = false;
  // The paused flags limit the call, and the trace line below, to voices that were sounding;
  // pausing twice writes one "pause".
  if (voice_ && !paused_) {
    backend.Pause(voice_);
    paused_ = true;
    pausedMain = true;
  }
  for (OneShot& o : oneShots_)
    if (!o.paused) {
      backend.Pause(o.voice);
      o.paused = true;
    }
  if (pausedMain && music) TraceMusic("pause");
}

void AudioSource::UnPause() {
  Refresh();
  AudioBackend& backend = Audio::Backend();
  bool resumedMain = false;
  if (voice_ && paused_) {
    backend.Resume(voice_);
    paused_ = false;
    resumedMain = true;
  }
  for (OneShot& o : oneShots_)
    if (o.paused) {
      backend.Resume(o.voice);
      o.paused = false;
    }
  if (resumedMain && music) TraceMusic("resume");
}

void AudioSource::StopVoices() {
  AudioBackend& backend = Audio::Backend();
  if (voice_) backend.Stop(voice_);
  for (const OneShot& o : oneShots_) backend.Stop(o.voice);
  voice_ = {};
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Stop() {
  Refresh();
  // Noted before StopVoices clears voice_, so that stopping an idle player traces nothing.
  bool had = static_cast<bool>(voice_);
  StopVoices();
  pendingOffset_ = 0;
  if (had && music) TraceMusic("stop");
}

bool AudioSource::isPlaying() {
  Refresh();
  if (voice_ && !paused_) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return !o.paused; });
}

bool AudioSource::isPaused() {
  Refresh();
  return voice_ && paused_;
}

void AudioSource::PlayOneShot(const AssetPath& oneShot, float volumeScale, std::string_view traceName) {
  Refresh();
  if (!isActiveAndEnabled()) {
    Log::WarnOnce("audio:disabled:" + oneShot.path,
                  "an audio source that is disabled or inactive cannot play " + oneShot.path);
    return;
  }
  std::shared_ptr<const AudioClip> c = Audio::LoadClip(oneShot);
  if (!c) return;
  float scale = Clamp01f(volumeScale);
  // One-shots never loop, so Refresh can forget them once they have played out.
  VoiceId id = Audio::Backend().Start(c, Effective(scale), false, 0);
  if (!id) return;
  oneShots_.push_back(OneShot{id, scale, false});
  if (Trace::Enabled()) {
    Trace::Emit("sfx", {{"sfx", traceName.empty() ? c->name : std::string(traceName)},
                        {"clip", c->path},
                        {"volume", Round3(Effective(scale))}});
  }
}

float AudioSource::time() {
  Refresh();
  if (voice_) return static_cast<float>(Audio::Backend().Position(voice_));
  return static_cast<float>(pendingOffset_);
}

void AudioSource::SetTime(float seconds) {
  Refresh();
  double s = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  // On a 5 s clip, 9 becomes 5. If the clip is playing without a loop, the restart at its end is
  // refused and the player falls silent; a looping one starts over at 0.
  if (loaded_) s = std::min(s, loaded_->length());
  if (!voice_) {
    pendingOffset_ = s;
    return;
  }
  bool wasPaused = paused_;
  StartMain(s);
  if (wasPaused && voice_) {
    Audio::Backend().Pause(voice_);
    paused_ = true;
  }
}

int32_t AudioSource::timeSamples() {
  float t = time();
  if (!loaded_ || loaded_->frequency <= 0) return 0;
  // Going through float seconds can land just below a whole sample; the small addition makes
  // 2204.9999995 count as 2205 instead of 2204.
  return static_cast<int32_t>(std::floor(static_cast<double>(t) * loaded_->frequency + 1e-6));
}

void AudioSource::SetTimeSamples(int32_t samples) {
  Refresh();
  if (!loaded_ || loaded_->frequency <= 0) return;
  SetTime(static_cast<float>(static_cast<double>(samples) / loaded_->frequency));
}

void AudioSource::TraceMusic(const char* action) {
  if (!Trace::Enabled()) return;
  // The name falls back to the path's file name when the clip could not be loaded.
  Trace::Emit("music", {{"action", action},
                        {"clip", clip.path},
                        {"name", loaded_ ? loaded_->name : ClipNameOf(clip.path)},
                        {"volume", Round3(Effective(1))},
                        {"loop", loop}});
}

void AudioSource::OnDisable() { Stop(); }

// Skips Refresh and the trace, so destroying a player loads no clip and writes no "stop" of its
// own.
void AudioSource::OnDestroy() { StopVoices(); }

}  // namespace engine
