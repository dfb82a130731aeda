// The surroundings: weather and ambience loops, engines, the siren, the ghost's presence, and
// the terminal's and the HUD's small device sounds.
#include "kit.h"

namespace sfx {

namespace {

constexpr int kRate = 22050;

Buf Finish(Buf b, double peak, double fadeOut = 0.03) { return FinishOneShot(std::move(b), peak, 0.0005, fadeOut); }

// Renders one period of a loop: `f` is called for two periods with the frame index taken
// modulo the period, and the second period is kept, so every filter inside `f` has settled
// into the loop's own steady state and the last frame leads into the first.
template <class F>
Buf RenderLoop(size_t n, int rate, F&& f) {
  Buf b(rate, n);
  for (size_t k = 0; k < 2 * n; ++k) {
    double v = f(k % n);
    if (k >= n) b.l[k - n] = float(v);
  }
  return b;
}

std::vector<float> NoiseTable(Rng& rng, size_t n) {
  std::vector<float> t(n);
  for (float& v : t) v = float(rng.Gauss());
  return t;
}

// Scales a loop without touching its seam.
Buf FinishLoop(Buf b, double peak) {
  Normalize(b, peak);
  return b;
}

// Television static.
Buf Static(Rng& rng) {
  const size_t n = 2 * kRate;
  auto noise = NoiseTable(rng, n);
  std::vector<float> crackle(n, 0.f);
  for (int i = 0; i < 90; ++i) crackle[rng.Int(int(n))] = float(rng.Bi() * 6.0);
  Biquad hp(Biquad::kHigh, 300, 0.7, kRate), shelf(Biquad::kHighShelf, 4000, 0.7, kRate, -4);
  OnePole ck;
  Buf b = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double buzz = std::sin(kTau * 60 * t) * 0.05 + std::sin(kTau * 180 * t) * 0.02;
    return shelf(hp(noise[i])) * 0.5 + ck.Lp(crackle[i], 2500, kRate) * 0.6 + buzz;
  });
  b.MakeStereo();
  return FinishLoop(b, 0.7);
}

// Rain: a hissing bed, swelling gently, with drops and splashes laid around the loop.
Buf Rain(Rng& rng) {
  const size_t n = 4 * kRate;
  auto nl = NoiseTable(rng, n), nr = NoiseTable(rng, n);
  Svf fl, fr;
  OnePole ll, lr;
  Buf b(kRate, n, true);
  Buf left = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double swell = 0.85 + 0.15 * std::sin(kTau * 0.5 * t);
    return (fl.Lp(nl[i], 3500, 0.6, kRate) * 0.35 + ll.Lp(nl[i], 500, kRate) * 0.5) * swell;
  });
  Buf right = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double swell = 0.85 + 0.15 * std::sin(kTau * 0.5 * t + 1.0);
    return (fr.Lp(nr[i], 3500, 0.6, kRate) * 0.35 + lr.Lp(nr[i], 500, kRate) * 0.5) * swell;
  });
  b.l = left.l;
  b.r = right.l;
  for (int k = 0; k < 260; ++k) {
    Buf drop(kRate, size_t(0.05 * kRate));
    if (rng.Uni() < 0.7) {
      AddClick(drop, rng, 0.0, rng.Range(2500, 7000), 3, 0.004, rng.Range(0.1, 0.35));
    } else {
      AddFm(drop, 0.0, rng.Range(700, 1500), 1.0, 0.8, 0.008, rng.Range(0.1, 0.25));
    }
    MixWrap(b, drop, long(rng.Uni() * n), 1.0, rng.Bi() * 0.8);
  }
  return FinishLoop(b, 0.6);
}

