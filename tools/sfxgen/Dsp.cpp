/*
 * Produces and shapes sound one sample at a time. Oscillators, filters and the reverb keep their
 * state between Tick calls, so each signal needs its own object and its samples must be passed in
 * order. PluckString builds a whole note from filtered noise, the MixInto functions add sounds
 * into a growing buffer, and the functions at the end work on finished buffers. Of those, Finish
 * and TrimTail measure the peak first, so they need the complete sound.
 */
#include "tools/sfxgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Shifts and xors alone can never leave zero, so the state has to start at some other value.
uint32_t Rng::NextU32() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

namespace {

// Correction applied around a discontinuity of a naive waveform.
double PolyBlep(double t, double dt) {
  // Just after the jump the correction runs from -1 at t = 0 up to 0 at t = dt. The branch below
  // mirrors it, rising from 0 to 1 just before the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Osc::Tick(double hz) {
  // At most 0.49 of a cycle per sample keeps the pitch below half the sample rate and stops the
  // two PolyBlep ranges from overlapping.
  const double dt = std::clamp(hz / kRate, 0.0, 0.49);
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(2.0 * kPi * phase_);
      break;
    case Wave::Saw:
      // The plain saw jumps from 1 to -1 at the wrap. The correction brings both sides to 0 there,
      // which softens the step and reduces aliasing.
      out = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
      break;
    case Wave::Square: {
      out = phase_ < pulseWidth_ ? 1.0 : -1.0;
      out += PolyBlep(phase_, dt);
      // Shifts the phase so that it is 0 where the pulse drops. With a width of 0.25 and phase
      // 0.25 this gives 1.0, which wraps to 0, so the falling edge gets its own correction.
      double falling = phase_ + 1.0 - pulseWidth_;
      falling -= std::floor(falling);
      out -= PolyBlep(falling, dt);
      break;
    }
    case Wave::Triangle:
      out = 1.0 - 4.0 * std::abs(phase_ - 0.5);
      break;
    case Wave::Noise:
      out = rng_.Bipolar();
      break;
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return static_cast<float>(out);
}

double Adsr::Held(double t) const {
  if (t < attack) return t / attack;
  if (decay <= 0.0) return sustain;
  // Falls towards sustain without quite reaching it: after one decay time e^-5, about 0.7 percent
  // of the distance, is left.
  return sustain + (1.0 - sustain) * std::exp(-(t - attack) * 5.0 / decay);
}

double Adsr::Level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  if (t < gate) return Held(t);
  const double u = t - gate;
  if (release <= 0.0 || u >= release) return 0.0;
  // The release starts from the level held at the gate, not from sustain. With an attack of 0.1 s
  // and a gate at 0.05 s it falls from 0.5, so a short note does not jump.
  const double x = u / release;
  // Exponential fall that is pulled to exactly zero at the end of the release.
  return Held(gate) * (1.0 - x) * std::exp(-3.0 * x);
}

double Sweep(double from, double to, double t, double seconds) {
  if (seconds <= 0.0 || t >= seconds) return to;
  if (t <= 0.0) return from;
  // Moves by equal ratios, which the ear hears as an even glide: from 400 to 100 the halfway value
  // is 200. Both ends must be above zero.
  return from * std::pow(to / from, t / seconds);
}

Svf::Out Svf::Tick(float x, double cutoffHz, double q) {
  // tan grows without limit towards half the sample rate, so the cutoff is held below that.
  const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
  const double g = std::tan(kPi * fc / kRate);
  const double k = 1.0 / std::max(q, 0.05);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  // v2 is the low-pass, v1 the band-pass, and the high-pass is what remains of the input. The two
  // stored values carry the filter's memory to the next sample.
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

float OnePole::LowPass(float x, double cutoffHz) {
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
  z_ += a * (x - z_);
  return static_cast<float>(z_);
}

// Room size 0 gives a feedback of 0.7 and size 1 gives 0.98; it must stay below 1 for the echoes
// to die away. spread lengthens every delay line, so two reverbs with different spreads sound
// different.
Reverb::Reverb(double roomSize, double damping, int spread)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damping_(static_cast<float>(damping)) {
  for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) {
    Comb c;
    c.line.assign(static_cast<size_t>(len + spread), 0.0f);
    combs_.push_back(std::move(c));
  }
  for (int len : {556, 441, 341, 225}) {
    AllPass a;
    a.line.assign(static_cast<size_t>(len + spread), 0.0f);
    allPasses_.push_back(std::move(a));
  }
}

