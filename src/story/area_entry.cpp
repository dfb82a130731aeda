// EnterArea: who and what the player meets where he arrives in the persistent world. The quota
// half sets the street population by the sources and headquarters around him; the entry half
// fills the building just entered (the leader and his people, a mission's key point, exits,
// loot, the parked bike, the key sector's creatures).
#include <algorithm>
#include <string>

#include "actors/state.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/area.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/script_text.h"
#include "story/state.h"
#include "story/story_calls.h"
#include "world/state.h"

using plat::kTrue;
using plat::Near;
using plat::Rnd;

// Decides what waits for the player in the area he has just entered. EnterArea tries the cases in
// a fixed order, and the first that claims the area ends the entry: key sector, mission key point,
// then a house, an exit or an ordinary building. Street quotas are set between the mission check
// and the house search. The results go into shared state: site 0 and its followers, the NPC slots,
// cell objects and HeldLeaderHouse. Most helpers read CurrentArea themselves, so it must be set
// before the call.
bool IsBuildingArea(int area) { return area >= 2 && area < kMaxBuildings; }

// The empty rectangle is static so that the returned reference stays valid for an id out of range.
const CellRect& AreaRect(int area) {
  static const CellRect none{};
  return area >= 0 && area < kMaxBuildings ? BuildingRect[AreaId(area)] : none;
}

bool OnGrid(int x, int y) { return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize; }

// With left 10 and right 17 the half width of 3.5 becomes 3, giving cell 13. An empty rectangle
// gives its own left edge.
int16_t CentreCellX(const CellRect& r) { return plat::S16(plat::IDiv(r.right - r.left, 2) + r.left); }
int16_t CentreCellY(const CellRect& r) { return plat::S16(plat::IDiv(r.bottom - r.top, 2) + r.top); }

// Kinds are stored from area 2 on, so area 2 reads entry 0. The list may be shorter than the
// building table, hence the second bound.
int16_t BuildingKindOfArea(int area) {
  if (!IsBuildingArea(area)) return -1;
  const int n = area - 2;
  return n <= BuildingKind.Last() ? BuildingKind[BuildingNumber(n)] : -1;
}

// Clears just the active flags. Kind, infection and the other per-slot values stay behind, so
// readers must test NpcActive first.
void ClearNpcSlots() { NpcActive.fill(0); }

