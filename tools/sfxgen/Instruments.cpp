/*
 * Renders single notes and drum hits as mono sample buffers. A voice sizes its buffer from the key
 * length, a decay time or a fixed duration, then walks it sample by sample, sending oscillators,
 * noise or a plucked string through filters and scaling by an envelope and the velocity.
 * Oscillators, filters and phase counters are locals that carry state from one sample to the next,
 * so the loops must run forwards and tick each of them once per sample. Noise is seeded by the
 * caller, by the pitch or by a constant, so a call can be repeated with the same arguments. The
 * hats and the crash share one routine and differ only in its numbers.
 */
#include "tools/sfxgen/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sfx {

namespace {

double Time(size_t i) { return static_cast<double>(i) / kRate; }

// Clamping first lets callers pass times before the start or after the end: -2 gives 0, 0.5 gives
// 0.5 and 3 gives 1.
double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// Held at 1 until the gate, then the same release curve the envelopes use.
double Damp(double t, double gate, double release) {
  // With no attack or decay and full sustain only the release matters, and Level is asked for it
  // only from the gate onwards.
  Adsr e{0.0, 0.0, 1.0, release};
  return t < gate ? 1.0 : e.Level(t, gate);
}

// Six detuned square waves: the clangy part of hi-hats and cymbals.
class Metal {
 public:
  // The third argument of each oscillator is drawn in turn from one Rng, so the six do not start
  // alike, yet the same seed rebuilds the same set.
  explicit Metal(uint32_t seed) {
    Rng rng(seed);
    for (size_t k = 0; k < oscs_.size(); ++k) oscs_[k] = Osc(Wave::Square, seed, rng.Unit());
  }
  float Tick() {
    // Tick scales these to 431.13 Hz up to 1680 Hz. No two are in a whole-number ratio, so they
    // clash instead of fusing into one pitch.
    static constexpr std::array<double, 6> kHz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    float sum = 0.0f;
    for (size_t k = 0; k < oscs_.size(); ++k) sum += oscs_[k].Tick(kHz[k] * 2.1);
    return sum / 6.0f;
  }

 private:
  // The constructor body replaces all six before the first Tick, so these initial values are never
  // heard.
  std::array<Osc, 6> oscs_{Osc(Wave::Square), Osc(Wave::Square), Osc(Wave::Square),
                           Osc(Wave::Square), Osc(Wave::Square), Osc(Wave::Square)};
};

// `metalMix` crossfades squares against noise, `tau` is the decay time constant and `lowCut` the
// highpass corner. The output is `seconds` long whatever the decay, so the two have to be chosen
// together.
Mono Cymbal(float velocity, uint32_t seed, double seconds, double tau, double lowCut, float metalMix) {
  Mono out(Samples(seconds));
  Metal metal(seed);
  // Never equal to the seed Metal gets: the difference, 6 * seed + 3, is odd and so cannot wrap
  // round to zero.
  Osc noise(Wave::Noise, seed * 7 + 3);
  Svf band, high;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const float x = metal.Tick() * metalMix + noise.Tick(0) * (1.0f - metalMix);
    // Half of the unfiltered signal is added back so that the 9 kHz band stands out without being
    // all that is left.
    const float b = band.Tick(x, 9000.0, 0.8).band + 0.5f * x;
    const float h = high.Tick(b, lowCut, 0.7).high;
    const double env = std::min(1.0, t / 0.001) * std::exp(-t / tau);
    out[i] = static_cast<float>(h * env * velocity);
  }
  // The decay alone does not reach zero: after three time constants, as in an open hat, about 5%
  // remains and would click when cut. The quarter limit keeps the fade short on brief sounds, 0.03
  // s for the 0.12 s closed hat.
  FadeEdges(out, 0.0, std::min(0.05, seconds / 4));
  return out;
}

}  // namespace

