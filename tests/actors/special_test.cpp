// The special kinds through the blit recorder: the biter's pull, the dogs' cells and lifts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "../fixtures/camera_solve.h"
#include "actors/draw.h"
#include "combat_fixture.h"
#include "fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "play/loadout.h"
#include "platform/surface.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/projection.h"

namespace {

using npc_test::ClearGame;
using npc_test::OpenMap;
using npc_test::PutNpc;

bool HaveContent() { return std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/dog0.bmp"); }

class Special : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearGame();
    OpenMap();
    plat::SetProgramDir(DM_DIST_DIR);
    IsNight = 0;
    SkipDrawing = 0;
    ViewAngle = 0;
    UpdateViewMatrix();
    Centre(4000, 4000);
    if (HaveContent()) LoadDogs();
  }
  void TearDown() override { RecordBlits(false); }
  static void Centre(int16_t x, int16_t y) { At(x, y, 320, 240); }
  static void At(int16_t x, int16_t y, int sx, int sy) { SolveCameraFor(x, y, sx, sy); }
  static void LoadDogs() {
    for (int n = 0; n < 2; ++n) LoadSheet(DogSheets[n], "\\gfx\\dog" + std::to_string(n) + ".bmp", false, 256, 256, true);
  }
  static std::vector<BlitRecord> Blits(int16_t slot) {
    RecordBlits(true);
    DrawActor(slot);
    auto r = RecordedBlits();
    RecordBlits(false);
    return r;
  }
};

TEST_F(Special, DevourPullsTwoAndEatsWithinFifteen) {
  PutNpc(0, KindBiter, 4000, 4000, StateWalk, 450);
  PutNpc(1, KindZombie, 4010, 4000);   // eaten: 10 px away, pulled onto the biter
  PutNpc(2, KindCivilian, 4100, 4000); // pulled 10 px
  PutNpc(3, KindZombie, 4000, 4100);   // a third: not pulled
  PutNpc(4, KindDog, 4000, 4050);      // never pulled, nor counted
  PutNpc(5, KindBoss, 4050, 4050);
  PutNpc(6, KindBanshee, 4040, 4000);
  PutNpc(7, KindBansheeAnchor, 4030, 4000);
  DevourNearby(0);
  EXPECT_EQ(NpcActive[1], 0);
  EXPECT_EQ(NpcHealth[0], 500);  // 450 + 100 capped
  EXPECT_EQ(NpcX[2], 4090);
  EXPECT_EQ(NpcActive[2], -1);
  EXPECT_EQ(NpcY[3], 4100);
  EXPECT_EQ(NpcY[4], 4050);
  EXPECT_EQ(NpcX[5], 4050);
  EXPECT_EQ(NpcX[6], 4040);
  EXPECT_EQ(NpcX[7], 4030);
  EXPECT_EQ(npc_test::CountEffects(0), 4);
  EXPECT_EQ(npc_test::CountEffects(1), 4);
  // On a network client the slot is the host's to free; the health still grows.
  PutNpc(1, KindZombie, 4005, 4000);
  NpcHealth[0] = 30;
  Joined = -1;
  DevourNearby(0);
  EXPECT_EQ(NpcActive[1], -1);
  EXPECT_EQ(NpcHealth[0], 130);
  Joined = 0;
  // A wall between them stops the pull: the wall on the east edge of cell (10, 10), x 703|704.
  ClearGame();
  OpenMap();
  WallX(10, 10, 0) = 5;
  PutNpc(0, KindBiter, 760, 670, StateWalk, 40);
  PutNpc(1, KindZombie, 700, 670);
  PutNpc(2, KindZombie, 760, 620);  // on the biter's side: pulled 10 px
  DevourNearby(0);
  EXPECT_LT(NpcX[1], 704);
  EXPECT_EQ(NpcY[2], 630);
}

TEST_F(Special, DogColumnsLiftsAndWrap) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  struct Case {
    int16_t state, timer, look;
    int column;  // -1: nothing drawn
    int lift;    // pixels above the standing cell
  };
  const Case cases[] = {
      {StateIdle, 0, 0, 0, 0},      {StateWalk, 0, 0, 1, 0},       {StateWalk, 4, 0, 3, 8},
      {StateWalk, 7, 0, 0, 6},      {StateWalk, 11, 0, 2, 2},      {StateWalk, 14, 0, 3, 8},
      {StateWalk, 17, 0, 0, 6},     {StateWalk, 25, 0, 1, 0},      {StateStagger, 5, 0, 3, 14},
      {StateStagger, 15, 0, 0, 0},  {StateDying, 5, 0, 3, 16},     {StateDying, 31, 0, 4, 0},
      {StateCharge, 10, 0, 3, 32},  {StateBite, 3, 0, 3, 32},      {StateBite, 12, 0, 3, 16},
      {StateBite, 14, 0, 0, 0},     {StateLeapIn, 0, 0, 3, 48},    {99, 0, 0, 0, 0},
      {StateWalk, 2, 1, 1, 0},      {StateWalk, 5, 1, 0, 0},       {StateCharge, 10, 1, 2, 64},
      {StateDying, 5, 1, 2, 16},    {StateDying, 12, 1, -1, 0},
  };
  for (const Case& k : cases) {
    PutNpc(3, KindDog, 4000, 4000, StateIdle);
    NpcTorsoLook[3] = k.look;
    auto base = Blits(3);
    ASSERT_EQ(base.size(), 1u);
    NpcState[3] = k.state;
    NpcStateTimer[3] = k.timer;
    auto b = Blits(3);
    SCOPED_TRACE(testing::Message() << "state " << k.state << " timer " << k.timer << " look " << k.look);
    if (k.column < 0) {
      EXPECT_TRUE(b.empty());
      continue;
    }
    ASSERT_EQ(b.size(), 1u);
    if (k.look == 0) {
      EXPECT_EQ(b[0].rect.left, 51 * k.column);
      EXPECT_EQ(b[0].rect.right - b[0].rect.left, 51);
    }
    if (k.look == 1) {
      EXPECT_EQ(b[0].surface, DogSheets[1].get());
      EXPECT_EQ(b[0].rect.top, 153 + 34 * k.column);
      EXPECT_EQ(b[0].rect.bottom - b[0].rect.top, 34);
    }
    EXPECT_EQ(base[0].y - b[0].y, k.lift);
    if (k.state == StateWalk) EXPECT_LE(NpcStateTimer[3], 19);
  }
}

TEST_F(Special, DogPagesByFacingBlinkAndGlow) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  for (int f = 0; f < 8; ++f) {
    PutNpc(3, KindDog, 4000, 4000, StateIdle);
    NpcTorsoLook[3] = 0;
    NpcAngle[3] = static_cast<int16_t>(std::lround(383 - 45 * ((f + 7) % 8) - 20 + 1));
    ASSERT_EQ(FacingOctant(NpcAngle[3]), f);
    auto b = Blits(3);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].surface, DogSheets[f / 5].get());
    EXPECT_EQ(b[0].rect.top, 51 * (f % 5));
    NpcTorsoLook[3] = 1;
    b = Blits(3);
    EXPECT_EQ(b[0].rect.left, 32 * f);
  }
  // Lying dead: the body blinks out on even timers above 30, the glow with it.
  PutNpc(3, KindDog, 4000, 4000, StateDying);
  NpcTorsoLook[3] = 0;
  NpcStateTimer[3] = 32;
  EXPECT_TRUE(Blits(3).empty());
  NpcStateTimer[3] = 30;
  EXPECT_EQ(Blits(3).size(), 1u);
  NpcStateTimer[3] = 33;
  EXPECT_EQ(Blits(3).size(), 1u);
}

