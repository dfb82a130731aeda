// The player riding the dirt bike, and the dead player's ghost that takes over a living human
// it touches.
#include <cmath>
#include <cstdlib>

#include "actors/draw.h"
#include "actors/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/projection.h"
#include "world/state.h"

namespace {
using plat::N16;
using plat::S16;
}  // namespace

// Layers the rider from separate head, legs and torso sprites, then draws the bike over them. The
// facing octant selects the body offsets, the layer order and the bike frame, so it must stay in
// 0..7.
void DrawPlayerOnBike() {
  const bool saw = WeaponsOwned[8] == plat::kTrue;
  const int16_t W = saw ? int16_t(8) : int16_t(-1);
  ProjectToScreen(PlayerX, PlayerY);
  // The lowest tick bit shifts rider and bike together by one pixel on alternate ticks.
  const int16_t bx = S16(ProjX - CameraX - 64), by = S16(ProjY - CameraY - 59 + (AnimTick & 1));
  const int16_t LF = S16(PlayerLegsLook * 7 + 5);
  int16_t TF = S16(PlayerTorsoLook * 7 + 5);
  const int16_t HF = S16(PlayerHeadLook * 3 + 1);
  int16_t U = 0;
  switch (PlayerHeadLook) {
    case 0: U = 103; break;
    case 1:
    case 2: U = 145; break;
    case 3: U = 131; break;
    case 4: U = 138; break;
    case 5:
    case 6: U = 152; break;
    case 7: U = 173; break;
    default: U = 0;
  }
  if (saw) {
    // Moves the skin layer back three frames to match the clothing below, whose offset drops from
    // 5 to 2. Look 0 goes from 103 to 100.
    U = S16(U - 3);
    TF = S16(PlayerTorsoLook * 7 + 2);  // one hand on the bars, the saw forward
  }
  const int16_t f = FacingOctant(PlayerAngle);
  struct Offsets {
    int16_t x, legs, torso, head;
    bool headFirst;
  };
  // In each row the torso sits 2 and the head 5 pixels below the legs value. Octants 3 to 5 draw
  // the head first, letting the body cover it.
  static const Offsets kAt[8] = {{50, 16, 18, 21, false}, {37, 15, 17, 20, false}, {34, 15, 17, 20, false},
                                 {38, 17, 19, 22, true},  {48, 17, 19, 22, true},  {59, 20, 22, 25, true},
                                 {63, 14, 16, 19, false}, {64, 13, 15, 18, false}};
  const Offsets& o = kAt[f];
  const int16_t x = S16(bx + o.x);
  auto head = [&] {
    DrawHead(x, S16(by + o.head), HF, f, PlayerAccessory[0], PlayerAccessory[1], PlayerAccessory[2],
             PlayerAccessory[3], 0);
  };
  auto body = [&] {
    DrawLegs(x, S16(by + o.legs), LF, f);
    DrawTorso(x, S16(by + o.torso), U, f, W, 0);  // the skin layer (negative: none)
    DrawTorso(x, S16(by + o.torso), TF, f, W, 0);
  };
  if (o.headFirst) head(), body();
  else body(), head();
  // Four facings share a row of 128 by 96 frames: octant 6 starts at x 256, y 96. While moving,
  // the second set of rows, 192 pixels lower, alternates with the first every two ticks.
  int32_t top = (f / 4) * 96;
  if (std::abs(PlayerVelX) > 2 || std::abs(PlayerVelY) > 2) top += ((AnimTick / 2) % 2) * 192;
  int16_t px = bx, py = by;
  SrcRect = plat::Rect{(f % 4) * 128, top, (f % 4) * 128 + 128, top + 96};
  ClipSourceRect(px, py);
  BltSprite(px, py, BikeSheet, SrcRect, 1);
}

// Draws the ghost and its sparks, then takes the first eligible human in slot order within 20
// pixels, which need not be the closest.
void PossessNearestHuman() {
  ProjectToScreen(PlayerX, PlayerY);
  const int32_t px = ProjX - CameraX, py = ProjY - CameraY;
  // The bob swings 5 pixels either way and repeats about every 50 ticks.
  const int16_t gy = N16(py - 48 - std::sin(AnimTick * 0.1256) * 5);
  DrawEffectSprite(S16(px), gy, 0, N16(plat::Rnd() * 2 + 32), 1.0f, 1.0f, 1.0f, 0);
  for (int n = 0; n < 3; ++n) {
    // Separate statements fix the order of the random draws; the difference of two draws gathers
    // the sparks around the centre.
    double a = plat::Rnd(), b = plat::Rnd();
    int16_t x = N16(px - a * 30 + b * 30);
    double c = plat::Rnd(), d = plat::Rnd();
    int16_t y = N16(gy - c * 30 + d * 30);
    DrawEffectSprite(x, y, 0, N16(plat::Rnd() * 3 + 2), 1.0f, 1.0f, 1.0f, 0);
  }
  // A ghost neither starves nor tires.
  PlayerHealth = 99;
  Fatigue = 1000;
  Hunger = 1000;
  for (int i = 0; i < kNpcSlots; ++i) {
    // Possession clears the ghost flag, so this test also stops a second human being taken in the
    // same loop.
    if (PlayerIsGhost != plat::kTrue || NpcActive[i] != plat::kTrue || NpcHealth[i] <= 0) continue;
    const int16_t k = NpcKind[i];
    if (k != KindCivilian && k != KindRebel && k != KindSwat) continue;
    if (Dist(PlayerX, PlayerY, NpcX[i], NpcY[i]) >= 20) continue;
    PlayerIsGhost = 0;
    NpcActive[i] = 0;
    PlayerTorsoLook = NpcTorsoLook[i];
    PlayerLegsLook = NpcLegsLook[i];
    int16_t head = NpcHeadLook[i];
    // Looks 0, 3 and 4, the ones DressHuman and DressSwat give uninfected humans, pass through
    // unchanged.
    if (head == 1 || head == 2 || head == 7) head = 0;
    if (head == 5 || head == 6) head = 3;
    PlayerHeadLook = head;
    for (int a = 0; a < 4; ++a) PlayerAccessory[a] = NpcAccessory[i][a];
    AppearanceBody = PlayerTorsoLook;
    AppearanceOccupation = PlayerLegsLook;
    AppearanceSkin = PlayerHeadLook;
    AppearanceParts = PlayerAccessory;
    // The old arsenal is wiped before the new body's weapons are granted; the reverse order would
    // erase them.
    for (int w = 0; w < 16; ++w) WeaponsOwned[w] = 0;
    for (int a = 0; a < 20; ++a) Ammo[a] = 0;
    WeaponsOwned[7] = plat::kTrue;
    Ammo[7] = 8;
    for (auto& slot : Inventory) slot = -1;
    SwatStanding = 0;
    RebelStanding = 0;
    if (k == KindRebel) RebelStanding = 10, SwatStanding = -10;
    if (k == KindSwat) RebelStanding = -10, SwatStanding = 10;
    const int16_t w = NpcWeapon[i];
    if (w >= 0 && w <= 14) {
      WeaponsOwned[w] = plat::kTrue;
      static const int16_t kRounds[15] = {17, 12, -1, 12, 32, 8, -1, -1, -1, 12, 10, -1, -1, 50, 50};
      // A -1 leaves the ammunition as it is, so a host carrying weapon 7 keeps the 8 set above.
      // Weapon 4 brings 32.
      if (kRounds[w] >= 0) Ammo[w] = kRounds[w];
    }
    // Runs last because the choice depends on the rebuilt arsenal.
    EquipWeapon(PickBestWeapon(), 0, 0);
  }
}
