// Every voice: the dead and the dying, the infected, SWAT shouts, dogs, the banshee, the
// sprites and the news anchors. All of them come out of the formant voice of voice.h.
#include <cstdio>

#include "kit.h"
#include "voice.h"

namespace sfx {

namespace {

// Used by every sound here except News, which runs at 44100.
constexpr int kRate = 22050;

Buf Finish(Buf b, double peak, double fadeOut = 0.05) { return FinishOneShot(std::move(b), peak, 0.002, fadeOut); }

// Builds a track from (time, f0, vowel, voicing, aspiration) key points.
struct Key {
  double t, f0;
  const char* vowel;
  double av, ah;
};
// Makes one frame per key, so keys must be listed in time order. Frication stays at its default of
// 0, which leaves these voices with only the pulse and the breath.
std::vector<VoiceFrame> Track(const std::vector<Key>& keys) {
  std::vector<VoiceFrame> tr;
  for (const Key& k : keys) {
    VoiceFrame f = Vowel(k.vowel, k.t, k.f0, k.av);
    f.ah = k.ah;
    tr.push_back(f);
  }
  return tr;
}

void Room(Buf& b, double size, double wet) {
  ReverbParams rp;
  rp.size = size;
  rp.damp = 0.5;
  rp.wet = wet;
  Reverb(b, rp);
}

// Moan wraps its index at 7, so the length of this list and that number must change together.
const char* kMoanVowels[] = {"uh", "aa", "ao", "er", "ah", "uw", "ow"};

// A zombie's moan: a low, lax, growling voice drifting between dark vowels.
Buf Moan(Rng& rng, int k) {
  // Draws are taken from rng in code order, and SpeakTrack goes on with the same generator. Adding
  // or moving a draw changes everything that follows in the sound.
  double len = rng.Range(0.9, 1.7);
  double f0 = rng.Range(68, 98);
  std::vector<Key> keys;
  int parts = 3 + rng.Int(3);
  for (int i = 0; i <= parts; ++i) {
    double x = double(i) / parts;
    double t = x * len;
    // The arch peaks at x = 0.42 and is back at 0 by 0.83. The clamp holds it there, as the sine
    // would go negative beyond. With f0 80 the pitch moves between 68 and 92 Hz before the random
    // 6%.
    double shape = std::sin(kPi * std::min(1.0, x * 1.2));
    double pitch = f0 * (0.85 + 0.3 * shape + rng.Range(-0.06, 0.06));
    // The first and last keys are unvoiced, so the voice swells in and dies away instead of
    // starting at full level.
    double av = i == 0 || i == parts ? 0.0 : 0.6 + 0.4 * shape;
    // k shifts the starting vowel so that the moans differ, and the step of 3 moves each key well
    // along the list.
    keys.push_back({t, pitch, kMoanVowels[(k + i * 3 + rng.Int(2)) % 7], av, 0.25});
  }
  VoiceStyle st;
  st.growl = rng.Range(0.35, 0.7);
  st.rasp = rng.Range(0.2, 0.45);
  st.jitter = 0.03;
  st.shimmer = 0.2;
  st.openQuotient = 0.72;
  // Below 1 every formant sinks, as in a longer throat: at 0.9 the F1 of "aa" falls from 740 to
  // 666 Hz.
  st.formantScale = rng.Range(0.85, 0.95);
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  Drive(b, 2.0);
  Room(b, 0.3, 0.12);
  return Finish(b, 0.8);
}

// Zombie death cries: a gurgling fall, a choke and a long wheezing rattle.
Buf ZombieDeath(Rng& rng, int k) {
  VoiceStyle st;
  st.growl = 0.8;
  st.rasp = 0.6;
  st.jitter = 0.05;
  st.shimmer = 0.35;
  st.openQuotient = 0.7;
  st.formantScale = 0.9;
  std::vector<Key> keys;
  if (k == 0) {
    keys = {{0, 120, "aa", 0, 0.2}, {0.05, 125, "aa", 1, 0.2}, {0.4, 95, "ah", 0.9, 0.3},
            {0.9, 60, "uh", 0.6, 0.4}, {1.2, 45, "uh", 0, 0.2}};
  } else if (k == 1) {
    // The choke is the drop in voicing to 0.1 at 0.22 s, after which the voice returns at 0.6 and
    // sinks.
    keys = {{0, 140, "ae", 0, 0.3}, {0.03, 150, "ae", 1, 0.4}, {0.18, 130, "ah", 0.8, 0.4},
            {0.22, 110, "uh", 0.1, 0.5}, {0.35, 90, "uh", 0.6, 0.3}, {0.75, 55, "uw", 0.3, 0.3},
            {0.9, 50, "uw", 0, 0.1}};
  } else {
    // Breath climbs to 0.7 while voicing falls from 0.8 to 0.1, so the cry turns into a rattle of
    // air.
    keys = {{0, 100, "ao", 0, 0.4}, {0.1, 100, "ao", 0.8, 0.5}, {0.6, 80, "ah", 0.7, 0.6},
            {1.1, 60, "uh", 0.4, 0.7}, {1.5, 50, "uh", 0.1, 0.5}, {1.6, 50, "uh", 0, 0}};
  }
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  // The gurgle: a wet flutter over the voice.
  const double fs = kRate;
  OnePole lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    // g swings between 0.3 and 1, so the flutter alone does not cut the voice off. The slow noise
    // added to it keeps the flutter from sounding mechanical. Both multiply the voice and so add
    // nothing where it is silent.
    double g = 0.65 + 0.35 * std::sin(kTau * (22 + 6 * std::sin(kTau * 1.3 * t)) * t);
    b.l[i] = float(b.l[i] * (g + 0.2 * lp.Lp(rng.Gauss(), 30, fs)));
  }
  Drive(b, 2.0);
  Room(b, 0.3, 0.12);
  return Finish(b, 0.85);
}

// Infected: human throats gone wrong, pressed and rasping.
Buf InfectedVoice(Rng& rng, int k) {
  VoiceStyle st;
  st.growl = 0.4 + 0.15 * k;
  st.rasp = 0.6;
  st.jitter = 0.04;
  st.shimmer = 0.3;
  // The flow closes within 0.45 * 0.34 = 15% of the cycle, against 24% for the moans at 0.72. The
  // quicker closing gives the harder, brighter edge.
  st.openQuotient = 0.45;
  st.bright = 0.4;
  std::vector<Key> keys;
  if (k == 0) {  // a snarl
    keys = {{0, 120, "ae", 0, 0.6}, {0.08, 135, "ae", 0.9, 0.5}, {0.4, 150, "aa", 1, 0.4},
            {0.7, 110, "ah", 0.6, 0.5}, {0.8, 100, "ah", 0, 0.2}};
  } else if (k == 1) {  // a screech
    keys = {{0, 220, "ae", 0, 0.3}, {0.05, 260, "ae", 1, 0.3}, {0.35, 330, "eh", 1, 0.3},
            {0.6, 240, "ae", 0.8, 0.4}, {0.7, 220, "ae", 0, 0.1}};
  } else {  // a hissing growl
    // Breath starts above the voicing, 0.8 against 0.6, which makes the hiss; the growl itself
    // comes from the highest k, at 0.7.
    keys = {{0, 90, "er", 0, 0.8}, {0.15, 95, "er", 0.6, 0.8}, {0.6, 105, "aa", 0.9, 0.5},
            {0.9, 85, "uh", 0.4, 0.6}, {1.0, 80, "uh", 0, 0.3}};
  }
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  Drive(b, 1.5);
  Room(b, 0.3, 0.1);
  return Finish(b, 0.8);
}

// Infected dying: a strangled scream that breaks into a gurgle.
Buf InfectedDeath(Rng& rng, int k) {
  VoiceStyle st;
  st.growl = 0.3 + 0.1 * (k % 3);
  st.rasp = 0.5;
  st.jitter = 0.04;
  st.shimmer = 0.25;
  st.openQuotient = 0.5;
  st.bright = 0.4;
  // Each k raises the pitch by 25 Hz and, through len below, lengthens the cry by 0.12 s, so the
  // five deaths run from about 170 to 270 Hz and from 0.8 to 1.28 s.
  double f0 = 170 + 25 * k + rng.Range(-10, 10);
  const char* v1 = k % 2 ? "ae" : "aa";
  // For k from 0 to 4 the vowel pairs are aa/uh, ae/ah, aa/ah, ae/uh and aa/ah again. The repeated
  // pair still differs in pitch, growl and length.
  const char* v2 = k % 3 == 0 ? "uh" : "ah";
  double len = 0.8 + 0.12 * k;
  // All times but the 40 ms attack are fractions of len, so a longer cry stretches its fall and
  // not its onset.
  std::vector<Key> keys = {{0, f0 * 0.9, v1, 0, 0.3},
                           {0.04, f0, v1, 1, 0.3},
                           {len * 0.3, f0 * 1.25, v1, 1, 0.3},
                           {len * 0.65, f0 * 0.8, v2, 0.7, 0.4},
                           {len * 0.85, f0 * 0.45, "uh", 0.3, 0.5},
                           {len, f0 * 0.4, "uh", 0, 0.1}};
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  const double fs = kRate;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / fs;
    // The flutter covers only the falling part, from 55% of len. It scales the voice between 0.4
    // and 1, 27 times a second.
    if (t > len * 0.55) b.l[i] = float(b.l[i] * (0.7 + 0.3 * std::sin(kTau * 27 * t)));
  }
  Drive(b, 1.2);
  Room(b, 0.3, 0.1);
  return Finish(b, 0.85);
}