// The sewer dog's leap row is read both as its own cell and, one pixel lower, by the boss's
// ring: its picture keeps to rows 222..254, with key black on 221 and 255.
TEST_F(Special, SewerDogLeapRowFitsBothReadings) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  const plat::Surface& s = *DogSheets[1];
  int inside = 0;
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(s.GetPixel(x, 221), 0u) << x;
    EXPECT_EQ(s.GetPixel(x, 255), 0u) << x;
    for (int y = 222; y < 255; ++y) inside += s.GetPixel(x, y) != 0;
  }
  EXPECT_GT(inside, 8 * 60);
}

TEST_F(Special, CarlRowsLooksBurstAndThrow) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(CarlSheet, "\\gfx\\carl.bmp", false, 384, 480, true);
  struct Case {
    int16_t state, timer;
    int body, head, drop;  // drop: pixels the body lies below the standing cell
  };
  const Case cases[] = {
      {StateIdle, 0, 0, 0, 0},   {StateWalk, 7, 1, 0, 0},     {StateWalk, 19, 2, 0, 0},  {StateWalk, 27, 3, 0, 0},
      {StateWalk, 28, 4, 0, 0},  {StateStagger, 0, 1, 1, 0},  {StateDying, 9, 1, 1, 0},  {StateDying, 10, 5, 0, 13},
      {StateCharge, 5, 1, 1, 0}, {StateCharge, 9, 2, 1, 0},   {StateCharge, 15, 3, 1, 0}, {StateCharge, 16, 4, 1, 0},
      {StateBite, 3, 0, 1, 0},   {StateLunge, 6, 0, 0, 0},    {StateSpew, 5, 5, 1, 13},  {StateEaten, 0, 0, 0, 0},
      {99, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "state " << k.state << " timer " << k.timer);
    PutNpc(5, KindCarl, 4000, 4000, StateIdle);
    auto base = Blits(5);
    ASSERT_EQ(base.size(), 3u);
    NpcState[5] = k.state;
    NpcStateTimer[5] = k.timer;
    auto b = Blits(5);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].rect.top, 32 * k.body);  // odd slot: the first legs look
    EXPECT_EQ(b[0].rect.bottom - b[0].rect.top, 32);
    EXPECT_EQ(b[1].rect.top, 448);
    EXPECT_EQ(b[2].rect.top, 384 + 32 * k.head);
    EXPECT_EQ(b[0].y - base[0].y, k.drop);
    EXPECT_EQ(b[1].y, b[0].y - 29);  // the kneeling figure sinks whole
    EXPECT_EQ(b[2].y, b[0].y - 56);
    EXPECT_EQ(b[2].x, b[0].x + 12);
  }
  // Looks: even slots the second legs look, slots divisible by 3 the second head.
  for (int16_t slot : {2, 3, 6, 7}) {
    PutNpc(slot, KindCarl, 4000, 4000, StateIdle);
    auto b = Blits(slot);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].rect.top, slot % 2 == 0 ? 192 : 0) << slot;
    EXPECT_EQ(b[2].rect.left >= 192, slot % 3 == 0) << slot;
    NpcActive[slot] = 0;
  }
  // Thrown: the timer is raised to 5 and the fire put out.
  PutNpc(5, KindCarl, 4000, 4000, StateThrown);
  NpcStateTimer[5] = 1;
  NpcBurn[5] = 40;
  Blits(5);
  EXPECT_EQ(NpcStateTimer[5], 5);
  EXPECT_EQ(NpcBurn[5], 0);
  // Dying frame 25 is still drawn; frame 26 bursts, frees the slot and draws nothing.
  PutNpc(5, KindCarl, 4000, 4000, StateDying);
  NpcStateTimer[5] = 25;
  EXPECT_EQ(Blits(5).size(), 3u);
  NpcStateTimer[5] = 26;
  EXPECT_TRUE(Blits(5).empty());
  EXPECT_EQ(NpcActive[5], 0);  // the street view draws active slots only
}

TEST_F(Special, BodyCreatureVisionRowsAndFlash) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(CBodySheet, "\\gfx\\cbody.bmp", false, 256, 256, true);
  // Near the player the vision starts at 5..13 frames and holds at 5.
  PutNpc(4, KindBody, 4000, 4000, StateWalk);
  PlayerX = 4050, PlayerY = 4000;
  GhostTimer = 0;
  auto b = Blits(4);
  EXPECT_GE(GhostTimer, 5);
  EXPECT_LE(GhostTimer, 13);
  EXPECT_EQ(GhostFlash, -1);
  ASSERT_EQ(b.size(), 2u);
  GhostTimer = 2;
  Blits(4);
  EXPECT_EQ(GhostTimer, 5);
  // At 75 px nothing starts unless the rare draw does; a dead one starts nothing.
  PlayerX = 4075;
  int started = 0;
  for (int n = 0; n < 2000; ++n) {
    GhostTimer = 0;
    if (!Blits(4).empty()) ++started;
  }
  EXPECT_GT(started, 5);
  EXPECT_LT(started, 60);
  NpcHealth[4] = 0;
  PlayerX = 4010;
  GhostTimer = 0;
  EXPECT_TRUE(Blits(4).empty());
  EXPECT_EQ(GhostTimer, 0);
  // Rows by state; dying shakes the head only, flashes at 20 and is gone after.
  NpcHealth[4] = 50;
  struct Case {
    int16_t state, timer;
    int row;
  };
  for (const Case& k : {Case{StateWalk, 4, 0}, Case{StateWalk, 5, 1}, Case{StateCharge, 5, 3}, Case{StateCharge, 0, 2},
                        Case{StateBite, 0, 3}, Case{StateDying, 3, 0}, Case{StateIdle, 0, 0}}) {
    NpcState[4] = k.state;
    NpcStateTimer[4] = k.timer;
    GhostTimer = 5;
    auto c = Blits(4);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].rect.top, 32 * (k.row + 4)) << k.state << " " << k.timer;
    EXPECT_EQ(c[1].rect.top, 0);  // slot 4: head 0
    EXPECT_EQ(c[1].y, c[0].y - 25);
    EXPECT_EQ(c[1].x - c[0].x, k.state == StateDying ? 1 : 0);
  }
  NpcState[4] = StateDying;
  NpcStateTimer[4] = 20;
  GhostFlash = 0;
  GhostTimer = 5;
  EXPECT_TRUE(Blits(4).empty());
  EXPECT_EQ(GhostFlash, -1);
  GhostFlash = 0;
  NpcStateTimer[4] = 21;
  EXPECT_TRUE(Blits(4).empty());
  EXPECT_EQ(GhostFlash, 0);
}

TEST_F(Special, BiterSwirlGrowsWithHealth) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  for (int n = 0; n < 7; ++n) LoadSheet(ZombieTorsoSheets[n], "\\gfx\\ztorso" + std::to_string(n) + ".bmp", false, 256, 256, true);
  for (int n = 0; n < 2; ++n) LoadSheet(ZombieHeadSheets[n], "\\gfx\\zheads" + std::to_string(n) + ".bmp", false, 256, 256, true);
  struct Case {
    int16_t health;
    size_t blits, gobbets;
  };
  // Inner parts h\42 + 1, heads h\21 + 1, outer places h\42 + 1 with two cells each; from 50 on
  // two of every three inner parts and outer second cells are torsos.
  const Case cases[] = {{1, 4, 2}, {41, 5, 2}, {42, 9, 4}, {49, 9, 4}, {50, 9, 2}, {500, 60, 8}, {30000, 60, 8}, {0, 0, 0}};
  for (const Case& k : cases) {
    PutNpc(6, KindBiter, 4000, 4000, StateWalk, k.health);
    auto b = Blits(6);
    size_t gob = 0;
    for (auto& r : b) gob += r.surface == MiscSheet.get();
    EXPECT_EQ(b.size(), k.blits) << k.health;
    EXPECT_EQ(gob, k.gobbets) << k.health;
  }
}

