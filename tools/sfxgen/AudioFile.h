// Writing the generated sounds: 16-bit PCM WAV for effects, Ogg Vorbis for music.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <string>

namespace sfx {

// Mono 16-bit WAV at kRate, with triangular dither so quiet tails fade out smoothly.
void WriteWav(const std::string& path, const Mono& sound);

// Stereo Ogg Vorbis at kRate. A looping track also gets LOOPSTART/LOOPLENGTH comments
// covering the whole file, which players that honour them use for gapless looping.
void WriteOgg(const std::string& path, const Stereo& sound, float quality, bool loop);

}  // namespace sfx