// A key held for 1 s still gives 0.35 + 0.07 = 0.42 s of sound, while one of 0.2 s gives 0.27 s.
// Velocity acts twice, inside the pluck and as the final gain, so loud notes differ in tone as
// well as level.
Mono Pizzicato(double midi, double length, float velocity, uint32_t seed) {
  const double hz = MidiToHz(midi);
  const double gate = std::min(length, 0.35);  // a plucked note never sustains long
  const double release = 0.07;
  Mono s = PluckString(hz, gate + release, 0.55, 0.3 + 0.3 * velocity, seed);
  Svf body;
  OnePole soft;
  for (size_t i = 0; i < s.size(); ++i) {
    const float x = s[i];
    // The band stays at 420 Hz whatever the note, as the resonance of a wooden body does, and is
    // added to the string rather than replacing it.
    const float wood = body.Tick(x, 420.0, 1.2).band;
    s[i] = static_cast<float>(soft.LowPass(x + 0.8f * wood, 5500.0) * Damp(Time(i), gate, release) * velocity);
  }
  // Only the start is faded here, since Damp already shapes the end.
  FadeEdges(s, 0.0003, 0.0);
  return s;
}

Mono PizzBass(double midi, double length, float velocity, uint32_t seed) {
  const double hz = MidiToHz(midi);
  const double gate = std::min(length, 0.5);
  const double release = 0.09;
  Mono s = PluckString(hz, gate + release, 0.9, 0.3, seed);
  OnePole soft;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    // A plain sine at the fundamental gives the bass weight that the string alone may lack. It
    // skips the lowpass and has fallen to about 24% by the longest gate, 0.5 s.
    const double sub = std::sin(2.0 * kPi * hz * t) * std::exp(-t / 0.35);
    const double x = soft.LowPass(s[i], 2500.0) * 0.8 + sub * 0.6;
    s[i] = static_cast<float>(x * Damp(t, gate, release) * velocity);
  }
  FadeEdges(s, 0.0005, 0.0);
  return s;
}

Mono Clarinet(double midi, double length, float velocity, uint32_t seed) {
  const Adsr env{0.035, 0.2, 0.8, 0.09};
  Mono out(Samples(env.Length(length)));
  Osc reed(Wave::Square, seed), body(Wave::Triangle, seed + 1), breath(Wave::Noise, seed + 2);
  Svf tone, air;
  const double hz = MidiToHz(midi);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const double level = env.Level(t, length);
    // In semitones. It stays at zero for the first 0.25 s and is full from 0.55 s, so short notes
    // are played straight.
    const double vibrato = 0.12 * SmoothStep((t - 0.25) / 0.3) * std::sin(2.0 * kPi * 5.2 * t);
    const double f = hz * std::pow(2.0, vibrato / 12.0);
    const float x = reed.Tick(f) * 0.7f + body.Tick(f) * 0.5f;
    // Follows the pitch up to 520 Hz, where 5 * hz meets the 2600 cap. A 440 Hz note gets 2200,
    // plus up to 400 as the envelope opens.
    const double cutoff = std::min(hz * 5.0, 2600.0) + 400.0 * level;
    const float y = tone.Tick(x, cutoff, 0.7).low + air.Tick(breath.Tick(0), 1800.0, 0.8).band * 0.05f;
    out[i] = static_cast<float>(y * level * velocity);
  }
  return out;
}

Mono Mallet(double midi, double length, float velocity) {
  const double hz = MidiToHz(midi);
  // Higher bars die sooner: 0.45 s at 261.6 Hz, half that two octaves up. The clamp stops very low
  // notes from droning and very high ones from shrinking to a tick.
  const double tau = std::clamp(0.45 * std::sqrt(261.6 / hz), 0.12, 0.8);
  // Five time constants bring the tone below 1%, so a short key press does not cut the ring.
  Mono out(Samples(std::max(length, 5.0 * tau)));
  // The knock is seeded by pitch, so a repeated note sounds the same each time: midi 60 gives 7860
  // + 17 = 7877. `midi` must not be negative, because the cast is to an unsigned type.
  Rng rng(static_cast<uint32_t>(midi * 131.0) + 17u);
  OnePole knock;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // Modulation depth starts at 1.95 and settles at 0.15. The modulator runs at four times the
    // note, so the overtones it adds stay harmonic.
    const double index = 1.8 * std::exp(-t / 0.012) + 0.15;  // a bright knock that mellows
    const double tone = std::sin(2.0 * kPi * hz * t + index * std::sin(2.0 * kPi * 4.0 * hz * t));
    // Added outside `amp`, so the 2 ms attack ramp of the tone does not blunt it.
    const double click = knock.LowPass(rng.Bipolar(), 4000.0) * std::exp(-t / 0.003) * 0.3;
    const double amp = std::min(1.0, t / 0.002) * std::exp(-t / tau);
    out[i] = static_cast<float>((tone * amp + click) * velocity);
  }
  FadeEdges(out, 0.0, 0.02);
  return out;
}