TEST_F(Special, BansheeScreamHurtsOnFrameThreeWithinSixty) {
  struct Case {
    int16_t timer, dist;
    bool hurt;
  };
  for (const Case& k : {Case{3, 59, true}, Case{3, 60, false}, Case{2, 10, false}, Case{4, 10, false}}) {
    ClearGame();
    OpenMap();
    PutNpc(7, KindBanshee, 4000, 4000, StateBite);
    NpcStateTimer[7] = k.timer;
    PlayerX = static_cast<int16_t>(4000 + k.dist);
    PlayerY = 4000;
    PlayerHealth = 99;
    Blits(7);
    EXPECT_EQ(PlayerHealth < 99, k.hurt) << k.timer << " " << k.dist;
  }
}

// The banshee shows herself to the player who looks at her: half bright straight ahead, a
// quarter at 45 degrees, gone from 90 degrees on.
TEST_F(Special, BansheeBrightestWhenLookedAt) {
  PutNpc(7, KindBanshee, 4100, 4000, StateIdle);
  PlayerX = 4000, PlayerY = 4000;
  struct Case {
    int16_t look;
    int red;
  };
  for (const Case& k : {Case{0, 128}, Case{45, 64}, Case{315, 64}, Case{90, 0}, Case{270, 0}, Case{180, 0}}) {
    PlayerAngle = k.look;
    plat::D3D().Record(true);
    DrawActor(7);
    ASSERT_EQ(plat::D3D().Records().size(), 1u) << k.look;
    EXPECT_EQ(static_cast<int>((plat::D3D().Records()[0].v[0].diffuse >> 16) & 255), k.red) << k.look;
  }
  plat::D3D().Record(false);
}

TEST_F(Special, AnchorLooksSoundsAndBlink) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  PutNpc(8, KindBansheeAnchor, 4000, 4000, StateIdle);
  PutNpc(9, KindBansheeAnchor, 4000, 4000, StateIdle);
  EXPECT_EQ(Blits(8)[0].rect.left, 32 * 18);
  EXPECT_EQ(Blits(9)[0].rect.left, 32 * 19);
  NpcState[8] = StateDying;
  NpcStateTimer[8] = 10;
  size_t before = static_cast<size_t>(npc_test::CountEffects(2));
  EXPECT_EQ(Blits(8)[0].rect.left, 32 * 18 - 64);
  EXPECT_EQ(static_cast<size_t>(npc_test::CountEffects(2)), before + 1);
  NpcStateTimer[8] = 51;
  EXPECT_EQ(Blits(8)[0].rect.left, 32 * 18 - 128);
  EXPECT_EQ(npc_test::CountEffects(8), 1);
  NpcStateTimer[8] = 92;
  EXPECT_TRUE(Blits(8).empty());
  NpcStateTimer[8] = 91;
  EXPECT_EQ(Blits(8).size(), 1u);
  NpcStateTimer[8] = 90;
  EXPECT_EQ(Blits(8).size(), 1u);
}

TEST_F(Special, PossessionTakesTheFirstLivingHumanWithinNineteen) {
  struct Case {
    int16_t kind, health, dist, weapon, head;
    bool taken;
    int16_t wantHead, rounds, swat;
  };
  const Case cases[] = {
      {KindSwat, 0, 5, 4, 0, false, 0, 0, 0},     {KindSwat, 50, 19, 4, 0, true, 0, 32, 10},
      {KindSwat, 50, 20, 4, 0, false, 0, 0, 0},   {KindZombie, 50, 5, -1, 0, false, 0, 0, 0},
      {KindCivilian, 50, 5, 2, 6, true, 3, 0, 0}, {KindCivilian, 50, 5, -1, 4, true, 4, 0, 0},
      {KindRebel, 50, 5, 0, 1, true, 0, 17, -10}, {KindCivilian, 50, 5, 13, 2, true, 0, 50, 0},
      {KindCivilian, 50, 5, 14, 5, true, 3, 50, 0}, {KindCivilian, 50, 5, 5, 7, true, 0, 8, 0},
      {KindCivilian, 50, 5, 9, 8, true, 8, 12, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind << " dist " << k.dist << " weapon " << k.weapon);
    ClearGame();
    OpenMap();
    PlayerIsGhost = -1;
    PlayerX = PlayerY = 4000;
    PutNpc(10, k.kind, static_cast<int16_t>(4000 + k.dist), 4000, StateIdle, k.health);
    NpcWeapon[10] = k.weapon;
    NpcHeadLook[10] = k.head;
    NpcTorsoLook[10] = 2;
    NpcAccessory[10] = {1, 2, 3, 4};
    PutNpc(11, KindCivilian, 4001, 4000);  // a second within reach: never taken as well
    if (!k.taken) NpcActive[11] = 0;
    PlayerHealth = 10;
    PossessNearestHuman();
    EXPECT_EQ(PlayerHealth, 99);
    EXPECT_EQ(Fatigue, 1000);
    if (!k.taken) {
      EXPECT_EQ(PlayerIsGhost, -1);
      EXPECT_EQ(NpcActive[10], -1);
      continue;
    }
    EXPECT_EQ(PlayerIsGhost, 0);
    EXPECT_EQ(NpcActive[10], 0);
    EXPECT_EQ(NpcActive[11], -1);
    EXPECT_EQ(PlayerHeadLook, k.wantHead);
    EXPECT_EQ(AppearanceSkin, k.wantHead);
    EXPECT_EQ(PlayerTorsoLook, 2);
    EXPECT_EQ(PlayerAccessory[3], 4);
    EXPECT_EQ(WeaponsOwned[7], -1);
    EXPECT_EQ(Ammo[7], 8);
    if (k.weapon >= 0) {
      EXPECT_EQ(WeaponsOwned[k.weapon], -1);
      EXPECT_EQ(Ammo[k.weapon], k.rounds);
    }
    EXPECT_EQ(SwatStanding, k.swat);
    EXPECT_EQ(RebelStanding, -k.swat);
    for (int16_t s : Inventory) EXPECT_EQ(s, -1);
  }
}

TEST_F(Special, BikeRiderLayersAndFrames) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(BikeSheet, "\\gfx\\bike.bmp", false, 512, 384, true);
  PlayerX = PlayerY = 4000;
  PlayerAngle = 0;  // facing 1
  PlayerHeadLook = 0;
  PlayerVelX = PlayerVelY = 0;
  auto draw = [] {
    RecordBlits(true);
    DrawPlayerOnBike();
    auto r = RecordedBlits();
    RecordBlits(false);
    return r;
  };
  AnimTick = 0;
  auto b = draw();
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b.back().surface, BikeSheet.get());  // the bike over its rider
  EXPECT_EQ(b.back().rect.left, 128);
  EXPECT_EQ(b.back().rect.top, 0);
  // Standing still the frame stays; moving above 2 it alternates every 2 ticks.
  AnimTick = 2;
  EXPECT_EQ(draw().back().rect.top, 0);
  PlayerVelX = 2.5f;
  EXPECT_EQ(draw().back().rect.top, 192);
  AnimTick = 4;
  EXPECT_EQ(draw().back().rect.top, 0);
  PlayerVelX = 2;
  AnimTick = 2;
  EXPECT_EQ(draw().back().rect.top, 0);
  PlayerAngle = 180;  // facing 5: row 1 of the sheet
  EXPECT_EQ(draw().back().rect.top, 96);
  EXPECT_EQ(draw().back().rect.left, 128);
}

