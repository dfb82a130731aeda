// Guns, projectiles and what they hit: each gun's report is a crack, a band of noise, a falling
// low thump and an outdoor tail, in proportions of its own, plus the mechanism's clicks.
#include "kit.h"

namespace sfx {

namespace {

constexpr int kRate = 22050;

struct Shot {
  double length = 0.6;
  double crack = 1.0, crackTau = 0.004, crackHz = 2500;
  double body = 0.8, bodyHz = 1200, bodyQ = 0.8, bodyTau = 0.03, bodySweep = 1.0;
  double boom = 0.7, boomHz0 = 180, boomHz1 = 60, boomTau = 0.06;
  double tail = 0.25, tailHz = 900, tailTau = 0.18;
  double drive = 2.0;
  double echoDelay = 0.11, echoGain = 0.25, echoHz = 1500;
  double peak = 0.95;
};

Buf RenderShot(const Shot& s, Rng& rng) {
  Buf b(kRate, size_t(s.length * kRate));
  const double fs = kRate;
  Biquad crackHp(Biquad::kHigh, s.crackHz, 0.7, fs);
  Svf body;
  OnePole tailLp1, tailLp2;
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double n = rng.Gauss();
    double x = 0;
    x += crackHp(n) * AD(t, 0.0003, s.crackTau) * s.crack;
    double bh = s.bodyHz * (1.0 + s.bodySweep * std::exp(-t / 0.015));
    x += body.Bp(n, bh, s.bodyQ, fs) * AD(t, 0.0008, s.bodyTau) * s.body * 1.6;
    double f = s.boomHz1 + (s.boomHz0 - s.boomHz1) * std::exp(-t / 0.025);
    ph += f / fs;
    x += std::sin(kTau * ph) * AD(t, 0.001, s.boomTau) * s.boom;
    double tl = tailLp2.Lp(tailLp1.Lp(n, s.tailHz, fs), s.tailHz, fs) * 3.0;
    x += tl * AD(t, 0.012, s.tailTau) * s.tail;
    b.l[i] = float(std::tanh(x * s.drive) / std::tanh(s.drive));
  }
  if (s.echoGain > 0) AddEcho(b, s.echoDelay, s.echoGain, s.echoHz);
  return b;
}

Buf Finish(Buf b, double peak, double fadeOut = 0.05) { return FinishOneShot(std::move(b), peak, 0.0003, fadeOut); }

// Handgun (also the sentry gun): a tight 9 mm crack.
Buf Handgun(Rng& rng) {
  Shot s;
  s.length = 0.55;
  s.crack = 1.0; s.crackTau = 0.004;
  s.body = 0.8; s.bodyHz = 1500; s.bodyTau = 0.025;
  s.boom = 0.55; s.boomHz0 = 200; s.boomHz1 = 80; s.boomTau = 0.045;
  s.tail = 0.22; s.tailTau = 0.14;
  Buf b = RenderShot(s, rng);
  AddClick(b, rng, 0.05, 3200, 6, 0.006, 0.12);  // slide
  return Finish(b, 0.9);
}

// Hand cannon: a heavy magnum with a long rolling tail.
Buf HandCannon(Rng& rng) {
  Shot s;
  s.length = 1.1;
  s.crack = 1.2; s.crackTau = 0.006; s.crackHz = 1800;
  s.body = 1.0; s.bodyHz = 700; s.bodyQ = 0.6; s.bodyTau = 0.06;
  s.boom = 1.1; s.boomHz0 = 150; s.boomHz1 = 42; s.boomTau = 0.13;
  s.tail = 0.45; s.tailHz = 600; s.tailTau = 0.35;
  s.drive = 3.5;
  s.echoDelay = 0.16; s.echoGain = 0.35; s.echoHz = 900;
  return Finish(RenderShot(s, rng), 0.97, 0.15);
}

// Revolver: crack plus the ring of the cylinder frame, then the hammer's cock.
Buf Revolver(Rng& rng) {
  Shot s;
  s.length = 0.8;
  s.crack = 1.1; s.crackTau = 0.005; s.crackHz = 2200;
  s.body = 0.9; s.bodyHz = 1000; s.bodyTau = 0.04;
  s.boom = 0.8; s.boomHz0 = 170; s.boomHz1 = 55; s.boomTau = 0.08;
  s.tail = 0.3; s.tailHz = 800; s.tailTau = 0.25;
  s.drive = 2.5;
  s.echoDelay = 0.13; s.echoGain = 0.3;
  Buf b = RenderShot(s, rng);
  AddFm(b, 0.0, 2650, 1.41, 1.2, 0.05, 0.06);
  AddClick(b, rng, 0.42, 2600, 8, 0.008, 0.10);
  AddClick(b, rng, 0.455, 3400, 9, 0.006, 0.08);
  return Finish(b, 0.95, 0.1);
}

// SMG: short, bright, dry: it repeats every 144 ms.
Buf Smg(Rng& rng) {
  Shot s;
  s.length = 0.32;
  s.crack = 1.0; s.crackTau = 0.003; s.crackHz = 3000;
  s.body = 0.8; s.bodyHz = 1800; s.bodyTau = 0.018;
  s.boom = 0.45; s.boomHz0 = 240; s.boomHz1 = 95; s.boomTau = 0.03;
  s.tail = 0.2; s.tailHz = 1100; s.tailTau = 0.08;
  s.echoDelay = 0.09; s.echoGain = 0.18;
  Buf b = RenderShot(s, rng);
  AddClick(b, rng, 0.035, 4200, 7, 0.004, 0.12);  // bolt
  return Finish(b, 0.85, 0.04);
}

// Tec-9: a buzzy, thin pistol-calibre rattle at 96 ms a shot.
Buf Tec9(Rng& rng) {
  Shot s;
  s.length = 0.26;
  s.crack = 0.9; s.crackTau = 0.0025; s.crackHz = 3500;
  s.body = 1.0; s.bodyHz = 2300; s.bodyQ = 1.4; s.bodyTau = 0.014; s.bodySweep = 0.4;
  s.boom = 0.3; s.boomHz0 = 300; s.boomHz1 = 130; s.boomTau = 0.02;
  s.tail = 0.15; s.tailHz = 1400; s.tailTau = 0.06;
  s.drive = 3.0;
  s.echoDelay = 0.07; s.echoGain = 0.15;
  Buf b = RenderShot(s, rng);
  AddClick(b, rng, 0.028, 5000, 6, 0.003, 0.15);
  AddFm(b, 0.002, 1700, 2.3, 2.0, 0.012, 0.08);  // tinny receiver
  return Finish(b, 0.82, 0.03);
}

// Combat shotgun: a wide blast, then the pump back and forth.
Buf Shotgun(Rng& rng) {
  Shot s;
  s.length = 1.05;
  s.crack = 1.0; s.crackTau = 0.008; s.crackHz = 1500;
  s.body = 1.3; s.bodyHz = 650; s.bodyQ = 0.5; s.bodyTau = 0.07; s.bodySweep = 1.5;
  s.boom = 1.0; s.boomHz0 = 130; s.boomHz1 = 45; s.boomTau = 0.12;
  s.tail = 0.5; s.tailHz = 700; s.tailTau = 0.28;
  s.drive = 3.0;
  s.echoDelay = 0.15; s.echoGain = 0.3; s.echoHz = 1000;
  Buf b = RenderShot(s, rng);
  // Pump: a slide back (click and rattle), then forward.
  AddNoiseBurst(b, rng, 0.40, 0.004, 0.02, 1500, 6000, 0.10);
  AddClick(b, rng, 0.41, 1900, 5, 0.012, 0.22);
  AddClick(b, rng, 0.415, 3300, 6, 0.008, 0.12);
  AddNoiseBurst(b, rng, 0.53, 0.004, 0.02, 1500, 6000, 0.10);
  AddClick(b, rng, 0.545, 1500, 5, 0.014, 0.26);
  AddClick(b, rng, 0.55, 2900, 6, 0.008, 0.14);
  return Finish(b, 0.97, 0.1);
}

// Hunting rifle: a supersonic snap and a long echo off the buildings.
Buf Rifle(Rng& rng) {
  Shot s;
  s.length = 1.5;
  s.crack = 1.4; s.crackTau = 0.003; s.crackHz = 3000;
  s.body = 0.9; s.bodyHz = 1100; s.bodyTau = 0.05;
  s.boom = 0.9; s.boomHz0 = 160; s.boomHz1 = 50; s.boomTau = 0.1;
  s.tail = 0.45; s.tailHz = 700; s.tailTau = 0.45;
  s.drive = 3.0;
  s.echoDelay = 0.24; s.echoGain = 0.35; s.echoHz = 900;
  Buf b = RenderShot(s, rng);
  AddEcho(b, 0.53, 0.18, 600);
  // The bolt worked after the shot.
  AddClick(b, rng, 0.75, 2200, 6, 0.01, 0.1);
  AddClick(b, rng, 0.87, 2800, 7, 0.01, 0.1);
  return Finish(b, 0.97, 0.2);
}

// Crossbow: the string's twang, the bolt's whoosh and the limbs' thunk.
Buf Crossbow(Rng& rng) {
  Buf b(kRate, size_t(0.6 * kRate));
  const double fs = kRate;
  // Plucked string (Karplus-Strong) at a low, taut pitch.
  int period = int(fs / 147.0);
  std::vector<double> ks(period);
  for (double& v : ks) v = rng.Bi();
  double prev = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    size_t k = i % period;
    double v = ks[k];
    double avg = 0.5 * (v + prev) * 0.992;
    prev = v;
    ks[k] = avg;
    double t = double(i) / fs;
    b.l[i] += float(v * 1.0 * ExpDecay(t, 0.2));
  }
  AddThump(b, 0.0, 220, 90, 0.01, 0.03, 0.8);
  AddClick(b, rng, 0.0, 1200, 3, 0.01, 0.6);
  // The bolt leaving.
  {
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
      double t = double(i) / fs;
      double env = Bell(t, 0.0, 0.35);
      double hz = 2500 - 1800 * t / 0.35;
      b.l[i] += float(f.Bp(rng.Gauss(), hz, 3.0, fs) * env * 0.3);
    }
  }
  return Finish(b, 0.85, 0.05);
}

