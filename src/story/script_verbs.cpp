// The story's state as scripted runs read it ("at N dump story FILE"), and the test helper that
// puts the player where a run wants him ("at N dump goto ...").
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/state.h"
#include "story/area.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/state.h"
#include "world/state.h"

namespace {

bool LockedDoor(int x, int y) {
  const int16_t d = Entrance(x, y);
  return d > 0 && d <= BuildingKind.Last() && BuildingKind[BuildingNumber(d)] == BuildingLocked;
}

int LockedDoorCells() {
  int n = 0;
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) n += LockedDoor(x, y) ? 1 : 0;
  return n;
}

// Where a sector change places the player: the centre of the entry's exit building.
std::pair<long long, long long> EntryCentre() {
  const int16_t b = NextSectorEntry >= 0 && NextSectorEntry < 4 ? ExitBuildings[static_cast<size_t>(NextSectorEntry)] : -1;
  if (!IsBuildingArea(b)) return {-1, -1};
  const CellRect& r = AreaRect(b);
  return {(r.left + plat::IDiv(r.right - r.left, 2)) * 64 + 32, (r.top + plat::IDiv(r.bottom - r.top, 2)) * 64 + 32};
}

void DumpStory(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::vector<std::pair<std::string, long long>> f;
  auto add = [&f](const std::string& name, long long v) { f.emplace_back(name, v); };
  auto addN = [&add](const std::string& name, size_t i, long long v) { add(name + std::to_string(i), v); };
  add("CurrentSector", CurrentSector);
  add("MapStyle", MapStyle);
  add("CurrentArea", CurrentArea);
  add("SectorFade", SectorFade);
  add("NextSector", NextSector);
  add("NextSectorEntry", NextSectorEntry);
  add("HeldLeaderHouse", HeldLeaderHouse);
  add("CurrentHouse", CurrentHouse);
  add("SiteCount", SiteCount);
  for (size_t i = 0; i < 4; ++i) {
    addN("SiteX", i, SiteX[i]);
    addN("SiteY", i, SiteY[i]);
    addN("SiteKind", i, SiteKind[i]);
    addN("SiteState", i, SiteState[i]);
  }
  for (size_t i = 0; i < RecentAreas.size(); ++i) addN("RecentAreas", i, RecentAreas[i]);
  add("QuotaZombies", SpawnQuota.Zombies);
  add("QuotaDogs", SpawnQuota.Dogs);
  add("QuotaHumans", SpawnQuota.Humans);
  add("QuotaSoldiers", SpawnQuota.Soldiers);
  add("QuotaBodies", SpawnQuota.Bodies);
  add("QuotaInfected", SpawnQuota.Infected);
  add("QuotaZombie2", SpawnQuota.Zombie2);
  add("QuotaCarl", SpawnQuota.Carl);
  add("QuotaKills", SpawnQuota.Kills);
  add("QuotaBiters", SpawnQuota.Biters);
  add("QuotaBanshees", SpawnQuota.Banshees);
  add("SiegeCount", SiegeCount);
  add("SiegeBuilding", SiegeBuilding);
  for (size_t i = 0; i < 4; ++i) {
    addN("SiegeEntranceOpen", i, SiegeEntranceOpen[i]);
    addN("SiegeEntranceX", i, SiegeEntranceX[i]);
    addN("SiegeEntranceY", i, SiegeEntranceY[i]);
  }
  for (size_t h = 0; h < kHouses; ++h) addN("HouseControl", h, HouseControl[h]);
  add("SwatStanding", SwatStanding);
  add("RebelStanding", RebelStanding);
  add("Keys", Keys);
  for (size_t i = 0; i < 10; ++i) addN("KeyBuilding", i, KeyBuilding[i]);
  for (size_t i = 0; i < 10; ++i) addN("KeyBuildingState", i, KeyBuildingState[i]);
  add("RewardBuilding", RewardBuilding);
  for (size_t i = 0; i < 4; ++i) addN("ExitBuildings", i, ExitBuildings[i]);
  add("BikeTileX", BikeTileX);
  add("BikeTileY", BikeTileY);
  add("StimulyteDealt", StimulyteDealt);
  add("LeaderTaped", LeaderTaped);
  add("HouseMenuOpen", HouseMenuOpen);
  add("HouseMenuState", HouseMenuState);
  add("HouseMenuChoice", HouseMenuChoice);
  add("ReturnToHouseMenu", ReturnToHouseMenu);
  add("JobActive", JobActive);
  add("JobTarget", JobTarget);
  add("Cash", Cash);
  add("PlayerHealth", PlayerHealth);
  add("PlayerX", PlayerX);
  add("PlayerY", PlayerY);
  const auto [ex, ey] = EntryCentre();
  add("EntryCentreX", ex);
  add("EntryCentreY", ey);
  add("ArmorHits", ArmorHits);
  add("PlayerWeapon", PlayerWeapon);
  for (size_t i = 0; i < Inventory.size(); ++i) addN("Inventory", i, Inventory[i]);
  for (size_t m = 0; m < PartyPresent.size(); ++m) {
    addN("PartyPresent", m, PartyPresent[m]);
    addN("PartyHealth", m, PartyHealth[m]);
    addN("PartyInfection", m, PartyInfection[m]);
    addN("PartyAmmo", m, PartyAmmo[m]);
  }
  add("LockedDoors", LockedDoorCells());
  add("MissionRunning", MissionRunning);
  add("Objective", Objective);
  add("CurrentStage", CurrentStage);
  add("ScriptRunning", ScriptRunning);
  std::ofstream out(args[0], std::ios::trunc);
  for (const auto& [name, v] : f) out << name << ' ' << v << '\n';
  out << "PendingScript \"" << PendingScript << "\"\n";
}