// A card of the special kinds by the game's own drawers, every facing: big dogs, sewer dogs,
// kind-8 creatures and the humanoid boss, standing and mid-stride.
TEST_F(Special, ScreenshotCard) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(CarlSheet, "\\gfx\\carl.bmp", false, 384, 480, true);
  LoadSheet(CBodySheet, "\\gfx\\cbody.bmp", false, 256, 256, true);
  BossSheetsLoaded = 0;
  BossKind = 0;
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(92, 100, 88));
  PlayerX = PlayerY = 100;
  GhostTimer = 50;
  struct Row {
    int16_t kind, look, state, timer;
    int y;
  };
  const Row rows[] = {{KindDog, 0, StateIdle, 0, 70},       {KindDog, 0, StateCharge, 10, 120},
                      {KindDog, 1, StateWalk, 2, 160},      {KindCarl, 0, StateWalk, 10, 250},
                      {KindBody, 0, StateWalk, 5, 310},     {KindBoss, 0, StateWalk, 6, 460}};
  for (const Row& r : rows)
    for (int f = 0; f < 8; ++f) {
      ClearGame();
      OpenMap();
      PlayerX = PlayerY = 100;
      GhostTimer = 50;
      At(4000, 4000, 40 + 75 * f, r.y);
      int16_t slot = static_cast<int16_t>(r.kind == KindBoss ? 9 : 3);
      PutNpc(slot, r.kind, 4000, 4000, r.state);
      NpcStateTimer[slot] = r.timer;
      NpcTorsoLook[slot] = r.look;
      NpcAngle[slot] = static_cast<int16_t>(plat::Mod(383 - 45 * ((f + 7) % 8) - 20 + 1, 360));
      DrawActor(slot);
    }
  plat::SavePng(dir + "/special.png", plat::BackBuffer().Pixels(), 640, 480);
  BossSheetsLoaded = 0;
}

// A second card: biters at health 1, 42, 200 and 500, the banshee screaming, the body
// creature's four heads over its rows, and the player on the bike (two riding frames, with and
// without the chainsaw), every facing.
TEST_F(Special, ScreenshotCardBitersScreamsAndBike) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(CBodySheet, "\\gfx\\cbody.bmp", false, 256, 256, true);
  LoadSheet(BansheeSheet, "\\gfx\\banshee.bmp", true, 256, 256, true);
  LoadSheet(BikeSheet, "\\gfx\\bike.bmp", false, 512, 384, true);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  for (int n = 0; n < 7; ++n) LoadSheet(ZombieTorsoSheets[n], "\\gfx\\ztorso" + std::to_string(n) + ".bmp", false, 256, 256, true);
  for (int n = 0; n < 9; ++n) LoadBodySheet(static_cast<int16_t>(n), 0);
  for (int n = 0; n < 28; ++n) LoadBodySheet(static_cast<int16_t>(n), 1);
  for (int n = 0; n < 3; ++n) LoadSheet(HeadSheets[n], "\\gfx\\heads" + std::to_string(n) + ".bmp", false, 256, 256, true);
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(92, 100, 88));
  plat::D3D().BeginScene();
  auto angle = [](int f) { return static_cast<int16_t>(plat::Mod(383 - 45 * ((f + 7) % 8) - 20 + 1, 360)); };
  const int16_t health[4] = {1, 42, 200, 500};
  for (int f = 0; f < 8; ++f) {
    ClearGame();
    OpenMap();
    // Biters: one per column, the four healths twice over.
    At(4000, 4000, 40 + 78 * f, 70);
    PutNpc(3, KindBiter, 4000, 4000, StateWalk, health[f % 4]);
    NpcAngle[3] = angle(f);
    DrawActor(3);
    // The banshee mid-scream, facing f.
    At(4000, 4000, 40 + 78 * f, 160);
    PutNpc(4, KindBanshee, 4000, 4000, StateBite);
    NpcStateTimer[4] = 12;
    NpcAngle[4] = angle(f);
    PlayerX = 4000, PlayerY = 4200, PlayerAngle = 270;
    DrawActor(4);
    // The body creature with head f % 4 (its slot), walking.
    At(4000, 4000, 40 + 78 * f, 240);
    PutNpc(f % 4, KindBody, 4000, 4000, StateWalk);
    NpcStateTimer[f % 4] = 6;
    NpcAngle[f % 4] = angle(f);
    GhostTimer = 50;
    PlayerX = PlayerY = 100;
    DrawActor(static_cast<int16_t>(f % 4));
    // The rider: the chainsaw and the second frame on odd columns, head looks in turn.
    for (int row = 0; row < 2; ++row) {
      At(4000, 4000, 40 + 78 * f, 340 + 100 * row);
      PlayerX = PlayerY = 4000;
      PlayerAngle = angle(f);
      PlayerRiding = -1, OpenWorld = -1;
      PlayerLegsLook = 1, PlayerTorsoLook = static_cast<int16_t>(f % 5), PlayerHeadLook = static_cast<int16_t>(f % 8);
      PlayerAccessory = {0, 0, 0, 0};
      WeaponsOwned[8] = row == 1 ? -1 : 0;
      PlayerVelX = row == 1 ? 4.0f : 0.0f;
      AnimTick = 2;
      DrawPlayerOnBike();
    }
  }
  plat::D3D().EndScene();
  plat::Flip();
  plat::SaveScreenshot(dir + "/special_more.png");
  PlayerRiding = 0, OpenWorld = 0, PlayerVelX = 0, GhostTimer = 0;
  WeaponsOwned[8] = 0;
}

