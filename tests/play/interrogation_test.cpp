// The interrogation of a held leader: shocks, recovery, the Menu key, his death and his
// confession with what it does to the house, the standings and the stash.
#include "platform/rt.h"
#include "skills_fixture.h"

using namespace skilltest;

namespace {

using Strings = std::vector<std::string>;

// Runs RunInterrogation frame by frame against a prepared house and reads back the global state it
// leaves. A test presses AttackHeld, runs a frame, then checks the health and will meters, the
// sites, the standings, the house tables and the recorded Calls. Both meters start at 10000, and
// either one at zero or below ends the session: health by death, will by confession. Start only
// rearms the session, while Question plays a whole one at a fixed rhythm. Because the state is
// global, tests with several cases call SetUp again between them, which also empties Calls.
struct Interrogation : SkillTest {
  void SetUp() override {
    SkillTest::SetUp();
    ClearMap();
    // House 3's building, area 9, over cells 30..40 by 30..40; the leader at (35, 35).
    for (int x = 30; x <= 40; ++x)
      for (int y = 30; y <= 40; ++y) CellBuilding(x, y) = 9;
    // Must match the number painted into the cells above, since a stash is accepted only in cells
    // of the building the player is in.
    CurrentArea = 9;
    SiteCount = 0;
    // Site 0 stands on the leader's cell. With SiteCount at 0 the next site goes into slot 1,
    // which is cleared below so that a stash from an earlier case can't pass for a new one.
    SiteX[0] = SiteY[0] = 35;
    SiteX[1] = SiteY[1] = SiteKind[1] = SiteState[1] = 0;
    HeldLeaderHouse = 3;
    HouseControl[3] = 0;
    HouseFaction[3] = FactionCivilians;
    LeaderTorsoLook[3] = 4;
    LeaderLegsLook[3] = 2;
    LeaderHeadLook[3] = 6;
    LeaderAccessory[3] = {1, 2, 3, 4};
    // Measured from the leader's row 35, the SWAT headquarters are 45 cells away and the rebel
    // ones 30, so the rebels are nearer unless a case moves them.
    SwatHqX = 35, SwatHqY = 80;
    RebelHqX = 35, RebelHqY = 5;
    SwatStanding = RebelStanding = 5;
    LeaderTaped = plat::kTrue;
    PendingScript.clear();
    ScriptDelay = 0;
    Start();
  }
  static void Start() {
    InterrogationActive = plat::kTrue;
    InterrogationHealth = InterrogationWill = 10000;
    ShockActive = 0;
  }
  // Frames until the interrogation ends, a shock every `gap` frames (the drawer's count-down of
  // the shock stood in for); the shocks given.
  static int Question(int gap, int limit = 5000) {
    int shocks = 0;
    for (int f = 0; f < limit && InterrogationActive == plat::kTrue; ++f) {
      // Counted down before the attack, because a shock that still shows swallows the key. A shock
      // sets 10, so at a gap of 10 it reaches 0 on the very frame of the next attack.
      if (ShockActive > 0) ShockActive = static_cast<int16_t>(ShockActive - 1);
      if (f % gap == 0) {
        AttackHeld = plat::kTrue;
        ++shocks;
      }
      RunInterrogation();
    }
    return shocks;
  }
};

TEST_F(Interrogation, QuickShocksKillPatientOnesBreakTheWill) {
  // A shock takes 3000 health and a frame gives 50 back, so ten frames return only 500. Health
  // after each shock runs 7000, 4500, 2000, -500: dead at the fourth, with most of the will left.
  EXPECT_EQ(Question(10), 4);
  EXPECT_LE(InterrogationHealth, 0);
  EXPECT_GT(InterrogationWill, 0);
  EXPECT_EQ(Calls, Strings{"GenerateHouseLeader 3"});
  SetUp();
  // Sixty frames return all 3000 health but only 120 of the 700 will, a net loss of 580 a round.
  // After 17 shocks the will is 9300 - 16 * 580 = 20, so it takes the 18th.
  EXPECT_EQ(Question(60), 18);
  EXPECT_GT(InterrogationHealth, 0);
  EXPECT_LE(InterrogationWill, 0);
  EXPECT_EQ(Calls, Strings{"StartScript -1"});
}

TEST_F(Interrogation, EachFrameHoldsThePlayerBeforeTheLeader) {
  PlayerX = PlayerY = 4000;
  RunInterrogation();
  // The player glides a third of the remaining way each frame instead of jumping: from 4000 toward
  // 2276 the first frame gives 3425.
  EXPECT_EQ(PlayerX, plat::Near(4000 + (35 * 64 + 36 - 4000) / 3.0));
  EXPECT_EQ(PlayerY, plat::Near(4000 + (35 * 64 + 56 - 4000) / 3.0));
  EXPECT_EQ(PlayerAngle, 270);
}

TEST_F(Interrogation, AShockZapsScreamsAndShakes) {
  struct Case { int16_t torso; int lo, hi; };
  for (Case c : {Case{4, 48, 51}, Case{16, 65, 66}}) {
    // Also clears ShockActive. Nothing in this test counts it down, so the second case's attack
    // would otherwise be swallowed by the first case's shock.
    Start();
    LeaderTorsoLook[3] = c.torso;
    RecordSounds(true);
    const uint64_t draws = plat::RndDraws();
    AttackHeld = plat::kTrue;
    RunInterrogation();
    ASSERT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(Sounds()[0], 68);
    EXPECT_GE(Sounds()[1], c.lo);
    EXPECT_LE(Sounds()[1], c.hi);
    EXPECT_EQ(plat::RndDraws(), draws + 1) << "one draw for the scream";
    EXPECT_EQ(InterrogationHealth, 7000);
    EXPECT_EQ(InterrogationWill, 9300);
    EXPECT_EQ(ScreenShake, 10);
    EXPECT_EQ(ShockActive, 10);
    EXPECT_EQ(AttackHeld, 0);
  }
  // Attack while the shock still shows is used up without one.
  AttackHeld = plat::kTrue;
  RecordSounds(true);
  RunInterrogation();
  EXPECT_EQ(AttackHeld, 0);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(InterrogationHealth, 7050);
  EXPECT_EQ(InterrogationWill, 9302);
}

TEST_F(Interrogation, MenuStopsItWithTheLeaderStillHeld) {
  MenuHeld = plat::kTrue;
  RunInterrogation();
  EXPECT_EQ(InterrogationActive, 0);
  EXPECT_EQ(MenuHeld, 0);
  EXPECT_EQ(LeaderTaped, plat::kTrue);
  EXPECT_EQ(HeldLeaderHouse, 3);
}

TEST_F(Interrogation, TheLeaderDiesAsABurningBody) {
  MissionRunning = plat::kTrue;
  Objective = ObjectiveTorture;
  // Far below the 3000 a shock costs, so one attack kills whatever the frame gives back.
  InterrogationHealth = 100;
  AttackHeld = plat::kTrue;
  RunInterrogation();
  EXPECT_EQ(InterrogationActive, 0);
  EXPECT_EQ(NpcActive[59], plat::kTrue);
  EXPECT_EQ(NpcHealth[59], 50);
  EXPECT_EQ(NpcBurn[59], 199);
  EXPECT_EQ(NpcTorsoLook[59], 4);
  EXPECT_EQ(NpcLegsLook[59], 2);
  EXPECT_EQ(NpcHeadLook[59], 6);
  EXPECT_EQ(NpcAccessory[59], (std::array<int16_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(SiteX[0], 0);
  EXPECT_EQ(SiteY[0], 0);
  EXPECT_EQ(MissionRunning, 0) << "the torture mission failed";
  // With every slot taken the body has nowhere to go.
  SetUp();
  // The odd health of 7 is a sentinel: a body written over slot 59 would change it to 50. The
  // house still gets its new leader.
  NpcActive.fill(plat::kTrue);
  NpcHealth.fill(7);
  InterrogationHealth = 100;
  AttackHeld = plat::kTrue;
  RunInterrogation();
  EXPECT_EQ(NpcHealth[59], 7);
  EXPECT_EQ(Calls, Strings{"GenerateHouseLeader 3"});
  NpcActive.fill(0);
}

TEST_F(Interrogation, TheConfessionTurnsTheHouseToTheNearerSide) {
  struct Case {
    const char* what;
    int16_t control, faction, swatHqY, rebelHqY;
    bool torture;
    int16_t factionAfter, controlAfter, swatAfter, rebelAfter;
    const char* script;
  };
  const std::string opening = "say/-2/Ok ok! I'll tell you where my hidden stash is!;say/-3/That'll do.;";
  // Faction -1 is the rebel side and 1 the SWAT side. The side the house ends up with is the one
  // whose standing falls, to -61, which is 60 below -1 and not 60 below the starting 5. In the tie
  // both headquarters are 30 cells away and the rebels win. A house with control 2 keeps its side
  // although the rebels are nearer, and the torture mission leaves both standings alone.
  const std::vector<Case> cases = {
      {"rebels nearer", 0, 0, 80, 5, false, -1, 0, 5, -61, "say/-2/The rebels will be protecting me from now on.;"},
      {"swat nearer", 0, 0, 40, 5, false, 1, 0, -61, 5, "say/-2/The SWAT team will be protecting me from now on.;"},
      {"a tie", 0, 0, 65, 5, false, -1, 0, 5, -61, "say/-2/The rebels will be protecting me from now on.;"},
      {"taken by force", 1, 1, 40, 5, false, 1, 0, -61, 5,
       "say/-2/I'm not working for you anymore!;say/-2/The SWAT team will be protecting me from now on.;"},
      {"a swat house", 2, 1, 80, 5, false, 1, 2, -61, 5, ""},
      {"torture", 0, -1, 80, 5, true, 0, 0, 5, 5, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    HouseControl[3] = c.control;
    HouseFaction[3] = c.faction;
    SwatHqY = c.swatHqY;
    RebelHqY = c.rebelHqY;
    if (c.torture) {
      MissionRunning = plat::kTrue;
      Objective = ObjectiveTorture;
    }
    // Less than the 700 a shock takes, so a single attack brings the confession.
    InterrogationWill = 500;
    AttackHeld = plat::kTrue;
    RunInterrogation();
    EXPECT_EQ(InterrogationActive, 0) << c.what;
    EXPECT_EQ(LeaderTaped, 0) << c.what;
    EXPECT_EQ(HouseFaction[3], c.factionAfter) << c.what;
    EXPECT_EQ(HouseControl[3], c.controlAfter) << c.what;
    EXPECT_EQ(SwatStanding, c.swatAfter) << c.what;
    EXPECT_EQ(RebelStanding, c.rebelAfter) << c.what;
    EXPECT_EQ(PendingScript, opening + c.script) << c.what;
    EXPECT_EQ(ScriptDelay, 4) << c.what;
    EXPECT_EQ(Calls, Strings{"StartScript -1"}) << c.what;
    MissionRunning = 0;
  }
  // A standing already low falls by 60 more, held at the 16-bit floor.
  SetUp();
  // 60 less would be -32810, which doesn't fit 16 bits and would wrap to a large positive
  // standing.
  RebelStanding = -32750;
  InterrogationWill = 500;
  AttackHeld = plat::kTrue;
  RunInterrogation();
  EXPECT_EQ(RebelStanding, -32768);
}

TEST_F(Interrogation, TheStashLiesInTheBuildingOffTheLeadersRowAndColumn) {
  // The place is drawn at random, so several seeds are tried to catch a rule that holds only by
  // luck.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SetUp();
    plat::SeedRnd(seed);
    InterrogationWill = 1;
    AttackHeld = plat::kTrue;
    RunInterrogation();
    ASSERT_EQ(SiteCount, 1);
    EXPECT_NE(SiteX[1], 35);
    EXPECT_NE(SiteY[1], 35);
    EXPECT_EQ(CellBuilding(SiteX[1], SiteY[1]), 9);
    EXPECT_EQ(SiteKind[1], 5);
    EXPECT_EQ(SiteState[1], 2);
  }
}

TEST_F(Interrogation, AStashWithFewPlacesIsFoundAfterTwoHundredTries) {
  ClearMap();
  CellBuilding(45, 45) = 9;  // the only cell of the building that passes, at the far corner
  CellBuilding(45, 35) = 9;  // in the leader's row
  const uint64_t draws = plat::RndDraws();
  InterrogationWill = 1;
  AttackHeld = plat::kTrue;
  RunInterrogation();
  // The exact count shows that the random tries stop at 200 and that whatever finds the cell
  // afterwards draws nothing more.
  EXPECT_EQ(plat::RndDraws() - draws, 1u + 800u) << "the scream, then 200 tries of four draws";
  EXPECT_EQ(SiteCount, 1);
  EXPECT_EQ(SiteX[1], 45);
  EXPECT_EQ(SiteY[1], 45);
  // No passing cell: no stash, the confession still runs.
  SetUp();
  ClearMap();
  InterrogationWill = 1;
  AttackHeld = plat::kTrue;
  RunInterrogation();
  EXPECT_EQ(SiteCount, 0);
  EXPECT_EQ(SiteKind[1], 0);
  EXPECT_EQ(Calls, Strings{"StartScript -1"});
}

TEST_F(Interrogation, AMarkerThatNamesNoHouseTouchesNoHouseTable) {
  // These markers are no valid index into the house tables, so looks, faction and leader must be
  // neither read nor written for them.
  for (int16_t marker : {100, 103, 105}) {
    SetUp();
    HeldLeaderHouse = marker;
    RecordSounds(true);
    AttackHeld = plat::kTrue;
    RunInterrogation();
    EXPECT_EQ(Sounds(), std::vector<int>{68}) << "no scream";
    InterrogationHealth = 10;
    AttackHeld = plat::kTrue;
    // The first attack left it at 10, which would swallow this one and keep the leader alive.
    ShockActive = 0;
    RunInterrogation();
    EXPECT_EQ(InterrogationActive, 0);
    EXPECT_TRUE(Calls.empty()) << "no new leader";
    EXPECT_EQ(NpcActive[59], 0) << "no body";
    EXPECT_EQ(SiteX[0], 35);
    // The confession: the opening lines and the stash only.
    Start();
    InterrogationWill = 1;
    AttackHeld = plat::kTrue;
    RunInterrogation();
    EXPECT_EQ(PendingScript, "say/-2/Ok ok! I'll tell you where my hidden stash is!;say/-3/That'll do.;");
    EXPECT_EQ(SwatStanding, 5);
    EXPECT_EQ(RebelStanding, 5);
    EXPECT_EQ(SiteCount, 1);
  }
}

}  // namespace
