// Building blocks of the sound generator: a seeded noise source, envelopes, oscillators,
// filters, delays and a small reverb, all on float samples in -1..1.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sfx {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;

// splitmix64: every sound seeds its own generator from its name, so a wave never depends on
// which thread made it or in which order.
class Rng {
 public:
  explicit Rng(uint64_t seed = 1) : s_(seed) {}
  explicit Rng(const std::string& name, uint64_t salt = 0);
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double Uni() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Bi() { return Uni() * 2.0 - 1.0; }                              // [-1, 1)
  double Range(double a, double b) { return a + (b - a) * Uni(); }
  double Gauss();
  int Int(int n) { return static_cast<int>(Uni() * n); }

 private:
  uint64_t s_;
};

// A mono or stereo sound being built. Lengths are in frames.
struct Buf {
  int rate = 22050;
  std::vector<float> l, r;  // r empty while mono
  Buf() = default;
  Buf(int rate_, size_t frames, bool stereo = false) : rate(rate_), l(frames, 0.f) {
    if (stereo) r.assign(frames, 0.f);
  }
  size_t size() const { return l.size(); }
  bool stereo() const { return !r.empty(); }
  double dur() const { return double(l.size()) / rate; }
  void MakeStereo() {
    if (r.empty()) r = l;
  }
  void Resize(size_t n) {
    l.resize(n, 0.f);
    if (!r.empty()) r.resize(n, 0.f);
  }
  size_t Frames(double seconds) const { return static_cast<size_t>(std::lround(seconds * rate)); }
};

// Piecewise-linear breakpoints over time: {{t0, v0}, {t1, v1}, ...}; constant beyond the ends.
class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<std::pair<double, double>> pts) : p_(pts) {}
  explicit Curve(std::vector<std::pair<double, double>> pts) : p_(std::move(pts)) {}
  double operator()(double t) const;
  void Add(double t, double v) { p_.emplace_back(t, v); }
  bool empty() const { return p_.empty(); }

 private:
  std::vector<std::pair<double, double>> p_;
};