void PlaceAt(int cx, int cy, int dx = 48, int dy = 48) {
  PlayerX = plat::S16(cx * 64 + dx);
  PlayerY = plat::S16(cy * 64 + dy);
}

bool AtCentreOf(int area) {
  if (!IsBuildingArea(area)) return false;
  const CellRect& r = AreaRect(area);
  PlaceAt(CentreCellX(r), CentreCellY(r));
  return true;
}

// The exact middle the key sector's objectives measure from.
bool AtCentrePixelOf(int area) {
  if (!IsBuildingArea(area)) return false;
  const CellRect& r = AreaRect(area);
  PlayerX = plat::S16(plat::Near((r.right - r.left) / 2.0 + r.left) * 64 + 32);
  PlayerY = plat::S16(plat::Near((r.bottom - r.top) / 2.0 + r.top) * 64 + 32);
  return true;
}

// In the middle of the cell just inside a locked door of the key sector, facing it, so one step
// forward touches it. A door stands on the edge its cell owns: the east one in a block's right
// column, else the south one.
void AtLockedDoor() {
  for (int x = 1; x < kMapSize - 1; ++x)
    for (int y = 1; y < kMapSize - 1; ++y) {
      if (!LockedDoor(x, y)) continue;
      const int16_t area = CellBuilding(x, y);
      if (!IsBuildingArea(area)) continue;
      PlaceAt(x, y, 32, 32);
      PlayerAngle = x == AreaRect(area).right ? 0 : 90;
      return;
    }
}

// Two cells inside the first door a siege sends its attackers through, facing it, in the same
// area, so the door is in view.
void AtSiegeDoor() {
  static const int kIn[4][3] = {{0, 3, 270}, {0, -2, 90}, {3, 0, 180}, {-2, 0, 0}};
  for (size_t k = 0; k < 4; ++k) {
    if (SiegeEntranceOpen[k] != plat::kTrue) continue;
    PlaceAt(SiegeEntranceX[k] + kIn[k][0], SiegeEntranceY[k] + kIn[k][1], 32, 32);
    PlayerAngle = static_cast<int16_t>(kIn[k][2]);
    return;
  }
}

