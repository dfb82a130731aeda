// The one constructor of NPC slots. Every random draw is its own statement in the rules'
// order: the order decides what a seed produces.
#include <algorithm>

#include "actors/actors.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/state.h"

using plat::Floor;
using plat::N16;
using plat::Near;
using plat::Rnd;

namespace {

// Guards the house tables, since the held leader and current house may hold values that name no
// house.
bool IsHouse(int h) { return h >= 0 && h < kHouses; }

// A faction soldier of the open world takes the side of the nearer headquarters, of the held
// leader's house, or the side opposite the house a mission runs for.
int16_t ResolveSoldier() {
  // Player pixels are divided by 64 so that both distances are measured in cells.
  float dS = Dist(static_cast<int16_t>(PlayerX / 64), static_cast<int16_t>(PlayerY / 64), SwatHqX,
                  SwatHqY);
  float dR = Dist(static_cast<int16_t>(PlayerX / 64), static_cast<int16_t>(PlayerY / 64), RebelHqX,
                  RebelHqY);
  // Equal distances go to the rebels. This is only the first answer: a held leader's house
  // replaces it, and a running mission replaces both.
  int16_t kind = dS < dR ? KindSwat : KindRebel;
  if (IsHouse(HeldLeaderHouse)) {
    kind = HouseFaction[HeldLeaderHouse] == FactionRebels ? KindRebel : KindSwat;
  }
  if (MissionRunning == -1 && CurrentHouse >= 0) {
    // A house index beyond the table (only a bad save or script writes one) names no side.
    Faction f = IsHouse(CurrentHouse) ? HouseFaction[CurrentHouse] : FactionCivilians;
    int16_t control = IsHouse(CurrentHouse) ? HouseControl[CurrentHouse] : 0;
    kind = f == FactionRebels ? KindSwat : KindRebel;
    // A civilian house or a control value of 1 has no side to oppose, so the soldier is an even
    // draw. The extra random number is used only here.
    if (f == FactionCivilians || control == 1) {
      float r = Rnd();
      kind = r < 0.5f ? KindSwat : KindRebel;
    }
  }
  return kind;
}

// A boss at zero health no longer blocks a new one, even while its slot is still active.
bool LiveBossExists() {
  for (int i = 0; i < kNpcSlots; ++i) {
    if (NpcActive[i] != 0 && NpcKind[i] == KindBoss && NpcHealth[i] > 0) return true;
  }
  return false;
}

int16_t BossHealth() {
  switch (BossKind) {
    case 0: return 2500;
    case 1:
    case 6: return 5000;
    case 2:
    case 7: return 3000;
    case 3: return 2013;
    case 4: return MapStyle == MapStyleSurface ? 3500 : 2000;
    case 5: return 2000;
    default: return 10000;
  }
}

// Builds the outfit in layers, where later draws replace earlier ones, and stores most looks at
// the end. It relies on SpawnNpc having zeroed the accessories, because several are written only
// on some draws.
void DressHuman(int s, int16_t kind) {
  auto& acc = NpcAccessory[s];
  int32_t legs = Floor(Rnd() * 4.9);
  int32_t torso = Floor(Rnd() * 4.9);
  // Skips look 2, which DressSwat uses. Legs 2, 3 and 4 all become 3; torso 2 becomes 3, while 3
  // and 4 become 4.
  if (legs > 1) legs = std::min(legs + 1, 3);
  if (torso > 1) torso = std::min(torso + 1, 4);
  if (Rnd() < 0.1f) torso = 12;
  if (Rnd() < 0.05f) torso = 13;

  int16_t head = 0;
  if (Rnd() < 0.25f) head = 3;
  if (Rnd() < 0.25f) head = 4;
  if (kind == KindInfected || kind == KindInfected2) head = 1;
  // Drawn for all kinds, so the number of draws does not depend on infection.
  float r = Rnd();
  if (head == 1 && r < 0.25f) head = 5;

  int16_t weapon = -1;
  if (kind == KindRebel) {
    weapon = static_cast<int16_t>(Floor(Rnd() * 3) + 1);
    // Draws 2 and 3 both give weapon 3, making it twice as likely as weapon 1 before the overrides
    // below.
    if (weapon == 2) weapon = 3;
  }
  if (Rnd() < 0.3f) weapon = 0;
  if (Rnd() < 0.2f) weapon = 13;
  if (Rnd() < 0.1f) weapon = 9;

  acc[0] = static_cast<int16_t>(std::min(Near(Rnd() * 4 + 1), 4));
  if (Rnd() < 0.5f) acc[1] = N16(Rnd() * 2 + 5);
  if (acc[1] > 6) acc[1] = 6;
  if (Rnd() < 0.2f) acc[2] = 8;
  if (Rnd() < 0.2f) acc[2] = 9;
  if (Rnd() < 0.3f) acc[3] = static_cast<int16_t>(Floor(Rnd() * 3.9) + 21);

  // This alternative outfit discards the accessories chosen above but keeps the legs.
  if (Rnd() < 0.4f) {
    torso = Floor(Rnd() * 2.9) + 15;
    if (Rnd() < 0.3f) torso = Floor(Rnd() * 3.9 + 25);
    int32_t a0 = Near(Rnd() * 3.9 + 17);
    if (Rnd() < 0.3f) a0 = 20;
    acc[0] = static_cast<int16_t>(std::min(a0, 20));
    acc[1] = acc[2] = acc[3] = 0;
    if (Rnd() < 0.1f) {
      static constexpr int16_t kHair[6] = {34, 36, 39, 40, 41, 42};
      // The loop does not stop at a hit, so the last successful entry wins.
      for (int16_t hair : kHair) {
        if (Rnd() < 0.05f) acc[0] = hair;
      }
    }
  } else {
    if (Rnd() < 0.1f) {
      legs = 8;
      torso = 8;
    }
    // Drawn before the map is tested, which keeps the sequence the same on other maps.
    float rc = Rnd();
    if (MapStyle == MapStyleCompound && rc < 0.7f) {
      legs = 7;
      torso = 7;
    }
  }

  // Must follow the outfit branch, which may have cleared this accessory.
  if (kind == KindRebel) acc[2] = 12;
  // Other kinds lose their drawn weapon only here, after the draws were made. A rebel leader
  // passes through this too and then receives its item below.
  if (kind != KindRebel) weapon = -1;
  if (kind == KindRebelLeader) {
    NpcKind[s] = KindRebel;
    acc[2] = 12;
    weapon = kLeaderItem;
  }
  NpcLegsLook[s] = static_cast<int16_t>(legs);
  NpcTorsoLook[s] = static_cast<int16_t>(torso);
  NpcHeadLook[s] = head;
  NpcWeapon[s] = weapon;
}

// Gives SWAT a fixed body look and a random head and weapon. The later weapon draws win, leaving
// weapon 0 at 40 percent, 5 at 9 and 4 at 51.
void DressSwat(int s, int16_t kind) {
  auto& acc = NpcAccessory[s];
  NpcLegsLook[s] = 2;
  NpcTorsoLook[s] = 2;
  int16_t head = 0;
  if (Rnd() < 0.25f) head = 3;
  if (Rnd() < 0.25f) head = 4;
  NpcHeadLook[s] = head;

  int16_t weapon = 4;
  if (Rnd() < 0.15f) weapon = 5;
  if (Rnd() < 0.4f) weapon = 0;

  acc[0] = 7;
  if (Rnd() < 0.4f) {
    acc[0] = 10;
    acc[1] = 11;
  }
  if (kind == KindSwatLeader) {
    // The leader is stored as ordinary SWAT; the item in its weapon field is what sets it apart.
    NpcKind[s] = KindSwat;
    weapon = kLeaderItem;
    acc[0] = 11;
    acc[1] = 0;
  }
  if (Rnd() < 0.3f) {
    acc[0] = static_cast<int16_t>(Floor(Rnd() * 3.9) + 1);
    acc[1] = 0;
    if (Rnd() < 0.1f) acc[1] = N16(Rnd() * 1.9 + 5);
    if (Rnd() < 0.1f) acc[2] = N16(Rnd() * 1.9 + 9);
    if (Rnd() < 0.05f) acc[1] = 13;
  }
  NpcWeapon[s] = weapon;
}

}  // namespace

