// The terminal's rock-shooting game: a ship in a wrapping field of 1280 x 960 units, drawn at
// half scale, shooting rocks that split. Endless waves, three lives, no sound.
#include <cmath>
#include <string>

#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/minigame.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

constexpr int kFieldW = 1280, kFieldH = 960;
constexpr double kDegToRad = 3.14 / 180;

double R() { return static_cast<double>(plat::Rnd()); }
size_t U(int i) { return static_cast<size_t>(i); }

// A plain glow of the effects sheet's cell 0.
void Glow(int32_t x, int32_t y, int32_t halfSize, double r, double g, double b) {
  DrawEffectSprite(plat::S16(x), plat::S16(y), 0, plat::S16(halfSize), static_cast<float>(r),
                   static_cast<float>(g), static_cast<float>(b), 0);
}

// One wrap, as the rocks and bullets move: at most ten units a frame, so once is enough.
int16_t WrapOnce(int32_t v, int32_t size) {
  if (v > size) v -= size;
  if (v < 0) v += size;
  return plat::S16(v);
}

// The ship's wrap keeps it inside the field at any speed: there is no speed limit, and a ship
// thrusting long enough would otherwise leave the field for good.
float WrapShip(float v, float size) {
  if (v > size) {
    v -= size;
    if (v > size) v = std::fmod(v, size);
  }
  if (v < 0) {
    v += size;
    if (v < 0) v = std::fmod(v, size) + size;
  }
  return v;
}

// A fresh velocity for a hit rock or its split half: each component -10..10.
void DrawRockVelocity(int16_t& vx, int16_t& vy) {
  double a = R();
  double b = R();
  vx = plat::N16(10 * a - 10 * b);
  double c = R();
  double d = R();
  vy = plat::N16(10 * c - 10 * d);
}

void DrawTexts() {
  const float r = 0, g = 0.75f, b = 0.75f;
  DrawText(25, 25, "Score: " + std::to_string(RockGameScore), r, g, b, 0);
  DrawText(320, 25, "Esc to Exit", r, g, b, plat::kTrue);
  if (ShipLives >= 0) DrawText(480, 25, "Lives: " + std::to_string(ShipLives), r, g, b, 0);
  else DrawText(320, 240, "GAME OVER", r, g, b, plat::kTrue);
}

void DrawBlasts() {
  for (int j = 0; j < kRockSlots; ++j) {
    if (BlastTime[U(j)] <= 0) continue;
    BlastTime[U(j)] = plat::S16(BlastTime[U(j)] - 2);
    double t = BlastTime[U(j)];
    int32_t x = BlastX[U(j)] / 2, y = BlastY[U(j)] / 2;
    Glow(x, y, plat::Near((20 - t) * 25), t / 40, 0, 0);
    Glow(x, y, plat::Near((20 - t) * 15), t / 20, t / 30, t / 30);
  }
}

// Moves and draws the rocks, and hits the ship; false when no rock was alive.
bool UpdateRocks() {
  bool alive = false;
  for (int j = 0; j < kRockSlots; ++j) {
    const int s = RockSize[U(j)];
    if (s <= 0) continue;
    alive = true;
    RockX[U(j)] = WrapOnce(RockX[U(j)] + RockVX[U(j)], kFieldW);
    RockY[U(j)] = WrapOnce(RockY[U(j)] + RockVY[U(j)], kFieldH);
    const int32_t px = RockX[U(j)] / 2, py = RockY[U(j)] / 2;
    // A hexagon of two plain additive quads: the upper half, then the lower.
    DrawSpriteQuad(QuadVertices, nullptr, SrcRect, plat::S16(px - 10 * s), plat::S16(py),
                   plat::S16(px - 5 * s), plat::S16(py - 10 * s), plat::S16(px + 10 * s),
                   plat::S16(py), plat::S16(px + 5 * s), plat::S16(py - 10 * s), 1, 0.15f, 0.15f,
                   1, plat::kTrue);
    DrawSpriteQuad(QuadVertices, nullptr, SrcRect, plat::S16(px - 5 * s), plat::S16(py + 10 * s),
                   plat::S16(px - 10 * s), plat::S16(py), plat::S16(px + 5 * s),
                   plat::S16(py + 10 * s), plat::S16(px + 10 * s), plat::S16(py), 1, 0.15f, 0.15f,
                   1, plat::kTrue);
    for (int k = 0; k < 5; ++k) {
      double a = R();
      double b = R();
      int32_t gx = plat::Near(px - 7 * s * a + 7 * s * b);
      double c = R();
      double d = R();
      int32_t gy = plat::Near(py - 7 * s * c + 7 * s * d);
      double e = R();
      Glow(gx, gy, plat::Near(25 * s * e), 0.2, 0, 0);
    }
    const int16_t shipX = plat::N16(MiniGameX), shipY = plat::N16(MiniGameY);
    if (Dist(shipX, shipY, RockX[U(j)], RockY[U(j)]) < 25 * s && ShipSafeTimer == 0) {
      BlastTime[0] = 20;
      BlastX[0] = shipX;
      BlastY[0] = shipY;
      ShipLives = plat::S16(ShipLives - 1);
      ShipSafeTimer = 50;
      MiniGameX = 640;
      MiniGameY = 480;
    }
  }
  return alive;
}