// The dark places: a low drone that beats slowly, a moaning wind and far-off metal groans.
Buf Dark(Rng& rng) {
  const size_t n = 8 * kRate;  // LFOs below are whole cycles of 8 s
  auto noise = NoiseTable(rng, n);
  auto noise2 = NoiseTable(rng, n);
  Svf wind, wind2;
  OnePole dullL, dullR;
  Buf l = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double drone = std::sin(kTau * 55.0 * t) * 0.3 + std::sin(kTau * 55.25 * t) * 0.25 +
                   std::sin(kTau * 82.5 * t) * 0.12 + std::sin(kTau * 110.125 * t) * 0.06;
    double centre = 500 + 300 * std::sin(kTau * 0.125 * t) + 150 * std::sin(kTau * 0.375 * t);
    double w = wind.Bp(noise[i], centre, 4.0, kRate) * (0.5 + 0.3 * std::sin(kTau * 0.25 * t));
    return drone * 0.8 + dullL.Lp(w, 1200, kRate) * 1.2;
  });
  Buf r = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double drone = std::sin(kTau * 55.125 * t) * 0.3 + std::sin(kTau * 54.875 * t) * 0.25 +
                   std::sin(kTau * 82.625 * t) * 0.12;
    double centre = 520 + 300 * std::sin(kTau * 0.125 * t + 2.0);
    double w = wind2.Bp(noise2[i], centre, 4.0, kRate) * (0.5 + 0.3 * std::sin(kTau * 0.25 * t + 1.5));
    return drone * 0.8 + dullR.Lp(w, 1200, kRate) * 1.2;
  });
  Buf b(kRate, n, true);
  b.l = l.l;
  b.r = r.l;
  for (int k = 0; k < 3; ++k) {
    Buf groan(kRate, size_t(2.5 * kRate));
    double f = rng.Range(70, 140);
    AddFm(groan, 0.0, f, 1.414, 3.0, 0.7, 0.25, 0.4, 1.0);
    AddFm(groan, 0.1, f * 2.03, 1.0, 1.0, 0.5, 0.1, 0.3);
    MixWrap(b, groan, long((k + rng.Uni() * 0.5) * n / 3), 1.0, rng.Bi() * 0.7);
  }
  Reverb(b, {0.9, 0.5, 0.3, 1.0, 0.0}, true);
  return FinishLoop(b, 0.6);
}

// Lays firing pulses of an engine into a loop: `cycles` start frames (the last one is the end).
template <class Pulse>
void LayCycles(Buf& b, const std::vector<long>& starts, Pulse&& pulse, bool wrap) {
  for (size_t c = 0; c + 1 < starts.size(); ++c) {
    Buf p = pulse(c, starts[c + 1] - starts[c]);
    if (wrap) MixWrap(b, p, starts[c]);
    else MixInto(b, p, starts[c]);
  }
}

// Splits `frames` into `count` cycles of jittered length that add up exactly.
std::vector<long> Cycles(Rng& rng, long from, long frames, int count, double jitter) {
  std::vector<double> w(count);
  double sum = 0;
  for (double& v : w) {
    v = 1.0 + jitter * rng.Bi();
    sum += v;
  }
  std::vector<long> s{from};
  double acc = 0;
  for (int i = 0; i < count; ++i) {
    acc += w[i];
    s.push_back(from + long(std::lround(acc / sum * frames)));
  }
  return s;
}

// One firing of a small two-stroke: a pressure pulse ringing the muffler and the casing, and
// the chain's rasp; everything decays inside the cycle, so each cycle starts from silence.
Buf ChainPulse(Rng& rng, long len, double strength, double bright) {
  Buf p(kRate, size_t(len) + 1);
  Svf muff, caseR, chain;
  double lenS = double(len) / kRate;
  for (size_t i = 0; i < p.size(); ++i) {
    double t = double(i) / kRate;
    double x = t / lenS;
    double exc = (t < 0.0008 ? 1.0 : 0.0) * strength + rng.Gauss() * 0.25 * ExpDecay(t, 0.0015) * strength;
    double v = muff.Bp(exc, 520, 2.0, kRate) * 1.6 + caseR.Bp(exc, 1700 * bright, 3.0, kRate) * 0.8;
    // Quick rise, then a fade to nothing by the cycle's end.
    double win = std::sin(0.5 * kPi * std::min(1.0, x / 0.08)) * std::cos(0.5 * kPi * std::clamp((x - 0.55) / 0.45, 0.0, 1.0));
    v *= win;
    v += chain.Bp(rng.Gauss(), 3800, 1.2, kRate) * 0.3 * win * bright * strength;
    // The small motor is driven hard: a buzzing edge on every firing.
    p.l[i] = float(std::tanh(v * 2.5) / 2.5);
  }
  return p;
}

