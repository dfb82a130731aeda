// The combat helpers: the fall-off, blood, wall splatter, courage and the obituaries.
#include "combat_fixture.h"

using namespace combat_test;
using HelpersTest = CombatTest;

TEST_F(HelpersTest, FalloffGuards) {
  struct Case {
    int16_t a, b, d;
    float want;
  };
  // The wanted curve is cos((d - a) / (b - a) * 1.57), so 0, 100, 50 gives cos(0.785), about
  // 0.707. Equal a and b must give 0, where the formula would divide by zero, and so must a d past
  // b. At d = b the result is about 0.0008, not 0. The reversed range 300 to 100 with d = 50 gives
  // cos(1.25 * 1.57), which is negative.
  const Case cases[] = {
      {0, 0, 0, 0.0f},   {0, 0, -5, 0.0f},  {5, 5, 3, 0.0f},  {0, 100, 101, 0.0f},
      {0, 100, 0, 1.0f}, {100, 300, 100, 1.0f},
      {0, 100, 100, static_cast<float>(std::cos(1.57))},
      {0, 100, 50, static_cast<float>(std::cos(0.5 * 1.57))},
      {300, 100, 50, static_cast<float>(std::cos(-250.0 / -200.0 * 1.57))},
  };
  for (const Case& c : cases) EXPECT_EQ(Falloff(c.a, c.b, c.d), c.want) << c.a << " " << c.b << " " << c.d;
}

TEST_F(HelpersTest, BloodBySize) {
  struct Case {
    int16_t damage;
    int splashes, drops, kindDrops;
  };
  // 10 and 11 bracket the damage where the kind's drops begin, 20 and 21 the one where splashes
  // begin. In each row the plain drops are one more than the splashes.
  const Case cases[] = {
      {10, 0, 1, 0}, {11, 0, 1, 2}, {20, 0, 1, 3}, {21, 2, 3, 3}, {45, 3, 4, 5}, {100, 6, 7, 6},
  };
  for (const Case& c : cases) {
    // Effects outlive the call that made them, so without the reset the counts would add up across
    // cases.
    ResetEffectPool();
    SpawnBlood(3000, 3000, 40, c.damage, 0);
    EXPECT_EQ(LiveEffects(EffectBloodSplash), c.splashes) << c.damage;
    EXPECT_EQ(LiveEffects(EffectBloodDrop), c.drops) << c.damage;
    EXPECT_EQ(LiveEffects(EffectSplatDrop), c.kindDrops) << c.damage;
  }
  // The drop kind by victim: the undead's fade, humans' stain; an unknown victim counts as none.
  struct Victim {
    int16_t kind, victim, want;
  };
  // SpawnBlood takes the victim as slot + 1: the zombie in slot 5 is passed as 6, the SWAT in slot
  // 6 as 7. That leaves 0 free for no victim.
  PlaceNpc(5, KindZombie, 0, 0);
  PlaceNpc(6, KindSwat, 0, 0);
  for (const Victim v : {Victim{KindZombie, 6, EffectFadingDrop}, Victim{KindSwat, 7, EffectSplatDrop},
                         Victim{0, 0, EffectSplatDrop}, Victim{0, 65, EffectSplatDrop},
                         Victim{0, -3, EffectSplatDrop}}) {
    ResetEffectPool();
    SpawnBlood(3000, 3000, 40, 15, v.victim);
    EXPECT_EQ(LiveEffects(v.want), 2) << v.victim;
  }
}

TEST_F(HelpersTest, WallSplatterOnlyCrossingLeftOrUp) {
  // A wall on the east edge of cell (20, 20) and on the south edge of cell (30, 30).
  WallX(20, 20, 0) = 1;
  WallY(30, 30, 1) = 2;
  struct Case {
    int16_t x, y, dx, dy;
    int16_t wantX, wantY;  // 0: no mark
  };
  // The first wall lies at x = 21 * 64 = 1344. A shot from 1384 going left must leave its mark at
  // 1346, two pixels on the side it came from. Along the wall, offset 30 in the cell takes a mark,
  // while 8 and 50 are too near a corner.
  const Case cases[] = {
      {21 * 64 + 40, 20 * 64 + 30, -15, 0, 21 * 64 + 2, 20 * 64 + 30},  // leftward, mid-edge
      {21 * 64 - 40, 20 * 64 + 30, 15, 0, 0, 0},                        // rightward: nothing
      {21 * 64 + 40, 20 * 64 + 8, -15, 0, 0, 0},                        // at the corner: nothing
      {21 * 64 + 40, 20 * 64 + 50, -15, 0, 0, 0},
      {30 * 64 + 20, 31 * 64 + 30, 0, -15, 30 * 64 + 20, 31 * 64 + 2},  // upward, the other layer
      {30 * 64 + 20, 31 * 64 - 30, 0, 15, 0, 0},
      {0, 20 * 64 + 30, 15, 0, 0, 0},                                   // a trace at x 0 is over
  };
  for (const Case& c : cases) {
    ResetEffectPool();
    TraceShotWalls(c.x, c.y, c.dx, c.dy);
    const int marks = LiveEffects(EffectWallSplatter);
    if (c.wantX == 0) {
      EXPECT_EQ(marks, 0) << c.x << " " << c.y;
      continue;
    }
    ASSERT_EQ(marks, 1) << c.x << " " << c.y;
    // After the reset a single mark sits in slot 0, so the count is asserted before its fields are
    // read.
    EXPECT_EQ(EffectX[0], c.wantX);
    EXPECT_EQ(EffectY[0], c.wantY);
    EXPECT_EQ(EffectLife[0], 96);
    EXPECT_EQ(EffectHeight[0], 48);
  }
}