Mono Bell(double midi, double length, float velocity, double ring) {
  const double hz = MidiToHz(midi);
  // Partials of a struck free bar: bright, short-lived upper partials over a ringing base.
  static constexpr std::array<double, 4> kRatio = {1.0, 2.756, 5.404, 8.933};
  static constexpr std::array<double, 4> kGain = {1.0, 0.35, 0.15, 0.06};
  static constexpr std::array<double, 4> kDecay = {0.5, 0.22, 0.1, 0.05};
  // 1 at 1046.5 Hz, larger below and smaller above. `ring` multiplies after the clamp, so it can
  // take the result outside 0.5 to 1.6.
  const double scale = std::clamp(std::pow(1046.5 / hz, 0.3), 0.5, 1.6) * ring;
  // At 1046.5 Hz with `ring` 1 this is 5 * 0.5 = 2.5 s, with 0.6 it is 1.5 s. A key held beyond 3
  // s is still cut to 3 s.
  Mono out(Samples(std::clamp(std::max(length, 5.0 * kDecay[0] * scale), 0.2, 3.0)));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    double x = 0.0;
    for (size_t k = 0; k < kRatio.size(); ++k) {
      const double f = hz * kRatio[k];
      // Partials close to half the sample rate are dropped, since above it they would fold back as
      // false low tones.
      if (f > 0.45 * kRate) continue;
      x += kGain[k] * std::sin(2.0 * kPi * f * t) * std::exp(-t / (kDecay[k] * scale));
    }
    // The four gains add up to 1.56, so 0.65 keeps the worst case close to `velocity`.
    out[i] = static_cast<float>(x * std::min(1.0, t / 0.001) * velocity * 0.65);
  }
  FadeEdges(out, 0.0, 0.05);
  return out;
}

Mono Brass(double midi, double length, float velocity, uint32_t seed) {
  const Adsr env{0.025, 0.25, 0.75, 0.12};
  Mono out(Samples(env.Length(length)));
  // The differing third arguments keep the three saws from starting in step.
  Osc a(Wave::Saw, seed, 0.0), b(Wave::Saw, seed + 1, 0.33), c(Wave::Saw, seed + 2, 0.66);
  Osc low(Wave::Square, seed + 3);
  low.SetPulseWidth(0.4);
  Svf filter;
  OnePole dc;  // the narrow pulse under the saws carries a DC offset
  const double hz = MidiToHz(midi);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const double level = env.Level(t, length);
    // Half a semitone flat at the start, a pitch ratio of about 0.97, fading with a 20 ms time
    // constant.
    const double scoop = -0.5 * std::exp(-t / 0.02);  // lips settle onto the pitch
    const double vibrato = 0.18 * SmoothStep((t - 0.2) / 0.2) * std::sin(2.0 * kPi * 5.5 * t);
    const double f = hz * std::pow(2.0, (scoop + vibrato) / 12.0);
    // The outer saws sit about 8 cents below and 7 above the middle one, and the square an octave
    // under it.
    const float x = (a.Tick(f * 0.9954) + b.Tick(f) + c.Tick(f * 1.0041)) / 3.0f + low.Tick(f * 0.5) * 0.3f;
    // Both branches give 1 at 0.03 s, so the filter opens and then eases towards 0.55 without a
    // jump.
    const double opening = t < 0.03 ? t / 0.03 : 0.55 + 0.45 * std::exp(-(t - 0.03) / 0.15);
    // Louder notes open the filter further. At 440 Hz with everything at 1 the cutoff is 3808 Hz,
    // but only 728 Hz while the level is zero.
    const double cutoff = hz * (1.2 + 7.0 * opening * level * velocity) + 200.0;
    // The offset has to go before the tanh below, which would otherwise bend the two halves of the
    // wave unequally.
    const float y = dc.HighPass(filter.Tick(x, cutoff, 0.8).low, 20.0);
    out[i] = static_cast<float>(std::tanh(1.3 * y) * level * velocity);
  }
  return out;
}