// Chainsaw idle: an uneven putter that loops.
Buf ChainIdle(Rng& rng) {
  const long n = long(1.5 * kRate);
  Buf b(kRate, size_t(n));
  int count = int(std::lround(n / (kRate / 46.0)));
  auto starts = Cycles(rng, 0, n, count, 0.08);
  LayCycles(b, starts, [&](size_t c, long len) {
    double s = rng.Uni() < 0.12 ? 0.35 : 1.0 + 0.15 * rng.Bi();  // the odd weak firing
    return ChainPulse(rng, len, s, 0.7);
  }, true);
  // The idle's low rumble.
  const size_t N = b.size();
  auto noise = NoiseTable(rng, N);
  Svf lp;
  Buf rum = RenderLoop(N, kRate, [&](size_t i) { return lp.Lp(noise[i], 200, 0.7, kRate) * 0.3; });
  for (size_t i = 0; i < N; ++i) b.l[i] += rum.l[i];
  return FinishLoop(b, 0.75);
}

// Chainsaw running (also the dirt bike's engine): a steady high note whose cycles begin
// exactly at the frames the game jumps to, then a wind-down tail.
Buf ChainRun(Rng& rng) {
  // Frames: the rumble jump points (bytes 21735 and 31406, aligned down to whole frames),
  // and the start of the tail (byte 38874).
  const long jumpA = 21735 / 4, jumpB = 31406 / 4, tail = 38874 / 4;
  const double tailLen = 0.5;
  const long total = tail + long(tailLen * kRate);
  Buf b(kRate, size_t(total));
  const double period = kRate / 180.0;
  std::vector<long> starts;
  auto seg = [&](long a, long e) {
    auto s = Cycles(rng, a, e - a, int(std::lround((e - a) / period)), 0.04);
    if (!starts.empty()) starts.pop_back();
    starts.insert(starts.end(), s.begin(), s.end());
  };
  seg(0, jumpA);
  seg(jumpA, jumpB);
  seg(jumpB, tail);
  LayCycles(b, starts, [&](size_t, long len) { return ChainPulse(rng, len, 1.0 + 0.1 * rng.Bi(), 1.0); }, false);
  // The tail: each cycle longer and weaker as the motor winds down.
  long at = tail;
  double per = period, level = 1.0;
  while (true) {
    double x = double(at - tail) / (tailLen * kRate);
    if (x >= 1.0) break;
    per = period * (1.0 + 2.5 * x * x + 0.6 * x);
    level = std::pow(1.0 - x, 1.6);
    long len = long(std::lround(per * (1.0 + 0.05 * rng.Bi())));
    if (at + len > total) break;
    Buf p = ChainPulse(rng, len, level, 1.0 - 0.4 * x);
    MixInto(b, p, at);
    at += len;
  }
  return FinishLoop(b, 0.65);
}

// A diesel truck: its firing period is one game frame (24 ms), so restarting the sound every
// frame keeps the engine's beat.
Buf Truck(Rng& rng) {
  const double len = 2.0;
  Buf b(kRate, size_t(len * kRate));
  const long period = 529;  // 24 ms at 22050 Hz
  Svf body, rattle;
  OnePole exhaust;
  for (long c = 0; c * period < long(b.size()); ++c) {
    double s = 1.0 + 0.12 * rng.Bi();
    Buf p(kRate, size_t(period));
    for (long i = 0; i < period; ++i) {
      double t = double(i) / kRate;
      double exc = t < 0.002 ? rng.Gauss() * s : 0.0;
      double v = body.Bp(exc, 160, 1.5, kRate) * 3.0 + rattle.Bp(exc, 900, 2.0, kRate) * 0.8;
      v += std::sin(kTau * 70 * t) * ExpDecay(t, 0.008) * 0.7 * s;
      p.l[i] = float(v);
    }
    MixInto(b, p, c * period);
  }
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    b.l[i] += float(exhaust.Lp(rng.Gauss(), 150, kRate) * 0.8 + std::sin(kTau * 420 * t) * 0.02);
  }
  Drive(b, 1.5);
  DcBlock(b);
  Edges(b, 0.0, 0.1);
  Normalize(b, 0.8);
  return b;
}