// Flare gun: a hollow pop and the fizz of the burning flare.
Buf Flare(Rng& rng) {
  Buf b(kRate, size_t(0.9 * kRate));
  const double fs = kRate;
  AddThump(b, 0.0, 260, 70, 0.02, 0.07, 1.0);
  AddNoiseBurst(b, rng, 0.0, 0.001, 0.02, 300, 2500, 0.8);
  Svf f;
  OnePole crackle;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double env = AD(t - 0.02, 0.05, 0.35);
    double fizz = f.Bp(rng.Gauss(), 4200, 0.8, fs);
    double pops = rng.Uni() < 0.004 ? rng.Bi() * 3.0 : 0.0;
    b.l[i] += float((fizz * 0.35 + crackle.Lp(pops, 3000, fs)) * env);
  }
  return Finish(b, 0.85, 0.15);
}

// Flamethrower: a roaring gas whoosh, loud from its first sample (it restarts every 96 ms).
Buf Flamethrower(Rng& rng) {
  Buf b(kRate, size_t(0.7 * kRate));
  const double fs = kRate;
  Svf roar, hiss;
  OnePole flutter;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double n = rng.Gauss();
    double fl = 1.0 + 0.5 * flutter.Lp(rng.Gauss(), 25, fs) * 6.0;
    double env = AD(t, 0.004, 0.25) * (0.6 + 0.4 * ExpDecay(t, 0.08));
    double x = roar.Lp(n, 500 + 300 * ExpDecay(t, 0.1), 0.9, fs) * 2.2 * fl;
    x += hiss.Bp(n, 2600, 0.7, fs) * 0.35;
    b.l[i] = float(std::tanh(x * env * 1.5));
  }
  AddThump(b, 0.0, 120, 55, 0.03, 0.08, 0.5);
  return Finish(b, 0.85, 0.2);
}

