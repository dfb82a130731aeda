// Crawlers, severed parts, drifters, the delivery truck and the seeker in the frame step.
#include <cmath>
#include <vector>

#include "fixture.h"
#include "world/collision.h"

using namespace combat_test;
using CreaturesTest = EffectsTest;

TEST_F(CreaturesTest, CrawlerClingsBitesCrawlsAndIsStamped) {
  PlayerX = 3000;
  PlayerY = 3000;
  PlayerHealth = 100;
  PlayerPose = 0;
  // Clinging only on even lives above 20 while higher than 10 px.
  struct Cling {
    int16_t life, height;
    bool clings;
  };
  for (const Cling c : {Cling{100, 64, true}, Cling{101, 64, false}, Cling{20, 64, false}, Cling{22, 64, true},
                        Cling{100, 10, false}}) {
    SCOPED_TRACE(testing::Message() << c.life << " " << c.height);
    ResetEffectPool();
    SetEffect(0, EffectCrawler, 3000, 3000, c.life, c.height, 3, 0, 5);
    plat::ScriptRnd({0.5f, 0.5f});
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(EffectHeight[0] == 52 && EffectVX[0] == 0 && EffectP6[0] == 0, c.clings);
  }
  // The bite at r 0.029 and not at 0.03.
  for (const float r : {0.029f, 0.03f}) {
    ResetEffectPool();
    PlayerHealth = 100;
    HealthFlash = 0;
    SetEffect(0, EffectCrawler, 3005, 3000, 100, 64);
    plat::ScriptRnd({r});
    UpdateCreatureEffect(0, 3005, 3000);
    const bool bit = r < 0.03f;
    EXPECT_EQ(EffectX[0], 3000) << "it sits on the player";
    EXPECT_EQ(PlayerHealth, bit ? 99 : 100);
    EXPECT_EQ(HealthFlash, bit ? 29 : 0);
    EXPECT_EQ(EffectLife[0], bit ? 95 : 100);
    EXPECT_EQ(LiveEffects(EffectBloodDrop), bit ? 1 : 0);
  }
  // The last bite that may cling: 22 to 17; from then on it no longer holds.
  ResetEffectPool();
  SetEffect(0, EffectCrawler, 3000, 3000, 22, 64);
  plat::ScriptRnd({0.0f});
  UpdateCreatureEffect(0, 3000, 3000);
  EXPECT_EQ(EffectLife[0], 17);
  PlayerHealth = 100;
  // A civilian touched: it hangs at 52 without a bite and stays where it is.
  ResetEffectPool();
  PlayerX = 2000;
  PlaceNpc(4, KindCivilian, 3000, 3000, 100);
  SetEffect(0, EffectCrawler, 3000, 3000, 100, 64, 3, 0, 5);
  plat::ScriptRnd({0.0f});
  UpdateCreatureEffect(0, 3000, 3000);
  EXPECT_EQ(EffectHeight[0], 52);
  EXPECT_EQ(EffectLife[0], 100);
  EXPECT_EQ(PlayerHealth, 100);
  EXPECT_EQ(plat::ScriptedRndLeft(), 1u) << "no bite roll away from the player";
  plat::ScriptRnd(std::vector<float>{});
  NpcActive[4] = 0;

  // On the ground it crawls at r < 0.3 toward the player, x first, then y from the new x.
  ResetEffectPool();
  PlayerX = 3100;
  PlayerY = 3100;
  SetEffect(0, EffectCrawler, 3000, 3000, 100, 0);
  plat::ScriptRnd({0.29f});
  UpdateCreatureEffect(0, 3000, 3000);
  const double a1 = GetAngle(3000, 3000, 3100, 3100);
  const int16_t nx = plat::N16(3000 + 2 * std::cos(a1));
  const double a2 = GetAngle(nx, 3000, 3100, 3100);
  EXPECT_EQ(EffectX[0], nx);
  EXPECT_EQ(EffectY[0], plat::N16(3000 - 2 * std::sin(a2)));
  plat::ScriptRnd({0.3f});
  UpdateCreatureEffect(0, EffectX[0], EffectY[0]);
  EXPECT_EQ(EffectX[0], nx) << "no crawl at 0.3";

  // Stamped only by a player who moves, within 10 px.
  struct Stamp {
    int16_t pose, dx;
    bool stamped;
  };
  for (const Stamp st : {Stamp{1, 5, true}, Stamp{0, 5, false}, Stamp{2, 9, true}, Stamp{1, 10, false}}) {
    ResetEffectPool();
    ScorchLife.fill(0);
    ClearSounds();
    PlayerX = plat::S16(3000 + st.dx);
    PlayerY = 3000;
    PlayerPose = st.pose;
    SetEffect(0, EffectCrawler, 3000, 3000, 100, 0);
    plat::ScriptRnd({0.9f});
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(EffectLife[0] == 0, st.stamped) << st.pose << " " << st.dx;
    EXPECT_EQ(ScorchLife[0] > 0, st.stamped);
    EXPECT_EQ(Count(SoundsPlayed(), SoundStab), st.stamped ? 1 : 0);
  }

  // A wall stops it.
  ResetEffectPool();
  PlayerX = 2000;
  WallX(46, 46, 0) = 1;  // the east edge of the cell at x 2944..3007
  SetEffect(0, EffectCrawler, 3030, 3000, 100, 0, 30, 0);
  plat::ScriptRnd({0.9f});
  UpdateCreatureEffect(0, 2990, 3000);
  EXPECT_LT(EffectX[0], 3008);
}