// The helicopter: rotor blades beating 20 times a second, the tail rotor's buzz and the
// turbine's whine, all in whole cycles of the two-second loop.
Buf Chopper(Rng& rng) {
  const size_t n = 2 * kRate;
  Buf b(kRate, n, true);
  const int beats = 40;
  for (int k = 0; k < beats; ++k) {
    Buf p(kRate, size_t(0.05 * kRate));
    AddNoiseBurst(p, rng, 0.0, 0.004, 0.012, 80, 900, 1.0, 0.05);
    AddThump(p, 0.0, 90, 55, 0.01, 0.015, 0.7);
    MixWrap(b, p, long(double(k) * n / beats), (k % 2 ? 0.85 : 1.0));
  }
  auto noise = NoiseTable(rng, n);
  Svf tailR;
  Buf rest = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double tailRotor = tailR.Bp(noise[i], 1200, 1.0, kRate) * (0.5 + 0.5 * std::sin(kTau * 95 * t)) * 0.25;
    double whine = std::sin(kTau * 1650 * t) * 0.03 + std::sin(kTau * 3300.5 * t) * 0.012;
    return tailRotor + whine;
  });
  for (size_t i = 0; i < n; ++i) {
    b.l[i] += rest.l[i];
    b.r[i] += rest.l[i];
  }
  return FinishLoop(b, 0.8);
}

// An air-raid siren across the city: it winds up, holds and winds down.
Buf Siren(Rng& rng) {
  const double len = 6.0;
  Buf b(kRate, size_t(len * kRate));
  Curve pitch({{0, 110}, {1.8, 560}, {3.4, 580}, {5.6, 140}, {6.0, 110}});
  Curve amp({{0, 0}, {0.4, 0.4}, {1.8, 1.0}, {3.4, 1.0}, {5.6, 0.3}, {6.0, 0.0}});
  Osc a, c;
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double f = pitch(t);
    double v = a.Square(f, kRate, 0.5) * 0.5 + c.Square(f * 1.26, kRate, 0.5) * 0.4;
    b.l[i] = float(lp.Lp(v, f * 4, 0.7, kRate) * amp(t));
  }
  (void)rng;
  ReverbParams rp;
  rp.size = 0.95;
  rp.damp = 0.6;
  rp.wet = 0.45;
  rp.dry = 0.6;
  rp.predelay = 0.03;
  Reverb(b, rp);
  return Finish(b, 0.8, 0.3);
}

// The ghost's presence: a moaning wind and hollow voices, looping while the vision lasts.
Buf Ghost(Rng& rng) {
  const size_t n = 4 * kRate;  // LFO rates below are whole cycles of 4 s
  auto noise = NoiseTable(rng, n);
  Svf w1, w2;
  Buf b = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double wind = w1.Bp(noise[i], 700 + 400 * std::sin(kTau * 0.25 * t), 6.0, kRate) * 0.6 +
                  w2.Bp(noise[i], 1600 + 500 * std::sin(kTau * 0.5 * t + 1.0), 8.0, kRate) * 0.25;
    double vib = 0.01 * std::sin(kTau * 1.5 * t);
    double voice = std::sin(kTau * 311.25 * t * (1.0 + vib)) * 0.2 * (0.5 + 0.5 * std::sin(kTau * 0.25 * t)) +
                   std::sin(kTau * 466.25 * t) * 0.12 * (0.5 - 0.5 * std::sin(kTau * 0.25 * t)) +
                   std::sin(kTau * 233.0 * t) * 0.1;
    return wind + voice;
  });
  Reverb(b, {0.9, 0.3, 0.4, 0.8, 0.0}, true);
  return FinishLoop(b, 0.7);
}

// --- devices ---

// A telephone bell: the clapper strikes two gongs twenty times a second.
Buf Phone(Rng& rng) {
  Buf b(kRate, size_t(1.1 * kRate));
  for (int k = 0; k < 16; ++k) {
    double t = k / 20.0;
    double f = k % 2 ? 1180 : 980;
    AddFm(b, t, f, 2.76, 1.5, 0.12, 0.35, 0.0005, 0.02);
    AddFm(b, t, f * 2.01, 1.0, 0.2, 0.05, 0.1);
    AddClick(b, rng, t, 3000, 5, 0.002, 0.1);
  }
  return Finish(b, 0.75, 0.2);
}

// The terminal's beep (also the detonator's countdown).
Buf Boot(Rng&) {
  Buf b(kRate, size_t(0.2 * kRate));
  Osc o;
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    b.l[i] = float(lp.Lp(o.Square(1000, kRate), 3500, 0.7, kRate) * Gate(t, 0.16, 0.003, 0.01));
  }
  return Finish(b, 0.3, 0.01);
}