// Two cells outside the building's door, facing it, so real keys walk the player in.
bool OutsideDoorOf(int area) {
  if (!IsBuildingArea(area)) return false;
  const CellRect& r = AreaRect(area);
  const BuildingNumber b = BuildingOf(AreaId(area));
  const int x = BuildingDoorX[b], y = BuildingDoorY[b];
  if (y == r.top - 1) {
    PlaceAt(x, r.top - 2, 32, 32), PlayerAngle = 90;
  } else if (y == r.bottom && x >= r.left && x <= r.right) {
    PlaceAt(x, r.bottom + 2, 32, 32), PlayerAngle = 270;
  } else if (x == r.left - 1) {
    PlaceAt(r.left - 2, y, 32, 32), PlayerAngle = 0;
  } else {
    PlaceAt(r.right + 2, y, 32, 32), PlayerAngle = 180;
  }
  return true;
}

int HouseOf(const std::string& which) {
  for (int h = 0; h < kHouses; ++h) {
    const auto i = static_cast<size_t>(h);
    if (!IsBuildingArea(HouseBuilding[i])) continue;
    const bool owned = HouseControl[i] > 0;
    if (which == "owned" ? owned
        : which == "rebel" ? !owned && HouseFaction[i] == FactionRebels
        : which == "civilian" ? !owned && HouseFaction[i] == FactionCivilians
        : which == "swat" ? !owned && HouseFaction[i] == FactionSwat
                          : std::to_string(h) == which)
      return h;
  }
  return -1;
}

bool IsExitOrHouse(int area) {
  for (int e = 0; e < 4; ++e)
    if (ExitBuildings[e] == area) return true;
  for (int16_t b : HouseBuilding)
    if (b == area) return true;
  return false;
}

// An ordinary building of the map, not a house, an exit or one of the recent entries.
int OrdinaryBuilding() {
  for (int id = 2; id < kMaxBuildings; ++id) {
    const CellRect& r = BuildingRect[AreaId(id)];
    if (r.right - r.left < 4 || r.bottom - r.top < 4) continue;
    if (!OnGrid(CentreCellX(r), CentreCellY(r)) || CellBuilding(CentreCellX(r), CentreCellY(r)) != id) continue;
    if (IsExitOrHouse(id)) continue;
    bool recent = false;
    for (int16_t a : RecentAreas) recent = recent || a == id;
    if (!recent) return id;
  }
  return -1;
}

int ObjectiveArea() {
  if (Objective >= 2 && Objective < kMaxBuildings) return Objective;
  auto houseArea = [](int h) { return h >= 0 && h < kHouses ? HouseBuilding[static_cast<size_t>(h)] : -1; };
  if (Objective == ObjectiveReturn) return houseArea(MissionHouse);
  if (Objective == 2004 || Objective == 2005) return houseArea(ObjectiveTarget);
  if (Objective >= 1000 && Objective <= 1002) {
    const int to = Objective - 1000;
    if (MapStyle == MapStyleSurface) return ExitBuildings[to == 2 ? 1 : 0];
    return ExitBuildings[0];
  }
  return -1;
}