TEST_F(CreaturesTest, SeveredPartsTrailLieKickAndGo) {
  PlayerX = 2000;
  PlayerY = 2000;
  PlayerPose = 0;
  PlaceNpc(7, KindZombie, 1000, 1000, 100);
  // The trail: one draw every frame, a drop only in the air.
  for (const int16_t h : {int16_t{30}, int16_t{0}}) {
    ResetEffectPool();
    SetEffect(0, EffectFlyingHead, 3000, 3000, 100, h, 0, 0, 0, 7);
    plat::ScriptRnd({0.39f});
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_EQ(LiveEffects(EffectBloodDrop), h > 0 ? 1 : 0);
  }
  // Out-of-range owners end it before anything is indexed.
  for (const int16_t p9 : {int16_t{64}, int16_t{-1}}) {
    ResetEffectPool();
    SetEffect(0, EffectFlyingBody, 3000, 3000, 100, 0, 0, 0, 0, p9);
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(EffectLife[0], 0);
  }
  // Lying keeps its life through the frame step; under crowding a head still loses 2.
  ResetEffectPool();
  SetEffect(0, EffectFlyingHead, 3000, 3000, 100, 0, 0, 0, 0, 7);
  SetEffect(1, EffectFlyingBody, 3100, 3000, 100, 0, 0, 0, 0, 7);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 100);
  EXPECT_EQ(EffectLife[1], 100);
  EffectCount = 301;
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 98);
  EXPECT_EQ(EffectLife[1], 100);
  // Kicked by a walking player within 20 px, not by a standing one.
  for (const int16_t pose : {int16_t{0}, int16_t{1}}) {
    ResetEffectPool();
    ClearSounds();
    PlayerX = 3010;
    PlayerY = 3000;
    PlayerPose = pose;
    PlayerAngle = 90;
    SetEffect(0, EffectFlyingHead, 3000, 3000, 100, 0, 0, 0, 0, 7);
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(EffectHeight[0], pose == 1 ? 1 : 0);
    EXPECT_EQ(EffectP6[0], pose == 1 ? 4 : 0);
    EXPECT_EQ(EffectVY[0], pose == 1 ? 10 : 0);
    EXPECT_EQ(EffectVX[0], 0);
    EXPECT_EQ(Count(SoundsPlayed(), SoundHit), pose == 1 ? 1 : 0);
  }
  // Kept while any NPC holds the slot, gone in the first frame it is free.
  ResetEffectPool();
  PlayerPose = 0;
  SetEffect(0, EffectFlyingBody, 3000, 3000, 100, 0, 0, 0, 0, 7);
  PlaceNpc(7, KindCivilian, 500, 500, 100);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 100);
  NpcActive[7] = 0;
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 0);
}

TEST_F(CreaturesTest, DrifterWalksItsSpeed) {
  SetEffect(0, EffectDrifter, 3000, 3000, 100, 10, 3, -3, 7);
  plat::ScriptRnd({0.0f, 1.0f, 1.0f, 0.25f});
  UpdateCreatureEffect(0, 3000, 3000);
  EXPECT_EQ(EffectVX[0], 5);
  EXPECT_EQ(EffectVY[0], plat::N16(-3 - 2 + 0.5));
  EXPECT_EQ(EffectHeight[0], 48);
  EXPECT_EQ(EffectP6[0], 0);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
}


