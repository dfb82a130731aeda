// The street population: the quotas say how many NPCs of each kind the situation wants; the
// passes count the ones near enough to matter, drop those far from every player and spawn the
// missing ones out of sight.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/collision.h"
#include "world/state.h"

using plat::Floor;
using plat::N16;
using plat::Near;
using plat::Rnd;
using plat::S16;

namespace {

// The quota entries a street pass works with, and what it has counted against them.
struct StreetCounts {
  // The same struct holds both sides of the comparison: want is filled from SpawnQuota, while have
  // starts at zero. RespawnNpc keeps its running total in a separate count, so have.total stays
  // unused.
  int16_t total = 0, dogs = 0, bodies = 0, infected = 0, zombie2 = 0, carl = 0, biters = 0,
          banshees = 0;
};

// Both object layers must be empty. The cell is not range-checked here, so callers pass one
// already known to lie on the grid.
bool ObjectFree(int cx, int cy) { return CellObject(cx, cy, 0) == -1 && CellObject(cx, cy, 1) == -1; }

// The next kind of the zombie side: the rare kinds first, kind-0 zombies fill the rest.
// Banshees come as a pair with their anchor.
void SpawnStreetNpc(int16_t x, int16_t y, const StreetCounts& want, StreetCounts& have) {
  // One call serves the first kind still short of its quota. The tally rises before SpawnNpc runs
  // and its result is not read, so a refused spawn still uses up that kind's share for this pass.
  if (have.carl < want.carl) {
    ++have.carl;
    SpawnNpc(x, y, KindCarl, 0, 0);
  } else if (have.banshees < want.banshees) {
    // The pair takes two slots but counts as one banshee.
    ++have.banshees;
    SpawnNpc(x, y, KindBanshee, 0, 0);
    SpawnNpc(x, y, KindBansheeAnchor, 0, 0);
  } else if (have.biters < want.biters) {
    ++have.biters;
    SpawnNpc(x, y, KindBiter, 0, 0);
  } else if (have.zombie2 < want.zombie2) {
    ++have.zombie2;
    SpawnNpc(x, y, KindZombie2, 0, 0);
  } else if (have.infected < want.infected) {
    ++have.infected;
    SpawnNpc(x, y, KindInfected, 0, 0);
  } else if (have.bodies < want.bodies) {
    ++have.bodies;
    SpawnNpc(x, y, KindBody, 0, 0);
  } else if (have.dogs < want.dogs) {
    ++have.dogs;
    SpawnNpc(x, y, KindDog, 0, 0);
  } else {
    SpawnNpc(x, y, KindZombie, 0, 0);
  }
}

void CountStreetNpc(int16_t kind, StreetCounts& have) {
  switch (kind) {
    case KindDog: ++have.dogs; break;
    case KindBody: ++have.bodies; break;
    case KindInfected: ++have.infected; break;
    case KindZombie2: ++have.zombie2; break;
    case KindCarl: ++have.carl; break;
    case KindBiter: ++have.biters; break;
    // Only the anchor is counted, so an existing pair weighs one against the quota, matching the
    // single increment made when it spawns.
    case KindBansheeAnchor: ++have.banshees; break;
    default: break;
  }
}

// A spawn point out of sight: one step from the reference, then walked on (or, on a host,
// jumped) outward. Returns false when the point lies too near.
bool PickSpawnPoint(int16_t rx, int16_t ry, int16_t wave, int16_t& x, int16_t& y) {
  // Waves other than 0 look within 45 degrees of the player's facing: at 90 the direction falls in
  // 45..135. Wave 0 uses the full circle.
  int32_t a = Near(Rnd() * 90 + (PlayerAngle - 45));
  if (wave == 0) a = Near(Rnd() * 360);
  int16_t dx = N16(std::cos(a * kDegToRad) * 20);
  int16_t dy = N16(std::sin(a * kDegToRad) * 20);
  x = S16(rx + dx);
  y = S16(ry + dy);
  if (Hosting != -1) {
    // The loop includes its upper bound, so wave 0 tries 26 moves of about 20 pixels after the
    // first step, some 540 in all. Wave -1 tries 6 to 16 moves, and a walk that collision stops
    // ends early.
    int32_t steps = wave == -1 ? Near(Rnd() * 10 + 5) : 25;
    for (int32_t i = 0; i <= steps; ++i) {
      int16_t nx = S16(x + dx), ny = S16(y + dy);
      MoveWithCollision(x, y, nx, ny, -1, 0, -1);
      bool progress = nx != x || ny != y;
      x = nx;
      y = ny;
      if (!progress) break;
    }
  } else {
    // A host tests only the landing cell, about 520 pixels out. If that cell is occupied or on the
    // border, the point stays 20 pixels from the reference and fails the distance test below.
    int16_t fx = S16(rx + 26 * dx), fy = S16(ry + 26 * dy);
    int cx = CellOf(fx), cy = CellOf(fy);
    if (CellInside(cx, cy) && ObjectFree(cx, cy)) {
      x = fx;
      y = fy;
    }
  }
  int32_t minimum = wave == -1 ? 100 : 400;
  if (Hosting == -1 && IsOnMap(x, y) != -1) return false;
  return Dist(x, y, rx, ry) > minimum;
}

}  // namespace