// A woman crying out, sobbing.
Buf FemaleCry(Rng& rng) {
  VoiceStyle st;
  // Above 1 the formants rise as in a shorter throat: the F1 of "aa" goes from 740 to about 873
  // Hz.
  st.formantScale = 1.18;
  st.jitter = 0.02;
  st.shimmer = 0.12;
  st.rasp = 0.15;
  st.openQuotient = 0.55;
  st.vibratoHz = 5.5;
  st.vibratoDepth = 0.5;
  // The sobs come from two dips in voicing to 0.1, at 0.78 s and 1.3 s, where the breath rises to
  // 0.6 and 0.5. They split the cry into three parts that each end lower.
  std::vector<Key> keys = {{0, 330, "ao", 0, 0.4}, {0.05, 360, "aa", 0.9, 0.3},
                           {0.4, 440, "aa", 1, 0.3},  {0.7, 380, "ah", 0.9, 0.35},
                           {0.78, 340, "uh", 0.1, 0.6}, {0.86, 420, "aa", 0.9, 0.3},
                           {1.2, 330, "ah", 0.8, 0.35}, {1.3, 300, "uh", 0.1, 0.5},
                           {1.38, 360, "aa", 0.7, 0.3}, {1.65, 260, "uh", 0, 0.2}};
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  Room(b, 0.35, 0.12);
  return Finish(b, 0.8);
}

