// The effect drawer: one slot of the pool in the street view, by kind. A few kinds act while
// they are drawn (puffs, the coil's discharge, the sentry gun, the drifter's sounds, a critter
// taking off); every row also runs whole in a catch-up frame, where only the primitives return
// at once, so a catch-up frame rolls and acts exactly like a drawn one.
#include <array>
#include <cmath>
#include <string>

#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

using plat::kTrue;
using plat::Mod;
using plat::N16;
using plat::S16;

struct Pt {
  int16_t x, y;
};

// Where one draw call needs several rolls, the callers store each in a local first: C++ does not
// fix the order in which function arguments are evaluated, so rolling inside the argument list
// would leave the sequence open.
double R() { return plat::Rnd(); }

// The ground point of a world point (a catch-up frame projects plainly, which is fine: nothing
// is shown, and no rule reads the screen point).
Pt GroundAt(int32_t x, int32_t y) {
  // The result arrives in the shared ProjX and ProjY, so it has to be copied out before the next
  // projection overwrites it.
  ProjectToScreen(x, y);
  return {S16(ProjX - CameraX), S16(ProjY - CameraY)};
}
// Screen y grows downward, so height is subtracted.
Pt Raised(Pt g, int32_t h) { return {g.x, S16(g.y - h)}; }

// A blit of MiscSheet (or another sheet) through the shared source rectangle. A clipped blit
// trims the rectangle and moves the corner first; the corner is written back for the rows
// that place more on it.
void Blit(int16_t& x, int16_t& y, SurfaceArg sheet, plat::Rect src, bool clipped) {
  // The shared rectangle must be filled before clipping, because ClipSourceRect trims SrcRect
  // itself and the blit then reads the trimmed version.
  SrcRect = src;
  if (clipped) ClipSourceRect(x, y);
  BltSprite(x, y, sheet, SrcRect, 1);
}
// This overload takes the corner by value, so a shift made by clipping is lost to the caller. Rows
// that place a glow on the clipped picture call the overload with the sheet argument instead.
void Blit(int16_t x, int16_t y, plat::Rect src, bool clipped) { Blit(x, y, MiscSheet, src, clipped); }
plat::Rect Cell(int32_t left, int32_t top, int32_t w, int32_t h) { return {left, top, left + w, top + h}; }

float F(double v) { return static_cast<float>(v); }
// With 3.14 for pi a full turn comes out slightly above 360 (about 360.18), so DrawCrawler and
// DrawBossShot wrap the result before they divide it into octants.
double Deg(float radians) { return radians * 180.0 / 3.14; }

void Sprite(int32_t x, int32_t y, int16_t cell, int32_t half, double r, double g, double b,
            int16_t quad = 0) {
  DrawEffectSprite(S16(x), S16(y), cell, S16(half), F(r), F(g), F(b), quad);
}
void Beam(Pt a, Pt b, double half, double r, double g, double bl, double endHalf, int16_t cell) {
  DrawBeam(QuadVertices, a.x, a.y, b.x, b.y, F(half), F(r), F(g), F(bl), 1.0f, kTrue, 1.0f, F(endHalf), cell);
}

// Comparing with 0 rather than 1 gives the right answer for negative numbers too, whichever sign
// the remainder has.
bool Odd(int32_t v) { return Mod(v, 2) != 0; }

// ---- Blood, smoke, fire and flashes ---------------------------------------------------------

void DrawSplash(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t h = EffectHeight[i];
  const Pt p = Raised(g, h);
  Blit(S16(p.x - 4), S16(p.y - 4), Cell(Mod(i, 8) * 8, 0, 8, 8), false);
  // The trail has one droplet per frame of life, up to six: life 4 draws four, life 6 or more
  // draws six, and a life of 0 draws none.
  const int n = EffectLife[i] >= 6 ? 6 : EffectLife[i];
  for (int k = 1; k <= n; ++k) {
    // Where the droplet was k frames ago, in the game's 16-bit positions.
    const Pt t = GroundAt(S16(EffectX[i] - EffectVX[i] * k), S16(EffectY[i] - EffectVY[i] * k));
    // The height is stepped back in a straight line from the present vertical speed, just as the
    // ground position is, and each older droplet uses the next cell to the right, from 64 to 104.
    Blit(S16(t.x - 4), S16(t.y + (EffectP6[i] - 1) * k - h - 4), Cell(56 + 8 * k, 0, 8, 8), false);
  }
}

