// A house's leader tells his story, a hostile takeover starts at his word, and the siege runs
// its attackers in through the building's doors until the house is the player's.
#include <cstdlib>
#include <string>

#include "actors/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "story/area.h"
#include "story/houses.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/script_text.h"
#include "story/state.h"
#include "story/story_calls.h"
#include "world/state.h"

using plat::kTrue;
using plat::Rnd;

namespace {

// By faction (rebels, civilians, SWAT), then by building kind 0..5.
const char* const kStories[3][6] = {
    {
        "say/-2/I've lived here for years.  When the rebellion formed, I offered my house as a base for the rebels.;say/-2/Sooner or later, I got caught up in the cause and joined up.;",
        "say/-2/I used to work at this warehouse, so when I joined up with the rebellion they I suggested it as a good base.;say/-2/Now I'm in charge of everything here.;",
        "say/-2/This used to be an office building, but we set it up as a clinic for the wounded.;say/-2/When the SWAT forces started pushing their weight around, we converted it to a Rebel HQ.;",
        "say/-2/My old band used to play this bar every weekend, so when we started forming a rebellion we picked this place as a base.;",
        "say/-2/With all of the chaos that came with the plague, I thought it was a good idea to take shelter in a convenience store.;say/-2/I'd been living here for awhile when I got caught up in the whole rebellion thing.;",
        "say/-2/I grew up going to this church.;say/-2/After the rebels started getting serious, I brought some of us here to set up camp.;say/-2/It seems like God would be on our side anyway, right?;",
    },
    {
        "say/-2/This is my house.  I'm all thats left of my family.;say/-2/I've been trading with survivors to get by since this whole thing started.;",
        "say/-2/There was a decent stock of food in here when this whole plague started, so I hid here;say/-2/Now I trade with what's left of the city to get by.;",
        "say/-2/I was a doctor here for years, so when wounded started showing up I treated them the best I could.;say/-2/Now medical supplies have become a pricey item.  Would you like to buy some?;",
        "say/-2/I was a bartender here for just a couple months before the whole city got messed up.;say/-2/I'd been surviving on buffalo wings and beer for weeks, when people started showing up to trade things.",
        "say/-2/I was the manager of this convenience store.  It was a franchise that I'd spent years paying off.;say/-2/Now I guess it's all mine, but what good is that?;",
        "say/-2/I was the minister here, well I suppose I still am.;say/-2/Naturally, people came to me for moral and spiritual support when this plague broke out.;say/-2/I suppose the Lord doesn't want us to trade in His house, but we must do what we can to survive.;",
    },
    {
        "say/-2/I used to be a respected police officer until me and some buddies fouled up a drug bust.;say/-2/They sent us here, told us to clean up, and then just ignored us.;say/-2/We have no way out of the city, our radio transmitter won't pick up anything out there, there isn't even goddamn phones!",
        "say/-2/When they sent us in here, they told us it would be a two hour ordeal.;say/-2/I've been here two weeks now, and I still can't hail anyone over at command.;say/-2/They can't just send one lousy chopper?;",
        "say/-2/I was court-martialed for accidentally shooting my drill sargeant in the leg.;say/-2/They gave a bunch of us in military prison this ''pardon'' in exchange for taking a mission.;say/-2/Some break huh? We've been stuck here with no communication for weeks!;",
        "say/-2/I shouldn't be here, I'm straight out of military prison!;say/-2/They told us that if we did one mission for them we'd get full pardon and reinstatement.;say/-2/This was two weeks ago.  Its pretty obvious that command sent us here to die.;",
        "say/-2/I was on the SWAT team for years, but was discharged for running a coke business on the side.;say/-2/Why am I telling you this?  Who's to care anymore!;say/-2/Anyway, they asked me to lead a team, so I accepted in a heartbeat.;say/-2/Look at me now!  Command has dropped all comms with us! We're stranded!;say/-2/What I'd do for just one line...;",
        "say/-2/This isn't a SWAT operation, its a slaughter!;say/-2/They put us here for what was supposed to be a two hour mission.;say/-2/We've been here with no support or contact for two weeks now!;say/-2/That's why I'm in a church.  Safe here, right?;",
    },
};

bool InHouseRange(int house) { return house >= 0 && house < kHouses; }

// A pixel position on the map whose cell lies in the area the player stands in.
bool OnMapPixel(int16_t x, int16_t y) { return x >= 1 && x <= 16299 && y >= 1 && y <= 16299; }
// The range test comes first so that the cell lookup stays inside 0..254 (16299 / 64 is 254); a
// position off the map counts as outside.
bool InPlayersArea(int16_t x, int16_t y) {
  return OnMapPixel(x, y) && CellBuilding(x / 64, y / 64) == CurrentArea;
}

// Has to cover every kind AttackerKind can return for the same faction. With one missing,
// UpdateSiege could hand the house over while such an attacker is still inside.
bool IsAttacker(int16_t kind, int16_t faction) {
  switch (faction) {
    case FactionRebels: return kind == KindRebel;
    case FactionSwat: return kind == KindSwat;
    case FactionCivilians:
      return kind == KindZombie || kind == KindDog || kind == KindInfected || kind == KindZombie2 ||
             kind == KindCarl;
    default: return false;
  }
}

// Script -1 runs what PendingScript holds, so the text has to be stored before the start. The
// delay is set last, whatever the start left there.
void Say(const std::string& script) {
  PendingScript = script;
  StoryCalls.startScript(-1);
  ScriptDelay = 4;
}

// Records the doors of the area's building by side; false when it has none.
bool ScanEntrances() {
  // Wiped first, so doors found in a building scanned earlier do not count here.
  SiegeEntranceOpen.fill(0);
  if (!IsBuildingArea(CurrentArea)) return false;
  const CellRect& r = AreaRect(CurrentArea);
  // A side keeps one door: a later hit overwrites the earlier one, so top and bottom keep their
  // rightmost door, left and right their lowest. Cells off the grid are skipped.
  auto take = [](size_t side, int x, int y) {
    if (!OnGrid(x, y) || Entrance(x, y) <= 0) return;
    SiegeEntranceOpen[side] = kTrue;
    SiegeEntranceX[side] = plat::S16(x);
    SiegeEntranceY[side] = plat::S16(y);
  };
  // Top and left are read one cell outside the rectangle, bottom and right on its last row and
  // column: top 20 and bottom 30 read rows 19 and 30.
  for (int x = r.left; x <= r.right; ++x) {
    take(0, x, r.top - 1);
    take(1, x, r.bottom);
  }
  for (int y = r.top; y <= r.bottom; ++y) {
    take(2, r.left - 1, y);
    take(3, r.right, y);
  }
  for (int16_t open : SiegeEntranceOpen)
    if (open == kTrue) return true;
  return false;
}

// A side with a door: the draw as the game makes it, bounded, then the first open side.
int DrawSide() {
  // The factor 3.9 keeps the floor in 0..3: a draw of 0.5 gives 1.95, side 1. Closed sides are
  // drawn again, and the bound ends the search when no side is open.
  for (int tries = 0; tries < 64; ++tries) {
    const int k = plat::Floor(Rnd() * 3.9);
    if (SiegeEntranceOpen[static_cast<size_t>(k)] == kTrue) return k;
  }
  for (int k = 0; k < 4; ++k)
    if (SiegeEntranceOpen[static_cast<size_t>(k)] == kTrue) return k;
  return -1;
}

// Picking an attacker can also cost standing: three in ten rebels or SWAT take a point, down to 0.
// StartBuildingAssault has already turned a positive standing into -1, so this bites only if it
// has risen again during the siege.
int16_t AttackerKind(int16_t faction) {
  switch (faction) {
    case FactionRebels:
      if (Rnd() < 0.3 && RebelStanding > 0) RebelStanding = plat::S16(RebelStanding - 1);
      return KindRebel;
    case FactionSwat:
      if (Rnd() < 0.3 && SwatStanding > 0) SwatStanding = plat::S16(SwatStanding - 1);
      return KindSwat;
    case FactionCivilians: {
      // One draw serves all thresholds, so the shares are the gaps between them: 45, 40, 5, 5 and
      // 5 percent. In episode 2 the first two both give KindInfected, 85 percent together.
      const float r = Rnd();
      if (r < 0.45) return Episode == 2 ? KindInfected : KindZombie;
      if (r < 0.85) return KindInfected;
      if (r < 0.9) return KindZombie2;
      if (r < 0.95) return KindCarl;
      return KindDog;
    }
    default: return -1;
  }
}

// Computed in 32 bits and held below the 16-bit count, so a strong house's count can pass it.
int32_t SiegeQuota(int16_t strength, int16_t faction) {
  // Attackers per point of strength. The count starts at 1 and has to exceed the quota, so a
  // civilian house of strength 6 sends 300 attackers and is through at 301.
  const int32_t per = faction == FactionRebels ? 10 : faction == FactionCivilians ? 50 : 5;
  const int64_t quota = static_cast<int64_t>(per) * strength;
  return static_cast<int32_t>(quota > 32766 ? 32766 : quota);
}

// Paces the siege where SiegeQuota sets its length: no attacker is sent while this many NPCs of
// any kind are active. A rebel house of strength 6 allows 12 at once and sends 60 in all.
int32_t SiegeLimit(int16_t strength, int16_t faction) {
  if (faction == FactionRebels) return 2 * strength;
  if (faction == FactionCivilians) return 56;
  return strength;
}

}  // namespace