// Laser gun (and the electric discharges): a falling FM zap over a crackle.
Buf Rail(Rng& rng) {
  Buf b(kRate, size_t(0.55 * kRate));
  const double fs = kRate;
  double pc = 0, pm = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double f = 300 + 2600 * std::exp(-t / 0.06);
    pm += f * 0.503 / fs;
    pc += f / fs;
    double idx = 4.0 * ExpDecay(t, 0.12) + 0.5;
    double v = std::sin(kTau * pc + idx * std::sin(kTau * pm));
    double crackle = rng.Uni() < 0.08 ? rng.Bi() : 0.0;
    b.l[i] = float((v * 0.7 + crackle * 0.8 * ExpDecay(t, 0.05)) * AD(t, 0.002, 0.13));
  }
  // A buzzing hum at mains-like pitch under it.
  Osc hum;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    b.l[i] += float(hum.Saw(120, fs) * 0.12 * AD(t, 0.01, 0.18));
  }
  AddEcho(b, 0.08, 0.3, 3000);
  return Finish(b, 0.85, 0.08);
}

// Silenced pistol: a muffled cough and the slide.
Buf Silenced(Rng& rng) {
  Buf b(kRate, size_t(0.3 * kRate));
  AddNoiseBurst(b, rng, 0.0, 0.0008, 0.018, 150, 1800, 1.0);
  AddNoiseBurst(b, rng, 0.0, 0.0003, 0.004, 2000, 7000, 0.25);
  AddThump(b, 0.0, 160, 70, 0.015, 0.03, 0.45);
  AddClick(b, rng, 0.022, 3800, 9, 0.006, 0.28);
  AddClick(b, rng, 0.05, 2600, 8, 0.007, 0.22);
  return Finish(b, 0.7, 0.05);
}

