// The device back end: every clip is decoded into a Mix_Chunk (music too: a track is small next to
// the game's art, and chunks give every player its own channel, pause and volume).
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// A chunk made for one voice: the tail of a clip (a start part-way in) or, for a loop started
// part-way in, the clip rotated so that it wraps back to the start point seamlessly.
struct VoiceChunk {
  std::vector<Uint8> rotated;
  Mix_Chunk* chunk = nullptr;
  ~VoiceChunk() {
    if (chunk) Mix_FreeChunk(chunk);  // halts its channel first when it still plays
  }
};

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend(int frequency, Uint16 format, int channels) : frequency_(frequency), channels_(channels) {
    frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    clock0_ = SDL_GetPerformanceCounter();
  }
  ~SdlMixerBackend() override {
    StopAll();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl2_mixer"; }

  std::shared_ptr<AudioClip> Load(const std::string& file, std::string& error) override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      error = Mix_GetError();
      return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->data = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    AudioFileInfo info;
    std::string headerError;
    if (ReadAudioFileInfo(file, info, headerError)) {
      clip->frequency = info.frequency;
      clip->channels = info.channels;
      clip->samples = info.samples;
    } else {
      // A format the mixer reads but our header reader does not: measure the decoded sound.
      clip->frequency = frequency_;
      clip->channels = channels_;
      clip->samples = frameBytes_ > 0 ? chunk->alen / frameBytes_ : 0;
    }
    return clip;
  }

 protected:
  double Now() const override {
    return static_cast<double>(SDL_GetPerformanceCounter() - clock0_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }

  bool DeviceStart(Voice& v) override {
    auto* whole = static_cast<Mix_Chunk*>(v.clip->data.get());
    if (!whole || frameBytes_ <= 0) return false;
    Mix_Chunk* chunk = whole;
    Uint32 skip = static_cast<Uint32>(std::floor(v.offset * frequency_)) * static_cast<Uint32>(frameBytes_);
    if (skip > 0 && skip < whole->alen) {
      auto own = std::make_shared<VoiceChunk>();
      if (v.loop) {
        own->rotated.resize(whole->alen);
        std::memcpy(own->rotated.data(), whole->abuf + skip, whole->alen - skip);
        std::memcpy(own->rotated.data() + (whole->alen - skip), whole->abuf, skip);
        own->chunk = Mix_QuickLoad_RAW(own->rotated.data(), whole->alen);
      } else {
        own->chunk = Mix_QuickLoad_RAW(whole->abuf + skip, whole->alen - skip);
      }
      if (!own->chunk) return false;
      chunk = own->chunk;
      v.deviceData = own;
    }
    int channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    if (channel < 0 && owner_.size() < static_cast<size_t>(kMaxChannels)) {
      owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2)), 0);
      channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    }
    if (channel < 0) {
      Log::WarnOnce("audio:channels", std::string("every mixer channel is busy: a sound was dropped (") +
                                          Mix_GetError() + ")");
      v.deviceData.reset();
      return false;
    }
    v.channel = channel;
    owner_[static_cast<size_t>(channel)] = v.id;
    DeviceSetVolume(v);
    return true;
  }

  void DeviceSetVolume(Voice& v) override {
    if (Owns(v)) Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
  }
  void DevicePause(Voice& v) override {
    if (!Owns(v)) return;
    // The mixer stamps a paused channel with SDL_GetTicks() and reads a stamp of 0 as "not
    // paused": a pause in the first millisecond after SDL starts (or as the 32-bit tick count
    // wraps) would be dropped and the voice would play on to its end.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(v.channel);
  }
  void DeviceResume(Voice& v) override {
    if (Owns(v)) Mix_Resume(v.channel);
  }
  void DeviceStop(Voice& v) override {
    if (Owns(v)) {
      Mix_HaltChannel(v.channel);
      owner_[static_cast<size_t>(v.channel)] = 0;
    }
    v.channel = -1;
    v.deviceData.reset();
  }
  bool DeviceAlive(const Voice& v) override { return Owns(v) && Mix_Playing(v.channel) != 0; }

 private:
  // A finished voice's channel may already carry a newer voice.
  bool Owns(const Voice& v) const {
    return v.channel >= 0 && static_cast<size_t>(v.channel) < owner_.size() &&
           owner_[static_cast<size_t>(v.channel)] == v.id;
  }

  int frequency_;
  int channels_;
  int frameBytes_ = 0;
  std::vector<uint32_t> owner_;  // voice id per channel
  Uint64 clock0_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  int decoders = Mix_Init(MIX_INIT_OGG);
  if ((decoders & MIX_INIT_OGG) == 0) Log::Warning(std::string("Ogg sounds cannot be decoded: ") + Mix_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    error = Mix_GetError();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlMixerBackend>(frequency, format, channels);
}

}  // namespace engine
