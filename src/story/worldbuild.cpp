/*
 * Builds the world sector by sector: a map is generated, headquarters, sources, exits and houses
 * are placed on it, and it is written out before the next one replaces it. Later steps lean on
 * earlier ones, as leaders take their side from the distance to the headquarters and houses keep
 * off the exits. All sectors use the same live tables, so these end up holding the last sector
 * built, while party slot 0, borrowed for the leaders, is put back.
 */
#include "story/worldbuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

double R() { return plat::Rnd(); }
int16_t Near(double v) { return plat::S16(plat::Near(v)); }

// A random point 64..124 cells from the map's middle: the angle, then the distance.
struct Polar {
  double cosA, sinA;
  int d;
};
Polar DrawPolar() {
  const int a = Near(R() * 360);
  // With d in 64..124, 128 plus or minus it stays within 4..252, so a point and its mirror image
  // both lie on the map.
  const int d = Near(R() * 60 + 64);
  const double phi = a * 3.14 / 180;
  return {std::cos(phi), std::sin(phi), d};
}

struct Cell {
  int x, y;
};

// The middle cell of building `id`'s rectangle; it is also noted in site 0.
Cell Centre(int id) {
  // The id is not checked here; OwnsCentre does that for ids that may be out of range. Halves
  // round down: left 10 and right 15 give 12.
  const CellRect& r = BuildingRect[AreaId(id)];
  Cell c{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
  SiteX[0] = plat::S16(c.x);
  SiteY[0] = plat::S16(c.y);
  return c;
}

bool OnMap(Cell c) { return c.x >= 0 && c.x < kMapSize && c.y >= 0 && c.y < kMapSize; }

// Refuses a building whose rectangle has a middle cell that belongs to something else.
bool OwnsCentre(int id) {
  if (id < 0 || id >= kMaxBuildings) return false;
  const Cell c = Centre(id);
  return OnMap(c) && CellBuilding(c.x, c.y) == id;
}

bool IsExit(int id) {
  for (int e = 0; e < 4; ++e)
    if (ExitBuildings[e] == id) return true;
  return false;
}

bool IsHouse(int id) { return std::find(HouseBuilding.begin(), HouseBuilding.end(), id) != HouseBuilding.end(); }

// Exits have to be picked before this is asked, or a house could take an exit's building. Houses
// already chosen are in HouseBuilding, so no two share one.
bool CanBeHouse(int id) { return !IsHouse(id) && !IsExit(id) && OwnsCentre(id); }

// Exit buildings by quadrant; the sewers lead only down (0, 2), the compound only across (1, 3).
void PickExits(int16_t sector, int last) {
  for (int b = 2; b <= last - 2 && b < kMaxBuildings; ++b) {
    const Cell c = Centre(b);
    if (!(c.x > 50 && c.x < 200 && c.y > 50 && c.y < 200) || CellBuilding(c.x, c.y) != b) continue;
    int entry = -1;
    // A centre at 90, 150 fills entry 2, unless the sector is 2. A centre on row or column 128
    // fills none, and the lowest building number in a quadrant wins.
    if (c.x < 128 && c.y < 128 && sector != 2) entry = 0;
    if (c.x > 128 && c.y < 128 && sector != 1) entry = 1;
    if (c.x < 128 && c.y > 128 && sector != 2) entry = 2;
    if (c.x > 128 && c.y > 128 && sector != 1) entry = 3;
    if (entry >= 0 && ExitBuildings[entry] == -1) ExitBuildings[entry] = plat::S16(b);
  }
  if (sector != 2) return;
  // The compound always has both ends of the ways across, wherever its buildings lie.
  const int lastId = std::min(last + 2, kMaxBuildings - 1);
  // Takes the first building that owns its centre, without the band and quadrant tests; entry 3
  // passes over the one entry 1 has.
  for (int entry : {1, 3}) {
    for (int i = 1; i <= lastId && ExitBuildings[entry] == -1; ++i)
      if (OwnsCentre(i) && !(entry == 3 && i == ExitBuildings[1])) ExitBuildings[entry] = plat::S16(i);
  }
}

// A random building for each house; after this many misses the first one in order that may
// still be a house, or none (0).
constexpr int kHouseTries = 20000;

void PickHouses(int last) {
  for (size_t h = 0; h < kHouses; ++h) {
    int found = 0;
    for (int t = 0; t < kHouseTries && found == 0; ++t) {
      const int b = Near(R() * (last - 2) + 2);
      if (CanBeHouse(b)) found = b;
    }
    for (int b = 2; b < kMaxBuildings && found == 0; ++b)
      if (CanBeHouse(b)) found = b;
    HouseBuilding[h] = plat::S16(found);
  }
}

// Each leader is rolled in party slot 0 and copied out, so the caller has to keep that slot's
// member. The counters are running totals that come in from the sector before and cap each side at
// five.
void DefineLeaders(int& rebels, int& swat) {
  for (size_t h = 0; h < kHouses; ++h) {
    PartyPresent[0] = 0;
    CreateSurvivor(0, plat::kTrue, 0);
    LeaderHeadLook[h] = PartyHeadLook[0];
    LeaderAccessory[h] = PartyAccessory[0];
    LeaderTorsoLook[h] = PartyTorsoLook[0];
    LeaderLegsLook[h] = PartyLegsLook[0];
    HouseName[h] = PartyFirstName[0];
    PartyPresent[0] = 0;

    const Cell c = Centre(HouseBuilding[h]);
    const int16_t cx = plat::S16(c.x), cy = plat::S16(c.y);
    Faction& faction = HouseFaction[h];
    int16_t& strength = HouseStrength[h];
    auto& acc = LeaderAccessory[h];
    faction = FactionCivilians;
    strength = static_cast<int16_t>(h % 10 + 2);
    // The headquarters lie about twice d apart, so at the smallest d of 64 a house can be within
    // 70 of both; the later test then makes it SWAT.
    if (Dist(RebelHqX, RebelHqY, cx, cy) < 70) faction = FactionRebels;
    if (Dist(SwatHqX, SwatHqY, cx, cy) < 70) faction = FactionSwat;
    if (faction == FactionCivilians && h % 3 == 0 && acc[0] != 36 && acc[0] != 34) acc[2] = 33;
    if (faction == FactionRebels) {
      // A sixth rebel house turns civilian and keeps the strength set above, 5 for house 13; the
      // first five get 4, 6, 8, 10 and 12.
      if (++rebels > 5) faction = FactionCivilians, rebels = 5;
      if (faction == FactionRebels) strength = static_cast<int16_t>(2 * rebels + 2);
    }
    if (faction == FactionSwat) {
      if (R() < 0.1) acc[1] = 35;
      if (++swat > 5) faction = FactionCivilians, swat = 5;
      if (faction == FactionSwat) strength = static_cast<int16_t>(2 * swat + 2);
    }
    // Tested again because the caps may have turned the house civilian.
    if (faction == FactionRebels) acc[2] = 12;
    if (faction == FactionSwat) {
      if (!IsFemaleLook(LeaderTorsoLook[h])) LeaderTorsoLook[h] = 2;
      LeaderLegsLook[h] = 2;
    }
    HousePriceHardware[h] = Near(R() * 95 + 5);
    HousePriceChemicals[h] = Near(R() * 95 + 5);
    HousePriceElectronics[h] = Near(R() * 95 + 5);
    HousePriceFood[h] = Near(R() * 95 + 5);
    HouseReserveA[h] = HouseReserveB[h] = static_cast<int16_t>(h % 8 + 2);
  }
}

// Civilian houses change sides until each side holds exactly five (or no civilian is left),
// then each side's houses get their strengths in index order. Gives the side's count.
int BalanceSide(Faction side) {
  auto count = [&] { return static_cast<int>(std::count(HouseFaction.begin(), HouseFaction.end(), side)); };
  auto civilians = [] { return std::count(HouseFaction.begin(), HouseFaction.end(), FactionCivilians); };
  while (count() < 5 && civilians() > 0) {
    const size_t h = static_cast<size_t>(Near(R() * 31));
    if (HouseFaction[h] == FactionCivilians) HouseFaction[h] = side;
  }
  int k = 0;
  // Replaces the strengths DefineLeaders gave: five houses get 7, 9, 11, 13 and 15.
  for (size_t h = 0; h < kHouses; ++h)
    if (HouseFaction[h] == side) HouseStrength[h] = static_cast<int16_t>(2 * ++k + 5);
  return k;
}

// The live party's slot 0 lends itself to every leader; it is given back afterwards, so a
// rebuild in the middle of a story keeps the member who stands there.
struct SlotZero {
  int16_t present, x, y, legs, torso, head, health, ammo, infection, weapon, reaction, courage, chatInterval;
  int16_t combat, chatTimer;
  std::array<int16_t, 4> acc;
  std::array<std::array<int16_t, 4>, kPartySlots> affinity;
  std::array<std::array<int16_t, 5>, kPartySlots> acquaintance;
  std::string name, job, town;
};
// Filled by position, so the order has to match the struct; most neighbours share a type, and a
// swap there would compile unnoticed.
SlotZero KeepSlotZero() {
  return {PartyPresent[0],   PartyX[0],          PartyY[0],         PartyLegsLook[0], PartyTorsoLook[0],
          PartyHeadLook[0],  PartyHealth[0],     PartyAmmo[0],      PartyInfection[0], PartyWeapon[0],
          PartyReaction[0],  PartyCourage[0],    PartyChatInterval[0], PartyCombat[0], PartyChatTimer[0],
          PartyAccessory[0], PartyAffinity,      PartyAcquaintance, PartyFirstName[0], PartyJob[0],
          PartyHomeTown[0]};
}
void RestoreSlotZero(const SlotZero& k) {
  PartyPresent[0] = k.present, PartyX[0] = k.x, PartyY[0] = k.y;
  PartyLegsLook[0] = k.legs, PartyTorsoLook[0] = k.torso, PartyHeadLook[0] = k.head;
  PartyHealth[0] = k.health, PartyAmmo[0] = k.ammo, PartyInfection[0] = k.infection;
  PartyReaction[0] = k.reaction, PartyCourage[0] = k.courage, PartyChatInterval[0] = k.chatInterval;
  PartyCombat[0] = k.combat, PartyChatTimer[0] = k.chatTimer, PartyAccessory[0] = k.acc;
  PartyAffinity = k.affinity, PartyAcquaintance = k.acquaintance;
  PartyFirstName[0] = k.name, PartyJob[0] = k.job, PartyHomeTown[0] = k.town;
  // The weapon's statistics follow the weapon number again.
  if (k.present != 0) EquipWeapon(k.weapon, 1, 0);
  // Set outside the test, so an empty slot gets its number back too.
  PartyWeapon[0] = k.weapon;
}

std::string Percent(int column) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", static_cast<int>(plat::Near(column / 255.0 * 100)));
  return text;
}

}  // namespace

