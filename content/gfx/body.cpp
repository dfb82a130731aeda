#include "body.h"

#include <algorithm>
#include <cmath>

namespace gfx::body {

using fig::Elbow;
using fig::Lerp;
using fig::Norm;
using fig::OnRayNear;
using fig::Project;
using fig::Unproject;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kThigh = 14, kShin = 13.5f, kUpperArm = 13.5f, kForearm = 12.5f;

struct Basis {
  V3 r, f, u{0, 0, 1};
  V3 operator()(float x, float y, float z) const { return r * x + f * y + u * z; }
};

Basis FacingBasis(int f) { return Basis{FacingRight(f), FacingFwd(f)}; }

// The legs of a standing figure with hips at height hipZ (model: x right, y forward, z up).
void Legs(Skeleton& s, const Basis& B, int pose, float hipZ, bool zombie) {
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    s.hip[k] = B(xs * 3.4f, 0, hipZ);
    V3 ankle = B(xs * 3.1f, 0.5f, 3);
    V3 pole = B(0, 1, 0);
    // Strides: 1 and 3 the feet apart (right, then left ahead), 2 and 4 passing.
    int p = pose;
    if (zombie) p = pose == 1 ? 1 : pose == 2 ? 3 : pose == 3 ? 7 : 0;
    bool ahead = (p == 1 && k == 0) || (p == 3 && k == 1);
    bool behind = (p == 1 && k == 1) || (p == 3 && k == 0);
    bool swing = (p == 2 && k == 1) || (p == 4 && k == 0);
    bool plant = (p == 2 && k == 0) || (p == 4 && k == 1);
    if (ahead) ankle = B(xs * 3.1f, zombie ? 6.f : 8.f, 3.2f);
    if (behind) ankle = B(xs * 3.1f, zombie ? -5.f : -7.f, 5.5f);
    if (swing) ankle = B(xs * 3.1f, 1.5f, 8.5f);
    if (plant) ankle = B(xs * 3.1f, -1.5f, 3);
    if (p == 5) ankle = B(xs * 3.4f, 7.5f, 3 + 12 / fig::kCosE);  // seated: the figure is drawn 12 lower
    if (p == 7) ankle = B(xs * 3.1f, -3.f, 3);               // buckling
    s.ankle[k] = ankle;
    s.knee[k] = Elbow(s.hip[k], ankle, kThigh, kShin, pole);
    s.toe[k] = ankle + B(0, 3.6f, -1.2f);
    if (behind) s.toe[k] = ankle + B(0, 3.f, -2.2f);
  }
}

void Arm(Skeleton& s, int k, V3 target, V3 pole) {
  V3 d = target - s.shoulder[k];
  float L = fig::Len(d);
  float reach = kUpperArm + kForearm - 0.05f;
  if (L > reach) target = s.shoulder[k] + Norm(d) * reach;
  s.hand[k] = target;
  s.elbow[k] = Elbow(s.shoulder[k], target, kUpperArm, kForearm, pole);
}

// The forward lean of the upper body that brings the neck under the head cell's offset.
V3 HeadShift(int torsoPose, int f) {
  Off o = HumanHeadOff(torsoPose, f);
  return Unproject(o.x, o.y + 56);
}

// A screen point of a world point relative to the legs cell of a human.
Pt Screen(V3 w) {
  Pt p = Project(w);
  return {p.x + kHumanGroundX, p.y + kHumanGroundY};
}
V3 FromScreen(Pt s, V3 near) {
  return OnRayNear(Pt{s.x - kHumanGroundX, s.y - kHumanGroundY}, near);
}

}  // namespace

V3 FacingFwd(int f) {
  float a = f * kPi / 4;
  return V3{std::sin(a), -std::cos(a), 0};
}
V3 FacingRight(int f) {
  V3 w = FacingFwd(f);
  return V3{w.y, -w.x, 0};
}

Off HumanTorsoOff(int p, int f) {
  static const float kOne[8] = {0, 4, 8, 0, 0, 0, -8, -4};
  static const float kTwo[8] = {0, 8, 8, 6, 0, -6, -8, -4};
  float x = p == 2 ? kOne[f] : p == 3 ? kTwo[f] : 0;
  return {x, -26};
}

Off HumanHeadOff(int p, int f) {
  static const Off kLean[8] = {{0, 1}, {4, 0}, {5, 0}, {4, 0}, {0, 1}, {-4, 0}, {-5, 0}, {-4, 0}};
  if (p == 1 || p == 2 || p == 3 || p == 6) return {kLean[f].x, kLean[f].y - 56};
  return {0, -56};
}

