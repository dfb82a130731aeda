/*
 * Supplies the signal processing behind the sounds, at two levels. Oscillators, filters and delays
 * work one sample at a time and keep state between calls, so every independent voice or channel
 * needs its own object, fed in time order. The buffer functions mix, trim, fade, loop or
 * reverberate whole sounds, turning seconds into frames with the buffer's own rate. FinishOneShot
 * chains several of them in a fixed order.
 */
#include "dsp.h"

namespace sfx {

Rng::Rng(const std::string& name, uint64_t salt) {
  // FNV-1a of the name, mixed with the salt.
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // A salt of 0 leaves the name's hash unchanged; other salts give the same name separate
  // sequences.
  s_ = h ^ (salt * 0x9E3779B97F4A7C15ULL);
  Next();
}

// Box-Muller transform, keeping only the cosine half, so each call uses two draws. Uni can return
// 0, whose logarithm is infinite; the floor of 1e-12 limits results to about 7.4 either way.
double Rng::Gauss() {
  double u1 = std::max(Uni(), 1e-12), u2 = Uni();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTau * u2);
}

// Points must be in ascending time order, since the first later point ends the search. With {0, 0}
// and {2, 10}, t = 0.5 gives 2.5. Two inner points at one time make a jump, and the later one's
// value applies at that instant.
double Curve::operator()(double t) const {
  if (p_.empty()) return 0.0;
  if (t <= p_.front().first) return p_.front().second;
  if (t >= p_.back().first) return p_.back().second;
  for (size_t i = 1; i < p_.size(); ++i) {
    if (t < p_[i].first) {
      const auto& a = p_[i - 1];
      const auto& b = p_[i];
      double span = b.first - a.first;
      if (span <= 0) return b.second;
      return a.second + (b.second - a.second) * (t - a.first) / span;
    }
  }
  return p_.back().second;
}

// Correction that rounds off a jump over one sample on either side. t is the phase in 0..1 and dt
// the phase step; the result runs from 0 up to 1 just before the wrap, then from -1 back to 0. A
// dt of 0 matches neither branch, so nothing divides by zero.
static double Blep(double t, double dt) {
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

double Osc::Saw(double hz, double fs) {
  // The cap at half a cycle keeps the two correction zones from overlapping, and fabs lets the
  // frequency be negative.
  double dt = std::min(std::fabs(hz) / fs, 0.5);
  double p = Step(hz, fs);
  return 2.0 * p - 1.0 - Blep(p, dt);
}

// The rise at phase 0 and the fall at width each need a correction, with opposite signs. Measuring
// q from the fall and wrapping it into 0..1 lets Blep treat that edge like the first.
double Osc::Square(double hz, double fs, double width) {
  double dt = std::min(std::fabs(hz) / fs, 0.5);
  double p = Step(hz, fs);
  double v = p < width ? 1.0 : -1.0;
  v += Blep(p, dt);
  double q = p - width;
  if (q < 0) q += 1.0;
  v -= Blep(q, dt);
  return v;
}

double Osc::Tri(double hz, double fs) {
  double p = Step(hz, fs);
  return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

void Svf::Run(double x, double hz, double q, double fs) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stays under
  // it.
  hz = std::clamp(hz, 5.0, fs * 0.45);
  double g = std::tan(kPi * hz / fs);
  // Damping is the inverse of q, so the band output peaks at a gain of q: with q = 4 the centre
  // comes out four times as loud.
  double k = 1.0 / std::max(q, 0.05);
  double a1 = 1.0 / (1.0 + g * (g + k));
  double a2 = g * a1;
  double a3 = g * a2;
  double v3 = x - s2_;
  double v1 = a1 * s1_ + a2 * v3;
  double v2 = s2_ + a2 * s1_ + a3 * v3;
  // The integrator states move on only after v1 and v2 have used their old values.
  s1_ = 2.0 * v1 - s1_;
  s2_ = 2.0 * v2 - s2_;
  lp = v2;
  bp = v1;
  hp = x - k * v1 - v2;
}

// Changes coefficients only; the filter's history in z1_ and z2_ survives. q must not be zero, and
// gainDb affects only the peak and shelf kinds.
void Biquad::Set(Kind k, double hz, double q, double fs, double gainDb) {
  hz = std::clamp(hz, 5.0, fs * 0.49);
  double w = kTau * hz / fs, cw = std::cos(w), sw = std::sin(w);
  double alpha = sw / (2.0 * q);
  // A is the square root of the wanted amplitude gain, because the peak and shelf formulas apply
  // it twice. At 12 dB, A is about 2 and the full gain about 4.
  double A = std::pow(10.0, gainDb / 40.0);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (k) {
    case kLow:
      b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
      a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case kHigh:
      b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
      a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case kBand:
      // This band-pass has unity gain at its centre whatever q is, unlike Svf::Bp.
      b0 = alpha; b1 = 0; b2 = -alpha;
      a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case kPeak:
      b0 = 1 + alpha * A; b1 = -2 * cw; b2 = 1 - alpha * A;
      a0 = 1 + alpha / A; a1 = -2 * cw; a2 = 1 - alpha / A;
      break;
    case kLowShelf: {
      double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) - (A - 1) * cw + s); b1 = 2 * A * ((A - 1) - (A + 1) * cw);
      b2 = A * ((A + 1) - (A - 1) * cw - s); a0 = (A + 1) + (A - 1) * cw + s;
      a1 = -2 * ((A - 1) + (A + 1) * cw); a2 = (A + 1) + (A - 1) * cw - s;
      break;
    }
    case kHighShelf: {
      double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) + (A - 1) * cw + s); b1 = -2 * A * ((A - 1) + (A + 1) * cw);
      b2 = A * ((A + 1) + (A - 1) * cw - s); a0 = (A + 1) - (A - 1) * cw + s;
      a1 = 2 * ((A - 1) - (A + 1) * cw); a2 = (A + 1) - (A - 1) * cw - s;
      break;
    }
  }
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