float Reverb::Tick(float x) {
  const float in = x * 0.015f;
  float sum = 0.0f;
  for (Comb& c : combs_) {
    const float out = c.line[c.pos];
    // A low-pass inside the feedback loop: higher damping makes treble fade sooner than bass on
    // each round.
    c.store = out * (1.0f - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * feedback_;
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  for (AllPass& a : allPasses_) {
    const float buffered = a.line[a.pos];
    const float out = buffered - sum;
    a.line[a.pos] = sum + buffered * 0.5f;
    a.pos = (a.pos + 1) % a.line.size();
    sum = out;
  }
  return sum * 3.0f;
}

Mono PluckString(double hz, double seconds, double decaySeconds, double brightness, uint32_t seed) {
  const double period = kRate / hz;
  // The loop delay has to equal one period. The averaging below adds half a sample and the
  // all-pass supplies the fraction. For a period of 100.2, n is 99, d is 0.7 and c is about 0.18.
  // Subtracting 0.55 keeps d from falling below 0.05, where c would come close to 1.
  const int n = std::max(2, static_cast<int>(std::floor(period - 0.55)));
  const double d = period - 0.5 - n;  // what the all-pass must add to the loop delay
  const double c = (1.0 - d) / (1.0 + d);
  // The loop runs hz times a second, so after decaySeconds this factor alone has brought the level
  // down to 0.001, or -60 dB.
  const double loss = std::pow(0.001, 1.0 / (hz * decaySeconds));

  // Excitation: filtered noise without DC, so the string does not hum at 0 Hz.
  std::vector<double> line(static_cast<size_t>(n));
  Rng rng(seed);
  OnePole tone;
  // Brightness 0 gives 300 Hz and 1 gives 12000 Hz.
  const double cutoff = 300.0 * std::pow(40.0, std::clamp(brightness, 0.0, 1.0));
  for (int pass = 0; pass < 2; ++pass) {  // first pass settles the filter
    for (double& v : line) v = tone.LowPass(rng.Bipolar(), cutoff);
  }
  double mean = 0.0;
  for (double v : line) mean += v;
  mean /= n;
  // A tiny start value avoids dividing by zero if the noise comes out flat.
  double peak = 1e-9;
  for (double& v : line) {
    v -= mean;
    peak = std::max(peak, std::abs(v));
  }
  for (double& v : line) v /= peak;

  Mono out(Samples(seconds));
  double prev = 0.0, apIn = 0.0, apOut = 0.0;
  size_t pos = 0;
  for (float& s : out) {
    const double y = line[pos];
    s = static_cast<float>(y);
    // Averaging neighbouring samples takes away more treble on each round, as in a real string.
    const double avg = 0.5 * (y + prev);
    prev = y;
    const double ap = c * avg + apIn - c * apOut;
    apIn = avg;
    apOut = ap;
    line[pos] = ap * loss;
    pos = (pos + 1) % line.size();
  }
  return out;
}

void MixInto(Mono& dst, const Mono& src, size_t offset, float gain) {
  // The target only grows, filled with silence, so sounds can be mixed in any order.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixInto(Stereo& dst, const Mono& src, size_t offset, float gain, float pan) {
  if (dst.frames() < offset + src.size()) {
    dst.l.resize(offset + src.size(), 0.0f);
    dst.r.resize(offset + src.size(), 0.0f);
  }
  // Keeps the power constant across the stereo field: pan 0 gives both sides a gain of 1, and pan
  // -1 gives 1.41 on the left and 0 on the right.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  const float gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0)) * gain;
  const float gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0)) * gain;
  for (size_t i = 0; i < src.size(); ++i) {
    dst.l[offset + i] += src[i] * gl;
    dst.r[offset + i] += src[i] * gr;
  }
}

