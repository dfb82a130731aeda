// The music: nine layers of one eight-bar loop in D minor that the game fades in and out with
// the danger, and the credits piece. Notes are laid with wrap-around and the reverbs run
// circularly, so every piece loops without a seam.
#include <thread>

#include "kit.h"
#include "voice.h"

namespace sfx {

namespace {

constexpr int kRate = 22050;
// In frames: 64 / 22050 is about 2.9 ms. Lay shifts all notes by the same amount, so their spacing
// is unchanged.
constexpr long kLeadIn = 64;

// One event of a part. The drums other than the tom ignore the pitch, so their notes carry 0
// there.
struct Note {
  double beat;  // start, in beats from the loop's start
  double len;   // beats
  double midi;
  double vel = 1.0;
};

// An instrument renders one note: frequency, held length in seconds, velocity.
using Instrument = std::function<Buf(Rng&, double hz, double secs, double vel)>;

struct Tempo {
  double bpm;
  // Both tempos used here give whole frames: 22050 * 60 / 105 = 12600 and 22050 * 60 / 84 = 15750.
  double BeatFrames() const { return kRate * 60.0 / bpm; }
};

// Renders the notes one after another from the shared generator and mixes each into the layer. The
// random draws follow the order of the notes and of the Lay calls, so reordering either changes
// the sound of what comes later. The length goes from beats to seconds here: four beats at 105 bpm
// are about 2.29 s.
void Lay(Buf& layer, const Tempo& tp, const std::vector<Note>& notes, const Instrument& inst, Rng& rng,
         double gain, double pan = 0.0) {
  for (const Note& n : notes) {
    double secs = n.len * 60.0 / tp.bpm;
    Buf b = inst(rng, MidiHz(n.midi), secs, n.vel);
    // A few frames of lead-in, so the loop's seam falls just before the downbeat's attacks.
    MixWrap(layer, b, long(std::lround(n.beat * tp.BeatFrames())) + kLeadIn, gain, pan);
  }
}

// --- instruments ---

Buf Pad(Rng& rng, double hz, double secs, double vel) {
  // Room for the release after the held part. With its time constant of 0.35 s the tail is down to
  // about 3% when the buffer ends.
  double rel = 1.2;
  Buf b(kRate, size_t((secs + rel) * kRate), true);
  Osc o[6];
  // Random start phases keep the six saws from lining up at the note's start, and make repeated
  // notes differ.
  for (Osc& x : o) x.phase = rng.Uni();
  Svf fl, fr;
  // Relative offsets from the note's pitch. Even entries go to the left and odd ones to the right,
  // so the two sides hold different detunings and the pad sounds wide.
  static const double kDetune[6] = {-0.011, -0.005, 0.0, 0.004, 0.009, 0.014};
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The release starts from the level the attack had reached. A note held for 0.35 s gets to 0.5
    // and fades from there, so there is no jump at its end.
    double env = t < secs ? std::min(1.0, t / 0.7) : std::min(1.0, secs / 0.7) * std::exp(-(t - secs) / 0.35);
    double l = 0, r = 0;
    for (int k = 0; k < 6; ++k) {
      double v = o[k].Saw(hz * (1.0 + kDetune[k]), kRate);
      (k % 2 ? r : l) += v;
    }
    // The cutoff swings between 400 and 1400 Hz once every five seconds, counted from the note's
    // own start.
    double cut = 900 + 500 * std::sin(kTau * 0.2 * t);
    b.l[i] = float(fl.Lp(l, cut, 0.8, kRate) * env * vel * 0.25);
    b.r[i] = float(fr.Lp(r, cut, 0.8, kRate) * env * vel * 0.25);
  }
  return b;
}

// A plain sine with a slow 0.3 s attack; the generator is taken just to fit the Instrument
// signature. The release starts from full level, so notes should be held for at least 0.3 s. The
// four-beat notes it is given last more than 2 s.
Buf Sub(Rng&, double hz, double secs, double vel) {
  Buf b(kRate, size_t((secs + 0.5) * kRate));
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = t < secs ? std::min(1.0, t / 0.3) : std::exp(-(t - secs) / 0.15);
    ph += hz / kRate;
    b.l[i] = float(std::sin(kTau * ph) * env * vel);
  }
  return b;
}

