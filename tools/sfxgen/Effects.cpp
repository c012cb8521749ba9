// The one-shot effects and jingles, and the catalogue that names every output file.
#include "tools/sfxgen/Catalog.h"
#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {

constexpr float kPeak = 0.89f;  // -1 dBFS leaves room for the decoder's overshoot

double T(size_t i) { return static_cast<double>(i) / kRate; }

// Calls f once per sample, in rising time order, and f gets the time in seconds. Callers rely on
// that order, because their oscillators and filters carry state from one sample to the next. A
// length of 0.01 s gives 441 samples.
template <class F>
Mono Render(double seconds, F&& f) {
  Mono m(Samples(seconds));
  for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(f(T(i)));
  return m;
}

// Layers src onto dst from the given second, adding where they overlap. MixInto grows dst when
// needed, so effects can start from a short buffer and lengthen as layers land. A start of 0.02 s
// is sample 882.
void At(Mono& dst, double seconds, const Mono& src, float gain = 1.0f) { MixInto(dst, src, Samples(seconds), gain); }

// Adds a mono room, keeping `tail` seconds after the dry sound for it to ring out.
Mono Room(Mono dry, double roomSize, float wet, double tail) {
  // The silence is appended first so that the loop below keeps ticking the reverb after the dry
  // sound has ended. Without it the ringing would be cut off at the last dry sample.
  dry.resize(dry.size() + Samples(tail), 0.0f);
  Reverb room(roomSize, 0.5, 11);
  for (float& v : dry) v += room.Tick(v) * wet;
  return dry;
}

// Effects peak at -1 dBFS unless that would make them feel louder than the rest;
// then the loudest 100 ms is held to -12 dBFS RMS.
Mono Done(Mono m, float peak = kPeak, double fadeOut = 0.01) {
  // The order matters. The offset goes first so that the fades run to a true zero, the peak is set
  // on the faded sound, and the tail is trimmed before loudness is measured on what remains.
  RemoveDc(m);
  FadeEdges(m, 0.0003, fadeOut);
  Finish(m, peak);
  TrimTail(m, -45.0f);
  // 0.25 is about -12 dBFS. A clip measuring 0.5 is halved, which takes its peak from 0.89 to
  // about 0.445. Quieter clips are left alone, so this step can only lower the level.
  const float loud = LoudestRms(m, 0.1);
  const float target = 0.25f;
  if (loud > target) {
    for (float& v : m) v *= target / loud;
  }
  return m;
}

// Band-passed noise whose centre glides from `fromHz` to `toHz` under a smooth hump
// that peaks at `peakAt` (0..1 of the length): air rushing past.
Mono Whoosh(double seconds, double fromHz, double toHz, double q, double peakAt, uint32_t seed) {
  // The noise and the filter live outside the lambda so that their state runs on through the whole
  // clip.
  Osc noise(Wave::Noise, seed);
  Svf band;
  return Render(seconds, [&](double t) {
    const double x = t / seconds;
    // A quarter sine climbs to 1 at peakAt and a quarter cosine falls back to 0 at the end,
    // meeting without a jump. Squaring the hump below also flattens both ends. For 0.5 s and a
    // peakAt of 0.65 the loudest point is at 0.325 s.
    const double hump = x < peakAt ? std::sin(0.5 * kPi * x / peakAt) : std::cos(0.5 * kPi * (x - peakAt) / (1 - peakAt));
    return band.Tick(noise.Tick(0), Sweep(fromHz, toHz, t, seconds), q).band * hump * hump;
  });
}

// A sine whose pitch falls (or rises) quickly: the body of pops and clicks.
Mono Blip(double fromHz, double toHz, double sweepSeconds, double tau, double seconds) {
  // The phase is summed sample by sample, so the wave stays continuous while its frequency
  // changes.
  double phase = 0.0;
  return Render(seconds, [&](double t) {
    phase += Sweep(fromHz, toHz, t, sweepSeconds) / kRate;
    // The 1 ms ramp keeps the start from clicking. After that the level falls to about 37% with
    // every tau seconds, so a clip of five tau ends below 1%.
    return std::sin(2.0 * kPi * phase) * std::min(1.0, t / 0.001) * std::exp(-t / tau);
  });
}

// A scatter of tiny high bell strikes: the glitter on rewards.
Mono Sparkle(double seconds, int count, double lowMidi, double highMidi, uint32_t seed) {
  Rng rng(seed);
  Mono out(Samples(seconds));
  for (int k = 0; k < count; ++k) {
    // Strikes are spread evenly over the first 70% of the time, each up to 20 ms late, which
    // leaves room for the last ones to ring. Five strikes in 0.4 s come 0.07 s apart. The max()
    // keeps a single strike from dividing by zero.
    const double at = seconds * 0.7 * k / std::max(1, count - 1) + rng.Range(0.0f, 0.02f);
    // Rounding puts each strike on a whole semitone, so the scatter still sounds tuned. The
    // generator is drawn from in a fixed order per strike, and adding a draw changes all later
    // strikes for the same seed.
    const double pitch = std::round(rng.Range(static_cast<float>(lowMidi), static_cast<float>(highMidi)));
    At(out, at, Bell(pitch, 0.1, rng.Range(0.3f, 0.6f), 0.4), 1.0f - 0.5f * k / count);
  }
  return out;
}