double Delay::Tap(double d) const {
  size_t n = buf_.size();
  // At least 1, since the slot at w_ holds the oldest sample, not a new one. With n = 10, w_ = 2
  // and d = 3.5, pos wraps from -1.5 to 8.5 and blends slots 8 and 9 equally.
  d = std::clamp(d, 1.0, double(n - 2));
  double pos = double(w_) - d;
  while (pos < 0) pos += double(n);
  size_t i0 = static_cast<size_t>(pos);
  double f = pos - double(i0);
  size_t i1 = (i0 + 1) % n;
  return buf_[i0 % n] * (1.0 - f) + buf_[i1] * f;
}

namespace {

// Delay of n frames with low-passed feedback, so high frequencies die away sooner as damp rises.
// The low-pass has unity gain at DC, so fb below 1 makes the tail decay.
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n, 0.f) {}
  double Run(double x, double fb, double damp) {
    double y = buf_[i_];
    store_ = y * (1.0 - damp) + store_ * damp;
    buf_[i_] = static_cast<float>(x + store_ * fb);
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
  double store_ = 0;
};

// Smears echoes in time to thicken the tail. The old sample must be read before its slot is
// overwritten.
class Allpass {
 public:
  explicit Allpass(size_t n) : buf_(n, 0.f) {}
  double Run(double x) {
    double b = buf_[i_];
    double y = -x + b;
    buf_[i_] = static_cast<float>(x + b * 0.5);
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
};

}  // namespace