void DrawFlame(int16_t i) {
  if (EffectP9[i] == kRingFlame) return;
  const int16_t life = EffectLife[i];
  // The flame is a beam from one frame behind the effect to a point f frames ahead of it. The lead
  // f grows from 5 at life 20 to 9 at life 0, so the tongue stretches as life runs down.
  Pt g = GroundAt(S16(EffectX[i] - EffectVX[i]), S16(EffectY[i] - EffectVY[i]));
  const double r1 = R(), r2 = R();
  const Pt a{N16(g.x - 2 + r1 * 5), N16(g.y - 49 + r2 * 5)};
  const double f = (20 - life) / 5.0 + 5;
  g = GroundAt(plat::Near(EffectX[i] + EffectVX[i] * f), plat::Near(EffectY[i] + EffectVY[i] * f));
  const double r3 = R(), r4 = R();
  const Pt b{N16(g.x - 2 + r3 * 5), N16(g.y - 49 + r4 * 5)};
  // The test stands after the first four rolls, so a flame at life 18 or more shows nothing but
  // still uses them. Moving it up would change the random sequence for whatever is drawn next.
  if (life >= 18) return;
  const double c = life < 5 ? life / 5.0 : 1.0;
  // Green and blue follow life while red stays full down to life 5: life 16 gives (1, 0.8, 0.8),
  // life 5 gives (1, 0.25, 0.25), and below that red fades too. The start width grows meanwhile,
  // from 10 at life 16 to 37.5 at life 5.
  Beam(a, b, 50 - life * 2.5, c, life / 20.0, life / 20.0, 0, 2);
  const double r5 = R(), r6 = R();
  Sprite(plat::Near(a.x + ((b.x - 2 + r5 * 5) - a.x) / 2), plat::Near(a.y + ((b.y - 2 + r6 * 5) - a.y) / 2), 1,
         (20 - life) * 2, c, life / 40.0, 0);
}

void DrawBurst(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t life = EffectLife[i];
  // Works on life 10 down to 0: size grows with a while the colours fade with l and h. At life 4
  // the sprites measure 90, 120 and 180 at brightness 0.4 or less, and the upper layers have risen
  // by 12 and 18 pixels.
  const double a = 10 - life, l = life / 10.0, h = life / 20.0;
  const bool fire = EffectKind[i] == EffectFireball;
  Sprite(g.x, g.y, 1, plat::Near(a * 15), l, l, l);
  Sprite(g.x, g.y + (life - 10) * 2, 2, plat::Near(a * 20), l, fire ? l : h, 0);
  Sprite(g.x, g.y + (life - 10) * 3, 2, plat::Near(a * 30), fire ? l : 0, fire ? 0 : l, 0);
  if (fire) Sprite(g.x, g.y + (life - 10) * 3, 3, plat::Near(a * 30), l, 0, l);
  else Sprite(g.x, g.y + (life - 10) * 3, 3, plat::Near(a * 30), h, h, h);
}

void DrawBlastFlash(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t life = EffectLife[i];
  // Here a is the age counted from life 200. The layers grow and fade at their own pace and end at
  // ages 10, 20, 25 and 50; the streaks take over only after 50.
  const int a = 200 - life;
  if (a < 20) Sprite(g.x, g.y, 1, a * 25, 1 - a / 20.0, 1 - a / 20.0, 1 - a / 20.0, kTrue);
  if (a < 25) Sprite(g.x, g.y, 2, a * 30, 1 - a / 25.0, 0, 0, kTrue);
  if (a < 50) Sprite(g.x, g.y, 7, a * 25 + 50, 1 - a / 50.0, 1 - a / 50.0, 1 - a / 50.0, kTrue);
  if (a < 10) Sprite(g.x, g.y, 3, a * 40, 1 - a / 10.0, 1 - a / 10.0, 1 - a / 10.0, kTrue);
  if (a <= 50) return;
  // The streaks thrown over the screen, in the quadrant the slot number picks.
  double v = 1;
  // Streak brightness climbs over ages 50 to 70, holds until 180 and falls to nothing at 200. Ages
  // 60 and 190 both give 0.5, which the factor below turns into 0.15.
  if (a < 70) v = (a - 50) / 20.0;
  if (a > 180) v = 1 - (a - 180) / 20.0;
  v *= 0.3;
  for (int k = 0; k < 32; ++k) {
    // Each slot draws 8 of the 32 streaks. The skip comes before the rolls, so one call uses 16
    // random numbers here, not 64.
    if (k % 4 != Mod(i, 4)) continue;
    const double r1 = R(), r2 = R();
    int sx = plat::Near(r1 * 640), sy = plat::Near(r2 * 480 - 150);
    if (Mod(i, 2) == 1) sx = 640 - sx;
    if (Mod(i, 4) > 1) sy = 480 - sy;
    // Subtracting life shifts the whole band down the screen as life falls: at life 149 a streak
    // sits 49 above its rolled height, at life 0 it sits 100 below.
    const int cy = sy - life + 100;
    SrcRect = {0, 128, 128, 256};
    DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, S16(sx - 40), S16(cy + 80), S16(sx - 40), S16(cy - 80),
                   S16(sx + 40), S16(cy + 80), S16(sx + 40), S16(cy - 80), F(v), F(v), F(v), 1.0f, kTrue);
  }
}

// ---- Projectiles, thrown objects, remains and creatures --------------------------------------