// Mini-SAW: a burst of three rounds 40 ms apart (it restarts every 120 ms, so holding the
// trigger gives an even stream).
Buf MiniSaw(Rng& rng) {
  Shot s;
  s.length = 0.4;
  s.crack = 1.1; s.crackTau = 0.003; s.crackHz = 2600;
  s.body = 0.9; s.bodyHz = 1100; s.bodyTau = 0.02;
  s.boom = 0.8; s.boomHz0 = 190; s.boomHz1 = 65; s.boomTau = 0.035;
  s.tail = 0.25; s.tailHz = 800; s.tailTau = 0.1;
  s.drive = 3.0;
  s.echoGain = 0;
  Buf b(kRate, size_t(0.55 * kRate));
  const double gap = 0.04;
  for (int k = 0; k < 3; ++k) {
    Buf shot = RenderShot(s, rng);
    MixInto(b, shot, long(k * gap * kRate), k == 0 ? 1.0 : 0.9);
    AddClick(b, rng, k * gap + 0.018, 3600, 6, 0.004, 0.1);
  }
  AddEcho(b, 0.1, 0.22, 1300);
  return Finish(b, 0.95, 0.1);
}

// A brass casing (played back at twice its rate): two or three bright bounces.
Buf Casing(Rng& rng) {
  Buf b(kRate, size_t(0.7 * kRate));
  double t = 0.0, g = 0.5;
  for (int k = 0; k < 4; ++k) {
    double f = 2100 + rng.Range(-120, 120);
    AddFm(b, t, f, 2.76, 1.2 * g + 0.3, 0.03 + 0.02 * g, g);
    AddFm(b, t, f * 1.53, 1.0, 0.3, 0.02, g * 0.4);
    AddClick(b, rng, t, 3500, 3, 0.002, g * 0.4);
    t += 0.11 * std::pow(0.62, k) + rng.Range(0.0, 0.015);
    g *= 0.55;
  }
  return Finish(b, 0.55, 0.05);
}

// A shotgun shell: a hollow plastic clack with a duller ring, bouncing.
Buf Shell(Rng& rng) {
  Buf b(kRate, size_t(0.55 * kRate));
  double t = 0.0, g = 0.6;
  for (int k = 0; k < 3; ++k) {
    AddClick(b, rng, t, 1100 + rng.Range(-80, 80), 4, 0.012, g);
    AddFm(b, t, 1650, 1.41, 0.8, 0.02, g * 0.35);
    AddThump(b, t, 380, 250, 0.01, 0.015, g * 0.3);
    t += 0.13 * std::pow(0.6, k) + rng.Range(0.0, 0.02);
    g *= 0.5;
  }
  return Finish(b, 0.7, 0.05);
}

