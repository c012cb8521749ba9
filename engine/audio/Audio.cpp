/*
 * Holds the one audio back end of the process and a cache of the clips it decoded. Every change of
 * back end goes through Replace, which stops playback, empties the cache and raises the
 * generation. Backend makes a silent one on demand, so callers get a back end even before Init or
 * after Shutdown.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <map>

namespace engine::Audio {

namespace {

struct State {
  std::unique_ptr<AudioBackend> backend;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;  // nullptr: known missing
  uint64_t generation = 1;
};

State& S() {
  static State s;
  return s;
}

// Clips are released while the back end that decoded them still exists; assigning `next` then
// destroys it.
void Replace(std::unique_ptr<AudioBackend> next) {
  State& s = S();
  if (s.backend) s.backend->StopAll();
  s.clips.clear();  // a clip's data belongs to the back end that decoded it
  s.backend = std::move(next);
  ++s.generation;
}

}  // namespace

AudioBackend& Init(bool headless) {
  if (headless) return InitNull();
  Replace(nullptr);  // a device back end still open must close before another opens
  std::string error;
  std::unique_ptr<AudioBackend> device = OpenSdlMixerBackend(error);
  if (!device) {
    Log::Warning("no audio device opens (" + error + "): sounds play silently");
    return InitNull();
  }
  Replace(std::move(device));
  return *S().backend;
}

NullAudioBackend& InitNull() {
  auto null = std::make_unique<NullAudioBackend>();
  NullAudioBackend& ref = *null;
  Replace(std::move(null));
  return ref;
}

void Shutdown() { Replace(nullptr); }

AudioBackend& Backend() {
  if (!S().backend) InitNull();
  return *S().backend;
}

uint64_t Generation() {
  // Makes a missing back end first, so the number already counts it: 2 on a fresh start, not 1.
  Backend();
  return S().generation;
}

std::shared_ptr<const AudioClip> LoadClip(const AssetPath& path) {
  if (path.empty()) return nullptr;
  AudioBackend& backend = Backend();
  State& s = S();
  if (auto it = s.clips.find(path.path); it != s.clips.end()) return it->second;
  std::string file = Engine::HasCurrent() ? Engine::Current().AssetPathOf(path.path) : path.path;
  std::string error;
  std::shared_ptr<AudioClip> clip = backend.Load(file, error);
  if (clip) {
    clip->path = path.path;
    clip->name = ClipNameOf(path.path);
  } else {
    Log::Warning("audio clip " + path.path + " cannot be played (" + error + "): it plays as nothing");
  }
  // Failures are cached as null too, so a missing clip is tried and warned about once per back
  // end.
  s.clips.emplace(path.path, clip);
  return clip;
}

}  // namespace engine::Audio