// A man's death cry: four different ones.
Buf MaleDeath(Rng& rng, int k) {
  VoiceStyle st;
  st.jitter = 0.025;
  st.shimmer = 0.15;
  st.rasp = 0.25 + 0.05 * k;
  st.openQuotient = 0.5;
  st.bright = 0.6;
  std::vector<Key> keys;
  switch (k) {
    case 0:  // "aaargh"
      keys = {{0, 200, "aa", 0, 0.3}, {0.04, 220, "aa", 1, 0.2}, {0.3, 250, "aa", 1, 0.2},
              {0.65, 170, "ah", 0.8, 0.3}, {0.9, 120, "uh", 0.4, 0.5}, {1.0, 110, "uh", 0, 0.2}};
      break;
    case 1:  // a hit grunt and a groan
      // Voicing falls to 0.05 at 0.16 s, which parts the grunt from the groan.
      keys = {{0, 180, "ah", 0, 0.4}, {0.02, 190, "ah", 1, 0.3}, {0.12, 160, "uh", 0.7, 0.3},
              {0.16, 150, "uh", 0.05, 0.4}, {0.3, 140, "uh", 0.7, 0.3}, {0.8, 95, "uh", 0.5, 0.4},
              {0.95, 90, "uh", 0, 0.2}};
      break;
    case 2:  // "noooo"
      // A quiet "uw" in the first 30 ms stands in for the n, as Track has no nasal damping. "ow"
      // gives only its opening shape here, so the closing "uw" keys have to supply the glide.
      keys = {{0, 190, "uw", 0, 0}, {0.03, 190, "uw", 0.35, 0}, {0.1, 200, "ao", 1, 0.1},
              {0.5, 230, "ow", 1, 0.1}, {0.9, 150, "uw", 0.7, 0.2}, {1.05, 130, "uw", 0, 0.1}};
      break;
    // Takes k = 3, the last of the four that AddVoiceSounds asks for.
    default:  // a high scream
      keys = {{0, 280, "ae", 0, 0.3}, {0.04, 320, "ae", 1, 0.2}, {0.35, 360, "ae", 1, 0.2},
              {0.7, 230, "aa", 0.8, 0.3}, {0.85, 160, "ah", 0.3, 0.4}, {0.95, 150, "ah", 0, 0.1}};
      break;
  }
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  Drive(b, 1.3);
  Room(b, 0.35, 0.12);
  return Finish(b, 0.85);
}

