// The body pages of the people (legs, torso with the skin layers, heads, head accessories), the
// gun sheets and the zombie sheets: posed figures rendered by the figure renderer and cut into
// cells at the offsets the game stacks them at.
#include <deque>
#include <algorithm>
#include <cmath>

#include "body.h"
#include "draw.h"
#include "paint.h"

namespace gfx {

using body::Off;
using body::Skeleton;
using fig::Frame;
using fig::Prim;
using fig::V3;
using namespace fig;

namespace {

// Head radius in pixels and the unit of head-local coordinates: InHead multiplies by it and
// HeadFrame hands it on as the frame radius. The two have to stay equal, because pieces placed
// with InHead are meant to meet features painted in the frame, such as the eyes at x 0.36, z 0.12.
constexpr float kHeadR = 6.3f;

// Collects the pieces of one figure in the order they are added. AddLegs shows why the references
// must last: it takes the thigh's surface and frame for the shin after the shin has been pushed.
// References into a deque survive push_back at its end, while those into a vector can dangle.
struct Parts {
  // A deque: callers hold the reference Cap returns while they add the next piece.
  std::deque<Prim> v;
  // Appends a capsule from a to b whose radius runs from ra to rb, and returns the stored piece.
  // Callers set surf, frame, shine or occluder through that reference; what they leave alone keeps
  // the defaults of Prim.
  Prim& Cap(V3 a, V3 b, float ra, float rb, Col c, uint8_t layer) {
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
  // A ball is a capsule of no length, so it still has two ends. Code that moves or scales a piece
  // later has to treat a and b, and ra and rb, alike, or the ball becomes a capsule.
  Prim& Ball(V3 a, float r, Col c, uint8_t layer) { return Cap(a, a, r, r, c, layer); }
};

float Hash3(float x, float y, float z) {
  float h = std::sin(x * 12.9898f + y * 78.233f + z * 37.719f) * 43758.5453f;
  return h - std::floor(h);
}
// A blotchy field 0..1 over the surface (camouflage, rot, soot).
float Blotch(V3 p, float scale) {
  // Two sine terms of at most 0.25 each swing round 0.5, which keeps the sum within 0 to 1. The
  // scale multiplies each coordinate, so Blotch(q * 6, 1) and Blotch(q, 6) give the same field,
  // and both forms are in use below.
  return 0.5f + 0.25f * std::sin(p.x * scale + 1.3f * std::sin(p.y * scale * 0.7f)) +
         0.25f * std::sin(p.z * scale * 1.1f + p.x * 0.6f * scale);
}

// Ties surface functions to the head, not to the world: x runs to the figure's right, y out of the
// face and z to the crown. The face, hair and masks thereby turn and tip with the skeleton.
Frame HeadFrame(const Skeleton& s) {
  Frame f;
  f.centre = s.head;
  f.right = s.right;
  f.fwd = s.fwd;
  f.up = s.up;
  f.radius = kHeadR;
  return f;
}
// On a standing figure the up axis follows the spine from pelvis to neck, so a pattern leans with
// the body. The right and forward axes are taken as they are, so with a bent spine the three need
// not be exactly perpendicular. A lying skeleton uses its own up axis.
Frame ChestFrame(const Skeleton& s) {
  Frame f;
  f.centre = s.chest;
  f.right = s.right;
  f.fwd = s.fwd;
  f.up = s.lying ? s.up : fig::Norm(s.neckBase - s.pelvis);
  f.radius = 8;
  return f;
}
// Turns head units into a world point. The beanie's bobble at z 1.45, for example, lands 1.45 *
// 6.3, about 9.1 pixels, along the head's up axis from its centre.
V3 InHead(const Skeleton& s, float x, float y, float z) {
  return s.head + (s.right * x + s.fwd * y + s.up * z) * kHeadR;
}

// ---- Looks -------------------------------------------------------------------------------

struct LegsLook {
  Col trousers, shoes;
  int style;  // 0 plain, 1 knee pads, 2 camouflage, 3 overalls, 4 work trousers with pockets
};
// DrawLegsPage picks an entry by position, so the order fixes which rows of the sheet a look
// fills. A new entry also needs the array size and the limit of 9 in that function raised
// together.
const LegsLook kLegsLooks[10] = {
    {C(58, 84, 140), C(92, 60, 38), 0},   // 0 jeans
    {C(170, 150, 104), C(70, 46, 30), 4}, // 1 khaki
    {C(36, 38, 44), C(24, 24, 26), 1},    // 2 SWAT
    {C(48, 46, 52), C(30, 28, 28), 0},    // 3 black trousers
    {C(92, 104, 62), C(60, 46, 30), 2},   // 4 rebel camouflage
    {C(120, 122, 128), C(200, 200, 200), 0},  // 5 grey
    {C(110, 74, 46), C(48, 34, 26), 0},   // 6 brown
    {C(222, 222, 214), C(190, 190, 196), 0},  // 7 compound white
    {C(54, 78, 150), C(104, 66, 36), 3},  // 8 overalls
    {C(150, 40, 40), C(40, 40, 44), 0},   // 9 red
};

// A negative style is more than a pattern number: DrawTorsoPage sends such a look to AddSkin,
// which reads the skin colour and the style but neither the sleeves nor the trim. Styles from 0 up
// go to AddClothes.
struct TorsoLook {
  Col main, trim;
  int sleeves;  // 0 none, 1 short, 2 long
  int style;    // 0 tee, 1 hoodie, 2 tactical, 3 open jacket, 4 plaid, 5 lab coat, 6 overalls,
                // 7 track jacket, 8 suit, 9 blouse, 10 dress, -1 a skin layer, -2 charred, -3 remains
  bool female;
  Col skin;  // skin layers
};
// Every number has a look: those without a case of their own share the brown open jacket of the
// default. Because of this the torso page needs no upper limit on the look, unlike the legs page
// with its fixed table.
TorsoLook Torso(int look) {
  auto cl = [](Col m, Col t, int sl, int st, bool fe = false) { return TorsoLook{m, t, sl, st, fe, {}}; };
  auto sk = [](Col s, int st) { return TorsoLook{s, s, 2, st, false, s}; };
  switch (look) {
    case 0: return cl(C(52, 96, 168), C(230, 230, 230), 1, 0);
    case 1: return cl(C(120, 122, 130), C(90, 92, 98), 2, 1);
    case 2: return cl(C(36, 40, 48), C(180, 170, 60), 2, 2);
    case 3: return cl(C(104, 64, 36), C(40, 36, 34), 2, 3);
    case 4: return cl(C(60, 120, 70), C(30, 60, 40), 2, 4);
    case 5: return cl(C(220, 120, 40), C(250, 230, 200), 1, 0);
    case 6: return cl(C(110, 60, 140), C(60, 30, 80), 2, 3);
    case 7: return cl(C(232, 234, 236), C(150, 190, 220), 2, 5);
    case 8: return cl(C(228, 228, 220), C(54, 78, 150), 1, 6);
    case 9: return cl(C(220, 200, 60), C(120, 100, 30), 1, 0);
    case 10: return cl(C(40, 40, 44), C(190, 40, 40), 2, 4);
    case 11: return cl(C(40, 52, 96), C(200, 200, 210), 2, 7);
    case 12: return cl(C(190, 36, 40), C(240, 240, 240), 2, 7);
    case 13: return cl(C(38, 38, 46), C(236, 236, 236), 2, 8);
    case 14: return sk(C(232, 188, 156), -1);
    case 15: return cl(C(230, 130, 170), C(250, 210, 230), 1, 9, true);
    case 16: return cl(C(44, 50, 70), C(170, 160, 70), 2, 2, true);
    case 17: return cl(C(240, 210, 70), C(200, 160, 40), 0, 10, true);
    case 18: return sk(C(120, 80, 56), -1);
    case 19: return sk(C(196, 146, 104), -1);
    case 20: return sk(C(164, 178, 140), -1);
    case 21: return sk(C(104, 116, 84), -1);
    case 22: return cl(C(40, 150, 150), C(20, 90, 90), 1, 0);
    case 23: return cl(C(120, 30, 50), C(70, 16, 30), 2, 1);
    case 24: return sk(C(46, 30, 26), -2);
    case 25: return cl(C(120, 60, 160), C(200, 170, 230), 1, 9, true);
    case 26: return cl(C(40, 160, 150), C(200, 240, 230), 0, 10, true);
    case 27: return cl(C(238, 238, 238), C(200, 60, 80), 2, 9, true);
    case 28: return cl(C(180, 30, 46), C(120, 16, 30), 0, 10, true);
    case 29: return cl(C(80, 150, 70), C(230, 230, 200), 1, 9, true);
    case 30: return sk(C(150, 20, 20), -3);
    default: return cl(C(120, 90, 60), C(70, 50, 30), 2, 3);
  }
}

struct HeadLook {
  Col skin;
  int kind;  // 0 living, 1 infected, 2 infected gaping, 3 charred
};
// Numbers 0 to 6 have their own entry and the rest fall to the charred head, so DrawHeadsPage can
// call this without a range check.
HeadLook Head(int look) {
  switch (look) {
    case 0: return {C(232, 188, 156), 0};
    case 1: return {C(164, 178, 140), 1};
    case 2: return {C(164, 178, 140), 2};
    case 3: return {C(120, 80, 56), 0};
    case 4: return {C(196, 146, 104), 0};
    case 5: return {C(104, 116, 84), 1};
    case 6: return {C(104, 116, 84), 2};
    default: return {C(46, 30, 26), 3};
  }
}

// ---- Parts of the figure -------------------------------------------------------------------

void AddLegs(Parts& P, const Skeleton& s, const LegsLook& L, uint8_t layer, bool torn = false,
             Col skin = {}) {
  // Side 0 is the figure's right and side 1 its left, here and in the other loops over k. Offsets
  // along s.right are therefore positive for side 0 when they should point outwards.
  for (int k = 0; k < 2; ++k) {
    Prim& th = P.Cap(s.hip[k], s.knee[k], 4.0f, 3.2f, L.trousers, layer);
    if (L.style == 2) {
      Col a = L.trousers;
      // The look is captured by value because the function runs when the cell is rendered, after
      // this call has returned. Blotch values over 0.62 give dark patches, those under 0.36 sandy
      // ones, and the band between keeps the plain cloth colour.
      th.surf = [a](V3 q, Col& c) {
        float b = Blotch(q, 5.f);
        c = b > 0.62f ? Darker(a, 0.45f) : b < 0.36f ? Mix(a, C(150, 130, 80), 0.5f) : a;
        return true;
      };
      th.frame.centre = s.hip[k];
      th.frame.radius = 3;
    }
    Col shinCol = torn ? skin : L.trousers;
    // Torn trousers end 35 percent of the way from knee to ankle, and a thinner bare shin
    // continues from that point, its radius dropping from 2.7 to 2.0 so that the cloth edge stands
    // out. Untorn trousers run to the ankle and no second piece is added.
    V3 tornAt = torn ? Lerp(s.knee[k], s.ankle[k], 0.35f) : s.ankle[k];
    Prim& sh = P.Cap(s.knee[k], tornAt, 3.2f, 2.7f, L.trousers, layer);
    // The shin takes over the thigh's frame, centred on the hip, as well as its surface. With a
    // frame of its own the camouflage would start afresh at the knee and show a seam.
    if (L.style == 2) sh.surf = th.surf, sh.frame = th.frame;
    if (torn) P.Cap(tornAt, s.ankle[k], 2.0f, 1.8f, shinCol, layer);
    // The pad sits 5 percent up the thigh from the knee and is pushed out of the leg, or the
    // knee's own radius of 3.2 would swallow most of a ball of 2.4. A standing figure pushes it
    // forwards, a lying one straight up in world space.
    if (L.style == 1) P.Ball(Lerp(s.knee[k], s.hip[k], 0.05f) + (s.lying ? V3{0, 0, 1.5f} : s.fwd * 1.8f), 2.4f, C(70, 72, 80), layer).shine = 0.4f;
    if (L.style == 4) P.Ball(Lerp(s.hip[k], s.knee[k], 0.45f) + s.right * (k == 0 ? 2.6f : -2.6f), 1.7f, Darker(L.trousers, 0.2f), layer);
    // With torn trousers the shoe becomes a bare foot: darkened skin and no shine.
    P.Cap(s.ankle[k], s.toe[k], 2.3f, 2.0f, torn ? Darker(skin, 0.2f) : L.shoes, layer).shine = torn ? 0 : 0.3f;
  }
  // Bridges the gap between the two thighs, which start at separate hip joints.
  P.Cap(s.hip[0], s.hip[1], 4.4f, 4.4f, L.trousers, layer);
  // The belt line.
  V3 belt = Lerp(s.pelvis, s.waist, 0.12f);
  // The belt is a darker bar across the hips, 12 percent of the way from pelvis to waist. Overalls
  // have none, so the bar takes the trouser colour there and merges with the cloth.
  P.Cap(belt + s.right * 3.2f, belt - s.right * 3.2f, 3.3f, 3.3f, L.style == 3 ? L.trousers : Darker(L.trousers, 0.55f), layer);
}

// The skin under the clothes: arms, hands, neck.
void AddSkin(Parts& P, const Skeleton& s, Col skin, uint8_t layer, int style = -1) {
  Col sk = skin;
  // Builds the surface for a limb of the given colour. Only the charred style gets one, glowing
  // above 0.72 and sooty below 0.3; the others get an empty function, which leaves the piece with
  // its plain colour.
  auto surfFor = [style](Col base) -> std::function<bool(V3, Col&)> {
    if (style != -2) return {};
    return [base](V3 q, Col& c) {
      float b = Blotch(q, 9.f);
      c = b > 0.72f ? C(200, 70, 20) : b < 0.3f ? C(22, 16, 14) : base;
      return true;
    };
  };
  // The torn-off torso replaces the arms, hands and neck altogether, hence the early return. Its
  // colours are fixed and the skin passed in plays no part. Where the pieces rise, a standing
  // figure uses the world's vertical and a lying one its own up axis.
  if (style == -3) {
    // What is left where the torso was torn away: the ragged top of the hips.
    V3 base = Lerp(s.pelvis, s.waist, 0.2f);
    P.Cap(s.hip[0], s.hip[1], 4.0f, 4.0f, C(120, 14, 16), layer);
    P.Ball(base + s.right * 2.2f, 2.8f, C(170, 30, 30), layer);
    P.Ball(base - s.right * 2.0f + s.fwd * 1.0f, 2.4f, C(190, 120, 110), layer);
    P.Ball(base + (s.lying ? s.up : V3{0, 0, 1}) * 3.0f, 1.9f, C(220, 200, 190), layer);  // spine
    P.Ball(base + s.fwd * 2.2f + (s.lying ? s.up : V3{0, 0, 1}) * 1.5f, 1.6f, C(110, 8, 10), layer);
    return;
  }
  for (int k = 0; k < 2; ++k) {
    // Arm radii here stay below those of AddSleeves, 2.5 against 3.1 at the shoulder, so that a
    // sleeve drawn over this layer encloses the arm. Keep that gap when changing either.
    Prim& u = P.Cap(s.shoulder[k], s.elbow[k], 2.5f, 2.2f, sk, layer);
    u.surf = surfFor(sk);
    // Centring the frame on the joint ties the burn pattern to the limb, so it travels with the
    // arm from pose to pose.
    u.frame.centre = s.shoulder[k];
    Prim& f = P.Cap(s.elbow[k], s.hand[k], 2.2f, 1.9f, sk, layer);
    f.surf = surfFor(sk);
    f.frame.centre = s.elbow[k];
    P.Ball(s.hand[k], 2.1f, Lighter(sk, 0.05f), layer);
  }
  Prim& n = P.Cap(s.neckBase, s.neckTop, 2.5f, 2.3f, Darker(sk, 0.08f), layer);
  n.surf = surfFor(sk);
  n.frame.centre = s.neckBase;
}

// Shared by people, zombies and humanoid bosses. One surface function and one chest frame go to
// each piece added here, so a stripe or pocket runs across the joins as if the trunk were a single
// body. An empty function leaves plain cloth.
void AddTorsoBody(Parts& P, const Skeleton& s, Col c, uint8_t layer, bool female,
                  std::function<bool(V3, Col&)> surf = {}) {
  Frame fr = ChestFrame(s);
  // Two rounded halves side by side give the body its flat, broad section.
  float hx = female ? 1.9f : 2.3f, r0 = female ? 4.0f : 4.4f, r1 = female ? 4.3f : 5.0f;
  // At the pelvis the male halves lie 2.3 either side of the middle with a radius of 4.4, giving a
  // width of 2 * (2.3 + 4.4) = 13.4 and a depth of 8.8. The female values give 11.8 by 8. At the
  // chest both shapes spread by another 0.4 each side.
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    Prim& half = P.Cap(s.pelvis + s.right * (xs * hx), s.chest + s.right * (xs * (hx + 0.4f)), r0, r1, c, layer);
    half.surf = surf;
    half.frame = fr;
  }
  // The shoulder bar stops half a pixel short of each joint, because its radius of 3.8 already
  // carries it beyond them.
  Prim& top = P.Cap(s.shoulder[0] - s.right * 0.5f, s.shoulder[1] + s.right * 0.5f, 3.8f, 3.8f, c, layer);
  top.surf = surf;
  top.frame = fr;
  // Fills the slope between chest and neck, narrowing from 5.2 to 4.0, and stops at 70 percent so
  // that the neck stays visible.
  Prim& up = P.Cap(s.chest, Lerp(s.chest, s.neckBase, 0.7f), 5.2f, 4.0f, c, layer);
  up.surf = surf;
  up.frame = fr;
  if (female) {
    for (int k = 0; k < 2; ++k) {
      V3 at = Lerp(s.waist, s.chest, 0.75f) + s.right * (k == 0 ? 2.2f : -2.2f) + s.fwd * 2.8f;
      Prim& b = P.Ball(at, 2.5f, c, layer);
      b.surf = surf;
      b.frame = fr;
    }
  }
}

// Short sleeves stop at 55 percent of the upper arm. Long ones reach the elbow and add a forearm
// piece that ends at 80 percent, leaving the hand bare. Without sleeves nothing is added, and the
// arms are left to the skin layer.
void AddSleeves(Parts& P, const Skeleton& s, Col c, int sleeves, uint8_t layer,
                std::function<bool(V3, Col&)> surf = {}) {
  if (sleeves == 0) return;
  Frame fr = ChestFrame(s);
  for (int k = 0; k < 2; ++k) {
    V3 end = sleeves == 1 ? Lerp(s.shoulder[k], s.elbow[k], 0.55f) : s.elbow[k];
    Prim& a = P.Cap(s.shoulder[k], end, 3.1f, 2.8f, c, layer);
    a.surf = surf;
    // Sleeves use the chest's frame, not one of their own, so plaid lines up between trunk and
    // arm.
    a.frame = fr;
    if (sleeves == 2) {
      Prim& b = P.Cap(s.elbow[k], Lerp(s.elbow[k], s.hand[k], 0.8f), 2.8f, 2.5f, c, layer);
      b.surf = surf;
      b.frame = fr;
    }
  }
}

// Each style chooses a surface for the trunk and, where needed, one for the sleeves, and may add
// loose pieces; the common end then builds the shape. In the surfaces x is to the right, y forward
// and z up from the chest, and a test such as y > 0.5 keeps a detail off the back.
void AddClothes(Parts& P, const Skeleton& s, const TorsoLook& T, uint8_t layer) {
  Col m = T.main, t = T.trim;
  std::function<bool(V3, Col&)> body, sleeve;
  switch (T.style) {
    case 1:  // hoodie: a pouch pocket and drawstrings
      // Later assignments win, so the base colour comes first and the details are painted over it.
      // Both details need a positive y, which puts pocket and strings on the front; taking the
      // absolute value of x twice makes one test serve both strings, at x of -0.18 and 0.18.
      body = [m](V3 q, Col& c) {
        c = m;
        if (q.y > 0.3f && q.z < -0.35f && q.z > -0.85f && std::fabs(q.x) < 0.45f) c = Darker(m, 0.2f);
        if (q.y > 0.4f && q.z > 0.25f && q.z < 0.55f && std::fabs(std::fabs(q.x) - 0.18f) < 0.06f) c = C(230, 230, 230);
        return true;
      };
      P.Cap(s.neckBase - s.fwd * 2.2f, s.neckBase - s.fwd * 2.8f + (s.neckTop - s.neckBase) * 0.4f, 3.2f, 2.6f, Darker(m, 0.1f), layer);
      break;
    case 2:  // tactical: vest panels, pouches and a shoulder band
      // The order matters: the panel covers z from -0.65 to 0.35, and the trim band from -0.18 to
      // -0.02 lies inside it, so the band has to be painted second to be seen.
      body = [m, t](V3 q, Col& c) {
        c = m;
        if (std::fabs(q.z + 0.15f) < 0.5f && std::fabs(q.x) < 0.75f) c = Lighter(m, 0.12f);
        if (q.y > 0.5f && std::fabs(q.z + 0.1f) < 0.08f) c = t;
        return true;
      };
      for (int k = 0; k < 2; ++k) {
        V3 at = Lerp(s.waist, s.chest, 0.3f) + s.right * (k == 0 ? 2.4f : -2.4f) + s.fwd * 4.0f;
        P.Ball(at, 1.6f, Lighter(m, 0.2f), layer);
      }
      break;
    case 3:  // open jacket over a dark shirt
      // The gap between the jacket's edges widens upwards: its half width is 0.22 + 0.1 * z, so
      // 0.17 at z -0.5 and 0.27 at z 0.5.
      body = [m, t](V3 q, Col& c) {
        c = (q.y > 0.55f && std::fabs(q.x) < 0.22f + 0.1f * q.z) ? t : m;
        return true;
      };
      break;
    case 4:  // plaid
      // Stripes repeat every 0.2 units and fill 30 percent of that. The added 10 keeps the value
      // positive across the body; without it the absolute value would mirror the pattern about the
      // middle. At x 0.04 the remainder is 0.2, a stripe; at x -0.04 it is 0.8, plain cloth.
      // Crossings get the darker trim.
      body = sleeve = [m, t](V3 q, Col& c) {
        bool a = std::fmod(std::fabs(q.x * 5 + 10), 1.f) < 0.3f;
        bool b = std::fmod(std::fabs(q.z * 5 + 10), 1.f) < 0.3f;
        c = a && b ? Darker(t, 0.2f) : (a || b) ? t : m;
        return true;
      };
      break;
    case 5:  // lab coat: lapels and a pen pocket
      // The neckline opens with height above the chest centre. Below it the max holds the half
      // width at 0.12, so the opening stays a narrow strip instead of closing to nothing.
      body = [m, t](V3 q, Col& c) {
        c = m;
        if (q.y > 0.55f && std::fabs(q.x) < 0.12f + 0.18f * std::max(0.f, q.z)) c = C(120, 160, 200);
        if (q.y > 0.5f && std::fabs(q.x - 0.45f) < 0.12f && std::fabs(q.z - 0.2f) < 0.15f) c = t;
        return true;
      };
      break;
    case 6:  // overalls' bib and straps over a tee
      // The bib is limited to the front, but below z -0.45 the cloth goes all the way round, as
      // trousers would. The straps have no test on y and therefore show on the back as well.
      body = [m, t](V3 q, Col& c) {
        bool bib = (q.y > 0 && std::fabs(q.x) < 0.5f && q.z < 0.25f) || q.z < -0.45f;
        bool strap = std::fabs(std::fabs(q.x) - 0.4f) < 0.09f;
        c = bib || strap ? t : m;
        return true;
      };
      break;
    case 7:  // track jacket: two stripes down each side and a zip
      body = [m, t](V3 q, Col& c) {
        c = m;
        if (std::fabs(std::fabs(q.x) - 0.8f) < 0.08f) c = t;
        if (q.y > 0.6f && std::fabs(q.x) < 0.04f) c = Darker(m, 0.3f);
        return true;
      };
      // The remainder less 1 runs from -1 to 1 and is near zero when 6 * |x + y| is close to an
      // odd number. The stripes thus fall near |x + y| of 1/6, 1/2 and 5/6, about 0.03 to either
      // side.
      sleeve = [m, t](V3 q, Col& c) {
        c = std::fabs(std::fmod(std::fabs(q.x + q.y) * 6, 2.f) - 1) < 0.18f ? t : m;
        return true;
      };
      break;
    case 8:  // suit: white shirt front and a red tie
      // The shirt front is a V: its half width 0.3 * (z + 0.2) reaches zero at z -0.2 and is 0.3
      // at z 0.8. The tie is painted after it, and goes a little below the point of the V, to z
      // -0.3.
      body = [m, t](V3 q, Col& c) {
        c = m;
        if (q.y > 0.55f && std::fabs(q.x) < 0.3f * (q.z + 0.2f)) c = t;
        if (q.y > 0.6f && std::fabs(q.x) < 0.07f && q.z < 0.7f && q.z > -0.3f) c = C(170, 20, 30);
        return true;
      };
      break;
    case 9:  // blouse: a light collar
      body = [m, t](V3 q, Col& c) {
        c = (q.z > 0.62f) ? t : m;
        return true;
      };
      break;
    case 10:  // sleeveless top with straps
      body = [m, t](V3 q, Col& c) {
        c = q.z < -0.6f ? t : m;
        return true;
      };
      break;
    default:  // tee: a collar line
      body = [m, t](V3 q, Col& c) {
        c = q.z > 0.75f ? Darker(m, 0.15f) : m;
        return true;
      };
  }
  // The trunk goes in before the sleeves, each with the surface picked above. Styles that set no
  // sleeve surface pass an empty function, so their sleeves are plain in the main colour.
  AddTorsoBody(P, s, m, layer, T.female, body);
  AddSleeves(P, s, T.style == 7 ? m : m, T.sleeves, layer, sleeve);
}

// ---- Heads ---------------------------------------------------------------------------------

Prim& AddHeadShape(Parts& P, const Skeleton& s, float grow, Col c, uint8_t layer) {
  // The base of heads, hair, caps and masks: a short upright capsule, 15.3 high and 12.6 wide at
  // grow 0. The frame does not depend on grow, so the same coordinates name the same spot on each
  // shell. A larger grow lies further out and covers what is below; a surface function that
  // returns false opens a hole in the shell.
  Prim& h = P.Cap(s.head - s.up * 1.2f, s.head + s.up * 1.5f, kHeadR + grow, kHeadR + grow, c, layer);
  h.frame = HeadFrame(s);
  return h;
}

// The head with its face. pose 0 strained (mouth open, eyes narrowed), 1 normal, 2 lying.
void AddHead(Parts& P, const Skeleton& s, const HeadLook& H, int pose, uint8_t layer, bool zombie, int zlook = 0) {
  Col skin = H.skin;
  int kind = H.kind;
  // The pose number means different things for the two groups. A living head opens its mouth in
  // pose 0, or in any pose when it is of the gaping kind; a zombie opens it in pose 2 and lies
  // down in pose 1, as DrawZombieHeadsPage lays out its rows.
  bool open = zombie ? pose == 2 : (pose == 0 || kind == 2);
  bool narrow = pose == 0 && !zombie;
  Prim& h = AddHeadShape(P, s, 0, skin, layer);
  // Painted from the bottom up: skin, burns or rot, wounds, then eyes, brows, sockets and mouth,
  // each overwriting what came before. The values are captured by copy because the renderer calls
  // this after AddHead has ended.
  h.surf = [=](V3 q, Col& c) {
    c = skin;
    if (kind == 3) {
      float b = Blotch(q * 6, 1.f);
      c = b > 0.7f ? C(190, 60, 20) : b < 0.32f ? C(18, 14, 12) : skin;
    }
    if (zombie) {
      float b = Blotch(q * 5, 1.f);
      if (b > 0.7f) c = Darker(skin, 0.25f);
      // Look 3 has an opened scalp, from z 0.55 upwards and kept off the front of the face; look 4
      // has blood across the front. Both use the blotch field for an uneven pattern, and both come
      // before the eyes, which therefore stay visible through the blood.
      if (zlook == 3 && q.z > 0.55f && q.y < 0.6f) c = Blotch(q * 9, 1.f) > 0.5f ? C(220, 150, 150) : C(170, 80, 90);
      if (zlook == 4 && q.y > 0.2f && Blotch(q * 7, 1.f) > 0.6f) c = C(140, 14, 16);
    }
    if (q.y > 0.55f) {
      for (float ex : {-0.36f, 0.36f}) {
        float dx = q.x - ex, dz = q.z - 0.12f;
        float rz = narrow ? 0.1f : 0.19f;
        // The eye is an ellipse 0.2 to each side and 0.19 up and down, or 0.1 when narrowed. A
        // point 0.15 above the centre gives 0.62 and is inside the open eye, but gives 2.25 and is
        // outside the narrowed one.
        if (dx * dx / (0.2f * 0.2f) + dz * dz / (rz * rz) < 1) {
          c = zombie ? (zlook == 5 && ex > 0 ? C(30, 10, 10) : C(236, 210, 80)) : (kind == 1 || kind == 2) ? C(200, 30, 20) : C(16, 12, 14);
          if (kind == 3) c = C(255, 140, 40);
        }
        if (!zombie && kind == 0 && std::fabs(dx) < 0.2f && std::fabs(q.z - 0.34f) < 0.05f) c = Darker(skin, 0.55f);
        // The socket shades a ring of radius 0.26 around the eye, but just where the colour still
        // equals the skin in red and green. That comparison protects the eye painted a moment ago,
        // and any blood or rot, from being darkened.
        if ((zombie || kind == 1 || kind == 2) && dx * dx + dz * dz < 0.07f && c.r == skin.r && c.g == skin.g) c = Darker(skin, 0.4f);
      }
      // The mouth.
      if (open) {
        // The gaping mouth grows more in height than in width. The height factor is squared like
        // the distance, so it goes from 0.14 to 0.21, while the width factor is not, and goes from
        // 0.2 to about 0.245.
        float big = kind == 2 || (zombie && pose == 2) ? 1.5f : 1.f;
        float dz = q.z + 0.45f;
        if (q.x * q.x / (0.2f * 0.2f * big) + dz * dz / (0.14f * 0.14f * big * big) < 1) {
          c = C(60, 10, 12);
          // With big at 1.5 this holds for dz above 0.03 or below -0.27. The mouth ends at 0.21
          // either way, so the second range falls outside it and the teeth show as an upper row.
          if ((zombie || kind == 2) && std::fabs(dz + 0.08f * big) > 0.1f * big) c = C(220, 210, 170);
        }
      } else if (std::fabs(q.z + 0.45f) < 0.05f && std::fabs(q.x) < 0.2f) {
        c = zombie ? C(70, 20, 20) : Darker(skin, 0.45f);
      }
    }
    return true;
  };
  // Nose and ears.
  P.Ball(InHead(s, 0, 0.98f, -0.12f), 1.3f, Darker(skin, 0.06f), layer);
  for (float ex : {-1.0f, 1.0f}) P.Ball(InHead(s, ex * 0.98f, -0.02f, 0.02f), 1.5f, Darker(skin, 0.12f), layer);
  // The swelling of look 5 sits over the figure's right eye, the same one that the face surface
  // paints dark for that look.
  if (zombie && zlook == 5) P.Ball(InHead(s, 0.55f, 0.7f, 0.5f), 1.6f, C(150, 20, 20), layer);
}

// Hair as a shell over the head: covered where the point lies above the hairline, which runs
// from `front` over the forehead to `back` at the nape.
Prim& Hair(Parts& P, const Skeleton& s, Col c, float front, float back, float grow = 0.9f, float side = 0) {
  // The shell stands off the head by grow, and the surface function cuts it along the hairline.
  // All hair goes to the accessory layer, apart from the head itself, so one head can wear any of
  // the styles.
  Prim& h = AddHeadShape(P, s, grow, c, kAcc);
  Col base = c;
  h.surf = [=](V3 q, Col& o) {
    // Depth y from -1 to 1 becomes 0 to 1 and blends the two heights. For front 0.42 and back
    // -0.5, a point halfway at y 0 has its hairline at -0.04.
    float t = std::clamp((q.y + 1) / 2, 0.f, 1.f);
    float line = back + (front - back) * t;
    // At the temples the hairline is raised to at least side, which keeps the default styles clear
    // of the ears. It never lowers the line: long styles pass a negative side so that their low
    // back value can take effect there.
    if (std::fabs(q.x) > 0.75f && q.y > -0.2f) line = std::max(line, side);
    if (q.z < line) return false;
    // Fine strands: the sine gives 0 to 1, and half of that is used to blend towards a tone 25
    // percent darker, so the strongest strand is half way there.
    float stripe = std::sin(q.x * 14 + q.z * 3) * 0.5f + 0.5f;
    o = Mix(base, Darker(base, 0.25f), stripe * 0.5f);
    return true;
  };
  return h;
}

// A band around the head between two heights (caps, bandanas, sweatbands).
Prim& Band(Parts& P, const Skeleton& s, Col c, float lo, float hi, float grow, bool faceOnly = false) {
  // With hi at 2 the band has no upper edge and closes over the crown, which is how the caps are
  // made. Some callers replace surf on the returned piece to cut another shape; lo and hi then
  // have no effect, and grow still sets the size.
  Prim& h = AddHeadShape(P, s, grow, c, kAcc);
  h.surf = [=](V3 q, Col& o) {
    if (q.z < lo || q.z > hi) return false;
    if (faceOnly && q.y < 0.3f) return false;
    o = c;
    return true;
  };
  return h;
}

// Three capsules side by side form a rounded peak: the middle one reaches furthest, the outer ones
// go to 90 percent of that and lean inwards. The tips lie 0.08 head units lower, so the peak dips
// slightly.
void Brim(Parts& P, const Skeleton& s, Col c, float z, float reach, float r) {
  P.Cap(InHead(s, 0, 0.6f, z), InHead(s, 0, reach, z - 0.08f), r, r * 0.8f, c, kAcc);
  P.Cap(InHead(s, -0.4f, 0.6f, z), InHead(s, -0.35f, reach * 0.9f, z - 0.08f), r * 0.8f, r * 0.6f, c, kAcc);
  P.Cap(InHead(s, 0.4f, 0.6f, z), InHead(s, 0.35f, reach * 0.9f, z - 0.08f), r * 0.8f, r * 0.6f, c, kAcc);
}

// A closed ring of 12 straight pieces round the head, its radius in head units. Neighbours compute
// their shared corner from the same angle, i + 1 of one being i of the next, so no gaps open
// between them.
void RingBrim(Parts& P, const Skeleton& s, Col c, float z, float radius, float r) {
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    float a0 = i * 6.2832f / n, a1 = (i + 1) * 6.2832f / n;
    P.Cap(InHead(s, std::cos(a0) * radius, std::sin(a0) * radius, z), InHead(s, std::cos(a1) * radius, std::sin(a1) * radius, z), r, r, c, kAcc);
  }
}

// Adds the accessory with the given number to the accessory layer; a number without a case adds
// nothing. DrawAccessoryPage counts from 1 to 44 through these, so the case numbers decide the
// place on the sheet, and renumbering moves cells.
void AddAccessory(Parts& P, const Skeleton& s, int id) {
  const Col dark = C(44, 30, 22), brown = C(110, 70, 36), blond = C(222, 190, 100), grey = C(170, 170, 172);
  const Col black = C(26, 24, 28);
  switch (id) {
    case 1: Hair(P, s, dark, 0.42f, -0.5f); break;
    case 2: Hair(P, s, brown, 0.3f, -0.55f); P.Ball(InHead(s, 0.45f, 0.55f, 0.62f), 2.4f, brown, kAcc); break;
    case 3: Hair(P, s, blond, 0.55f, -0.35f, 0.6f); break;
    case 4: {  // balding: a grey fringe round the back
      Prim& h = AddHeadShape(P, s, 0.7f, grey, kAcc);
      h.surf = [grey](V3 q, Col& o) {
        if (q.z > 0.45f || q.z < -0.45f || q.y > 0.15f) return false;
        o = grey;
        return true;
      };
      break;
    }
    case 5: {  // moustache
      Prim& h = AddHeadShape(P, s, 0.45f, dark, kAcc);
      h.surf = [dark](V3 q, Col& o) {
        if (q.y < 0.6f || q.z > -0.22f || q.z < -0.4f || std::fabs(q.x) > 0.32f) return false;
        o = dark;
        return true;
      };
      break;
    }
    case 6: {  // full beard
      Prim& h = AddHeadShape(P, s, 0.7f, brown, kAcc);
      h.surf = [brown](V3 q, Col& o) {
        if (q.z > -0.15f || q.y < -0.25f) return false;
        // Leaves a slot for the lips at z -0.45, where AddHead paints the mouth, so that the mouth
        // on the head's own layer shows through the beard.
        if (q.y > 0.7f && std::fabs(q.z + 0.45f) < 0.07f && std::fabs(q.x) < 0.18f) return false;
        o = brown;
        return true;
      };
      P.Ball(InHead(s, 0, 0.55f, -1.2f), 2.6f, brown, kAcc);
      break;
    }
    case 7: {  // SWAT helmet
      Prim& h = AddHeadShape(P, s, 1.4f, C(40, 44, 50), kAcc);
      h.shine = 0.5f;
      h.surf = [](V3 q, Col& o) {
        if (q.z < -0.05f) return false;
        // The face opening: in front, the shell is cut away below z 0.32, while the sides and back
        // come down to -0.05.
        if (q.y > 0.55f && q.z < 0.32f) return false;
        o = C(40, 44, 50);
        return true;
      };
      // The band supplies a thin shell, and its surface is replaced at once by one that keeps two
      // strips near x -0.85 and 0.85, the chin straps.
      Band(P, s, black, -0.95f, -0.75f, 0.4f).surf = [](V3 q, Col& o) {
        if (std::fabs(std::fabs(q.x) - 0.85f) > 0.16f || q.z > 0.0f || q.z < -1.05f) return false;
        o = C(26, 24, 28);
        return true;
      };
      break;
    }
    case 8: {  // glasses
      Prim& h = AddHeadShape(P, s, 0.35f, black, kAcc);
      // Behind y 0.3 just the side arms are kept. In front come a ring between 0.17 and 0.27
      // around each eye centre and a short bridge over the nose. The rings use the same eye
      // centres as the face, so they have to move together with them.
      h.surf = [](V3 q, Col& o) {
        if (q.y < 0.3f) return std::fabs(q.z - 0.16f) < 0.05f && std::fabs(q.x) > 0.6f ? (o = C(30, 30, 34), true) : false;
        for (float ex : {-0.36f, 0.36f}) {
          float d = std::sqrt((q.x - ex) * (q.x - ex) + (q.z - 0.12f) * (q.z - 0.12f));
          if (d > 0.17f && d < 0.27f) return o = C(30, 30, 34), true;
        }
        if (std::fabs(q.x) < 0.1f && std::fabs(q.z - 0.16f) < 0.05f) return o = C(30, 30, 34), true;
        return false;
      };
      break;
    }
    case 9: {  // dark goggles / sunglasses
      Prim& h = AddHeadShape(P, s, 0.4f, black, kAcc);
      h.shine = 0.8f;
      h.surf = [](V3 q, Col& o) {
        if (std::fabs(q.z - 0.12f) > 0.17f) return false;
        if (q.y < 0.35f) return std::fabs(q.z - 0.16f) < 0.06f ? (o = C(30, 30, 34), true) : false;
        o = C(20, 24, 40);
        return true;
      };
      break;
    }
    case 10: {  // respirator over the mouth and nose, with its two filters
      Prim& h = AddHeadShape(P, s, 0.6f, C(50, 54, 50), kAcc);
      h.surf = [](V3 q, Col& o) {
        if (q.y < 0.2f || q.z > -0.02f || q.z < -0.85f) return false;
        o = C(50, 54, 50);
        return true;
      };
      for (float ex : {-0.55f, 0.55f}) P.Cap(InHead(s, ex, 0.85f, -0.55f), InHead(s, ex * 1.2f, 1.15f, -0.75f), 1.7f, 1.5f, C(90, 96, 90), kAcc);
      break;
    }
    case 11: {  // peaked officer's cap with its badge
      Prim& h = Band(P, s, C(30, 38, 70), 0.38f, 2.f, 1.2f);
      h.surf = [](V3 q, Col& o) {
        if (q.z < 0.38f) return false;
        o = (q.y > 0.75f && std::fabs(q.x) < 0.12f && q.z < 0.62f) ? C(230, 190, 60) : C(30, 38, 70);
        return true;
      };
      Brim(P, s, black, 0.42f, 1.45f, 1.1f);
      break;
    }
    case 12: Band(P, s, C(190, 30, 30), 0.22f, 0.5f, 0.7f);
      P.Ball(InHead(s, 0, -1.05f, 0.35f), 1.6f, C(170, 26, 26), kAcc);
      P.Cap(InHead(s, 0.1f, -1.1f, 0.3f), InHead(s, 0.3f, -1.25f, -0.4f), 1.1f, 0.8f, C(170, 26, 26), kAcc);
      break;
    case 13:  // headset with its microphone
      P.Ball(InHead(s, 1.05f, 0, 0), 2.0f, black, kAcc);
      P.Cap(InHead(s, 1.1f, 0.2f, -0.2f), InHead(s, 0.45f, 1.0f, -0.5f), 0.6f, 0.6f, black, kAcc);
      // Cuts the band down to a strip less than 0.1 to either side of y 0, a hoop over the top
      // from ear to ear. The headphones use the same trick with a slightly wider strip.
      Band(P, s, black, 0.0f, 2.f, 0.7f).surf = [](V3 q, Col& o) {
        if (std::fabs(q.y) > 0.1f || q.z < 0) return false;
        o = C(26, 24, 28);
        return true;
      };
      break;
    case 14: {  // demon: a red face over the mask, and horns
      Prim& h = AddHeadShape(P, s, 0.75f, C(170, 20, 20), kAcc);
      h.surf = [](V3 q, Col& o) {
        if (q.y < 0.35f || q.z < -0.95f || q.z > 0.7f) return false;
        o = C(170, 20, 20);
        for (float ex : {-0.36f, 0.36f})
          if ((q.x - ex) * (q.x - ex) + (q.z - 0.12f) * (q.z - 0.12f) < 0.03f) o = C(255, 220, 60);
        if (std::fabs(q.z + 0.5f) < 0.07f && std::fabs(q.x) < 0.3f) o = C(30, 10, 10);
        return true;
      };
      for (float ex : {-0.5f, 0.5f})
        P.Cap(InHead(s, ex, 0.35f, 0.85f), InHead(s, ex * 1.6f, 0.3f, 1.85f), 1.7f, 0.35f, C(60, 20, 16), kAcc);
      break;
    }
    case 15: {  // knitted balaclava, open at the eyes
      Prim& h = AddHeadShape(P, s, 0.5f, C(40, 40, 44), kAcc);
      h.surf = [](V3 q, Col& o) {
        // A slot from z -0.04 to 0.28 stays open so that the eyes painted on the head layer can be
        // seen.
        if (q.y > 0.5f && std::fabs(q.z - 0.12f) < 0.16f && std::fabs(q.x) < 0.62f) return false;
        o = std::fmod(std::fabs(q.z * 10 + 20), 1.f) < 0.3f ? C(30, 30, 34) : C(44, 44, 50);
        return true;
      };
      break;
    }
    case 16: Band(P, s, C(236, 236, 230), 0.3f, 0.55f, 0.6f);
      P.Ball(InHead(s, 0.4f, 0.85f, 0.45f), 1.2f, C(180, 20, 20), kAcc);
      break;
    // A low back value of -1.1 and a side value of -0.8 let the hair hang past the ears, and two
    // thick locks carry it on down beside the face.
    case 17: Hair(P, s, brown, 0.5f, -1.1f, 1.0f, -0.8f);
      for (float ex : {-0.9f, 0.9f}) P.Cap(InHead(s, ex, 0.1f, -0.1f), InHead(s, ex * 0.95f, -0.05f, -1.15f), 2.6f, 2.2f, brown, kAcc);
      break;
    case 18: Hair(P, s, blond, 0.55f, -0.2f, 0.9f);
      P.Cap(InHead(s, 0, -1.1f, 0.3f), InHead(s, 0, -1.35f, -0.9f), 2.4f, 1.6f, blond, kAcc);
      break;
    case 19: Hair(P, s, C(30, 24, 26), 0.35f, -0.75f, 1.2f, -0.55f); break;
    case 20: Hair(P, s, C(170, 60, 30), 0.5f, -1.1f, 1.0f, -0.8f);
      for (float ex : {-0.9f, 0.9f}) P.Cap(InHead(s, ex, 0.05f, 0), InHead(s, ex, -0.15f, -1.15f), 2.8f, 2.4f, C(170, 60, 30), kAcc);
      break;
    case 21:  // baseball cap
      Band(P, s, C(190, 40, 40), 0.3f, 2.f, 1.0f);
      Brim(P, s, C(170, 30, 30), 0.35f, 1.6f, 1.2f);
      break;
    case 22:  // beanie
      Band(P, s, C(60, 90, 140), 0.1f, 2.f, 1.3f);
      P.Ball(InHead(s, 0, 0, 1.45f), 1.9f, C(230, 230, 230), kAcc);
      break;
    case 23:  // headphones
      for (float ex : {-1.05f, 1.05f}) P.Ball(InHead(s, ex, 0, 0), 2.3f, C(220, 220, 220), kAcc);
      Band(P, s, C(220, 220, 220), 0, 2.f, 0.8f).surf = [](V3 q, Col& o) {
        if (std::fabs(q.y) > 0.12f || q.z < 0) return false;
        o = C(200, 40, 40);
        return true;
      };
      break;
    case 24:  // flat cap
      Band(P, s, C(120, 110, 90), 0.4f, 2.f, 1.0f);
      Brim(P, s, C(100, 92, 74), 0.42f, 1.3f, 1.0f);
      break;
    case 25:  // wide brimmed hat
      Band(P, s, C(130, 90, 50), 0.45f, 2.f, 1.3f);
      RingBrim(P, s, C(120, 80, 44), 0.45f, 1.6f, 0.9f);
      break;
    case 26:  // top hat
      P.Cap(InHead(s, 0, 0, 0.9f), InHead(s, 0, 0, 2.0f), 4.6f, 4.6f, black, kAcc);
      RingBrim(P, s, black, 0.7f, 1.2f, 0.8f);
      break;
    case 27:  // hard hat
      Band(P, s, C(240, 200, 30), 0.1f, 2.f, 1.4f).shine = 0.5f;
      RingBrim(P, s, C(230, 190, 30), 0.15f, 1.25f, 0.7f);
      break;
    case 28: Band(P, s, C(240, 240, 240), 0.32f, 0.52f, 0.6f); break;
    case 29:  // eye patch
      Band(P, s, black, 0.22f, 0.3f, 0.4f);
      P.Ball(InHead(s, 0.36f, 0.9f, 0.12f), 1.6f, black, kAcc);
      break;
    case 30: P.Ball(InHead(s, 0, 1.05f, -0.12f), 1.7f, C(230, 30, 30), kAcc).shine = 0.6f; break;
    case 31: {  // hockey mask
      Prim& h = AddHeadShape(P, s, 0.9f, C(236, 232, 220), kAcc);
      h.surf = [](V3 q, Col& o) {
        if (q.y < 0.35f || q.z < -0.95f || q.z > 0.75f) return false;
        o = C(236, 232, 220);
        for (float ex : {-0.36f, 0.36f})
          if ((q.x - ex) * (q.x - ex) + (q.z - 0.12f) * (q.z - 0.12f) < 0.03f) o = C(20, 20, 20);
        // The mask is divided into squares an eighth of a unit wide. Those whose noise is over
        // 0.8, about one in five, become dark specks, limited to the part below z -0.1.
        if (Hash3(std::floor(q.x * 8), std::floor(q.z * 8), 1) > 0.8f && q.z < -0.1f) o = C(60, 50, 40);
        if (std::fabs(q.x) < 0.06f && q.z > 0.3f) o = C(200, 30, 30);
        return true;
      };
      break;
    }
    case 32:  // cigarette
      P.Cap(InHead(s, 0.2f, 0.95f, -0.5f), InHead(s, 0.45f, 1.55f, -0.65f), 0.55f, 0.55f, C(240, 240, 236), kAcc);
      P.Ball(InHead(s, 0.47f, 1.6f, -0.66f), 0.75f, C(255, 120, 30), kAcc);
      break;
    case 33:  // chef's hat
      P.Cap(InHead(s, 0, 0, 0.8f), InHead(s, 0, 0, 1.7f), 5.2f, 6.0f, C(240, 240, 240), kAcc);
      break;
    case 34: Hair(P, s, C(230, 80, 170), 0.6f, -0.5f, 1.2f);
      for (int i = 0; i < 3; ++i) P.Cap(InHead(s, 0, 0.5f - i * 0.5f, 0.9f), InHead(s, 0, 0.3f - i * 0.6f, 1.7f), 1.5f, 0.3f, C(230, 80, 170), kAcc);
      break;
    case 35:  // beret
      Band(P, s, C(40, 90, 50), 0.45f, 2.f, 1.4f);
      P.Ball(InHead(s, 0.3f, 0, 0.95f), 4.0f, C(40, 90, 50), kAcc);
      break;
    case 36: Hair(P, s, C(230, 230, 224), 0.5f, -0.5f, 0.9f);
      P.Ball(InHead(s, 0, -0.5f, 1.15f), 3.0f, C(230, 230, 224), kAcc);
      break;
    case 37:  // crown
      RingBrim(P, s, C(230, 190, 50), 0.6f, 1.05f, 0.8f);
      // Six points spaced 1.047 radians, a sixth of a turn, stand on the ring and narrow from 0.8
      // to 0.3 as they rise.
      for (int i = 0; i < 6; ++i) {
        float a = i * 1.047f;
        P.Cap(InHead(s, std::cos(a) * 1.05f, std::sin(a) * 1.05f, 0.6f), InHead(s, std::cos(a), std::sin(a), 1.15f), 0.8f, 0.3f, C(240, 200, 60), kAcc).shine = 0.7f;
      }
      break;
    case 38:  // ear rings
      for (float ex : {-1.0f, 1.0f}) P.Ball(InHead(s, ex, 0.05f, -0.35f), 0.9f, C(240, 200, 60), kAcc).shine = 0.8f;
      break;
    // A hairline at 2 lies above the top of the shell, so the sides stay bare and the five spikes
    // below make up the whole style. They run from the forehead backwards along the middle of the
    // head.
    case 39: Hair(P, s, C(60, 200, 60), 2.f, 2.f);  // mohawk
      for (int i = 0; i < 5; ++i) P.Cap(InHead(s, 0, 0.8f - i * 0.42f, 0.75f - std::fabs(i - 2) * 0.05f), InHead(s, 0, 0.85f - i * 0.45f, 1.5f), 1.5f, 0.5f, C(60, 200, 60), kAcc);
      break;
    case 40: Hair(P, s, C(240, 240, 236), 0.5f, -1.15f, 1.0f, -0.9f);
      for (float ex : {-0.92f, 0.92f}) P.Cap(InHead(s, ex, 0.0f, 0), InHead(s, ex, -0.2f, -1.2f), 2.6f, 2.3f, C(240, 240, 236), kAcc);
      break;
    case 41: Hair(P, s, C(50, 80, 200), 0.45f, -0.4f, 1.0f);
      for (float ex : {-1.1f, 1.1f}) P.Cap(InHead(s, ex, -0.2f, 0.2f), InHead(s, ex * 1.35f, -0.3f, -0.9f), 1.8f, 1.2f, C(50, 80, 200), kAcc);
      break;
    case 42: {  // afro
      // The ball is larger than the head and moved up and back, so it does not come from
      // AddHeadShape and needs its frame set by hand. With the head's frame, the cut-out in front
      // still lines up with the face.
      Prim& h = P.Ball(s.head + s.up * 2.2f - s.fwd * 1.0f, kHeadR + 3.2f, C(36, 26, 22), kAcc);
      h.frame = HeadFrame(s);
      h.surf = [](V3 q, Col& o) {
        if (q.y > 0.45f && q.z < 0.5f) return false;
        o = Hash3(std::floor(q.x * 9), std::floor(q.y * 9), std::floor(q.z * 9)) > 0.5f ? C(44, 32, 26) : C(30, 22, 18);
        return true;
      };
      break;
    }
    case 43:  // the ghost vision's mark, a glowing wisp rising from the crown
      P.Cap(InHead(s, 0, 0, 0.8f), InHead(s, 0, 0, 1.75f), 1.3f, 1.1f, C(170, 250, 255), kAcc).shine = 0.6f;
      P.Ball(InHead(s, 0, 0, 2.1f), 2.4f, C(120, 240, 255), kAcc).shine = 1.f;
      P.Cap(InHead(s, 0, 0, 1.7f), InHead(s, 0, 0, 2.9f), 0.8f, 0.8f, C(230, 255, 255), kAcc);
      break;
    case 44:  // night vision goggles
      for (float ex : {-0.3f, 0.3f}) {
        P.Cap(InHead(s, ex, 0.8f, 0.2f), InHead(s, ex, 1.45f, 0.22f), 1.4f, 1.3f, C(40, 46, 40), kAcc);
        P.Ball(InHead(s, ex, 1.55f, 0.22f), 1.0f, C(90, 255, 120), kAcc).shine = 0.8f;
      }
      Band(P, s, C(40, 46, 40), 0.3f, 0.5f, 0.8f);
      break;
    default: break;
  }
}

// ---- Weapons ---------------------------------------------------------------------------------

// A weapon held in the right hand: parts given along the weapon (u forward from the grip, v up,
// w to the right).
void AddWeapon(Parts& P, const Skeleton& s, int w, V3 dir) {
  // Builds the weapon's own axes from the aim: u along it, wv to the right and v upwards. With the
  // aim along y and up along z, the first product gives x and the second z. The aim must not be
  // parallel to up, as the cross product would then be zero.
  V3 u = fig::Norm(dir);
  V3 up = s.lying ? s.up : V3{0, 0, 1};
  V3 wv = fig::Norm(fig::Cross(u, up));
  V3 v = fig::Cross(wv, u);
  V3 g = s.hand[0];
  // Weapon coordinates are measured from hand 0, the grip, so each weapon below is described once
  // and follows the hand through every facing and pose.
  auto at = [&](float a, float b, float c = 0) { return g + u * a + v * b + wv * c; };
  // The two ends are given as pairs along and above the barrel, with the sideways offsets last
  // because few parts need them. Parts start with a shine of 0.35, which a caller may change on
  // the returned piece; the balls below are added directly and do not get it.
  auto part = [&](float a0, float b0, float a1, float b1, float r0, float r1, Col c, float c0 = 0, float c1 = 0) -> Prim& {
    Prim& p = P.Cap(at(a0, b0, c0), at(a1, b1, c1), r0, r1, c, fig::kGun);
    p.shine = 0.35f;
    return p;
  };
  const Col blk = C(34, 34, 40), gm = kGunmetal, st = kSteel, wd = kWood;
  // Numbers without a case add nothing. The case numbers are those DrawGunsPage works out from
  // page and block, except 99, which it puts in by hand for the throw cell.
  switch (w) {
    case 0:
      part(0, 0, -1.0f, -3.4f, 1.1f, 1.0f, blk);
      part(-1.5f, 1.3f, 5.5f, 1.3f, 1.15f, 1.1f, gm);
      break;
    case 1:
      part(0, 0, -1.2f, -3.6f, 1.2f, 1.1f, wd);
      part(0.5f, 1.4f, 2.8f, 1.4f, 1.9f, 1.9f, st);
      part(-1.5f, 1.6f, 9.0f, 1.6f, 1.3f, 1.2f, st);
      break;
    case 2:
      part(0, 0, -1.0f, -3.4f, 1.2f, 1.1f, C(230, 120, 30));
      part(-1.2f, 1.4f, 5.0f, 1.5f, 1.6f, 1.8f, C(240, 140, 40));
      break;
    case 3:
      part(0, 0, -1.3f, -3.5f, 1.1f, 1.0f, wd);
      part(0.4f, 1.4f, 2.4f, 1.4f, 1.7f, 1.7f, st);
      part(-1.0f, 1.7f, 8.0f, 1.7f, 0.9f, 0.8f, st);
      break;
    case 4:
      part(-3.5f, 1.0f, 6.0f, 1.2f, 1.6f, 1.4f, blk);
      part(1.5f, 0, 2.0f, -4.5f, 0.9f, 0.9f, blk);
      part(0, 0, -0.8f, -3.0f, 1.0f, 1.0f, blk);
      part(6, 1.3f, 9.5f, 1.3f, 0.7f, 0.7f, st);
      part(-3.5f, 0.8f, -6.5f, 0.0f, 1.0f, 1.0f, gm);
      break;
    case 5:
      part(-2.0f, 1.8f, 15.0f, 1.8f, 1.2f, 1.1f, st);
      part(6, 0.8f, 10.5f, 0.8f, 1.4f, 1.4f, wd);
      part(-1.0f, 1.2f, -8.5f, -1.5f, 1.6f, 1.8f, wd);
      break;
    case 6:
      part(-3.0f, 1.0f, 12.0f, 1.6f, 1.7f, 1.5f, C(150, 40, 30));
      part(12, 1.6f, 14.5f, 1.7f, 1.1f, 1.3f, st);
      part(2.0f, -1.6f, 6.0f, -1.6f, 2.3f, 2.3f, C(200, 60, 30));
      part(0, 0, -0.8f, -3.0f, 1.0f, 1.0f, blk);
      break;
    case 7:
      part(-2.6f, 0, 0.6f, 0.2f, 1.0f, 1.0f, blk);
      part(0.8f, 0.3f, 7.0f, 0.7f, 0.9f, 0.35f, C(220, 224, 232)).shine = 0.9f;
      break;
    case 8:
      part(-3.0f, 0.3f, 3.5f, 0.6f, 3.0f, 3.0f, C(240, 120, 20));
      part(3.5f, 0.2f, 16.0f, 0.2f, 1.4f, 1.2f, st).shine = 0.7f;
      part(-2.5f, 3.0f, 2.0f, 3.0f, 0.8f, 0.8f, blk);
      break;
    case 9:
      part(-9.0f, -1.0f, -0.5f, 0.9f, 1.7f, 1.6f, wd);
      part(-0.5f, 1.5f, 19.0f, 1.5f, 0.85f, 0.75f, gm);
      part(1.5f, 3.2f, 8.0f, 3.2f, 1.1f, 1.1f, blk);
      part(0, 0, -0.6f, -2.8f, 0.9f, 0.9f, wd);
      break;
    case 10:
      part(-6.0f, 0, 10.0f, 0.8f, 1.3f, 1.1f, wd);
      // The last two arguments move the far end sideways: the two arms spread from the stock to 7
      // on either side, and the two string pieces run from those tips back to the middle at 3
      // along the stock.
      part(10, 0.8f, 9.0f, 0.8f, 0.9f, 0.9f, blk, 0, 7);
      part(10, 0.8f, 9.0f, 0.8f, 0.9f, 0.9f, blk, 0, -7);
      part(9, 1.2f, 3.0f, 1.2f, 0.35f, 0.35f, C(220, 220, 200), 7, 0);
      part(9, 1.2f, 3.0f, 1.2f, 0.35f, 0.35f, C(220, 220, 200), -7, 0);
      break;
    case 11:
      part(-1.5f, 1.2f, 7.5f, 1.4f, 1.8f, 1.4f, C(230, 232, 236));
      part(0, 0, -0.8f, -3.2f, 1.0f, 1.0f, C(60, 70, 90));
      P.Ball(at(8.2f, 1.4f), 1.2f, C(80, 200, 255), fig::kGun).shine = 1;
      break;
    case 12:
      part(0, 0, -1.0f, -3.4f, 1.1f, 1.0f, blk);
      part(-1.5f, 1.3f, 5.5f, 1.3f, 1.15f, 1.1f, gm);
      // This weapon repeats the two parts of weapon 0 and adds a tube that starts where the barrel
      // ends, at 5.5. If the barrel's length changes, the start of the tube has to follow.
      part(5.5f, 1.3f, 11.0f, 1.3f, 1.2f, 1.2f, blk);
      break;
    case 13:
      part(-1.5f, 1.0f, 7.5f, 1.0f, 1.4f, 1.2f, blk);
      part(0, 0, -0.8f, -3.0f, 1.0f, 1.0f, blk);
      part(2.5f, 0, 3.0f, -5.5f, 0.8f, 0.8f, gm);
      break;
    case 14:
      part(-4.5f, 1.0f, 8.5f, 1.2f, 2.3f, 2.0f, C(80, 88, 60));
      part(8.5f, 1.3f, 16.0f, 1.3f, 0.9f, 0.8f, gm);
      part(1.5f, -1.8f, 3.5f, -1.8f, 2.3f, 2.3f, C(60, 66, 44));
      part(-4.5f, 0.8f, -8.0f, 0.0f, 1.5f, 1.5f, C(70, 76, 52));
      break;
    case 20:
      part(0, -1.5f, 0, 3.0f, 1.6f, 1.4f, C(60, 150, 70)).shine = 0.8f;
      part(0, 3.0f, 0, 4.6f, 0.7f, 0.7f, C(50, 130, 60));
      part(0, 4.6f, 0.6f, 6.0f, 0.8f, 0.5f, C(236, 220, 190));
      P.Ball(at(0.7f, 6.5f), 1.1f, C(255, 170, 40), fig::kGun);
      break;
    case 21:
      part(0, -2.0f, 0, 3.5f, 1.5f, 1.5f, C(140, 142, 148));
      part(0, -2.2f, 0, -1.6f, 1.8f, 1.8f, C(100, 100, 106));
      part(0, 3.0f, 0, 3.6f, 1.8f, 1.8f, C(100, 100, 106));
      part(0, 3.6f, 0.8f, 5.2f, 0.35f, 0.35f, C(60, 40, 20));
      P.Ball(at(0.9f, 5.5f), 0.8f, C(255, 200, 60), fig::kGun);
      break;
    case 22:
      part(0, -1.0f, 0, 2.5f, 2.3f, 2.3f, C(60, 64, 74));
      P.Ball(at(1.8f, 1.0f), 1.0f, C(80, 180, 255), fig::kGun).shine = 1;
      break;
    case 99:  // the raised bomb of the throw cell: a round bomb with a lit fuse
      P.Ball(at(0, 1.5f), 2.6f, C(44, 44, 50), fig::kGun).shine = 0.6f;
      part(0.5f, 3.8f, 1.5f, 5.2f, 0.4f, 0.4f, C(150, 120, 80));
      P.Ball(at(1.7f, 5.6f), 1.0f, C(255, 200, 60), fig::kGun);
      break;
    default: break;
  }
}

// ---- Cells -----------------------------------------------------------------------------------

void Cell(Canvas& cv, int col, int row, const Parts& P, uint8_t layers, Off o, float gx, float gy) {
  // Places a 32 pixel cell by column and row and copies the deque into the vector the renderer
  // takes. The layers mask selects which pieces are drawn, gx and gy give the ground point in the
  // cell, and o is the cell's offset within the stacked figure.
  fig::RenderCell(cv, col * 32, row * 32, std::vector<Prim>(P.v.begin(), P.v.end()), layers, gx, gy, o.x, o.y);
}

}  // namespace