// ---- interface ----------------------------------------------------------------------

Mono ButtonClick() {
  Mono m = Blip(1300.0, 520.0, 0.025, 0.018, 0.09);
  At(m, 0.0, Blip(760.0, 600.0, 0.03, 0.03, 0.09), 0.3f);
  // A 10 ms burst of noise around 4200 Hz, nearly gone after a few milliseconds, gives the click
  // its snap on top of the two falling tones.
  Osc noise(Wave::Noise, 21);
  Svf band;
  At(m, 0.0, Render(0.01, [&](double t) { return band.Tick(noise.Tick(0), 4200.0, 1.5).band * std::exp(-t / 0.0015); }),
     0.8f);
  return Done(m);
}

// A rising blip runs into two mallet notes a fifth apart, G5 and D6, and a soft bell doubles the
// second an octave higher.
Mono PlayClick() {
  Mono m = Blip(380.0, 1250.0, 0.06, 0.05, 0.2);
  At(m, 0.02, Mallet(ParsePitch("G5"), 0.2, 0.7f), 0.8f);
  At(m, 0.085, Mallet(ParsePitch("D6"), 0.2, 0.8f), 0.8f);
  At(m, 0.085, Bell(ParsePitch("D7"), 0.1, 0.25f), 0.5f);
  return Done(Room(std::move(m), 0.35, 0.25f, 0.2), kPeak, 0.08);
}

Mono PopUpOpen() {
  Osc tone(Wave::Sine), octave(Wave::Triangle);
  Mono m = Render(0.22, [&](double t) {
    const double f = Sweep(260.0, 820.0, t, 0.11);
    // Full level is held until 80 ms and then decays. The decay starts from exp(0) = 1, so the two
    // halves join without a step.
    const double amp = std::min(1.0, t / 0.005) * (t < 0.08 ? 1.0 : std::exp(-(t - 0.08) / 0.045));
    return (tone.Tick(f) + 0.25 * octave.Tick(2.0 * f)) * amp;
  });
  At(m, 0.0, Whoosh(0.18, 800.0, 3000.0, 1.2, 0.6, 22), 0.35f);
  return Done(m);
}

// The counterpart of PopUpOpen: the tone and the air both fall in pitch here, and the decay begins
// at once instead of after a hold.
Mono PopUpClose() {
  Osc tone(Wave::Sine), octave(Wave::Triangle);
  Mono m = Render(0.2, [&](double t) {
    const double f = Sweep(700.0, 240.0, t, 0.1);
    const double amp = std::min(1.0, t / 0.003) * std::exp(-t / 0.06);
    return (tone.Tick(f) + 0.25 * octave.Tick(2.0 * f)) * amp;
  });
  At(m, 0.0, Whoosh(0.16, 2600.0, 700.0, 1.2, 0.3, 23), 0.35f);
  return Done(m);
}

Mono Show() {
  Mono m(Samples(0.2));
  const char* notes[] = {"C6", "E6", "G6", "C7"};
  // The bells climb a C major chord 40 ms apart, with velocities from 0.7 to 1.0. The last one
  // lands at 0.12 s, just ahead of the sparkle at 0.16 s.
  for (int k = 0; k < 4; ++k) At(m, 0.04 * k, Bell(ParsePitch(notes[k]), 0.3, 0.7f + 0.1f * k));
  At(m, 0.0, Whoosh(0.25, 1500.0, 7000.0, 1.0, 0.7, 24), 0.3f);
  At(m, 0.16, Sparkle(0.6, 7, 96, 106, 25), 0.5f);
  return Done(Room(std::move(m), 0.5, 0.3f, 0.4), kPeak, 0.2);
}

// ---- level flow ---------------------------------------------------------------------

Mono OpenGame() {
  // A vault bolt sliding back, then the way in opens with a rush of air.
  Mono m(Samples(0.1));
  At(m, 0.0, Woodblock(ParsePitch("E6"), 0.9f, 31));
  At(m, 0.0, Blip(2400.0, 1800.0, 0.01, 0.006, 0.03), 0.4f);
  At(m, 0.09, Woodblock(ParsePitch("B5"), 1.0f, 32));
  At(m, 0.09, Blip(2000.0, 1500.0, 0.01, 0.008, 0.03), 0.4f);
  // This rush of air is loudest at 0.12 + 0.65 * 0.5 = 0.445 s, so it leads into the two bells
  // that follow.
  At(m, 0.12, Whoosh(0.5, 300.0, 2600.0, 1.3, 0.65, 33), 0.9f);
  At(m, 0.5, Bell(ParsePitch("A6"), 0.2, 0.5f), 0.6f);
  At(m, 0.52, Bell(ParsePitch("E7"), 0.2, 0.4f), 0.5f);
  return Done(Room(std::move(m), 0.5, 0.3f, 0.4), kPeak, 0.2);
}