// A saw over a square one octave lower. Velocity works mostly on the brightness: at 1.0 the cutoff
// starts at 1850 Hz and at 0.7 at 1370 Hz, while the level falls only from 1.0 to 0.91.
Buf Bass(Rng& rng, double hz, double secs, double vel) {
  Buf b(kRate, size_t((secs + 0.15) * kRate));
  Osc a, s;
  a.phase = rng.Uni();
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The 3 ms attack is a factor of its own, so it also softens the start of a note short enough
    // to be released during it.
    double env = (t < secs ? 1.0 : std::exp(-(t - secs) / 0.03)) * std::min(1.0, t / 0.003);
    double cut = 250 + 1600 * std::exp(-t / 0.07) * vel;
    double v = a.Saw(hz, kRate) * 0.6 + s.Square(hz * 0.5, kRate) * 0.4;
    b.l[i] = float(f.Lp(v, cut, 1.2, kRate) * env * (0.7 + 0.3 * vel));
  }
  return b;
}

// The held length sets the size of the buffer but not the envelope: the note decays at its own
// pace however long it is written.
Buf Pluck(Rng& rng, double hz, double secs, double vel) {
  Buf b(kRate, size_t((secs + 0.3) * kRate));
  Osc a, c;
  a.phase = rng.Uni();
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = ExpDecay(t, 0.18) * std::min(1.0, t / 0.002);
    // The filter falls from 4000 towards 500 Hz much faster than the level does, which makes the
    // bright pick at the front.
    double cut = 500 + 3500 * std::exp(-t / 0.05);
    double v = a.Saw(hz, kRate) + c.Square(hz * 1.003, kRate, 0.3) * 0.5;
    b.l[i] = float(f.Lp(v, cut, 1.5, kRate) * env * vel * 0.6);
  }
  return b;
}

Buf Lead(Rng& rng, double hz, double secs, double vel) {
  Buf b(kRate, size_t((secs + 0.2) * kRate));
  Osc a, c;
  a.phase = rng.Uni();
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = (t < secs ? 1.0 : std::exp(-(t - secs) / 0.05)) * std::min(1.0, t / 0.01) * (0.8 + 0.2 * ExpDecay(t, 0.2));
    // The vibrato grows over the first 0.3 s, so short notes stay nearly straight. Both
    // oscillators follow it, which keeps their detuning constant.
    double vib = 1.0 + 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.3);
    double v = a.Square(hz * vib, kRate, 0.3) * 0.6 + c.Saw(hz * vib * 1.004, kRate) * 0.4;
    b.l[i] = float(f.Lp(v, 2400, 0.9, kRate) * env * vel * 0.5);
  }
  return b;
}

// Two saws 0.4% either side of the pitch beat against each other, and a third at half level adds
// the octave below.
Buf Brass(Rng& rng, double hz, double secs, double vel) {
  Buf b(kRate, size_t((secs + 0.3) * kRate));
  Osc o[3];
  for (Osc& x : o) x.phase = rng.Uni();
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = (t < secs ? 1.0 : std::exp(-(t - secs) / 0.08)) * std::min(1.0, t / 0.015);
    // The filter opens over 60 ms and closes again more slowly, giving the swell of a blown note.
    // It peaks near 2550 Hz at 0.06 s.
    double cut = 400 + 2500 * std::min(1.0, t / 0.06) * std::exp(-t / 0.4);
    double v = o[0].Saw(hz * 0.996, kRate) + o[1].Saw(hz * 1.004, kRate) + 0.5 * o[2].Saw(hz * 0.5, kRate);
    b.l[i] = float(f.Lp(v, cut, 0.9, kRate) * env * vel * 0.3);
  }
  return b;
}

Buf Chug(Rng& rng, double hz, double secs, double vel) {
  // A palm-muted power chord through a fuzz: root, fifth and octave.
  Buf b(kRate, size_t((secs + 0.1) * kRate));
  Osc o[4];
  for (Osc& x : o) x.phase = rng.Uni();
  Svf f, pre;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // The release carries on from the level the decay had reached at `secs`; starting it from 1.0
    // would make a click at the end of the note.
    double env = (t < secs ? ExpDecay(t, 0.25) : ExpDecay(secs, 0.25) * std::exp(-(t - secs) / 0.02)) * std::min(1.0, t / 0.002);
    // 1.4983 is seven equal-tempered semitones, the fifth. The fourth saw doubles the root
    // slightly sharp, so the chord beats.
    double v = o[0].Saw(hz, kRate) + o[1].Saw(hz * 1.4983, kRate) * 0.8 + o[2].Saw(hz * 2.0, kRate) * 0.6 +
               o[3].Saw(hz * 1.006, kRate) * 0.5;
    // This filter sits before the saturation, so velocity changes how much treble is distorted and
    // not just the loudness: the cutoff is 3500 Hz at velocity 1.0 and 2700 Hz at 0.6.
    v = pre.Lp(v, 1500 + 2000 * vel, 0.7, kRate);
    // The sum of four saws is pushed well into tanh, which flattens it within -1..1. The filter
    // that follows takes the edge off the new harmonics.
    v = std::tanh(v * 4.0);
    b.l[i] = float(f.Lp(v, 2800, 0.8, kRate) * env * vel * 0.35);
  }
  return b;
}