// A woman's death scream.
Buf FemaleDeath(Rng& rng, int k) {
  VoiceStyle st;
  st.formantScale = 1.2;
  st.jitter = 0.02;
  st.shimmer = 0.12;
  st.rasp = 0.2;
  st.openQuotient = 0.5;
  st.bright = 0.5;
  st.vibratoHz = 6;
  st.vibratoDepth = 0.3;
  std::vector<Key> keys;
  if (k == 0) {
    keys = {{0, 420, "ae", 0, 0.3}, {0.04, 470, "ae", 1, 0.2}, {0.35, 560, "aa", 1, 0.2},
            {0.8, 380, "aa", 0.8, 0.3}, {1.0, 300, "ah", 0.3, 0.4}, {1.1, 280, "ah", 0, 0.1}};
  } else {
    // A short catch at 0.26 s, with voicing down to 0.2, breaks the scream in two before the long
    // fall.
    keys = {{0, 380, "aa", 0, 0.3}, {0.03, 420, "aa", 1, 0.2}, {0.18, 460, "aa", 1, 0.2},
            {0.26, 400, "ah", 0.2, 0.4}, {0.34, 360, "ah", 0.9, 0.3}, {0.8, 250, "uh", 0.5, 0.4},
            {0.95, 230, "uh", 0, 0.1}};
  }
  Buf b = SpeakTrack(Track(keys), st, rng, kRate);
  Room(b, 0.35, 0.12);
  return Finish(b, 0.85);
}

// SWAT officers shouting orders through their masks.
Buf SwatShout(Rng& rng, int k) {
  // k indexes this list directly, so it must stay within 0 to 3. A new line also needs a higher
  // loop bound in AddVoiceSounds.
  static const char* kLines[] = {
      "f r iy:1.6 z",                         // Freeze!
      "g eh t _ d aw:1.4 n",                  // Get down!
      "d r aa p _ ih t",                      // Drop it!
      "m uw v:0.7 _ m uw:1.3 v",              // Move, move!
  };
  SpeechParams sp;
  sp.loud = 1.0;
  sp.speed = 0.9;
  double f0 = 150 + 12 * k;
  // For k = 0 the pitch goes 165, 187.5, 150, 120 Hz: a jump on the first word and then a drop, as
  // in an order. The times are output seconds and do not stretch with the speed of 0.9.
  sp.pitch = Curve({{0, f0 * 1.1}, {0.15, f0 * 1.25}, {0.5, f0}, {0.8, f0 * 0.8}});
  VoiceStyle st;
  st.openQuotient = 0.45;
  st.bright = 0.6;
  st.rasp = 0.2;
  st.jitter = 0.015;
  st.shimmer = 0.1;
  Buf voice = SpeakTrack(PhonemeTrack(kLines[k], sp), st, rng, kRate);
  // The extra 0.12 s gives the reverb space to ring after the last word.
  Buf b(kRate, voice.size() + size_t(0.12 * kRate));
  MixInto(b, voice, 0);
  // The mask: a band-limited, slightly boxy tone.
  Biquad hp(Biquad::kHigh, 250, 0.7, kRate), lp(Biquad::kLow, 3800, 0.7, kRate);
  Biquad box(Biquad::kPeak, 1100, 1.5, kRate, 6);
  // The filters carry state from sample to sample, so the samples must go through in order and
  // each shout needs its own set.
  for (float& v : b.l) v = float(box(lp(hp(v))));
  Drive(b, 2.0);
  Room(b, 0.3, 0.15);
  return Finish(b, 0.85);
}