Mono BeforeEnd() {
  // A snare roll that swells, capped by a timpani and cymbal hit.
  Mono m(Samples(1.0));
  int k = 0;
  // Thirty strokes, 32 ms apart, grow from velocity 0.15 towards 0.9. Every second one is held to
  // 85%, like a weaker hand, and the changing seed keeps the noise from repeating exactly. The
  // last stroke falls at 0.928 s, before the hit at 0.96 s.
  for (double t = 0.0; t < 0.95; t += 0.032, ++k) {
    At(m, t, Snare(static_cast<float>(0.15 + 0.75 * t / 0.95) * (k % 2 ? 0.85f : 1.0f), 40u + static_cast<uint32_t>(k)));
  }
  At(m, 0.96, Timpani(ParsePitch("D2"), 1.0f, 41));
  At(m, 0.96, Crash(0.6f, 42, 1.2));
  return Done(Room(std::move(m), 0.4, 0.2f, 0.3), kPeak, 0.3);
}

// Three stages share one buffer: the whistle up to 0.6 s, the boom from there, and crackle
// scattered from 0.68 to 1.78 s.
Mono Firework() {
  Osc whistle(Wave::Sine), hissNoise(Wave::Noise, 51);
  Svf hissBand;
  Mono m = Render(0.6, [&](double t) {
    const double f = Sweep(500.0, 1600.0, t, 0.55) * (1.0 + 0.01 * std::sin(2.0 * kPi * 18.0 * t));
    // The level falls in a straight line over the last 0.1 s and reaches zero where the boom
    // starts. The hiss below is centred on 2.5 times the whistle's pitch, so the two climb
    // together.
    const double env = std::min(1.0, t / 0.05) * (t < 0.5 ? 1.0 : 1.0 - (t - 0.5) / 0.1);
    const double hiss = hissBand.Tick(hissNoise.Tick(0), 2.5 * f, 1.5).band;
    return (0.35 * whistle.Tick(f) + 0.8 * hiss) * env * (0.4 + 0.6 * t / 0.6);
  });
  Osc boomNoise(Wave::Noise, 52);
  Svf boomFilter;
  At(m, 0.6, Render(1.2, [&](double t) {
       const double rumble = boomFilter.Tick(boomNoise.Tick(0), Sweep(900.0, 180.0, t, 0.3), 0.8).low;
       const double thump = std::sin(2.0 * kPi * Sweep(90.0, 45.0, t, 0.2) * t) * std::exp(-t / 0.15);
       return (2.2 * rumble * std::exp(-t / 0.35) + 0.8 * thump) * std::min(1.0, t / 0.002);
     }));
  // Crackle: tiny bright bursts, dense at first and thinning out.
  Rng rng(53);
  for (int k = 0; k < 70; ++k) {
    const double u = rng.Unit();
    // Squaring u crowds the sparks towards the start: u = 0.5 lands at 0.955 s, so about half of
    // them fall in the first quarter of the 1.1 s span. The gain uses the same u, which makes late
    // sparks quieter too.
    const double at = 0.68 + 1.1 * u * u;
    Osc spark(Wave::Noise, 54u + static_cast<uint32_t>(k));
    Svf high;
    const double tau = rng.Range(0.001f, 0.003f);
    At(m, at, Render(0.015, [&](double t) { return high.Tick(spark.Tick(0), 3500.0, 0.8).high * std::exp(-t / tau); }),
       rng.Range(0.2f, 0.6f) * static_cast<float>(1.0 - 0.5 * u));
  }
  return Done(Room(std::move(m), 0.7, 0.35f, 0.8), kPeak, 0.4);
}