// A catch-up frame skips the primitives only: the drawers' rules write the same fields, throw
// the same effects and draw the same random numbers as in a drawn frame.
TEST_F(Special, CatchUpFramesRunTheSameRules) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  auto setUp = [&] {
    ClearGame();
    OpenMap();
    Centre(4000, 4000);
    PlayerX = 4030, PlayerY = 4000;
    AnimTick = 0;
    BossTentaclePhase = {3, 10, 20, 30, 49.5f};
    PutNpc(1, KindDog, 4000, 4000, StateWalk);
    NpcStateTimer[1] = 25;
    PutNpc(2, KindCarl, 4000, 4000, StateThrown);
    NpcBurn[2] = 30;
    PutNpc(3, KindCarl, 4000, 4000, StateDying);
    NpcStateTimer[3] = 26;
    PutNpc(4, KindBody, 4000, 4000, StateWalk);
    PutNpc(5, KindBiter, 4000, 4000, StateWalk, 500);
    PutNpc(6, KindBanshee, 4010, 4000, StateBite);
    NpcStateTimer[6] = 3;
    PutNpc(7, KindBansheeAnchor, 4000, 4000, StateDying);
    NpcStateTimer[7] = 51;
    PutNpc(9, KindBoss, 4100, 4100, StateBurst, 2000);
    NpcStateTimer[9] = 8;
    NpcBurn[9] = 9;
    PlayerIsGhost = -1;
    PutNpc(10, KindSwat, 4030, 4005, StateIdle);
    NpcWeapon[10] = 4;
  };
  auto run = [&] {
    for (int16_t s = 1; s <= 7; ++s) DrawActor(s);
    for (int16_t v : {5, 7, 2, 6, 1, 4, 0, 3}) {
      BossKind = v;
      DrawActor(9);
    }
    PossessNearestHuman();
  };
  setUp();
  plat::SeedRnd(11);
  run();
  auto fields = std::vector<std::array<int16_t, 64>>{NpcStateTimer, NpcBurn, NpcActive, NpcHealth, NpcKind, NpcX};
  auto live = [] {
    std::multiset<std::pair<int, int>> v;
    for (size_t i = 0; i < EffectLife.size(); ++i)
      if (EffectLife[i] > 0) v.insert({EffectKind[i], EffectLife[i]});
    return v;
  };
  auto effects = live();
  uint64_t draws = plat::RndDraws();
  const auto phase = BossTentaclePhase;
  int16_t ghost = GhostTimer, health = PlayerHealth, possessed = PlayerIsGhost;
  setUp();
  plat::SeedRnd(11);
  SkipDrawing = -1;
  run();
  SkipDrawing = 0;
  EXPECT_EQ(NpcStateTimer, fields[0]);
  EXPECT_EQ(NpcBurn, fields[1]);
  EXPECT_EQ(NpcActive, fields[2]);
  EXPECT_EQ(NpcHealth, fields[3]);
  EXPECT_EQ(NpcKind, fields[4]);
  EXPECT_EQ(NpcX, fields[5]);
  EXPECT_EQ(live(), effects);
  EXPECT_EQ(plat::RndDraws(), draws);
  EXPECT_EQ(BossTentaclePhase, phase);
  EXPECT_EQ(GhostTimer, ghost);
  EXPECT_EQ(PlayerHealth, health);
  EXPECT_EQ(PlayerIsGhost, possessed);
  BossSheetsLoaded = 0;
  BossKind = 0;
}

class Boss : public Special {
 protected:
  void SetUp() override {
    Special::SetUp();
    BossSheetsLoaded = 0;
    BossKind = 0;
    PutNpc(9, KindBoss, 4000, 4000, StateIdle, 2500);
    PlayerX = PlayerY = 3000;
  }
  void TearDown() override {
    BossSheetsLoaded = 0;
    Special::TearDown();
  }
};

TEST_F(Boss, HumanoidPoseTableLayersAndLoading) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  struct Case {
    int16_t state, timer;
    int F, T, A;
  };
  const Case cases[] = {
      {StateIdle, 0, 0, 1, 0},   {StateWalk, 0, 1, 1, 0},   {StateWalk, 17, 4, 1, 0},  {StateWalk, 25, 2, 1, 0},
      {StateCharge, 4, 1, 1, 2}, {StateCharge, 8, 2, 1, 0}, {StateStagger, 3, 1, 1, 2}, {StateDying, 4, 1, 1, 2},
      {StateDying, 12, 5, 1, 0}, {StateBurst, 3, 5, 2, 2},  {StateLunge, 0, 5, 2, 0},  {StateBite, 3, 0, 2, 2},
      {StateLeapIn, 0, 0, 2, 0}, {-7, 0, 0, 2, 0},
  };
  PutNpc(9, KindBoss, 4000, 4000, StateIdle, 2500);
  auto base = Blits(9);
  ASSERT_EQ(base.size(), 3u);
  EXPECT_EQ(BossSheetsLoaded, -1);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "state " << k.state << " timer " << k.timer);
    NpcState[9] = k.state;
    NpcStateTimer[9] = k.timer;
    auto b = Blits(9);
    ASSERT_EQ(b.size(), 3u);
    // Facing 1 (angle 0): legs, torso, arms.
    EXPECT_EQ(b[0].surface, BossLegsSheet.get());
    EXPECT_EQ(b[0].rect.top, 48 * k.F);
    EXPECT_EQ(b[0].rect.bottom - b[0].rect.top, k.F == 5 ? 23 : 48);
    EXPECT_EQ(b[1].rect.top, 48 * k.T);
    EXPECT_EQ(b[2].rect.top, 48 * (k.A + 3));
    int shake = k.state == StateDying ? 2 * (k.timer & 1) - 1 : 0;
    EXPECT_EQ(b[0].x, base[0].x + shake);
    EXPECT_EQ(b[0].y, base[0].y + (k.F == 5 ? 19 : 0));
    EXPECT_EQ(b[1].y, b[0].y - 39);
    EXPECT_EQ(b[2].y, b[0].y - 85);
  }
  // Facings 2 to 6 draw the arms first, behind the body.
  NpcState[9] = StateIdle;
  for (int16_t angle : {0, 90, 180, 270}) {
    NpcAngle[9] = angle;
    int f = FacingOctant(angle);
    auto b = Blits(9);
    ASSERT_EQ(b.size(), 3u);
    bool armsFirst = f >= 2 && f <= 6;
    EXPECT_EQ(b[0].rect.top == 3 * 48, armsFirst) << f;
    EXPECT_EQ(b[0].rect.left, 48 * f);
  }
  // A change of variant alone loads nothing new; outside 0..7 nothing is drawn or loaded.
  const plat::Surface* legs = BossLegsSheet.get();
  BossKind = 9;
  EXPECT_TRUE(Blits(9).empty());
  EXPECT_EQ(BossLegsSheet.get(), legs);
  BossKind = 5;
  EXPECT_EQ(Blits(9).size(), 3u);
  EXPECT_EQ(BossLegsSheet.get(), legs);
  BossSheetsLoaded = 0;
  BossKind = 9;
  Blits(9);
  EXPECT_EQ(BossSheetsLoaded, 0);
  // Standing at x or y below 64 the boss neither draws nor acts.
  BossKind = 0;
  NpcX[9] = 63;
  EXPECT_TRUE(Blits(9).empty());
}

// Variant 1 is seen only inside the ghost vision, which the player calls up within 75 px (and
// a rare draw otherwise); unseen, it adds a body creature where it stands on about one drawn
// frame in ten, dead or alive.
TEST_F(Boss, GhostBeastVisionAndUnseenSpawning) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  BossKind = 1;
  NpcHealth[9] = 5000;
  PlayerX = 4050, PlayerY = 4000;
  GhostTimer = 0;
  EXPECT_EQ(Blits(9).size(), 2u);  // legs and torso, no arms layer
  EXPECT_EQ(GhostTimer, 5);
  EXPECT_EQ(GhostFlash, -1);
  for (int16_t health : {int16_t{5000}, int16_t{0}}) {
    SCOPED_TRACE(health);
    NpcHealth[9] = health;
    PlayerX = health > 0 ? 3000 : 4010;  // a dead one calls up nothing even from near
    int seen = 0, spawned = 0;
    for (int n = 0; n < 600; ++n) {
      GhostTimer = 0;
      for (int i = 10; i < kNpcSlots; ++i) NpcActive[i] = 0;
      if (!Blits(9).empty()) ++seen;
      for (int i = 10; i < kNpcSlots; ++i) {
        if (NpcActive[i] != -1) continue;
        ++spawned;
        EXPECT_EQ(NpcKind[i], KindBody);
        EXPECT_NEAR(NpcX[i], 4000, 1);
      }
    }
    if (health > 0) {
      EXPECT_GT(seen, 0);
      EXPECT_LT(seen, 20);
    } else {
      EXPECT_EQ(seen, 0);
    }
    EXPECT_GT(spawned, 30);
    EXPECT_LT(spawned, 100);
  }
  BossKind = 0;
  GhostTimer = 0;
}