// Chooses the text by faction and building kind. Without a match no story is picked, but the
// script is still started and the flag for the house menu's return is still set.
void TellLeaderStory(int16_t house) {
  PendingScript = "";
  if (InHouseRange(house)) {
    const auto h = static_cast<size_t>(house);
    int kind = BuildingKindOfArea(HouseBuilding[h]);
    if (kind > 5) kind = -1;
    const Faction f = HouseFaction[h];
    // Only rebels have a fallback: in a building of no listed kind they tell the warehouse story.
    if (f == FactionRebels && kind < 0) kind = BuildingWarehouse;
    const int row = f == FactionRebels ? 0 : f == FactionCivilians ? 1 : f == FactionSwat ? 2 : -1;
    if (row >= 0 && kind >= 0) PendingScript = kStories[row][kind];
  }
  ReturnToHouseMenu = kTrue;
  StoryCalls.startScript(-1);
  ScriptDelay = 4;
}

// Arms the siege; the attackers come from later UpdateSiege calls. The doors are read from the
// area the player stands in, not from the house's building number, so the player has to be inside
// the given house.
void StartBuildingAssault(int16_t house) {
  if (!InHouseRange(house)) return;
  const auto h = static_cast<size_t>(house);
  const Faction f = HouseFaction[h];
  // A building without a door cannot be besieged: the leader still answers.
  const bool doors = ScanEntrances();
  if (doors) {
    for (size_t m = 0; m < PartyPresent.size(); ++m) {
      if (PartyPresent[m] == 0) continue;
      if (std::abs(PartyX[m] - PlayerX) > 64 && std::abs(PartyY[m] - PlayerY) > 64) {
        PartyX[m] = PlayerX;
        PartyY[m] = PlayerY;
      }
    }
    // Set together: the count marks the siege as running, and UpdateSiege takes faction, strength
    // and name from the house.
    SiegeBuilding = house;
    SiegeCount = 1;
  }
  switch (f) {
    case FactionRebels:
      PendingScript = "say/-2/Bring it on!";
      // A standing of 1 or of 50 drops straight to -1; one at 0 or below is kept.
      if (doors && RebelStanding > 0) RebelStanding = -1;
      break;
    case FactionCivilians: PendingScript = "say/-2/Defend us!"; break;
    case FactionSwat:
      PendingScript = "say/-2/Traitor!";
      if (doors && SwatStanding > 0) SwatStanding = -1;
      break;
    default: break;
  }
  StoryCalls.startScript(-1);
  ScriptDelay = 4;
}