// The Enter key's chirp: two quick rising tones.
Buf Enter(Rng&) {
  Buf b(kRate, size_t(0.12 * kRate));
  Osc o;
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double f = t < 0.045 ? 1200 + 2000 * t : 1800 + 3000 * (t - 0.045);
    double g = Gate(t, 0.045, 0.002, 0.004) + Gate(t - 0.05, 0.06, 0.002, 0.02);
    b.l[i] = float(lp.Lp(o.Square(f, kRate, 0.35), 4000, 0.7, kRate) * g);
  }
  return Finish(b, 0.45, 0.01);
}

// A key of a mechanical keyboard: the click of the switch and the bottom-out.
Buf Type(Rng& rng) {
  Buf b(kRate, size_t(0.06 * kRate));
  AddNoiseBurst(b, rng, 0.0, 0.0002, 0.0015, 2000, 9000, 0.7);
  AddClick(b, rng, 0.0005, 3300, 8, 0.004, 0.5);
  AddThump(b, 0.006, 420, 300, 0.005, 0.006, 0.4);
  AddClick(b, rng, 0.006, 1400, 4, 0.004, 0.3);
  return Finish(b, 0.6, 0.01);
}

// Rummaging in the pack: a zip and a rustle.
Buf Inventory(Rng& rng) {
  Buf b(kRate, size_t(0.3 * kRate));
  for (int k = 0; k < 28; ++k) {
    double t = 0.01 + k * 0.0075 + rng.Range(0, 0.002);
    AddClick(b, rng, t, 2500 + 800 * rng.Uni(), 4, 0.0015, 0.35 * (0.6 + 0.4 * std::sin(kPi * k / 28.0)));
  }
  AddNoiseBurst(b, rng, 0.05, 0.05, 0.06, 800, 5000, 0.12);
  return Finish(b, 0.6);
}

// The HUD's choice (and an item taken): a small bright blip.
Buf Choose(Rng& rng) {
  Buf b(kRate, size_t(0.1 * kRate));
  AddFm(b, 0.0, 1568, 2.0, 1.0, 0.02, 0.6, 0.001, 0.01);
  AddFm(b, 0.025, 2093, 2.0, 0.8, 0.02, 0.45, 0.001, 0.01);
  AddClick(b, rng, 0.0, 4000, 5, 0.002, 0.2);
  return Finish(b, 0.45, 0.02);
}

// The terminal's hum: mains hum and a soft hiss, looping while the terminal shows.
Buf Hiss(Rng& rng) {
  const size_t n = 2 * kRate;
  auto noise = NoiseTable(rng, n);
  Svf hs;
  Buf b = RenderLoop(n, kRate, [&](size_t i) {
    double t = double(i) / kRate;
    double hum = std::sin(kTau * 60 * t) * 0.5 + std::sin(kTau * 120 * t) * 0.25 +
                 std::sin(kTau * 180 * t) * 0.12 + std::sin(kTau * 300 * t) * 0.05;
    return hum * 0.5 + hs.Hp(noise[i], 2500, 0.7, kRate) * 0.12;
  });
  b.MakeStereo();
  return FinishLoop(b, 0.25);
}

}  // namespace

void AddWorldSounds(std::vector<Job>& jobs) {
  jobs.push_back(One("statk", Static));
  jobs.push_back(One("rain1", Rain));
  jobs.push_back(One("dark", Dark));
  jobs.push_back(One("chainidle", ChainIdle));
  jobs.push_back(One("chainrun", ChainRun));
  jobs.push_back(One("truck", Truck));
  jobs.push_back(One("chopper", Chopper));
  jobs.push_back(One("siren", Siren));
  jobs.push_back(One("ghost2", Ghost));
}

void AddDeviceSounds(std::vector<Job>& jobs) {
  jobs.push_back(One("phone", Phone));
  jobs.push_back(One("boot", Boot));
  jobs.push_back(One("enter", Enter));
  jobs.push_back(One("type", Type));
  jobs.push_back(One("inv", Inventory));
  jobs.push_back(One("choose", Choose));
  jobs.push_back(One("hiss", Hiss));
}

}  // namespace sfx