TEST_F(Boss, GunfireBurningAndVolleys) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  BossKind = 5;
  NpcState[9] = StateBurst;
  std::vector<int> fired;
  for (int t = 0; t < 25; ++t) {
    NpcStateTimer[9] = static_cast<int16_t>(t);
    NpcWeapon[9] = -1;
    Blits(9);
    if (NpcWeapon[9] == WeaponSmg) fired.push_back(t);
  }
  EXPECT_EQ(fired, (std::vector<int>{6, 8, 10, 12, 14, 16, 18}));
  // Burning: two a drawn frame, never below 0.
  NpcState[9] = StateIdle;
  NpcBurn[9] = 3;
  Blits(9);
  EXPECT_EQ(NpcBurn[9], 1);
  Blits(9);
  EXPECT_EQ(NpcBurn[9], 0);
  // Variant 7's volley: a line of 26 fire bursts toward the player, on tick 0 with Rnd < 0.25.
  BossKind = 7;
  AnimTick = 0;
  int lines = 0;
  for (int n = 0; n < 40 && lines == 0; ++n) {
    ResetEffectPool();
    AnimTick = 0;
    Blits(9);
    int c = npc_test::CountEffects(52);
    if (c > 1) {
      EXPECT_EQ(c, 27);  // the drifting burst of tick 0 and the line
      ++lines;
    }
  }
  EXPECT_EQ(lines, 1);
  // Variant 2 hit on an odd timer throws nothing; on an even one, one shot.
  BossKind = 2;
  AnimTick = 1;
  NpcState[9] = StateStagger;
  ResetEffectPool();
  NpcStateTimer[9] = 3;
  Blits(9);
  EXPECT_EQ(npc_test::CountEffects(42), 0);
  NpcStateTimer[9] = 4;
  Blits(9);
  EXPECT_EQ(npc_test::CountEffects(42), 1);
}

TEST_F(Boss, RingHalvesOnlyOnTheSurface) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  BossKind = 4;
  MapStyle = MapStyleSurface;
  auto b = Blits(9);
  int ring = 0;
  for (auto& r : b) ring += r.surface == DogSheets[1].get();
  EXPECT_EQ(ring, 32);
  EXPECT_EQ(b.size(), 35u);
  // Back half first: the body's cells come between the two halves.
  size_t firstBody = 0;
  while (firstBody < b.size() && b[firstBody].surface == DogSheets[1].get()) ++firstBody;
  int back = static_cast<int>(firstBody);
  int want = 0;
  for (int i = 0; i < 32; ++i) {
    int d = static_cast<int>(std::nearbyint(11.25 * i + 360)) % 360;
    want += d > 45 && d < 225;
  }
  EXPECT_EQ(back, want);
  // Facing 0 or 90 degrees, 15 behind: the sprites at exactly 45 and 225 are the front's.
  for (int16_t angle : {0, 90}) {
    NpcAngle[9] = angle;
    auto c = Blits(9);
    size_t n = 0;
    while (n < c.size() && c[n].surface == DogSheets[1].get()) ++n;
    EXPECT_EQ(n, 15u) << angle;
  }
  NpcAngle[9] = 0;
  for (auto& r : b)
    if (r.surface == DogSheets[1].get()) EXPECT_EQ(r.rect.bottom - r.rect.top, 34);
  MapStyle = 1;
  EXPECT_EQ(Blits(9).size(), 3u);
}

// Variant 3: the puppet body leaves slot 59 alone; the tentacles grow one segment a lost point
// (none above 2013), with sounds at fixed health values; a strike hurts only the NPCs within
// 16 px of its reach point, never the player, a dying or a biting one.
TEST_F(Boss, TentacledBossGrowsSoundsAndStrikes) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  BossKind = 3;
  const int sounds[] = {SoundBite1, SoundHit, SoundHit + 1, SoundHit + 2};
  npc_test::FakeSounds({SoundBite1, SoundHit, SoundHit + 1, SoundHit + 2});
  PutNpc(59, KindCivilian, 5000, 5000, StateWalk);  // an escort in the puppet's slot
  NpcTorsoLook[59] = 4, NpcStateTimer[59] = 7;
  const auto escort = std::make_tuple(NpcActive[59], NpcKind[59], NpcX[59], NpcTorsoLook[59], NpcStateTimer[59]);
  auto beams = [] {
    int n = 0;
    for (const auto& r : plat::D3D().Records()) n += r.texture == FxSheet.get();
    return n;
  };
  for (int16_t start : {int16_t{2013}, int16_t{2020}}) {
    SCOPED_TRACE(start);
    NpcHealth[9] = start;
    std::vector<std::pair<int, int>> heard;  // (health, sound)
    int frames = 0;
    for (AnimTick = 1; NpcHealth[9] > 2000; AnimTick = static_cast<int16_t>((AnimTick + 1) % 50)) {
      for (int id : sounds) plat::SoundStop(SoundBuffer[id]);
      plat::D3D().Record(true);
      Blits(9);
      ++frames;
      for (int id : sounds)
        if (npc_test::Played(id)) heard.push_back({NpcHealth[9], id});
      // Segments 0..N-1 and the tip, N the points lost from 2013; none above it.
      const int n = 2013 - NpcHealth[9];
      ASSERT_EQ(beams(), n < 0 ? 0 : 5 * (n + 1)) << NpcHealth[9];
    }
    plat::D3D().Record(false);
    if (start == 2013) {
      EXPECT_EQ(frames, 39);
      EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{2010, SoundHit + 1}, {2005, SoundHit + 2}}));
    } else {
      EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{
                           {2014, SoundHit}, {2013, SoundBite1}, {2010, SoundHit + 1}, {2005, SoundHit + 2}}));
    }
  }
  // Grown: thirteen segments and the tip per tentacle, and no more points lost.
  plat::D3D().Record(true);
  Blits(9);
  EXPECT_EQ(beams(), 70);
  plat::D3D().Record(false);
  EXPECT_EQ(NpcHealth[9], 2000);
  EXPECT_EQ(std::make_tuple(NpcActive[59], NpcKind[59], NpcX[59], NpcTorsoLook[59], NpcStateTimer[59]), escort);

  // On tick 0 only the first tentacle strikes: its smoke puff marks the reach point.
  const auto phase = BossTentaclePhase;
  auto strike = [&] {
    BossTentaclePhase = phase;
    AnimTick = 0;
    ScreenShake = 0;
    ResetEffectPool();
    plat::SeedRnd(5);
    Blits(9);
  };
  strike();
  EXPECT_EQ(ScreenShake, 3);
  ASSERT_EQ(npc_test::CountEffects(34), 1);
  int ux = 0, uy = 0;
  bool drip = false;
  for (size_t i = 0; i < EffectLife.size(); ++i) {
    if (EffectLife[i] > 0 && EffectKind[i] == 34) ux = EffectX[i], uy = EffectY[i];
  }
  for (size_t i = 0; i < EffectLife.size(); ++i)
    drip = drip || (EffectLife[i] > 0 && EffectKind[i] == 12 && EffectX[i] == ux && EffectY[i] == uy);
  EXPECT_TRUE(drip);
  struct Victim {
    int dx, dy;
    int16_t state;
    bool hit;
  };
  const Victim victims[] = {{0, 0, StateIdle, true},     {15, -15, StateWalk, true}, {-15, 15, StateIdle, true},
                            {16, 0, StateIdle, false},   {0, -16, StateIdle, false}, {2, 2, StateDying, false},
                            {-2, 2, StateBite, false}};
  for (size_t n = 0; n < std::size(victims); ++n) {
    const Victim& v = victims[n];
    PutNpc(20 + static_cast<int>(n), KindZombie, static_cast<int16_t>(ux + v.dx), static_cast<int16_t>(uy + v.dy), v.state, 300);
    NpcAngle[20 + n] = 7;
  }
  PlayerX = static_cast<int16_t>(ux), PlayerY = static_cast<int16_t>(uy);
  PlayerHealth = 100;
  strike();
  for (size_t n = 0; n < std::size(victims); ++n) {
    SCOPED_TRACE(n);
    const size_t i = 20 + n;
    bool hit = NpcHealth[i] != 300 || NpcAngle[i] != 7;
    EXPECT_EQ(hit, victims[n].hit);
  }
  EXPECT_EQ(PlayerHealth, 100);
  BossKind = 0;
}