// The buffer keeps its length, so without circular a tail past the end is lost; callers must leave
// room for it.
void Reverb(Buf& b, const ReverbParams& p, bool circular) {
  b.MakeStereo();
  const double scale = b.rate / 44100.0;
  static const int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAp[4] = {556, 441, 341, 225};
  const int spread = 23;
  double roomScale = 0.28 + 0.7 * std::clamp(p.size, 0.0, 1.0);
  double fb = 0.7 + 0.28 * std::clamp(p.size, 0.0, 1.0);
  double damp = std::clamp(p.damp, 0.0, 0.95);
  size_t n = b.size();
  if (n == 0) return;
  size_t pre = static_cast<size_t>(p.predelay * b.rate);
  for (int side = 0; side < 2; ++side) {
    std::vector<Comb> combs;
    std::vector<Allpass> aps;
    // Tunings are scaled from 44100 Hz, and the right side's are longer so the two sides differ.
    // At 22050 Hz and size 0.5, the first left comb has 1116 * 0.5 * 0.63, or 351 frames.
    for (int c : kComb) combs.emplace_back(std::max<size_t>(8, size_t((c + side * spread) * scale * roomScale)));
    for (int a : kAp) aps.emplace_back(std::max<size_t>(4, size_t((a + side * spread) * scale)));
    std::vector<float>& ch = side == 0 ? b.l : b.r;
    std::vector<float> in(ch);
    std::vector<float> wet(n, 0.f);
    // A circular loop runs three periods so the tail from the end has reached the start.
    int passes = circular ? 3 : 1;
    size_t total = n * passes + (circular ? 0 : 0);
    for (size_t k = 0; k < total; ++k) {
      size_t i = k % n;
      double x;
      if (circular) {
        x = in[(i + n - (pre % n)) % n];
      } else {
        x = i >= pre ? in[i - pre] : 0.0;
      }
      x *= 0.015;
      double s = 0;
      for (auto& c : combs) s += c.Run(x, fb, damp);
      for (auto& a : aps) s = a.Run(s);
      // Earlier passes only fill the delay lines; the last one is kept.
      if (!circular || k >= n * (passes - 1)) wet[i] = static_cast<float>(s);
    }
    for (size_t i = 0; i < n; ++i) ch[i] = static_cast<float>(in[i] * p.dry + wet[i] * p.wet * 3.0);
  }
}

double Peak(const Buf& b) {
  double m = 0;
  for (float v : b.l) m = std::max(m, double(std::fabs(v)));
  for (float v : b.r) m = std::max(m, double(std::fabs(v)));
  return m;
}

void Gain(Buf& b, double g) {
  for (float& v : b.l) v = static_cast<float>(v * g);
  for (float& v : b.r) v = static_cast<float>(v * g);
}

void Normalize(Buf& b, double peak) {
  double m = Peak(b);
  if (m > 1e-9) Gain(b, peak / m);
}

static void MixAt(Buf& dst, const Buf& src, long at, double gain, double pan, bool wrap) {
  long n = long(dst.size());
  if (n == 0) return;
  double gl = gain, gr = gain;
  if (dst.stereo()) {
    // Equal-power pan, scaled so that the centre leaves both sides at the plain gain; hard right
    // gives 0 and about 1.41.
    double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    gl = gain * std::cos(a) * std::sqrt(2.0);
    gr = gain * std::sin(a) * std::sqrt(2.0);
  }
  for (long i = 0; i < long(src.size()); ++i) {
    long j = at + i;
    if (wrap) {
      // The remainder keeps the sign of j: with n = 10, -3 stays -3 and needs n added to become 7.
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    double sl = src.l[i];
    double sr = src.stereo() ? src.r[i] : sl;
    if (dst.stereo()) {
      dst.l[j] += static_cast<float>(sl * gl);
      dst.r[j] += static_cast<float>(sr * gr);
    } else {
      dst.l[j] += static_cast<float>(0.5 * (sl + sr) * gain);
    }
  }
}

void MixInto(Buf& dst, const Buf& src, long at, double gain, double pan) {
  MixAt(dst, src, at, gain, pan, false);
}

void MixWrap(Buf& dst, const Buf& src, long at, double gain, double pan) {
  MixAt(dst, src, at, gain, pan, true);
}

// The first and last faded frames become exactly zero. Fades longer than the buffer are cut to its
// length, and where they overlap they multiply.
void Edges(Buf& b, double fadeIn, double fadeOut) {
  size_t n = b.size();
  size_t fi = std::min(n, size_t(fadeIn * b.rate));
  size_t fo = std::min(n, size_t(fadeOut * b.rate));
  for (size_t i = 0; i < fi; ++i) {
    double g = double(i) / fi;
    b.l[i] = static_cast<float>(b.l[i] * g);
    if (b.stereo()) b.r[i] = static_cast<float>(b.r[i] * g);
  }
  for (size_t i = 0; i < fo; ++i) {
    double g = double(i) / fo;
    size_t j = n - 1 - i;
    b.l[j] = static_cast<float>(b.l[j] * g);
    if (b.stereo()) b.r[j] = static_cast<float>(b.r[j] * g);
  }
}

void TrimTail(Buf& b, double floor, double keep) {
  double m = Peak(b);
  if (m <= 0) return;
  size_t last = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double v = std::fabs(b.l[i]);
    if (b.stereo()) v = std::max(v, double(std::fabs(b.r[i])));
    // The floor is relative to the peak: 0.0005 is about 66 dB below it.
    if (v > floor * m) last = i;
  }
  size_t n = std::min(b.size(), last + size_t(keep * b.rate) + 1);
  b.Resize(n);
  Edges(b, 0.0, std::min(keep, 0.01));
}