Off GunOff(int p, int f, int w) {
  float x = 0, y = -26;
  if (w == 8) {
    if (p == 1 || p == 2) {
      static const float k[8] = {0, 4, 8, 4, 0, -4, -8, -4};
      x += k[f];
    }
    if (p == 0) y += 9;
  }
  if (f == 4) return {x, y};
  if (p == 0) y += f == 7 ? 14 : 18;
  if (p == 1) {
    static const float k[8] = {0, 8, 16, 16, 0, -8, -16, -16};
    x += k[f];
  }
  if (p == 2) {
    static const Off k[8] = {{10, -1}, {18, 1}, {24, -2}, {18, -4}, {0, 0}, {-15, -4}, {-28, -4}, {-19, 2}};
    x += k[f].x;
    y += k[f].y;
  }
  if (p == 3) {
    static const float k[8] = {0, 16, 16, 14, 0, -14, -16, -12};
    x += k[f];
    if ((w == 9 || w == 10) && f == 2) x += 6;
    if ((w == 9 || w == 10) && f == 6) x -= 6;
  }
  return {x, y};
}

Off HumanLyingOff(int layer, int g) {
  static const Off kTorso[4] = {{-12, 10}, {12, 10}, {12, -11}, {-12, -11}};
  static const Off kHead[4] = {{-13, 13}, {13, 13}, {13, -13}, {-13, -13}};
  if (layer == 0) return {0, 0};
  return layer == 1 ? kTorso[g] : kHead[g];
}

Off ZombieLyingOff(int layer, int g) {
  static const Off k[4][3] = {{{7, 16}, {25, 38}, {27, 38}},
                              {{16, 0}, {38, -11}, {40, -11}},
                              {{-16, 0}, {-38, -11}, {-40, -11}},
                              {{-7, 16}, {-25, 38}, {-27, 38}}};
  return k[g][layer];
}

V3 HumanHand(int f, int p) {
  Skeleton s = HumanStanding(f, 0, p);
  return s.hand[0];
}

Skeleton HumanStanding(int f, int legsPose, int p) {
  Skeleton s;
  Basis B = FacingBasis(f);
  s.right = B.r;
  s.fwd = B.f;
  Legs(s, B, legsPose, 30, false);
  V3 lean = HeadShift(p, f);
  s.pelvis = B(0, 0, 31.5f);
  s.waist = B(0, 0.3f, 40) + lean * 0.25f;
  s.chest = B(0, 0.5f, 50) + lean * 0.55f;
  for (int k = 0; k < 2; ++k) s.shoulder[k] = B(k == 0 ? 7.f : -7.f, 0, 58.5f) + lean * 0.85f;
  s.neckBase = B(0, 0.3f, 59.5f) + lean * 0.9f;
  s.neckTop = B(0, 0.8f, 65.5f) + lean;
  s.head = B(0, 0.8f, 72.5f) + lean;
  s.handDir = B.f;
  V3 down = B(0, 0, -1), out0 = B(1, 0, -0.6f), out1 = B(-1, 0, -0.6f);
  // The right hand: the aim poses hold the weapon cells; rest and walk take their hand from
  // where the game puts the same cells in those poses.
  auto aimed = [&](int pose) {
    if (pose == 3) return B(1.5f, 13, 54) + lean * 0.8f;
    return B(3.5f, 17, 57) + lean * 0.8f;
  };
  V3 handR, handL;
  switch (p) {
    case 0:
    case 1: {
      int from = p == 0 ? 3 : 2;
      V3 natural = p == 0 ? B(5, 4, 35) : B(5, 9, 45);
      if (f == 4) {
        handR = natural;
      } else {
        // The same weapon cell moves by the difference of the game's offsets between the poses.
        V3 h = aimed(from);
        Off o1 = GunOff(p, f, 0), o0 = GunOff(from, f, 0);
        Pt sp = Screen(h);
        sp.x += o1.x - o0.x;
        sp.y += o1.y - o0.y;
        handR = FromScreen(sp, natural);
      }
      handL = p == 0 ? B(-8, 0.5f, 34) : B(-8, -3.5f, 37);
      break;
    }
    case 2:
      handR = aimed(2);
      handL = B(-8, 0, 34);
      break;
    case 3:
      handR = aimed(3);
      handL = B(0, 19, 54.5f) + lean * 0.8f;
      break;
    case 5:
      handR = B(7, 8, 63.5f);
      handL = B(-7, 8, 63.5f);
      break;
    case 6:
      handR = B(8, -5, 62.5f) + lean * 0.5f;
      handL = B(-6, 8, 48);
      s.handDir = Norm(B(0, 1, -0.4f));
      break;
    default:
      handR = B(5, 4, 35);
      handL = B(-8, 0.5f, 34);
  }
  Arm(s, 0, handR, p == 0 || p == 4 ? B(0.3f, -1, 0) + out0 * 0.2f : out0 + down * 0.5f);
  Arm(s, 1, handL, p == 0 || p == 1 || p == 2 ? B(-0.3f, -1, 0) + out1 * 0.2f : out1 + down * 0.5f);
  return s;
}