// ---- Cards and silhouettes of the boss figures -------------------------------------------------

// The 8-connected groups of lit pixels of the back buffer inside a box (the figure is drawn on
// black: every opaque pixel of a sheet is at least (8, 4, 8)).
int Silhouettes(int x0, int y0, int x1, int y1, int* lit = nullptr) {
  const uint32_t* px = plat::BackBuffer().Pixels();
  const int w = x1 - x0, h = y1 - y0;
  std::vector<int> seen(static_cast<size_t>(w) * h, 0);
  int groups = 0, count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[y * w + x] || (px[(y0 + y) * 640 + x0 + x] & 0xFFFFFF) == 0) continue;
      ++groups;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[y * w + x] = 1;
      while (!todo.empty()) {
        auto [cx, cy] = todo.back();
        todo.pop_back();
        ++count;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx]) continue;
            if ((px[(y0 + ny) * 640 + x0 + nx] & 0xFFFFFF) == 0) continue;
            seen[ny * w + nx] = 1;
            todo.push_back({nx, ny});
          }
      }
    }
  if (lit) *lit = count;
  return groups;
}

void ClearBack() { plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(0, 0, 0)); }

// Every legs frame with every torso and arms row, in every facing, stacks into one figure; the
// kneeling frame's 19 px drop too; and variant 6's stalk at any distance joins its chest.
TEST_F(Boss, EveryPoseCombinationIsOneSilhouette) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  for (int16_t v : {0, 1, 2, 4, 5, 6, 7}) {
    BossSheetsLoaded = 0;
    BossKind = v;
    const bool humanoid = v == 0 || v == 4 || v == 5;
    const int torsoUp = humanoid ? 39 : 48, armsUp = humanoid ? 85 : 96;
    for (int16_t f = 0; f < 8; ++f)
      for (int16_t F = 0; F < 6; ++F)
        for (int16_t T = 1; T <= 2; ++T)
          for (int16_t A = 0; A <= 2; ++A) {
            if (v == 6 && F > 0) continue;
            SCOPED_TRACE(testing::Message() << "variant " << v << " facing " << f << " F " << F << " T " << T << " A " << A);
            ClearBack();
            const int16_t x = 300, y = static_cast<int16_t>(F == 5 ? 259 : 240);
            if (v == 6) {
              SrcRect = plat::Rect{48 * f, 0, 48 * f + 48, 96};
              BltSprite(x, y, BossLegsSheet, SrcRect, 1);
            } else {
              DrawBigLegs(x, y, f, F);
            }
            DrawBigTorso(x, static_cast<int16_t>(y - torsoUp), f, T);
            if (v != 1) DrawBigTorsoArms(x, static_cast<int16_t>(y - armsUp), f, A);
            int lit = 0;
            if (Silhouettes(250, 20, 400, 460, &lit) != 1) {
              std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
              std::filesystem::create_directories(dir);
              plat::SavePng(dir + "/broken_silhouette.png", plat::BackBuffer().Pixels(), 640, 480);
              FAIL() << "more than one silhouette: see broken_silhouette.png";
            }
            EXPECT_GT(lit, 600);
          }
    // The resting look of variant 6 is one heap.
    for (int16_t f = 0; f < 8 && v == 6; ++f) {
      ClearBack();
      SrcRect = plat::Rect{48 * f, 282, 48 * f + 48, 384};
      BltSprite(300, 200, BossLegsSheet, SrcRect, 1);
      EXPECT_EQ(Silhouettes(250, 150, 400, 360), 1) << f;
    }
  }
  BossKind = 0;
}

// Variant 6 shows less of its stalk the farther the player is, nothing of it from 384 px;
// while its vision runs it never burns, and it calls up lightning only from its rest, with its
// facing kept.
TEST_F(Boss, RisingThingSinksWithDistanceAndRests) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  BossKind = 6;
  GhostTimer = 40;
  struct Case {
    int d, band;  // distance to the player, rows of the stalk drawn
  };
  for (Case k : {Case{0, 96}, Case{100, 71}, Case{200, 46}, Case{383, 1}, Case{384, 0}, Case{500, 0}}) {
    SCOPED_TRACE(k.d);
    PlayerX = static_cast<int16_t>(4000 + k.d), PlayerY = 4000;
    NpcBurn[9] = 30;
    auto b = Blits(9);
    int band = 0;
    for (auto& r : b)
      if (r.surface == BossLegsSheet.get()) band = r.rect.bottom - r.rect.top;
    EXPECT_EQ(band, k.band);
    EXPECT_EQ(b.size(), k.band > 0 ? 3u : 2u);
    EXPECT_EQ(NpcBurn[9], 0);
  }
  // At rest: the 48 by 102 heap only, and burning runs down.
  GhostTimer = 0;
  NpcBurn[9] = 30;
  auto rest = Blits(9);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].rect.top, 282);
  EXPECT_EQ(rest[0].rect.bottom, 384);
  EXPECT_EQ(NpcBurn[9], 28);
  int lightning = 0;
  for (int n = 0; n < 400 && lightning == 0; ++n) {
    GhostTimer = 0;
    AnimTick = static_cast<int16_t>(n % 5);
    NpcAngle[9] = 123;
    Blits(9);
    if (GhostTimer != 0) {
      ++lightning;
      EXPECT_GE(GhostTimer, 30);
      EXPECT_LE(GhostTimer, 60);
      EXPECT_EQ(NpcAngle[9], 123);
    }
  }
  EXPECT_EQ(lightning, 1);
  BossKind = 0;
  GhostTimer = 0;
}