Buf Strings(Rng& rng, double hz, double secs, double vel) {
  // Short tremolo bow strokes: bright saws through a body band.
  Buf b(kRate, size_t((secs + 0.05) * kRate));
  Osc o[3];
  for (Osc& x : o) x.phase = rng.Uni();
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = Gate(t, secs, 0.012, 0.03);
    // Three saws within half a percent of the same pitch stand for several players; their random
    // phases differ from stroke to stroke.
    double v = o[0].Saw(hz, kRate) + o[1].Saw(hz * 1.005, kRate) + o[2].Saw(hz * 0.995, kRate);
    b.l[i] = float(f.Bp(v, 1800, 0.6, kRate) * env * vel * 0.3);
  }
  return b;
}

Buf Piano(Rng&, double hz, double secs, double vel) {
  // An electric piano: FM tine and bar.
  double len = secs + 1.2;
  Buf b(kRate, size_t(len * kRate));
  double pc = 0, pm = 0, pt = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double damp = t < secs ? 1.0 : std::exp(-(t - secs) / 0.25);
    pm += hz / kRate;
    pt += hz * 14.0 / kRate;
    // Two modulators share the carrier. The one at the note's pitch settles from a
    // velocity-dependent depth to 0.2, so hard notes start brighter, and the one at 14 times the
    // pitch dies within a few hundredths of a second as the strike.
    double mod = std::sin(kTau * pm) * (1.2 * vel * ExpDecay(t, 0.6) + 0.2) + std::sin(kTau * pt) * 0.3 * ExpDecay(t, 0.02);
    pc += hz / kRate;
    double v = std::sin(kTau * pc + mod) * ExpDecay(t, 1.4) * damp * std::min(1.0, t / 0.002);
    b.l[i] = float(v * vel * 0.5);
  }
  return b;
}

// Sings one note as a track of four vowel frames and lets SpeakTrack render it. The vibrato rate
// and the first vowel are drawn for each note, so the voices of a chord do not move as one.
Buf Choir(Rng& rng, double hz, double secs, double vel) {
  VoiceStyle st;
  st.vibratoHz = 5.0 + rng.Uni();
  st.vibratoDepth = 0.25;
  st.jitter = 0.006;
  st.openQuotient = 0.65;
  st.formantScale = hz > 300 ? 1.15 : 1.0;
  std::vector<VoiceFrame> tr;
  const char* v = rng.Uni() < 0.5 ? "aa" : "ao";
  tr.push_back(Vowel(v, 0, hz, 0));
  // Taking 40% of short notes keeps the frames in time order: a 0.5 s note puts this one at 0.2 s,
  // ahead of the frame at `secs`.
  tr.push_back(Vowel(v, std::min(0.5, secs * 0.4), hz, 1));
  tr.push_back(Vowel("ah", secs, hz, 1));
  tr.push_back(Vowel("uh", secs + 0.5, hz, 0));
  for (auto& f : tr) f.ah = 0.15;
  Buf b = SpeakTrack(tr, st, rng, kRate);
  // Pitch and vowel change how loud the rendered voice is, so the level is set from the result and
  // not from the frames.
  Normalize(b, 0.3 * vel);
  return b;
}

// --- drums ---