// One step of a running siege. It does not test for a SiegeCount of 0 itself, so the caller has
// to. Past the quota it sends nobody more and waits for the last attackers to go; before that,
// every third tick sends at most one.
void UpdateSiege() {
  if (!InHouseRange(SiegeBuilding)) {
    SiegeCount = 0;
    return;
  }
  const auto h = static_cast<size_t>(SiegeBuilding);
  const int16_t s = HouseStrength[h];
  const Faction f = HouseFaction[h];
  if (SiegeCount > SiegeQuota(s, f)) {
    // Attackers who have left the player's area do not hold the takeover back.
    for (size_t i = 0; i < kNpcSlots; ++i)
      if (NpcActive[i] != 0 && IsAttacker(NpcKind[i], f) && InPlayersArea(NpcX[i], NpcY[i])) return;
    ClearNpcSlots();
    SiegeCount = 0;
    HouseControl[h] = 1;
    StoryCalls.createSurvivor(kTrue, 0, 0);
    // The name becomes part of a script, where slashes and semicolons are separators, so it goes
    // through ScriptSafeName first.
    Say("say/-1/Takeover successful!  You will now get funds from " + ScriptSafeName(HouseName[h]) + " daily.");
    return;
  }
  if (plat::Mod(AnimTick, 3) != 0) return;
  // Counted before the clean-out below, so NPCs removed in this pass still fill the limit until
  // the next one.
  int count = 0;
  for (int16_t a : NpcActive)
    if (a != 0) ++count;
  for (size_t i = 0; i < kNpcSlots; ++i)
    if (OnMapPixel(NpcX[i], NpcY[i]) && !InPlayersArea(NpcX[i], NpcY[i])) NpcActive[i] = 0;
  if (count >= SiegeLimit(s, f)) return;
  const int side = DrawSide();
  if (side < 0) return;
  const auto k = static_cast<size_t>(side);
  const int ex = SiegeEntranceX[k], ey = SiegeEntranceY[k];
  // From the door cell's centre the point moves across the wall to 4 pixels inside the building. A
  // top door at cell 10, 19 gives x 672 and y 1284, which is 20 * 64 + 4; a bottom door in row 30
  // gives y 1980, 4 short of the row's end.
  int x = ex * 64 + 32, y = ey * 64 + 32;
  switch (side) {
    case 0: y = ey * 64 + 68; break;
    case 1: y = ey * 64 + 60; break;
    case 2: x = ex * 64 + 68; break;
    default: x = ex * 64 + 60; break;
  }
  if (OnGrid(ex, ey) && DoorOpen(ex, ey) < 5) DoorOpen(ex, ey) = 5;
  // Counted before the spawn and whatever its result, so a failed spawn uses up quota too and the
  // siege still moves toward its end. The quota's cap keeps this within 16 bits.
  SiegeCount = plat::S16(SiegeCount + 1);
  const int16_t kind = AttackerKind(f);
  if (kind >= 0) StoryCalls.spawnNpc(plat::S16(x), plat::S16(y), kind, 0, 0);
}