TEST_F(HelpersTest, CourageEveryTenthDeathUpTo63) {
  // -1 means present, so member 2 must keep his 5 throughout.
  PartyPresent = {-1, -1, 0, -1};
  PartyCourage = {10, 63, 5, 62};
  for (int n = 0; n < 9; ++n) RaisePartyCourage();
  EXPECT_EQ(PartyCourage[0], 10);  // outside the open world nothing counts
  OpenWorld = -1;
  // Had the nine earlier calls counted, the first of these would be the tenth and raise courage to
  // 11.
  for (int n = 0; n < 9; ++n) RaisePartyCourage();
  EXPECT_EQ(PartyCourage[0], 10);
  RaisePartyCourage();
  // The tenth call raises each present member by one: 10 to 11 and 62 to 63, while 63 stays at the
  // cap.
  EXPECT_EQ(PartyCourage, (std::array<int16_t, 4>{11, 63, 5, 63}));
  EXPECT_EQ(CourageKillCount, 0);
  for (int n = 0; n < 10; ++n) RaisePartyCourage();
  EXPECT_EQ(PartyCourage, (std::array<int16_t, 4>{12, 63, 5, 63}));
}

TEST_F(HelpersTest, EveryObituaryRow) {
  PartyFirstName = {"Host", "Kim", "Lou", "Max"};
  // The row number is the weapon number, so the order matters.
  const char* rows[] = {
      "Lou got owned by Kim's 9.",
      "Kim blasted Lou's face off with his handcannon.",
      "Lou ate Kim's flaming phosphors.",
      "Kim killed Lou cemetery man style.",
      "Kim perforated Lou with the SMG.",
      "Kim introduced Lou to his boomstick.",
      "Kim flamed Lou.",
      "Kim carved Lou's face open.",
      "Kim went chainsaw massacre style on Lou.",
      "Kim hunted for Lou...and won!",
      "Kim impaled Lou with a pound of steel.",
      "Kim lasergunned Lou.",
      "Kim assassinated Lou with a silenced 9.",
      "Kim killed Lou a hundred times with the Tec-9.",
      "Kim killed Lou.",
  };
  for (int16_t w = 0; w <= 14; ++w) {
    ServerSendLog().clear();
    LastHitWeapon[2] = w;
    // The victim is Lou (2) and the killer Kim (1); this stays set for the out-of-range weapons
    // below.
    LastHitBy[2] = 1;
    BuildObituary(2);
    ASSERT_EQ(ServerSendLog().size(), 1u);
    EXPECT_EQ(ServerSendLog()[0].text, rows[w]);
    EXPECT_EQ(ServerSendLog()[0].kind, 0);
    EXPECT_EQ(ServerSendLog()[0].playerId, 0);
  }
  for (int16_t w : {int16_t(20), int16_t(22), int16_t(-1)}) {
    ServerSendLog().clear();
    LastHitWeapon[2] = w;
    BuildObituary(2);
    EXPECT_EQ(ServerSendLog().at(0).text, "Kim killed Lou.");
  }
  // Killed by no player: the victim simply died.
  for (int16_t by : {int16_t(-100), int16_t(-1), int16_t(4), int16_t(-99)}) {
    ServerSendLog().clear();
    // Party members are 0 to 3, so 4 is the first number past a valid killer.
    LastHitBy[3] = by;
    BuildObituary(3);
    EXPECT_EQ(ServerSendLog().at(0).text, "Max died.");
  }
  ServerSendLog().clear();
  // A victim outside 0 to 3 has no name to print, so no message may be sent.
  for (int16_t p : {int16_t(-1), int16_t(4), int16_t(100)}) BuildObituary(p);
  EXPECT_TRUE(ServerSendLog().empty());
}