// Returns -1 for far and 0 for near. An invalid slot or a boss reports near, which keeps
// RespawnNpc from freeing it. On a host, being within 600 pixels of one connected client is enough
// to keep the NPC.
int16_t IsFarFromPlayers(int16_t slot) {
  if (!IsNpcSlot(slot)) return 0;
  int16_t far = -1;
  if (Dist(PlayerX, PlayerY, NpcX[slot], NpcY[slot]) < 600) far = 0;
  if (Hosting == -1) {
    for (int n = 0; n < 3; ++n) {
      if (ClientPlayerId[n] != 0 && Dist(PartyX[n + 1], PartyY[n + 1], NpcX[slot], NpcY[slot]) < 600) {
        far = 0;
      }
    }
  }
  if (NpcKind[slot] == KindBoss) far = 0;
  return far;
}

// Entry 0 is the local player, and client n becomes party index n + 1. With clients 0 and 2
// connected the list is 0, 1, 3 and k is 3, so each has an equal share of the draw.
int16_t PickReferencePlayer() {
  int16_t candidates[4] = {0, 0, 0, 0};
  int k = 1;
  for (int n = 0; n < 3; ++n) {
    if (ClientPlayerId[n] != 0) candidates[k++] = static_cast<int16_t>(n + 1);
  }
  int index = std::clamp(Floor(Rnd() * k), 0, k - 1);
  return candidates[index];
}