// Ricochet off armour: an impact tick and the whine of the deflected round.
Buf Ricochet(Rng& rng) {
  Buf b(kRate, size_t(0.7 * kRate));
  const double fs = kRate;
  AddNoiseBurst(b, rng, 0.0, 0.0003, 0.006, 1500, 9000, 0.9);
  AddFm(b, 0.0, 3100, 1.37, 2.0, 0.02, 0.4);
  double ph = 0;
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double hz = 1300 + 2600 * std::exp(-t / 0.22) + 40 * std::sin(kTau * 23 * t);
    ph += hz / fs;
    double env = Bell(t, 0.005, 0.55) * ExpDecay(t, 0.2);
    double whine = std::sin(kTau * ph) * 0.6 + f.Bp(rng.Gauss(), hz, 8, fs) * 0.5;
    b.l[i] += float(whine * env);
  }
  return Finish(b, 0.75, 0.08);
}

// Breaking glass: a crash, then many small shards ringing and settling.
Buf Glass(Rng& rng) {
  Buf b(kRate, size_t(1.4 * kRate));
  AddNoiseBurst(b, rng, 0.0, 0.0005, 0.04, 2500, 10000, 0.8);
  AddNoiseBurst(b, rng, 0.0, 0.001, 0.08, 800, 4000, 0.3);
  AddThump(b, 0.0, 300, 120, 0.01, 0.03, 0.3);
  for (int k = 0; k < 70; ++k) {
    double t = rng.Uni() < 0.6 ? rng.Range(0.0, 0.25) : rng.Range(0.1, 1.0);
    double f = rng.Range(2500, 8500);
    double g = rng.Range(0.05, 0.25) * (t < 0.25 ? 1.0 : 0.5);
    AddFm(b, t, f, rng.Range(1.1, 3.7), rng.Range(0.3, 1.5), rng.Range(0.01, 0.05), g);
  }
  return Finish(b, 0.85, 0.1);
}

// Explosion: a blast front, a deep falling boom, debris crackle and a rolling rumble.
Buf Explosion(Rng& rng) {
  Buf b(kRate, size_t(2.8 * kRate));
  const double fs = kRate;
  Svf blast, rumble;
  OnePole roll;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    double n = rng.Gauss();
    double x = blast.Lp(n, 300 + 2500 * std::exp(-t / 0.05), 0.7, fs) * AD(t, 0.002, 0.25) * 2.2;
    double rl = 0.6 + 0.4 * roll.Lp(rng.Gauss(), 3, fs) * 8.0;
    x += rumble.Lp(n, 160, 0.8, fs) * AD(t, 0.05, 0.8) * 2.5 * rl;
    double debris = rng.Uni() < 0.01 * ExpDecay(t, 0.6) ? rng.Bi() : 0.0;
    x += debris * 1.2 * (t > 0.05 ? 1.0 : 0.0);
    b.l[i] = float(x);
  }
  AddThump(b, 0.0, 110, 32, 0.06, 0.35, 1.4);
  Drive(b, 2.5);
  b.MakeStereo();
  ReverbParams rp;
  rp.size = 0.8; rp.damp = 0.6; rp.wet = 0.25;
  Reverb(b, rp);
  return Finish(b, 0.98, 0.4);
}

}  // namespace

void AddWeaponSounds(std::vector<Job>& jobs) {
  jobs.push_back(One("uzi", Handgun));
  jobs.push_back(One("handcan", HandCannon));
  jobs.push_back(One("flare", Flare));
  jobs.push_back(One("revol", Revolver));
  jobs.push_back(One("mp5", Smg));
  jobs.push_back(One("tec9fire", Tec9));
  jobs.push_back(One("shotgun", Shotgun));
  jobs.push_back(One("rifle", Rifle));
  jobs.push_back(One("cross", Crossbow));
  jobs.push_back(One("fire", Flamethrower));
  jobs.push_back(One("rail", Rail));
  jobs.push_back(One("silen", Silenced));
  jobs.push_back(One("parafire", MiniSaw));
  jobs.push_back(One("casing", Casing));
  jobs.push_back(One("shell", Shell));
  jobs.push_back(One("rico", Ricochet));
  jobs.push_back(One("glass", Glass));
  jobs.push_back(One("explode", Explosion));
}

}  // namespace sfx
