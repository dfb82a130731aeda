// The creatures' pages: the big infected dog and the small sewer dog, posed as four-legged
// models, and the bloated kind-8 mutant cut into its legs, middle and head cells; all rendered
// by the figure renderer, standing on their ground points.
#include <algorithm>
#include <cmath>
#include <deque>

#include "body.h"
#include "draw.h"
#include "figure.h"
#include "paint.h"

namespace gfx {

using fig::Prim;
using fig::V3;

namespace {

constexpr float kPi = 3.14159265f;

float Hash3(float x, float y, float z) {
  float h = std::sin(x * 12.9898f + y * 78.233f + z * 37.719f) * 43758.5453f;
  return h - std::floor(h);
}

struct Parts {
  std::deque<Prim> v;
  Prim& Cap(V3 a, V3 b, float ra, float rb, Col c, uint8_t layer = fig::kLegs) {
    Prim p;
    p.a = a;
    p.b = b;
    p.ra = ra;
    p.rb = rb;
    p.col = c;
    p.layer = layer;
    v.push_back(p);
    return v.back();
  }
  std::vector<Prim> All() const { return {v.begin(), v.end()}; }
};

// A dog's pose: the stride phase of each leg pair, the leap's stretch, lying on its side.
struct DogPose {
  float stride = 0;  // -1..1: front legs forward (+) while the hind legs go back
  bool leap = false;
  bool lying = false;
};

// Builds a dog in its own axes (x forward, y to its left, z up) and places it with facing f:
// screen facing 0 is down the screen.
void AddDog(Parts& P, int f, const DogPose& pose, float scale, bool sewer) {
  V3 fwd = body::FacingFwd(f), right = body::FacingRight(f), up{0, 0, 1};
  // Lying: the dog rolls onto its right side, its back toward the viewer's left.
  V3 ax = fwd, ay = right * -1.f, az = up;
  if (pose.lying) ay = up, az = right;
  float lift = pose.lying ? 4.5f * scale : 0;
  auto W = [&](float x, float y, float z) {
    return ax * (x * scale) + ay * (y * scale) + az * (z * scale) + V3{0, 0, lift};
  };
  Col hide = sewer ? C(96, 88, 80) : C(112, 96, 78);
  Col dark = Darker(hide, 0.35f);
  Col flesh = C(150, 40, 36);
  // Torn hide: blotches of raw flesh and ribs showing through.
  auto torn = [flesh, hide](int seed) {
    return [flesh, hide, seed](V3 l, Col& c) {
      float n = Hash3(std::floor(l.x * 3 + seed), std::floor(l.y * 3), std::floor(l.z * 3));
      if (n > 0.78f) c = flesh;
      else if (n > 0.7f) c = Mix(hide, flesh, 0.4f);
      return true;
    };
  };
  float sh = pose.leap ? 10.5f : 12.f;  // shoulder height
  float hipX = -8, shX = 8;
  // The spine: hips to shoulders, a lean chest.
  V3 hip = W(hipX, 0, sh - 0.5f), shoulder = W(shX, 0, sh + 0.5f);
  Prim& trunk = P.Cap(hip, shoulder, 3.6f * scale, 4.4f * scale, hide);
  trunk.surf = torn(sewer ? 3 : 7);
  trunk.frame.centre = Lerp(hip, shoulder, 0.5f);
  trunk.frame.right = ax, trunk.frame.fwd = ay, trunk.frame.up = az;
  trunk.frame.radius = 4 * scale;
  // Ribs: a darker belly line under the chest.
  P.Cap(W(hipX + 4, 0, sh - 3.2f), W(shX - 1, 0, sh - 3.6f), 2.4f * scale, 3.2f * scale, dark);
  // Neck and head, the head low and forward, jaws open with bared teeth.
  float headUp = pose.leap ? 1.5f : 3.f;
  V3 neck = W(shX + 4, 0, sh + headUp + 1), skull = W(shX + 7.5f, 0, sh + headUp + 1.5f);
  P.Cap(shoulder, neck, 3 * scale, 2.4f * scale, hide);
  P.Cap(skull, skull, 2.8f * scale, 2.8f * scale, hide);
  V3 snoutTip = W(shX + 12.5f, 0, sh + headUp - 0.5f);
  P.Cap(skull, snoutTip, 1.9f * scale, 1.2f * scale, Darker(hide, 0.15f));
  V3 jawTip = W(shX + 11.5f, 0, sh + headUp - 2.8f);
  P.Cap(W(shX + 7, 0, sh + headUp - 0.5f), jawTip, 1.3f * scale, 0.9f * scale, flesh);
  for (float s : {-1.f, 1.f}) {
    P.Cap(W(shX + 11.8f, s * 0.8f, sh + headUp - 1.4f), W(shX + 11.8f, s * 0.8f, sh + headUp - 1.4f), 0.6f * scale,
          0.6f * scale, C(230, 224, 200));
    // Torn ears, laid back.
    P.Cap(W(shX + 6.5f, s * 1.8f, sh + headUp + 3.5f), W(shX + 4.5f, s * 2.2f, sh + headUp + 5.5f), 1.1f * scale,
          0.5f * scale, dark);
    // Eyes: a sick yellow glint.
    P.Cap(W(shX + 9.6f, s * 1.7f, sh + headUp + 2.1f), W(shX + 9.6f, s * 1.7f, sh + headUp + 2.1f), 0.55f * scale,
          0.55f * scale, C(230, 210, 60));
  }
  // Tail, ragged and low.
  P.Cap(hip, W(hipX - 7, 0, sh - 3), 1.4f * scale, 0.7f * scale, dark);
  // Legs: two bones each, feet on the ground (z 0) when standing.
  auto leg = [&](float rootX, float side, float swing, bool front) {
    V3 root = W(rootX, side * 2.2f, sh - 1.5f);
    float footX = rootX + swing * 6.5f, footZ = 0;
    if (pose.leap) {
      footX = rootX + (front ? 9.f : -9.f);
      footZ = front ? 4.f : 2.f;
    }
    V3 foot = W(footX, side * 2.2f, footZ);
    V3 pole = front ? W(rootX - 6, side * 2.2f, sh * 0.5f) : W(rootX + 6, side * 2.2f, sh * 0.5f);
    V3 knee = fig::Elbow(root, foot, sh * 0.55f * scale, sh * 0.55f * scale, pole);
    Col c = side < 0 ? hide : Darker(hide, 0.12f);
    P.Cap(root, knee, 2.2f * scale, 1.3f * scale, c);
    P.Cap(knee, foot, 1.2f * scale, 1.0f * scale, c);
  };
  float s = pose.stride;
  leg(shX - 1, -1, s, true);
  leg(shX - 1, 1, -s * 0.6f, true);
  leg(hipX, -1, -s, false);
  leg(hipX, 1, s * 0.6f, false);
}

DogPose Pose(int c) {
  DogPose p;
  if (c == 1) p.stride = 1;
  if (c == 2) p.stride = -1;
  if (c == 3) p.leap = true;
  if (c == 4) p.lying = true;
  return p;
}

}  // namespace

void DrawDogPage(Canvas& cv, int page) {
  if (page == 0 || page == 1) {
    // The big dog: facing f on page f \ 5, row f Mod 5; ground at (25, 50) of the cell.
    for (int f = page * 5; f < 8 && f < page * 5 + 5; ++f)
      for (int c = 0; c < 5; ++c) {
        Parts P;
        AddDog(P, f, Pose(c), 1.15f, false);
        fig::RenderCell(cv, 51 * c, 51 * (f % 5), P.All(), fig::kLegs, 25, 50, 0, 0, 51);
      }
  }
  if (page == 1) {
    // The sewer dog: 32 by 34 cells at (32f, 153 + 34c), feet on row 28 near x 25. The third
    // row (the leap) stands on rows 222..254, which the ring's reading also covers whole.
    for (int f = 0; f < 8; ++f)
      for (int c = 0; c < 3; ++c) {
        Canvas tmp(34, 34);
        Parts P;
        AddDog(P, f, Pose(c), 0.62f, true);
        fig::RenderCell(tmp, 0, 0, P.All(), fig::kLegs, 23, c == 2 ? 29.f : 28.f, 0, 0, 34);
        int top = 153 + 34 * c;
        for (int y = 0; y < 34; ++y)
          for (int x = 0; x < 32; ++x) {
            if (tmp.Alpha(x, y) <= 0) continue;
            if (c == 2 && (top + y < 222 || top + y > 254)) continue;
            cv.Set(32 * f + x, top + y, tmp.Get(x, y));
          }
      }
  }
}

// ---- The kind-8 creature -------------------------------------------------------------------

namespace {

// Renders a w by h cell through a square scratch canvas (the renderer's cells are square).
void RenderRect(Canvas& cv, int x, int y, int w, int h, const std::vector<Prim>& prims, uint8_t layers, float gx,
                float gy, float ox, float oy) {
  int size = std::max(w, h);
  Canvas tmp(size, size);
  fig::RenderCell(tmp, 0, 0, prims, layers, gx, gy, ox, oy, size);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (tmp.Alpha(xx, yy) > 0) cv.Set(x + xx, y + yy, tmp.Get(xx, yy));
}

// The bloated mutant: B the legs pose (0 standing, 1..4 the stride, 5 kneeling), look 0 or 1
// for the legs, the head's look and open mouth. Layers: legs the hips and legs, clothes the
// belly, chest and arms, head the head.
void AddCarl(Parts& P, int f, int B, int legsLook, int headLook, bool mouth) {
  V3 fwd = body::FacingFwd(f), right = body::FacingRight(f), up{0, 0, 1};
  auto W = [&](float x, float y, float z) { return fwd * x + right * y + up * z; };
  Col skin = headLook ? C(150, 140, 104) : C(168, 150, 132);
  Col belly = C(176, 150, 130);
  Col pants = legsLook ? C(70, 74, 58) : C(86, 70, 60);
  Col pus = C(196, 190, 80), sore = C(150, 56, 48);
  // Kneeling, the whole figure is drawn 13 px lower: its cell puts the ground 13 rows higher,
  // so the hips stay on the middle's bottom rows.
  float kneel = B == 5 ? 19.f : 0;
  float hipZ = 34 - kneel;
  // Legs: thick, short; the stride swings them in opposite phase.
  static const float kSwing[6] = {0, 1, 0.35f, -1, -0.35f, 0};
  float sw = kSwing[B];
  for (float side : {-1.f, 1.f}) {
    V3 hip = W(0, side * 7, hipZ);
    V3 foot, knee;
    if (B == 5) {
      knee = W(6, side * 8, 2);
      foot = W(-10, side * 8, 2);
    } else {
      foot = W(side * sw * 9, side * 8, 2);
      knee = fig::Elbow(hip, foot, 17, 17, W(20, side * 8, 18));
    }
    P.Cap(hip, knee, 6.5f, 5.5f, pants, fig::kLegs);
    P.Cap(knee, foot, 5.2f, 4.6f, Darker(skin, 0.2f), fig::kLegs);
    P.Cap(foot, foot + fwd * 4, 3.4f, 3.4f, Darker(skin, 0.35f), fig::kLegs);
  }
  P.Cap(W(0, -7, hipZ), W(0, 7, hipZ), 8, 8, pants, fig::kLegs);
  // The swollen belly with its pustules, the chest and the heavy arms.
  float bz = 46;
  Prim& b = P.Cap(W(4, 0, bz), W(3, 0, bz + 6), 15, 13, belly, fig::kClothes);
  b.frame.centre = W(4, 0, bz + 3);
  b.frame.right = right, b.frame.fwd = fwd, b.frame.up = up;
  b.frame.radius = 15;
  b.surf = [pus, sore](V3 l, Col& c) {
    float n = std::sin(l.x * 17.3f + l.z * 11.1f) * std::sin(l.y * 13.7f - l.z * 9.3f);
    if (n > 0.72f) c = pus;
    else if (n > 0.55f) c = sore;
    return true;
  };
  V3 chest = W(0, 0, 62);
  P.Cap(W(0, 0, 52), chest, 13, 11, skin, fig::kClothes);
  for (float side : {-1.f, 1.f}) {
    V3 sh = W(0, side * 13, 62), hand = W(5, side * 17, 38);
    V3 el = fig::Elbow(sh, hand, 14, 14, W(-10, side * 22, 48));
    P.Cap(sh, el, 6, 5, skin, fig::kClothes);
    P.Cap(el, hand, 5, 4.5f, skin, fig::kClothes);
    P.Cap(hand, hand, 5, 5, Darker(skin, 0.15f), fig::kClothes);
  }
  // A small head sunk between the shoulders.
  V3 head = W(2, 0, 73);
  Prim& h = P.Cap(head, head, 7.5f, 7.5f, skin, fig::kHead);
  h.frame.centre = head;
  h.frame.right = right, h.frame.fwd = fwd, h.frame.up = up;
  h.frame.radius = 7.5f;
  h.surf = [mouth, headLook, sore](V3 l, Col& c) {
    if (l.y > 0.55f && std::abs(l.x) < 0.45f && l.z < -0.05f && l.z > (mouth ? -0.75f : -0.35f)) {
      c = mouth ? C(70, 14, 14) : Darker(sore, 0.3f);
    }
    if (l.y > 0.6f && std::abs(std::abs(l.x) - 0.35f) < 0.14f && std::abs(l.z - 0.25f) < 0.12f) c = C(230, 220, 70);
    if (headLook && l.z > 0.55f) c = C(90, 80, 60);  // a few clumps of hair left
    return true;
  };
}

}  // namespace

void DrawCarlSheet(Canvas& cv) {
  for (int f = 0; f < 8; ++f) {
    for (int look = 0; look < 2; ++look)
      for (int B = 0; B < 6; ++B) {
        Parts P;
        AddCarl(P, f, B, look, 0, false);
        RenderRect(cv, 48 * f, 32 * B + 192 * look, 48, 32, P.All(), fig::kLegs, 24, B == 5 ? 17.f : 30.f, 0, 0);
      }
    Parts M;
    AddCarl(M, f, 0, 0, 0, false);
    RenderRect(cv, 48 * f, 448, 48, 32, M.All(), fig::kClothes, 24, 30, 0, -29);
    for (int look = 0; look < 2; ++look)
      for (int mouth = 0; mouth < 2; ++mouth) {
        Parts H;
        AddCarl(H, f, 0, 0, look, mouth == 1);
        RenderRect(cv, 24 * f + 192 * look, 384 + 32 * mouth, 24, 32, H.All(), fig::kHead, 24, 30, 12, -56);
      }
  }
}

}  // namespace gfx
