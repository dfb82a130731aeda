// The questioning of a taped house leader with the car battery: each Attack a shock, until he
// tells where his stash is or dies of it.
#include <algorithm>
#include <string>

#include "actors/actors.h"
#include "actors/state.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/play.h"
#include "play/play_calls.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"

namespace {

constexpr int16_t kSoundZap = 68;
constexpr int16_t kSiteStash = 5;

// The exit and trap-door markers (100 and up) name no house.
bool HeldHouse(int16_t h) { return h >= 0 && h < kHouses; }

bool TortureMission() { return MissionRunning == plat::kTrue && Objective == ObjectiveTorture; }

// A stash cell stays off the map's outermost cells, belongs to the building CurrentArea names, and
// shares neither row nor column with the leader's cell.
bool StashCell(int32_t x, int32_t y) {
  return x >= 1 && x <= 254 && y >= 1 && y <= 254 && CellBuilding(x, y) == CurrentArea && x != SiteX[0] &&
         y != SiteY[0];
}

// The stash: random cells within ten of the leader; after 200 misses the first cell that
// passes, column by column; none at all leaves the sites as they are.
void HideStash() {
  int32_t x = 0, y = 0;
  bool found = false;
  for (int tries = 0; tries < 200 && !found; ++tries) {
    const double r1 = plat::Rnd(), r2 = plat::Rnd();
    // The difference of two draws makes small offsets likelier than large ones: draws of 0.2 and
    // 0.7 move the cell 5 to the right.
    x = plat::Near(SiteX[0] - 10 * r1 + 10 * r2);
    const double r3 = plat::Rnd(), r4 = plat::Rnd();
    y = plat::Near(SiteY[0] - 10 * r3 + 10 * r4);
    found = StashCell(x, y);
  }
  for (int32_t cx = SiteX[0] - 10; cx <= SiteX[0] + 10 && !found; ++cx)
    for (int32_t cy = SiteY[0] - 10; cy <= SiteY[0] + 10 && !found; ++cy)
      if (StashCell(cx, cy)) {
        x = cx;
        y = cy;
        found = true;
      }
  if (!found) return;
  SiteCount = 1;
  SiteX[1] = static_cast<int16_t>(x);
  SiteY[1] = static_cast<int16_t>(y);
  SiteState[1] = 2;
  SiteKind[1] = kSiteStash;
}

// One shock takes 3000 health but only 700 will, while RunInterrogation gives back 50 and 2 a
// frame. Without recovery the fourth shock from 10000 kills him with 7200 will left, so a
// confession needs pauses between shocks.
void Shock() {
  PlaySound(kSoundZap, 0, 0, 0);
  if (HeldHouse(HeldLeaderHouse)) {
    if (IsFemaleLook(LeaderTorsoLook[static_cast<size_t>(HeldLeaderHouse)]) == plat::kTrue)
      PlaySound(plat::S16(plat::Floor(1.9 * plat::Rnd()) + 65), 0, 0, 0);
    else
      PlaySound(plat::S16(plat::Floor(3.9 * plat::Rnd()) + 48), 0, 0, 0);
  }
  InterrogationHealth = static_cast<int16_t>(InterrogationHealth - 3000);
  InterrogationWill = static_cast<int16_t>(InterrogationWill - 700);
  ScreenShake = 10;
  ShockActive = 10;
}

// Ends the questioning even when no house is held. The body is placed and dressed before SiteX and
// SiteY are zeroed and before generateHouseLeader runs for the same house, because it needs the
// dead leader's cell and looks.
void Dies() {
  InterrogationActive = 0;
  const int16_t h = HeldLeaderHouse;
  if (!HeldHouse(h)) return;
  const auto hi = static_cast<size_t>(h);
  const int16_t slot = SpawnNpc(plat::S16(SiteX[0] * 64 + 48), plat::S16(SiteY[0] * 64 + 48), 2, 60, 0);
  if (slot >= 0 && slot < kNpcSlots) {
    const auto k = static_cast<size_t>(slot);
    NpcHealth[k] = 50;
    NpcBurn[k] = 199;
    NpcLegsLook[k] = LeaderLegsLook[hi];
    NpcTorsoLook[k] = LeaderTorsoLook[hi];
    NpcHeadLook[k] = LeaderHeadLook[hi];
    NpcAccessory[k] = LeaderAccessory[hi];
  }
  SiteX[0] = 0;
  SiteY[0] = 0;
  PlayCalls.generateHouseLeader(h);
  if (TortureMission()) MissionRunning = 0;
}

void Confesses() {
  PendingScript = "say/-2/Ok ok! I'll tell you where my hidden stash is!;say/-3/That'll do.;";
  InterrogationActive = 0;
  LeaderTaped = 0;
  const int16_t h = HeldLeaderHouse;
  if (HeldHouse(h)) {
    const auto hi = static_cast<size_t>(h);
    // A house released here becomes civilian and so goes on to the choice of a protector below.
    if (HouseControl[hi] == 1) {
      HouseControl[hi] = 0;
      HouseFaction[hi] = FactionCivilians;
      PendingScript += "say/-2/I'm not working for you anymore!;";
    }
    // In the torture mission SWAT is only a passing value: it skips the choice of protector and
    // its line, and the house ends up civilian further down with no standing lost.
    if (TortureMission()) HouseFaction[hi] = FactionSwat;
    if (HouseFaction[hi] == FactionCivilians) {
      const float toRebels = Dist(SiteX[0], SiteY[0], RebelHqX, RebelHqY);
      const float toSwat = Dist(SiteX[0], SiteY[0], SwatHqX, SwatHqY);
      // The nearer headquarters takes the house; at equal distance it goes to the rebels.
      if (toRebels > toSwat) {
        HouseFaction[hi] = FactionSwat;
        PendingScript += "say/-2/The SWAT team will be protecting me from now on.;";
      } else {
        HouseFaction[hi] = FactionRebels;
        PendingScript += "say/-2/The rebels will be protecting me from now on.;";
      }
    }
    if (TortureMission()) {
      HouseFaction[hi] = FactionCivilians;
    } else if (HouseFaction[hi] == FactionSwat) {
      // A good standing is first cut to -1 and so does not cushion the loss: 40 becomes -61, and
      // -10 becomes -70.
      SwatStanding = plat::S16(static_cast<int64_t>(std::min<int16_t>(SwatStanding, -1)) - 60);
    } else {
      RebelStanding = plat::S16(static_cast<int64_t>(std::min<int16_t>(RebelStanding, -1)) - 60);
    }
  }
  PlayCalls.startScript(-1);
  ScriptDelay = 4;
  HideStash();
}

}  // namespace

void RunInterrogation() {
  PlayerX = plat::N16(PlayerX + (SiteX[0] * 64 + 36 - PlayerX) / 3.0);
  PlayerY = plat::N16(PlayerY + (SiteY[0] * 64 + 56 - PlayerY) / 3.0);
  PlayerAngle = 270;
  if (InterrogationHealth < 10000) InterrogationHealth = static_cast<int16_t>(InterrogationHealth + 50);
  if (InterrogationWill < 10000) InterrogationWill = static_cast<int16_t>(InterrogationWill + 2);
  if (MenuHeld == plat::kTrue) {
    InterrogationActive = 0;
    // Left set, the same press could also open the selection rings through SkillAndRingKeys.
    MenuHeld = 0;
  }
  if (AttackHeld == plat::kTrue) {
    // A press while a shock is still running is used up here, not saved for later.
    AttackHeld = 0;
    if (ShockActive == 0) Shock();
  }
  // Health is tested first, so a shock that empties both kills him and nothing is told.
  if (InterrogationHealth <= 0) {
    Dies();
  } else if (InterrogationWill <= 0) {
    Confesses();
  }
}