Mono ChordPluck(double midi, double length, float velocity) {
  // Sound ends after 0.34 s at most. The 0.09 s decay has already taken it to about 4% by the
  // longest gate.
  const double gate = std::min(length, 0.3);
  const double release = 0.04;
  Mono out(Samples(gate + release));
  Osc sq(Wave::Square, 5, 0.0), saw(Wave::Saw, 6, 0.5);
  sq.SetPulseWidth(0.3);
  Svf filter;
  const double hz = MidiToHz(midi);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const float x = sq.Tick(hz) * 0.6f + saw.Tick(hz * 1.003) * 0.4f;
    const double cutoff = 700.0 + 3500.0 * std::exp(-t / 0.06);
    const double amp = std::min(1.0, t / 0.002) * std::exp(-t / 0.09) * Damp(t, gate, release);
    out[i] = static_cast<float>(filter.Tick(x, cutoff, 1.0).low * amp * velocity);
  }
  return out;
}

Mono SynthBass(double midi, double length, float velocity) {
  const Adsr env{0.004, 0.3, 0.55, 0.06};
  Mono out(Samples(env.Length(length)));
  Osc tri(Wave::Triangle, 8), saw(Wave::Saw, 9), sub(Wave::Sine, 10);
  Svf filter;
  const double hz = MidiToHz(midi);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const float x = tri.Tick(hz) + saw.Tick(hz) * 0.35f;
    // Adding `hz` keeps the cutoff at least 300 Hz above the fundamental, so high notes are not
    // muffled as the pluck closes.
    const double cutoff = 300.0 + hz + 1800.0 * std::exp(-t / 0.08);
    const double y = filter.Tick(x, cutoff, 0.9).low + sub.Tick(hz) * 0.5;
    out[i] = static_cast<float>(y * env.Level(t, length) * velocity);
  }
  return out;
}

Mono Pad(double midi, double length, float velocity, uint32_t seed) {
  const Adsr env{0.35, 0.5, 0.8, 0.6};
  Mono out(Samples(env.Length(length)));
  Osc a(Wave::Saw, seed, 0.1), b(Wave::Saw, seed + 1, 0.6), c(Wave::Triangle, seed + 2);
  Svf filter;
  const double hz = MidiToHz(midi);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // The saws lie about 10 cents either side of the note and beat slowly, around 5 times a second
    // at 440 Hz. The triangle is an octave below.
    const float x = a.Tick(hz * 0.9942) * 0.5f + b.Tick(hz * 1.0058) * 0.5f + c.Tick(hz * 0.5) * 0.4f;
    // Moves the cutoff between 1190 and 1610 Hz. It starts from the middle at each note, so notes
    // struck together sway together.
    const double wobble = 1.0 + 0.15 * std::sin(2.0 * kPi * 0.7 * t);
    out[i] = static_cast<float>(filter.Tick(x, 1400.0 * wobble, 0.6).low * env.Level(t, length) * velocity);
  }
  return out;
}

// The noise seed is fixed and velocity is applied after the drive, so soft and hard kicks differ
// in level only.
Mono Kick(float velocity) {
  Mono out(Samples(0.45));
  Rng rng(11);
  OnePole clickTone;
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // Phase is summed in cycles because the pitch is falling; multiplying a changing frequency by
    // `t` would bend the pitch wrongly.
    phase += Sweep(160.0, 48.0, t, 0.08) / kRate;
    const double body = std::sin(2.0 * kPi * phase) * std::exp(-t / 0.18);
    const double click = clickTone.LowPass(rng.Bipolar(), 3000.0) * std::exp(-t / 0.003) * 0.3;
    // A little drive gives the body upper harmonics small speakers can play.
    out[i] = static_cast<float>(std::tanh(1.5 * (body + click)) * velocity);
  }
  FadeEdges(out, 0.0, 0.03);
  return out;
}

Mono Snare(float velocity, uint32_t seed) {
  Mono out(Samples(0.35));
  Osc noise(Wave::Noise, seed);
  Svf high;
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    phase += Sweep(190.0, 160.0, t, 0.03) / kRate;
    // A triangle wave made from the phase: its fractional part gives -1 at 0, 0 at 0.25 and 1 at
    // 0.5.
    const double tone = (1.0 - 4.0 * std::abs(phase - std::floor(phase) - 0.5)) * std::exp(-t / 0.05);
    const double rattle = high.Tick(noise.Tick(0), 1200.0, 0.7).high * std::exp(-t / 0.09);
    out[i] = static_cast<float>((0.5 * tone + 0.8 * rattle) * std::min(1.0, t / 0.0005) * velocity);
  }
  FadeEdges(out, 0.0, 0.03);
  return out;
}

Mono HatClosed(float velocity, uint32_t seed) { return Cymbal(velocity, seed, 0.12, 0.025, 7000.0, 0.5f); }