void SetUpSector(int16_t s, int& rebels, int& swat, const std::function<void(const std::string&)>& say) {
  const int lastBuilding = BuildingKind.Last();

  Polar hq = DrawPolar();
  SwatHqX = Near(128 + hq.d * hq.cosA);
  SwatHqY = Near(128 - hq.d * hq.sinA);
  // The SWAT point mirrored through the map's middle: angle 0 and distance 100 put SWAT at 228,
  // 128 and the rebels at 28, 128.
  RebelHqX = Near(128 - hq.d * hq.cosA);
  RebelHqY = Near(128 + hq.d * hq.sinA);
  for (size_t i = 0; i < 4; ++i) {
    Polar p = DrawPolar();
    ZombieSourceX[i] = Near(128 + p.d * p.cosA);
    ZombieSourceY[i] = Near(128 - p.d * p.sinA);
    InfectionSourceX[i] = static_cast<int16_t>(256 - ZombieSourceX[i]);
    InfectionSourceY[i] = static_cast<int16_t>(256 - ZombieSourceY[i]);
  }
  say("SOURCES SET.");

  // Ids left from an earlier build would bar buildings from becoming houses, and PickExits fills
  // only entries at -1. In sectors other than 0 the houses stay at 0.
  HouseBuilding.fill(0);
  for (int e = 0; e < 4; ++e) ExitBuildings[e] = -1;
  PickExits(s, lastBuilding);
  say("EXITS SET.");
  if (s == 0) {
    PickHouses(lastBuilding);
    say("CONTACTS SET.");
  }
  DefineLeaders(rebels, swat);
  say("CONTACTS DEFINED.");

  if (s == 0) {
    // The counts go back to the caller, so with both at five, leaders near a headquarters in the
    // next sectors turn civilian.
    rebels = BalanceSide(FactionRebels);
    swat = BalanceSide(FactionSwat);
  }
}

