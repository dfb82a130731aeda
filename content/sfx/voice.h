// A small source-filter voice: a glottal pulse train (with jitter, breath and growl) through a
// cascade of formant resonators, plus a parallel frication branch. It speaks either from
// explicit parameter tracks (moans, screams, barks) or from a phoneme string (shouts, news).
#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

// The voice's parameters at one moment; tracks interpolate between them.
struct VoiceFrame {
  double t = 0;       // seconds
  double f0 = 110;    // pitch in Hz
  double f1 = 700, f2 = 1200, f3 = 2500, f4 = 3500;
  double b1 = 90, b2 = 110, b3 = 170, b4 = 250;  // bandwidths
  double av = 1.0;    // voicing amplitude
  double ah = 0.0;    // aspiration (breath through the formants)
  double af = 0.0;    // frication amplitude (parallel branch)
  double ff = 5000;   // frication centre
  double fq = 1.5;    // frication Q
};

struct VoiceStyle {
  double jitter = 0.01;    // random pitch wander (fraction)
  double shimmer = 0.05;   // random amplitude wander
  double growl = 0.0;      // period-doubling roughness 0..1
  double rasp = 0.0;       // fast random amplitude roughness 0..1
  double openQuotient = 0.6;  // lower is pressed, brighter
  double vibratoHz = 0.0, vibratoDepth = 0.0;  // depth in semitones
  double formantScale = 1.0;  // vocal tract length (1 male, ~1.17 female, ~0.8 giant)
  double bright = 0.0;        // pre-emphasis 0..1: the edge of a strained or shouting voice
};

// Renders a voice from a parameter track into a mono buffer at `rate`.
Buf SpeakTrack(const std::vector<VoiceFrame>& track, const VoiceStyle& style, Rng& rng, int rate);

// Speaks a phoneme string: tokens separated by spaces, e.g. "f r iy z". A token may carry a
// length factor after a colon ("iy:2"); "_" is a pause (default 80 ms). `pitch` maps time (from
// 0) to f0, and `speed` scales every length. `loud` brightens the voice for shouts.
struct SpeechParams {
  Curve pitch{{0, 120}};
  double speed = 1.0;
  double loud = 0.0;  // 0 normal .. 1 shouting
};
std::vector<VoiceFrame> PhonemeTrack(const std::string& phonemes, const SpeechParams& p);
double TrackLength(const std::vector<VoiceFrame>& track);

// Vowel formants (male) by name: "iy", "ih", "eh", "ae", "aa", "ah", "ao", "uh", "uw", "er".
VoiceFrame Vowel(const std::string& name, double t, double f0, double av = 1.0);

}  // namespace sfx
