// The party table's constructors: rolled survivors and the two spirit companions.
#include <algorithm>

#include "effects/effects.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"

// Fills one slot of the party arrays, either with a randomly rolled human or with one of two fixed
// spirit characters. CreateSurvivor can let RollJoins refuse first, then picks a slot and a cell,
// clears old relations, draws temper, arms the member through EquipWeapon and ends with looks and
// identity. Looks must come before identity, because the torso look decides which names and job
// titles apply. Random draws are taken in sequence, so adding or moving one shifts the numbers
// that later steps receive.
int16_t IsFemaleLook(int16_t look) {
  switch (look) {
    case 15: case 16: case 17: case 25: case 26: case 27: case 28: case 29:
      return plat::kTrue;
    default:
      return 0;
  }
}

// Counts how many thresholds k / steps the value reaches, so the result stays within 0..last. With
// 20 steps, 0.37 passes 0.05 up to 0.35 and gives index 7. The caller must pass the pool's size
// minus one as last.
size_t PoolIndex(double v, int last, double steps) {
  size_t n = 0;
  for (int k = 1; k <= last; ++k)
    if (v >= k / steps) ++n;
  return n;
}

const std::array<std::string_view, 13> FemaleNamePool = {
    "Alice", "Beth", "Clara", "Dana", "Edith", "Fiona", "Grace",
    "Helen", "Irene", "Julia", "Karen", "Laura", "Molly"};

const std::array<std::string_view, 20> MaleNamePool = {
    "Adam", "Bill", "Carl", "Dave", "Eddie", "Frank", "Gary", "Hank", "Ivan", "Jack",
    "Kevin", "Larry", "Mike", "Ned", "Oscar", "Paul", "Ray", "Steve", "Tom", "Walt"};

const std::array<std::string_view, 20> SurnamePool = {
    "Baker", "Carter", "Dawson", "Ellis", "Fisher", "Grant", "Harper", "Irwin", "Jensen", "Keller",
    "Lowell", "Morgan", "Nolan", "Owens", "Porter", "Quinn", "Reyes", "Sutton", "Tucker", "Walsh"};