void DrawThrownBomb(int16_t i) {
  const int16_t kind = EffectKind[i], life = EffectLife[i];
  const Pt p = Raised(GroundAt(EffectX[i], EffectY[i]), EffectHeight[i]);
  int16_t cx = S16(p.x - 16), cy = S16(p.y - 16);
  if (kind == EffectMolotov) {
    // Clipping may move cx and cy, and the two flames below are placed from the moved corner so
    // that they stay on the bottle's picture.
    Blit(cx, cy, MiscSheet, Cell(0, 448, 32, 32), true);
    for (double size : {5.0, 10.0}) {
      const double r1 = R(), r2 = R(), r3 = R();
      Sprite(plat::Near(cx + 12 + r1 * 4), plat::Near(cy + 4 + r2 * 4), 2, plat::Near(r3 * size), 1,
             size == 5.0 ? 0.75 : 0.0, 0);
    }
    return;
  }
  // In the air the picture turns one of eight steps for every two frames of life (life 13 gives
  // step 6); on the ground it rests at step 0.
  const int f = EffectHeight[i] == 0 ? 0 : Mod(life / 2, 8);
  Blit(cx, cy, Cell(32 * f, kind == EffectPipeBomb ? 416 : 384, 32, 32), false);
  if (kind == EffectPipeBomb) {
    const double r = R();
    // One step is 0.78 radians, about an eighth of a turn, so the spark circles at radius 12 in
    // time with the picture: step 2 puts it almost straight below the centre.
    Sprite(plat::Near(cx + 16 + std::cos(f * 0.78) * 12), plat::Near(cy + 16 + std::sin(f * 0.78) * 12), 1,
           plat::Near(r * 16 + 8), 1, 0.5, 0);
  } else if (life < 40) {
    Sprite(cx + 16, cy + 16, 0, plat::Near(R() * 40), 0.5, 0.5, 1);
    Sprite(cx + 16, cy + 16, 0, plat::Near(R() * 40 + 40), 0.25, 0.25, 0.5);
  }
}

void DrawRemains(int16_t i) {
  const Pt p = Raised(GroundAt(EffectX[i], EffectY[i]), EffectHeight[i]);
  const int16_t life = EffectLife[i];
  if (EffectKind[i] == EffectThrownHead) {
    // This kind has no NPC behind it, so it is drawn before EffectP9 is read as a slot, and its
    // look comes from the effect's own slot number. Head pictures run in threes per look: offset 0
    // for the flying head, 1 for the body's head, 2 for this one. Slot 7 gives picture 8.
    DrawZombieHead(S16(p.x - 16), S16(p.y - 16), S16(Mod(i, 5) * 3 + 2), S16(Mod(plat::Near(life / 3.0), 8)));
    return;
  }
  const int16_t n = EffectP9[i];
  // EffectP9 indexes the NPC tables from here on, so a value outside 0 to 63 must stop the drawing
  // before the lookups.
  if (n < 0 || n > 63) return;
  const int16_t cx = S16(p.x - 16), cy = S16(p.y - 24);
  const int16_t hl = NpcHeadLook[n], tl = NpcTorsoLook[n];
  if (EffectKind[i] == EffectFlyingHead) {
    DrawZombieHead(cx, cy, S16(hl * 3), S16(Mod(life / 3, 8)));
    return;
  }
  const int a = NpcAngle[n] + 45;
  // Adding 45 first puts the quarter borders between the main directions: an angle of 100 becomes
  // 145 and picks quarter 1.
  const int16_t q = a < 90 ? 0 : a < 180 ? 1 : a < 270 ? 2 : 3;
  const int16_t torso = S16(tl * 6 + 1), head = S16(hl * 3 + 1);
  // The later call paints over the earlier one. Quarters 0 and 3 put the head on top of the torso,
  // quarters 1 and 2 put the torso on top, so the order of each pair matters as much as its
  // offsets.
  switch (q) {
    case 0:
      DrawZombieTorso(S16(cx + 25), S16(cy + 38), torso, q);
      DrawZombieHead(S16(cx + 27), S16(cy + 38), head, q);
      break;
    case 1:
      DrawZombieHead(S16(cx + 40), S16(cy - 11), head, q);
      DrawZombieTorso(S16(cx + 38), S16(cy - 11), torso, q);
      break;
    case 2:
      DrawZombieHead(S16(cx - 40), S16(cy - 11), head, q);
      DrawZombieTorso(S16(cx - 38), S16(cy - 11), torso, q);
      break;
    default:
      DrawZombieTorso(S16(cx - 25), S16(cy + 38), torso, q);
      DrawZombieHead(S16(cx - 27), S16(cy + 38), head, q);
      break;
  }
}

void DrawGodBolt(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t life = EffectLife[i];
  const int16_t bx = g.x, by = S16(g.y - 32);
  // The roll is taken even when life alone decides the test, which keeps the number of rolls the
  // same in each call. Between life 2 and 18 the red and white core flickers on about one call in
  // ten; the blue halo shows in all of them.
  const double r = R();
  if (life > 18 || life < 2 || r < 0.1) {
    Sprite(bx, by, 0, 32, 1, 0, 0);
    Sprite(bx, by, 1, 24, 1, 1, 1);
  }
  Sprite(bx, by, 7, 64, 0, 0, 1);
}

// The two ends of a line effect at gun height: its start, and the offset (times a factor).
Pt LineEnd(int16_t i, double back) {
  return Raised(GroundAt(plat::Near(EffectX[i] + EffectVX[i] * back), plat::Near(EffectY[i] + EffectVY[i] * back)), 48);
}