// ---- The people's pages --------------------------------------------------------------------

void DrawLegsPage(Canvas& cv, int page) {
  // Frames are numbered on through the pages and split into look and pose, seven poses to a look.
  // Page 2 row 3 is frame 19, which gives look 2, pose 5. The last used frame is 69, so on page 8
  // the rows after it are skipped and left as they are.
  for (int row = 0; row < 8; ++row) {
    int frame = page * 8 + row, look = frame / 7, pose = frame % 7;
    if (look > 9) continue;
    for (int f = 0; f < 8; ++f) {
      Parts P;
      // There are four lying directions, not eight, and the mask makes columns 4 to 7 repeat
      // columns 0 to 3.
      Skeleton s = pose == 6 ? body::HumanLying(f & 3) : body::HumanStanding(f, pose, 0);
      AddLegs(P, s, kLegsLooks[look], fig::kLegs);
      Cell(cv, f, row, P, fig::kLegs, {0, 0}, body::kHumanGroundX, body::kHumanGroundY);
    }
  }
}

void DrawTorsoPage(Canvas& cv, int page) {
  for (int row = 0; row < 8; ++row) {
    // Each look has seven rows of arm poses, of which number 4 is the lying one. The pose goes in
    // as the skeleton's last argument, with the legs in pose 0, while the legs page does the
    // reverse.
    int frame = page * 8 + row, look = frame / 7, pose = frame % 7;
    TorsoLook T = Torso(look);
    for (int f = 0; f < 8; ++f) {
      Parts P;
      int g = f & 3;
      Skeleton s = pose == 4 ? body::HumanLying(g) : body::HumanStanding(f, 0, pose);
      if (T.style < 0) AddSkin(P, s, T.skin, fig::kClothes, T.style);
      else AddClothes(P, s, T, fig::kClothes);
      // The cell must be cut at the spot where the torso lies on the stacked figure, and that
      // changes with pose and facing. A wrong offset here shifts the torso against the legs.
      Off o = pose == 4 ? body::HumanLyingOff(1, g) : body::HumanTorsoOff(pose, f);
      Cell(cv, f, row, P, fig::kClothes, o, body::kHumanGroundX, body::kHumanGroundY);
    }
  }
}

