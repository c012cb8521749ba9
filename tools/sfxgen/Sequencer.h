// A tiny step sequencer: melodies, chord patterns and drum lanes are written as text,
// one token per step, and turned into timed notes that the instruments render.
//
// Melody tokens: a note ("C4", "F#3", "Bb2"), notes sounding together ("D3+F3+A3"),
// "." for a rest, "-" to hold the previous note one more step, "|" between bars (checked
// against the grid so a miscounted bar fails the build). A note may end in "!" (accent)
// or "'" (soft). Drum tokens: "X" accent, "x" hit, "g" ghost, "." rest.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

struct Note {
  double start = 0.0;   // seconds
  double length = 0.0;  // seconds the note is held
  double midi = 60.0;
  float velocity = 0.8f;
};

struct Grid {
  double bpm = 120.0;
  int beatsPerBar = 4;
  double swing = 0.0;  // fraction of a beat by which off-beat eighths are late

  double BeatSeconds() const { return 60.0 / bpm; }
  double BarSeconds() const { return BeatSeconds() * beatsPerBar; }
  // Seconds at a position counted in beats, with swing applied inside each beat.
  double TimeOf(double beats) const;
};

// Parses a note name such as "C#4" into its MIDI number; throws on anything else.
int ParsePitch(std::string_view name);

std::vector<Note> ParseMelody(std::string_view text, const Grid& grid, int stepsPerBar, float velocity,
                              int firstBar = 0);
std::vector<Note> ParseHits(std::string_view text, const Grid& grid, int stepsPerBar, int firstBar = 0);

// Chord patterns: `chords` holds one symbol per bar ("C", "Am", "G7", "Bb7", "F#m",
// "Gm6", "Cmaj7"); a symbol may carry a second half after "/" ("Gm/A7"). Pattern
// tokens per step: "R" root, "3", "5", "7" (the seventh, or the octave if the chord
// has none), "O" octave, "C" the whole chord, "." rest, "-" hold. Notes are placed
// in the octave starting at `low`, so the voicing moves smoothly.
std::vector<Note> ParseChordPattern(const std::vector<std::string>& chords, std::string_view patternPerBar,
                                    const Grid& grid, int stepsPerBar, int low, float velocity, int firstBar = 0);

using Voice = std::function<Mono(const Note& note, uint32_t seed)>;

// A song in the making: a dry stereo bus plus a mono send into the reverb.
struct Mix {
  Stereo dry;
  Mono send;
};

void Play(Mix& mix, const std::vector<Note>& notes, const Voice& voice, float gain, float pan, float reverb,
          uint32_t seed);

// Adds the reverb, folds everything past `loopSeconds` back onto the start so the
// file loops without a seam, and limits to `peak`; `drive` above 1 rounds off the
// loudest transients (snaps, kicks) so the tune itself can sit louder.
Stereo FinishLoop(Mix& mix, double loopSeconds, double roomSize, float peak, float drive);

// The same for a one-shot: reverb tail kept, then mixed down to mono.
Mono FinishOneShot(Mix& mix, double roomSize, float peak, double tailSeconds);

}  // namespace sfx