namespace {

// A lying body along the ground from the feet point to the head point (screen points relative
// to the legs cell), face up; the body is scaled along its length to fit.
Skeleton LyingBetween(Pt feet, Pt head, float gx, float gy, bool zombie) {
  Skeleton s;
  s.lying = true;
  auto ground = [&](Pt p) { return V3{p.x - gx, -(p.y - gy) / fig::kSinE, 0}; };
  V3 F = ground(feet), H = ground(head);
  V3 along = H - F;
  float len = fig::Len(along);
  V3 a = Norm(along);
  V3 side{-a.y, a.x, 0};
  // The face looks up and the top of the head points away from the feet.
  s.up = a;
  s.fwd = V3{0, 0, 1};
  s.right = side;
  auto at = [&](float t, float x, float z) { return F + a * (t * len) + side * x + V3{0, 0, z}; };
  // Fractions of the way from the feet (0) to the head's centre (1).
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    s.ankle[k] = at(0.04f, xs * 3.2f, 2.5f);
    s.toe[k] = s.ankle[k] + V3{0, 0, 3.5f} - a * 1.0f;
    s.knee[k] = at(0.24f, xs * 3.4f, 3.5f);
    s.hip[k] = at(0.43f, xs * 3.4f, 3.8f);
  }
  s.pelvis = at(0.45f, 0, 4);
  s.waist = at(0.55f, 0, 4);
  s.chest = at(0.68f, 0, 4.2f);
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    s.shoulder[k] = at(0.8f, xs * 7, 4);
    s.elbow[k] = at(zombie ? 0.92f : 0.64f, xs * 10.5f, 2.5f);
    s.hand[k] = at(zombie ? 1.04f : 0.48f, xs * (zombie ? 9.f : 11.f), 2.2f);
  }
  s.neckBase = at(0.82f, 0, 4);
  s.neckTop = at(0.9f, 0, 4.5f);
  s.head = at(1.0f, 0, 5.5f);
  s.handDir = a;
  return s;
}

}  // namespace

Skeleton HumanLying(int g) {
  static const Pt kFeet[4] = {{27, 8}, {5, 8}, {8, 27}, {24, 27}};
  static const Pt kHead[4] = {{-4, 38}, {36, 38}, {31, 1}, {1, 1}};
  return LyingBetween(kFeet[g], kHead[g], kHumanGroundX, kHumanGroundY, false);
}

Skeleton ZombieStanding(int f, int legsPose, bool falling) {
  Skeleton s;
  Basis B = FacingBasis(f);
  s.right = B.r;
  s.fwd = B.f;
  float drop = falling ? 11 / fig::kCosE : 0;
  Legs(s, B, legsPose, 30 - drop, true);
  V3 d{0, 0, -drop};
  s.pelvis = B(0, 0, 31.5f) + d;
  s.waist = B(0, 0.8f, 40) + d;
  s.chest = B(0, 1.6f, 49.5f) + d;
  for (int k = 0; k < 2; ++k) s.shoulder[k] = B(k == 0 ? 7.f : -7.f, 1.6f, 57) + d;
  s.neckBase = B(0, 1.8f, 58) + d;
  s.neckTop = B(0, 2.2f, 63.5f) + d;
  s.head = B(0, 2.4f, 70.5f) + d;
  s.handDir = B.f;
  // Both arms reach forward, the left a little lower: the shamble.
  V3 hr = B(5, 18, 55) + d, hl = B(-5, 17, 52) + d;
  Arm(s, 0, hr, B(0.6f, 0, -1));
  Arm(s, 1, hl, B(-0.6f, 0, -1));
  return s;
}

Skeleton ZombieLying(int g) {
  static const Pt kFeet[4] = {{16, 30}, {26, 20}, {6, 20}, {16, 30}};
  static const Pt kHead[4] = {{50, 62}, {62, -2}, {-30, -2}, {-18, 62}};
  return LyingBetween(kFeet[g], kHead[g], kZombieGroundX, kZombieGroundY, true);
}

}  // namespace gfx::body
