// Building blocks of the sound generator: oscillators, envelopes, filters, a small
// reverb and the final limiter. Everything is mono float at one sample rate and fully
// deterministic (noise comes from seeded generators, never from the clock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

struct Stereo {
  Mono l, r;
  explicit Stereo(std::size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
  std::size_t frames() const { return l.size(); }
};

inline std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// Equal temperament, A4 = 440 Hz, MIDI numbering (C4 = 60).
double MidiToHz(double midi);

// xorshift32: cheap, good enough for audio noise, same numbers on every machine.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextU32();
  float Bipolar() { return static_cast<float>(NextU32() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  float Unit() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t state_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Phase-accumulating oscillator; square and saw are band-limited with PolyBLEP so
// high notes do not fizz with aliasing.
class Osc {
 public:
  explicit Osc(Wave wave, uint32_t seed = 1, double phase = 0.0) : wave_(wave), phase_(phase), rng_(seed) {}
  float Tick(double hz);
  void SetPulseWidth(double width) { pulseWidth_ = width; }

 private:
  Wave wave_;
  double phase_;
  double pulseWidth_ = 0.5;
  Rng rng_;
};

// Attack/decay/sustain/release with an exponential decay and release, which is what
// plucked and struck sounds do. `gate` is when the key is let go.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.05;

  double Level(double t, double gate) const;
  double Length(double gate) const { return gate + release; }

 private:
  double Held(double t) const;
};

// Exponential glide from `from` to `to` over `seconds`, then holding `to`.
double Sweep(double from, double to, double t, double seconds);

// Topology-preserving state-variable filter (stable under fast cutoff changes, which
// the sweeps rely on).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Tick(float x, double cutoffHz, double q);

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole smoothing filters: a gentle tilt, or the DC blocker after saturation.
class OnePole {
 public:
  float LowPass(float x, double cutoffHz);
  float HighPass(float x, double cutoffHz) { return x - LowPass(x, cutoffHz); }

 private:
  double z_ = 0.0;
};

// A small Schroeder/Moorer room: parallel damped combs into series all-passes.
// `spread` offsets the delay lengths so left and right rooms decorrelate.
class Reverb {
 public:
  Reverb(double roomSize, double damping, int spread = 0);
  float Tick(float x);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_;
  float damping_;
};

// Karplus-Strong plucked string with a fractional-delay all-pass so it stays in tune.
// `brightness` (0..1) shapes the excitation, `decaySeconds` is the time to -60 dB.
Mono PluckString(double hz, double seconds, double decaySeconds, double brightness, uint32_t seed);

// Adds `src` into `dst` starting at sample `offset`, scaled by `gain`; grows `dst`.
void MixInto(Mono& dst, const Mono& src, std::size_t offset, float gain = 1.0f);
void MixInto(Stereo& dst, const Mono& src, std::size_t offset, float gain, float pan);

float Peak(const Mono& m);
float Peak(const Stereo& s);

// Smooth saturation that is transparent below `knee` and never exceeds 1.
float SoftClip(float x, float knee = 0.75f);

// Removes any DC offset (a 15 Hz high-pass) so one-shots sit centred.
void RemoveDc(Mono& m);

// Scales to the wanted peak, soft-clipping whatever sticks out after `drive`.
void Finish(Mono& m, float peak, float drive = 1.0f);
void Finish(Stereo& s, float peak, float drive = 1.0f);

// Cuts the inaudible end: everything after the sound last rises above `floorDb`
// relative to its peak, ending with a short fade.
void TrimTail(Mono& m, float floorDb);

// The loudest stretch of `window` seconds, as RMS: how loud a clip feels, which peak
// level alone misjudges (a sustained tone feels far louder than a click at equal peak).
float LoudestRms(const Mono& m, double window);

// Short raised-cosine ramps so no clip starts or ends on a step.
void FadeEdges(Mono& m, double inSeconds, double outSeconds);

}  // namespace sfx