void DrawHeadsPage(Canvas& cv, int page) {
  for (int row = 0; row < 8; ++row) {
    // Three rows per look: strained, normal and lying. Page 1 row 3 is frame 11, which is look 3
    // in pose 2, the lying one.
    int frame = page * 8 + row, look = frame / 3, pose = frame % 3;
    for (int f = 0; f < 8; ++f) {
      Parts P;
      int g = f & 3;
      Skeleton s = pose == 2 ? body::HumanLying(g) : body::HumanStanding(f, 0, 0);
      AddHead(P, s, Head(look), pose, fig::kHead, false);
      // A standing head cell lies 56 pixels above the legs cell. The accessory page uses the same
      // offset, so that a hat meets the head it was modelled on; change both together.
      Off o = pose == 2 ? body::HumanLyingOff(2, g) : Off{0, -56};
      Cell(cv, f, row, P, fig::kHead, o, body::kHumanGroundX, body::kHumanGroundY);
    }
  }
}

void DrawAccessoryPage(Canvas& cv, int page) {
  for (int row = 0; row < 8; ++row) {
    // Each accessory takes two rows, standing and then lying, and the numbers start at 1. Page 1
    // row 4 gives 4 + 2 + 1 = 7; page 10 row 6 gives 44, the last one, and the rows after it are
    // skipped.
    int id = page * 4 + row / 2 + 1;
    bool lying = row % 2 == 1;
    if (id > 44) continue;
    for (int f = 0; f < 8; ++f) {
      Parts P;
      int g = f & 3;
      Skeleton s = lying ? body::HumanLying(g) : body::HumanStanding(f, 0, 0);
      // The head hides what lies behind it, and is not drawn.
      AddHeadShape(P, s, -0.2f, Col{}, fig::kHead).occluder = true;
      AddAccessory(P, s, id);
      Off o = lying ? body::HumanLyingOff(2, g) : Off{0, -56};
      Cell(cv, f, row, P, fig::kAcc, o, body::kHumanGroundX, body::kHumanGroundY);
    }
  }
}

