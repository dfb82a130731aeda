/*
 * Plays out attacks on a survivors' house, and the leaders' stories, on a small hand-made map by
 * calling the story code and reading back its global state. StartBuildingAssault records the
 * house's doors and starts the count at 1; UpdateSiege then sends an attacker, waits or ends the
 * siege, depending on that count, the frame number and the NPC slots. Spawns and scripts go to the
 * recorder Rec, and a recorded spawn fills no NPC slot, so the tests set up the crowd themselves
 * between calls. Where a random choice matters, ScriptRnd supplies the draws in the order the code
 * takes them.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/rt.h"
#include "story/houses.h"
#include "story/missions.h"
#include "story_fixture.h"

namespace {

// The siege state is global and outlives a test. CleanWorld leaves SiegeBuilding and
// SiegeEntranceOpen alone, so a test that skips StartBuildingAssault has to set what it needs of
// them itself.
class Siege : public ::testing::Test {
 protected:
  void SetUp() override {
    CleanWorld();
    // House 0 in building 20 (cells 10..19, 10..17), one door on each side.
    MakeBuilding(20, 10, 10, 19, 17);
    HouseBuilding[0] = 20;
    // Slash and semicolon also separate the fields and commands of a script, so this name shows
    // whether they are stripped: the takeover message must read "Marta".
    HouseName[0] = "Ma/rta;";
    Entrance(12, 9) = 18;   // top, row top - 1
    Entrance(15, 9) = 18;   // a second top door: the last found is kept
    Entrance(14, 17) = 18;  // bottom, row bottom
    Entrance(9, 13) = 18;   // left, column left - 1
    Entrance(19, 12) = 18;  // right, column right
    // CleanWorld puts the player on the street. The removal of outsiders and the win are both
    // judged by the area he stands in, so he has to be inside building 20.
    StandIn(20, 14, 14);
  }
  void TearDown() override { LeaveCleanWorld(); }
  // n active NPCs standing inside the player's area.
  static void Crowd(int n, int16_t kind = KindCivilian) {
    // Slots left from an earlier, larger crowd would otherwise stay active and be counted too.
    NpcActive.fill(0);
    for (int i = 0; i < n; ++i) {
      NpcActive[static_cast<size_t>(i)] = plat::kTrue;
      NpcKind[static_cast<size_t>(i)] = kind;
      // Pixel 960 is cell 15 on both axes, inside building 20, so UpdateSiege does not remove
      // these NPCs as outsiders.
      NpcX[static_cast<size_t>(i)] = 15 * 64;
      NpcY[static_cast<size_t>(i)] = 15 * 64;
    }
  }
};

}  // namespace

TEST_F(Siege, TheAssaultRecordsTheDoorsGathersThePartyAndTaunts) {
  struct Case {
    Faction f;
    const char* taunt;
    int16_t swatAfter, rebelAfter;
  };
  // Attacking a rebel or SWAT house turns a standing of 5 with that faction into -1 and leaves the
  // other at 5. Attacking civilians costs neither.
  for (const Case& c : {Case{FactionRebels, "say/-2/Bring it on!", 5, -1}, Case{FactionCivilians, "say/-2/Defend us!", 5, 5},
                        Case{FactionSwat, "say/-2/Traitor!", -1, 5}}) {
    HouseFaction[0] = c.f;
    SwatStanding = RebelStanding = 5;
    PartyPresent = {-1, -1, -1, 0};
    PartyX = {static_cast<int16_t>(PlayerX + 65), static_cast<int16_t>(PlayerX + 65), 0, 0};
    PartyY = {static_cast<int16_t>(PlayerY + 65), static_cast<int16_t>(PlayerY + 10), 0, 0};
    Rec = Recorded{};
    StartBuildingAssault(0);
    // This is the house's index, 0, and not its building number, 20.
    EXPECT_EQ(SiegeBuilding, 0);
    EXPECT_EQ(SiegeCount, 1);
    // The four slots stand for top, bottom, left and right, and -1 marks a side with a door.
    EXPECT_EQ(SiegeEntranceOpen, (std::array<int16_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(SiegeEntranceX, (std::array<int16_t, 4>{15, 14, 9, 19}));
    EXPECT_EQ(SiegeEntranceY, (std::array<int16_t, 4>{9, 17, 13, 12}));
    EXPECT_EQ(PartyX[0], PlayerX) << "beyond 64 pixels on both axes";
    EXPECT_EQ(PartyY[0], PlayerY);
    EXPECT_EQ(PartyY[1], PlayerY + 10) << "near on one axis: stays";
    EXPECT_EQ(Rec.scripts, std::vector<std::string>{c.taunt});
    EXPECT_EQ(ScriptDelay, 4);
    EXPECT_EQ(SwatStanding, c.swatAfter);
    EXPECT_EQ(RebelStanding, c.rebelAfter);
  }
  // A negative standing is left as it is.
  HouseFaction[0] = FactionRebels;
  RebelStanding = -7;
  StartBuildingAssault(0);
  EXPECT_EQ(RebelStanding, -7);
}

TEST_F(Siege, ABuildingWithoutADoorIsNotBesiegedButTheLeaderStillAnswers) {
  Entrance.Fill(0);
  // A building on the map's top edge: its top door row would be -1.
  MakeBuilding(21, 30, 0, 35, 5);
  HouseBuilding[1] = 21;
  HouseFaction[1] = FactionSwat;
  StandIn(21, 32, 2);
  PartyPresent = {-1, 0, 0, 0};
  // At (0, 0) the member is more than 64 pixels from the player at (2080, 160) on both axes, so a
  // siege that began would move him.
  PartyX[0] = PartyY[0] = 0;
  StartBuildingAssault(1);
  EXPECT_EQ(SiegeCount, 0);
  EXPECT_EQ(SwatStanding, 5);
  EXPECT_EQ(PartyX[0], 0) << "nobody gathers";
  EXPECT_EQ(Rec.scripts, std::vector<std::string>{"say/-2/Traitor!"});
}

TEST_F(Siege, QuotasAndLimitsByFaction) {
  struct Case {
    Faction f;
    int16_t strength;
    int quota, limit;
  };
  // The quota is the strength times 50 for civilians, 10 for rebels and 5 for SWAT: 11 gives 550,
  // 7 gives 70 and 7 gives 35. The limit on NPCs present is twice the strength for rebels and
  // equal to it for SWAT.
  for (const Case& c : {Case{FactionCivilians, 11, 550, 56}, Case{FactionRebels, 7, 70, 14}, Case{FactionSwat, 7, 35, 7}}) {
    HouseFaction[0] = c.f;
    HouseStrength[0] = c.strength;
    SiegeBuilding = 0;
    SiegeEntranceOpen = {-1, -1, -1, -1};
    // Below the limit at the quota: one more is sent.
    Crowd(c.limit - 1);
    SiegeCount = static_cast<int16_t>(c.quota);
    Rec.spawns.clear();
    UpdateSiege();
    EXPECT_EQ(Rec.spawns.size(), 1u) << c.f;
    EXPECT_EQ(SiegeCount, c.quota + 1) << c.f;
    // At the limit: none.
    Crowd(c.limit);
    SiegeCount = 5;
    Rec.spawns.clear();
    UpdateSiege();
    EXPECT_TRUE(Rec.spawns.empty()) << c.f;
    EXPECT_EQ(SiegeCount, 5);
    // Past the quota with an attacker in the area: the siege waits.
    const int16_t attacker = c.f == FactionRebels ? KindRebel : c.f == FactionSwat ? KindSwat : KindCarl;
    Crowd(1, attacker);
    SiegeCount = static_cast<int16_t>(c.quota + 1);
    UpdateSiege();
    EXPECT_EQ(SiegeCount, c.quota + 1) << c.f;
    EXPECT_EQ(HouseControl[0], 0);
  }
}

TEST_F(Siege, AttackersComeOnlyEveryThirdFrameAndOutsidersAreRemoved) {
  HouseFaction[0] = FactionSwat;
  HouseStrength[0] = 3;
  SiegeBuilding = 0;
  SiegeCount = 1;
  SiegeEntranceOpen = {-1, -1, -1, -1};
  for (int16_t tick : {1, 2, 4, 5}) {
    AnimTick = tick;
    UpdateSiege();
  }
  EXPECT_TRUE(Rec.spawns.empty());
  // Four slots, two of them on the street: counted before they are removed, so they pass the
  // limit of a strength-3 SWAT house.
  Crowd(3);
  NpcX[1] = NpcY[1] = 40 * 64;
  NpcX[2] = NpcY[2] = 30 * 64;
  NpcActive[5] = plat::kTrue, NpcX[5] = 0, NpcY[5] = 100;  // off the map's pixel range: kept
  AnimTick = 3;
  UpdateSiege();
  EXPECT_TRUE(Rec.spawns.empty());
  EXPECT_EQ(NpcActive[0], plat::kTrue);
  EXPECT_EQ(NpcActive[1], 0);
  EXPECT_EQ(NpcActive[2], 0);
  EXPECT_EQ(NpcActive[5], plat::kTrue);
  // The tick is still 3, so this call may send again. Slots 0 and 5 remain active, 2 against a
  // limit of 3.
  UpdateSiege();
  EXPECT_EQ(Rec.spawns.size(), 1u) << "two left: one more is sent";
}

TEST_F(Siege, AttackersEnterJustInsideADrawnDoorThatOpens) {
  HouseFaction[0] = FactionSwat;
  HouseStrength[0] = 5;
  SiegeBuilding = 0;
  StartBuildingAssault(0);
  // A door already at 9 keeps its value, while one at 0 is set to 5 when an attacker comes
  // through.
  DoorOpen(19, 12) = 9;
  struct Case {
    float draw;
    Spawn at;
    int ex, ey, door;
  };
  // The first draw times four gives the side: 0.3 makes 1.2, so side 1, the bottom. The attacker
  // appears 4 pixels inside the wall. For the top door that is 9 * 64 + 68 = 644, where row 10
  // starts at 640; for the bottom one it is 17 * 64 + 60 = 1148, where row 17 ends at 1152.
  for (const Case& c : {Case{0.0f, {15 * 64 + 32, 9 * 64 + 68, KindSwat}, 15, 9, 5},
                        Case{0.3f, {14 * 64 + 32, 17 * 64 + 60, KindSwat}, 14, 17, 5},
                        Case{0.6f, {9 * 64 + 68, 13 * 64 + 32, KindSwat}, 9, 13, 5},
                        Case{0.9f, {19 * 64 + 60, 12 * 64 + 32, KindSwat}, 19, 12, 9}}) {
    Rec.spawns.clear();
    NpcActive.fill(0);
    plat::ScriptRnd({c.draw, 0.9f});
    UpdateSiege();
    ASSERT_EQ(Rec.spawns.size(), 1u);
    EXPECT_EQ(Rec.spawns[0], c.at) << c.draw;
    EXPECT_EQ(DoorOpen(c.ex, c.ey), c.door) << c.draw;
  }
  // One open side only: 64 draws miss it, then the first open side is taken.
  SiegeEntranceOpen = {0, 0, 0, -1};
  Rec.spawns.clear();
  // Side 0 is shut here, so a draw of 0.0 is a miss. The 0.9 behind the misses has to be used up
  // as well, which the ScriptedRndLeft check confirms.
  std::vector<float> misses(64, 0.0f);
  misses.push_back(0.9f);
  plat::ScriptRnd(misses);
  UpdateSiege();
  ASSERT_EQ(Rec.spawns.size(), 1u);
  EXPECT_EQ(Rec.spawns[0].x, 19 * 64 + 60);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
}

TEST_F(Siege, AttackerKindsAndStandingDrops) {
  SiegeBuilding = 0;
  // With the top side open, the first draw of 0.0 settles the door at once, and the second number
  // is left to decide the kind or the drop in standing.
  SiegeEntranceOpen = {-1, 0, 0, 0};
  struct Case {
    Faction f;
    int16_t episode;
    float draw;
    int kind;
  };
  // For a civilian house the draw picks the kind: 0.44 gives a zombie, or an infected in episode
  // 2, and values just past 0.45, 0.9 and 0.95 give KindInfected, KindCarl and KindDog. Rebel and
  // SWAT houses send their own kind.
  for (const Case& c : {Case{FactionCivilians, 0, 0.44f, KindZombie}, Case{FactionCivilians, 2, 0.44f, KindInfected},
                        Case{FactionCivilians, 0, 0.4501f, KindInfected}, Case{FactionCivilians, 0, 0.85f, KindZombie2},
                        Case{FactionCivilians, 0, 0.9001f, KindCarl}, Case{FactionCivilians, 0, 0.9501f, KindDog},
                        Case{FactionRebels, 0, 0.9f, KindRebel}, Case{FactionSwat, 0, 0.9f, KindSwat}}) {
    HouseFaction[0] = c.f;
    Episode = c.episode;
    SiegeCount = 1;
    NpcActive.fill(0);
    Rec.spawns.clear();
    plat::ScriptRnd({0.0f, c.draw});
    UpdateSiege();
    ASSERT_EQ(Rec.spawns.size(), 1u);
    EXPECT_EQ(Rec.spawns[0].kind, c.kind) << c.f << " " << c.draw;
    EXPECT_EQ(Rec.calls.back(), "SpawnNpc 0 0");
  }
  // A defender lowers a positive standing with chance 0.3, never below 0 by itself.
  HouseFaction[0] = FactionRebels;
  struct Drop {
    int16_t before;
    float draw;
    int16_t after;
  };
  // 0.29 is under the chance and takes 3 down to 2, while 0.3f lies slightly above 0.3 and leaves
  // it. At 0 and -1 even a draw of 0.0 changes nothing.
  for (const Drop& d : {Drop{3, 0.29f, 2}, Drop{3, 0.3f, 3}, Drop{0, 0.0f, 0}, Drop{-1, 0.0f, -1}}) {
    RebelStanding = d.before;
    NpcActive.fill(0);
    plat::ScriptRnd({0.0f, d.draw});
    UpdateSiege();
    EXPECT_EQ(RebelStanding, d.after) << d.before << " " << d.draw;
  }
  // A faction value off the list sends nobody but still counts.
  HouseFaction[0] = 4;
  SiegeCount = 1;
  Rec.spawns.clear();
  // The count has to rise even when nobody is sent, or it would never pass the quota and the siege
  // could not end.
  UpdateSiege();
  EXPECT_TRUE(Rec.spawns.empty());
  EXPECT_EQ(SiegeCount, 2);
}

TEST_F(Siege, TheSiegeIsWonOnceNoAttackerStandsInThePlayersArea) {
  HouseFaction[0] = FactionRebels;
  HouseStrength[0] = 2;
  SiegeBuilding = 0;
  // Strength 2 gives a rebel house a quota of 20, so 21 is the first count at which the siege can
  // be won.
  SiegeCount = 21;
  // A rebel out on the street and a civilian bystander inside do not hold the house.
  Crowd(2, KindCivilian);
  NpcKind[1] = KindRebel;
  NpcX[1] = NpcY[1] = 40 * 64;
  UpdateSiege();
  EXPECT_EQ(SiegeCount, 0);
  EXPECT_EQ(HouseControl[0], 1);
  // Winning empties the slots of the civilian inside and the rebel on the street alike.
  for (int16_t a : NpcActive) EXPECT_EQ(a, 0);
  // The survivor has to be created before the message script starts.
  EXPECT_EQ(Rec.calls.front(), "CreateSurvivor -1 0 0");
  EXPECT_EQ(Rec.scripts,
            std::vector<std::string>{"say/-1/Takeover successful!  You will now get funds from Marta daily."});
  EXPECT_EQ(ScriptDelay, 4);
}

TEST_F(Siege, AHouseOffTheTableEndsTheSiegeAndStrongQuotasStayBelowTheCountsRange) {
  // SiegeBuilding indexes the house tables, and 40 lies past their end. The siege is dropped
  // without a call to a neighbour.
  SiegeBuilding = 40;
  SiegeCount = 3;
  UpdateSiege();
  EXPECT_EQ(SiegeCount, 0);
  EXPECT_TRUE(Rec.calls.empty());

  // 50 x 700 would pass any 16-bit count: the quota stops at 32766, which the count can pass.
  SiegeBuilding = 0;
  HouseFaction[0] = FactionCivilians;
  HouseStrength[0] = 700;
  SiegeEntranceOpen = {-1, 0, 0, 0};
  // This count equals the capped quota and is not yet past it, so one more attacker goes out and
  // the count reaches 32767. The next update finds it past the quota and the area empty.
  SiegeCount = 32766;
  NpcActive.fill(0);
  UpdateSiege();
  EXPECT_EQ(SiegeCount, 32767);
  UpdateSiege();
  EXPECT_EQ(SiegeCount, 0) << "the last attacker sent, nobody in the area: won";
  EXPECT_EQ(HouseControl[0], 1);
}

// ---- Leader stories -------------------------------------------------------------------------

TEST_F(Siege, LeadersTellTheStoryOfTheirFactionAndBuilding) {
  std::set<std::string> stories;
  for (Faction f : {FactionRebels, FactionCivilians, FactionSwat})
    for (int16_t kind = 0; kind <= 5; ++kind) {
      // The house names its building by area number, which must be converted before it can index
      // BuildingKind.
      BuildingKind[BuildingOf(AreaId(20))] = kind;
      HouseFaction[0] = f;
      Rec = Recorded{};
      ReturnToHouseMenu = 0;
      TellLeaderStory(0);
      ASSERT_EQ(Rec.scripts.size(), 1u);
      EXPECT_EQ(Rec.scripts[0].rfind("say/-2/", 0), 0u) << f << " " << kind;
      stories.insert(Rec.scripts[0]);
      EXPECT_EQ(ReturnToHouseMenu, -1);
      EXPECT_EQ(Rec.calls, std::vector<std::string>{"StartScript -1"});
      EXPECT_EQ(ScriptDelay, 4);
    }
  // Three factions times six building kinds: 18 entries in the set mean that no two share a text.
  EXPECT_EQ(stories.size(), 18u);
  // Spacing and endings as written.
  BuildingKind[BuildingOf(AreaId(20))] = BuildingBar;
  HouseFaction[0] = FactionSwat;
  TellLeaderStory(0);
  // The SWAT text ends in a semicolon and the civilian one below does not. Both are compared
  // whole, so adding or trimming a separator fails here.
  EXPECT_EQ(PendingScript,
            "say/-2/I shouldn't be here, I'm straight out of military prison!;say/-2/They told us that if we did one "
            "mission for them we'd get full pardon and reinstatement.;say/-2/This was two weeks ago.  Its pretty "
            "obvious that command sent us here to die.;");
  HouseFaction[0] = FactionCivilians;
  TellLeaderStory(0);
  EXPECT_EQ(PendingScript,
            "say/-2/I was a bartender here for just a couple months before the whole city got messed up.;say/-2/I'd "
            "been surviving on buffalo wings and beer for weeks, when people started showing up to trade things.");
}

TEST_F(Siege, AKindOffTheListTellsTheRebelWarehouseStoryOrNothing) {
  BuildingKind[BuildingOf(AreaId(20))] = BuildingWarehouse;
  HouseFaction[0] = FactionRebels;
  TellLeaderStory(0);
  // Kept as a copy, because the calls below overwrite PendingScript.
  const std::string warehouse = PendingScript;
  struct Case {
    int16_t building;  // the house's building: 20 of kind 7, 1 below the tables, 700 beyond them
    Faction f;
    bool told;
  };
  BuildingKind[BuildingOf(AreaId(20))] = 7;
  for (const Case& c : {Case{20, FactionRebels, true}, Case{20, FactionCivilians, false}, Case{20, FactionSwat, false},
                        Case{1, FactionRebels, true}, Case{700, FactionRebels, true}, Case{1, FactionSwat, false},
                        Case{20, 3, false}}) {
    HouseBuilding[0] = c.building;
    HouseFaction[0] = c.f;
    // Starting from "old" shows that a leader without a story empties the script instead of
    // leaving the previous one to be played again.
    PendingScript = "old";
    TellLeaderStory(0);
    EXPECT_EQ(PendingScript, c.told ? warehouse : "") << c.building << " " << c.f;
  }
}
