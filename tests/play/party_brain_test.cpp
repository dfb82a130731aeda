// The party's brain: moving up, the threat scan and the shared target, combat modes, quiet mode,
// destinations and the trail, turning, running dry, the blocked walk, the infection and the
// quota marker.
#include "party_fixture.h"

namespace {

using namespace partytest;

class PartyBrain : public ::testing::Test {
 protected:
  void SetUp() override { OpenStreet(); }
};

TEST_F(PartyBrain, AMemberFarBehindIsMovedUpOnlyToAFreeSpotInSight) {
  // The player faces east: the spot lies 400 px to his west (the sine of 3.14 radians puts it a
  // pixel low), at (3728, 4129), cell (58, 64).
  struct Case {
    int16_t distance;
    int what;  // 0 free, 1 an object in the spot's cell, 2 a wall between
    bool moved;
  };
  for (const Case c : {Case{601, 0, true}, Case{600, 0, false}, Case{601, 1, false}, Case{601, 2, false}}) {
    OpenStreet();
    Member(0, static_cast<int16_t>(4128 + c.distance), 4128);
    if (c.what == 1) CellObject(58, 64, 1) = 3;
    if (c.what == 2) WallEast(60, 60, 68);
    UpdatePartyTalk();
    EXPECT_EQ(PartyX[0] == 3728 && PartyY[0] == 4129, c.moved) << c.distance << " " << c.what;
  }
}

TEST_F(PartyBrain, MembersShareTheNearestTargetInSlotOrder) {
  Member(0, 4000, 4000);
  Member(1, 4400, 4000);
  Npc(7, 4100, 4000);  // 100 px from member 0, 300 from member 1
  Npc(9, 4400, 4250);  // 250 px from member 1
  UpdatePartyTalk();
  EXPECT_EQ(PartyTarget[0], 7);
  EXPECT_EQ(PartyTarget[1], 7) << "the best distance is already 100";
  EXPECT_EQ(PartyCombat[0], 1);
  EXPECT_EQ(PartyCombat[1], 1);
  EXPECT_EQ(PartyReactionTimer[0], PartyReaction[0]);
}

TEST_F(PartyBrain, TwentyOneEnemiesMakeAMemberOfCourage20HoldBack) {
  Member(0, 4100, 4100);
  PartyCourage[0] = 20;
  for (size_t n = 0; n < 21; ++n) Npc(n, static_cast<int16_t>(3900 + 8 * n), 4300);
  UpdatePartyTalk();
  EXPECT_EQ(PartyCombat[0], 2);
  EXPECT_EQ(PartyState[0], PartyStateBack);
  // Once they are 300 px off he stands.
  for (size_t n = 0; n < 21; ++n) NpcY[n] = 4100 + 300, NpcX[n] = 4100;
  UpdatePartyTalk();
  EXPECT_EQ(PartyCombat[0], 2);
  EXPECT_EQ(PartyState[0], PartyStateStand);
  // With 20 he fights.
  NpcActive[20] = 0;
  for (size_t n = 0; n < 20; ++n) NpcY[n] = 4300;
  UpdatePartyTalk();
  EXPECT_EQ(PartyCombat[0], 1);
}

TEST_F(PartyBrain, FriendsCiviliansAndEnemiesLeftBehindAreIgnored) {
  struct Case {
    const char* what;
    int16_t kind, swat, rebel;
    int16_t pose;  // the player's
    bool targeted;
  };
  const Case cases[] = {
      {"zombie", KindZombie, 5, 5, 0, true},
      {"civilian", KindCivilian, -5, -5, 0, false},
      {"friendly SWAT", KindSwat, 0, -5, 0, false},
      {"hostile SWAT", KindSwat, -1, 5, 0, true},
      {"friendly rebel", KindRebel, -5, 0, 0, false},
      {"hostile rebel", KindRebel, 5, -1, 0, true},
      {"zombie behind a moving player", KindZombie, 5, 5, 1, false},
  };
  for (const Case& c : cases) {
    OpenStreet();
    // The member trails the player by 150 px; the NPC stands behind the member.
    PlayerX = 4300;
    Member(0, 4150, 4128);
    Npc(3, 4000, 4128, c.kind);
    SwatStanding = c.swat;
    RebelStanding = c.rebel;
    PlayerPose = c.pose;
    UpdatePartyTalk();
    EXPECT_EQ(PartyCombat[0] != 0, c.targeted) << c.what;
  }
}

TEST_F(PartyBrain, ATurnedMemberInSlots60To63FrightensTheParty) {
  struct Case {
    int16_t courage;
    float draw;
    int16_t combat;
  };
  for (const Case c : {Case{20, 0.95f, 2}, Case{50, 0.5f, 2}, Case{50, 0.95f, 1}}) {
    OpenStreet();
    Member(0, 4100, 4100);
    PartyCourage[0] = static_cast<int16_t>(c.courage);
    Npc(61, 4200, 4100, KindInfected);
    plat::ScriptRnd({c.draw});
    UpdatePartyTalk();
    EXPECT_EQ(PartyCombat[0], c.combat) << c.courage << " " << c.draw;
    if (c.courage < 30) EXPECT_EQ(plat::ScriptedRndLeft(), 1u) << "no draw below courage 30";
  }
}

TEST_F(PartyBrain, AdvanceAttackOrStepBackByRange) {
  struct Case {
    int16_t weapon, distance, courage;
    int16_t state;
    bool attacks;
  };
  // Handgun range 250: walk beyond 187.5, fire within 225, step back within 125 when afraid.
  const Case cases[] = {
      {WeaponHandgun, 240, 40, PartyStateWalk, false},
      {WeaponHandgun, 220, 40, PartyStateWalk, true},
      {WeaponHandgun, 100, 40, PartyStateStand, true},
      {WeaponHandgun, 100, 2, PartyStateBack, true},
      // The knife (range 45) steps back close in however bold its holder.
      {WeaponKnife, 20, 90, PartyStateBack, true},
      {WeaponKnife, 30, 90, PartyStateStand, true},
  };
  for (const Case& c : cases) {
    OpenStreet();
    Member(0, 4100, 4100, c.weapon);
    PartyCourage[0] = c.courage;
    PartyAngle[0] = 0;
    Npc(4, static_cast<int16_t>(4100 + c.distance), 4100);
    UpdatePartyTalk();
    EXPECT_EQ(PartyState[0], c.state) << c.weapon << " at " << c.distance;
    EXPECT_EQ(PartyAttackPose[0] > 0, c.attacks) << c.weapon << " at " << c.distance;
  }
  // The hesitation counts down first.
  OpenStreet();
  Member(0, 4100, 4100);
  PartyReaction[0] = 3;
  Npc(4, 4200, 4100);
  for (int f = 0; f < 3; ++f) {
    UpdatePartyTalk();
    EXPECT_EQ(PartyAttackPose[0], 0) << f;
  }
  UpdatePartyTalk();
  EXPECT_GT(PartyAttackPose[0], 0);
}

TEST_F(PartyBrain, AMemberWithoutALineOfFireHoldsHisShot) {
  // Member 0 sees the zombie; member 1 shares it from behind a wall.
  Member(0, 4100, 4000);
  Member(1, 4100, 4200);
  Npc(4, 4200, 4000);
  WallSouth(63, 66, 63);  // between rows 63 and 64, across both members' columns
  ASSERT_EQ(TraceShot(4100, 4200, 4200, 4000, plat::kTrue, 0, 0), 0);
  UpdatePartyTalk();
  EXPECT_EQ(PartyTarget[1], 4);
  EXPECT_EQ(PartyCombat[1], 1);
  EXPECT_GT(PartyAttackPose[0], 0);
  EXPECT_EQ(PartyAttackPose[1], 0);
}

TEST_F(PartyBrain, QuietModeSilencesTheHandgunAndHoldsLoudGunsBack) {
  Member(0, 4100, 4100, WeaponHandgun);
  Member(1, 4150, 4100, WeaponShotgun);
  Member(2, 4100, 4150, WeaponFlamethrower);
  QuietMode = plat::kTrue;
  UpdatePartyTalk();
  EXPECT_EQ(PartyWeapon[0], WeaponSilencer);
  EXPECT_EQ(PartyCombat[1], 2) << "even with no enemy";
  EXPECT_EQ(PartyCombat[2], 0);
  Npc(4, 4250, 4100);
  UpdatePartyTalk();
  EXPECT_EQ(PartyCombat[0], 1) << "the Silencer fights";
  EXPECT_EQ(PartyCombat[1], 2);
  QuietMode = 0;
  UpdatePartyTalk();
  EXPECT_EQ(PartyWeapon[0], WeaponHandgun);
  EXPECT_EQ(PartyFireSound[0], 1);
}

TEST_F(PartyBrain, FollowersWalkToTheirSpotsAndBesideAMovingPlayer) {
  struct Case {
    int16_t pose, offset;  // the player's pose; the member's distance from his point
    int16_t state, timer;  // before
    int16_t after;
  };
  const Case cases[] = {
      {0, 8, PartyStateWalk, 11, PartyStateStand},  // within 10 of the spot: stop
      {0, 12, PartyStateWalk, 11, PartyStateWalk},
      {0, 8, PartyStateWalk, 10, PartyStateWalk},   // walked too briefly to stop
      {0, 12, PartyStateStand, 0, PartyStateWalk},
      {0, 8, PartyStateStand, 0, PartyStateStand},
      {1, 1, PartyStateWalk, 11, PartyStateWalk},   // beside a moving player: only at 0
      {1, 0, PartyStateWalk, 11, PartyStateStand},
      {0, 8, PartyStateBack, 0, PartyStateStand},
  };
  for (const Case& c : cases) {
    OpenStreet();
    PlayerPose = c.pose;
    // Member 2's point beside a player facing east lies at 90 + 45 * 2 = 180 degrees: 50 px west.
    const int16_t px = c.pose == 0 ? 4160 : 4078, py = 4128;
    Member(2, static_cast<int16_t>(px + c.offset), py);
    FormationX[2] = px;
    FormationY[2] = py;
    PartyState[2] = c.state;
    PartyStateTimer[2] = c.timer;
    UpdatePartyTalk();
    EXPECT_EQ(PartyState[2], c.after) << c.pose << " " << c.offset << " " << c.state;
    if (c.state == PartyStateStand && c.after == PartyStateWalk) EXPECT_EQ(PartyStateTimer[2], 1);
  }
}

TEST_F(PartyBrain, PastAWallTheTrailLeadsTheWay) {
  // A wall on the east edge of column 63, rows 60..70; the player east of it.
  WallEast(63, 60, 70);
  PlayerX = 4300;
  PlayerY = 4128;
  PlayerPose = 1;
  Member(0, 4080, 4128);
  int16_t x = 0, y = 0;
  // No trail point in sight: the player's position stays the goal.
  PartyDestination(0, x, y);
  EXPECT_EQ(x, 4300);
  TrailX[10] = 3950, TrailY[10] = 4400;  // in sight
  TrailX[15] = 3000, TrailY[15] = 4128;
  PartyDestination(0, x, y);
  EXPECT_EQ(x, 3950);
  EXPECT_EQ(y, 4400);
  // The first point in sight is 5, and the wall lies between it and point 4, which lie farther
  // apart than the member stands from either: point 4 it is.
  TrailX[5] = 3950, TrailY[5] = 4128;
  TrailX[4] = 4250, TrailY[4] = 4128;
  PartyDestination(0, x, y);
  EXPECT_EQ(x, 4250);
  // Point 4 on this side of the wall: point 5.
  TrailX[4] = 3990;
  PartyDestination(0, x, y);
  EXPECT_EQ(x, 3950);
  WallEast(62, 60, 70);
  PartyDestination(0, x, y);
  EXPECT_EQ(x, 4300) << "the new wall hides point 5 too: the player again";
}

TEST_F(PartyBrain, TurningTakesAQuarterOfABigTurnAndOneDegreeOfASmallOne) {
  // The goal lies due east; the turn e toward it is 180 - angle, kept in -180..179.
  struct Case {
    int16_t angle, after;
  };
  for (const Case c : {Case{329, 336}, Case{358, 359}, Case{359, 359}, Case{31, 24}, Case{2, 1}, Case{1, 1},
                       Case{0, 0}, Case{90, 68}}) {
    OpenStreet();
    Member(0, 4100, 4100);
    FormationX[0] = 4200;
    FormationY[0] = 4100;
    PartyAngle[0] = c.angle;
    UpdatePartyTalk();
    EXPECT_EQ(PartyAngle[0], c.after) << c.angle;
  }
}

TEST_F(PartyBrain, SixtyFramesOfFireEmptyTheGunAndAnEmptyGunHoldsBack) {
  Member(0, 4100, 4100, WeaponShotgun);
  PartyAmmo[0] = 60;
  Npc(4, 4200, 4100);
  for (int f = 0; f < 59; ++f) Frame();
  EXPECT_EQ(PartyAmmo[0], 1);
  EXPECT_GT(PartyAttackPose[0], 0);
  Frame();
  EXPECT_EQ(PartyAmmo[0], 0);
  EXPECT_EQ(PartyAttackPose[0], 0);
  EXPECT_EQ(PartyAttackTimer[0], 0);
  PartyChatTimer[0] = 100;
  for (int f = 0; f < 30; ++f) {
    Frame();
    EXPECT_EQ(PartyAttackPose[0], 0);
    EXPECT_EQ(PartyCombat[0], 2);
  }
  EXPECT_EQ(PartyChatTimer[0], 100 - 30 * 2) << "2 a frame for the empty gun; holding back, no small talk";
  // Blades spend nothing.
  for (int16_t w : {WeaponKnife, WeaponChainsaw}) {
    OpenStreet();
    Member(0, 4100, 4100, w);
    PartyAmmo[0] = 5;
    Npc(4, 4130, 4100);
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(PartyAmmo[0], 5) << w;
  }
}

TEST_F(PartyBrain, AWalkerStoppedShortOfHisGoalStands) {
  // A wall on the east edge of column 64 and on the south edge of row 64.
  WallEast(64, 60, 70);
  WallSouth(60, 70, 64);
  struct Case {
    int16_t x, y, angle;  // the member walking
    int16_t gx, gy;       // his goal
    bool stands;
  };
  const Case cases[] = {
      {4144, 4100, 0, 4300, 4100, true},     // straight into the wall: no step at all
      {4144, 4100, 45, 4300, 4104, true},    // slides along it, the goal's y within 8
      {4144, 4100, 45, 4300, 4300, false},   // slides, the goal farther down
      {4100, 4144, 45, 4104, 4300, true},    // slides along the south wall, the goal's x within 8
      {4100, 4100, 0, 4130, 4100, false},    // a free step
  };
  for (const Case& c : cases) {
    OpenStreet();
    WallEast(64, 60, 70);
    WallSouth(60, 70, 64);
    PlayerPose = 1;
    PlayerX = c.gx, PlayerY = c.gy;
    Member(0, c.x, c.y);
    PartyAngle[0] = c.angle;
    PartyState[0] = PartyStateWalk;
    PartyStateTimer[0] = 5;
    // Walking to the player himself: the member stands within 150 px of him.
    UpdatePartyTalk();
    EXPECT_EQ(PartyState[0] == PartyStateStand, c.stands) << c.x << "," << c.y << " " << c.angle;
  }
}

TEST_F(PartyBrain, InfectionCountsBelow41HealthCoughsAndTurns) {
  Member(2, 4100, 4100);
  PartyInfection[2] = 1;
  PartyHealth[2] = 41;
  UpdatePartyTalk();
  EXPECT_EQ(PartyInfection[2], 1) << "no count above 40 health";
  PartyHealth[2] = 40;
  UpdatePartyTalk();
  EXPECT_EQ(PartyInfection[2], 2);
  // Coughs: a draw below 0.5 at 1100 and 1200; above 2000 also at 2050; none at 1050 or 1000.
  struct Case {
    int16_t infection;
    bool draws;
  };
  for (const Case c : {Case{1000, false}, Case{1050, false}, Case{1100, true}, Case{1200, true},
                       Case{2050, true}, Case{2100, true}, Case{1999, false}}) {
    PartyInfection[2] = c.infection;
    PartyState[2] = PartyStateStand;
    PartyStateTimer[2] = 25;
    plat::ScriptRnd({0.4f});
    UpdatePartyTalk();
    EXPECT_EQ(plat::ScriptedRndLeft(), c.draws ? 0u : 1u) << c.infection;
    EXPECT_EQ(PartyState[2] == PartyStateCough, c.draws) << c.infection;
    if (c.draws) EXPECT_EQ(PartyStateTimer[2], 0) << "a cough starts at 0";
    plat::ScriptRnd({});
    while (plat::ScriptedRndLeft() > 0) plat::Rnd();
  }
  // He turns in the frame his infection passes 3000: slot 62, kind 6, in his own clothes.
  PartyState[2] = PartyStateStand;
  PartyInfection[2] = 3000;
  PartyTorsoLook[2] = 3;
  PartyLegsLook[2] = 1;
  PartyHeadLook[2] = 0;
  PartyAccessory[2] = {2, 5, 0, 22};
  PartyTopic[2] = 4;
  UpdatePartyTalk();
  EXPECT_EQ(PartyPresent[2], 0);
  EXPECT_EQ(PartyTopic[2], 0);
  EXPECT_EQ(PartyX[2], -500);
  EXPECT_EQ(NpcActive[62], plat::kTrue);
  EXPECT_EQ(NpcKind[62], KindInfected);
  EXPECT_EQ(NpcState[62], StateSpew);
  EXPECT_EQ(NpcTorsoLook[62], 3);
  EXPECT_EQ(NpcLegsLook[62], 1);
  EXPECT_EQ(NpcAccessory[62], (std::array<int16_t, 4>{2, 5, 0, 22}));
  EXPECT_EQ(NpcX[62], 4100);
  // Killed while infected he turns at once.
  Member(1, 4100, 4100);
  PartyInfection[1] = 5;
  PartyHealth[1] = 0;
  PartyState[1] = PartyStateDying;
  UpdatePartyTalk();
  EXPECT_EQ(PartyPresent[1], 0);
  EXPECT_EQ(NpcKind[61], KindInfected);
}

TEST_F(PartyBrain, TheTurnedTakeTheMissionsClothes) {
  struct Case {
    int16_t torso, supplied, scientist;
    int16_t npcTorso, npcLegs;
  };
  const Case cases[] = {
      {3, -1, 0, 2, 2}, {16, -1, 0, 17, 2}, {3, 0, -1, 7, 7}, {16, 0, -1, 16, 1}, {3, -1, -1, 7, 7},
  };
  for (const Case& c : cases) {
    OpenStreet();
    SuppliedMission = c.supplied;
    ScientistMission = c.scientist;
    Member(0, 4100, 4100);
    PartyTorsoLook[0] = c.torso;
    PartyLegsLook[0] = 1;
    PartyHeadLook[0] = 3;
    PartyHealth[0] = 30;
    PartyInfection[0] = 3000;
    UpdatePartyTalk();
    EXPECT_EQ(NpcTorsoLook[60], c.npcTorso) << c.torso << c.supplied << c.scientist;
    EXPECT_EQ(NpcLegsLook[60], c.npcLegs) << c.torso << c.supplied << c.scientist;
    EXPECT_EQ(NpcHeadLook[60], 5);
  }
  OpenStreet();
}

TEST_F(PartyBrain, AZombieQuotaOf25IsSetByThePartysSizeOnce) {
  for (int present = 0; present <= 4; ++present) {
    OpenStreet();
    for (int m = 0; m < present; ++m) Member(static_cast<size_t>(m), 4100, static_cast<int16_t>(4100 + 10 * m));
    SpawnQuota.Zombies = -25;
    SpawnQuota.Dogs = SpawnQuota.Infected = SpawnQuota.Carl = 4;
    SpawnQuota.Humans = 3;
    UpdatePartyTalk();
    static constexpr int16_t kWant[] = {5, 8, 13, 16, 0};
    EXPECT_EQ(SpawnQuota.Zombies, kWant[present]) << present;
    EXPECT_EQ(SpawnQuota.Dogs + SpawnQuota.Infected + SpawnQuota.Carl, 0);
    EXPECT_EQ(SpawnQuota.Humans, 3);
    SpawnQuota.Dogs = 4;
    UpdatePartyTalk();
    EXPECT_EQ(SpawnQuota.Dogs, 4) << "once";
  }
}

TEST_F(PartyBrain, TheRoundCountersAndTheEnding) {
  RoundTimer = 1440;
  Round = 0;
  UpdatePartyTalk();
  EXPECT_EQ(RoundTimer, 0);
  EXPECT_EQ(Round, 0) << "Round is 0 after every call";
  Member(0, 4100, 4100);
  Npc(4, 4200, 4100);
  UpdatePartyTalk();
  ASSERT_GT(PartyAttackPose[0], 0);
  EpisodeEndTimer = 1513;
  UpdatePartyMember();
  EXPECT_EQ(PartyX[0], 0);
  EXPECT_EQ(PartyY[0], 0);
  EXPECT_EQ(PartyAttackPose[0], 0) << "no shots from the map's corner";
  EXPECT_EQ(PartyShots[0], 0);
  EXPECT_TRUE(CheckPartyTable().empty());
  EpisodeEndTimer = 1512;
  UpdatePartyTalk();
  EXPECT_NE(PartyX[0], 0);
}

}  // namespace