void DcBlock(Buf& b) {
  auto run = [&](std::vector<float>& ch) {
    double x1 = 0, y1 = 0;
    double R = 1.0 - kTau * 20.0 / b.rate;
    for (float& v : ch) {
      double y = v - x1 + R * y1;
      x1 = v;
      y1 = y;
      v = static_cast<float>(y);
    }
  };
  run(b.l);
  if (b.stereo()) run(b.r);
}

void LoopFold(Buf& b, double seconds) {
  size_t x = size_t(seconds * b.rate);
  size_t n = b.size();
  // The folded parts must not overlap; a buffer too short for that stays as it is.
  if (x == 0 || 2 * x >= n) return;
  size_t m = n - x;  // the loop's length
  auto fold = [&](std::vector<float>& ch) {
    for (size_t i = 0; i < x; ++i) {
      double t = (double(i) + 0.5) / double(x);
      double gin = std::sin(t * kPi / 2), gout = std::cos(t * kPi / 2);
      // Frame m follows m - 1 in the original, so starting the loop with mostly ch[m] hides the
      // join. Ten seconds folded by one leave nine.
      ch[i] = static_cast<float>(ch[i] * gin + ch[m + i] * gout);
    }
    ch.resize(m);
  };
  fold(b.l);
  if (b.stereo()) fold(b.r);
}

Buf Resample(const Buf& b, int newRate) {
  Buf out;
  out.rate = newRate;
  if (b.size() == 0) return out;
  size_t n = size_t(std::llround(double(b.size()) * newRate / b.rate));
  auto run = [&](const std::vector<float>& in, std::vector<float>& o) {
    o.assign(n, 0.f);
    for (size_t i = 0; i < n; ++i) {
      double pos = double(i) * b.rate / newRate;
      size_t i0 = size_t(pos);
      double f = pos - double(i0);
      double a = in[std::min(i0, in.size() - 1)];
      // Past the last frame the neighbour is clamped, so the end holds its final value.
      double c = in[std::min(i0 + 1, in.size() - 1)];
      o[i] = static_cast<float>(a + (c - a) * f);
    }
  };
  run(b.l, out.l);
  if (b.stereo()) run(b.r, out.r);
  return out;
}

// DC goes first, as an offset could hold the tail above the trim floor. The peak is set last
// because the filter and fades can change it.
Buf FinishOneShot(Buf b, double peak, double fadeIn, double fadeOut) {
  DcBlock(b);
  TrimTail(b, 0.0005, 0.03);
  Edges(b, fadeIn, fadeOut);
  Normalize(b, peak);
  return b;
}

}  // namespace sfx