namespace {
// Screen pixels by which the shared throw-or-one-hand cell of a page is moved, by facing.
Off SharedCellNudge(int page, int f) {
  // Page 0: the flare gun's one-hand cell, also the throw of the pistols; page 1: the knife's
  // thrust, also the flamethrower's one-hand row; page 3: weapon 14's one-hand row, also the
  // throw; page 4: the raised bomb, also the EMP bomb's one-hand cell.
  static const Off k[5][8] = {
      {{3, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {-4, 0}, {0, 0}, {0, 0}, {0, -2}, {0, -4}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {-4, 0}, {0, 0}, {0, 0}, {0, -2}, {0, 0}},
  };
  // Indexed without a check: the page must be 0 to 4 and the facing 0 to 7, as DrawGunsPage
  // supplies them.
  return k[page][f];
}
}  // namespace

void DrawGunsPage(Canvas& cv, int page) {
  for (int block = 0; block < 4; ++block) {
    // Four weapons to a page with two rows each. Pages 0 to 3 hold weapons 0 to 15, and the next
    // page starts again at 20, holding 20 to 23.
    int w = page < 4 ? page * 4 + block : 20 + block;
    if (w == 15 || w == 23) continue;  // empty hands: the figure's own hands show
    for (int half = 0; half < 2; ++half) {
      int row = block * 2 + half;
      // The first row of a block uses arm pose 3 and the second pose 2. The cases below change
      // that for the chainsaw and for the cell in row 5, which serves more than one purpose.
      int weapon = w, pose = half == 0 ? 3 : 2;
      if (w == 8 && half == 0) pose = 0;  // the chainsaw hangs at the hip
      // Row 5 is drawn as the knife on page 1, where the block's own number is 6, and as the round
      // bomb on page 4, where it is 22. Both use pose 6, which has a fixed offset below instead of
      // one from GunOff.
      if (half == 1 && block == 2) {
        // Every page's throw-or-stab cell; on pages 0, 2 and 3 it is the weapon's own.
        if (page == 1) weapon = 7, pose = 6;
        if (page == 4) weapon = 99, pose = 6;
      }
      for (int f = 0; f < 8; ++f) {
        Parts P;
        Skeleton s = body::HumanStanding(f, 0, pose);
        AddWeapon(P, s, weapon, s.handDir);
        Off o = pose == 6 ? Off{0, -26} : body::GunOff(pose, f, weapon);
        if (half == 1 && block == 2) {
          // The shared cell is drawn at the throw's place and at the one-hand poses' places (which
          // lie up to 28 pixels apart); nudged so that the thing held touches the figure in both.
          Off n = SharedCellNudge(page, f);
          // The nudge is subtracted because the offset places the cell's window: moving the window
          // one way moves the picture in it the other way.
          o.x -= n.x, o.y -= n.y;
        }
        Cell(cv, f, row, P, fig::kGun, o, body::kHumanGroundX, body::kHumanGroundY);
      }
    }
  }
}

// ---- Zombies -------------------------------------------------------------------------------

namespace {
// Zombie looks share these tables. Legs and heads index them directly, so their pages stop at look
// 5; torsos run to look 8 and wrap round.
const Col kZombieSkin[6] = {C(132, 150, 112), C(140, 150, 160), C(128, 118, 84),
                            C(150, 160, 130), C(136, 142, 110), C(110, 130, 100)};
const LegsLook kZombieLegs[6] = {
    {C(70, 80, 110), C(70, 50, 36), 0}, {C(110, 96, 70), C(50, 40, 30), 0},
    {C(60, 60, 62), C(40, 36, 34), 0},  {C(80, 60, 48), C(30, 26, 24), 0},
    {C(70, 90, 70), C(60, 50, 40), 0},  {C(120, 110, 110), C(60, 60, 64), 0}};
const Col kZombieShirt[9] = {C(110, 80, 56), C(70, 90, 130), C(80, 110, 70),
                             C(190, 186, 170), C(140, 50, 44), C(90, 90, 96),
                             C(170, 150, 70), C(100, 70, 110), C(50, 44, 44)};

// Rotting cloth: faded, stained and torn (holes show the grey skin below).
std::function<bool(V3, Col&)> Rotten(Col shirt, Col skin, int seed, int wound) {
  // Layers of damage on faded cloth, each painted over the last. Noise over 0.86 makes small
  // square holes showing skin, and low blotch values then soak cloth and holes alike with blood.
  // The seed changes both the scale of the blotches and the hole pattern, so two looks are not
  // torn in the same places.
  return [=](V3 q, Col& c) {
    float b = Blotch(q * (3.f + seed * 0.3f), 1.f);
    float h = Hash3(std::floor(q.x * 4 + seed), std::floor(q.z * 4), std::floor(q.y * 4));
    c = Mix(shirt, C(90, 80, 60), 0.25f);
    if (b > 0.72f) c = Darker(c, 0.35f);
    if (h > 0.86f) c = skin;
    if (b < 0.25f) c = Mix(c, C(110, 20, 20), 0.6f);
    // The first wound is a round opening on the front, about 0.45 units in radius around x 0.2, z
    // -0.1. Light stripes across the red stand for ribs.
    if (wound == 1 && q.y > 0.2f && (q.x - 0.2f) * (q.x - 0.2f) + (q.z + 0.1f) * (q.z + 0.1f) < 0.2f) {
      c = std::fmod(std::fabs(q.z * 9 + 20), 1.f) < 0.35f ? C(220, 200, 180) : C(130, 12, 16);
    }
    // The second wound bloodies the side with negative x, the figure's left, to match the arm that
    // AddZombieTorso leaves out for the same number.
    if (wound == 2 && q.x < -0.1f && Blotch(q * 6, 1.f) > 0.45f) c = C(140, 16, 18);
    return true;
  };
}

void AddZombieTorso(Parts& P, const Skeleton& s, int look, int wound) {
  // There are six skins and nine shirts, so the remainders let torso looks 6 to 8 reuse skins 0 to
  // 2 under shirts of their own.
  Col skin = kZombieSkin[look % 6];
  Col shirt = kZombieShirt[look % 9];
  AddTorsoBody(P, s, shirt, fig::kClothes, false, Rotten(shirt, skin, look, wound));
  for (int k = 0; k < 2; ++k) {
    if (wound == 2 && k == 1) {
      // The left arm is gone: a bloody stump at the shoulder.
      P.Ball(Lerp(s.shoulder[1], s.elbow[1], 0.15f), 3.0f, C(150, 18, 20), fig::kClothes);
      P.Ball(Lerp(s.shoulder[1], s.elbow[1], 0.3f), 1.6f, C(220, 200, 180), fig::kClothes);
      continue;
    }
    Prim& sl = P.Cap(s.shoulder[k], Lerp(s.shoulder[k], s.elbow[k], 0.5f), 3.1f, 2.8f, shirt, fig::kClothes);
    // The sleeve gets another seed, so its holes differ from those of the trunk, and wound 0,
    // because the wound's position is given in chest coordinates and belongs on the trunk.
    sl.surf = Rotten(shirt, skin, look + 7, 0);
    sl.frame = ChestFrame(s);
    // Bare skin starts at 45 percent of the upper arm while the sleeve ends at 50. The overlap
    // hides the start of the skin piece inside the cloth.
    P.Cap(Lerp(s.shoulder[k], s.elbow[k], 0.45f), s.elbow[k], 2.3f, 2.1f, skin, fig::kClothes);
    P.Cap(s.elbow[k], s.hand[k], 2.1f, 1.8f, Darker(skin, 0.05f), fig::kClothes);
    P.Ball(s.hand[k], 2.1f, Darker(skin, 0.12f), fig::kClothes);
    for (int i = -1; i <= 1; ++i)  // clawing fingers
      P.Cap(s.hand[k], s.hand[k] + s.handDir * 2.2f + s.right * (i * 0.9f), 0.6f, 0.5f, Darker(skin, 0.2f), fig::kClothes);
  }
  P.Cap(s.neckBase, s.neckTop, 2.6f, 2.3f, Darker(skin, 0.1f), fig::kClothes);
}

}  // namespace

void DrawZombieLegsPage(Canvas& cv, int page) {
  for (int row = 0; row < 8; ++row) {
    // Five rows per look: pose 4 lies, the others stand, and pose 3 also sets the last argument of
    // the standing skeleton. The last used frame is 29, look 5 in pose 4.
    int frame = page * 8 + row, look = frame / 5, pose = frame % 5;
    if (look > 5) continue;
    for (int f = 0; f < 8; ++f) {
      Parts P;
      int g = f & 3;
      Skeleton s = pose == 4 ? body::ZombieLying(g) : body::ZombieStanding(f, pose, pose == 3);
      // Odd looks wear torn trousers, and the skin passed along colours the bare shins and feet.
      AddLegs(P, s, kZombieLegs[look], fig::kLegs, look % 2 == 1, kZombieSkin[look]);
      Off o = pose == 4 ? body::ZombieLyingOff(0, g) : Off{0, 0};
      Cell(cv, f, row, P, fig::kLegs, o, body::kZombieGroundX, body::kZombieGroundY);
    }
  }
}

void DrawZombieTorsoPage(Canvas& cv, int page) {
  for (int row = 0; row < 8; ++row) {
    // Six rows per look pair each wound with standing and lying. Frame 17 is look 2, pose 5: an
    // odd number, so lying, and 5 / 2 gives wound 2.
    int frame = page * 8 + row, look = frame / 6, pose = frame % 6;
    if (look > 8) continue;
    bool lying = pose % 2 == 1;
    int wound = pose / 2;
    for (int f = 0; f < 8; ++f) {
      Parts P;
      int g = f & 3;
      Skeleton s = lying ? body::ZombieLying(g) : body::ZombieStanding(f, 0, false);
      AddZombieTorso(P, s, look, wound);
      Off o = lying ? body::ZombieLyingOff(1, g) : Off{0, -29};
      Cell(cv, f, row, P, fig::kClothes, o, body::kZombieGroundX, body::kZombieGroundY);
    }
  }
}

void DrawZombieHeadsPage(Canvas& cv, int page) {
  for (int row = 0; row < 8; ++row) {
    int frame = page * 8 + row, look = frame / 3, pose = frame % 3;
    // The sheet ends with frame 15, which is look 5 in pose 0, so that look has a single row while
    // the five before it have three. The limit also keeps the look inside the six skins.
    if (frame > 15) continue;
    for (int f = 0; f < 8; ++f) {
      Parts P;
      int g = f & 3;
      Skeleton s = pose == 1 ? body::ZombieLying(g) : body::ZombieStanding(f, 0, false);
      HeadLook H{kZombieSkin[look], 0};
      AddHead(P, s, H, pose, fig::kHead, true, look);
      // Thin hair on some of them.
      if (look == 1 || look == 4) {
        Prim& h = AddHeadShape(P, s, 0.6f, C(40, 36, 30), fig::kHead);
        h.surf = [](V3 q, Col& o) {
          // The hairline is at z 0.2 in front and falls towards the back, reaching 0.2 - 0.6 =
          // -0.4 at y -1. The face beyond y 0.55 stays clear.
          if (q.z < 0.2f - 0.6f * (q.y < 0 ? -q.y : 0) || q.y > 0.55f) return false;
          // Drops the squares whose noise is above 0.55, close to half of them, which leaves the
          // hair in patches.
          if (Hash3(std::floor(q.x * 7), std::floor(q.y * 7), 3) > 0.55f) return false;
          o = C(40, 36, 30);
          return true;
        };
      }
      Off o = pose == 1 ? body::ZombieLyingOff(2, g) : Off{0, -54};
      Cell(cv, f, row, P, fig::kHead, o, body::kZombieGroundX, body::kZombieGroundY);
    }
  }
}

// ---- The humanoid bosses -------------------------------------------------------------------

namespace {

// A zombie's skeleton grown into a towering brute: legs half again as long, a barrel of a body
// stretched so that the shoulders and head stand in the arms cell, 85 px above the legs cell.
Skeleton BossSkeleton(int f, int F, int A) {
  // Maps the sheet's legs row to a walking pose: rows 1 and 3 are the two strides, and the others
  // stand.
  static const int kLegsPose[6] = {0, 1, 0, 2, 0, 0};
  Skeleton s = body::ZombieStanding(f, kLegsPose[F], false);
  auto low = [](V3& p) { p = V3{p.x * 1.5f, p.y * 1.5f, p.z * 1.5f}; };
  // The two stretches meet in height at 31.5, where both give 47.25, so no gap opens at the waist.
  // Above that, height grows 2.6 times: a point at 40 goes to 47.25 + 8.5 * 2.6 = 69.35. Changing
  // the factor in low means changing 47.25 too.
  auto high = [](V3& p) { p = V3{p.x * 1.6f, p.y * 1.6f, 47.25f + (p.z - 31.5f) * 2.6f}; };
  for (int k = 0; k < 2; ++k) {
    low(s.ankle[k]), low(s.toe[k]), low(s.knee[k]), low(s.hip[k]);
    high(s.shoulder[k]), high(s.elbow[k]), high(s.hand[k]);
  }
  low(s.pelvis);
  // The neck and head keep their own size on top of the stretched body.
  V3 neck = s.neckTop - s.neckBase, head = s.head - s.neckTop;
  // The neck and head vectors were taken just before this, from the points not yet stretched;
  // taken afterwards they would include the 2.6 stretch and give the boss a very long neck.
  high(s.waist), high(s.chest), high(s.neckBase);
  s.neckTop = s.neckBase + neck * 1.3f;
  s.head = s.neckTop + head * 1.5f;
  if (A < 2) {
    // Arms down: bent at the elbow, fists before the belly, all within the arms cell (its
    // lowest rows stand 81 px above the ground); row 4 half raised.
    for (int k = 0; k < 2; ++k) {
      V3 side = s.right * (k == 0 ? 1.f : -1.f);
      // Replaces the stretched arms with ones set from the shoulder. The hand ends 10 below the
      // shoulder with arms down and 3 below it when half raised, as the elbow is 9 lower and the
      // hand then moves by -1 or +6.
      s.elbow[k] = s.shoulder[k] + side * 5 + V3{0, 0, -9} - s.fwd * 1;
      s.hand[k] = s.elbow[k] + s.fwd * 9 + V3{0, 0, A == 1 ? 6.f : -1.f} - side * 2;
    }
  } else {
    // Raised to strike: both fists over the head.
    for (int k = 0; k < 2; ++k) {
      V3 side = s.right * (k == 0 ? 5.f : -5.f);
      // The fists end 25 above the shoulders. The elbow goes out by 5 and the hand comes back by
      // 3, which brings the fists towards each other over the head.
      s.elbow[k] = s.shoulder[k] + V3{0, 0, 13} + side + s.fwd * 3;
      s.hand[k] = s.elbow[k] + V3{0, 0, 12} + s.fwd * 6 - side * 0.6f;
    }
  }
  return s;
}

struct BossTheme {
  Col skin, shirt;
  LegsLook legs;
};

BossTheme Theme(int variant) {
  if (variant == 4)  // the master of the ring's dogs: a long leather coat
    return {C(150, 132, 110), C(92, 62, 40), {C(70, 52, 38), C(40, 30, 24), 0}};
  if (variant == 5)  // the gunman: dark armour plates
    return {C(170, 140, 120), C(52, 58, 66), {C(46, 50, 56), C(30, 30, 32), 1}};
  return {C(124, 146, 104), C(96, 76, 58), {C(64, 70, 92), C(56, 42, 30), 0}};
}

// Thickens the pieces without moving their ends, since BossSkeleton has already placed the joints.
// It multiplies in place, so it must run once for a given set of parts.
void GrowParts(Parts& P) {
  for (Prim& p : P.v) {
    // A barrel of a body, heavy limbs.
    float k = p.layer == fig::kClothes ? 2.5f : 1.7f;
    p.ra *= k;
    p.rb *= k;
  }
}

// The gunman's armour: plates in bands with dark seams; the dog master's coat: worn leather.
std::function<bool(V3, Col&)> BossCloth(int variant, Col shirt, Col skin, int seed, int wound) {
  if (variant == 5)
    return [shirt](V3 q, Col& o) {
      // The fraction of z * 0.8 repeats every 1.25 units. Its first 14 percent is a dark seam and
      // the rest a plate that gets lighter away from the middle.
      float band = q.z * 0.8f - std::floor(q.z * 0.8f);
      o = band < 0.14f ? Darker(shirt, 0.55f) : Lighter(shirt, 0.25f * std::fabs(q.x));
      return true;
    };
  if (variant == 4)
    return [shirt](V3 q, Col& o) {
      o = Scale(shirt, 0.85f + 0.3f * Blotch(q, 3.f));
      return true;
    };
  return Rotten(shirt, skin, seed, wound);
}

void AddBoss(Parts& P, const Skeleton& s, int variant, int T) {
  // Builds the whole boss and spreads it over layers: legs, trunk, then arms with neck and yoke,
  // and the head. The page functions build the same figure again for each cell and pick the layers
  // that belong there, which is why the cells fit together.
  BossTheme th = Theme(variant);
  AddLegs(P, s, th.legs, fig::kLegs, variant == 0, th.skin);
  // Torso row 2 (attacking) shows the brute's chest torn open.
  AddTorsoBody(P, s, th.shirt, fig::kClothes, false, BossCloth(variant, th.shirt, th.skin, variant + 3, T == 2 ? 1 : 0));
  for (int k = 0; k < 2; ++k) {
    Prim& sl = P.Cap(s.shoulder[k], Lerp(s.shoulder[k], s.elbow[k], 0.5f), 3.4f, 3.0f, th.shirt, fig::kSkin);
    sl.surf = BossCloth(variant, th.shirt, th.skin, variant + 7, 0);
    sl.frame = ChestFrame(s);
    P.Cap(Lerp(s.shoulder[k], s.elbow[k], 0.45f), s.elbow[k], 2.6f, 2.3f, th.skin, fig::kSkin);
    P.Cap(s.elbow[k], s.hand[k], 2.3f, 2.0f, Darker(th.skin, 0.05f), fig::kSkin);
    P.Ball(s.hand[k], 2.5f, Darker(th.skin, 0.12f), fig::kSkin);
  }
  P.Cap(s.neckBase, s.neckTop, 2.9f, 2.6f, Darker(th.skin, 0.1f), fig::kSkin);
  // The upper chest and the yoke of the shoulders stand above the torso cell: they are the arms
  // layer's.
  Prim& yoke = P.Cap(s.shoulder[0], s.shoulder[1], 3.6f, 3.6f, th.shirt, fig::kSkin);
  yoke.surf = BossCloth(variant, th.shirt, th.skin, variant + 9, 0);
  yoke.frame = ChestFrame(s);
  Prim& upper = P.Cap(Lerp(s.chest, s.neckBase, 0.3f), s.neckBase, 4.6f, 3.4f, th.shirt, fig::kSkin);
  upper.surf = BossCloth(variant, th.shirt, th.skin, variant + 9, 0);
  upper.frame = ChestFrame(s);
  // The gunman has a living face and the others an infected zombie one. As the pose passed is 0,
  // his mouth is open and his eyes narrowed, while theirs keep the closed mouth. The variant also
  // serves as zombie look, so variant 4 gets that look's bloody face.
  HeadLook H{th.skin, variant == 5 ? 0 : 1};
  AddHead(P, s, H, 0, fig::kHead, variant != 5, variant);
}

// The gunman's SMG, held at the hip in the firing pose with its muzzle where the game puts the
// flash: torso-cell point (dx, dy + 39) by facing.
void AddBossSmg(Parts& P, const Skeleton& s, int f) {
  static const float kDx[8] = {9, 32, 47, 47, 43, 11, 1, 3};
  static const float kDy[8] = {-6, -7, -16, -22, -27, -22, -18, -9};
  // The cell (0, -39) of the stacked figure: the muzzle's screen point from the ground point.
  // Held out before the broad belly, so that the body does not swallow it.
  V3 grip = s.chest + s.fwd * 15 + s.right * 5 + V3{0, 0, -6};
  // Turns the wanted pixel into a world point at about the depth of the gun. The cell's ground
  // point is at 24, 44, so facing 2 gives 47 - 24 = 23 to the right and -16 - 44 = -60, that is 60
  // above the ground.
  V3 muzzle = fig::OnRayNear(Pt{kDx[f] - 24, kDy[f] - 44}, grip + s.fwd * 14);
  const Col metal = C(92, 96, 106), dark = C(40, 42, 48);
  Prim& body = P.Cap(grip, Lerp(grip, muzzle, 0.62f), 2.6f, 2.3f, metal, fig::kClothes);
  body.shine = 0.7f;
  // The barrel starts at 60 percent, slightly inside the body that ends at 62, so the joint does
  // not open. The magazine and stock that follow are also placed from the grip and muzzle and so
  // keep to the line of the gun.
  P.Cap(Lerp(grip, muzzle, 0.6f), muzzle, 1.3f, 1.2f, dark, fig::kClothes);
  P.Cap(Lerp(grip, muzzle, 0.35f), Lerp(grip, muzzle, 0.35f) + V3{0, 0, -7}, 1.4f, 1.2f, dark, fig::kClothes);
  P.Cap(grip, grip - fig::Norm(muzzle - grip) * 6, 1.8f, 1.6f, dark, fig::kClothes);
}

void BossCell(Canvas& cv, int col, int row, Parts& P, uint8_t layers, float oy, const Parts* held = nullptr) {
  // This changes the caller's parts, so a set of parts can go through here once. The held weapon
  // is appended after the growth, which keeps it at its modelled size.
  GrowParts(P);
  // What the boss holds keeps its own size.
  if (held) P.v.insert(P.v.end(), held->v.begin(), held->v.end());
  fig::RenderCell(cv, col * 48, row * 48, std::vector<Prim>(P.v.begin(), P.v.end()), layers, 24, 44, 0, oy, 48);
}

}  // namespace

void DrawBossLegsPage(Canvas& cv, int variant) {
  // Variants 0, 4 and 5 are built on the human skeleton; the rest are modelled piece by piece and
  // go to the creature functions.
  if (variant != 0 && variant != 4 && variant != 5) return DrawCreatureBossLegsPage(cv, variant);
  for (int F = 0; F < 6; ++F)
    for (int f = 0; f < 8; ++f) {
      Parts P;
      AddBoss(P, BossSkeleton(f, F, 0), variant, 1);
      BossCell(cv, f, F, P, fig::kLegs, 0);
    }
}

void DrawBossTorsoPage(Canvas& cv, int variant) {
  if (variant != 0 && variant != 4 && variant != 5) return DrawCreatureBossTorsoPage(cv, variant);
  // Row 0 is left alone here. Rows 1 and 2 hold the trunk, cut 39 pixels above the legs cell, and
  // rows 3 to 5 hold arms and head, cut 85 above it.
  for (int f = 0; f < 8; ++f) {
    for (int T = 1; T <= 2; ++T) {
      Parts P, gun;
      Skeleton s = BossSkeleton(f, 0, 0);
      AddBoss(P, s, variant, T);
      // Other variants, and the gunman outside the attack row, pass an empty set of parts, which
      // adds nothing to the cell.
      if (variant == 5 && T == 2) AddBossSmg(gun, s, f);
      BossCell(cv, f, T, P, fig::kClothes, -39, &gun);
    }
    for (int A = 0; A <= 2; ++A) {
      Parts P;
      AddBoss(P, BossSkeleton(f, 0, A), variant, 1);
      BossCell(cv, f, A + 3, P, fig::kSkin | fig::kHead, -85);
    }
  }
}

// ---- The creature bosses -------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265f;

// A creature's model axes for facing f: x right, y forward, z up (world units are pixels).
struct Axes {
  V3 R, Fw;
  explicit Axes(int f) : R(body::FacingRight(f)), Fw(body::FacingFwd(f)) {}
  V3 operator()(float x, float y, float z) const { return R * x + Fw * y + V3{0, 0, z}; }
};

// The stride of legs frame F (1..4 the walk; 0 and 5 none) for side k: forward reach and lift.
void Stride(int F, int k, float& reach, float& lift) {
  // Frames 1 to 4 are quarter turns of one cycle. Side 0 reaches 0, 1, 0, -1 and is lifted in
  // frame 1; side 1 runs half a cycle later. The max keeps the foot from sinking below the ground
  // in the other half.
  reach = lift = 0;
  if (F < 1 || F > 4) return;
  float ph = (F - 1) * kPi / 2 + (k == 0 ? 0 : kPi);
  reach = std::sin(ph);
  lift = std::max(0.f, std::cos(ph));
}

// Claws: three short hooks from a hand toward dir.
void Claws(Parts& P, V3 hand, V3 dir, V3 side, float len, Col c, uint8_t layer) {
  // The middle claw follows dir, and the outer ones end 45 percent of the length to either side.
  // The length of dir counts as well as its direction, so a dir longer than 1 gives longer claws.
  for (int n = -1; n <= 1; ++n) P.Cap(hand, hand + dir * len + side * (n * len * 0.45f), 1.2f, 0.5f, c, layer);
}

// 1: the ghost beast, a hunched horned brute on two thick legs, pale as mist, eyes alight.
void GhostBeast(Parts& P, int f, int F, int T) {
  // The arms, head and horns go on the trunk's layer, so the torso rows hold the entire upper body
  // and the attack shows in T alone. DrawCreatureBossTorsoPage draws no arms rows for this
  // variant.
  Axes B(f);
  const Col hide = C(150, 166, 188), dark = C(96, 108, 132), eye = Col{1.2f, 2.2f, 2.4f};
  auto stripes = [hide, dark](V3 q, Col& o) {
    o = std::sin(q.z * 0.9f + q.x * 0.4f) > 0.55f ? dark : hide;
    return true;
  };
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f, reach, lift;
    Stride(F, k, reach, lift);
    // Reach moves the foot up to 10 forwards or back, and lift raises it by up to 5: in frame 1
    // the right foot is at height 8, in frame 2 at 3 and fully forward. The knee is then worked
    // out from hip and foot.
    V3 hip = B(xs * 7, -2, 46), foot = B(xs * 8, reach * 10, 3 + lift * 5);
    V3 knee = Elbow(hip, foot, 24, 24, B(0, 1, 0));
    P.Cap(hip, knee, 7.5f, 5.5f, hide, fig::kLegs).surf = stripes;
    P.Cap(knee, foot, 5.f, 3.5f, hide, fig::kLegs);
    P.Cap(foot, foot + B(0, 7, -1), 3.5f, 2.5f, dark, fig::kLegs);
    Claws(P, foot + B(0, 7, -1), B(0, 1, -0.3f), B(1, 0, 0), 3, C(230, 230, 220), fig::kLegs);
  }
  // The hips belong to both layers and so appear in both cells, which covers the seam where the
  // legs and trunk cells meet.
  P.Ball(B(0, -2, 50), 10, hide, fig::kLegs | fig::kClothes);
  Prim& back = P.Cap(B(0, -1, 52), B(0, 6, 80), 12, 15, hide, fig::kClothes);
  back.surf = stripes;
  P.Ball(B(0, 4, 84), 13, hide, fig::kClothes);  // the hump of its shoulders
  const bool attack = T == 2;
  V3 head = B(0, 15, attack ? 84 : 81);
  P.Ball(head, 7.5f, hide, fig::kClothes);
  P.Cap(head, head + B(0, 7, -3), 5, 3.5f, dark, fig::kClothes);  // the snout
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    P.Cap(head + B(xs * 4, -2, 4), head + B(xs * 9, -6, 12), 2.2f, 0.8f, C(220, 214, 196), fig::kClothes);  // horns
    P.Ball(head + B(xs * 3, 5.5f, 2), 1.6f, eye, fig::kClothes);
    V3 shoulder = B(xs * 13, 6, 82);
    V3 hand = attack ? B(xs * 8, 22, 88) : B(xs * 14, 12, 56);
    V3 elbow = Elbow(shoulder, hand, 16, 17, attack ? B(xs, 0, -1) : B(xs * 0.5f, -1, 0));
    P.Cap(shoulder, elbow, 6, 4.5f, hide, fig::kClothes).surf = stripes;
    P.Cap(elbow, hand, 4.5f, 3.5f, hide, fig::kClothes);
    Claws(P, hand, attack ? B(0, 1, 0.2f) : B(0, 0.3f, -1), B(1, 0, 0), 4, C(230, 230, 220), fig::kClothes);
  }
  if (attack) P.Ball(head + B(0, 6.5f, -3.5f), 3, C(150, 20, 30), fig::kClothes);  // the open jaws
}