Buf Kick(Rng& rng, double, double, double vel) {
  // The buffer sets the length of the drum: the thump alone would run for about 8 * 0.16 = 1.28 s
  // and is cut at 0.4 s.
  Buf b(kRate, size_t(0.4 * kRate));
  AddThump(b, 0.0, 160, 48, 0.03, 0.16, 1.0 * vel);
  AddClick(b, rng, 0.0, 2500, 1.5, 0.002, 0.25 * vel);
  return b;
}
Buf Snare(Rng& rng, double, double, double vel) {
  Buf b(kRate, size_t(0.35 * kRate));
  AddNoiseBurst(b, rng, 0.0, 0.001, 0.08, 1200, 9000, 0.8 * vel);
  AddThump(b, 0.0, 260, 180, 0.02, 0.05, 0.6 * vel);
  return b;
}
Buf Hat(Rng& rng, double, double secs, double vel) {
  // The written length chooses between open and closed. At 105 bpm half a beat is 0.286 s and
  // gives the long open hat; a tenth of a beat is 0.057 s and gives the short closed one.
  Buf b(kRate, size_t((secs > 0.2 ? 0.5 : 0.12) * kRate));
  double tau = secs > 0.2 ? 0.12 : 0.025;
  AddNoiseBurst(b, rng, 0.0, 0.0005, tau, 7000, 11000, 0.5 * vel);
  AddFm(b, 0.0, 4100, 1.48, 3.0, tau * 0.6, 0.08 * vel);
  return b;
}
Buf Tom(Rng& rng, double hz, double, double vel) {
  Buf b(kRate, size_t(0.5 * kRate));
  // The pitch starts a fifth above the note and drops onto it, so the drum is tuned by its note,
  // unlike the kick and the snare.
  AddThump(b, 0.0, hz * 1.5, hz, 0.04, 0.2, 0.9 * vel);
  AddNoiseBurst(b, rng, 0.0, 0.001, 0.03, 300, 3000, 0.3 * vel);
  return b;
}
Buf Crash(Rng& rng, double, double, double vel) {
  Buf b(kRate, size_t(2.0 * kRate));
  // The length is given because the default, 0.002 + 7 * 0.5 = 3.5 s, would run well past the
  // two-second buffer.
  AddNoiseBurst(b, rng, 0.0, 0.002, 0.5, 3500, 11000, 0.5 * vel, 2.0);
  for (int k = 0; k < 6; ++k) AddFm(b, 0.0, rng.Range(3000, 7000), rng.Range(1.3, 2.7), 2.0, 0.4, 0.04 * vel);
  return b;
}
Buf Shaker(Rng& rng, double, double, double vel) {
  Buf b(kRate, size_t(0.08 * kRate));
  AddNoiseBurst(b, rng, 0.0, 0.008, 0.015, 4500, 10000, 0.35 * vel);
  return b;
}
Buf Hit(Rng& rng, double hz, double secs, double vel) {
  // An orchestral hit: brass chord, a low boom and a noise splash.
  Buf b = Brass(rng, hz, secs, vel);
  AddThump(b, 0.0, 90, 45, 0.05, 0.3, 0.6 * vel);
  AddNoiseBurst(b, rng, 0.0, 0.002, 0.15, 500, 6000, 0.3 * vel);
  return b;
}

// --- the score ---

// One chord per bar; the last element of each chord is its bass root.
struct Chord {
  std::vector<int> tones;  // middle register
  int root;                // bass register
};
// The parts below count on eight chords of three tones: they index the tones 0 to 2 directly and
// the bars up to 7. The static is built once, even if several threads ask for it, and the returned
// reference stays valid.
const std::vector<Chord>& Progression() {
  static const std::vector<Chord> p = {
      {{62, 65, 69}, 38},  // Dm
      {{58, 62, 65}, 34},  // Bb
      {{57, 60, 65}, 41},  // F
      {{55, 60, 64}, 36},  // C
      {{62, 65, 69}, 38},  // Dm
      {{58, 62, 65}, 34},  // Bb
      {{55, 58, 62}, 43},  // Gm
      {{57, 61, 64}, 45},  // A
  };
  return p;
}

// The tune over the eight bars (beat within its bar, length, note).
struct Tune {
  int bar;
  double beat, len;
  int midi;
};
// Shared by the game loop and the credits, which add their own bar offsets. The lengths in each
// bar add up to four beats, so the tune has no rests.
const std::vector<Tune>& Melody() {
  static const std::vector<Tune> m = {
      {0, 0, 1, 69}, {0, 1, 1, 74}, {0, 2, 0.5, 76}, {0, 2.5, 1.5, 77},
      {1, 0, 1, 76}, {1, 1, 1, 74}, {1, 2, 2, 77},
      {2, 0, 1, 72}, {2, 1, 1, 69}, {2, 2, 1, 72}, {2, 3, 1, 77},
      {3, 0, 1.5, 76}, {3, 1.5, 0.5, 74}, {3, 2, 1, 72}, {3, 3, 1, 67},
      {4, 0, 1, 69}, {4, 1, 1, 74}, {4, 2, 0.5, 76}, {4, 2.5, 1.5, 77},
      {5, 0, 1, 79}, {5, 1, 1, 77}, {5, 2, 2, 74},
      {6, 0, 1, 70}, {6, 1, 1, 74}, {6, 2, 1, 79}, {6, 3, 1, 77},
      {7, 0, 2, 76}, {7, 2, 1, 73}, {7, 3, 1, 69},
  };
  return m;
}