// Returns the slot used, or -1 when the spawn is refused. Kind substitutions come first, then
// general values, then overrides by kind, entry and siege. Later steps replace or scale earlier
// ones, so moving them changes the result.
int16_t SpawnNpc(int16_t x, int16_t y, int16_t kind, int16_t slotHint, int16_t entry) {
  if (kind == KindDog && MapStyle == MapStyleSewers) kind = KindSewerDog;
  if (kind == KindSoldier && OpenWorld == -1) kind = ResolveSoldier();
  if (kind == KindBoss && LiveBossExists()) return -1;

  int s = FirstFreeSlot(0, kNpcSlots - 1);
  if (s < 0) return -1;
  if (Hosting == -1 && s > 31) return -1;
  if (NetGame == -1 && s < 4) return -1;
  // Callers name slots 0..63 by hints 1..64; anything larger names no slot.
  if (slotHint > kNpcSlots) return -1;
  // A hint replaces the slot found by the scan without looking at its occupant, so the caller
  // decides whose place is taken.
  if (slotHint > 0) s = slotHint - 1;

  NpcActive[s] = -1;
  NpcX[s] = x;
  NpcY[s] = y;
  NpcState[s] = StateIdle;
  NpcStateTimer[s] = 0;

  // During this span of the player's pose, these kinds enter already dying, with the timer between
  // 21 and 71.
  if (PlayerPoseTimer >= 13 && PlayerPoseTimer <= 17 &&
      (kind == KindZombie || kind == KindInfected || kind == KindZombie2 || kind == KindCarl)) {
    NpcState[s] = StateDying;
    NpcStateTimer[s] = N16(Rnd() * 50 + 21);
  }

  NpcAngle[s] = N16(Rnd() * 360);
  NpcHealth[s] = N16(Rnd() * 150 + 25);
  NpcWander[s] = 0;
  NpcThinkTimer[s] = N16(Rnd() * 40);
  NpcMode[s] = 0;
  NpcBurn[s] = 0;
  NpcKind[s] = kind;

  NpcHeadLook[s] = static_cast<int16_t>(std::min(Near(Rnd() * 5), 4));
  NpcTorsoLook[s] = static_cast<int16_t>(std::min(Near(Rnd() * 9), 8));
  NpcLegsLook[s] = N16(Rnd() * 5);

  if (kind == KindDog) {
    NpcHealth[s] = N16(Rnd() * 50 + 50);
    NpcTorsoLook[s] = 0;
  }
  if (kind == KindSewerDog) {
    NpcHealth[s] = N16(Rnd() * 50 + 20);
    NpcTorsoLook[s] = 1;
    // Both the local and the stored kind become a plain dog, so later tests treat it as one. Torso
    // look 1 still marks the sewer variant.
    kind = KindDog;
    NpcKind[s] = KindDog;
    NpcState[s] = StateCharge;
    NpcStateTimer[s] = 10;
    NpcTarget[s] = kTargetPlayer;
  }
  if (kind == KindBiter) NpcHealth[s] = 1;

  NpcInfection[s] = 0;
  NpcAccessory[s] = {0, 0, 0, 0};

  // Network games replace the random health, even a biter's 1, with fixed values. Boss health is
  // set further down and so survives this.
  if (Hosting == -1 || Joined == -1) NpcHealth[s] = kind == KindDog ? 100 : 200;

  // Drawn for each spawn, whatever its kind. The change to the second infected kind must precede
  // dressing, or it would miss the human outfit.
  float split = Rnd();
  if (kind == KindZombie2 && split < 0.3f) {
    kind = KindInfected2;
    NpcKind[s] = kind;
  }

  if (kind == KindCivilian || kind == KindRebel || kind == KindInfected ||
      kind == KindInfected2 || kind == KindRebelLeader) {
    DressHuman(s, kind);
  }
  if (kind == KindSwat || kind == KindSwatLeader) DressSwat(s, kind);

  if (kind == KindBoss) NpcHealth[s] = BossHealth();

  if (entry > 0) {
    NpcState[s] = StateLeapIn;
    NpcStateTimer[s] = 0;
    // Entry 1 faces toward +y and other entries toward +x.
    NpcAngle[s] = entry == 1 ? 90 : 0;
  }

  if (OpenWorld == -1 && SiegeCount > 0) {
    int32_t h = (SiegeBuilding >= 0 && SiegeBuilding < kHouses) ? HouseStrength[SiegeBuilding] : 0;
    int32_t health = NpcHealth[s] + 10 * h;
    int16_t k = NpcKind[s];
    // Faction fighters gain 16 health per point of strength, others 10: at strength 3, a rebel
    // with 100 becomes 148.
    if (k == KindRebel || k == KindSwat) health += 6 * h;
    NpcHealth[s] = plat::S16(health);
    float r = Rnd();
    if (k == KindSwat && NpcHealth[s] > 150 && r < 0.1f) NpcWeapon[s] = 14;
    float a = GetAngle(NpcX[s], NpcY[s], PlayerX, PlayerY);
    // GetAngle counts with y decreasing while facings count with y increasing, so the angle is
    // mirrored: 90 becomes about 270.
    NpcAngle[s] = N16(360 - a * 180 / 3.14);
  }

  // Comes last so that it scales the siege bonus and boss health too: 2500 becomes 625.
  if (Episode == 0 && OpenWorld == -1 && ArcadeMode == 0) NpcHealth[s] = N16(NpcHealth[s] / 4.0);
  return static_cast<int16_t>(s);
}