// 2: the floating screamer, a wraith in a ragged robe trailing to nothing, mouth agape.
void Screamer(Parts& P, int f, int F, int T, int A) {
  Axes B(f);
  const Col robe = C(104, 92, 128), rag = C(76, 66, 96), pale = C(226, 226, 236), hair = C(60, 56, 70);
  // The robe has no legs to walk with, so frames 1 to 4 swing its lower end sideways by 0, 4, 0
  // and -4 instead.
  float sway = F >= 1 && F <= 4 ? std::sin((F - 1) * kPi / 2) * 4 : 0;
  P.Cap(B(0, 0, 54), B(sway, -3, 16), 11, 3, robe, fig::kLegs);
  for (int n = 0; n < 4; ++n) {
    float xs = n < 2 ? -1.f : 1.f, o = (n % 2) ? 1.f : 0.5f;
    P.Cap(B(xs * 6 * o, 1, 44), B(xs * 9 * o + sway * 1.4f, -2, 8 + 6 * o), 3.2f, 0.9f, rag, fig::kLegs);
  }
  // The forward lean belongs to the attack. The arms page calls with T of 1, so the arms and head
  // cells are drawn with the slight lean of the resting trunk.
  const float lean = T == 2 ? 8.f : 1.f;
  P.Cap(B(0, 0, 50), B(0, lean, 110), 11.5f, 13, robe, fig::kClothes).surf = [robe, rag](V3 q, Col& o) {
    o = std::fabs(std::sin(q.z * 0.45f)) > 0.85f ? rag : robe;  // ribs under the cloth
    return true;
  };
  V3 neck = B(0, lean, 112);
  P.Cap(B(-11, lean, 113), B(11, lean, 113), 7.5f, 7.5f, robe, fig::kSkin);
  V3 head = neck + B(0, 2, 22);
  P.Cap(neck, head, 4.5f, 4, pale, fig::kSkin);
  P.Cap(head + B(0, -4, 4), head + B(0, -7, -16), 9, 5, hair, fig::kSkin);  // hair streaming down the back
  P.Ball(head, 8.5f, pale, fig::kSkin);
  P.Ball(head + B(0, 6, -4), 4.2f, C(30, 8, 16), fig::kSkin);  // the scream
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    P.Ball(head + B(xs * 3.2f, 6.5f, 2.5f), 1.9f, C(20, 14, 30), fig::kSkin);
    V3 shoulder = B(xs * 12, lean, 114);
    // The arms pose sets the height of the hands: 112 at rest, 130 half raised and 150 raised. The
    // elbow follows from shoulder, hand and the two arm lengths.
    V3 hand = A == 2 ? B(xs * 13, lean + 10, 150) : A == 1 ? B(xs * 19, lean + 8, 130) : B(xs * 19, lean + 6, 112);
    V3 elbow = Elbow(shoulder, hand, 12, 12, B(xs, -0.3f, A == 2 ? 0.f : 0.6f));
    P.Cap(shoulder, elbow, 4, 3, robe, fig::kSkin);
    P.Cap(elbow, hand, 3, 2.2f, pale, fig::kSkin);
    Claws(P, hand, fig::Norm(hand - elbow), B(0, 1, 0), 4, pale, fig::kSkin);
  }
}

