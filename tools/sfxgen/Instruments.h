// The instruments the songs and jingles are played on. Each renders one note, starting
// at sample 0, as long as it rings (which may be past `length`, the time the key is held).
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <cstdint>

namespace sfx {

// Melodic voices; `midi` may be fractional for detuned layers.
Mono Pizzicato(double midi, double length, float velocity, uint32_t seed);
Mono PizzBass(double midi, double length, float velocity, uint32_t seed);
Mono Clarinet(double midi, double length, float velocity, uint32_t seed);
Mono Mallet(double midi, double length, float velocity);
// `ring` scales how long it rings: 1 for a glockenspiel, less for a quick chime.
Mono Bell(double midi, double length, float velocity, double ring = 1.0);
Mono Brass(double midi, double length, float velocity, uint32_t seed);
Mono ChordPluck(double midi, double length, float velocity);
Mono SynthBass(double midi, double length, float velocity);
Mono Pad(double midi, double length, float velocity, uint32_t seed);

// Percussion.
Mono Kick(float velocity);
Mono Snare(float velocity, uint32_t seed);
Mono HatClosed(float velocity, uint32_t seed);
Mono HatOpen(float velocity, uint32_t seed);
Mono Crash(float velocity, uint32_t seed, double seconds = 2.2);
Mono Clap(float velocity, uint32_t seed);
Mono Snap(float velocity, uint32_t seed);
Mono Shaker(float velocity, uint32_t seed);
Mono Woodblock(double midi, float velocity, uint32_t seed);
Mono Timpani(double midi, float velocity, uint32_t seed);

}  // namespace sfx