// The game layers must all come from the same beats and tempo, since they are summed frame by
// frame later: 32 * 12600 = 403200 frames, about 18.3 s.
Buf NewLayer(double beats, const Tempo& tp) {
  return Buf(kRate, size_t(std::lround(beats * tp.BeatFrames())), true);
}

void Space(Buf& b, double size, double wet) {
  ReverbParams rp;
  rp.size = size;
  rp.damp = 0.45;
  rp.wet = wet;
  Reverb(b, rp, true);
}

// A ping-pong echo with wrap-around.
void EchoLoop(Buf& b, double delayFrames, double fb, double wet) {
  size_t n = b.size();
  std::vector<float> l(b.l), r(b.r);
  long d = long(delayFrames);
  // The first pass starts with the dry tail of the loop behind frame 0. The second starts from the
  // first one's result, so that repeats from the end of the loop are heard at its beginning.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      // Adding n before subtracting keeps the unsigned index from going below zero: with n = 10, d
      // = 3 and i = 1 it gives 8.
      size_t j = (i + n - size_t(d) % n) % n;
      // Each side takes its echo from the other one, so repeats alternate between left and right,
      // `fb` times weaker at every step.
      float nl = float(b.l[i] + r[j] * fb);
      float nr = float(b.r[i] + l[j] * fb);
      l[i] = nl;
      r[i] = nr;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // l minus the dry signal is just the echoes, so the dry part keeps its full level and `wet`
    // scales the repeats.
    b.l[i] = float(b.l[i] + (l[i] - b.l[i]) * wet);
    b.r[i] = float(b.r[i] + (r[i] - b.r[i]) * wet);
  }
}