// A dog's bark: a short, sharp, noisy voice with a high, falling pitch.
void AddBark(Buf& b, Rng& rng, double at, double f0, double len) {
  VoiceStyle st;
  st.formantScale = 1.35;
  st.rasp = 0.5;
  st.growl = 0.25;
  st.jitter = 0.03;
  st.openQuotient = 0.45;
  std::vector<VoiceFrame> tr;
  // The breath is there from the start while the voice jumps from 0 to full in 15 ms, which gives
  // the bark its sharp attack. With f0 520 the pitch goes 416, 572, 520, 364 Hz. len has to exceed
  // 30 ms, or the middle key would come before the attack.
  VoiceFrame a = Vowel("aa", 0, f0 * 0.8, 0);
  a.ah = 0.6;
  tr.push_back(a);
  VoiceFrame p = Vowel("aa", 0.015, f0 * 1.1, 1.0);
  p.ah = 0.6;
  tr.push_back(p);
  VoiceFrame m = Vowel("ah", len * 0.5, f0, 0.8);
  m.ah = 0.5;
  tr.push_back(m);
  VoiceFrame e = Vowel("uh", len, f0 * 0.7, 0);
  e.ah = 0.3;
  tr.push_back(e);
  // Rendered at the rate of b, so that the offset and the samples of both buffers agree.
  Buf bark = SpeakTrack(tr, st, rng, b.rate);
  MixInto(b, bark, long(at * b.rate));
}

Buf Dog(Rng& rng, int k) {
  // The later bark of either kind is over by about 0.63 s, which leaves the rest of the 0.9 s for
  // the reverb.
  Buf b(kRate, size_t(0.9 * kRate));
  if (k == 0) {
    AddBark(b, rng, 0.0, 520, 0.13);
    AddBark(b, rng, 0.26, 480, 0.15);
  } else {
    // A growl leading into one bark.
    VoiceStyle st;
    st.formantScale = 1.3;
    st.growl = 0.9;
    st.rasp = 0.7;
    st.openQuotient = 0.6;
    std::vector<Key> keys = {{0, 95, "er", 0, 0.3}, {0.08, 100, "er", 0.7, 0.4},
                             {0.35, 110, "uh", 0.8, 0.4}, {0.42, 100, "uh", 0, 0.2}};
    Buf growl = SpeakTrack(Track(keys), st, rng, kRate);
    MixInto(b, growl, 0, 0.6);
    // Starts at 0.42 s, just as the growl's last key reaches zero voicing.
    AddBark(b, rng, 0.42, 560, 0.16);
  }
  Room(b, 0.3, 0.12);
  return Finish(b, 0.85);
}

// The banshee's scream: several shrill throats, shaking, in a large space.
Buf Banshee(Rng& rng) {
  Buf b(kRate, size_t(2.2 * kRate));
  for (int v = 0; v < 3; ++v) {
    VoiceStyle st;
    st.formantScale = 1.35;
    st.vibratoHz = 6.5 + v * 0.7;
    st.vibratoDepth = 0.8;
    st.jitter = 0.02;
    st.rasp = 0.3;
    st.openQuotient = 0.4;
    st.bright = 0.5;
    // The three throats sit at 1, 1.03 and 1.06 times the pitch, start 20 ms apart and shake at
    // different rates, so they clash and do not merge into one voice. Their gains are 1, 1/2 and
    // 1/3.
    double d = 1.0 + 0.03 * v;
    std::vector<Key> keys = {{0, 700 * d, "ae", 0, 0.5}, {0.15, 900 * d, "ae", 0.9, 0.4},
                             {0.6, 1150 * d, "iy", 1, 0.3}, {1.2, 1000 * d, "ae", 0.9, 0.4},
                             {1.7, 650 * d, "aa", 0.3, 0.5}, {1.85, 600 * d, "aa", 0, 0.2}};
    Buf s = SpeakTrack(Track(keys), st, rng, kRate);
    MixInto(b, s, long(v * 0.02 * kRate), 1.0 / (1 + v));
  }
  // A thin whistle above the voices.
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    // Summing the frequency sample by sample keeps the sine unbroken while its pitch sways between
    // 2100 and 2500 Hz.
    ph += (2300 + 200 * std::sin(kTau * 5.5 * t)) / kRate;
    b.l[i] += float(std::sin(kTau * ph) * 0.06 * Bell(t, 0.1, 1.8));
  }
  Drive(b, 1.5);
  ReverbParams rp;
  rp.size = 0.85;
  rp.damp = 0.3;
  rp.wet = 0.35;
  Reverb(b, rp);
  return Finish(b, 0.85, 0.2);
}

