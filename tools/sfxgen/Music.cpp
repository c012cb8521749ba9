// The two music loops. Both are 16 bars: eight bars that state the tune, eight that
// vary it, ending on the dominant so the loop falls back into bar 1.
#include "tools/sfxgen/Catalog.h"
#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Sequencer.h"

#include <string>

namespace sfx {

namespace {

constexpr int kBars = 16;

// The adapters turn plain functions into the one signature Play calls. The pointer is captured by
// value, so the voice stays usable after this returns.
Voice Melodic(Mono (*fn)(double, double, float, uint32_t)) {
  return [fn](const Note& n, uint32_t seed) { return fn(n.midi, n.length, n.velocity, seed); };
}

// Drops the seed Play supplies, so equal notes come out identical.
Voice Unseeded(Mono (*fn)(double, double, float)) {
  return [fn](const Note& n, uint32_t) { return fn(n.midi, n.length, n.velocity); };
}

Voice Drum(Mono (*fn)(float, uint32_t)) {
  return [fn](const Note& n, uint32_t seed) { return fn(n.velocity, seed); };
}

// Every copy ends with a bar line, so results can be joined to each other or to a handwritten last
// bar.
std::string Repeat(const std::string& bar, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bar + " | ";
  return out;
}

}  // namespace

// Level music: a tiptoeing pizzicato tune over a walking pizzicato bass in D minor,
// swung, with finger snaps; the second half hands the tune to a low clarinet while
// the strings tiptoe on the off-beats.
Stereo LevelTheme() {
  // With eight steps per bar, swing 0.1 moves each off-beat step from 0.5 to 0.6 of its beat.
  const Grid grid{138.0, 4, 0.1};
  constexpr int kSteps = 8;
  Mix mix;

  const std::string bass =
      "D2! . A2 . D3 . A2 . | D2 . A2 . D3 . C3 . | G2! . D3 . G2 . Bb2 . | A2 . E2 . A2 . C#3 . | "
      "D2! . A2 . D3 . A2 . | Bb1 . F2 . Bb2 . Ab2 . | G2 . Bb2 . A2 . C#3 . | D2 . A2 . A1 . C#2 . | "
      "D2! . A2 . D3 . A2 . | D2 . A2 . D3 . C3 . | G2! . D3 . G2 . Bb2 . | A2 . E2 . A2 . C#3 . | "
      "D2! . F2 . A2 . D3 . | Bb1 . D2 . F2 . Ab2 . | G2 . Bb2 . A2 . G2 . | A1 . E2 . G2 . C#2 . |";
  // Layers use base seeds 100 apart while Play moves on by 7919 per note, so no two notes of the
  // song are given the same seed. Keep new layers distinct in the same way.
  Play(mix, ParseMelody(bass, grid, kSteps, 0.85f), Melodic(PizzBass), 0.9f, 0.0f, 0.1f, 100);

  const std::string tune =
      "D4! . F4 . A4 . G#4' A4 | . . F4 . D4 . . . | G4! . Bb4 . D5 . C#5' D5 | . . C#5 . A4 . E4 . | "
      "D4! . F4 . A4 . D5 . | . . C5 . Bb4 . Ab4 . | G4 . Bb4 . A4 . C#5 . | D5! . A4 . E4 . C#4 . |";
  Play(mix, ParseMelody(tune, grid, kSteps, 0.75f), Melodic(Pizzicato), 0.95f, 0.15f, 0.25f, 200);

  // A slash splits the bar: "Gm/A7" is Gm for four steps, then A7.
  const std::vector<std::string> chords = {"Dm", "Dm", "Gm", "A7", "Dm", "Bb7", "Gm/A7", "Dm/A7"};
  // The last argument, 8, starts these chords at bar 9, where the plucked tune has ended. The low
  // limit of 69 puts every chord tone between midi 69 and 80.
  Play(mix, ParseChordPattern(chords, ". C . C . C . C", grid, kSteps, 69, 0.45f, 8), Melodic(Pizzicato), 0.4f,
       -0.3f, 0.3f, 300);

  const std::string clarinet =
      "D4 - - - F4 - E4 - | D4 - - - . . A3 - | Bb3 - - - D4 - C#4 - | D4 - C#4 - . . . . | "
      "F4 - - - A4 - G#4 - | Ab4 - - - F4 - D4 - | G4 - Bb4 - A4 - - - | E4 - G4 - C#4 - - . |";
  Play(mix, ParseMelody(clarinet, grid, kSteps, 0.7f, 8), Melodic(Clarinet), 0.35f, -0.1f, 0.3f, 400);

  Play(mix, ParseHits(Repeat(". . x . . . x .", kBars), grid, kSteps), Drum(Snap), 0.35f, 0.35f, 0.2f, 500);
  Play(mix, ParseHits(Repeat("x . . . g . . .", 8) + Repeat("x . . g x . . .", 8), grid, kSteps),
       [](const Note& n, uint32_t) { return Kick(n.velocity); }, 0.3f, 0.0f, 0.0f, 600);
  // The shaker covers the first eight bars and the hat below, shifted by 8, takes over for the
  // rest.
  Play(mix, ParseHits(Repeat("g g g g g g g g", 8), grid, kSteps), Drum(Shaker), 0.5f, -0.4f, 0.1f, 700);
  Play(mix, ParseHits(Repeat("g x g x g x g x", 8), grid, kSteps, 8), Drum(HatClosed), 0.45f, 0.4f, 0.1f, 800);

  // Tick-tock on the woodblock at the end of each half, like a clock in an empty hall.
  const std::string ticks = Repeat(". . . . . . . .", 7) + ". . . . . . G5 D5 | ";
  // Joined twice, the eight-bar string sounds on the last beat of bars 8 and 16.
  Play(mix, ParseMelody(ticks + ticks, grid, kSteps, 0.7f),
       [](const Note& n, uint32_t seed) { return Woodblock(n.midi, n.velocity, seed); }, 0.35f, -0.2f, 0.2f, 900);

  // The length comes from the bar count, about 27.8 s, not from the last note, so whatever rings
  // past bar 16 is folded into the opening.
  return FinishLoop(mix, kBars * grid.BarSeconds(), 0.5, 0.89f, 1.3f);
}

// Home music: a bright marimba tune in C major over a bouncy bass and off-beat chord
// chops; the second half adds a pad, a bell double and four-on-the-floor.
Stereo MenuTheme() {
  const Grid grid{132.0, 4, 0.0};
  Mix mix;

  const std::string lead =
      "G5! - E5 G5 C6 - G5 - | B5 - A5 G5 D5 - - . | C6! - B5 A5 E5 - A5 - | A5 - G5 F5 C5 - - . | "
      "E5! G5 C6 - D6 - C6 - | B5 - G5 - D6 - B5 - | A5! - C6 - F5 - A5 - | G5 - - - B5 - D6 - | "
      "C6! - - A5 F5 - A5 C6 | B5 - - G5 D5 - G5 B5 | B5! - G5 - E5 - G5 - | C6 - - - A5 - E5 - | "
      "D6! - C6 - A5 - F5 - | G5 - B5 - D6 - - . | E6! - D6 C6 G5 - E5 G5 | B5 - A5 - G5 - D5 - |";
  // Kept in a variable because the bell layer below is derived from the same notes.
  const std::vector<Note> tune = ParseMelody(lead, grid, 8, 0.8f);
  Play(mix, tune, Unseeded(Mallet), 0.8f, 0.0f, 0.3f, 1000);
  std::vector<Note> sparkle;
  // Each note is copied, so raising and softening it leaves the marimba tune alone.
  for (Note n : tune) {
    // Skips notes that start before bar 9, leaving the double to the second half.
    if (n.start < 8 * grid.BarSeconds()) continue;
    n.midi += 12;
    n.velocity *= 0.6f;
    sparkle.push_back(n);
  }
  Play(mix, sparkle, [](const Note& n, uint32_t) { return Bell(n.midi, n.length, n.velocity, 0.6); }, 0.22f, 0.25f, 0.45f, 1100);

  // One chord per bar for all 16 bars. The second half is also cut out below for the pad, so the
  // list has to keep its length.
  const std::vector<std::string> chords = {"C", "G", "Am", "F", "C", "G", "F", "G",
                                           "F", "G", "Em", "Am", "Dm", "G", "C", "G"};
  // Sixteen steps per bar here and eight in the lead still line up, since both are converted to
  // beats on the same grid. With 40 as the low limit, C gives root 48, octave 60 and fifth 55.
  Play(mix, ParseChordPattern(chords, "R . O . R . O . R . O . R . 5 .", grid, 16, 40, 0.8f), Unseeded(SynthBass),
       0.75f, 0.0f, 0.05f, 1200);
  // From 60 upwards the chords stay within one octave, so F is played as 60, 65 and 69 and the
  // chops hardly move between chords.
  Play(mix, ParseChordPattern(chords, ". . C . . . C . . . C . . . C .", grid, 16, 60, 0.6f), Unseeded(ChordPluck),
       0.3f, -0.25f, 0.2f, 1300);
  const std::vector<std::string> lift(chords.begin() + 8, chords.end());
  // One strike and fifteen holds make a single chord a full bar long, and the next bar's "C"
  // starts a new one.
  Play(mix, ParseChordPattern(lift, "C - - - - - - - - - - - - - - -", grid, 16, 55, 0.6f, 8), Melodic(Pad), 0.22f,
       0.0f, 0.5f, 1400);

  // Eight bars with kicks on beats 1 and 3, then eight with softer ones added on 2 and 4.
  Play(mix, ParseHits(Repeat("X . . . . . . . X . . . . . . .", 8) + Repeat("X . . . x . . . X . . . x . . .", 8),
                      grid, 16),
       [](const Note& n, uint32_t) { return Kick(n.velocity); }, 0.4f, 0.0f, 0.0f, 1500);
  Play(mix, ParseHits(Repeat(". . . . x . . . . . . . x . . .", kBars), grid, 16), Drum(Clap), 0.7f, 0.1f, 0.2f,
       1600);
  Play(mix, ParseHits(Repeat("g . x . g . x . g . x . g . x .", kBars), grid, 16), Drum(HatClosed), 0.45f, 0.3f, 0.1f,
       1700);
  Play(mix, ParseHits(Repeat("g g x g g g x g g g x g g g x g", 8), grid, 16, 8), Drum(Shaker), 0.3f, -0.35f, 0.1f,
       1800);
  // Fifteen silent bars place the fill on the last four steps of bar 16, growing from a ghost note
  // to an accent that leads back to bar 1.
  Play(mix, ParseHits(Repeat(". . . . . . . . . . . . . . . .", 15) + ". . . . . . . . . . . . g x x X |", grid, 16),
       Drum(Snare), 0.35f, -0.1f, 0.2f, 1900);
  // Crash takes a third parameter, and a default value is not part of a function pointer's type,
  // so it needs a lambda instead of Drum. It sounds once, on the first step of bar 9.
  Play(mix, ParseHits(Repeat(". . . . . . . . . . . . . . . .", 8) + "x . . . . . . . . . . . . . . . |", grid, 16),
       [](const Note& n, uint32_t seed) { return Crash(n.velocity, seed); }, 0.25f, 0.2f, 0.2f, 2000);

  return FinishLoop(mix, kBars * grid.BarSeconds(), 0.45, 0.89f, 1.25f);
}

}  // namespace sfx