Mono Applause() {
  Mono m(Samples(2.4));
  Rng rng(61);
  // Twelve people clapping at their own pace, with the crowd swelling in and dying out.
  for (int person = 0; person < 12; ++person) {
    // Pace, tone colour and starting point are drawn once per person, so each clapper stays
    // recognisable through the whole applause.
    const double rate = rng.Range(3.6f, 5.2f);
    const double centre = rng.Range(900.0f, 2300.0f);
    double t = rng.Range(0.0f, 0.15f);
    while (t < 2.1) {
      // Each clap gets its own noise seed and filter, so no two are copies.
      Osc noise(Wave::Noise, rng.NextU32());
      Svf band;
      const double tau = rng.Range(0.004f, 0.008f);
      // The crowd swells for 0.15 s, holds until 1.2 s and then fades in a line, half gone at 1.65
      // s and silent at 2.1 s, where the loop also stops.
      const double crowd = std::min(1.0, t / 0.15) * (t < 1.2 ? 1.0 : std::max(0.0, 1.0 - (t - 1.2) / 0.9));
      At(m, t, Render(0.05, [&](double s) { return band.Tick(noise.Tick(0), centre, 1.3).band * std::exp(-s / tau); }),
         static_cast<float>(crowd * rng.Range(0.5f, 1.0f)));
      // At 4 claps a second the gap is 0.25 s, give or take 20 ms. The shortest possible gap is
      // still about 0.17 s, so the time always moves on and the loop ends.
      t += 1.0 / rate + rng.Range(-0.02f, 0.02f);
    }
  }
  return Done(Room(std::move(m), 0.6, 0.4f, 0.3), kPeak, 0.3);
}

// ---- rewards --------------------------------------------------------------------------

Mono Coin(const std::vector<const char*>& notes, double spacing, uint32_t seed) {
  Mono m(Samples(0.1));
  for (size_t k = 0; k < notes.size(); ++k) {
    const int pitch = ParsePitch(notes[k]);
    // Each note is a bell with a quieter mallet under it for the attack. The sparkle further down
    // starts one spacing after the last note: for two notes 0.07 s apart, at 0.14 s.
    At(m, spacing * k, Bell(pitch, 0.3, 0.9f, 0.55));
    At(m, spacing * k, Mallet(pitch, 0.1, 0.5f), 0.35f);
  }
  At(m, 0.0, Blip(3000.0, 2200.0, 0.01, 0.004, 0.02), 0.3f);  // the metal edge of the coin
  At(m, spacing * static_cast<double>(notes.size()), Sparkle(0.4, 4, 100, 108, seed), 0.25f);
  return Done(Room(std::move(m), 0.35, 0.2f, 0.25), kPeak, 0.15);
}

Mono CoinShower() {
  Mono m(Samples(0.1));
  Rng rng(71);
  const int pentatonic[] = {0, 2, 4, 7, 9};
  for (int k = 0; k < 7; ++k) {
    // Picks from a major pentatonic scale on C6 (84) over two octaves, so pitches run from 84 to
    // 105. That scale has no semitone steps, so overlapping random coins do not clash.
    const int pitch = 84 + pentatonic[rng.NextU32() % 5] + 12 * static_cast<int>(rng.NextU32() % 2);
    At(m, 0.05 * k + rng.Range(0.0f, 0.015f), Bell(pitch, 0.2, rng.Range(0.6f, 0.9f), 0.5));
    At(m, 0.05 * k, Blip(3200.0, 2400.0, 0.01, 0.003, 0.02), 0.2f);
  }
  return Done(Room(std::move(m), 0.4, 0.25f, 0.3), kPeak, 0.2);
}

// Everything is placed relative to the given note: the mallet an octave below, the glitter from a
// fifth above it to an octave above that. For E6 (88) the glitter spans 95 to 107.
Mono Star(const char* note, uint32_t seed) {
  const int pitch = ParsePitch(note);
  Mono m = Blip(500.0, 1100.0, 0.04, 0.03, 0.1);
  At(m, 0.01, Bell(pitch, 0.3, 1.0f, 0.7));
  At(m, 0.01, Mallet(pitch - 12, 0.2, 0.6f), 0.5f);
  At(m, 0.06, Sparkle(0.4, 5, pitch + 7, pitch + 19, seed), 0.35f);
  return Done(Room(std::move(m), 0.45, 0.3f, 0.3), kPeak, 0.2);
}

Mono EndSpin() {
  Mono m(Samples(0.1));
  const char* notes[] = {"G5", "C6", "E6", "G6"};
  // The run ends at 0.21 s, and the chord, glitter and cymbal all land together at 0.3 s.
  for (int k = 0; k < 4; ++k) At(m, 0.07 * k, Bell(ParsePitch(notes[k]), 0.2, 0.75f + 0.08f * k));
  for (const char* n : {"C6", "E6", "G6", "C7"}) At(m, 0.3, Mallet(ParsePitch(n), 0.3, 0.55f), 0.6f);
  At(m, 0.3, Sparkle(0.8, 8, 96, 108, 81), 0.35f);
  At(m, 0.3, Crash(0.25f, 82, 1.0), 0.5f);
  return Done(Room(std::move(m), 0.55, 0.3f, 0.5), kPeak, 0.3);
}