void RespawnNpc(int16_t pass, int16_t wave) {
  if (Joined == -1 || (wave == -1 && GpsTimer > 0)) return;
  // Only pass 0 rerolls WorldCounter. With a mission running, an Episode 1 draw of 0..100 becomes
  // 100..300.
  if (pass == 0) {
    if (Episode == 0) {
      WorldCounter = N16(-(Rnd() * 500));
    } else if (Episode == 1) {
      WorldCounter = N16(Rnd() * 100);
    } else {
      WorldCounter = N16(Rnd() * 450);
    }
    if (MissionRunning == -1) WorldCounter = S16((WorldCounter + 50) * 2);
  }
  StreetCounts want;
  want.total = SpawnQuota.Zombies;
  want.dogs = SpawnQuota.Dogs;
  want.bodies = SpawnQuota.Bodies;
  want.infected = SpawnQuota.Infected;
  want.zombie2 = SpawnQuota.Zombie2;
  want.carl = SpawnQuota.Carl;
  want.biters = SpawnQuota.Biters;
  want.banshees = SpawnQuota.Banshees;
  if (MissionRunning == 0) QuietMode = 0;
  if (Episode == 2 && ArcadeMode == 0 && QuietMode == 0) {
    // A quota of 40 becomes 40..70 before the cap brings it down to at most 60.
    want.total = static_cast<int16_t>(std::min(Near(Rnd() * 30 + want.total), 60));
  }
  // Integer halving turns a quota of 1 into 0, so a kind wanted only once does not appear under
  // these conditions.
  if (wave == -1 || (OpenWorld == -1 && Clock > 2000 && MissionRunning == 0)) {
    for (int16_t* v : {&want.total, &want.dogs, &want.bodies, &want.infected, &want.zombie2,
                       &want.carl, &want.biters, &want.banshees}) {
      *v = static_cast<int16_t>(*v / 2);
    }
  }
  if (OpenWorld == -1 && MissionRunning == 0 && pass == 0 && Day < 5) {
    // Early days thin the crowd in sixths: a total of 30 becomes 5 on day 0 and 25 on day 4.
    want.total = N16((Day + 1) / 6.0 * want.total);
    want.infected = 0;
    want.carl = 0;
  }
  int16_t rx = PlayerX, ry = PlayerY;
  if (Hosting == -1) {
    int16_t k = PickReferencePlayer();
    if (k > 0) {
      rx = PartyX[k];
      ry = PartyY[k];
    }
  }
  int16_t soldiers = 0;
  // Replacing the total here, after the halving and day scaling, leaves the human quota untouched
  // by both. A ghost needs living humans to possess, hence the minimum of two.
  if (pass == -1) {
    want.total = SpawnQuota.Humans;
    soldiers = SpawnQuota.Soldiers;
    if (PlayerIsGhost == -1 && want.total < 2) want.total = 2;
  }

  StreetCounts have;
  int16_t soldiersHave = 0;
  int32_t count = 0;
  // The scan stops once the total is met, so later slots are neither counted nor cleared in this
  // call.
  for (int s = 0; s <= 63 && count < want.total; ++s) {
    if (NpcActive[s] != 0) {
      // A freed slot is skipped rather than refilled at once; it can be used again by a later
      // call.
      if (IsFarFromPlayers(static_cast<int16_t>(s)) == -1) {
        NpcActive[s] = 0;
        continue;
      }
      int16_t kind = NpcKind[s];
      if (pass == 0) {
        if (!IsHumanSide(kind)) ++count;
        CountStreetNpc(kind, have);
      } else if (IsHumanSide(kind)) {
        ++count;
        if (kind == KindSwat) ++soldiersHave;
      }
      continue;
    }
    int16_t x = 0, y = 0;
    // Each empty slot gets one attempt at a point. A failure leaves it empty without raising the
    // count, so the scan moves on to another slot.
    if (!PickSpawnPoint(rx, ry, wave, x, y)) continue;
    ++count;
    if (pass == 0) {
      SpawnStreetNpc(x, y, want, have);
    } else if (soldiersHave < soldiers) {
      ++soldiersHave;
      // Hint 0 lets SpawnNpc take the lowest free slot, which can be below s if an earlier attempt
      // failed. In the open world it also turns the soldier into SWAT or rebel.
      SpawnNpc(x, y, KindSoldier, 0, 0);
    } else {
      float r = Rnd();
      SpawnNpc(x, y, r < 0.3f ? KindRebel : KindCivilian, 0, 0);
    }
  }
}

// Subtracts the NPCs in slots 4..30 from the quotas, then tries to place a single NPC on one
// random cell. An occupied cell or a nearby party member ends the call without a retry.
void SpawnQuotaNpc() {
  int32_t soldiers = SpawnQuota.Soldiers, infected = SpawnQuota.Infected,
          humans = SpawnQuota.Humans, dogs = SpawnQuota.Dogs, zombie2 = SpawnQuota.Zombie2,
          carl = SpawnQuota.Carl;
  for (int s = 4; s <= 30; ++s) {
    if (NpcActive[s] == 0) continue;
    switch (NpcKind[s]) {
      case KindSwat: --soldiers; break;
      case KindInfected: --infected; break;
      case KindCivilian:
      case KindRebel: --humans; break;
      case KindDog: --dogs; break;
      case KindZombie2: --zombie2; break;
      case KindCarl: --carl; break;
      default: break;
    }
  }
  int tx = Floor(Rnd() * 60) + 34;
  int ty = Floor(Rnd() * 60) + 34;
  if (!ObjectFree(tx, ty)) return;
  int16_t x = static_cast<int16_t>(tx * 64), y = static_cast<int16_t>(ty * 64);
  for (int k = 0; k < kPartySlots; ++k) {
    // Party entries with a zero or negative coordinate are left out of the distance test.
    if (PartyX[k] > 0 && PartyY[k] > 0 && Dist(PartyX[k], PartyY[k], x, y) < 300) return;
  }
  int16_t kind = KindZombie;
  // Later assignments win, so the order runs from lowest to highest priority. With infected and
  // dogs both short, a dog spawns; a missing Carl beats them all.
  if (soldiers > 0) kind = KindSwat;
  if (infected > 0) kind = KindInfected;
  if (humans > 0) kind = KindCivilian;
  float r = Rnd();
  // Civilians and rebels share the human quota, so the split happens after that quota is chosen.
  if (kind == KindCivilian && r < 0.3f) kind = KindRebel;
  if (dogs > 0) kind = KindDog;
  if (zombie2 > 0) kind = KindZombie2;
  if (carl > 0) kind = KindCarl;
  SpawnNpc(x, y, kind, 0, 0);
}