void DrawLine(int16_t i) {
  const int16_t life = EffectLife[i];
  if (EffectKind[i] == EffectLaser) {
    // The beam starts half its length behind the stored point and runs a fifth past its end: from
    // x 1000 with an offset of 100 it spans 950 to 1120.
    const Pt a = LineEnd(i, -0.5), b = LineEnd(i, 1.2);
    const double colours[3][3] = {{0.5, 0, 0}, {0.5, 0.1, 0.1}, {0.5, 0, 0.1}};
    // Each of the three overlaid beams rolls its own width below 5 and tapers to 0 at the far end,
    // so the line shimmers.
    for (const auto& c : colours) Beam(a, b, R() * 5, c[0], c[1], c[2], 0, 2);
    return;
  }
  const Pt a = Raised(GroundAt(EffectX[i], EffectY[i]), 48);
  const Pt b = Raised(GroundAt(EffectX[i] + EffectVX[i], EffectY[i] + EffectVY[i]), 48);
  // A tracer widens as it dims: life 2 gives width 1 and brightness 1/12, life 1 gives width 2 and
  // 1/24. An arc keeps width 2 and has twice as much blue as red or green.
  if (EffectKind[i] == EffectTracer) Beam(a, b, 3 - life, life / 24.0, life / 24.0, life / 24.0, 3 - life, 0);
  else Beam(a, b, 2, life / 20.0, life / 20.0, life / 10.0, 2, 0);
}

void DrawCrawler(int16_t i) {
  const Pt p = Raised(GroundAt(EffectX[i], EffectY[i]), EffectHeight[i]);
  // On the ground it faces the player; in the air it faces along its own velocity.
  const float dir = EffectHeight[i] <= 0 ? GetAngle(EffectX[i], EffectY[i], PlayerX, PlayerY)
                                         : GetAngle(0, 0, EffectVX[i], EffectVY[i]);
  // Adding 23 centres the octants on their directions, so 21 degrees still falls in octant 0 and
  // 22 falls in octant 1.
  const int d = Mod(plat::Near(Deg(dir)) + 23, 360);
  static constexpr int16_t kColumns[8] = {328, 304, 280, 256, 328, 304, 280, 256};
  static constexpr int16_t kSteps[4] = {0, 8, 16, 8};
  // Opposite octants share a picture, so eight directions need four columns. The step table runs
  // forward and back, three frames of life to a step: life 7 gives step 2 and moves 16 pixels
  // right.
  const int column = kColumns[d < 0 ? 0 : d / 45 % 8] + kSteps[Mod(EffectLife[i] / 3, 4)];
  Blit(S16(p.x - 4), S16(p.y - 4), Cell(column, 248, 8, 8), true);
}

void DrawCasing(int16_t i) {
  if (EffectP9[i] != 0 && EffectP9[i] != 1) return;
  const Pt p = Raised(GroundAt(EffectX[i], EffectY[i]), EffectHeight[i]);
  const bool air = EffectHeight[i] > 0;
  // In the air life itself is the angle in radians, so one frame of life turns the casing by about
  // 57 degrees. On the ground the slot number takes over, which holds it still while neighbouring
  // casings lie in different directions.
  const double theta = air ? EffectLife[i] : i;
  const double c = std::cos(theta), s = std::sin(theta);
  auto at = [&](double k) { return Pt{N16(p.x + k * c), N16(p.y + k * s)}; };
  if (EffectP9[i] == 0) {
    Beam(at(-2), at(2), 1, 0.5, 0.5, 0, 0, 0);
    return;
  }
  Beam(at(-2), at(1), 1, 0.5, 0, 0, 0, 0);
  // In flight the yellow end covers the last quarter of the length. On the ground it starts at -1,
  // painting over part of the red and covering three quarters.
  Beam(air ? at(1) : at(-1), at(2), 1, 0.5, 0.5, 0, 0, 0);
}

void DrawBossShot(int16_t i) {
  const int16_t life = EffectLife[i];
  if (life >= 40) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int d = Mod(plat::Near(Deg(GetAngle(0, 0, EffectVX[i], EffectVY[i])) + 45), 360);
  // Eight pictures of 32 pixels lie side by side, one per octant: a direction of 100 degrees
  // becomes 145, octant 3, and the left edge 96.
  const int left = d / 45 * 32;
  for (int k = 0; k < 4; ++k) {
    SrcRect = Cell(left, 96, 32, 63);
    // Four copies run through the same 12-step cycle, 3 steps apart, so one is starting while
    // another is nearly gone. A copy widens and dims as m grows: at m 0 it is 32 wide at
    // brightness 1/3, at m 6 it is 80 wide at 1/6.
    const int m = (life + 3 * k) % 12;
    double v = (12 - m) / 36.0;
    if (life < 5) v *= life / 5.0;
    if (life > 30) v *= (40 - life) / 10.0;
    const plat::Rect dst{g.x - 4 * m - 16, g.y - 2 * m - 96, g.x + 4 * m + 16, g.y + 4 * m - 64};
    DrawSpriteRect(QuadVertices, BansheeSheet, SrcRect, dst, F(v), F(v), F(v), 1.0f, kTrue, 1.0f, 0, 0);
  }
}