namespace {

double R() { return plat::Rnd(); }
int16_t Near(double v) { return plat::S16(plat::Near(v)); }
int16_t Int(double v) { return plat::S16(plat::Floor(v)); }

struct Job {
  const char* text;
  const char* female;  // nullptr: the same for both
};
// One row per twentieth of the draw.
constexpr Job kJobs[20] = {
    {"lounge singer", nullptr},
    {"doctor", nullptr},
    {"teachers assistant at the community college", nullptr},
    {"tax attorney", nullptr},
    {"professor at the University", nullptr},
    {"lawyer", nullptr},
    {"archeologist", nullptr},
    {"bartender", nullptr},
    {"car salesman", "day care worker"},
    {"cop", nullptr},
    {"bus driver", nullptr},
    {"psychologist", nullptr},
    {"pharmacist", nullptr},
    {"cook", nullptr},
    {"pizza delivery boy", "hostess at a restaurant"},
    {"waiter", "waitress"},
    {"postal worker", nullptr},
    {"consultant", nullptr},
    {"freelance writer", nullptr},
    {"artist", nullptr},
};
constexpr const char* kTowns[10] = {"Latham Mills", "Clifton Heights", "Troy",       "Sarasota Springs",
                                    "Green Village", "Burnt Glenn",    "Schenectady", "Scotia Plains",
                                    "Maltaville",    "Stillford"};
// Weapon by the survivor's level 0..14 (level 14 may still become the laser gun).
constexpr int16_t kLevelWeapon[15] = {7, 8, 0, 0, 2, 3, 1, 9, 10, 13, 13, 4, 5, 6, 14};

// A new member knows nobody and nobody knows him.
void ClearRelations(size_t s) {
  // The loop clears the row of s over its full width, and the next one clears what the other slots
  // hold about s. Both directions are needed, or a reused slot would inherit the feelings of its
  // former occupant.
  for (int16_t& v : PartyAcquaintance[s]) v = 0;
  for (size_t k = 0; k < kPartySlots; ++k) {
    PartyAcquaintance[k][s] = 0;
    PartyAffinity[s][k] = 0;
    PartyAffinity[k][s] = 0;
  }
}

// The hesitation and talk rhythm every constructor draws, in this order.
void DrawTemper(size_t s) {
  PartyInfection[s] = 0;
  PartyCombat[s] = 0;
  PartyReaction[s] = Near(30 * R() + 5);
  PartyChatInterval[s] = Near(1000 * R() + 250);
  // The first wait lies between one and two intervals, so the interval must be drawn first. An
  // interval of 600 and a draw of 0.5 give 900.
  PartyChatTimer[s] = Near((R() + 1) * PartyChatInterval[s]);
}

// The second roll overrides the first, so 4 comes up in 20% of cases, 3 in 16% and 0 in the
// remaining 64%.
int16_t DrawHead() {
  int16_t head = 0;
  if (R() < 0.2) head = 3;
  if (R() < 0.2) head = 4;
  return head;
}

// Decides whether a rolled survivor joins (and notes what the owned houses support). False
// when none joins.
bool RollJoins(int& owned, int16_t& level) {
  // Both outputs are set before any return, and the three globals below are refreshed even when
  // the answer is no.
  owned = 0;
  level = 0;
  for (size_t h = 0; h < kHouses; ++h)
    if (HouseControl[h] > 0) {
      ++owned;
      level = std::max(level, HouseStrength[h]);
    }
  PartyWeaponLevel = level;
  HousesOwnedCount = static_cast<int16_t>(owned);
  const int rest = owned % 3;
  // Every three houses support one member, and a remainder shows as a fraction: 7 houses give 2 +
  // 0.3 = 2.3. The rating is capped at 3.
  PartySizeRating = std::min(3.0f, static_cast<float>(owned / 3) + (rest == 1 ? 0.3f : rest == 2 ? 0.6f : 0.0f));
  const int present = static_cast<int>(std::count(PartyPresent.begin(), PartyPresent.end(), plat::kTrue));
  if (present == 3) return false;
  if (owned > 0) {
    const int target = owned / 3;
    // Below the target a survivor joins for certain, above it none does. At the target the
    // remainder gives a chance: with two members present, 6 houses give none, 7 give 10% and 8
    // give 30%.
    if (present < target) return true;
    if (present > target) return false;
    if (rest == 1) return R() < 0.1;
    if (rest == 2) return R() < 0.3;
    return false;
  }
  if (present == 0) PartySizeRating = 0.3f;
  // Drawn before the test, so the number is used up whether or not somebody is already present.
  // Without houses only an empty party can gain a member, at 10%.
  const double r = R();
  return present == 0 && r < 0.1;
}

// The rightmost column of the current building that has a free interior cell, and its topmost
// free cell. Only buildings have cells to search (not the street or the tunnels).
bool FindSurvivorCell(int& cx, int& cy) {
  const int16_t area = CurrentArea;
  if (area < 2 || area >= kMaxBuildings) return false;
  const CellRect& r = BuildingRect[AreaId(area)];
  bool found = false;
  // Columns run left to right and a later hit overwrites an earlier one, which leaves the
  // rightmost. The break ends only the column's own scan, at its topmost free cell. The bounds
  // keep the search off the outermost cells of the grid.
  for (int x = std::max(1, r.left); x <= std::min(254, r.right); ++x)
    for (int y = std::max(1, r.top); y <= std::min(254, r.bottom); ++y)
      if (CellBuilding(x, y) == area && CellObject(x, y, 1) == -1) {
        cx = x, cy = y;
        found = true;
        break;
      }
  return found;
}

void DrawSurvivorLooks(size_t s) {
  auto& acc = PartyAccessory[s];
  acc = {0, 0, 0, 0};
  // The whole numbers 0..4 skip 2 by moving up one, and are then capped. Legs become 0, 1, 3, 3, 3
  // and the torso below 0, 1, 3, 4, 4.
  int16_t v = Int(4.9 * R());
  if (v > 1) ++v;
  PartyLegsLook[s] = std::min<int16_t>(v, 3);
  v = Int(4.9 * R());
  if (v > 1) ++v;
  PartyTorsoLook[s] = std::min<int16_t>(v, 4);
  if (R() < 0.1) PartyTorsoLook[s] = 12;
  if (R() < 0.05) PartyTorsoLook[s] = 13;
  PartyHeadLook[s] = DrawHead();
  acc[0] = std::min<int16_t>(4, Near(4 * R() + 1));
  if (R() < 0.5) acc[1] = std::min<int16_t>(6, Near(2 * R() + 5));
  if (R() < 0.2) acc[2] = 8;
  if (R() < 0.2) acc[2] = 9;
  if (R() < 0.3) acc[3] = static_cast<int16_t>(Int(3.9 * R()) + 21);
  // This branch replaces the torso with 15..17 or 25..28, all of which IsFemaleLook accepts, and
  // redraws the accessories. The torso values of the other branch are all outside that list, so
  // this roll in effect settles the sex.
  if (R() < 0.4) {
    PartyTorsoLook[s] = static_cast<int16_t>(Int(2.9 * R()) + 15);
    if (R() < 0.3) PartyTorsoLook[s] = Int(3.9 * R() + 25);
    acc[0] = std::min<int16_t>(20, Near(3.9 * R() + 17));
    if (R() < 0.3) acc[0] = 20;
    acc[1] = 0;
    const double r = R();
    if (r < 0.1) acc[1] = 5;
    else if (r < 0.2) acc[1] = 6;
    else if (r < 0.25) acc[1] = 25;
    else if (r < 0.3) acc[1] = 29;
    else if (r < 0.35) acc[0] = 30;
    // Each look gets its own roll and may overwrite the one before, so the last success in the
    // list wins.
    for (int16_t look : {34, 36, 39, 40, 41, 42})
      if (R() < 0.05) acc[0] = look;
    acc[2] = 0;
    acc[3] = 0;
  } else {
    if (R() < 0.1) PartyLegsLook[s] = PartyTorsoLook[s] = 8;
    if (R() < 0.05) PartyLegsLook[s] = PartyTorsoLook[s] = 6;
  }
}

void DrawIdentity(size_t s) {
  const bool female = IsFemaleLook(PartyTorsoLook[s]) != 0;
  const Job& job = kJobs[PoolIndex(R(), 19, 20.0)];
  PartyJob[s] = female && job.female ? job.female : job.text;
  // Replaces the job after the draw, so the mission does not change which random numbers the town
  // and name receive.
  if (ScientistMission == plat::kTrue) PartyJob[s] = "scientist";
  PartyHomeTown[s] = kTowns[PoolIndex(R(), 9, 10.0)];
  if (female) {
    // Scaling by 1.3 spreads the draw over 13 tenths, one for each name. A draw of 0.5 becomes
    // 0.65 and picks index 6, "Grace".
    PartyFirstName[s] = std::string(FemaleNamePool[PoolIndex(1.3 * R(), 12, 10.0)]);
  } else if (R() < 0.23) {
    PartyFirstName[s] = std::string(SurnamePool[PoolIndex(R(), 19, 20.0)]);
  } else {
    PartyFirstName[s] = std::string(MaleNamePool[PoolIndex(R(), 19, 20.0)]);
  }
}

}  // namespace

