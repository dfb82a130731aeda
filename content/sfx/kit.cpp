/*
 * Mixes synthesised layers into a buffer in place, reshapes whole buffers, and gathers the job
 * list that the program's worker threads draw from. The four layer functions turn their start time
 * into a frame, work out samples from the time since that start, and add those whose index falls
 * inside the buffer. Layers may therefore overlap or run past the end, where they are cut, and the
 * caller must size the buffer first. The echo and the drive act on what is already mixed, so their
 * place in a recipe changes the result.
 */
#include "kit.h"

namespace sfx {

// Both captures are copies because the job runs later, on another thread. The generator is created
// inside the call, so a sound does not depend on which jobs ran before it.
Job One(const std::string& stem, std::function<Buf(Rng&)> make) {
  return Job{{stem}, [stem, make]() {
                Rng rng(stem);
                std::vector<Sound> v;
                v.push_back({stem, make(rng)});
                return v;
              }};
}

std::vector<Job> AllJobs() {
  std::vector<Job> jobs;
  AddMusic(jobs);  // the longest first, so the pool ends together
  AddWeaponSounds(jobs);
  AddBodySounds(jobs);
  AddVoiceSounds(jobs);
  AddWorldSounds(jobs);
  AddDeviceSounds(jobs);
  return jobs;
}

static long At(const Buf& b, double t) { return long(std::lround(t * b.rate)); }

void AddNoiseBurst(Buf& b, Rng& rng, double at, double attack, double tau, double lo, double hi,
                   double gain, double length) {
  const double fs = b.rate;
  if (length <= 0) length = attack + tau * 7.0;
  long start = At(b, at), n = long(length * fs);
  // The upper edge is held at 45% of the rate: at 22050 Hz, a request for 11000 Hz becomes about
  // 9922 Hz.
  Biquad hp(Biquad::kHigh, std::max(lo, 10.0), 0.7, fs), lp(Biquad::kLow, std::min(hi, fs * 0.45), 0.7, fs);
  for (long i = 0; i < n; ++i) {
    long j = start + i;
    double t = double(i) / fs;
    // Computed before the bounds test, so the noise sequence and the filter state advance even for
    // frames that are cut.
    double v = lp(hp(rng.Gauss())) * AD(t, attack, tau) * gain;
    if (j >= 0 && j < long(b.size())) {
      b.l[j] += float(v);
      if (b.stereo()) b.r[j] += float(v);
    }
  }
}

void AddClick(Buf& b, Rng& rng, double at, double hz, double q, double tau, double gain) {
  const double fs = b.rate;
  long start = At(b, at), n = long(tau * 8 * fs) + 8;
  Svf f;
  for (long i = 0; i < n; ++i) {
    double t = double(i) / fs;
    double exc = t < 0.0015 ? rng.Gauss() * (1.0 - t / 0.0015) : 0.0;
    double v = f.Bp(exc, hz, q, fs) * ExpDecay(t, tau) * gain * 3.0;
    long j = start + i;
    if (j >= 0 && j < long(b.size())) {
      b.l[j] += float(v);
      if (b.stereo()) b.r[j] += float(v);
    }
  }
}

void AddThump(Buf& b, double at, double f0, double f1, double drop, double tau, double gain) {
  const double fs = b.rate;
  long start = At(b, at), n = long(tau * 8 * fs) + 8;
  double ph = 0;
  for (long i = 0; i < n; ++i) {
    double t = double(i) / fs;
    double f = f1 + (f0 - f1) * std::exp(-t / drop);
    // The phase is summed frame by frame because the pitch moves; a sine of f times t would bend
    // the sweep.
    ph += f / fs;
    double env = AD(t, 0.0015, tau);
    double v = std::sin(kTau * ph) * env * gain;
    long j = start + i;
    if (j >= 0 && j < long(b.size())) {
      b.l[j] += float(v);
      if (b.stereo()) b.r[j] += float(v);
    }
  }
}

void AddFm(Buf& b, double at, double f, double ratio, double index, double tau, double gain,
           double attack, double indexTau) {
  const double fs = b.rate;
  if (indexTau <= 0) indexTau = tau;
  long start = At(b, at), n = long(tau * 8 * fs) + 8;
  double pc = 0, pm = 0;
  for (long i = 0; i < n; ++i) {
    double t = double(i) / fs;
    pm += f * ratio / fs;
    double mod = std::sin(kTau * pm) * index * ExpDecay(t, indexTau);
    pc += f / fs;
    double v = std::sin(kTau * pc + mod) * AD(t, attack, tau) * gain;
    long j = start + i;
    if (j >= 0 && j < long(b.size())) {
      b.l[j] += float(v);
      if (b.stereo()) b.r[j] += float(v);
    }
  }
}

void AddEcho(Buf& b, double delay, double gain, double lpHz) {
  long d = long(delay * b.rate);
  auto run = [&](std::vector<float>& ch) {
    // Reading from an untouched copy gives a single repeat; reading `ch` itself would feed echoes
    // back into echoes.
    std::vector<float> src(ch);
    OnePole lp1, lp2;
    for (long i = 0; i < long(ch.size()); ++i) {
      double x = i >= d ? src[i - d] : 0.0;
      ch[i] += float(lp2.Lp(lp1.Lp(x, lpHz, b.rate), lpHz, b.rate) * gain);
    }
  };
  run(b.l);
  if (b.stereo()) run(b.r);
}

void Drive(Buf& b, double amount) {
  if (amount <= 0) return;
  double m = Peak(b);
  if (m <= 0) return;
  // A sample at the peak m comes back as m, while quiet ones rise: with amount 2 they gain about 2
  // / tanh(2) = 2.07.
  double k = amount / m;
  double norm = std::tanh(amount);
  for (float& v : b.l) v = float(std::tanh(v * k) / norm * m);
  for (float& v : b.r) v = float(std::tanh(v * k) / norm * m);
}

}  // namespace sfx