// Cards of the bosses by the game's own drawer, every facing: each variant in its poses (idle,
// mid-stride, charging, firing on its knees), variant 6 at 0, 100, 200 and 383 px and at rest,
// variant 3 with N = 0, 6 and 12 segments and grown.
TEST_F(Boss, ScreenshotCards) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  auto card = [&](const std::string& name, int rows, auto&& place) {
    plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(92, 100, 88));
    for (int r = 0; r < rows; ++r)
      for (int f = 0; f < 8; ++f) {
        ClearGame();
        OpenMap();
        PlayerX = PlayerY = 3000;
        PutNpc(9, KindBoss, 4000, 4000, StateIdle, 2500);
        NpcAngle[9] = static_cast<int16_t>(plat::Mod(383 - 45 * ((f + 7) % 8) - 20 + 1, 360));
        place(r, f);
        DrawActor(9);
      }
    plat::SavePng(dir + "/" + name + ".png", plat::BackBuffer().Pixels(), 640, 480);
  };
  struct Pose {
    int16_t state, timer;
  };
  const Pose poses[] = {{StateIdle, 0}, {StateWalk, 7}, {StateCharge, 14}, {StateBurst, 3}};
  for (int16_t v : {0, 1, 2, 4, 5, 7}) {
    BossSheetsLoaded = 0;
    card("boss_" + std::to_string(v), 4, [&](int r, int f) {
      BossKind = v;
      At(4000, 4000, 40 + 78 * f, 140 + 112 * r - (v == 0 || v == 4 || v == 5 ? 0 : 10));
      NpcState[9] = poses[r].state;
      NpcStateTimer[9] = poses[r].timer;
      AnimTick = 1;
      GhostTimer = 50;  // variant 1 is seen only inside the vision
    });
  }
  BossSheetsLoaded = 0;
  // Its ground point: rows of 0 and 100 px, then 200, 383 and at rest.
  card("boss_6_near", 2, [&](int r, int f) {
    BossKind = 6;
    GhostTimer = 40;
    AnimTick = 7;
    At(4000, 4000, 40 + 78 * f, 190 + 240 * r);
    PlayerX = static_cast<int16_t>(4000 + 100 * r), PlayerY = 4000;
  });
  card("boss_6_far", 3, [&](int r, int f) {
    static const int kD[3] = {200, 383, 0};
    BossKind = 6;
    GhostTimer = r == 2 ? 0 : 40;
    AnimTick = 7;
    At(4000, 4000, 40 + 78 * f, 150 + 150 * r);
    PlayerX = static_cast<int16_t>(4000 + kD[r]), PlayerY = 4000;
  });
  card("boss_3", 4, [&](int r, int f) {
    static const int16_t kHealth[4] = {2013, 2007, 2001, 1500};  // N 0, 6, 12, grown
    BossKind = 3;
    AnimTick = 1;
    At(4000, 4000, 40 + 78 * f, 100 + 110 * r);
    NpcHealth[9] = kHealth[r];
    NpcState[9] = r == 3 ? StateWalk : StateIdle;
    NpcStateTimer[9] = 6;
  });
  BossKind = 0;
  GhostTimer = 0;
}


// Variant 6's aura while its vision runs: the humans' infection runs on wherever they are; the
// other kinds within 190 px heal by 3 below 100, and now and then one (never an infected human)
// is scattered as a body creature within 500 px of the player on each axis, kept on the map.
TEST_F(Boss, RisingThingsAuraHealsInfectsAndScatters) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  BossKind = 6;
  PlayerX = 4100, PlayerY = 100;  // near the map's edge: the scatter point is clamped
  PutNpc(20, KindCivilian, 9000, 9000);
  NpcInfection[20] = 5;
  PutNpc(21, KindSwat, 9000, 9000);
  NpcInfection[21] = 20000;
  PutNpc(22, KindInfected, 4100, 4000, StateIdle, 50);
  PutNpc(24, KindDog, 4000, 4300, StateIdle, 50);  // 300 px away: untouched
  GhostTimer = 40;
  Blits(9);
  EXPECT_EQ(NpcInfection[20], 6);
  EXPECT_EQ(NpcInfection[21], 20000);
  EXPECT_EQ(NpcHealth[22], 53);
  EXPECT_EQ(NpcHealth[24], 50);
  bool scattered = false;
  int healed = 0;
  for (int n = 0; n < 200 && !scattered; ++n) {
    GhostTimer = 40;
    PutNpc(23, KindZombie, 4150, 4000, StateWalk, 50);
    ResetEffectPool();
    Blits(9);
    EXPECT_EQ(NpcKind[22], KindInfected);
    if (NpcKind[23] != KindBody) {
      healed += NpcHealth[23] == 53;
      continue;
    }
    scattered = true;
    EXPECT_LE(NpcHealth[23], 200);
    EXPECT_GE(NpcY[23], 64);
    EXPECT_LE(NpcY[23], 600);
    EXPECT_NEAR(NpcX[23], 4100, 500);
    EXPECT_EQ(NpcState[23], StateIdle);
    EXPECT_EQ(npc_test::CountEffects(44), 1);
  }
  EXPECT_GT(healed, 0);
  EXPECT_TRUE(scattered);
  BossKind = 0;
  GhostTimer = 0;
}

// The layered special kinds assemble into one figure in every facing: the kind-8 creature's
// legs, middle and head in each row and look, the body creature's head over each row.
TEST_F(Special, LayeredKindsAreOneSilhouette) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(CarlSheet, "\\gfx\\carl.bmp", false, 384, 480, true);
  LoadSheet(CBodySheet, "\\gfx\\cbody.bmp", false, 256, 256, true);
  struct Pose {
    int16_t kind, state, timer;
  };
  const Pose poses[] = {{KindCarl, StateIdle, 0},   {KindCarl, StateWalk, 4},   {KindCarl, StateWalk, 12},
                        {KindCarl, StateWalk, 22},  {KindCarl, StateWalk, 30},  {KindCarl, StateDying, 15},
                        {KindCarl, StateBite, 3},   {KindBody, StateIdle, 0},   {KindBody, StateWalk, 6},
                        {KindBody, StateCharge, 2}, {KindBody, StateCharge, 7}};
  for (const Pose& p : poses)
    for (int16_t slot : {2, 3, 4, 5})
      for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(testing::Message() << "kind " << p.kind << " state " << p.state << " timer " << p.timer << " slot "
                                        << slot << " facing " << f);
        ClearGame();
        OpenMap();
        PlayerX = PlayerY = 100;
        GhostTimer = 50;
        Centre(4000, 4000);
        PutNpc(slot, p.kind, 4000, 4000, p.state);
        NpcStateTimer[slot] = p.timer;
        NpcAngle[slot] = static_cast<int16_t>(plat::Mod(383 - 45 * ((f + 7) % 8) - 20 + 1, 360));
        ClearBack();
        DrawActor(slot);
        int lit = 0;
        EXPECT_EQ(Silhouettes(200, 100, 440, 380, &lit), 1);
        EXPECT_GT(lit, 80);
      }
  GhostTimer = 0;
}

// A card of the kind-8 creature by the game's own drawer: its rows (standing, the stride, thrown,
// slumped on its knees, biting with the mouth open) in every facing, the two looks in turn.
TEST_F(Special, ScreenshotCardKindEight) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  LoadSheet(CarlSheet, "\\gfx\\carl.bmp", false, 384, 480, true);
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(92, 100, 88));
  struct Pose {
    int16_t state, timer;
  };
  const Pose poses[] = {{StateIdle, 0},   {StateWalk, 4},   {StateWalk, 12}, {StateWalk, 22},
                        {StateThrown, 0}, {StateDying, 15}, {StateBite, 3}};
  for (int r = 0; r < 7; ++r)
    for (int f = 0; f < 8; ++f) {
      ClearGame();
      OpenMap();
      At(4000, 4000, 40 + 78 * f, 78 + 63 * r);
      const int16_t slot = static_cast<int16_t>(2 + f % 2);
      PutNpc(slot, KindCarl, 4000, 4000, poses[r].state);
      NpcStateTimer[slot] = poses[r].timer;
      NpcAngle[slot] = static_cast<int16_t>(plat::Mod(383 - 45 * ((f + 7) % 8) - 20 + 1, 360));
      DrawActor(slot);
    }
  plat::SavePng(dir + "/kind8.png", plat::BackBuffer().Pixels(), 640, 480);
}

}  // namespace