namespace {

// Site 0 at a cell, its objects taken away so the person or item there can be reached.
void PlaceSiteZero(int16_t x, int16_t y) {
  // SiteCount is the index of the last site in use, not a count: 0 means one site and -1 means
  // none.
  SiteCount = 0;
  SiteX[0] = x;
  SiteY[0] = y;
  if (OnGrid(x, y)) {
    CellObject(x, y, 0) = -1;
    CellObject(x, y, 1) = -1;
  }
}

// Slot 31 of the stage looks is shared by the mission person and the house leader, so the later
// entry overwrites the earlier one.
void CopyLooksToSlot31(int16_t head, const std::array<int16_t, 4>& acc, int16_t torso, int16_t legs) {
  StageHeadLook[31] = head;
  StageAccessory[31] = acc;
  StageTorsoLook[31] = torso;
  StageLegsLook[31] = legs;
}

// ---- The key sector ---------------------------------------------------------------------------

void KeySectorInhabitants() {
  // Set before the range check, so an area outside the inhabitants table also ends up without
  // sites.
  SiteCount = -1;
  if (CurrentArea < 0 || CurrentArea >= kInhabitedAreas) return;
  ClearNpcSlots();
  const int16_t code = AreaInhabitants[CurrentArea];
  // The code packs two numbers: 207 means category 2 (infected) and n = 7, for which the loop
  // below makes 8 spawn calls. A remainder of 0 leaves the area empty, with the slots already
  // cleared.
  const int n = plat::Mod(code, 100);
  const int category = plat::IDiv(code, 100);
  if (n <= 0) return;
  const CellRect& r = AreaRect(CurrentArea);
  int16_t kind = KindCarl;
  switch (category) {
    case 0: kind = KindDog; break;
    case 1: kind = KindZombie; break;
    case 2: kind = KindInfected; break;
    case 3: kind = KindBody; break;
    case 4: kind = KindZombie2; break;
    default: break;
  }
  for (int i = 0; i < n + 1; ++i) {
    // The draw reaches from one to eight cells past the left edge, whatever the building's real
    // width.
    const int x = Near(Rnd() * 7 + 1 + r.left);
    const int y = Near(Rnd() * 7 + 1 + r.top);
    // The fallback is the middle of the top left cell. A draw that hits a taken cell still spawns
    // there, so the number of spawn calls does not depend on the furniture.
    int16_t px = plat::S16(r.left * 64 + 32), py = plat::S16(r.top * 64 + 32);
    // A cell beyond the building (a block narrower than eight cells) counts as taken.
    if (OnGrid(x, y) && CellBuilding(x, y) == CurrentArea && CellObject(x, y, 1) == -1) {
      // An offset of 12 to 44 pixels keeps the creature inside its 64 pixel cell.
      px = plat::N16(Rnd() * 32 + x * 64 + 12);
      py = plat::N16(Rnd() * 32 + y * 64 + 12);
    }
    StoryCalls.spawnNpc(px, py, kind, 0, 0);
  }
}

// ---- A mission's key point --------------------------------------------------------------------

// True when the entry ends here (a person or an item waits at the centre).
bool MissionKeyPoint() {
  // Entering any area other than the objective leaves the mission and the sites untouched.
  if (MissionRunning != kTrue || CurrentArea != Objective || !IsBuildingArea(CurrentArea)) return false;
  if (CurrentStage < 0 || CurrentStage >= kStages) return false;
  const auto stage = static_cast<size_t>(CurrentStage);
  const CellRect& r = AreaRect(CurrentArea);
  const int16_t cx = CentreCellX(r), cy = CentreCellY(r);
  switch (StageType[stage]) {
    case 8:
      // A person waits here. The cell loses its objects and layer 1 walls so that he can be
      // reached.
      PlaceSiteZero(cx, cy);
      if (OnGrid(cx, cy)) {
        WallY(cx, cy, 1) = -1;
        WallX(cx, cy, 1) = -1;
        // A centre cell without ground on layer 1 borrows the ground of the cell below it; on the
        // last row there is none to borrow.
        if (Ground(cx, cy, 1) < 1 && cy + 1 < kMapSize) Ground(cx, cy, 1) = Ground(cx, cy + 1, 1);
      }
      SiteKind[0] = 131;
      SiteState[0] = 2;
      CopyLooksToSlot31(StageHeadLook[stage], StageAccessory[stage], StageTorsoLook[stage],
                        StageLegsLook[stage]);
      return true;
    case 2:
      // An item waits here, kind 6 in the sewers and kind 3 elsewhere.
      PlaceSiteZero(cx, cy);
      SiteKind[0] = 6;
      SiteState[0] = 2;
      if (MapStyle != MapStyleSewers) SiteKind[0] = 3;
      return true;
    default:
      // For other stage types arriving is enough. The stage number is raised first because the
      // call is given the new stage, and the false result lets the normal entry go on.
      CurrentStage = plat::S16(CurrentStage + 1);
      StoryCalls.advanceMissionStage(CurrentStage, 0);
      StoryCalls.respawnNpc(0, kTrue);
      StoryCalls.respawnNpc(kTrue, kTrue);
      return false;
  }
}

// ---- Street quotas ----------------------------------------------------------------------------

void StreetQuotas() {
  // Positions are in pixels, 64 to a cell, while the sources and headquarters are compared in
  // cells.
  const int16_t px = plat::S16(plat::IDiv(PlayerX, 64)), py = plat::S16(plat::IDiv(PlayerY, 64));
  int32_t z = 0;
  for (size_t i = 0; i < 4; ++i)
    z += plat::IDiv(std::max(0, Near(100 - Dist(px, py, ZombieSourceX[i], ZombieSourceY[i]))), 2);
  // A source 40 cells away adds (100 - 40) / 2 = 30, and one at 100 cells or more adds nothing.
  // Two sources at 40 cells would give 60, which is cut to 32.
  z = std::min(z, 32);
  SpawnQuota.Zombies = plat::S16(z);
  SpawnQuota.Dogs = 0;
  // Dogs come only where the zombie sources alone give more than 16, before infection is added.
  if (z > 16) SpawnQuota.Dogs = plat::N16(Rnd() * 3);

  int32_t w = 0;
  for (size_t i = 0; i < 4; ++i)
    w += std::max(0, Near(50 - Dist(px, py, InfectionSourceX[i], InfectionSourceY[i])));
  w = std::min(w, 32);
  SpawnQuota.Infected = plat::N16(w * 0.75);
  // Infection feeds two quotas: at its cap of 32 it gives 24 infected and raises 32 zombies to 64,
  // cut to 60.
  SpawnQuota.Zombies = plat::S16(std::min(SpawnQuota.Zombies + w, 60));

  const float swat = Dist(px, py, SwatHqX, SwatHqY);
  // The SWAT headquarters is measured first and decides alone when it is under 51 cells away, even
  // if the Rebel one is nearer.
  const float hq = swat < 51 ? swat : Dist(px, py, RebelHqX, RebelHqY);
  int32_t v = std::max(0, Near(50 - hq));
  // Any positive value is squeezed into 5 to 10: at 30 cells v is 20 and becomes 7, at the
  // headquarters itself 50 becomes 10.
  if (v > 0) v = Near(v / 10.0 + 5);
  SpawnQuota.Humans = plat::S16(v);
  SpawnQuota.Soldiers = plat::S16(v);

  if (MapStyle == MapStyleSewers || MapStyle == MapStyleCompound) {
    SpawnQuota.Soldiers = 0;
    // In four of five cases the humans keep the number worked out from the headquarters.
    if (Rnd() < 0.2) SpawnQuota.Humans = plat::N16(Rnd() * 10);
  }
  SpawnQuota.Banshees = 0;
  SpawnQuota.Bodies = 0;
  // When this draw fails, both quotas keep the values they had before the call.
  if (Rnd() < 0.1) {
    SpawnQuota.Zombie2 = plat::N16(Rnd() * 2);
    SpawnQuota.Carl = plat::N16(Rnd() * 2);
  }
  SpawnQuota.Biters = 0;
  if (MapStyle == MapStyleCompound) SpawnQuota.Zombies = std::max<int16_t>(SpawnQuota.Zombies, 20);
  // Comes last because it replaces the zombie and infected quotas outright, including the
  // compound's minimum of 20.
  if (Episode == 2) {
    SpawnQuota.Zombies = plat::N16(Rnd() * 60);
    SpawnQuota.Infected = plat::N16(Rnd() * 50);
  }
}

// ---- A house ----------------------------------------------------------------------------------

void FurnishCell(int x, int y, int16_t area, size_t h) {
  if (!OnGrid(x, y) || CellBuilding(x, y) != area) return;
  // The second draw is made before the control test, so a house's control does not change how many
  // draws these two lines take, save for the one that picks the object: 32, 34 or 36.
  if (Rnd() < 0.3) CellObject(x, y, 1) = 72;
  if (Rnd() < 0.3 && HouseControl[h] == 1) CellObject(x, y, 1) = plat::S16(plat::Floor(Rnd() * 2.9) * 2 + 32);
}

const char* const kC4Opening =
    "say/-3/I've got this building wired with C4 charges.;say/-3/Give me command of it now if you want to live.;";

void C4Threat_(int16_t house) {
  const auto h = static_cast<size_t>(house);
  int bombed = 0, forced = 0;
  // An entry of -1 is an unused place in the list of bombed buildings.
  for (int16_t b : BombedBuildings)
    if (b > -1) ++bombed;
  for (int16_t c : HouseControl)
    if (c == 1) ++forced;
  if (bombed <= 0) return;
  // The call must come before the test below, which reads the C4Threat flag it leaves. With no
  // building bombed yet, neither is reached.
  StoryCalls.detonateC4(kTrue, house);
  if (C4Threat != kTrue) return;
  std::string script = kC4Opening;
  // The threat works on a house of strength below 10 while twice the bombed buildings exceed the
  // houses already taken. One bombing convinces with one house held (2 > 1), but not with two (2 >
  // 2).
  if (HouseStrength[h] < 10 && 2 * bombed > forced) {
    if (bombed == 1)
      script += "say/-2/I've heard about you, they say you've bombed a building already.;";
    else
      script += "say/-2/I've heard about you, they say you've bombed " + std::to_string(bombed) +
                " buildings already.;";
    script += "say/-3/That's right.;say/-2/What can I say? The building's yours.;";
    script += "say/-1/Takeover successful!  You will now get funds from " + ScriptSafeName(HouseName[h]) +
              " daily.";
    PendingScript = script;
    StoryCalls.startScript(-1);
    ScriptDelay = 4;
    // Control changes at once, not when the script ends. HouseEntry picks the inhabitants after
    // this, so they already follow the new control, while the furniture was placed under the old
    // one.
    HouseControl[h] = 1;
  } else {
    script += HouseStrength[h] >= 10 ? "say/-2/We don't negotiate with terrorists.;"
                                     : "say/-2/I've heard about you.  You make a lot of idle threats.;";
    script += "say/-3/Maybe I'll make another example then.;";
    PendingScript = script;
    StoryCalls.startScript(-1);
    ScriptDelay = 4;
  }
}

// The kind of one inhabitant, -1 none; its draws are made only for a free cell.
int16_t InhabitantKind(size_t h) {
  // Control 0 means the house is still under its own leader; any other value takes the second set
  // of rules.
  const bool led = HouseControl[h] == 0;
  switch (HouseFaction[h]) {
    case FactionRebels:
      if (led) return Rnd() < 0.3 ? KindRebelLeader : KindSoldier;
      if (SwatStanding >= 0) return KindSoldier;
      return Rnd() > 0.5 ? KindRebelLeader : KindCivilian;
    case FactionCivilians: {
      // One draw is compared with rising limits, so each of the first four bands is a tenth wide.
      // A draw of 0.25 gives a rebel, or nobody if the house is no longer led and the Rebels'
      // standing is negative.
      const float r = Rnd();
      if (r < 0.1) return KindRebelLeader;
      if (r < 0.2) return KindSwatLeader;
      if (r < 0.3) return !led && RebelStanding < 0 ? -1 : KindRebel;
      if (r < 0.4) return !led && SwatStanding < 0 ? -1 : KindSwat;
      return KindCivilian;
    }
    case FactionSwat:
      if (led) return Rnd() < 0.3 ? KindSwatLeader : KindSoldier;
      if (RebelStanding >= 0) return KindSoldier;
      return Rnd() > 0.5 ? KindSwatLeader : KindCivilian;
    default:
      return -1;
  }
}

void HouseEntry(int16_t house) {
  const auto h = static_cast<size_t>(house);
  const int16_t area = CurrentArea;
  const CellRect& r = AreaRect(area);
  const int16_t cx = CentreCellX(r), cy = CentreCellY(r);

  // The leader takes the centre cell, with his looks copied to slot 31 as for a mission person.
  PlaceSiteZero(cx, cy);
  SiteKind[0] = 131;
  SiteState[0] = 2;
  CopyLooksToSlot31(LeaderHeadLook[h], LeaderAccessory[h], LeaderTorsoLook[h], LeaderLegsLook[h]);

  // Furniture goes one cell inside the edges. Skipping the centre column here and the centre row
  // below leaves a gap in the middle of each side. Corner cells are visited by both loops and get
  // a second set of draws.
  for (int x = r.left + 1; x <= r.right - 1; ++x) {
    if (x == cx) continue;
    FurnishCell(x, r.top + 1, area, h);
    FurnishCell(x, r.bottom - 1, area, h);
  }
  for (int y = r.top + 1; y <= r.bottom - 1; ++y) {
    if (y == cy) continue;
    FurnishCell(r.left + 1, y, area, h);
    FurnishCell(r.right - 1, y, area, h);
  }

  const int pcx = plat::IDiv(PlayerX, 64), pcy = plat::IDiv(PlayerY, 64);
  // Runs after the furnishing, which may have put an object on the player's own cell.
  if (pcx > 0 && pcx < 255 && pcy > 0 && pcy < 255 && CellObject(pcx, pcy, 1) > -1) CellObject(pcx, pcy, 1) = -1;

  ClearNpcSlots();
  C4Threat_(house);

  // Gives 4 to 9 tries, not people: a try on a blocked cell, or one that draws no kind, is lost.
  const int n = Near(Rnd() * 5 + 3);
  for (int i = 0; i < n + 1; ++i) {
    const int x = Near(Rnd() * (r.right - r.left - 1) + r.left);
    const int y = Near(Rnd() * (r.bottom - r.top - 1) + r.top);
    if (!OnGrid(x, y) || CellBuilding(x, y) != area || CellObject(x, y, 1) != -1) continue;
    const int16_t kind = InhabitantKind(h);
    if (kind >= 0) StoryCalls.spawnNpc(plat::S16(x * 64 + 32), plat::S16(y * 64 + 32), kind, 0, 0);
  }

  // When the clock divides by 5, one slot from 0 to 60 is picked. It must follow the spawning,
  // since an empty slot or another kind is left alone.
  if (plat::Mod(Clock, 5) == 0) {
    const int s = Near(Rnd() * 60);
    const auto slot = static_cast<size_t>(s);
    if (NpcActive[slot] != 0 &&
        (NpcKind[slot] == KindCivilian || NpcKind[slot] == KindRebel || NpcKind[slot] == KindSwat))
      NpcInfection[slot] = plat::N16(Rnd() * 100);
  }
}

// ---- Exits and ordinary buildings -------------------------------------------------------------

enum class ExitLook { None, TrapDoor, Elevator, Ladder };

// Markers 0 to 3 are positions in ExitBuildings; 5 stands for a trap door in an ordinary building.
// Marker 1 is thus an elevator on the surface and in the compound, but no exit in the sewers.
ExitLook LookOf(int16_t style, int marker) {
  const bool evenExit = marker == 0 || marker == 2;
  const bool oddExit = marker == 1 || marker == 3;
  switch (style) {
    case MapStyleSurface:
      if (evenExit || marker == 5) return ExitLook::TrapDoor;
      return oddExit ? ExitLook::Elevator : ExitLook::None;
    case MapStyleSewers: return evenExit ? ExitLook::Ladder : ExitLook::None;
    case MapStyleCompound: return oddExit ? ExitLook::Elevator : ExitLook::None;
    case MapStyleX: return ExitLook::Ladder;
    default: return ExitLook::None;
  }
}

void ExitSite(int marker) {
  // Marker 5 has no entry in ExitBuildings and uses the current area instead.
  const int area = marker == 5 ? CurrentArea : ExitBuildings[marker];
  const CellRect& r = AreaRect(area);
  const int16_t x = CentreCellX(r), y = CentreCellY(r);
  SiteX[0] = x;
  SiteY[0] = y;
  SiteCount = 0;
  const ExitLook look = LookOf(MapStyle, marker);
  if (look == ExitLook::None || !OnGrid(x, y)) {
    // No way out is drawn here: the leader or item a previous area left in site 0 must not
    // show at this centre.
    SiteState[0] = -1;
    return;
  }
  switch (look) {
    case ExitLook::TrapDoor:
      CellObject(x, y, 1) = -1;
      Ground(x, y, 1) = 60;
      SiteKind[0] = 19;
      break;
    case ExitLook::Elevator:
      CellObject(x, y, 1) = 58;
      Ground(x, y, 1) = 61;
      SiteKind[0] = 20;
      break;
    default:
      CellObject(x, y, 1) = 3;
      SiteKind[0] = 18;
      break;
  }
  SiteState[0] = 2;
}

void LootSites() {
  const CellRect& r = AreaRect(CurrentArea);
  // Site 0 is parked at (0, 0), and loot starts at site 1 because the count is raised before each
  // write.
  SiteX[0] = 0;
  SiteY[0] = 0;
  SiteCount = 0;
  // One to three tries; those landing on a blocked cell are not repeated.
  const int k = plat::Floor(Rnd() * 2.9);
  for (int i = 0; i < k + 1; ++i) {
    // Keeps to the inside: a building 8 cells wide gives left + 1 to left + 6.
    const int x = Near(plat::Floor(Rnd() * (r.right - r.left - 2)) + r.left + 1);
    const int y = Near(plat::Floor(Rnd() * (r.bottom - r.top - 2)) + r.top + 1);
    if (!OnGrid(x, y) || CellBuilding(x, y) != CurrentArea || CellObject(x, y, 1) != -1) continue;
    if (SiteCount >= kMaxSites - 1) break;
    ++SiteCount;
    SiteX[SiteCount] = plat::S16(x);
    SiteY[SiteCount] = plat::S16(y);
    SiteKind[SiteCount] = plat::S16(plat::Floor(Rnd() * 4));
    SiteState[SiteCount] = 2;
  }
}

void ExitOrBuildingEntry() {
  int marker = -1;
  for (int n = 0; n < 4; ++n)
    if (IsBuildingArea(CurrentArea) && CurrentArea == ExitBuildings[n]) marker = n;
  if (marker >= 0) {
    // Values from 100 up mark an exit in the variable that otherwise holds a house number or -1.
    HeldLeaderHouse = plat::S16(100 + marker);
  } else if (Rnd() < 0.04 && MapStyle == MapStyleSurface && IsBuildingArea(CurrentArea)) {
    // The street never gets a trap door, though the draw is made there too.
    marker = 5;
    HeldLeaderHouse = 105;
  }
  if (marker >= 0) {
    ExitSite(marker);
    return;
  }
  if (!IsBuildingArea(CurrentArea)) return;
  // The sixth entry is the current visit, written by EnterArea, so just the five before it are
  // compared. A building offers new loot, or the bike, only after five other recorded entries.
  for (size_t i = 0; i < 5; ++i)
    if (RecentAreas[i] == CurrentArea) {
      SiteX[0] = 0;
      return;
    }
  LootSites();
  if (BuildingKindOfArea(CurrentArea) == BuildingWarehouse && HasInventoryItem(ItemDirtbikeKeys) == kTrue) {
    const CellRect& r = AreaRect(CurrentArea);
    BikeTileX = plat::N16((r.right - r.left) / 2.0 + r.left);
    BikeTileY = plat::N16((r.bottom - r.top) / 2.0 + r.top);
  }
}

}  // namespace