// Sprites: tiny drifting things that giggle and chitter.
Buf Sprite(Rng& rng, int k) {
  // These are built directly from sine chirps, without the formant voice.
  Buf b(kRate, size_t(0.7 * kRate));
  int n = 4 + rng.Int(4);
  double t = 0.0;
  double base = 1400 + 350 * k;
  for (int i = 0; i < n; ++i) {
    double len = rng.Range(0.03, 0.07);
    double f0 = base * rng.Range(0.85, 1.25);
    // For k = 1 each chirp falls by 40%, otherwise it rises by 60%: one starting at 1400 Hz heads
    // for 2240.
    double rise = k == 1 ? -0.4 : 0.6;
    double ph = 0;
    long at = long(t * kRate);
    for (long j = 0; j < long(len * kRate); ++j) {
      double tt = double(j) / kRate;
      double x = tt / len;
      double f = f0 * (1.0 + rise * x) * (1.0 + 0.05 * std::sin(kTau * 40 * tt));
      ph += f / kRate;
      // The inner sine bends the phase at twice the pitch and so adds overtones. The half-sine
      // envelope is 0 at both ends of the chirp, which avoids clicks.
      double v = std::sin(kTau * ph + 0.8 * std::sin(kTau * ph * 2.0)) * std::sin(kPi * x);
      if (at + j < long(b.size())) b.l[at + j] += float(v * 0.5);
    }
    t += len + rng.Range(0.01, 0.06);
    // No chirp starts after 0.55 s, and the longest lasts 0.07 s, so all of them end by 0.62 s and
    // the reverb has the remainder of the buffer.
    if (t > 0.55) break;
  }
  ReverbParams rp;
  rp.size = 0.6;
  rp.damp = 0.2;
  rp.wet = 0.3;
  Reverb(b, rp);
  return Finish(b, 0.6, 0.1);
}

// The bloated creature: a chorus of deep groans bubbling inside one body.
Buf Bloated(Rng& rng, int k) {
  Buf b(kRate, size_t(1.8 * kRate));
  for (int v = 0; v < 3; ++v) {
    VoiceStyle st;
    st.formantScale = 0.78 + 0.05 * v;
    st.growl = 0.7;
    st.rasp = 0.5;
    st.jitter = 0.04;
    st.shimmer = 0.3;
    st.openQuotient = 0.75;
    double f0 = (55 + 9 * v + 6 * k) * rng.Range(0.95, 1.05);
    // Delays the middle keys of each voice so that the groans swell one after another. The last
    // key stays at 1.6 s, so this has to remain below 0.3 or the keys would fall out of order.
    double off = 0.08 * v;
    std::vector<Key> keys = {{0, f0, "uh", 0, 0.3}, {0.2 + off, f0 * 1.1, k ? "ao" : "aa", 0.9, 0.3},
                             {0.8 + off, f0 * 1.2, "uh", 1, 0.3}, {1.3 + off, f0 * 0.9, "uw", 0.6, 0.4},
                             {1.6, f0 * 0.8, "uw", 0, 0.2}};
    Buf s = SpeakTrack(Track(keys), st, rng, kRate);
    MixInto(b, s, 0, 1.0 / (1 + 0.5 * v));
  }
  // Bubbling.
  for (int i = 0; i < 25; ++i) {
    // Bubbles start between 0.1 and 1.5 s, inside the span of the groans, whose last key is at 1.6
    // s.
    double t = rng.Range(0.1, 1.5);
    AddFm(b, t, rng.Range(180, 420), 1.0, 0.5, rng.Range(0.01, 0.03), rng.Range(0.05, 0.15));
  }
  Room(b, 0.4, 0.12);
  return Finish(b, 0.85, 0.15);
}

