/*
 * Turns phoneme strings into tracks of timed voice parameters, and renders such tracks to samples.
 * PhonemeTrack finds each token in a fixed phoneme table and turns it into frames, while Vowel
 * builds single frames from the same table for callers that write their own tracks. Both routes
 * end in SpeakTrack, which walks the frames once, blends neighbours for every sample and drives
 * five resonators in series, with frication noise added beside them. Frames must be in time order,
 * because the renderer only steps forward.
 */
#include "voice.h"

#include <map>
#include <sstream>

namespace sfx {

namespace {

// Blends every field, so x = 0.25 between f0 100 and 200 gives 125. A field added to VoiceFrame
// must be added here as well, or it falls back to its default between frames.
VoiceFrame Lerp(const VoiceFrame& a, const VoiceFrame& b, double x) {
  auto m = [x](double p, double q) { return p + (q - p) * x; };
  VoiceFrame r;
  r.t = m(a.t, b.t);
  r.f0 = m(a.f0, b.f0);
  r.f1 = m(a.f1, b.f1); r.f2 = m(a.f2, b.f2); r.f3 = m(a.f3, b.f3); r.f4 = m(a.f4, b.f4);
  r.b1 = m(a.b1, b.b1); r.b2 = m(a.b2, b.b2); r.b3 = m(a.b3, b.b3); r.b4 = m(a.b4, b.b4);
  r.av = m(a.av, b.av); r.ah = m(a.ah, b.ah); r.af = m(a.af, b.af);
  r.ff = m(a.ff, b.ff); r.fq = m(a.fq, b.fq);
  return r;
}

// One period of the glottal flow (Rosenberg), 0..1 over the open phase.
double GlottalFlow(double p, double oq) {
  // With oq 0.6 the flow rises until 0.396 of the period, falls until 0.6 and then stays shut. The
  // two curves meet at 1, and the fall is steepest where it reaches 0, which gives the sharp pulse
  // once SpeakTrack takes the slope.
  double tp = oq * 0.66, tn = oq * 0.34;
  if (p < tp) return 0.5 * (1.0 - std::cos(kPi * p / tp));
  if (p < tp + tn) return std::cos(0.5 * kPi * (p - tp) / tn);
  return 0.0;
}

// The rows of Table fill these fields by position, so their order here must match the rows.
struct Ph {
  enum Kind { kVowel, kApprox, kNasal, kFric, kStop, kAsp };
  Kind kind;
  double f1, f2, f3;
  double av, af, ff, fq;
  double dur;     // seconds at speed 1
  // Read only for stops, where it chooses between murmur and aspiration.
  bool voiced;
  // Must be a key of Table: PhonemeTrack looks it up with at(), which throws on an unknown name.
  const char* glide = nullptr;  // diphthong target vowel
};

const std::map<std::string, Ph>& Table() {
  static const std::map<std::string, Ph> t = {
      {"iy", {Ph::kVowel, 280, 2250, 2900, 1, 0, 0, 1, 0.13, true}},
      {"ih", {Ph::kVowel, 400, 1900, 2550, 1, 0, 0, 1, 0.09, true}},
      {"eh", {Ph::kVowel, 550, 1770, 2490, 1, 0, 0, 1, 0.10, true}},
      {"ae", {Ph::kVowel, 680, 1660, 2400, 1, 0, 0, 1, 0.13, true}},
      {"aa", {Ph::kVowel, 740, 1120, 2450, 1, 0, 0, 1, 0.14, true}},
      {"ah", {Ph::kVowel, 620, 1200, 2400, 1, 0, 0, 1, 0.09, true}},
      {"ax", {Ph::kVowel, 500, 1400, 2400, 0.8, 0, 0, 1, 0.06, true}},
      {"ao", {Ph::kVowel, 580, 880, 2400, 1, 0, 0, 1, 0.14, true}},
      {"uh", {Ph::kVowel, 450, 1050, 2250, 1, 0, 0, 1, 0.09, true}},
      {"uw", {Ph::kVowel, 310, 880, 2250, 1, 0, 0, 1, 0.12, true}},
      {"er", {Ph::kVowel, 480, 1350, 1700, 1, 0, 0, 1, 0.13, true}},
      {"ey", {Ph::kVowel, 520, 1850, 2500, 1, 0, 0, 1, 0.15, true, "iy"}},
      {"ay", {Ph::kVowel, 720, 1150, 2450, 1, 0, 0, 1, 0.17, true, "iy"}},
      {"ow", {Ph::kVowel, 560, 900, 2400, 1, 0, 0, 1, 0.15, true, "uw"}},
      {"aw", {Ph::kVowel, 720, 1200, 2450, 1, 0, 0, 1, 0.17, true, "uw"}},
      {"oy", {Ph::kVowel, 560, 880, 2400, 1, 0, 0, 1, 0.17, true, "iy"}},
      {"l", {Ph::kApprox, 360, 1050, 2850, 0.7, 0, 0, 1, 0.06, true}},
      {"r", {Ph::kApprox, 420, 1250, 1600, 0.7, 0, 0, 1, 0.06, true}},
      {"w", {Ph::kApprox, 300, 650, 2200, 0.6, 0, 0, 1, 0.05, true}},
      {"y", {Ph::kApprox, 270, 2100, 3000, 0.6, 0, 0, 1, 0.05, true}},
      {"m", {Ph::kNasal, 270, 1000, 2200, 0.35, 0, 0, 1, 0.07, true}},
      {"n", {Ph::kNasal, 270, 1650, 2600, 0.35, 0, 0, 1, 0.06, true}},
      {"ng", {Ph::kNasal, 270, 2000, 2700, 0.35, 0, 0, 1, 0.07, true}},
      {"f", {Ph::kFric, 400, 1300, 2500, 0, 0.4, 5500, 0.5, 0.10, false}},
      {"th", {Ph::kFric, 400, 1500, 2600, 0, 0.2, 6000, 0.6, 0.09, false}},
      {"s", {Ph::kFric, 400, 1600, 2600, 0, 0.7, 6200, 2.5, 0.11, false}},
      {"sh", {Ph::kFric, 400, 1800, 2400, 0, 0.8, 2900, 2.0, 0.11, false}},
      {"h", {Ph::kAsp, 500, 1400, 2500, 0, 0, 0, 1, 0.06, false}},
      {"v", {Ph::kFric, 350, 1200, 2400, 0.45, 0.18, 5000, 0.6, 0.07, true}},
      {"dh", {Ph::kFric, 350, 1400, 2500, 0.5, 0.12, 5000, 0.6, 0.05, true}},
      {"z", {Ph::kFric, 350, 1600, 2600, 0.45, 0.45, 6200, 2.5, 0.08, true}},
      {"zh", {Ph::kFric, 350, 1800, 2400, 0.45, 0.45, 2900, 2.0, 0.08, true}},
      {"p", {Ph::kStop, 400, 900, 2300, 0, 0.5, 900, 0.7, 0.09, false}},
      {"t", {Ph::kStop, 400, 1700, 2600, 0, 0.7, 4500, 1.2, 0.08, false}},
      {"k", {Ph::kStop, 400, 1900, 2400, 0, 0.7, 2200, 1.5, 0.09, false}},
      {"b", {Ph::kStop, 400, 900, 2300, 0.15, 0.3, 900, 0.7, 0.07, true}},
      {"d", {Ph::kStop, 400, 1700, 2600, 0.15, 0.4, 4000, 1.2, 0.06, true}},
      {"g", {Ph::kStop, 400, 1900, 2400, 0.15, 0.4, 2200, 1.5, 0.07, true}},
      {"ch", {Ph::kStop, 400, 1800, 2400, 0, 0.8, 3000, 2.0, 0.12, false}},
      {"jh", {Ph::kStop, 400, 1800, 2400, 0.15, 0.5, 3000, 2.0, 0.1, true}},
  };
  return t;
}

}  // namespace

// Takes only the first three formants, from any row of the table. A diphthong gives just its
// starting shape ("ow" is 560, 900, 2400), and an unknown name keeps the defaults of VoiceFrame.
VoiceFrame Vowel(const std::string& name, double t, double f0, double av) {
  const auto& tab = Table();
  auto it = tab.find(name);
  VoiceFrame f;
  f.t = t;
  f.f0 = f0;
  f.av = av;
  if (it != tab.end()) {
    f.f1 = it->second.f1;
    f.f2 = it->second.f2;
    f.f3 = it->second.f3;
  }
  return f;
}

double TrackLength(const std::vector<VoiceFrame>& track) { return track.empty() ? 0.0 : track.back().t; }

std::vector<VoiceFrame> PhonemeTrack(const std::string& phonemes, const SpeechParams& p) {
  std::vector<std::pair<std::string, double>> toks;
  std::istringstream in(phonemes);
  std::string tok;
  while (in >> tok) {
    double mult = 1.0;
    auto c = tok.find(':');
    // "iy:1.6" becomes the name "iy" and the factor 1.6. A number has to follow the colon, as
    // std::stod throws without one.
    if (c != std::string::npos) {
      mult = std::stod(tok.substr(c + 1));
      tok = tok.substr(0, c);
    }
    toks.emplace_back(tok, mult);
  }
  const auto& tab = Table();
  std::vector<VoiceFrame> fr;
  double t = 0.0;
  VoiceFrame last;
  last.av = 0;
  last.f1 = 500; last.f2 = 1400; last.f3 = 2500;
  // Pitch is read at the frame's output time, so speed shortens the phonemes without squeezing the
  // pitch curve. The frame comes in by value, so the caller's copy keeps its own F1 and can be
  // pushed again.
  auto push = [&](VoiceFrame f) {
    f.f0 = p.pitch(f.t);
    // Shouting widens F1 a little and strengthens the voice.
    f.f1 *= 1.0 + 0.12 * p.loud;
    fr.push_back(f);
    last = f;
  };
  {
    // A silent frame at 0 gives the first phoneme something to move from, and keeps the track from
    // being empty even for an empty string.
    VoiceFrame f = last;
    f.t = 0;
    push(f);
  }
  for (size_t i = 0; i < toks.size(); ++i) {
    const std::string& name = toks[i].first;
    // The floor of 0.2 limits slowing to five times and keeps a zero speed from dividing. "iy:2"
    // at speed 0.8 lasts 0.13 * 2 / 0.8 = 0.325 s.
    double mult = toks[i].second / std::max(0.2, p.speed);
    if (name == "_") {
      double d = 0.08 * mult;
      VoiceFrame f = last;
      f.av = 0; f.ah = 0; f.af = 0;
      f.t = t + 0.02;
      push(f);
      f.t = t + d;
      push(f);
      t += d;
      continue;
    }
    auto it = tab.find(name);
    // An unknown name is dropped and takes no time.
    if (it == tab.end()) continue;
    const Ph& ph = it->second;
    double d = ph.dur * mult;
    // The next vocalic phoneme's formants, for the release of stops and aspiration.
    VoiceFrame next = last;
    // The search passes over pauses and other consonants: in "s p r eh d" the p opens towards r.
    // If nothing suitable follows, the last frame's shape stays.
    for (size_t j = i + 1; j < toks.size(); ++j) {
      auto jt = tab.find(toks[j].first);
      if (jt != tab.end() && (jt->second.kind == Ph::kVowel || jt->second.kind == Ph::kApprox)) {
        next.f1 = jt->second.f1; next.f2 = jt->second.f2; next.f3 = jt->second.f3;
        break;
      }
    }
    VoiceFrame f;
    f.f1 = ph.f1; f.f2 = ph.f2; f.f3 = ph.f3;
    f.av = ph.av; f.af = ph.af; f.ff = ph.ff; f.fq = ph.fq; f.ah = 0;
    switch (ph.kind) {
      case Ph::kVowel:
      case Ph::kApprox:
      case Ph::kNasal: {
        if (ph.kind == Ph::kNasal) { f.b1 = 100; f.b2 = 300; f.b3 = 400; }
        // A vowel holds its target from 30% to 82% of its length, the others from 45% to 73%. The
        // time outside that is left for gliding from and to the neighbours.
        double trans = ph.kind == Ph::kVowel ? 0.3 : 0.45;
        f.t = t + d * trans;
        push(f);
        if (ph.glide) {
          const Ph& g = tab.at(ph.glide);
          VoiceFrame h = f;
          h.f1 = g.f1; h.f2 = g.f2; h.f3 = g.f3;
          h.t = t + d * 0.85;
          push(h);
        } else {
          f.t = t + d * (1.0 - trans * 0.6);
          push(f);
        }
        break;
      }
      case Ph::kAsp: {
        // The breath takes the mouth shape of the coming vowel, so the table's own formants for
        // this kind are not used here.
        f = next;
        f.av = 0; f.af = 0; f.ah = 0.6;
        f.t = t + d * 0.2;
        push(f);
        f.t = t + d * 0.9;
        push(f);
        break;
      }
      case Ph::kFric: {
        f.t = t + d * 0.25;
        push(f);
        f.t = t + d * 0.8;
        push(f);
        break;
      }
      case Ph::kStop: {
        // Closure, burst, then aspiration into the next sound (unvoiced) or voicing (voiced).
        VoiceFrame c = last;
        c.av = ph.voiced ? 0.12 : 0.0; c.af = 0; c.ah = 0;
        c.f1 = 250;
        c.t = t + 0.015;
        push(c);
        // A "t" of 80 ms is shut until 48 ms, bursts at 52 ms, falls to 30% of the burst at 66 ms
        // and has no burst noise left at 80 ms. The aspiration stays up to the end and fades
        // during the next sound's approach.
        double close = d * 0.6;
        c.t = t + close;
        push(c);
        VoiceFrame b = next;
        b.av = ph.voiced ? 0.3 : 0.0;
        b.af = ph.af * (1.0 + 0.5 * p.loud);
        b.ff = ph.ff; b.fq = ph.fq;
        b.t = t + close + 0.004;
        push(b);
        b.af *= 0.3;
        b.ah = ph.voiced ? 0.0 : 0.45;
        b.t = t + close + 0.018;
        push(b);
        b.af = 0;
        b.t = t + d;
        push(b);
        break;
      }
    }
    t += d;
  }
  // Fades the last sound over 40 ms, since a track could otherwise end at full level.
  VoiceFrame e = last;
  e.av = 0; e.af = 0; e.ah = 0;
  e.t = t + 0.04;
  push(e);
  return fr;
}

Buf SpeakTrack(const std::vector<VoiceFrame>& track, const VoiceStyle& st, Rng& rng, int rate) {
  // The extra 50 ms lets the resonators ring out after the last frame.
  double len = TrackLength(track) + 0.05;
  Buf out(rate, size_t(len * rate) + 1);
  if (track.empty()) return out;
  const double fs = rate;
  Resonator r1, r2, r3, r4, r5;
  Svf fric;
  OnePole jitterLp, shimmerLp, raspLp, breathLp;
  double phase = 0, prevFlow = 0;
  size_t k = 0;
  long cycle = 0;
  double cycleAmp = 1.0;
  double vib = 0;
  double prevY = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / fs;
    while (k + 1 < track.size() && track[k + 1].t <= t) ++k;
    VoiceFrame f = track[k];
    if (k + 1 < track.size()) {
      const VoiceFrame& g = track[k + 1];
      double span = g.t - f.t;
      // Two frames at the same time have no span to divide by, so the later one is taken whole.
      f = Lerp(f, g, span > 0 ? std::clamp((t - f.t) / span, 0.0, 1.0) : 1.0);
    }
    double jit = jitterLp.Lp(rng.Gauss(), 30.0, fs) * 4.0;
    double shim = shimmerLp.Lp(rng.Gauss(), 20.0, fs) * 4.0;
    vib += kTau * st.vibratoHz / fs;
    // For small values a fraction times 17 is about the same change in semitones: 1% is 0.17.
    double semis = st.vibratoDepth * std::sin(vib) + st.jitter * 17.0 * jit;
    double hz = std::max(20.0, f.f0 * std::pow(2.0, semis / 12.0));
    phase += hz / fs;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      ++cycle;
      cycleAmp = 1.0;
      // Weakening every second cycle makes the pattern repeat at half the pitch, which is heard as
      // a growl. At growl 0.8 the odd cycles drop to 0.44. The level changes only where the phase
      // wraps, while the flow is shut.
      if (st.growl > 0 && (cycle & 1)) cycleAmp = 1.0 - 0.7 * st.growl;
      if (st.growl > 0) cycleAmp *= 1.0 + st.growl * 0.3 * rng.Bi();
    }
    double flow = GlottalFlow(phase, st.openQuotient);
    // The slope of the flow grows with pitch, so dividing by hz keeps high and low voices equally
    // strong. Below 60 Hz the divisor stops falling and the pulses weaken.
    double src = (flow - prevFlow) * fs / std::max(hz, 60.0) * 0.15;
    prevFlow = flow;
    double amp = f.av * cycleAmp * (1.0 + st.shimmer * shim);
    if (st.rasp > 0) amp *= 1.0 + st.rasp * raspLp.Lp(rng.Gauss(), 400.0, fs) * 3.0;
    double noise = rng.Gauss();
    // Breath rides on the glottal opening; aspiration is free turbulence.
    double breath = breathLp.Hp(noise, 400.0, fs);
    // The first breath term follows the flow and pulses with the pitch; the second is steady and
    // needs no voicing.
    double excite = src * amp + breath * (0.04 * f.av * flow + f.ah * 0.35);
    double s = st.formantScale;
    double y = excite;
    y = r1(y, f.f1 * s, f.b1, fs);
    y = r2(y, f.f2 * s, f.b2, fs);
    // The upper formants are held below half the sample rate, where a resonator can still be
    // tuned; formantScale could push them past it.
    y = r3(y, std::min(f.f3 * s, fs * 0.45), f.b3, fs);
    y = r4(y, std::min(f.f4 * s, fs * 0.45), f.b4, fs);
    y = r5(y, std::min(4500.0 * s, fs * 0.45), 300, fs);
    // Frication skips the resonators and formantScale, so an "s" has the same centre in every
    // throat.
    double fr = fric.Bp(noise, std::min(f.ff, fs * 0.45), f.fq, fs) * f.af * 1.4;
    double emph = (y - prevY) * 2.5;
    prevY = y;
    out.l[i] = static_cast<float>(y + st.bright * emph + fr);
  }
  DcBlock(out);
  return out;
}

}  // namespace sfx
