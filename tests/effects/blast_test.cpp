// Explosions with their truck chain, and NPCs bursting apart.
#include "fixture.h"

using namespace combat_test;
using BlastTest = EffectsTest;

TEST_F(BlastTest, AMolotovBurstsIntoFire) {
  DetonateExplosive(3000, 3000, 0, 0);
  EXPECT_EQ(LiveEffects(EffectFireball), 1);
  EXPECT_EQ(LiveEffects(EffectFire), 36);
  EXPECT_EQ(LiveEffects(EffectFireGlow), 12);
  EXPECT_EQ(LiveEffects(), 49);
  EXPECT_EQ(ScreenShake, 15);
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SoundGlass, SoundExplode}));
  for (int i = 0; i <= EffectUpper; ++i) EXPECT_EQ(EffectP9[i], 0);
}

TEST_F(BlastTest, APipeBombSetsOffTheTrucksNearIt) {
  MissionRunning = -1;
  Objective = ObjectiveBombTruck;
  CurrentStage = 2;
  PlayerX = PlayerY = 9000;
  SetEffect(0, EffectDeliveryTruck, 3150, 3000, 100);           // 150 px
  SetEffect(1, EffectDeliveryTruck, 3000, 3180, 100);           // 180 px
  SetEffect(2, EffectDeliveryTruck, 3120, 3160, 100);           // 200.0 px: stays
  SetEffect(3, EffectDeliveryTruck, 3150, 3250, 100);           // near only the second truck
  SetEffect(4, EffectDeliveryTruck, 3000, 2900, 0);             // already gone
  DetonateExplosive(3000, 3000, -1, 0);
  EXPECT_EQ(EffectLife[0], 0);
  EXPECT_EQ(EffectLife[1], 0);
  EXPECT_EQ(EffectLife[2], 100);
  EXPECT_EQ(EffectLife[3], 100);
  EXPECT_EQ(CurrentStage, 4);  // the objective still reads "Bomb a truck!" for the second
  EXPECT_EQ(LiveEffects(EffectBlastFlash), 2);
  EXPECT_EQ(LiveEffects(EffectLootBag), 6);
  EXPECT_EQ(LiveEffects(EffectItemDrop), 6);
  for (int i = 0; i <= EffectUpper; ++i) {
    if (EffectLife[i] <= 0) continue;
    if (EffectKind[i] == EffectItemDrop) {
      EXPECT_GE(EffectP9[i], 20);
      EXPECT_LE(EffectP9[i], 23);
    }
    if (EffectKind[i] == EffectFire) EXPECT_EQ(EffectP9[i], kRingFlame);
  }
  EXPECT_EQ(LiveEffects(EffectFireball), 1);
  EXPECT_EQ(LiveEffects(EffectSmokeEmitter), 12);
  EXPECT_EQ(LiveEffects(EffectFire), 12);
  EXPECT_EQ(LiveEffects(EffectFireGlow), 12);
  // Each truck: glass and explosion; then the bomb's own explosion.
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SoundExplode, SoundGlass, SoundExplode, SoundGlass,
                                              SoundExplode}));
}

TEST_F(BlastTest, AC4BlastHurtsThePlayerThroughWalls) {
  struct Case {
    int16_t dx, dy;
    int16_t wantLoss;  // health lost: a quarter of the damage
  };
  const Case cases[] = {
      {0, 0, 100},    // 400
      {199, 16, 0},   // 199.64 px: 1
      {120, 160, 0},  // 200 px: nothing
      {100, 0, 50},   // 200
  };
  WallX(47, 46, 0) = 1;  // between the blast and the player of the last case
  for (const Case& c : cases) {
    ResetEffectPool();
    PlayerHealth = 200;
    HealthFlash = 0;
    PlayerX = static_cast<int16_t>(3000 + c.dx);
    PlayerY = static_cast<int16_t>(3000 + c.dy);
    DetonateExplosive(3000, 3000, -1, -1);
    EXPECT_EQ(200 - PlayerHealth, c.wantLoss) << c.dx << " " << c.dy;
    EXPECT_EQ(HealthFlash, c.dx == 120 ? 0 : 29) << c.dx;
    EXPECT_EQ(LiveEffects(EffectBlastFlash), 1);
    EXPECT_EQ(LiveEffects(EffectFireball), 0);
  }
  // The blast flash is forced: it takes a blood slot of a full pool.
  FillPool(kEffectTop, EffectSmoke);
  EffectKind[77] = EffectBloodSplash;
  DetonateExplosive(3000, 3000, -1, -1);
  EXPECT_EQ(EffectKind[77], EffectBlastFlash);
}

TEST_F(BlastTest, ABurstingNpcHurtsWithAFalloff) {
  struct Case {
    int16_t dx;
    int16_t want;
  };
  const Case cases[] = {{0, 100}, {50, 71}, {75, 38}, {99, 2}, {100, 0}};
  for (const Case& c : cases) {
    npc_test::ClearGame();
    npc_test::OpenMap();
    PlayerX = PlayerY = 9000;
    PlaceNpc(10, KindCarl, 3000, 3000, 50);
    PlaceNpc(11, KindZombie, static_cast<int16_t>(3000 + c.dx), 3000, 1000);
    ExplodeActor(10);
    EXPECT_EQ(NpcActive[10], 0);
    EXPECT_EQ(1000 - NpcHealth[11], c.want) << c.dx;
    if (c.want > 0 && c.dx > 0) EXPECT_EQ(NpcAngle[11], 180);  // turned toward the burst
  }
  EXPECT_EQ(LiveEffects(EffectGreenBurst), 1);
  EXPECT_EQ(LiveEffects(EffectGreenBlob), 4);
  EXPECT_EQ(ScreenShake, 15);
  // A wall edge between them stops it; a solid object does not.
  for (bool wall : {true, false}) {
    npc_test::ClearGame();
    npc_test::OpenMap();
    PlayerX = PlayerY = 9000;
    if (wall) WallX(46, 46, 0) = 1;
    else CellObject(47, 46, 0) = 10;
    PlaceNpc(10, KindCarl, 3000, 3000, 50);
    PlaceNpc(11, KindZombie, 3060, 3000, 1000);
    NpcX[11] = 3060;
    ExplodeActor(10);
    EXPECT_EQ(NpcHealth[11] == 1000, wall);
  }
  // The dead and the inactive take nothing; a slot outside the table bursts nothing.
  npc_test::ClearGame();
  PlaceNpc(10, KindCarl, 3000, 3000, 50);
  PlaceNpc(11, KindZombie, 3010, 3000, 0);
  PlaceNpc(12, KindZombie, 3010, 3000, 100);
  NpcActive[12] = 0;
  PlayerX = 3020;
  PlayerY = 3000;
  PlayerHealth = 99;
  ExplodeActor(10);
  EXPECT_EQ(NpcHealth[11], 0);
  EXPECT_EQ(NpcHealth[12], 100);
  EXPECT_EQ(PlayerHealth, 99 - plat::N16(Falloff(0, 100, 20) * 100) / 4);
  const int before = LiveEffects();
  for (int16_t slot : {int16_t(-1), int16_t(64), int16_t(1000)}) ExplodeActor(slot);
  EXPECT_EQ(LiveEffects(), before);
}