// Real speech from the system's espeak-ng, when it is installed: mono 16-bit at its own rate.
// Returns an empty buffer when there is none (or it fails), so the caller falls back.
Buf Espeak(const std::string& voice, int wpm, const std::string& text) {
  std::string cmd = "espeak-ng -v " + voice + " -s " + std::to_string(wpm) + " -p 45 --stdout \"" + text +
                    "\" 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return Buf();
  std::vector<uint8_t> d;
  uint8_t chunk[65536];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, p)) > 0;) d.insert(d.end(), chunk, chunk + n);
  // popen starts a shell, so it succeeds even when the program is missing; that shows up only in
  // the exit status here. 44 bytes is the size of a plain WAV header, so anything shorter holds no
  // sound.
  if (pclose(p) != 0 || d.size() < 44) return Buf();
  // WAV numbers are little-endian, and joining them byte by byte gives the same result on any
  // machine.
  auto u32 = [&](size_t o) { return uint32_t(d[o]) | uint32_t(d[o + 1]) << 8 | uint32_t(d[o + 2]) << 16 | uint32_t(d[o + 3]) << 24; };
  auto u16 = [&](size_t o) { return uint16_t(d[o] | d[o + 1] << 8); };
  if (std::string(d.begin(), d.begin() + 4) != "RIFF") return Buf();
  int rate = 0, channels = 0, bits = 0;
  // Chunks begin after the 12 bytes of RIFF, size and WAVE. Each has a 4-byte name and a 4-byte
  // length before its content.
  for (size_t o = 12; o + 8 <= d.size();) {
    std::string id(d.begin() + long(o), d.begin() + long(o) + 4);
    uint32_t len = u32(o + 4);
    if (id == "fmt " && o + 24 <= d.size()) {
      channels = u16(o + 10);
      rate = int(u32(o + 12));
      bits = u16(o + 22);
    } else if (id == "data") {
      // Written as a stream, the chunk's length is a placeholder: take what is there.
      if (bits != 16 || channels != 1 || rate < 8000) return Buf();
      size_t n = (d.size() - o - 8) / 2;
      Buf b(rate, n);
      for (size_t i = 0; i < n; ++i) b.l[i] = float(int16_t(u16(o + 8 + 2 * i)) / 32768.0);
      return b;
    }
    if (len > d.size()) break;
    // Chunks are padded to an even length: one of 5 bytes moves the position by 8 + 5 + 1 = 14.
    o += 8 + len + (len & 1);
  }
  return Buf();
}

// Cuts the silence before and after speech.
Buf TrimSilence(const Buf& b, double floor) {
  // first starts at the buffer size to mean that nothing loud was found. Silent or empty input
  // then gives an empty buffer, which News takes as a sign to use its own voice.
  size_t first = b.size(), last = 0;
  for (size_t i = 0; i < b.size(); ++i)
    if (std::fabs(b.l[i]) > floor) {
      first = std::min(first, i);
      last = i;
    }
  Buf out(b.rate, 0);
  if (first >= b.size()) return out;
  out.l.assign(b.l.begin() + long(first), b.l.begin() + long(last) + 1);
  return out;
}