Mono HatOpen(float velocity, uint32_t seed) { return Cymbal(velocity, seed, 0.6, 0.2, 6500.0, 0.5f); }

// Tying the decay to a third of the length leaves every crash at the same 5% when the final fade
// takes over.
Mono Crash(float velocity, uint32_t seed, double seconds) {
  return Cymbal(velocity, seed, seconds, seconds / 3.0, 3500.0, 0.35f);
}

Mono Clap(float velocity, uint32_t seed) {
  Mono out(Samples(0.3));
  Osc noise(Wave::Noise, seed);
  Svf band;
  // A clap is a few hands landing within 30 ms, then the room.
  static constexpr std::array<double, 4> kBursts = {0.0, 0.009, 0.018, 0.028};
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    double env = 0.0;
    for (double b : kBursts) {
      // A burst counts only once it has begun, as its exponential would exceed 1 earlier. Taking
      // the maximum keeps overlapping bursts from piling up.
      if (t >= b) env = std::max(env, std::exp(-(t - b) / 0.004));
    }
    // The room starts at 0.6 under the last burst and overtakes it about 2 ms later.
    if (t >= kBursts.back()) env = std::max(env, 0.6 * std::exp(-(t - kBursts.back()) / 0.11));
    out[i] = static_cast<float>(band.Tick(noise.Tick(0), 1300.0, 1.2).band * env * velocity * 2.0);
  }
  FadeEdges(out, 0.0, 0.03);
  return out;
}

Mono Snap(float velocity, uint32_t seed) {
  Mono out(Samples(0.12));
  Osc noise(Wave::Noise, seed);
  Svf band;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const double crack = band.Tick(noise.Tick(0), 2800.0, 2.0).band * std::exp(-t / 0.012) * 2.5;
    const double ring = std::sin(2.0 * kPi * 1900.0 * t) * std::exp(-t / 0.008) * 0.3;
    out[i] = static_cast<float>((crack + ring) * std::min(1.0, t / 0.0004) * velocity);
  }
  FadeEdges(out, 0.0, 0.02);
  return out;
}

Mono Shaker(float velocity, uint32_t seed) {
  Mono out(Samples(0.12));
  Osc noise(Wave::Noise, seed);
  Svf high;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // The 8 ms rise makes a swish rather than a hit, and both branches meet at 1.
    const double env = t < 0.008 ? t / 0.008 : std::exp(-(t - 0.008) / 0.04);
    out[i] = static_cast<float>(high.Tick(noise.Tick(0), 5000.0, 0.7).high * env * velocity);
  }
  FadeEdges(out, 0.0, 0.02);
  return out;
}

Mono Woodblock(double midi, float velocity, uint32_t seed) {
  Mono out(Samples(0.15));
  Rng rng(seed);
  const double hz = MidiToHz(midi);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // The upper partial is damped here and again by the shared decay below, so it fades with a
    // time constant of 7.5 ms against 30 ms.
    const double tone = std::sin(2.0 * kPi * hz * t) + 0.4 * std::sin(2.0 * kPi * hz * 2.71 * t) * std::exp(-t / 0.01);
    const double click = rng.Bipolar() * std::exp(-t / 0.0015) * 0.4;
    out[i] = static_cast<float>((tone * std::exp(-t / 0.03) + click) * velocity * 0.8);
  }
  FadeEdges(out, 0.0002, 0.02);
  return out;
}

Mono Timpani(double midi, float velocity, uint32_t seed) {
  Mono out(Samples(1.2));
  Osc noise(Wave::Noise, seed);
  OnePole thump;
  const double hz = MidiToHz(midi);
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    phase += Sweep(hz * 1.3, hz, t, 0.05) / kRate;
    // The second partial uses the same phase, so it glides along with the drum. Do not wrap
    // `phase` at 1: the 1.5 factor would then jump half a cycle.
    const double body = (std::sin(2.0 * kPi * phase) + 0.3 * std::sin(2.0 * kPi * phase * 1.5)) * std::exp(-t / 0.4);
    const double hit = thump.LowPass(noise.Tick(0), 900.0) * std::exp(-t / 0.02) * 1.5;
    out[i] = static_cast<float>(std::tanh(body + hit) * std::min(1.0, t / 0.001) * velocity);
  }
  FadeEdges(out, 0.0, 0.1);
  return out;
}

}  // namespace sfx