void DrawBossBomb(int16_t i) {
  const int16_t life = EffectLife[i];
  if (life >= 16) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  // The strip stands on the ground point and its height follows life: 24 pixels at life 3, 64 at
  // life 8, and back to 32 at life 12.
  if (life < 8) Blit(S16(g.x - 2), S16(g.y - 8 * life), plat::Rect{635, 0, 640, 8 * life}, true);
  else Blit(S16(g.x - 2), S16(g.y + (life - 16) * 8), plat::Rect{635, 0, 640, (16 - life) * 8}, true);
}

void DrawDrifter(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t life = EffectLife[i];
  const int16_t dx = g.x, dy = N16(g.y - 64 + std::sin(life / 9.0) * 20);
  plat::Rect src{0, 0, 64, 64};
  int d;
  // The flicker takes three frames out of 57, at lives such as 57 to 59 and 114 to 116. Outside it
  // the picture only pulses by up to 5 pixels a side.
  if (Mod(life, 57) < 3) {
    // A flicker into another picture, and at its first frame a moan at the drifter's place.
    const double r1 = R(), r2 = R(), r3 = R();
    // The factor 3.9 gives columns 0 to 3 and cannot reach a fifth one, even for a roll of 1.
    src.left = plat::Floor(r1 * 3.9) * 64;
    src.top = r2 < 0.5 ? 64 : 0;
    src.right = src.left + 64;
    src.bottom = src.top + 64;
    d = plat::Near(r3 * 8 + 16);
    if (Mod(life, 57) == 0)
      PlaySound(S16(19 + plat::Floor(R() * 2.9)), SoundVolumeAt(EffectX[i], EffectY[i]),
                SoundPanAt(EffectX[i], EffectY[i]), 0);
  } else {
    d = plat::Near(std::sin(life / 2.0) * 5);
  }
  // Brightness ramps over the first and last 20 of 200 frames of life and is halved when drawn:
  // life 190 gives 0.5 here and 0.25 on screen.
  const double v = life < 20 ? life / 20.0 : life < 180 ? 1.0 : (200 - life) / 20.0;
  SrcRect = src;
  DrawSpriteQuad(QuadVertices, SpriteSheet, SrcRect, S16(dx - 32 - d), S16(dy + 32 + d), S16(dx - 32 - d),
                 S16(dy - 32 - d), S16(dx + 32 + d), S16(dy + 32 + d), S16(dx + 32 + d), S16(dy - 32 - d),
                 F(v / 2), F(v / 2), F(v / 2), 1.0f, kTrue);
}

void DrawCritter(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  if (EffectHeight[i] > 0) {
    const int16_t y = S16(g.y - EffectHeight[i] - 24);
    // A vertical speed from -2 to 2 uses the narrow picture, swapped for its variant about one
    // time in five; faster climbs and falls use the wide one, chosen by EffectP9.
    if (EffectP6[i] >= -2 && EffectP6[i] <= 2) {
      const plat::Rect src = R() < 0.2 ? Cell(376, 416, 8, 24) : Cell(368, 416, 8, 24);
      Blit(S16(g.x - 4), y, src, true);
    } else {
      Blit(S16(g.x - 8), y, EffectP9[i] == 1 ? Cell(352, 416, 16, 24) : Cell(384, 416, 16, 24), true);
    }
    return;
  }
  int t = EffectP9[i] == 1 ? 416 : 424;
  if (R() < 0.15) t += 16;
  // A drawing call changes the pool here. Only the height and speeds are set; this frame still
  // shows the ground picture, one pixel higher, and the flight branch above takes over on the next
  // call.
  if (R() < 0.03) {
    // Taking off in a random direction.
    EffectHeight[i] = 1;
    EffectP6[i] = 4;
    const double s1 = R(), s2 = R(), s3 = R(), s4 = R();
    // The difference of two rolls spans -4 to 4 and favours slow speeds near 0.
    EffectVX[i] = N16(4 * s2 - 4 * s1);
    EffectVY[i] = N16(4 * s4 - 4 * s3);
  }
  Blit(S16(g.x - 16), S16(g.y - EffectHeight[i] - 4), Cell(320, t, 32, 8), true);
}

// ---- Items, pickups, devices and markers (every blit clipped) ---------------------------------

void DrawSentry(int16_t i) {
  const int16_t life = EffectLife[i];
  // During the last 20 frames of life only even ones are drawn, which makes the gun blink. The
  // early return skips DrawSentryGun as well, so it neither aims nor fires on the odd frames.
  if (life <= 20 && Odd(life)) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  Blit(S16(g.x - 16), S16(g.y - 24), Cell(256, 448, 32, 32), true);
  DrawSentryGun(i);
}

