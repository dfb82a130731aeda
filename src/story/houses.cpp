/*
 * Rebuilds one house slot from random draws: looks and accessories first, then a name that suits
 * the torso, strength from the house number, and last a building. The steps share one stream of
 * draws, so adding or reordering a draw changes all that follow. The building search reads the
 * entries of all houses, so a house must give up its own before it looks for a new one.
 */
#include "story/houses.h"

#include <algorithm>

#include "platform/rt.h"
#include "play/party.h"
#include "story/state.h"
#include "world/state.h"

namespace {

double R() { return plat::Rnd(); }
int16_t Near(double v) { return plat::S16(plat::Near(v)); }
int16_t Int(double v) { return plat::S16(plat::Floor(v)); }

// Refuses 0, 1 and negative numbers, buildings held by a house, and the four exit buildings.
bool FreeBuilding(int16_t b) {
  if (b <= 1) return false;
  for (int16_t taken : HouseBuilding)
    if (taken == b) return false;
  for (int e = 0; e < 4; ++e)
    if (ExitBuildings[e] == b) return false;
  return true;
}

// Random cells of the inner 200 by 200; after this many misses the first free building in cell
// order is taken instead, and a map without one leaves the house without a building.
constexpr int kRandomTries = 200000;

int16_t FindBuilding() {
  for (int t = 0; t < kRandomTries; ++t) {
    const int x = Int(R() * 200) + 25;
    const int y = Int(R() * 200) + 25;
    const int16_t b = CellBuilding(x, y);
    if (FreeBuilding(b)) return b;
  }
  for (int x = 25; x <= 224; ++x)
    for (int y = 25; y <= 224; ++y)
      if (FreeBuilding(CellBuilding(x, y))) return CellBuilding(x, y);
  return 0;
}

}  // namespace

void GenerateHouseLeader(int16_t house) {
  if (house < 0 || house >= kHouses) return;
  const size_t h = static_cast<size_t>(house);
  auto& acc = LeaderAccessory[h];
  HouseControl[h] = 0;

  int16_t legs = Int(R() * 4.9);
  int16_t torso = Int(R() * 4.9);
  // Look 2 is skipped: a draw of 0.5 gives 2, which becomes 3. The caps then hold legs to 3 and
  // torso to 4.
  if (legs > 1) legs = static_cast<int16_t>(std::min(legs + 1, 3));
  if (torso > 1) torso = static_cast<int16_t>(std::min(torso + 1, 4));
  if (R() < 0.1) torso = 12;
  if (R() < 0.05) torso = 13;
  if (R() < 0.1) legs = torso = 8;
  if (R() < 0.05) legs = torso = 6;

  int16_t head = 0;
  if (R() < 0.2) head = 3;
  if (R() < 0.2) head = 4;

  acc[0] = std::min<int16_t>(Near(R() * 4 + 1), 4);
  if (R() < 0.5) acc[1] = Near(R() * 2 + 5);
  acc[1] = std::min<int16_t>(acc[1], 6);
  if (R() < 0.2) acc[2] = 8;
  if (R() < 0.2) acc[2] = 9;
  if (R() < 0.3) acc[3] = Near(Int(R() * 3.9) + 21);

  if (R() < 0.4) {
    if (legs == 7 || legs == 8) legs = 0;
    torso = static_cast<int16_t>(Int(R() * 2.9) + 15);
    acc[0] = std::min<int16_t>(Near(R() * 3.9 + 17), 20);
    acc[1] = 0;
    // One draw serves the whole ladder, so at most one band applies: 0.22 sets acc[1] to 25, and
    // 0.35 or more adds nothing.
    const double r = R();
    if (r < 0.1) acc[1] = 5;
    else if (r < 0.2) acc[1] = 6;
    else if (r < 0.25) acc[1] = 25;
    else if (r < 0.3) acc[1] = 29;
    else if (r < 0.35) acc[0] = 30;
    if (R() < 0.05) acc[0] = 34;
    if (R() < 0.05) acc[0] = 36;
    acc[2] = 0;
    acc[3] = 0;
  }
  LeaderLegsLook[h] = legs;
  LeaderTorsoLook[h] = torso;
  LeaderHeadLook[h] = head;

  if (IsFemaleLook(torso)) {
    HouseName[h] = std::string(FemaleNamePool[PoolIndex(R() * 1.3, 12, 10.0)]);
  } else if (R() < 0.23) {
    HouseName[h] = std::string(SurnamePool[PoolIndex(R(), 19, 20.0)]);
  } else {
    HouseName[h] = std::string(MaleNamePool[PoolIndex(R(), 19, 20.0)]);
  }

  // Ranges from 2 to 11: house 13 gets 5. Numbers ending in 8 or 9 start at 10 or 11, where
  // DealStimulyte is refused.
  HouseStrength[h] = static_cast<int16_t>(house % 10 + 2);
  HouseFaction[h] = FactionCivilians;
  if (HouseFaction[h] == FactionCivilians && house % 3 == 0 && acc[0] != 34 && acc[0] != 36) acc[2] = 33;

  // Clearing the entry first keeps FreeBuilding from counting this house's old building as taken.
  HouseBuilding[h] = -1;
  HouseBuilding[h] = FindBuilding();
}
