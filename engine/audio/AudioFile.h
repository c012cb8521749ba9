// What a sound file's headers say about it (rate, channels, length), read without decoding it, so
// the null back end keeps the same clip lengths as the device would play.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct AudioFileInfo {
  int frequency = 0;    // samples per second per channel
  int channels = 0;
  int64_t samples = 0;  // per channel
  double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
};

// RIFF WAVE (PCM or float) and Ogg (Vorbis or Opus). False with `error` for anything else, and for
// headers that contradict themselves.
bool ReadAudioFileInfo(const std::string& file, AudioFileInfo& out, std::string& error);

}  // namespace engine