// Envelope helpers on time t in seconds.
inline double ExpDecay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }
// Attack (linear) then exponential decay.
inline double AD(double t, double attack, double tau) {
  if (t < 0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// A smooth 0..1..0 bell between t0 and t1.
inline double Bell(double t, double t0, double t1) {
  if (t <= t0 || t >= t1) return 0.0;
  double x = (t - t0) / (t1 - t0);
  return 0.5 - 0.5 * std::cos(kTau * x);
}
// Linear fade-in over `a` seconds and fade-out over the last `r` seconds of `len`.
inline double Gate(double t, double len, double a, double r) {
  if (t < 0 || t > len) return 0.0;
  double g = 1.0;
  if (a > 0 && t < a) g = t / a;
  if (r > 0 && t > len - r) g = std::min(g, (len - t) / r);
  return g;
}
inline double Db(double db) { return std::pow(10.0, db / 20.0); }
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double SoftClip(double x) { return std::tanh(x); }

// Band-limited oscillators (polyBLEP) with an accumulating phase in cycles.
class Osc {
 public:
  double phase = 0.0;
  double Sine(double hz, double fs) { return std::sin(kTau * Step(hz, fs)); }
  double Saw(double hz, double fs);
  double Square(double hz, double fs, double width = 0.5);
  double Tri(double hz, double fs);
  // Advance and return the phase before the step.
  double Step(double hz, double fs) {
    double p = phase;
    phase += hz / fs;
    phase -= std::floor(phase);
    return p;
  }
};

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
class Svf {
 public:
  double lp = 0, bp = 0, hp = 0;
  void Run(double x, double hz, double q, double fs);
  double Lp(double x, double hz, double q, double fs) { Run(x, hz, q, fs); return lp; }
  double Bp(double x, double hz, double q, double fs) { Run(x, hz, q, fs); return bp; }
  double Hp(double x, double hz, double q, double fs) { Run(x, hz, q, fs); return hp; }
  void Reset() { s1_ = s2_ = lp = bp = hp = 0; }

 private:
  double s1_ = 0, s2_ = 0;
};

// RBJ biquad for fixed filters.
class Biquad {
 public:
  enum Kind { kLow, kHigh, kBand, kPeak, kLowShelf, kHighShelf };
  Biquad() = default;
  Biquad(Kind k, double hz, double q, double fs, double gainDb = 0) { Set(k, hz, q, fs, gainDb); }
  void Set(Kind k, double hz, double q, double fs, double gainDb = 0);
  double operator()(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One-pole smoothers.
class OnePole {
 public:
  double y = 0;
  double Lp(double x, double hz, double fs) {
    double a = 1.0 - std::exp(-kTau * hz / fs);
    y += a * (x - y);
    return y;
  }
  double Hp(double x, double hz, double fs) { return x - Lp(x, hz, fs); }
};

// The two-pole resonator of formant synthesis: unity gain at DC, a peak at f of bandwidth bw.
class Resonator {
 public:
  double operator()(double x, double f, double bw, double fs) {
    double c = -std::exp(-kTau * bw / fs);
    double b = 2.0 * std::exp(-kPi * bw / fs) * std::cos(kTau * f / fs);
    double a = 1.0 - b - c;
    double y = a * x + b * y1_ + c * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double y1_ = 0, y2_ = 0;
};

// A delay line with fractional read.
class Delay {
 public:
  explicit Delay(size_t maxFrames = 1) : buf_(maxFrames + 2, 0.f) {}
  void Push(double x) {
    buf_[w_] = static_cast<float>(x);
    w_ = (w_ + 1) % buf_.size();
  }
  // d frames ago (1 = the sample pushed last).
  double Tap(double d) const;

 private:
  std::vector<float> buf_;
  size_t w_ = 0;
};

// A modest stereo room/hall (parallel combs into allpasses per side).
struct ReverbParams {
  double size = 0.5;     // 0..1: room to hall
  double damp = 0.4;     // high damping 0..1
  double wet = 0.25;
  double dry = 1.0;
  double predelay = 0.0;  // seconds
};
// Applies the reverb to the buffer in place (makes it stereo). With `circular` the buffer is
// taken as one period of a loop: the tail that runs past the end comes in again at the start.
void Reverb(Buf& b, const ReverbParams& p, bool circular = false);

// Helpers on whole buffers.
double Peak(const Buf& b);
void Gain(Buf& b, double g);
// Scales to the given peak (a no-op for silence).
void Normalize(Buf& b, double peak);
// Mixes src into dst from frame `at` with a gain (and pan -1..1 when dst is stereo).
void MixInto(Buf& dst, const Buf& src, long at, double gain = 1.0, double pan = 0.0);
// Mixes src into dst with wrap-around, as one period of a loop.
void MixWrap(Buf& dst, const Buf& src, long at, double gain = 1.0, double pan = 0.0);
// Short fades at both ends so a one-shot starts and ends on silence.
void Edges(Buf& b, double fadeIn = 0.001, double fadeOut = 0.01);
// Trims trailing near-silence (keeps `keep` seconds after the last sample above `floor`).
void TrimTail(Buf& b, double floor = 0.0005, double keep = 0.02);
// Remove DC with a gentle high-pass (20 Hz).
void DcBlock(Buf& b);
// Finishes a one-shot: DC removed, the silent tail trimmed (a buffer still playing silence makes
// the sound bank drop a quieter copy asked for meanwhile), the edges faded, the peak set.
Buf FinishOneShot(Buf b, double peak, double fadeIn, double fadeOut);
// Crossfades the end into the start so the buffer loops without a seam: the last
// `seconds` are folded into the beginning and cut off (equal-power, for uncorrelated sound).
void LoopFold(Buf& b, double seconds);
// Linear-interpolating resampler to a new rate.
Buf Resample(const Buf& b, int newRate);

}  // namespace sfx