float Peak(const Mono& m) {
  float p = 0.0f;
  for (float v : m) p = std::max(p, std::abs(v));
  return p;
}

float Peak(const Stereo& s) { return std::max(Peak(s.l), Peak(s.r)); }

float SoftClip(float x, float knee) {
  const float a = std::abs(x);
  if (a <= knee) return x;
  // Starts at the knee with the same slope, so there is no corner, and stays within 1. With a knee
  // of 0.8 an input of 1.0 gives about 0.95. The knee must be below 1.
  const float y = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
  return x < 0.0f ? -y : y;
}

namespace {

void Shape(Mono& m, float pre, float post) {
  for (float& v : m) v = SoftClip(v * pre) * post;
}

}  // namespace

void RemoveDc(Mono& m) {
  OnePole low;
  for (float& v : m) v = low.HighPass(v, 15.0);
}

void Finish(Mono& m, float peak, float drive) {
  const float p = Peak(m);
  // Silence is left alone, as the divisions below need a peak above zero.
  if (p <= 0.0f) return;
  // Dividing by the peak first makes drive set the amount of clipping whatever the input level.
  // Clipping changes the peak, so it is measured again before the final scaling.
  Shape(m, drive / p, 1.0f);
  const float q = Peak(m);
  for (float& v : m) v *= peak / q;
}

void Finish(Stereo& s, float peak, float drive) {
  // Both channels share one peak, which keeps their balance.
  const float p = Peak(s);
  if (p <= 0.0f) return;
  Shape(s.l, drive / p, 1.0f);
  Shape(s.r, drive / p, 1.0f);
  const float q = Peak(s);
  for (float& v : s.l) v *= peak / q;
  for (float& v : s.r) v *= peak / q;
}

void FadeEdges(Mono& m, double inSeconds, double outSeconds) {
  // A fade is cut to the sound's length. A length of 0 skips its loop, so there is no division by
  // zero.
  const size_t in = std::min(m.size(), Samples(inSeconds));
  const size_t out = std::min(m.size(), Samples(outSeconds));
  for (size_t i = 0; i < in; ++i) m[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (size_t i = 0; i < out; ++i) {
    m[m.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
  }
}

void TrimTail(Mono& m, float floorDb) {
  // The floor is relative to the peak: -60 dB means a thousandth of it. For a silent sound it is
  // 0, nothing lies below that, and no samples are dropped.
  const float floor = Peak(m) * std::pow(10.0f, floorDb / 20.0f);
  size_t last = m.size();
  while (last > 0 && std::abs(m[last - 1]) < floor) --last;
  const size_t fade = Samples(0.03);
  // Keeps up to half a fade beyond the last loud sample, so the fade eats less into the audible
  // end.
  m.resize(std::min(m.size(), last + fade / 2));
  FadeEdges(m, 0.0, 0.03);
}

float LoudestRms(const Mono& m, double window) {
  const size_t n = std::max<size_t>(1, Samples(window));
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < m.size(); ++i) {
    sum += static_cast<double>(m[i]) * m[i];
    // Drops the sample that leaves the window, so the sum is updated in one step instead of being
    // added up again for each position.
    if (i >= n) sum -= static_cast<double>(m[i - n]) * m[i - n];
    best = std::max(best, sum);
  }
  // A sound shorter than the window is divided by its own length, so it is not rated too quiet. An
  // empty one gives 0.
  return static_cast<float>(std::sqrt(std::max(0.0, best) / static_cast<double>(std::min(n, std::max<size_t>(1, m.size())))));
}

}  // namespace sfx