// Leaves the same marks as the lucky draw in ExitOrBuildingEntry, without checking the map style
// or the area first.
void RaiseTrapDoor() {
  HeldLeaderHouse = 105;
  ExitSite(5);
}

void EnterArea(int16_t /*previousArea*/, int16_t quotasOnly) {
  BikeTileX = 0;
  BikeTileY = 0;
  // Runs on quota-only calls too. The oldest entry rotates to the end and is overwritten; areas 0
  // and 1 are not recorded.
  if (CurrentArea > 1) {
    std::rotate(RecentAreas.begin(), RecentAreas.begin() + 1, RecentAreas.end());
    RecentAreas[5] = CurrentArea;
  }
  LeaderTaped = 0;
  // The two even exits and the reward building are left to the ordinary entry. Elsewhere in this
  // sector the missions, quotas and houses below are skipped.
  if (CurrentSector == 5 && CurrentArea != ExitBuildings[0] && CurrentArea != ExitBuildings[2] &&
      CurrentArea != RewardBuilding) {
    KeySectorInhabitants();
    return;
  }
  if (MissionKeyPoint()) return;
  if (MissionRunning == 0) StreetQuotas();
  // Stops here after the quotas, but the history, the bike reset and the mission check have
  // already happened.
  if (quotasOnly == kTrue) return;

  StimulyteDealt = 0;
  int16_t house = -1;
  if (MapStyle == MapStyleSurface && CurrentArea > 1)
    for (int i = 0; i < kHouses; ++i)
      if (HouseBuilding[static_cast<size_t>(i)] == CurrentArea) {
        house = plat::S16(i);
        break;
      }
  // Stored before a follower can cancel the house, so the number survives even when the leader
  // does not appear, unless an exit replaces it later.
  HeldLeaderHouse = house;
  // A person who follows the player on a mission keeps the house's own people away.
  if (MissionRunning == kTrue && FollowEffectKind > 0) house = -1;
  if (house >= 0 && IsBuildingArea(CurrentArea)) {
    HouseEntry(house);
    return;
  }
  ExitOrBuildingEntry();
}
