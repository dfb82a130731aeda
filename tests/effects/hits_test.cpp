// Projectiles and thrown bombs in the frame step, and the two hit tests.
#include "fixture.h"

using namespace combat_test;
using HitsTest = EffectsTest;

TEST_F(HitsTest, ProjectilesOfThePlayersSide) {
  // A flare sets an NPC burning for 200 frames, 20 damage, stun 2, and ends.
  PlaceNpc(5, KindZombie, 3010, 3000, 100);
  NpcBurn[5] = 30;
  SetEffect(0, EffectFlare, 2995, 3000, 20, 48, 15, 0);
  UpdateEffects();
  EXPECT_EQ(NpcBurn[5], 200);
  EXPECT_EQ(NpcHealth[5], 80);
  EXPECT_EQ(NpcStateTimer[5], 2);
  EXPECT_EQ(EffectLife[0], 0);
  EXPECT_EQ(NpcAngle[5], 180);  // facing back where it came from

  // A flamethrower flame only burns: 0 to 50, 100 to 110, 145 to 150; state 4 becomes 1.
  struct Burn {
    int16_t before, after;
  };
  for (const Burn b : {Burn{0, 50}, Burn{100, 110}, Burn{145, 150}}) {
    ResetEffectPool();
    PlaceNpc(5, KindZombie, 3010, 3000, 100);
    NpcState[5] = StateCharge;
    NpcBurn[5] = b.before;
    SetEffect(0, EffectFire, 3000, 3000, 20, 32, 3, 0);
    UpdateEffects();
    EXPECT_EQ(NpcBurn[5], b.after);
    EXPECT_EQ(NpcHealth[5], 100);
    EXPECT_EQ(NpcState[5], StateStagger);  // the zero-damage hit still stuns
    EXPECT_GT(EffectLife[0], 0) << "flames pass through";
  }

  // A ring flame of a full explosion hurts 0..250 as the player's.
  int hurt = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    plat::SeedRnd(seed);
    ResetEffectPool();
    PlaceNpc(5, KindZombie, 3010, 3000, 1000);
    SetEffect(0, EffectFire, 3000, 3000, 20, 32, 3, 0, 0, kRingFlame);
    UpdateEffects();
    EXPECT_GE(NpcHealth[5], 750);
    hurt += NpcHealth[5] < 1000;
  }
  EXPECT_GT(hurt, 15);

  // Banshees and the dying are never touched; the boss is spared its own bomb.
  ResetEffectPool();
  NpcActive[5] = 0;
  PlaceNpc(6, KindBanshee, 3010, 3000, 100);
  PlaceNpc(7, KindZombie, 3005, 3000, 100);
  NpcState[7] = StateDying;
  SetEffect(0, EffectLaser, 2990, 3000, 20, 48, 10, 0);
  UpdateEffects();
  EXPECT_EQ(NpcHealth[6], 100);
  EXPECT_EQ(NpcHealth[7], 100);
  EXPECT_GT(EffectLife[0], 0);
  ResetEffectPool();
  PlaceNpc(8, KindBoss, 3000, 3000, 500);
  SetEffect(0, EffectBossBomb, 3000, 3000, 9, 0);
  UpdateEffects();
  EXPECT_EQ(NpcHealth[8], 500);
}

TEST_F(HitsTest, StandingCostPerTouch) {
  OpenWorld = -1;
  struct Case {
    int16_t siege, owner;
    int16_t want;
  };
  for (const Case c : {Case{0, 0, -3}, Case{1, 0, 0}, Case{0, 101, 0}}) {
    ResetEffectPool();
    RebelStanding = 0;
    SiegeCount = c.siege;
    PlaceNpc(5, KindRebel, 3000, 3000, 400);
    SetEffect(0, EffectFire, 3000, 3000, 20, 32, 1, 0, 0, c.owner);
    for (int f = 0; f < 3; ++f) {
      EffectX[0] = 3000;  // keep it on the rebel
      UpdateEffects();
    }
    EXPECT_EQ(RebelStanding, c.want) << c.siege << " " << c.owner;
  }
}

