/*
 * Keeps the voice table and every voice's clock, and calls the device hooks of the derived back
 * end when a voice starts, changes or stops. Start clamps its input and stores a voice only once
 * DeviceStart accepts it; later calls look the voice up by id and do nothing when it is gone.
 * Whether a voice lives is worked out from clip length, elapsed time and DeviceAlive. The null
 * back end at the end records starts and reads the engine's clock.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioFile.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The last dot ends the name, so "a/b.c.wav" gives "b.c". A leading dot is not an extension:
// ".wav" stays ".wav".
std::string ClipNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// ---- voices ---------------------------------------------------------------------------------------

double AudioBackend::Voice::Elapsed(double now) const {
  // A pause freezes the clock at pausedAt. Started at 10 with offset 2 and paused at 13, a voice
  // stays at 5; resumed at 20, pausedFor is 7, so at 21 it stands at 2 + (21 - 10 - 7) = 6.
  double until = pausedAt >= 0 ? pausedAt : now;
  return offset + std::max(0.0, until - startedAt - pausedFor);
}

bool AudioBackend::Alive(const Voice& v, double now) {
  double length = v.clip ? v.clip->length() : 0.0;
  if (length <= 0) return false;
  if (!v.loop && v.Elapsed(now) >= length) return false;
  return DeviceAlive(v);
}

AudioBackend::Voice* AudioBackend::Find(VoiceId id) {
  auto it = voices_.find(id.value);
  return it == voices_.end() ? nullptr : &it->second;
}

void AudioBackend::Prune() {
  double now = Now();
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Alive(it->second, now)) {
      ++it;
    } else {
      // The device step needs the Voice record, so it runs before the erase.
      DeviceStop(it->second);
      it = voices_.erase(it);
    }
  }
}

VoiceId AudioBackend::Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, double offsetSeconds) {
  if (!clip || clip->length() <= 0) return {};
  Prune();  // finished voices are forgotten here, so one-shots do not pile up
  Voice v;
  v.id = nextId_++;
  // Id 0 means "no voice", so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  v.clip = std::move(clip);
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  double length = v.clip->length();
  v.offset = std::isfinite(offsetSeconds) ? std::clamp(offsetSeconds, 0.0, length) : 0.0;
  // At the very end a loop wraps to its beginning, while a voice that does not loop has nothing
  // left to play and gets the empty id below.
  if (loop && v.offset >= length) v.offset = 0;
  v.startedAt = Now();
  if (!loop && v.offset >= length) return {};
  if (!DeviceStart(v)) return {};
  uint32_t id = v.id;
  voices_.emplace(id, std::move(v));
  return VoiceId{id};
}

void AudioBackend::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) {
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    DeviceSetVolume(*v);
  }
}

void AudioBackend::Pause(VoiceId id) {
  Voice* v = Find(id);
  // A second Pause must not move pausedAt forward, or the time between the two would count as
  // played.
  if (!v || v->pausedAt >= 0 || !Alive(*v, Now())) return;
  v->pausedAt = Now();
  DevicePause(*v);
}

void AudioBackend::Resume(VoiceId id) {
  Voice* v = Find(id);
  if (!v || v->pausedAt < 0) return;
  v->pausedFor += Now() - v->pausedAt;
  v->pausedAt = -1;
  DeviceResume(*v);
}

void AudioBackend::Stop(VoiceId id) {
  auto it = voices_.find(id.value);
  if (it == voices_.end()) return;
  DeviceStop(it->second);
  voices_.erase(it);
}

void AudioBackend::StopAll() {
  for (auto& [id, v] : voices_) DeviceStop(v);
  voices_.clear();
}

bool AudioBackend::IsAlive(VoiceId id) {
  Voice* v = Find(id);
  return v && Alive(*v, Now());
}

bool AudioBackend::IsPaused(VoiceId id) {
  Voice* v = Find(id);
  return v && v->pausedAt >= 0 && Alive(*v, Now());
}

double AudioBackend::Position(VoiceId id) {
  Voice* v = Find(id);
  double now = Now();
  if (!v || !Alive(*v, now)) return 0;
  double length = v->clip->length();
  double e = v->Elapsed(now);
  // A 4 s loop with 9.5 s elapsed is at 1.5.
  return v->loop ? std::fmod(e, length) : std::min(e, length);
}

size_t AudioBackend::liveVoiceCount() {
  Prune();
  return voices_.size();
}

// ---- the null back end ----------------------------------------------------------------------------

std::shared_ptr<AudioClip> NullAudioBackend::Load(const std::string& file, std::string& error) {
  AudioFileInfo info;
  if (!ReadAudioFileInfo(file, info, error)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->frequency = info.frequency;
  clip->channels = info.channels;
  clip->samples = info.samples;
  return clip;
}

// Without a current engine the clock stands at 0, so voices do not advance.
double NullAudioBackend::Now() const { return Engine::HasCurrent() ? Engine::Current().realtime() : 0.0; }

bool NullAudioBackend::DeviceStart(Voice& v) {
  played_.push_back(Played{v.clip->path, v.volume, v.loop, v.offset, Now()});
  return true;
}

}  // namespace engine
