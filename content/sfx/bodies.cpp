// Flesh and bone: hits, melee, bites and the footstep.
#include "kit.h"

namespace sfx {

namespace {

constexpr int kRate = 22050;

Buf Finish(Buf b, double peak, double fadeOut = 0.03) { return FinishOneShot(std::move(b), peak, 0.0005, fadeOut); }

// A wet squelch: noise through a band that sweeps down, with a little gurgle.
void AddSquelch(Buf& b, Rng& rng, double at, double len, double hz0, double hz1, double gain) {
  const double fs = b.rate;
  Svf f;
  long start = long(at * fs);
  for (long i = 0; i < long(len * fs); ++i) {
    double t = double(i) / fs;
    double x = t / len;
    double hz = hz0 * std::pow(hz1 / hz0, x);
    double env = std::pow(std::sin(kPi * std::min(1.0, x * 1.0)), 0.6) * ExpDecay(t, len * 0.5);
    double v = f.Bp(rng.Gauss(), hz * (1.0 + 0.25 * std::sin(kTau * 38 * t)), 4.0, fs) * env * gain;
    long j = start + i;
    if (j >= 0 && j < long(b.size())) b.l[j] += float(v);
  }
}

// A bullet into a body: a dull thud and a short wet smack.
Buf BodyHit(Rng& rng) {
  Buf b(kRate, size_t(0.3 * kRate));
  AddThump(b, 0.0, 140, 60, 0.015, 0.04, 1.0);
  AddNoiseBurst(b, rng, 0.0, 0.001, 0.02, 300, 1800, 0.8);
  AddSquelch(b, rng, 0.005, 0.12, 1400, 400, 0.6);
  return Finish(b, 0.85);
}

// A swung knife or thrown bomb: air whooshing past.
Buf Swing(Rng& rng) {
  Buf b(kRate, size_t(0.32 * kRate));
  const double fs = kRate;
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double x = t / 0.28;
    double env = x < 1 ? std::pow(std::sin(kPi * x), 2.0) * (0.4 + x) : 0.0;
    double hz = 400 + 1600 * std::sin(kPi * std::min(x, 1.0));
    b.l[i] = float(f.Bp(rng.Gauss(), hz, 2.5, fs) * env);
  }
  return Finish(b, 0.6);
}

// A blade going in: a sharp entry and a wet drag.
Buf Stab(Rng& rng) {
  Buf b(kRate, size_t(0.35 * kRate));
  AddNoiseBurst(b, rng, 0.0, 0.0005, 0.008, 1500, 6000, 0.7);
  AddThump(b, 0.0, 180, 80, 0.01, 0.03, 0.6);
  AddSquelch(b, rng, 0.01, 0.22, 2200, 500, 0.9);
  return Finish(b, 0.8);
}

// Melee impacts of three weights.
Buf Hit(Rng& rng, double weight) {
  Buf b(kRate, size_t(0.3 * kRate));
  AddThump(b, 0.0, 110 + 80 * (1 - weight), 45 + 20 * (1 - weight), 0.012, 0.03 + 0.03 * weight, 1.0);
  AddNoiseBurst(b, rng, 0.0, 0.0005, 0.01 + 0.01 * weight, 400, 4000, 0.9);
  AddClick(b, rng, 0.001, 700 + 500 * (1 - weight), 2, 0.01, 0.5);
  Drive(b, 1.5 + weight);
  return Finish(b, 0.85);
}

// A bone snapping: a quick series of dry cracks.
Buf Snap(Rng& rng) {
  Buf b(kRate, size_t(0.2 * kRate));
  double t = 0;
  for (int k = 0; k < 5; ++k) {
    AddNoiseBurst(b, rng, t, 0.0002, 0.002 + 0.001 * (k == 0), 1200, 8000, k == 0 ? 1.0 : rng.Range(0.3, 0.6));
    AddClick(b, rng, t, rng.Range(1500, 3000), 5, 0.004, 0.4);
    t += rng.Range(0.004, 0.014);
  }
  AddThump(b, 0.0, 200, 120, 0.01, 0.015, 0.3);
  return Finish(b, 0.85);
}

// A bite: teeth clacking shut, then tearing and a wet crunch.
Buf Bite(Rng& rng, int variant) {
  Buf b(kRate, size_t(0.45 * kRate));
  AddClick(b, rng, 0.0, 2400 + 400 * variant, 6, 0.006, 0.7);
  AddNoiseBurst(b, rng, 0.0, 0.0005, 0.006, 2000, 8000, 0.5);
  AddSquelch(b, rng, 0.02, 0.25, 1600 - 300 * variant, 500, 0.8);
  for (int k = 0; k < 6; ++k) {
    double t = 0.04 + rng.Range(0.0, 0.2);
    AddNoiseBurst(b, rng, t, 0.0003, 0.004, 1000, 5000, rng.Range(0.2, 0.5));
  }
  if (variant == 1) {
    AddClick(b, rng, 0.2, 2200, 6, 0.006, 0.5);
    AddSquelch(b, rng, 0.21, 0.18, 1200, 400, 0.6);
  }
  return Finish(b, 0.8);
}

// A footstep, recorded at 11025 Hz and played back near 20000 Hz: a soft heel and a gritty
// scuff, pitched low here so the faster playback brings them into place.
Buf Step(Rng& rng) {
  const int rate = 11025;
  Buf b(rate, size_t(0.25 * rate));
  AddThump(b, 0.0, 70, 40, 0.01, 0.025, 0.8);
  AddNoiseBurst(b, rng, 0.0, 0.002, 0.015, 200, 2500, 0.6);
  AddNoiseBurst(b, rng, 0.03, 0.01, 0.03, 800, 4000, 0.25);
  for (int k = 0; k < 8; ++k) AddNoiseBurst(b, rng, 0.03 + rng.Range(0, 0.08), 0.0005, 0.002, 1500, 5000, rng.Range(0.05, 0.15));
  return Finish(b, 0.6);
}

}  // namespace

void AddBodySounds(std::vector<Job>& jobs) {
  jobs.push_back(One("bhit", BodyHit));
  jobs.push_back(One("swing", Swing));
  jobs.push_back(One("stab", Stab));
  jobs.push_back(One("hit1", [](Rng& r) { return Hit(r, 0.3); }));
  jobs.push_back(One("hit2", [](Rng& r) { return Hit(r, 0.6); }));
  jobs.push_back(One("hit3", [](Rng& r) { return Hit(r, 1.0); }));
  jobs.push_back(One("snap", Snap));
  jobs.push_back(One("bite1", [](Rng& r) { return Bite(r, 0); }));
  jobs.push_back(One("bite2", [](Rng& r) { return Bite(r, 1); }));
  jobs.push_back(One("step1", Step));
}

}  // namespace sfx