// A news anchor on a small television: speech through a tinny speaker, a little static.
Buf News(Rng& rng, int k) {
  const int rate = 44100;
  static const char* kText[] = {"Breaking news: the outbreak is spreading.", "Stay in your homes, do not go outside."};
  // The same lines for our own voice when the system has no speech synthesiser.
  static const char* kLines[] = {
      "b r ey k ih ng _ n uw:1.2 z _:1.5 dh ax _ aw t b r ey k _ ih z _ s p r eh d ih ng _",
      "s t ey _ ih n _ y ao r _ h ow m z _:1.6 d uw _ n aa t _ g ow _ aw t s ay d _",
  };
  double target = k == 0 ? 2.5 : 2.7;
  Buf voice = TrimSilence(Espeak(k == 0 ? "en-us+m3" : "en-us+f3", 185, kText[k]), 0.01);
  if (voice.size() > 0) {
    // The synthesiser picks its own rate, so its speech is brought to the rate of b before mixing.
    voice = Resample(voice, rate);
  } else {
    SpeechParams sp;
    sp.speed = 1.05;
    double f0 = k == 0 ? 118 : 205;
    sp.pitch = Curve({{0, f0 * 1.15}, {0.3, f0 * 1.25}, {0.8, f0 * 1.0}, {1.2, f0 * 1.1},
                      {1.7, f0 * 1.05}, {2.2, f0 * 0.85}, {2.8, f0 * 0.8}});
    VoiceStyle st;
    st.formantScale = k == 0 ? 1.0 : 1.16;
    st.jitter = 0.008;
    st.shimmer = 0.05;
    st.bright = 0.35;
    st.openQuotient = 0.55;
    voice = SpeakTrack(PhonemeTrack(kLines[k], sp), st, rng, rate);
  }
  Buf b(rate, size_t(target * rate));
  // Speech longer than the picture's window would be cut off by the next broadcast anyway.
  if (voice.size() > b.size() - size_t(0.1 * rate)) {
    // For the 2.5 s report the speech is held to 2.4 s. As it is mixed in at 0.05 s, it ends at
    // 2.45 s at the latest.
    voice.Resize(b.size() - size_t(0.1 * rate));
    Edges(voice, 0.0, 0.05);
  }
  MixInto(b, voice, long(0.05 * rate));
  Biquad hp(Biquad::kHigh, 300, 0.7, rate), lp(Biquad::kLow, 4500, 0.7, rate);
  Biquad cone(Biquad::kPeak, 1800, 1.2, rate, 5);
  // Levels the speech before the filters and Drive, so either source meets the distortion at a
  // similar strength. The second Normalize comes before the hiss and hum are added, which fixes
  // how loud they are against the speech.
  Normalize(b, 0.7);
  for (float& v : b.l) v = float(cone(lp(hp(v))));
  Drive(b, 1.5);
  Normalize(b, 0.8);
  // The set's own hiss and hum.
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    // Added after Drive and over the whole buffer, so the set is heard before and after the speech
    // too.
    ph += 60.0 / rate;
    b.l[i] += float(rng.Gauss() * 0.012 + std::sin(kTau * ph) * 0.01);
  }
  return Finish(b, 0.8, 0.05);
}

}  // namespace

void AddVoiceSounds(std::vector<Job>& jobs) {
  // There are eight moans but seven vowels, so the last shares its starting point with the first
  // and differs through the random draws.
  for (int k = 0; k < 8; ++k) {
    std::string stem = "zomv" + std::to_string(k + 1);
    jobs.push_back(One(stem, [k](Rng& r) { return Moan(r, k); }));
  }
  jobs.push_back(One("zdie", [](Rng& r) { return ZombieDeath(r, 0); }));
  jobs.push_back(One("zdie2", [](Rng& r) { return ZombieDeath(r, 1); }));
  jobs.push_back(One("zdie3", [](Rng& r) { return ZombieDeath(r, 2); }));
  // Here and in the loops below each job holds its own copy of k, so it does not depend on the
  // loop variable still being alive.
  for (int k = 0; k < 3; ++k)
    jobs.push_back(One("infect" + std::to_string(k + 1), [k](Rng& r) { return InfectedVoice(r, k); }));
  for (int k = 0; k < 5; ++k)
    jobs.push_back(One("idie" + std::to_string(k + 1), [k](Rng& r) { return InfectedDeath(r, k); }));
  jobs.push_back(One("fciv", FemaleCry));
  for (int k = 0; k < 4; ++k)
    jobs.push_back(One("die" + std::to_string(k + 1), [k](Rng& r) { return MaleDeath(r, k); }));
  for (int k = 0; k < 2; ++k)
    jobs.push_back(One("fdie" + std::to_string(k + 1), [k](Rng& r) { return FemaleDeath(r, k); }));
  for (int k = 0; k < 4; ++k)
    jobs.push_back(One("swatv" + std::to_string(k + 1), [k](Rng& r) { return SwatShout(r, k); }));
  for (int k = 0; k < 2; ++k)
    jobs.push_back(One("dog" + std::to_string(k + 1), [k](Rng& r) { return Dog(r, k); }));
  jobs.push_back(One("banshee", Banshee));
  for (int k = 0; k < 3; ++k)
    jobs.push_back(One("sprite" + std::to_string(k + 1), [k](Rng& r) { return Sprite(r, k); }));
  for (int k = 0; k < 2; ++k)
    jobs.push_back(One("zombies" + std::to_string(k + 1), [k](Rng& r) { return Bloated(r, k); }));
  // k picks the text, the phoneme line and the speaker in News, which has two of each.
  for (int k = 0; k < 2; ++k)
    jobs.push_back(One("news" + std::to_string(k + 1), [k](Rng& r) { return News(r, k); }));
}

}  // namespace sfx