Mono Spin() {
  // The wheel's pointer clicking over the pegs, slowing down.
  Mono m(Samples(0.1));
  // The gap starts at 45 ms and grows by 7% after each click. That makes 21 clicks, the last two
  // about 0.16 s apart. Every second click is a semitone lower, which gives the tick-tock.
  double t = 0.0, gap = 0.045;
  int k = 0;
  while (t < 2.0) {
    At(m, t, Woodblock(ParsePitch("C#7") - (k % 2), 0.8f, 90u + static_cast<uint32_t>(k)), 0.7f);
    At(m, t, Blip(2600.0, 2000.0, 0.008, 0.004, 0.02), 0.4f);
    t += gap;
    gap *= 1.07;
    ++k;
  }
  return Done(m, kPeak, 0.05);
}

Mono WheelTick() {
  Mono m = Woodblock(ParsePitch("C#7"), 0.9f, 91);
  At(m, 0.0, Blip(2600.0, 2000.0, 0.008, 0.004, 0.02), 0.5f);
  // Fixes the length at 50 ms before finishing. Done() then fades the last 10 ms, so the cut
  // through the ringing wood does not end on a step.
  m.resize(Samples(0.05));
  return Done(m, kPeak, 0.01);
}

Mono WheelStart() {
  Mono m = Whoosh(0.45, 400.0, 3000.0, 1.5, 0.8, 92);
  // The whoosh is loudest at 0.8 * 0.45 = 0.36 s, and the rising blip is placed right at that
  // crest.
  At(m, 0.35, Blip(500.0, 1300.0, 0.05, 0.05, 0.2), 0.8f);
  return Done(Room(std::move(m), 0.3, 0.2f, 0.2), kPeak, 0.1);
}

Mono WheelWin() {
  Mono m(Samples(0.1));
  const char* run[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
  // Six mallet notes 50 ms apart finish at 0.25 s, leaving a short breath before the brass chord
  // at 0.32 s.
  for (int k = 0; k < 6; ++k) At(m, 0.05 * k, Mallet(ParsePitch(run[k]), 0.1, 0.7f));
  for (const char* n : {"C5", "E5", "G5", "C6"}) At(m, 0.32, Brass(ParsePitch(n), 0.45, 0.75f, 93), 0.45f);
  At(m, 0.32, Sparkle(0.7, 6, 96, 108, 94), 0.3f);
  At(m, 0.32, Crash(0.3f, 95, 1.2), 0.5f);
  return Done(Room(std::move(m), 0.55, 0.3f, 0.5), kPeak, 0.3);
}

// ---- win and lose -------------------------------------------------------------------

Mono FanfareWin() {
  const Grid grid{160.0, 4, 0.0};
  Mix mix;
  // Each bar is written as sixteen tokens, the count that is also handed to the parsers. The parts
  // line up by column, so the brass chord, the low drum and the cymbal all fall on the first step
  // of the second bar. An edit to one part has to keep its columns in step with the others.
  const std::string brass =
      "G4! . C5 . E5 . G5 - - - E5' . G5 - - - | C5+E5+G5+C6! - - - - - - - - - - . . . . . |";
  // Notes sound for 92% of their written length, which leaves a small gap so that neighbours are
  // heard as separate.
  const auto voice = [](const Note& n, uint32_t seed) { return Brass(n.midi, n.length * 0.92, n.velocity, seed); };
  Play(mix, ParseMelody(brass, grid, 16, 0.85f), voice, 0.6f, 0.0f, 0.3f, 100);
  Play(mix, ParseMelody("C3 . . . . . G2 . . . . . . . . . | C3! . . . . . . . . . . . . . . . |", grid, 16, 0.9f),
       [](const Note& n, uint32_t seed) { return Timpani(n.midi, n.velocity, seed); }, 0.7f, 0.0f, 0.2f, 110);
  Play(mix, ParseHits(". . . . . . . . . . . . . . . . | X . . . . . . . . . . . . . . . |", grid, 16),
       [](const Note& n, uint32_t seed) { return Crash(n.velocity, seed, 1.8); }, 0.3f, 0.0f, 0.3f, 120);
  Play(mix, ParseMelody(". . . . . . . . . . . . . . . . | . . C6 . E6 . G6 . C7 . E7 . . . . . |", grid, 16, 0.6f),
       [](const Note& n, uint32_t) { return Bell(n.midi, 0.3, n.velocity, 0.7); }, 0.35f, 0.0f, 0.5f, 130);
  return FinishOneShot(mix, 0.6, kPeak, 1.0);
}

Mono MalletWin() {
  // 32 steps a bar: a quick run up, two brass stabs climbing to the tonic chord.
  const Grid grid{150.0, 4, 0.0};
  constexpr int kSteps = 32;
  Mix mix;
  // Pads a bar written only up to its last event with rests.
  const auto bar = [](const std::string& steps) {
    std::string padded = steps;
    int count = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      // A token starts at a character that is not a space and follows a space or the start of the
      // string, so a chord such as F4+A4+C5 counts once. The opening run has 8 tokens and gets 24
      // rests. A bar that is already full is only given its bar line.
      if (steps[i] != ' ' && (i == 0 || steps[i - 1] == ' ')) ++count;
    }
    for (; count < kSteps; ++count) padded += " .";
    return padded + " | ";
  };
  Play(mix, ParseMelody(bar("C5 D5 E5 G5 A5 C6 D6 E6"), grid, kSteps, 0.75f),
       [](const Note& n, uint32_t) { return Mallet(n.midi, 0.1, n.velocity); }, 0.7f, 0.0f, 0.3f, 200);
  const auto stab = [](const Note& n, uint32_t seed) { return Brass(n.midi, n.length * 0.85, n.velocity, seed); };
  // The chords are F, G and C major on steps 9, 14 and 19, counted from 0. The kicks below are
  // written on the same steps, so moving a stab means moving its kick. The extra bar(".") is a
  // whole silent bar.
  Play(mix,
       ParseMelody(bar(". . . . . . . . . F4+A4+C5 - - . . G4+B4+D5 - - . . C5+E5+G5+C6! - - - - - - - - - - - -") +
                       bar("."),
                   grid, kSteps, 0.85f),
       stab, 0.5f, 0.0f, 0.3f, 210);
  Play(mix, ParseHits(bar(". . . . . . . . . x . . . . x . . . . X"), grid, kSteps),
       [](const Note& n, uint32_t) { return Kick(n.velocity); }, 0.45f, 0.0f, 0.0f, 220);
  Play(mix, ParseHits(bar(". . . . . . . . . . . . . . . . . . . X"), grid, kSteps),
       [](const Note& n, uint32_t seed) { return Crash(n.velocity, seed, 1.8); }, 0.3f, 0.0f, 0.3f, 230);
  Play(mix, ParseHits(bar(". . . . . . . . . . . . . . . . . . . . . . . . . . . x . . . .") + bar(". . . x"), grid,
                      kSteps),
       [](const Note& n, uint32_t seed) { return Clap(n.velocity, seed); }, 0.5f, 0.0f, 0.3f, 240);
  Play(mix, ParseMelody(bar(". . . . . . . . . . . . . . . . . . . . . G6 . C7 . E7 . G7"), grid, kSteps, 0.5f),
       [](const Note& n, uint32_t) { return Bell(n.midi, 0.3, n.velocity, 0.7); }, 0.3f, 0.0f, 0.5f, 250);
  return FinishOneShot(mix, 0.6, kPeak, 1.0);
}