// Builds the nine layers in parallel, balances them against each other and then scales them all by
// one gain. Every maker has a generator seeded by its own name, so the threads cannot affect each
// other's random draws, and changing one layer leaves the others' notes alone.
std::vector<Sound> GameMusic() {
  const Tempo tp{105};
  const int bars = 8;
  const double beats = bars * 4;
  const auto& prog = Progression();
  std::vector<std::function<Buf()>> makers(9);

  makers[0] = [&]() {  // the quiet base: pad chords and a deep drone
    Rng rng("beat1");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> pad, sub;
    for (int k = 0; k < bars; ++k) {
      for (int tone : prog[k].tones) pad.push_back({k * 4.0, 4.0, double(tone), 0.8});
      // Drops the root an octave unless it already lies below 36: D goes from 38 to 26, while B
      // flat stays at 34. The drone thus stays between 24 and 34.
      sub.push_back({k * 4.0, 4.0, double(prog[k].root - 12 + (prog[k].root < 36 ? 12 : 0)), 0.5});
    }
    Lay(b, tp, pad, Pad, rng, 0.5);
    Lay(b, tp, sub, Sub, rng, 0.45);
    Space(b, 0.9, 0.35);
    return b;
  };
  makers[1] = [&]() {  // bass in eighths and a soft kick on one and three
    Rng rng("beat2");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> bass, kick;
    // Semitones above the bar's root, one per eighth: octaves off the beat and a fifth at the end
    // that leads to the next bar.
    static const int kPattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int k = 0; k < bars; ++k) {
      for (int e = 0; e < 8; ++e)
        bass.push_back({k * 4.0 + e * 0.5, 0.42, double(prog[k].root + kPattern[e]), e % 2 ? 0.7 : 1.0});
      kick.push_back({k * 4.0, 0.5, 0, 0.8});
      kick.push_back({k * 4.0 + 2, 0.5, 0, 0.7});
    }
    Lay(b, tp, bass, Bass, rng, 0.45);
    Lay(b, tp, kick, Kick, rng, 0.6);
    Space(b, 0.3, 0.08);
    return b;
  };
  makers[2] = [&]() {  // arpeggio in sixteenths with a dotted-eighth echo
    Rng rng("beat3");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> arp;
    static const int kOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int k = 0; k < bars; ++k) {
      const auto& t = prog[k].tones;
      // The chord an octave up, with its first tone again on top. D minor gives 74, 77, 81, 86,
      // and kOrder walks them up and down as 74 77 81 86 81 77 74 77, twice a bar.
      int up[4] = {t[0] + 12, t[1] + 12, t[2] + 12, t[0] + 24};
      for (int s = 0; s < 16; ++s) arp.push_back({k * 4.0 + s * 0.25, 0.2, double(up[kOrder[s % 8]]), s % 4 == 0 ? 1.0 : 0.7});
    }
    Lay(b, tp, arp, Pluck, rng, 0.35, 0.2);
    // The delay is taken from the tempo, 0.75 * 12600 = 9450 frames, so the repeats fall on the
    // sixteenth grid between the notes.
    EchoLoop(b, tp.BeatFrames() * 0.75, 0.4, 0.5);
    Space(b, 0.5, 0.15);
    return b;
  };
  makers[3] = [&]() {  // the tune
    Rng rng("beat4");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> tune;
    // Notes are held for nine tenths of their length, which separates repeated or neighbouring
    // tones.
    for (const Tune& m : Melody()) tune.push_back({m.bar * 4.0 + m.beat, m.len * 0.9, double(m.midi), 0.9});
    Lay(b, tp, tune, Lead, rng, 0.4, -0.15);
    EchoLoop(b, tp.BeatFrames() * 0.5, 0.3, 0.35);
    Space(b, 0.6, 0.2);
    return b;
  };
  makers[4] = [&]() {  // orchestral hits and a tom fill
    Rng rng("beat5");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> hits, toms;
    // Bars are taken in pairs: a strong hit on the first downbeat, then the next bar's chord at
    // 5.5, one and a half beats into that bar. An odd number of bars would read past the
    // progression.
    for (int k = 0; k < bars; k += 2) {
      for (int tone : prog[k].tones) hits.push_back({k * 4.0, 0.6, double(tone - 12), 1.0});
      for (int tone : prog[k + 1].tones) hits.push_back({k * 4.0 + 5.5, 0.4, double(tone - 12), 0.8});
    }
    // Beats within the last bar, which starts at beat 28. The strokes get closer and the drums
    // lower, driving into the loop's restart; the two at bar 3 mark its middle in the same way.
    static const double kFill[6] = {2.0, 2.5, 3.0, 3.25, 3.5, 3.75};
    static const int kTom[6] = {50, 50, 45, 45, 40, 40};
    for (int i = 0; i < 6; ++i) toms.push_back({28.0 + kFill[i], 0.25, double(kTom[i]), 0.9});
    toms.push_back({12.0 + 3.0, 0.25, 45, 0.8});
    toms.push_back({12.0 + 3.5, 0.25, 40, 0.9});
    Lay(b, tp, hits, Hit, rng, 0.35);
    Lay(b, tp, toms, [](Rng& r, double hz, double s, double v) { return Tom(r, hz, s, v); }, rng, 0.5);
    Space(b, 0.8, 0.3);
    return b;
  };
  makers[5] = [&]() {  // the drum kit
    Rng rng("beat6");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> kick, snare, hat, open, crash;
    for (int k = 0; k < bars; ++k) {
      double o = k * 4.0;
      kick.push_back({o, 0.5, 0, 1.0});
      kick.push_back({o + 1.5, 0.5, 0, 0.8});
      kick.push_back({o + 2.0, 0.5, 0, 1.0});
      // An extra sixteenth before the bar line in every second bar, so the pattern is two bars
      // long.
      if (k % 2) kick.push_back({o + 3.75, 0.25, 0, 0.6});
      snare.push_back({o + 1, 0.5, 0, 1.0});
      snare.push_back({o + 3, 0.5, 0, 1.0});
      for (int e = 0; e < 8; ++e) {
        if (e == 7) open.push_back({o + 3.5, 0.5, 0, 0.7});
        else hat.push_back({o + e * 0.5, 0.1, 0, e % 2 ? 0.6 : 0.9});
      }
    }
    crash.push_back({0, 1, 0, 0.8});
    Lay(b, tp, kick, Kick, rng, 0.8);
    Lay(b, tp, snare, Snare, rng, 0.55);
    Lay(b, tp, hat, Hat, rng, 0.35, 0.3);
    Lay(b, tp, open, Hat, rng, 0.3, 0.3);
    Lay(b, tp, crash, Crash, rng, 0.4, -0.3);
    Space(b, 0.4, 0.12);
    return b;
  };
  makers[6] = [&]() {  // driving power chords
    Rng rng("beat7");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> chug;
    // Grouped as three, three and two eighths. The full accents ring for 0.45 of a beat and the
    // others are choked at 0.22.
    static const double kAccent[8] = {1.0, 0.6, 0.6, 1.0, 0.6, 0.6, 1.0, 0.7};
    for (int k = 0; k < bars; ++k) {
      int root = prog[k].root + 12;
      for (int e = 0; e < 8; ++e) chug.push_back({k * 4.0 + e * 0.5, kAccent[e] > 0.9 ? 0.45 : 0.22, double(root), kAccent[e]});
    }
    Lay(b, tp, chug, Chug, rng, 0.4, -0.25);
    Space(b, 0.35, 0.1);
    return b;
  };
  makers[7] = [&]() {  // the build: tremolo strings and a shaker
    Rng rng("beat8");
    Buf b = NewLayer(beats, tp);
    std::vector<Note> str, shk;
    for (int k = 0; k < bars; ++k) {
      const auto& t = prog[k].tones;
      for (int s = 0; s < 16; ++s) {
        double o = k * 4.0 + s * 0.25;
        // The comparison counts as 0 or 1, so the first sixteenth of each beat gets 1.0 and the
        // rest 0.7.
        str.push_back({o, 0.22, double(t[2] + 12), 0.7 + 0.3 * (s % 4 == 0)});
        str.push_back({o, 0.22, double(t[0] + 12), 0.5});
        shk.push_back({o, 0.1, 0, s % 2 ? 0.6 : 1.0});
      }
    }
    Lay(b, tp, str, Strings, rng, 0.3, 0.25);
    Lay(b, tp, shk, Shaker, rng, 0.4, -0.2);
    Space(b, 0.6, 0.2);
    return b;
  };
  makers[8] = [&]() {  // a dark choir over the chords
    Rng rng("beat9");
    Buf b = NewLayer(beats, tp);
    // The chord an octave down, entering slightly late and held for 3.8 beats, so the voices'
    // fades overlap at the bar lines.
    std::vector<Note> ch;
    for (int k = 0; k < bars; ++k)
      for (int tone : prog[k].tones) ch.push_back({k * 4.0 + 0.05, 3.8, double(tone - 12), 1.0});
    Lay(b, tp, ch, Choir, rng, 0.5);
    Space(b, 0.95, 0.45);
    return b;
  };

  std::vector<Buf> layers(9);
  std::vector<std::thread> th;
  // The vector already has its nine slots and each thread fills its own, so no lock is needed. `i`
  // is copied because the loop goes on changing it; the rest is borrowed by reference and outlives
  // the threads, as they are joined before the function returns.
  for (int i = 0; i < 9; ++i) th.emplace_back([&, i] { layers[i] = makers[i](); });
  for (auto& t : th) t.join();

  // The relative balance of the layers, then one gain for all so that even every layer at full
  // volume together stays inside the range.
  static const double kLevel[9] = {0.9, 1.0, 0.55, 0.6, 0.7, 0.9, 0.55, 0.5, 0.55};
  for (int i = 0; i < 9; ++i) {
    double rms = 0;
    // Reads both channels, which holds because NewLayer makes stereo buffers.
    for (size_t j = 0; j < layers[i].size(); ++j) rms += layers[i].l[j] * layers[i].l[j] + layers[i].r[j] * layers[i].r[j];
    rms = std::sqrt(rms / (2.0 * layers[i].size()));
    // Brings the layer to a fixed loudness whatever its instruments gave. With a level of 0.9 and
    // a measured 0.05 the gain is 1.8 and the result 0.09. A silent layer is left alone, as it
    // would divide by zero.
    if (rms > 0) Gain(layers[i], kLevel[i] * 0.1 / rms);
  }
  Buf sum = layers[0];
  for (int i = 1; i < 9; ++i) MixInto(sum, layers[i], 0);
  // One factor for all nine keeps the balance just set; normalising the layers one by one would
  // undo it. The floor guards against a silent sum.
  double g = 0.95 / std::max(Peak(sum), 1e-9);
  std::vector<Sound> out;
  for (int i = 0; i < 9; ++i) {
    Gain(layers[i], g);
    out.push_back({"beat" + std::to_string(i + 1), std::move(layers[i])});
  }
  return out;
}