// 7: the floating burning thing, a charred body on a tail of flame, a skull with a crest of fire.
void BurningThing(Parts& P, int f, int F, int T, int A) {
  Axes B(f);
  const Col soot = C(44, 30, 26), ember = Col{2.2f, 0.9f, 0.15f}, flame = Col{2.4f, 1.5f, 0.3f};
  const Col bone = C(206, 186, 150);
  auto cracks = [soot, ember](V3 q, Col& o) {
    // The product of two waves passes 0.6 in small separate patches, which glow as embers in the
    // soot. The wave nested in the first one bends their outlines.
    float v = std::sin(q.x * 0.9f + std::sin(q.z * 0.5f) * 2) * std::sin(q.z * 0.8f + q.y * 0.5f);
    o = v > 0.6f ? ember : soot;
    return true;
  };
  // Row 5 is the kneeling frame. This creature makes it by starting its tail at 30 instead of 54,
  // and so is not lowered afterwards as the others are.
  const bool low = F == 5;
  float sway = F >= 1 && F <= 4 ? std::sin((F - 1) * kPi / 2) * 4 : 0;
  const float top = low ? 30 : 54;
  P.Cap(B(0, 0, top), B(sway, 0, low ? 8 : 12), 11, low ? 7 : 2.5f, ember, fig::kLegs);
  for (int n = 0; n < 5; ++n) {
    // Five flames are spread evenly round the tail. Adding the frame number turns the ring by one
    // radian per frame, which makes the fire flicker.
    float a = n * 2 * kPi / 5 + F;
    V3 root = B(std::cos(a) * 7, std::sin(a) * 4, top - 6);
    P.Cap(root, root + B(std::cos(a) * 3 + sway, std::sin(a) * 2, low ? -18 : -30 - 6 * (n % 2)), 4, 1, n % 2 ? flame : ember,
          fig::kLegs);
  }
  const float lean = T == 2 ? 7.f : 0.f;
  P.Cap(B(0, 0, 48), B(0, lean, 108), 10.5f, 13, soot, fig::kClothes).surf = cracks;
  P.Ball(B(0, lean * 0.8f + 7, 86), 5, flame, fig::kClothes);  // the fire in its chest
  V3 neck = B(0, lean, 112);
  P.Cap(B(-11, lean, 114), B(11, lean, 114), 7, 7, soot, fig::kSkin).surf = cracks;
  V3 head = neck + B(0, 2, 18);
  P.Cap(neck, head, 4, 3.5f, soot, fig::kSkin);
  P.Ball(head, 7.5f, bone, fig::kSkin);
  P.Cap(head + B(0, 5, -4), head + B(0, 5.5f, -7), 3.5f, 3, bone, fig::kSkin);  // the jaw
  for (int n = 0; n < 5; ++n) {
    float x = (n - 2) * 3.2f;
    // The crest peaks near its middle: the flame heights are 16, 24, 22, 24 and 16, from a bonus
    // that shrinks with distance from the centre and an extra 5 for the odd ones.
    P.Cap(head + B(x, -2, 4), head + B(x * 1.3f, -4 - (n % 2) * 2, 16 + 5 * (n % 2) + (2 - std::fabs(n - 2.f)) * 3), 3.2f, 0.8f,
          n % 2 ? flame : ember, fig::kSkin);
  }
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    P.Ball(head + B(xs * 3, 6, 1), 1.9f, flame, fig::kSkin);
    V3 shoulder = B(xs * 12, lean, 115);
    V3 hand = A == 2 ? B(xs * 12, lean + 12, 152) : A == 1 ? B(xs * 18, lean + 10, 130) : B(xs * 18, lean + 8, 112);
    V3 elbow = Elbow(shoulder, hand, 12, 12, B(xs, -0.3f, 0.5f));
    P.Cap(shoulder, elbow, 4.5f, 3.5f, soot, fig::kSkin).surf = cracks;
    P.Cap(elbow, hand, 3.5f, 3, soot, fig::kSkin).surf = cracks;
    P.Ball(hand, 4.5f, flame, fig::kSkin);  // burning fists
  }
}