// A muted trombone: buzzy tone behind a filter that opens and closes on every note.
Mono Trombone(double midi, double length, bool last, uint32_t seed) {
  Osc saw(Wave::Saw, seed), reed(Wave::Square, seed + 1), breath(Wave::Noise, seed + 2);
  Svf mute, air;
  const double release = last ? 0.25 : 0.06;
  // The rendered length is the note plus this release, so the sound can die away after the note is
  // let go. The last note gets the longer release.
  const Adsr env{0.03, 0.3, 0.85, release};
  const double hz = MidiToHz(midi);
  return Render(env.Length(length), [&](double t) {
    double bend = -0.4 * std::exp(-t / 0.03);  // scoop into the note
    // The filter opens and closes once per note, along half a sine. Clamping at 1 keeps it closed
    // during the release instead of starting a second swing.
    double wah = std::sin(kPi * std::min(1.0, t / length));
    if (last) {
      // The last note wobbles by 0.35 of a semitone, fading in over 0.3 s, and sags during its
      // final half second. For a length of 1.2 s the sag starts at 0.7 s, reaches 1.2 semitones
      // when the note is let go and goes on through the release.
      bend += 0.35 * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t / 0.3) - 1.2 * std::max(0.0, (t - length + 0.5) / 0.5);
      wah = std::min(1.0, t / 0.12) * (0.6 + 0.4 * std::sin(2.0 * kPi * 5.5 * t - kPi / 2));
    }
    const double f = hz * std::pow(2.0, bend / 12.0);
    const double x = saw.Tick(f) * 0.7 + reed.Tick(f) * 0.3;
    // The cutoff moves between 250 Hz, closed, and 1750 Hz, fully open. Squaring wah keeps it near
    // the closed end for longer.
    const double y = mute.Tick(static_cast<float>(x), 250.0 + 1500.0 * wah * wah, 2.0).low;
    const double b = air.Tick(breath.Tick(0), 1200.0, 1.0).band * 0.04;
    return (std::tanh(1.8 * y) + b) * env.Level(t, length);
  });
}