void DrawTeslaCoil(int16_t i) {
  const int16_t life = EffectLife[i];
  if (life <= 20 && Odd(life)) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  int16_t cx = S16(g.x - 16), cy = S16(g.y - 56);
  // One cycle lasts 50 frames of life. Sparks show in phases 0 to 14, a larger glow in 0 to 2, and
  // the discharge comes at phase 0 alone. The glows are drawn before the coil so that it stands in
  // front of them.
  const int phase = Mod(life, 50);
  if (phase < 15) {
    const double r1 = R(), r2 = R(), r3 = R(), r4 = R(), r5 = R();
    Sprite(plat::Near(cx + 16 - r1 * 8 + r2 * 8), plat::Near(cy + 18 - r3 * 8 + r4 * 8), 0, plat::Near(r5 * 32), 0.5,
           0.5, 1);
  }
  if (phase < 3) Sprite(cx + 16, cy + 18, 0, plat::Near(R() * 32 + 32), 0.5, 0.5, 1);
  Blit(cx, cy, Cell(256, 416, 32, 64), true);
  if (HudSlide == 0 && phase == 0) {
    // The parameter is a reference that the call may change, so it needs a variable; the value
    // that comes back is not used.
    int16_t strong = kTrue;
    SpawnChainLightning(EffectX[i], EffectY[i], strong);
    PlaySound(SoundRail, 0, 0, 0);
  }
}

void DrawBobbing(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t life = EffectLife[i];
  if (EffectKind[i] == EffectSeeker) {
    Blit(S16(g.x - 16), N16(g.y - 42 - std::sin(life / 3.0) * 10), Cell(320, 160, 32, 32), true);
    return;
  }
  // The columns run forward and back through four pictures, about two frames of life to each. In
  // the open world one fixed picture replaces the cycle.
  static constexpr int16_t kLeft[6] = {0, 32, 64, 96, 64, 32};
  const plat::Rect src = OpenWorld == kTrue ? Cell(64, 320, 32, 32) : Cell(kLeft[Mod(plat::Near(life / 2.0), 6)], 352, 32, 32);
  Blit(S16(g.x - 16), N16(g.y - 64 + std::sin(life / 5.0) * 10), src, true);
}

void DrawItem(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  const int16_t kind = EffectKind[i], p9 = EffectP9[i];
  if (kind == EffectLootBag) {
    Blit(S16(g.x - 32), S16(g.y - (p9 == kLootShowOnly ? 88 : 32)), Cell(0, 288, 64, 64), true);
    return;
  }
  plat::Rect src;
  // This range is tested before the kind, so a value of 20 to 23 decides the picture even for the
  // ammo kinds. For an item drop, value 10 gives column 2 of the second row.
  if (p9 >= 20 && p9 <= 23) src = Cell((p9 - 20) * 32, 256, 32, 32);
  else if (kind == EffectAmmoHandcannon) src = Cell(32, 128, 32, 32);
  else if (kind == EffectAmmoRevolver) src = Cell(96, 128, 32, 32);
  else if (kind == EffectItemDrop) src = Cell(Mod(p9, 8) * 32, p9 >= 8 ? 160 : 128, 32, 32);
  else src = Cell(352, 128, 32, 32);
  Blit(S16(g.x - 16), S16(g.y - 16), src, true);
}

void DrawNetMarker(int16_t i) {
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  Blit(S16(g.x - 16), S16(g.y - 32), Cell(256, 448, 32, 32), true);
  // The loose marker shows the post's icon: the row its number would pick lies below the sheet.
  int t = 416;
  const int16_t m = EffectP9[i];
  // The range test must come before the table lookup. Carriers are stored as slot plus one, hence
  // the + 1 on the player's own slot.
  if (EffectKind[i] == EffectMarkerPost && m >= 0 && m < kNetMarkers && NetMarkerCarrier[m] == OwnSlot + 1) t = 448;
  Blit(S16(g.x - 16), S16(g.y - 64), Cell(288, t, 32, 32), true);
}

void DrawC4(int16_t i) {
  // The wall side 0..3 picks the cell; anything else is no charge the street view placed.
  const int16_t side = EffectP9[i];
  if (side < 0 || side > 3) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  int16_t cx = S16(g.x - 8), cy = S16(g.y - 32);
  // The glow below is placed from cx and cy after clipping has moved them.
  Blit(cx, cy, MiscSheet, Cell((side + 32) * 16, 384, 16, 32), true);
  if (C4Countdown > 0) {
    // Remainders 16 to 24 light the red glow, 9 frames in 25. The countdown is shared, so charges
    // on screen blink together. With no countdown running, a yellow glow follows AnimTick instead.
    if (Mod(C4Countdown, 25) > 15) Sprite(cx + 8, cy + 16, 0, plat::Near(R() * 8 + 28), 0.5, 0, 0);
  } else if (AnimTick < 10) {
    Sprite(cx + 8, cy + 16, 0, plat::Near(R() * 8 + 28), 0.5, 0.5, 0);
  }
}