// Eight rocks on the four edges, moving and shown from the next frame.
void StartWave() {
  for (int j = 0; j < 8; ++j) {
    RockSize[U(j)] = R() < 0.3 ? 4 : 3;
    int16_t x = plat::N16(kFieldW * R());
    int16_t y = plat::N16(kFieldH * R());
    switch (j % 4) {
      case 0: x = 0; break;
      case 1: x = kFieldW; break;
      case 2: y = 0; break;
      default: y = kFieldH; break;
    }
    RockX[U(j)] = x;
    RockY[U(j)] = y;
    double a = R();
    double b = R();
    RockVX[U(j)] = plat::N16(3 * a - 3 * b);
    double c = R();
    double d = R();
    RockVY[U(j)] = plat::N16(3 * c - 3 * d);
  }
}

void Steer() {
  if (TurnLeftHeld == plat::kTrue) ShipAngle = plat::S16(ShipAngle + 5);
  if (TurnRightHeld == plat::kTrue) ShipAngle = plat::S16(ShipAngle - 5);
  if (ShipAngle > 360) ShipAngle = plat::S16(ShipAngle - 360);
  if (ShipAngle < 0) ShipAngle = plat::S16(ShipAngle + 360);
  const double a = ShipAngle * kDegToRad;
  if (ForwardHeld == plat::kTrue) {
    ShipVX = static_cast<float>(ShipVX + 0.4 * std::cos(a));
    ShipVY = static_cast<float>(ShipVY - 0.4 * std::sin(a));
  }
  if (BackwardHeld == plat::kTrue) {
    ShipVX = static_cast<float>(ShipVX - 0.2 * std::cos(a));
    ShipVY = static_cast<float>(ShipVY + 0.2 * std::sin(a));
  }
}

// One shot per setting of the attack flag, into the first free bullet slot.
void Fire() {
  if (AttackHeld != plat::kTrue) return;
  AttackHeld = 0;
  for (int k = 0; k < kBulletSlots; ++k) {
    if (BulletLife[U(k)] != 0) continue;
    const double a = ShipAngle * kDegToRad;
    BulletX[U(k)] = plat::N16(MiniGameX);
    BulletY[U(k)] = plat::N16(MiniGameY);
    BulletVX[U(k)] = plat::N16(15 * std::cos(a));
    BulletVY[U(k)] = plat::N16(-15 * std::sin(a));
    BulletLife[U(k)] = 30;
    return;
  }
}

void DrawShip() {
  const double a = ShipAngle * kDegToRad;
  const int32_t cx = plat::Near(MiniGameX) / 2, cy = plat::Near(MiniGameY) / 2;
  int32_t x[4], y[4];
  x[0] = plat::Near(cx - 8 * std::cos(a));
  y[0] = plat::Near(cy + 8 * std::sin(a));
  auto from_tail = [&](int i, double length, double angle) {
    x[i] = plat::Near(x[0] + length * std::cos(angle));
    y[i] = plat::Near(y[0] - length * std::sin(angle));
  };
  from_tail(1, 5, (ShipAngle + 45) * kDegToRad);
  from_tail(2, 5, (ShipAngle + 315) * kDegToRad);
  from_tail(3, 15, a);
  // Blinks while safe; hidden during the game-over pause.
  if (ShipSafeTimer <= 0 || (ShipSafeTimer % 2 == 0 && ShipLives >= 0)) {
    DrawSpriteQuad(QuadVertices, nullptr, SrcRect, plat::S16(x[0]), plat::S16(y[0]),
                   plat::S16(x[1]), plat::S16(y[1]), plat::S16(x[2]), plat::S16(y[2]),
                   plat::S16(x[3]), plat::S16(y[3]), 1, 0.2f, 0.2f, 1, plat::kTrue);
  }
  for (int i = 0; i < 4; ++i) Glow(x[i], y[i], plat::Near(5 * R() + 2), 0.2, 0, 0);
}