Mono WahWah() {
  Mono m(Samples(0.1));
  const char* notes[] = {"G3", "F#3", "F3", "E3"};
  // The notes step down by semitones every half second. The first three last 0.42 s plus 0.06 s of
  // release, so each is over before the next begins, and the fourth is held for 1.2 s.
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    At(m, 0.5 * k, Trombone(ParsePitch(notes[k]), last ? 1.2 : 0.42, last, 300u + static_cast<uint32_t>(k)));
  }
  return Done(Room(std::move(m), 0.4, 0.2f, 0.4), kPeak, 0.3);
}

Mono SlideWhistleBonk() {
  Osc whistle(Wave::Sine), edge(Wave::Triangle);
  Mono m = Render(0.9, [&](double t) {
    const double f = Sweep(1400.0, 330.0, t, 0.85) * std::pow(2.0, 0.25 * std::sin(2.0 * kPi * 5.5 * t) / 12.0);
    // The level sinks slowly to about 70% and then closes over the last 80 ms. The closing factor
    // is exactly 1 at 0.82 s, so it sets in without a jump.
    const double env = std::min(1.0, t / 0.03) * (1.0 - 0.3 * t / 0.9) * (t > 0.82 ? (0.9 - t) / 0.08 : 1.0);
    return (0.8 * whistle.Tick(f) + 0.2 * edge.Tick(f)) * env;
  });
  // The bonk: a hollow knock with a springy wobble after it.
  At(m, 0.92, Woodblock(ParsePitch("G3"), 1.0f, 310), 1.0f);
  At(m, 0.92, Timpani(ParsePitch("C3"), 0.8f, 311), 0.6f);
  Osc spring(Wave::Triangle);
  At(m, 0.95, Render(0.8, [&](double t) {
       // The pitch swings up to 2.5 semitones either way, 11 times a second, and the swing dies
       // away so that the spring settles at 190 Hz.
       const double f = 190.0 * std::pow(2.0, 2.5 * std::sin(2.0 * kPi * 11.0 * t) * std::exp(-t / 0.3) / 12.0);
       return spring.Tick(f) * std::min(1.0, t / 0.005) * std::exp(-t / 0.25);
     }),
     0.5f);
  return Done(Room(std::move(m), 0.4, 0.2f, 0.4), kPeak, 0.3);
}

// ---- the panel's star reveal and sweeps ---------------------------------------------

Mono WhooshUp() { return Done(Whoosh(0.35, 400.0, 2500.0, 1.5, 0.6, 401), kPeak, 0.02); }
// The mirror of WhooshUp: it falls in pitch and is loudest early, at 0.14 s of 0.4 s, where the
// other rises and is loudest at 0.21 s of 0.35 s.
Mono WhooshDown() { return Done(Whoosh(0.4, 2000.0, 500.0, 1.0, 0.35, 402), kPeak, 0.02); }

Mono Swish() {
  Mono m = Whoosh(0.18, 1200.0, 6000.0, 1.2, 0.5, 403);
  At(m, 0.0, Blip(900.0, 1800.0, 0.15, 0.05, 0.18), 0.08f);
  return Done(m, kPeak, 0.02);
}

// ---- the hand, the rope and the other level objects ---------------------------------

Mono Stretch() {
  Osc rubber(Wave::Triangle), buzz(Wave::Saw);
  Svf tone;
  return Done(Render(0.45, [&](double t) {
                const double f = Sweep(180.0, 520.0, t, 0.4) * std::pow(2.0, 0.4 * std::sin(2.0 * kPi * 14.0 * t) / 12.0);
                // Full level lasts until 0.35 s, then falls in a line to zero at 0.45 s, exactly
                // where the clip ends. The low-pass below takes the edge off the saw.
                const double env = std::min(1.0, t / 0.02) * (t < 0.35 ? 1.0 : std::max(0.0, 1.0 - (t - 0.35) / 0.1));
                const double x = rubber.Tick(f) + 0.25 * buzz.Tick(f);
                return tone.Tick(static_cast<float>(x), 2000.0, 0.7).low * env;
              }),
              kPeak, 0.02);
}

Mono GrabBack() {
  Osc body(Wave::Sine), edge(Wave::Square);
  Svf tone;
  Mono m = Render(0.16, [&](double t) {
    // The fall reaches its lowest pitch at 0.12 s, the moment the closing pop is placed.
    const double f = Sweep(1500.0, 300.0, t, 0.12);
    const double x = body.Tick(f) + 0.3 * edge.Tick(f);
    return tone.Tick(static_cast<float>(x), 2500.0, 0.7).low * std::min(1.0, t / 0.003) * std::exp(-t / 0.06);
  });
  At(m, 0.0, Whoosh(0.2, 3000.0, 800.0, 1.0, 0.2, 501), 0.5f);
  At(m, 0.12, Blip(420.0, 900.0, 0.03, 0.03, 0.1), 0.6f);  // the pop of landing back in the sleeve
  return Done(m, kPeak, 0.02);
}