void DrawArcadePickup(int16_t i) {
  const int16_t life = EffectLife[i], kind = EffectKind[i];
  if (life <= 20 && Odd(life)) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  DrawRotatedQuad(g.x, g.y, life, 1.0f, 1.0f, 0.5f, 32);
  int16_t cx = S16(g.x - 16), cy = N16(g.y - 64 + std::sin(life / 5.0) * 10);
  {
    const double r1 = R(), r2 = R(), r3 = R(), r4 = R();
    Sprite(cx + 16, cy + 16, 0, plat::Near(r1 * 32), r2, r3, r4);
  }
  {
    const double r1 = R(), r2 = R(), r3 = R();
    Sprite(cx + 16, cy + 16, 0, plat::Near(r1 * 48), r2, r3, 0);
  }
  {
    const double r1 = R(), r2 = R();
    Sprite(cx + 16, cy + 16, 0, plat::Near(r1 * 64), r2, 0, 0);
  }
  const int k = kind - 80;
  // Kinds from 80 fill rows of eight starting at the fifth row: kind 85 gives left 160, top 128.
  // The lines after this replace the cell for kinds that break the pattern, and from 96 on two
  // cells alternate every four frames of life.
  plat::Rect src = Cell((k % 8) * 32, (k / 8 + 4) * 32, 32, 32);
  if (kind == 87 || kind == 88) src = Cell(224, 160, 32, 32);
  if (kind == 95) src = Cell(0, 224, 32, 32);
  if (kind >= 96) src = Cell((Mod(life / 4, 2) + 2) * 32, 448, 32, 32);
  Blit(cx, cy, MiscSheet, src, true);
  if (life > 396) Sprite(cx + 16, cy + 16, 1, plat::Near(R() * 32 + 64), 1, 1, 1);
}

void DrawSite(int16_t i) {
  const int16_t life = EffectLife[i];
  if (Odd(life) && life >= 2 && life <= 15) return;
  const Pt g = GroundAt(EffectX[i], EffectY[i]);
  // Site kinds come from map files and the network; one beyond the stage table (the route's
  // end is 999) shows the plain route marker.
  const int s = EffectKind[i] - EffectSiteMarkerBase;
  // The range test stands first because the look table is read with s right after it.
  if (s < 0 || s >= kStages || StageHeadLook[s] == -2) {
    Blit(S16(g.x - 16), S16(g.y - 92), Cell(480, 160, 32, 96), true);
    return;
  }
  // The stage's person is a private figure: the NPC table (whose last slots take turned party
  // members and departing escorts) is left alone.
  FigureRecord who;
  who.x = EffectX[i];
  who.y = EffectY[i];
  who.accessory = StageAccessory[s];
  who.headLook = StageHeadLook[s];
  who.torsoLook = StageTorsoLook[s];
  who.legsLook = StageLegsLook[s];
  // The figure turns toward the player. The angle is converted and its direction reversed: 1.57
  // radians is 90 degrees and gives 270.
  who.angle = N16(360 - GetAngle(who.x, who.y, PlayerX, PlayerY) * 180 / 3.14);
  if (LeaderTaped == kTrue) who.angle = 90;
  who.weapon = -1;
  who.kind = KindCivilian;
  who.state = TruckMode;
  who.timer = FollowStep;
  // Both assignments belong to the condition and replace the truck state and step set just above,
  // so a taped leader holds one fixed pose.
  if (LeaderTaped == kTrue) who.state = 4, who.timer = 1;
  who.mode = 0;
  DrawFigure(who, 0, 0, LeaderTaped, 64);
}

}  // namespace