TEST_F(CreaturesTest, TruckRunsOverNpcsPartyAndPlayer) {
  PlayerX = 100;
  PlayerY = 100;
  // NPCs: 44 px to the side is hit for 100 and turned to 270, 45 not; the y bounds -20 and +40
  // around the truck's new y (3009); a dying NPC skipped.
  PlaceNpc(0, KindZombie, 3044, 3009, 1000);
  PlaceNpc(1, KindZombie, 3045, 3009, 1000);
  PlaceNpc(2, KindZombie, 3000, 2990, 1000);  // y - 19
  PlaceNpc(3, KindZombie, 3000, 2989, 1000);  // y - 20
  PlaceNpc(4, KindZombie, 3000, 3048, 1000);  // y + 39
  PlaceNpc(5, KindZombie, 3000, 3049, 1000);  // y + 40
  PlaceNpc(6, KindZombie, 3000, 3009, 1000);
  NpcState[6] = StateDying;
  SetEffect(0, EffectDeliveryTruck, 3000, 3000, 100, 5);
  ClearSounds();
  UpdateCreatureEffect(0, 3000, 3000);
  EXPECT_EQ(EffectY[0], 3009);
  for (const int n : {0, 2, 4}) {
    EXPECT_EQ(NpcHealth[n], 900) << n;
    EXPECT_EQ(NpcAngle[n], 270) << n;
  }
  for (const int n : {1, 3, 5, 6}) EXPECT_EQ(NpcHealth[n], 1000) << n;
  EXPECT_EQ(Count(SoundsPlayed(), SoundTruck), 1);

  // The player in the box: 20 a frame and pushed 8 px aside; a wall stops the push.
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall);
    SetUp();
    PlayerX = 2950;  // left of the truck, 6 px east of the edge at x 2944
    PlayerY = 3010;
    PlayerHealth = 100;
    PlayerPose = 0;
    if (wall) WallX(45, 47, 0) = 1;
    SetEffect(0, EffectDeliveryTruck, 2970, 3000, 100, 5);
    UpdateCreatureEffect(0, 2970, 3000);
    EXPECT_LT(PlayerHealth, 100) << "hit as by DamageActor(64, 20)";
    EXPECT_EQ(PlayerAngle, 270);
    if (wall) EXPECT_GE(PlayerX, 2944) << "never pushed through the wall";
    else EXPECT_EQ(PlayerX, 2942);
    // A party member likewise, right of the truck.
    PartyPresent[1] = -1;
    PartyState[1] = 0;
    PartyX[1] = 2980;
    PartyY[1] = 3020;
    PartyAttackPose[1] = 5;
    UpdateCreatureEffect(0, 2970, 3009);
    EXPECT_EQ(PartyX[1], 2988);
    EXPECT_EQ(PartyAngle[1], 270);
    EXPECT_EQ(PartyAttackPose[1], 0);
    PartyPresent[1] = 0;
  }

  // At the map's edges the push that would leave the map is refused.
  struct Edge {
    int16_t player, truck;
  };
  for (const Edge e : {Edge{3, 20}, Edge{16380, 16360}}) {
    SCOPED_TRACE(e.player);
    SetUp();
    PlayerX = e.player;
    PlayerY = 3010;
    PlayerPose = 0;
    SetEffect(0, EffectDeliveryTruck, e.truck, 3000, 100, 5);
    UpdateCreatureEffect(0, e.truck, 3000);
    EXPECT_EQ(PlayerAngle, 270) << "hit";
    EXPECT_EQ(IsOnMap(PlayerX, PlayerY), -1);
    EXPECT_EQ(PlayerX, e.player);
  }

  // The delivery timer is cleared in the frame with 4 frames of life left.
  for (const int16_t life : {int16_t{5}, int16_t{4}}) {
    DeliveryTimer = 50;
    SetEffect(0, EffectDeliveryTruck, 3000, 3000, life, 5);
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(DeliveryTimer, life < 5 ? 0 : 50);
  }
}

TEST_F(CreaturesTest, SeekerHuntsTheNearestLiveUnstunned) {
  struct Case {
    int16_t nearX, farX, state;
    int expectTarget;  // -1 none
  };
  // NPCs at 100 and 899 px: the nearer; a lone one at 900 or stunned: stays put.
  for (const Case c : {Case{3100, 3899, StateWalk, 0}, Case{3900, 0, StateWalk, -1},
                       Case{3100, 0, StateStagger, -1}}) {
    SetUp();
    PlaceNpc(0, KindZombie, c.nearX, 3000, 1000);
    NpcState[0] = c.state;
    if (c.farX) PlaceNpc(1, KindZombie, c.farX, 3000, 1000);
    SetEffect(0, EffectSeeker, 3000, 3000, 100, 32, 4, 4);
    UpdateCreatureEffect(0, 3000, 3000);
    EXPECT_EQ(EffectHeight[0], 20);
    EXPECT_EQ(EffectVX[0], 0);
    EXPECT_EQ(EffectX[0], c.expectTarget == 0 ? 3010 : 3000);
  }
  // Ties go to the lower slot; within 13 px it hits for 50 every frame, through walls.
  SetUp();
  PlaceNpc(3, KindZombie, 3000, 3012, 1000);
  PlaceNpc(2, KindZombie, 3000, 2988, 1000);
  WallY(46, 46, 0) = 1;
  SetEffect(0, EffectSeeker, 3000, 3000, 100, 32);
  UpdateCreatureEffect(0, 3000, 3000);
  EXPECT_EQ(EffectY[0], 2990);
  EXPECT_EQ(NpcHealth[2], 950);
  EXPECT_EQ(NpcHealth[3], 1000);
}