Mono Correct() {
  Mono m(Samples(0.1));
  // The notes rise by a fifth, A5 to E6, with a bell an octave above the second. HeartEmpty uses
  // the same mallet but steps down.
  At(m, 0.0, Mallet(ParsePitch("A5"), 0.2, 0.8f));
  At(m, 0.08, Mallet(ParsePitch("E6"), 0.2, 0.9f));
  At(m, 0.08, Bell(ParsePitch("E7"), 0.2, 0.4f), 0.5f);
  return Done(Room(std::move(m), 0.4, 0.25f, 0.3), kPeak, 0.15);
}

Mono Scratch() {
  Osc noise(Wave::Noise, 601);
  Svf band;
  return Done(Render(0.3, [&](double t) {
                // Three quick rubs of an eraser.
                const double stroke = std::pow(std::sin(kPi * std::fmod(t, 0.1) / 0.1), 2.0);
                // The centre swings between 1300 and 3100 Hz once per 0.1 s stroke, so each rub
                // has the same colour. The stroke itself is zero at both ends, which leaves a
                // short silence between rubs.
                const double centre = 2200.0 + 900.0 * std::sin(2.0 * kPi * 10.0 * t);
                return band.Tick(noise.Tick(0), centre, 0.9).band * stroke;
              }),
              kPeak, 0.02);
}

Mono HeartEmpty() {
  Mono m(Samples(0.1));
  At(m, 0.0, Mallet(ParsePitch("G5"), 0.2, 0.8f));
  At(m, 0.16, Mallet(ParsePitch("D5"), 0.2, 0.8f));
  // The step down from G5 to D5 is underlined by a tone that drops a whole octave, from 520 to 260
  // Hz, under the second note.
  At(m, 0.16, Blip(520.0, 260.0, 0.3, 0.2, 0.45), 0.5f);
  return Done(Room(std::move(m), 0.4, 0.2f, 0.3), kPeak, 0.15);
}

// The loot drops into the bag: a soft cloth thump under a short glitter.
Mono LootInBag() {
  Mono m = Blip(260.0, 120.0, 0.05, 0.04, 0.1);
  // The bell waits 30 ms and the glitter 50 ms, so the thump is heard first.
  At(m, 0.03, Bell(ParsePitch("E6"), 0.25, 0.6f, 0.6), 0.6f);
  At(m, 0.05, Sparkle(0.3, 5, 88, 100, 911), 0.45f);
  return Done(Room(std::move(m), 0.35, 0.25f, 0.25), kPeak, 0.15);
}

}  // namespace

std::vector<Clip> Catalog() {
  // Takes a plain function pointer, so entries that need arguments wrap them in lambdas that
  // capture nothing. It leaves the loop member empty, just as the two music entries leave effect
  // empty. Building the list renders no sound; that happens when an entry's function is called.
  const auto fx = [](const char* file, Mono (*make)()) { return Clip{file, make, {}}; };
  return {
      {"theme.ogg", {}, LevelTheme},
      {"menutheme.ogg", {}, MenuTheme},
      fx("click.wav", ButtonClick),
      fx("home_click.wav", PlayClick),
      fx("popup_open.wav", PopUpOpen),
      fx("popup_close.wav", PopUpClose),
      fx("show.wav", Show),
      fx("open_game.wav", OpenGame),
      fx("before_end.wav", BeforeEnd),
      fx("firework.wav", Firework),
      fx("clap.wav", Applause),
      fx("spin.wav", Spin),
      fx("end_spin.wav", EndSpin),
      fx("coin_1.wav", [] { return Coin({"D6", "A6"}, 0.07, 701); }),
      fx("coin_2.wav", [] { return Coin({"E6", "G#6", "B6"}, 0.045, 702); }),
      fx("coin_3.wav", CoinShower),
      fx("win_1.wav", FanfareWin),
      fx("win_2.wav", MalletWin),
      fx("lose_1.wav", WahWah),
      fx("lose_2.wav", SlideWhistleBonk),
      fx("whoosh_1.wav", WhooshUp),
      fx("whoosh_2.wav", WhooshDown),
      fx("whoosh_3.wav", Swish),
      fx("star_1.wav", [] { return Star("E6", 801); }),
      fx("star_2.wav", [] { return Star("G6", 802); }),
      fx("star_3.wav", [] { return Star("C7", 803); }),
      fx("stretch.wav", Stretch),
      fx("grab.wav", GrabBack),
      fx("correct.wav", Correct),
      fx("loot_in_bag.wav", LootInBag),
      fx("scratch.wav", Scratch),
      fx("heart_empty.wav", HeartEmpty),
      fx("wheel_tick.wav", WheelTick),
      fx("wheel_start.wav", WheelStart),
      fx("wheel_win.wav", WheelWin),
  };
}

}  // namespace sfx