// Shrinks the rock, scores, and splits it into the lowest free slot while one is left.
void HitRock(int j) {
  const int16_t s = plat::S16(RockSize[U(j)] - 1);
  RockSize[U(j)] = s;
  DrawRockVelocity(RockVX[U(j)], RockVY[U(j)]);
  BlastTime[U(j)] = 20;
  BlastX[U(j)] = RockX[U(j)];
  BlastY[U(j)] = RockY[U(j)];
  RockGameScore = plat::S32(static_cast<int64_t>(RockGameScore) + 100);
  if (s <= 0) return;
  for (int k = 0; k < kRockSlots; ++k) {
    if (RockSize[U(k)] != 0) continue;
    RockSize[U(k)] = s;
    RockX[U(k)] = RockX[U(j)];
    RockY[U(k)] = RockY[U(j)];
    DrawRockVelocity(RockVX[U(k)], RockVY[U(k)]);
    return;
  }
}

void UpdateBullets() {
  for (int k = 0; k < kBulletSlots; ++k) {
    if (BulletLife[U(k)] <= 0) continue;
    BulletLife[U(k)] = plat::S16(BulletLife[U(k)] - 1);
    const int32_t sx = BulletX[U(k)] / 2, sy = BulletY[U(k)] / 2;
    BulletX[U(k)] = WrapOnce(BulletX[U(k)] + BulletVX[U(k)], kFieldW);
    BulletY[U(k)] = WrapOnce(BulletY[U(k)] + BulletVY[U(k)], kFieldH);
    Glow(sx, sy, 3, 1, 0.5, 0.5);
    bool alive = true;
    for (int j = 0; j < kRockSlots && alive; ++j) {
      const int s = RockSize[U(j)];
      if (s <= 0) continue;
      if (Dist(BulletX[U(k)], BulletY[U(k)], RockX[U(j)], RockY[U(j)]) < 20 * s) {
        HitRock(j);
        BulletLife[U(k)] = 0;
        alive = false;
      }
    }
  }
}

}  // namespace

void DrawMiniGameNoise(int skipFrom, int skipTo) {
  for (int i = 0; i < 20; ++i) {
    if (i >= skipFrom && i <= skipTo) continue;
    for (int j = 0; j < 15; ++j) {
      const plat::Rect dest{32 * i, 32 * j, 32 * i + 32, 32 * j + 32};
      int32_t left = plat::Near(R() * 32);
      int32_t top = plat::Floor(R() * 16) * 2 + 64;
      DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{left, top, left + 32, top + 32}, dest, 0.12f,
                     0.1f, 0.1f, 1, plat::kTrue, 1, 0, 0);
      left = plat::Near(R() * 32 + 64);
      top = plat::Floor(R() * 16) * 2 + 64;
      const double d = plat::Near(Dist(320, 240, plat::S16(32 * i), plat::S16(32 * j)));
      DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{left, top, left + 32, top + 32}, dest,
                     static_cast<float>(d / 900), static_cast<float>(d / 1200),
                     static_cast<float>(d / 1200), 1, plat::kTrue, 1, 0, 0);
    }
  }
}

void RunAsteroidsGame() {
  DrawTexts();
  DrawMiniGameNoise(-1, -1);
  DrawBlasts();
  if (!UpdateRocks()) StartWave();
  if (ShipSafeTimer > 0) ShipSafeTimer = plat::S16(ShipSafeTimer - 1);
  if (ShipLives < 0 && ShipSafeTimer <= 0) {
    ScreenMode = ScreenModeTerminal;
    MiniGameActive = 0;
  }
  Steer();
  Fire();
  MiniGameX = WrapShip(static_cast<float>(MiniGameX + ShipVX), kFieldW);
  MiniGameY = WrapShip(static_cast<float>(MiniGameY + ShipVY), kFieldH);
  DrawShip();
  UpdateBullets();
}