TEST_F(HitsTest, HostileProjectiles) {
  // A blob 20 px away misses the player (16) but touches a civilian (24); at 15 px the player
  // takes 0..40.
  PlaceNpc(3, KindCivilian, 3020, 3000, 100);
  PlaceNpc(4, KindZombie, 3000, 3020, 100);
  PlayerX = 2980;
  PlayerY = 3000;
  PlayerHealth = 99;
  SetEffect(0, EffectGreenBlob, 3000, 3000, 15, 30);
  EXPECT_EQ(ProjectileHitsHumans(0), -1);
  EXPECT_EQ(NpcHealth[3], 80);
  EXPECT_EQ(NpcHealth[4], 100) << "zombies are never touched";
  EXPECT_EQ(PlayerHealth, 99);
  PlayerX = 2985;
  int hurt = 0;
  for (int n = 0; n < 20; ++n) {
    PlayerHealth = 99;
    ProjectileHitsHumans(0);
    EXPECT_GE(PlayerHealth, 89);
    hurt += PlayerHealth < 99;
  }
  EXPECT_GT(hurt, 5);

  // A thrown head touching the player (a ghost here, so the hit spills no blood of its own):
  // six blood drops and a trail drop in that frame.
  ResetEffectPool();
  npc_test::ClearGame();
  PlayerX = PlayerY = 3000;
  PlayerIsGhost = -1;
  SetEffect(0, EffectThrownHead, 2990, 3000, 20, 40, 5, 0, 5);
  UpdateEffects();
  EXPECT_EQ(FindEffect(EffectThrownHead), -1);
  EXPECT_EQ(LiveEffects(EffectBloodDrop), 7);
  PlayerIsGhost = 0;

  // A party member at 5 touched by a boss seeker goes to -5 and is dying; touched again, 0.
  ResetEffectPool();
  OpenWorld = -1;
  PlayerX = PlayerY = 9000;
  PartyPresent[2] = -1;
  PartyX[2] = PartyY[2] = 3000;
  PartyHealth[2] = 5;
  PartyState[2] = 0;
  SetEffect(0, EffectBossSeeker, 3000, 3000, 60, 48);
  EXPECT_EQ(ProjectileHitsHumans(0), -1);
  EXPECT_EQ(PartyHealth[2], -5);
  EXPECT_EQ(PartyState[2], 3);
  ProjectileHitsHumans(0);
  EXPECT_EQ(PartyHealth[2], 0);
  // The seeker that hits drops to 20 frames and cannot hit again.
  PartyHealth[2] = 50;
  PartyState[2] = 0;
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 20);
  UpdateEffects();
  EXPECT_EQ(PartyHealth[2], 40);
}

TEST_F(HitsTest, ThrownBombsAndTheirFuses) {
  // A Molotov meeting a wall goes off where it was before the move.
  WallX(50, 50, 0) = 1;  // the edge at x = 3264
  SetEffect(0, EffectMolotov, 3255, 3230, 22, 20, 12, 0, 5);
  UpdateEffects();
  const int ball = FindEffect(EffectFireball);
  ASSERT_GE(ball, 0);
  EXPECT_EQ(EffectX[ball], 3255);
  EXPECT_EQ(LiveEffects(EffectFire), 36);
  EXPECT_EQ(LiveEffects(EffectFireGlow), 12);
  // A pipe bomb goes off at its place when its fuse ends.
  ResetEffectPool();
  SetEffect(0, EffectPipeBomb, 3100, 3100, 1, 0);
  UpdateEffects();
  EXPECT_GE(FindEffect(EffectFireball), 0);
  EXPECT_EQ(LiveEffects(EffectSmokeEmitter), 12);
  // A boss bomb goes off in the frame its life reaches 8; one that starts at 5 never does.
  for (int16_t start : {int16_t(200), int16_t(5)}) {
    ResetEffectPool();
    npc_test::ClearGame();
    SoundOn = -1;
    PlayerX = PlayerY = 3000;
    PlayerHealth = 99;
    SetEffect(0, EffectBossBomb, 3000, 3000, start, 0);
    int frameHit = -1;
    for (int f = 1; f <= 200 && EffectLife[0] > 0; ++f) {
      ClearSounds();
      UpdateEffects();
      if (Count(SoundsPlayed(), SoundCasing)) frameHit = f;
    }
    EXPECT_EQ(frameHit, start == 200 ? 192 : -1);
  }
  // A flame meeting a wall with 10 frames splits; with 1 frame it only turns.
  for (int16_t life : {int16_t(11), int16_t(2)}) {
    ResetEffectPool();
    SetEffect(0, EffectFire, 3255, 3230, life, 32, 9, 0);
    UpdateEffects();
    EXPECT_EQ(EffectX[0], 3255);
    EXPECT_EQ(LiveEffects(EffectFire), life == 11 ? 2 : 1);
    if (life == 11) EXPECT_EQ(EffectLife[1], 10);
  }
  // A flare bounces back at a quarter: 15, -4, 1, 0.
  ResetEffectPool();
  SetEffect(0, EffectFlare, 3250, 3230, 20, 48, 15, 0);
  UpdateEffects();
  EXPECT_EQ(EffectVX[0], -4);
  EXPECT_EQ(EffectX[0], 3250);
  // A laser hitting an NPC and a wall in one frame flashes four times, once.
  ResetEffectPool();
  PlaceNpc(9, KindZombie, 3268, 3230, 100);
  SetEffect(0, EffectLaser, 3250, 3230, 20, 48, 25, 0);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 0);
  EXPECT_EQ(LiveEffects(EffectFlash), 4);
  EXPECT_EQ(NpcHealth[9], 60);
}