// 6: the thing rising from its mound, a ringed fleshy stalk from the ground up to a ribbed
// chest, long clawed arms and an eyeless head split by a maw. Heights for the stacked cells:
// the stalk 0..110, the chest 110..166, arms and head above.
void RisingThing(Parts& P, int f, int T, int A) {
  // The legs frame is not a parameter, since the stalk does not walk. T leans the chest, and A
  // lifts the arms.
  Axes B(f);
  const Col flesh = C(150, 132, 124), vein = C(92, 56, 84), dark = C(60, 44, 40);
  const Col bark = C(84, 68, 64), knot = C(52, 40, 40);
  auto rings = [flesh, vein](V3 q, Col& o) {
    o = std::fabs(std::sin(q.z * 0.6f)) > 0.9f ? vein : flesh;
    return true;
  };
  // A gnarled trunk of roots, twisted strands round a core, flaring into the ground.
  auto gnarl = [bark, knot](V3 q, Col& o) {
    o = std::sin(q.x * 0.7f + q.z * 0.3f) * std::sin(q.y * 0.6f - q.z * 0.25f) > 0.3f ? knot : bark;
    return true;
  };
  P.Cap(B(0, 0, 112), B(0, 1, 40), 11, 15, bark, fig::kLegs).surf = gnarl;
  P.Cap(B(0, 1, 42), B(0, 0, 0), 15, 22, bark, fig::kLegs).surf = gnarl;
  for (int n = 0; n < 3; ++n) {
    float a = n * 2 * kPi / 3;
    // Each strand ends one radian further round than it starts and closer in, from 13 to 9
    // sideways, so that the three seem to wind up the trunk.
    V3 lo = B(std::cos(a) * 13, std::sin(a) * 9, 8), hi = B(std::cos(a + 1) * 9, std::sin(a + 1) * 6, 100);
    P.Cap(lo, hi, 4.5f, 3, knot, fig::kLegs);  // strands winding up the trunk
  }
  for (int n = 0; n < 6; ++n) {
    float a = n * 2 * kPi / 6 + 0.4f;
    V3 root = B(std::cos(a) * 18, std::sin(a) * 12, 4);
    P.Cap(root, root + B(std::cos(a) * 9, std::sin(a) * 6, -3), 5, 1.5f, dark, fig::kLegs);
  }
  const float lean = T == 2 ? 7.f : 0.f;
  Prim& chest = P.Cap(B(0, 0, 108), B(0, lean, 168), 14, 17, flesh, fig::kClothes);
  // The frame moves forward with the lean, so the ribs stay in place on the chest. Its radius of
  // 15 brings the coordinates near 1 at the surface, which the rib limits of 0.2 rely on.
  chest.frame = Frame{B(0, lean, 150), B.R, B.Fw, V3{0, 0, 1}, 15};
  chest.surf = [flesh, dark](V3 q, Col& o) {
    o = std::fabs(q.x) > 0.2f && q.y < 0.2f && std::sin(q.z * 9) > 0.4f ? dark : flesh;  // ribs either side
    return true;
  };
  V3 neck = B(0, lean, 172);
  P.Cap(B(-13, lean, 173), B(13, lean, 173), 8, 8, flesh, fig::kSkin);
  V3 head = neck + B(0, 3, 20);
  P.Cap(neck, head, 5, 4.5f, flesh, fig::kSkin);
  P.Ball(head, 10, flesh, fig::kSkin).surf = rings;
  P.Cap(head + B(0, 8, 5), head + B(0, 8, -7), 2.6f, 2.6f, C(120, 14, 24), fig::kSkin);  // the maw
  for (float xs : {-1.f, 1.f}) P.Cap(head + B(xs * 4, 7, 6), head + B(xs * 7, 4, -5), 1.4f, 1.4f, C(236, 226, 200), fig::kSkin);  // fangs
  for (int k = 0; k < 2; ++k) {
    float xs = k == 0 ? 1.f : -1.f;
    V3 shoulder = B(xs * 13, lean, 174);
    V3 hand = A == 2 ? B(xs * 10, lean + 14, 212) : A == 1 ? B(xs * 18, lean + 12, 190) : B(xs * 18, lean + 10, 170);
    V3 elbow = Elbow(shoulder, hand, 13, 14, B(xs, -0.3f, 0.5f));
    P.Cap(shoulder, elbow, 5.5f, 4.5f, flesh, fig::kSkin).surf = rings;
    P.Cap(elbow, hand, 4.5f, 3.5f, flesh, fig::kSkin);
    Claws(P, hand, fig::Norm(hand - elbow), B(0, 1, 0), 5, C(236, 226, 200), fig::kSkin);
  }
}