// The credits: the same progression, slower, as a piece with an intro, the tune on the piano,
// a fuller second half and an ending that leads back into the start.
std::vector<Sound> CreditsMusic() {
  const Tempo tp{84};
  const int bars = 22;
  const double beats = bars * 4;
  const auto& prog = Progression();
  // Bars 0 and 1 hold the first chord, bars 2 to 17 play the progression twice, and the last four
  // use D minor, B flat, G minor and A. Bar 12, for example, gives (12 - 2) % 8 = 2, the F chord.
  auto chordAt = [&](int bar) -> const Chord& {
    if (bar < 2) return prog[0];
    if (bar < 18) return prog[(bar - 2) % 8];
    static const int kEnd[4] = {0, 1, 6, 7};
    return prog[kEnd[bar - 18]];
  };
  // One generator serves the whole piece, so adding notes to a part changes the random draws of
  // the parts laid after it.
  Rng rng("vorn");
  Buf b = NewLayer(beats, tp);
  std::vector<Note> pad, sub, piano, bass, strings, choir, kick, snare, hat;
  for (int k = 0; k < bars; ++k) {
    const Chord& c = chordAt(k);
    double o = k * 4.0;
    for (int tone : c.tones) pad.push_back({o, 4.0, double(tone), 0.7});
    sub.push_back({o, 4.0, double(c.root - 12 + (c.root < 36 ? 12 : 0)), 0.5});
    // The second pass through the progression, where the strings, choir and drums join in.
    bool second = k >= 10 && k < 18;
    if (k >= 2) {
      for (int e = 0; e < 4; ++e) bass.push_back({o + e, 0.9, double(c.root + (e == 2 ? 7 : 0)), 0.6});
      // Broken chords on the piano's lower hand.
      for (int e = 0; e < 8; ++e) piano.push_back({o + e * 0.5, 0.5, double(c.tones[e % 3] - (e < 4 ? 0 : 12)), 0.35});
    }
    if (second) {
      for (int tone : c.tones) strings.push_back({o, 4.0, double(tone + 12), 0.5});
      for (int tone : c.tones) choir.push_back({o + 0.05, 3.8, double(tone - 12), 0.7});
      kick.push_back({o, 0.5, 0, 0.7});
      kick.push_back({o + 2.5, 0.5, 0, 0.5});
      snare.push_back({o + 1, 0.5, 0, 0.5});
      snare.push_back({o + 3, 0.5, 0, 0.5});
      for (int e = 0; e < 8; ++e) hat.push_back({o + e * 0.5, 0.1, 0, e % 2 ? 0.4 : 0.6});
    }
  }
  // The tune: in the first half on the piano, in the second an octave higher.
  for (const Tune& m : Melody()) {
    // The offsets 2 and 10 are the bars where chordAt starts its two passes, so each bar of the
    // tune meets its own chord. They must move together.
    piano.push_back({(2 + m.bar) * 4.0 + m.beat, m.len, double(m.midi), 0.8});
    piano.push_back({(10 + m.bar) * 4.0 + m.beat, m.len, double(m.midi + 12), 0.7});
  }
  // The ending's tune: the first phrase, slowing.
  piano.push_back({18 * 4.0, 2, 69, 0.7});
  piano.push_back({18 * 4.0 + 2, 2, 74, 0.7});
  piano.push_back({19 * 4.0, 4, 77, 0.6});
  piano.push_back({20 * 4.0, 2, 74, 0.6});
  piano.push_back({20 * 4.0 + 2, 2, 70, 0.6});
  // 73 is the third of the closing A chord, a semitone below D, so it pulls back to the D minor of
  // the first bar when the piece loops.
  piano.push_back({21 * 4.0, 4, 73, 0.5});

  auto padLong = [](Rng& r, double hz, double s, double v) { return Pad(r, hz, s, v); };
  Lay(b, tp, pad, padLong, rng, 0.35);
  Lay(b, tp, sub, Sub, rng, 0.35);
  Lay(b, tp, bass, Bass, rng, 0.25);
  Lay(b, tp, piano, Piano, rng, 0.45, 0.1);
  Lay(b, tp, strings, [](Rng& r, double hz, double s, double v) { return Pad(r, hz, s, v); }, rng, 0.25, -0.2);
  Lay(b, tp, choir, Choir, rng, 0.4);
  Lay(b, tp, kick, Kick, rng, 0.5);
  Lay(b, tp, snare, Snare, rng, 0.3);
  Lay(b, tp, hat, Hat, rng, 0.18, 0.3);
  Space(b, 0.9, 0.3);
  // Done after the reverb, which changes the peak. This piece has no partner layers to stay in
  // balance with, so it can be scaled by itself.
  Normalize(b, 0.9);
  std::vector<Sound> out;
  out.push_back({"vorn", std::move(b)});
  return out;
}

}  // namespace

// The nine layers form one job because their common gain needs all of them. The names listed here
// must match those GameMusic gives its sounds, as main reports a sound that its job does not name.
void AddMusic(std::vector<Job>& jobs) {
  jobs.push_back({{"vorn"}, CreditsMusic});
  std::vector<std::string> beats;
  for (int i = 1; i <= 9; ++i) beats.push_back("beat" + std::to_string(i));
  jobs.push_back({beats, GameMusic});
}

}  // namespace sfx