// goto [door] house rebel|civilian|swat|owned|H, exit E, key K [aside], reward, trapdoor, siteN
// (any site of the area), objective, locked, siegedoor. The frame's own area check enters the
// building, except for trapdoor, which raises
// the trap door that the rare draw of an ordinary building gives.
void Goto(const std::vector<std::string>& args) {
  size_t a = 0;
  const bool door = a < args.size() && args[a] == "door";
  if (door) ++a;
  if (a >= args.size()) return;
  const std::string what = args[a];
  const std::string arg = a + 1 < args.size() ? args[a + 1] : "";
  auto go = [door](int area) { return door ? OutsideDoorOf(area) : AtCentreOf(area); };
  auto number = [](const std::string& s, int hi) {
    const int v = std::atoi(s.c_str());
    return v >= 0 && v <= hi ? v : 0;
  };
  if (what == "house") {
    const int h = HouseOf(arg);
    if (h >= 0) go(HouseBuilding[static_cast<size_t>(h)]);
  } else if (what == "exit") {
    go(ExitBuildings[number(arg, 3)]);
  } else if (what == "key") {
    const int16_t b = KeyBuilding[number(arg, 9)];
    if (door) go(b);
    else if (AtCentrePixelOf(b) && a + 2 < args.size() && args[a + 2] == "aside") PlayerX = plat::S16(PlayerX - 64);
  } else if (what == "locked") {
    AtLockedDoor();
  } else if (what == "siegedoor") {
    AtSiegeDoor();
  } else if (what == "reward") {
    if (!door) AtCentrePixelOf(RewardBuilding);
    else go(RewardBuilding);
  } else if (what == "building") {
    go(OrdinaryBuilding());
  } else if (what == "again") {
    go(RecentAreas[5]);
  } else if (what == "gypsy") {
    for (int h = 0; h < kHouses; ++h)
      if (LeaderAccessory[static_cast<size_t>(h)][2] == 33 && IsBuildingArea(HouseBuilding[static_cast<size_t>(h)])) {
        go(HouseBuilding[static_cast<size_t>(h)]);
        break;
      }
  } else if (what == "objective") {
    go(ObjectiveArea());
  } else if (what.rfind("site", 0) == 0 && what.size() > 4) {
    const int i = std::atoi(what.c_str() + 4);
    if (i >= 0 && i <= SiteCount && i < kMaxSites) PlaceAt(SiteX[i], SiteY[i]);
  } else if (what == "trapdoor") {
    const int id = OrdinaryBuilding();
    if (id < 0 || !AtCentreOf(id)) return;
    CurrentArea = PlayerArea = plat::S16(id);
    RaiseTrapDoor();
  }
}

// Test helper: what a house-menu row, an item or a fight would set, until those exist.
//   close | talk | takeover   the menu closed, the leader's story, the hostile takeover
//   own C                     the house's control := C (3 the Stimulyte deal, 2 supply due)
//   job H|here [P]            a delivery running to house H (here: this one), paying P
//   mission O | nomission     a story mission with objective O running, or none
//   health N | strength N     the player's health, the house's strength
//   deadline K                the day clock K ticks before the running job's deadline
//   citymap                   the city map opened, as the weapon ring's map entry opens it
void Row(const std::vector<std::string>& args) {
  if (args.empty()) return;
  const std::string& what = args[0];
  const int v = args.size() > 1 ? std::atoi(args[1].c_str()) : 0;
  const int16_t h = HeldLeaderHouse;
  const bool house = h >= 0 && h < kHouses;
  if (what == "close") {
    HouseMenuOpen = 0;
  } else if (what == "talk" && house) {
    HouseMenuOpen = 0;
    ReturnToHouseMenu = plat::kTrue;
    TellLeaderStory(h);
  } else if (what == "takeover" && house) {
    HouseMenuOpen = 0;
    StartBuildingAssault(h);
  } else if (what == "own" && house) {
    HouseControl[static_cast<size_t>(h)] = plat::S16(v);
  } else if (what == "strength" && house) {
    HouseStrength[static_cast<size_t>(h)] = plat::S16(v);
  } else if (what == "job") {
    JobActive = plat::kTrue;
    JobTarget = args.size() > 1 && args[1] == "here" ? h : plat::S16(v);
    JobIsEscort = 0;
    if (args.size() > 2) JobPay = plat::S16(std::atoi(args[2].c_str()));
  } else if (what == "mission") {
    MissionRunning = plat::kTrue;
    Objective = plat::S16(v);
  } else if (what == "nomission") {
    MissionRunning = 0;
  } else if (what == "health") {
    PlayerHealth = plat::S16(v);
  } else if (what == "citymap") {
    CityMapOpen = plat::kTrue;
  } else if (what == "deadline") {
    Clock = static_cast<int16_t>(plat::Mod(JobDeadline - v + 5000, 5000));
  }
}

}  // namespace

void RegisterStoryAreaVerbs() {
  plat::RegisterScriptVerb("row", Row);
  plat::RegisterScriptVerb("story", DumpStory);
  plat::RegisterScriptVerb("goto", Goto);
  RegisterItemScriptVerbs();
}