// Its resting look: a heap of earth with a pale tendril feeling the air.
void Mound(Parts& P, int f) {
  Axes B(f);
  const Col earth = C(96, 74, 52), stone = C(120, 116, 108), flesh = C(120, 100, 110);
  // The heap's centre line lies 4 below the ground with a radius of 17, so it rises 13 above it.
  // The noise is taken over blocks 2.5 units wide, giving clods of different brightness between
  // 0.8 and 1.2 of the earth colour.
  P.Cap(B(-9, 0, -4), B(9, 0, -4), 17, 17, earth, fig::kLegs).surf = [earth](V3 q, Col& o) {
    o = Scale(earth, 0.8f + 0.4f * Hash3(std::floor(q.x * 0.4f), std::floor(q.y * 0.4f), std::floor(q.z * 0.4f)));
    return true;
  };
  P.Ball(B(10, -6, 8), 3.5f, stone, fig::kLegs);
  P.Ball(B(-12, -4, 6), 3, stone, fig::kLegs);
  V3 a = B(2, -4, 10), b = B(5, -6, 26), c = B(1, -8, 38);
  P.Cap(a, b, 3.5f, 2.5f, flesh, fig::kLegs);
  P.Cap(b, c, 2.5f, 1.2f, flesh, fig::kLegs);
}

void CreatureParts(Parts& P, int v, int f, int F, int T, int A) {
  // Not every creature uses all the arguments: the ghost beast ignores the arms pose and the
  // rising thing the legs frame. A variant without its own case becomes the burning thing.
  switch (v) {
    case 1: GhostBeast(P, f, F, T); break;
    case 2: Screamer(P, f, F, T, A); break;
    case 6: RisingThing(P, f, T, A); break;
    default: BurningThing(P, f, F, T, A);
  }
}

// Unlike BossCell this does not thicken the parts, as creatures are modelled at final size. The
// height can differ from 48 for the tall stalk, the mound and the cut-off kneeling row.
void CreatureCell(Canvas& cv, int x, int y, const Parts& P, uint8_t layers, float gy, float oy, int h = 48) {
  fig::RenderCell(cv, x, y, std::vector<Prim>(P.v.begin(), P.v.end()), layers, 24, gy, 0, oy, 48, h);
}

}  // namespace

// Legs rows 0..5 (5 kneeling: only rows 240..262 are read, the figure 19 px lower); variant 6
// has no legs: its stalk from the waist (row 0) to the ground (row 95) and its resting look.
void DrawCreatureBossLegsPage(Canvas& cv, int v) {
  for (int f = 0; f < 8; ++f) {
    // This variant uses the column differently: a stalk cell 96 high at the top, and a mound cell
    // 102 high from row 282. It skips the walking rows, which would otherwise be drawn over the
    // stalk.
    if (v == 6) {
      Parts P;
      CreatureParts(P, v, f, 0, 1, 0);
      CreatureCell(cv, 48 * f, 0, P, fig::kLegs, 95, 0, 96);
      Parts M;
      Mound(M, f);
      CreatureCell(cv, 48 * f, 282, M, fig::kLegs, 92, 0, 102);
      continue;
    }
    for (int F = 0; F < 5; ++F) {
      Parts P;
      CreatureParts(P, v, f, F, 1, 0);
      CreatureCell(cv, 48 * f, 48 * F, P, fig::kLegs, 44, 0);
    }
    // The kneeling frame stands 19 px lower under the same torso: variant 7 sinks on a short
    // tail of flame; the others (never kneeling in play) are simply lowered.
    Parts P;
    CreatureParts(P, v, f, 5, 1, 0);
    // Dividing by kCosE turns 19 screen pixels into world height, since the view foreshortens the
    // vertical. The frame centre is lowered with the ends, or the surface pattern would slide over
    // the body.
    if (v != 7)
      for (Prim& p : P.v) p.a.z -= 19 / fig::kCosE, p.b.z -= 19 / fig::kCosE, p.frame.centre.z -= 19 / fig::kCosE;
    CreatureCell(cv, 48 * f, 240, P, fig::kLegs, 25, 0, 23);
  }
}

// Torso rows 1 and 2, arms rows 3..5 (variant 1 has no arms layer).
void DrawCreatureBossTorsoPage(Canvas& cv, int v) {
  // Variant 6's cells stack on its stalk, whose ground row is 95.
  const float gy = v == 6 ? 95 : 44;
  for (int f = 0; f < 8; ++f) {
    for (int T = 1; T <= 2; ++T) {
      Parts P;
      CreatureParts(P, v, f, 0, T, 0);
      // The torso cells are cut one cell height, 48, above the legs cell, and the arms cells 96
      // above it. The humanoid bosses overlap theirs at 39 and 85 instead, so the two sets of
      // offsets cannot be exchanged.
      CreatureCell(cv, 48 * f, 48 * T, P, fig::kClothes, gy, -48);
    }
    if (v == 1) continue;
    for (int A = 0; A <= 2; ++A) {
      Parts P;
      CreatureParts(P, v, f, 0, 1, A);
      CreatureCell(cv, 48 * f, 48 * (A + 3), P, fig::kSkin, gy, -96);
    }
  }
}

// ---- The dirt bike -------------------------------------------------------------------------

namespace {

// The bike of facing f, with its rider's body as an occluder: the game draws the bike over the
// seated rider, so the bike is left out wherever he sits in front of it. frame 1 is the second
// riding frame: wheels turned, the frame bounced up.
void AddBike(Parts& P, int f, int frame) {
  Axes A(f);
  // Model units: the bike is drawn at 1.3 times the sizes below.
  constexpr float k = 1.3f;
  // Scales model positions, and cap below scales radii by the same factor, so the whole bike can
  // be resized through k alone. The scaling is linear, so adding B offsets to the hub works as
  // well.
  auto B = [&](float x, float y, float z) { return A(x * k, y * k, z * k); };
  auto cap = [&](V3 a, V3 b, float ra, float rb, Col c) -> Prim& { return P.Cap(a, b, ra * k, rb * k, c, fig::kLegs); };
  const Col tyre = C(30, 30, 34), chrome = C(178, 182, 190), paint = C(196, 44, 32), black = C(36, 34, 38);
  const float bounce = frame ? 1.2f : 0;
  // The four bars through the hub repeat every 45 degrees. A turn of half that, 22.5 degrees, puts
  // the second frame's spokes in the middle of the first frame's gaps, where the change is
  // clearest.
  const float spin = frame ? kPi / 8 : 0;
  for (float wy : {-22.f, 22.f}) {
    V3 hub = B(0, wy, 11);
    const int n = 20;
    for (int i = 0; i < n; ++i) {
      float a0 = i * 2 * kPi / n, a1 = (i + 1) * 2 * kPi / n;
      cap(hub + B(0, std::cos(a0) * 10, std::sin(a0) * 10), hub + B(0, std::cos(a1) * 10, std::sin(a1) * 10), 2.6f, 2.6f, tyre);
    }
    for (int i = 0; i < 4; ++i) {
      float a = spin + i * kPi / 4;
      cap(hub + B(0, std::cos(a) * 7, std::sin(a) * 7), hub - B(0, std::cos(a) * 7, std::sin(a) * 7), 0.6f, 0.6f, chrome);
    }
    cap(hub, hub, 2.4f, 2.4f, chrome).shine = 0.6f;
  }
  // Parts placed with up ride the bounce; the wheels use B and stay on the ground. The fork and
  // the rear frame tube have one end in each, so they stretch a little instead of coming loose.
  auto up = [&](float x, float y, float z) { return B(x, y, z + bounce); };
  // Fork and steering.
  for (float xs : {-3.f, 3.f}) cap(B(xs, 22, 11), up(xs, 15, 34), 1.5f, 1.5f, chrome).shine = 0.7f;
  cap(up(-11, 14, 41), up(11, 14, 41), 1.3f, 1.3f, black);
  for (float xs : {-11.f, 11.f}) cap(up(xs, 14, 41), up(xs * 1.15f, 13, 41), 1.8f, 1.8f, black);
  cap(up(0, 19, 34), up(0, 19, 34), 2.8f, 2.8f, Col{1.6f, 1.5f, 1.1f});  // headlight
  cap(up(0, 18, 25), up(0, 29, 21), 2.3f, 1.9f, paint);                  // front fender
  // Frame, engine, tank, seat, rear.
  cap(B(0, -22, 11), up(0, -4, 18), 1.7f, 1.7f, black);
  cap(up(0, -4, 18), up(0, 15, 33), 1.9f, 1.9f, black);
  cap(up(0, -2, 15), up(0, 8, 15), 6.2f, 5.8f, C(96, 98, 104)).shine = 0.3f;  // engine
  cap(up(5, 2, 12), up(6, -26, 16), 1.9f, 2.1f, chrome).shine = 0.8f;        // exhaust
  cap(up(0, 1, 30), up(0, 13, 32), 5.8f, 4.8f, paint).shine = 0.8f;          // tank
  cap(up(0, -18, 29), up(0, -1, 30), 4.0f, 4.3f, black);                     // seat
  cap(up(0, -30, 24), up(0, -15, 28), 2.9f, 2.9f, paint);                    // rear fender
  cap(up(0, -30, 25), up(0, -30, 25), 1.5f, 1.5f, Col{1.6f, 0.2f, 0.2f});    // tail light
  // The rider, left blank where he sits in front of the bike: the game puts his legs, torso
  // and head cells at fixed offsets in the bike's cell (ground point (64, 59)); his body is
  // placed on those screen points at the seat's depth.
  struct Offsets {
    float x, legs, torso, head;
  };
  static const Offsets kAt[8] = {{50, 16, 18, 21}, {37, 15, 17, 20}, {34, 15, 17, 20}, {38, 17, 19, 22},
                                 {48, 17, 19, 22}, {59, 20, 22, 25}, {63, 14, 16, 19}, {64, 13, 15, 18}};
  const Offsets& o = kAt[f];
  const V3 seat = up(0, -9, 31);
  // Takes a pixel in the bike's cell, makes it relative to the ground point and finds the world
  // point there at the seat's depth. The depth matters: it decides which parts of the bike the
  // rider hides.
  auto at = [&](float cx, float cy) { return fig::OnRayNear(Pt{cx - 64, cy - 59}, seat); };
  // The 16 is half the width of the rider's 32 pixel cells, and 56 is the rise of the standing
  // head cell used in DrawHeadsPage. If those offsets change, these have to follow, or the gap
  // left in the bike no longer fits the rider.
  V3 hips = at(o.x + 16, o.legs + 12), chest = at(o.x + 16, o.torso - 26 + 14), head = at(o.x + 16, o.head - 56 + 13);
  auto hide = [&](V3 a, V3 b, float r) {
    // The layer differs from the bike's, which is the one DrawBikeSheet asks for, so these shapes
    // are not drawn and serve to blank out what lies behind them.
    Prim& h = P.Cap(a, b, r, r, black, fig::kHead);
    h.occluder = true;
  };
  hide(hips, chest, 7.5f);
  hide(head, head, 6.5f);
  for (float xs : {-5.f, 5.f}) {
    V3 side = A.R * xs, knee = hips + side * 1.2f + A.Fw * 11 + V3{0, 0, -2}, foot = knee + side * 0.2f + A.Fw * -2 + V3{0, 0, -14};
    hide(hips + side, knee, 4);
    hide(knee, foot, 3.5f);
    // The arms run from the shoulders to the handlebar and use up for that end, so they follow the
    // bounce along with the grips.
    hide(chest + side * 1.3f + V3{0, 0, 3}, up(xs * 1.6f, 14, 41), 2.8f);
  }
}

}  // namespace

void DrawBikeSheet(Canvas& cv) {
  for (int frame = 0; frame < 2; ++frame)
    for (int f = 0; f < 8; ++f) {
      Parts P;
      AddBike(P, f, frame);
      // Four facings to a row in cells of 128 by 96, with the second frame's two rows 192 below
      // the first. Facing 5 of frame 1 is at x 128, y 96 + 192 = 288.
      fig::RenderCell(cv, (f % 4) * 128, (f / 4) * 96 + frame * 192, std::vector<Prim>(P.v.begin(), P.v.end()), fig::kLegs,
                      64, 59, 0, 0, 128, 96);
    }
}

// ---- The body creature ---------------------------------------------------------------------

namespace {

// A pale, withered corpse: a zombie's figure shrunk, thin-limbed, the colour of old wax.
void AddWithered(Parts& P, const Skeleton& s) {
  // Built at full size from the zombie's parts and shrunk at the end, so the proportions of
  // joints, face and cloth carry over without separate measurements.
  const Col skin = C(196, 196, 178);
  const LegsLook rags{C(150, 146, 130), C(120, 116, 104), 0};
  AddLegs(P, s, rags, fig::kLegs, true, skin);
  AddZombieTorso(P, s, 3, 0);
  HeadLook H{skin, 2};
  AddHead(P, s, H, 0, fig::kHead, true, 1);
  for (Prim& p : P.v) {
    // Scaling about the origin, the ground point, keeps the feet on the ground while the figure
    // gets shorter. The frame's centre and radius shrink by the same 0.8 so that patterns keep
    // their place; limbs and trunk are thinned more, to 0.62, for the starved look.
    p.a = p.a * 0.8f;
    p.b = p.b * 0.8f;
    p.frame.centre = p.frame.centre * 0.8f;
    p.frame.radius *= 0.8f;
    p.ra *= p.layer == fig::kHead ? 0.8f : 0.62f;
    p.rb *= p.layer == fig::kHead ? 0.8f : 0.62f;
    if (p.layer != fig::kHead) p.col = Mix(p.col, skin, 0.55f);
  }
}

}  // namespace

void DrawCBodySheet(Canvas& cv) {
  // The four body rows form a walk: stand, one stride, the other stride, and the first again.
  static const int kLegsPose[4] = {0, 1, 2, 1};
  for (int f = 0; f < 8; ++f) {
    for (int r = 0; r < 4; ++r) {
      Parts P;
      AddWithered(P, body::ZombieStanding(f, kLegsPose[r], false));
      // The body cells leave out the head layer. Heads have rows of their own in the upper part of
      // the sheet, so the bodies start at row 128, below four head rows of 32.
      fig::RenderCell(cv, 32 * f, 128 + 32 * r, std::vector<Prim>(P.v.begin(), P.v.end()), fig::kLegs | fig::kClothes,
                      16, 30, 0, 0);
    }
    for (int h = 0; h < 4; ++h) {
      Parts P;
      AddWithered(P, body::ZombieStanding(f, 0, false));
      // Four heads by slot: the hair and the gape differ.
      if (h & 1) {
        Prim& hair = AddHeadShape(P, body::ZombieStanding(f, 0, false), 0.6f, C(60, 56, 50), fig::kHead);
        // AddWithered has already shrunk its parts by this point, so the hair added now has to be
        // shrunk by hand. Its factor must stay equal to the head's 0.8, or the shell floats off
        // the skull or sinks into it.
        hair.a = hair.a * 0.8f, hair.b = hair.b * 0.8f, hair.ra *= 0.8f, hair.rb *= 0.8f;
        hair.frame.centre = hair.frame.centre * 0.8f, hair.frame.radius *= 0.8f;
        hair.surf = [](V3 q, Col& o) {
          if (q.z < 0.25f || q.y > 0.5f) return false;
          o = C(60, 56, 50);
          return true;
        };
      }
      if (h >= 2)
        for (Prim& p : P.v)
          if (p.layer == fig::kHead) p.col = Mix(p.col, C(170, 180, 190), 0.4f);
      // The window is moved up by 25 to reach the head, and the clothes layer is drawn too, so the
      // top of the body appears beneath the head in the cell.
      fig::RenderCell(cv, 32 * f, 32 * h, std::vector<Prim>(P.v.begin(), P.v.end()), fig::kHead | fig::kClothes, 16, 30, 0, -25);
    }
  }
}

}  // namespace gfx