void CreateSurvivor(int16_t roll, int16_t useSlot, int16_t slot) {
  int owned = 0;
  int16_t level = 0;
  // Without the roll, owned and level stay 0, so the weapon is picked from the low end of the
  // table.
  if (roll == plat::kTrue && !RollJoins(owned, level)) return;

  size_t s = 0;
  if (useSlot == plat::kTrue) {
    if (slot < 0 || slot >= kPartySlots) return;
    s = static_cast<size_t>(slot);
  } else {
    auto freeSlot = std::find(PartyPresent.begin(), PartyPresent.end(), 0);
    if (freeSlot == PartyPresent.end()) return;
    s = static_cast<size_t>(freeSlot - PartyPresent.begin());
  }

  int cx = -1, cy = -1;
  if (useSlot == 0) {
    if (!FindSurvivorCell(cx, cy)) return;
    // Marked only once a free slot and a cell are found, so an earlier refusal leaves the building
    // unmarked. FindSurvivorCell has already checked that the area is a valid building index.
    SurvivorRolled[static_cast<size_t>(CurrentArea)] = plat::kTrue;
  }

  ClearRelations(s);
  PartyAmmo[s] = 500;
  PartyPresent[s] = plat::kTrue;
  PartyHealth[s] = 99;
  // The centre of a 64-unit cell: column 10 gives 672. With a given slot no cell was searched, so
  // cx and cy are still -1 and both coordinates come out as -32.
  PartyX[s] = static_cast<int16_t>(64 * cx + 32);
  PartyY[s] = static_cast<int16_t>(64 * cy + 32);
  DrawTemper(s);
  PartyCourage[s] = Near(45 * R());
  if (roll == plat::kTrue) PartyCourage[s] = plat::S16(3 * owned + 3);

  // Starts from the strongest owned house and drifts by -1 to +2, so level 5 ends between 4 and 7.
  // The clamp keeps the index inside kLevelWeapon.
  int w = level;
  if (R() < 0.25) --w;
  if (R() < 0.25) ++w;
  if (R() < 0.1) ++w;
  w = std::clamp(w, 0, 14);
  int16_t weapon = kLevelWeapon[w];
  if (w == 14 && R() < 0.2) weapon = 11;
  // EquipWeapon counts the player as 0, so party slot s is passed as s + 1.
  EquipWeapon(weapon, static_cast<int16_t>(s + 1), 0);

  DrawSurvivorLooks(s);
  DrawIdentity(s);
}

