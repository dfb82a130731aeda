// The special kinds through the blit recorder: the biter's pull, the dogs' cells and lifts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/draw.h"
#include "combat_fixture.h"
#include "fixture.h"
#include "platform/files.h"
#include "play/loadout.h"
#include "platform/surface.h"
#include "shell/shell.h"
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
  static void At(int16_t x, int16_t y, int sx, int sy) {
    auto at = [&](int32_t cx, int32_t cy, double& px, double& py) {
      CameraX = cx, CameraY = cy;
      ProjectToScreen(x, y);
      px = ProjX - CameraX, py = ProjY - CameraY;
    };
    int32_t cx = std::lround((0.75 * x - 0.75 * y) * 1.5) - sx, cy = std::lround((0.375 * x + 0.375 * y) * 1.5) - sy;
    for (int i = 0; i < 3; ++i) {
      double p0x, p0y, p1x, p1y, p2x, p2y;
      at(cx, cy, p0x, p0y);
      at(cx + 100, cy, p1x, p1y);
      at(cx, cy + 100, p2x, p2y);
      double a = (p1x - p0x) / 100, b = (p2x - p0x) / 100, c = (p1y - p0y) / 100, d = (p2y - p0y) / 100;
      double ex = sx - p0x, ey = sy - p0y, det = a * d - b * c;
      cx += static_cast<int32_t>(std::lround((d * ex - b * ey) / det));
      cy += static_cast<int32_t>(std::lround((a * ey - c * ex) / det));
    }
    CameraX = cx, CameraY = cy;
  }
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
  for (auto& r : b)
    if (r.surface == DogSheets[1].get()) EXPECT_EQ(r.rect.bottom - r.rect.top, 34);
  MapStyle = 1;
  EXPECT_EQ(Blits(9).size(), 3u);
}

}  // namespace