void DrawEffect(int16_t i) {
  if (i < 0 || i > EffectUpper) return;
  const int16_t x = EffectX[i], y = EffectY[i];
  // The bounds come before the map lookup and keep the cell indices within 0 to 255, since 16383 /
  // 64 is 255.
  if (x < 1 || y < 1 || x >= 16384 || y >= 16384) return;
  // Leaving here also stops what a kind does while drawn: outside the player's area a coil does
  // not discharge, a sentry does not fire and an emitter makes no smoke.
  if (CellBuilding(x / 64, y / 64) != CurrentArea) return;
  const int16_t kind = EffectKind[i];
  const int16_t life = EffectLife[i];
  switch (kind) {
    case EffectBloodDrop:
    case EffectSplatDrop:
    case EffectFadingDrop:
    case EffectWallSplatter: DrawSmallParticle(i); return;
    case EffectBloodSplash: DrawSplash(i); return;
    case EffectCountdownMark: {
      const Pt p = Raised(GroundAt(x, y), EffectHeight[i]);
      // A short number stays in the string's own buffer: no allocation.
      DrawText(S16(p.x - 4), S16(p.y - 4), std::to_string(life), 0, 0, 0, 0);
      return;
    }
    case EffectFlash: {
      const Pt p = Raised(GroundAt(x, y), EffectHeight[i]);
      SrcRect = {0, 0, 64, 64};
      DrawSpriteRect(QuadVertices, FxSheet, SrcRect,
                     plat::Rect{p.x - 4 - life, p.y - 4 - life, p.x - 4 + life, p.y - 4 + life}, 1.0f, 0.5f,
                     0.0f, 1.0f, kTrue, 1.0f, 0, 0);
      return;
    }
    case EffectFlare: {
      if (life <= 5 && Odd(life)) return;
      const Pt p = Raised(GroundAt(x, y), EffectHeight[i]);
      Sprite(p.x, p.y, 0, plat::Near(R() * 32 + 32), 1, 0, 0);
      Sprite(p.x, p.y, 0, 16, 1, 1, 0);
      Sprite(p.x, p.y, 0, plat::Near(R() * 32), 1, 1, 1);
      return;
    }
    case EffectFire: DrawFlame(i); return;
    case EffectFireGlow: {
      const Pt p = Raised(GroundAt(x, y), EffectHeight[i]);
      DrawFlashGlow(p.x, p.y, life, 0);
      return;
    }
    case EffectFireball:
    case EffectGreenBurst: DrawBurst(i); return;
    case EffectGreenBlob: {
      const Pt p = Raised(GroundAt(x, y), EffectHeight[i]);
      Sprite(p.x, p.y, 2, plat::Near(R() * 4 + 4), 0.5, 0.7, 0.2);
      Sprite(p.x, p.y, 2, plat::Near(R() * 8 + 8), 0.2, 0.3, 0.1);
      return;
    }
    case EffectPuff: {
      const Pt p = Raised(GroundAt(x, y), EffectHeight[i]);
      Sprite(p.x, p.y, 7, (10 - life) * 5, life / 15.0, life / 10.0, life / 15.0);
      Sprite(p.x, p.y + 10 - life, 7, (10 - life) * 3, life / 10.0, life / 10.0, life / 10.0);
      return;
    }
    case EffectSmokeEmitter:
      // The emitter draws nothing itself. On even lives it adds a puff within 32 pixels of its
      // place, at its own height.
      if (Mod(life, 2) == 0) {
        const double r1 = R(), r2 = R();
        SpawnEffect(N16(x - 32 + r1 * 64), N16(y - 32 + r2 * 64), EffectHeight[i], 0, 0, 0, EffectPuff, 0, 0, 0);
      }
      return;
    case EffectSparkle: {
      const Pt g = GroundAt(x, y);
      for (int k = 0; k < 4; ++k) {
        const double r1 = R(), r2 = R(), r3 = R();
        Sprite(plat::Near(g.x - 24 + r1 * 48), plat::Near(g.y - 64 + r2 * 32), 0, plat::Near(life + r3 * 16), 1, 1, 0);
      }
      return;
    }
    case EffectSmoke: {
      // The smoke is shown half a frame's movement behind its stored position.
      const Pt p = Raised(GroundAt(plat::Near(x - EffectVX[i] * 0.5), plat::Near(y - EffectVY[i] * 0.5)), EffectHeight[i]);
      Sprite(p.x, p.y, 7, (45 - life) * 2, life / 20.0, life / 20.0, life / 20.0);
      return;
    }
    case EffectBlastFlash: DrawBlastFlash(i); return;
    case EffectMolotov:
    case EffectPipeBomb:
    case EffectEmpBomb: DrawThrownBomb(i); return;
    case EffectThrownHead:
    case EffectFlyingHead:
    case EffectFlyingBody: DrawRemains(i); return;
    case EffectDebris: {
      const Pt g = GroundAt(x, y);
      DrawDebrisBurst(g.x, g.y, life);
      return;
    }
    case EffectGodBolt: DrawGodBolt(i); return;
    case EffectTracer:
    case EffectArc:
    case EffectLaser: DrawLine(i); return;
    case EffectCrawler: DrawCrawler(i); return;
    case EffectCasing: DrawCasing(i); return;
    case EffectBossSeeker: {
      const Pt g = GroundAt(x, y);
      DrawFlashGlow(g.x, g.y, life, 0);
      return;
    }
    case EffectBossShot: DrawBossShot(i); return;
    case EffectBossBomb: DrawBossBomb(i); return;
    case EffectDrifter: DrawDrifter(i); return;
    case EffectCritter: DrawCritter(i); return;
    case EffectSentryGun: DrawSentry(i); return;
    case EffectTeslaCoil: DrawTeslaCoil(i); return;
    case EffectBonusMarker:
    case EffectSeeker: DrawBobbing(i); return;
    case EffectAmmoHandcannon:
    case EffectAmmoRevolver:
    case EffectItemDrop:
    case EffectLootBag:
    case EffectLureLight: DrawItem(i); return;
    case EffectMarkerLoose:
    case EffectMarkerPost: DrawNetMarker(i); return;
    case EffectC4Charge: DrawC4(i); return;
    case EffectParkedBike:
    case EffectFallingBike: {
      if (kind == EffectParkedBike && PlayerRiding != 0) return;
      const Pt g = GroundAt(x, y);
      Blit(S16(g.x - 48), S16(g.y - 32), Cell(416, 192, 64, 64), true);
      return;
    }
    case EffectDeliveryTruck: {
      const Pt g = GroundAt(x, y);
      // The overload that takes another sheet needs variables for the corner, because it writes
      // the clipped position back.
      int16_t bx = S16(g.x - 100), by = S16(g.y - 175);
      Blit(bx, by, DeliverySheet, plat::Rect{0, 25, 256, 256}, true);
      return;
    }
    default: break;
  }
  // Only kinds without a case above reach these ranges; one that fits neither range draws nothing.
  if (kind >= EffectArcadePickup && kind <= 99) DrawArcadePickup(i);
  else if (kind >= EffectSiteMarkerBase) DrawSite(i);
}