int16_t AddSpiritCompanion(int16_t devil) {
  // Only the first three slots are open to a companion. When they are taken, or no cell can be
  // used, the function returns 0 before it has changed anything.
  auto freeSlot = std::find(PartyPresent.begin(), PartyPresent.begin() + 3, 0);
  if (freeSlot == PartyPresent.begin() + 3) return 0;
  const size_t s = static_cast<size_t>(freeSlot - PartyPresent.begin());

  // A few cells around the player; when none of them lies in the player's area after many
  // draws, the player's own cell.
  const int px = PlayerX / 64, py = PlayerY / 64;
  int x = 0, y = 0;
  bool placed = false;
  for (int tries = 0; tries < 200 && !placed; ++tries) {
    x = Near(6 * R() + (px - 3));
    y = Near(6 * R() + (py - 3));
    // The range test comes first, so CellBuilding is not asked about a cell outside the grid. Each
    // draw lands at most three cells from the player on either axis.
    placed = x > 0 && x < 255 && y > 0 && y < 255 && CellBuilding(x, y) == CurrentArea;
  }
  if (!placed) {
    if (px < 1 || px > 254 || py < 1 || py > 254) return 0;
    x = px, y = py;
  }

  ClearRelations(s);
  PartyAmmo[s] = 500;
  PartyPresent[s] = plat::kTrue;
  PartyHealth[s] = 99;
  // Empties both object layers, so the companion does not appear inside an object.
  CellObject(x, y, 0) = -1;
  CellObject(x, y, 1) = -1;
  PartyX[s] = static_cast<int16_t>(64 * x + 32);
  PartyY[s] = static_cast<int16_t>(64 * y + 32);

  PlaySound(68, 0, 0, 0);
  ScreenShake = 10;
  for (int i = 0; i < 5; ++i) {
    // Named draws fix their order, since C++ leaves the evaluation order of call arguments open.
    // The difference of two draws spreads the sideways speeds over -5..5, while the last value is
    // never negative.
    const double r1 = R(), r2 = R(), r3 = R(), r4 = R(), r5 = R();
    SpawnEffect(PartyX[s], PartyY[s], 48, Near(5 * r1 - 5 * r2), Near(5 * r3 - 5 * r4), Near(5 * r5), 34, 0, 0,
                plat::kTrue);
  }

  DrawTemper(s);
  PartyCourage[s] = 60;
  const bool isDevil = devil == plat::kTrue;
  PartyFirstName[s] = isDevil ? "Roger" : "Angel";
  PartyHomeTown[s] = isDevil ? "Hell" : "Heaven";
  PartyJob[s] = isDevil ? "Devil" : "Angel";
  PartyTorsoLook[s] = isDevil ? 9 : 29;
  PartyLegsLook[s] = isDevil ? 9 : 0;
  PartyHeadLook[s] = DrawHead();
  PartyAccessory[s] = isDevil ? std::array<int16_t, 4>{21, 37, 35, 0} : std::array<int16_t, 4>{17, 29, 0, 0};
  EquipWeapon(isDevil ? 6 : 14, static_cast<int16_t>(s + 1), 0);
  return plat::kTrue;
}