// With 0 all three sectors are built and progress is printed; -1 builds sector 0 alone in silence,
// and other values build all three in silence. True only if each write succeeded.
bool BuildWorld(int16_t firstOnly) {
  const bool loud = firstOnly == 0;
  const std::function<void(const std::string&)> say = [&](const std::string& line) {
    if (loud) TerminalPrint(line);
  };
  const SlotZero kept = KeepSlotZero();
  bool written = true;
  BombedBuildings.fill(-1);
  int rebels = 0, swat = 0;
  const int16_t last = firstOnly == -1 ? 0 : 2;
  for (int16_t s = 0; s <= last; ++s) {
    const std::string sector = std::to_string(s);
    say("BUILDING SECTOR " + sector + "...");
    MapStyle = s;
    GenerateMap(0, 0, 0, plat::kTrue, 0, plat::kTrue);
    say("SECTOR " + sector + " BUILT.");
    SetUpSector(s, rebels, swat, say);
    // The call stands before the && so that a failed write does not keep later sectors from being
    // written.
    written = SaveSectorMap(s, [&](int x) {
      if (x % 16 == 0) say("SECTOR " + sector + ": (" + Percent(x) + ") WRITTEN.");
    }) && written;
    // Runs while the house tables still describe sector 0; the next pass empties HouseBuilding and
    // defines the leaders anew.
    if (s == 0) written = SaveAdd() && written;
  }
  ArcadeMode = 0;
  RestoreSlotZero(kept);
  return written;
}
