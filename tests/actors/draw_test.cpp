// The actor drawing through the blit recorder (which cells land where, in which order), the
// rules that run inside the drawers, the catch-up frame, and the screenshot cards of every look
// and pose drawn by the game's own drawers from the generated sheets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "../fixtures/camera_solve.h"
#include "../fixtures/street_scene.h"
#include "actors/combat.h"
#include "actors/draw.h"
#include "fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "play/loadout.h"
#include "play/play.h"
#include "shell/shell.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "effects/effects.h"
#include "platform/time.h"
#include "world/frame.h"
#include "world/projection.h"

namespace {

using npc_test::ClearGame;

bool HaveContent() { return std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/legs0.bmp"); }

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
    ClearGame();
    plat::SetProgramDir(DM_DIST_DIR);
    LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
    LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
    for (int n = 0; n < 4; ++n) LoadSheet(ZombieLegsSheets[n], "\\gfx\\zlegs" + std::to_string(n) + ".bmp", false, 256, 256, true);
    for (int n = 0; n < 7; ++n) LoadSheet(ZombieTorsoSheets[n], "\\gfx\\ztorso" + std::to_string(n) + ".bmp", false, 256, 256, true);
    for (int n = 0; n < 2; ++n) LoadSheet(ZombieHeadSheets[n], "\\gfx\\zheads" + std::to_string(n) + ".bmp", false, 256, 256, true);
    for (int n = 0; n < 5; ++n) LoadSheet(GunSheets[n], "\\gfx\\guns" + std::to_string(n) + ".bmp", false, 256, 256, true);
    for (int n = 0; n < 3; ++n) LoadSheet(HeadSheets[n], "\\gfx\\heads" + std::to_string(n) + ".bmp", false, 256, 256, true);
    IsNight = 0;
    SkipDrawing = 0;
    DisturbedMode = 0;
    ViewAngle = 0;
    UpdateViewMatrix();
    Centre(4000, 4000);
  }
  void TearDown() override { RecordBlits(false); }
  // The camera puts world point (x, y) at the screen's centre.
  static void Centre(int16_t x, int16_t y) { At(x, y, 320, 240); }
  // The camera puts world point (x, y) at screen point (sx, sy).
  // The screen point depends on the camera linearly: solve with the measured slopes.
  static void At(int16_t x, int16_t y, int sx, int sy) { SolveCameraFor(x, y, sx, sy); }
  static int Zombie(int16_t slot, int16_t state, int16_t timer, int16_t angle = 0) {
    NpcActive[slot] = -1;
    NpcKind[slot] = KindZombie;
    NpcX[slot] = NpcY[slot] = 4000;
    NpcState[slot] = state;
    NpcStateTimer[slot] = timer;
    NpcAngle[slot] = angle;
    NpcLegsLook[slot] = 1;
    NpcTorsoLook[slot] = 2;
    NpcHeadLook[slot] = 3;
    return slot;
  }
  static int Human(int16_t slot, int16_t kind, int16_t state, int16_t timer, int16_t angle = 0) {
    Zombie(slot, state, timer, angle);
    NpcKind[slot] = kind;
    NpcWeapon[slot] = -1;
    NpcHeadLook[slot] = 0;
    NpcTorsoLook[slot] = 1;
    return slot;
  }
  static std::vector<BlitRecord> Blits(int16_t slot) {
    RecordBlits(true);
    DrawActor(slot);
    auto r = RecordedBlits();
    RecordBlits(false);
    return r;
  }
  static int Row(const BlitRecord& b) { return b.rect.top / 32; }
};

// The facing octant of every whole angle, the same rule for the dispatch and the humans.
TEST(Octant, FacingColumnsOverAFullTurnAndBeyond) {
  for (int a = 0; a <= 360; ++a) {
    int f = FacingOctant(a);
    int want = ((383 - a) / 45 + 1) % 8;
    EXPECT_EQ(f, want) << a;
  }
  EXPECT_EQ(FacingOctant(0), 1);    // east is down-right
  EXPECT_EQ(FacingOctant(90), 7);   // south (screen down-left)
  EXPECT_EQ(FacingOctant(430), 0);  // a peer's angle past 428 stays a column
  EXPECT_GE(FacingOctant(1000), 0);
}

TEST_F(Drawing, ZombieLayersByFacingPoseAndLying) {
  // Walking at timer 0 shows stride 1; facing 0 stacks legs, torso, head; facing 4 the torso
  // goes over the head.
  Zombie(5, StateWalk, 0, 90);  // f 7
  auto b = Blits(5);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].surface, ZombieLegsSheets[0].get());
  EXPECT_EQ(Row(b[0]), 1 + 5 * 1);  // stride 1 of look 1: frame 6
  EXPECT_EQ(b[1].surface, ZombieTorsoSheets[1].get());
  EXPECT_EQ(b[1].y, b[0].y - 29);
  EXPECT_EQ(b[2].surface, ZombieHeadSheets[1].get());
  EXPECT_EQ(b[2].y, b[0].y - 54);
  NpcAngle[5] = 270;  // f 3
  b = Blits(5);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[1].surface, ZombieHeadSheets[1].get());
  EXPECT_EQ(b[2].surface, ZombieTorsoSheets[1].get());
  EXPECT_EQ(b[0].rect.left, 3 * 32);
  // Dying past 20 frames lies: legs pose 4 in column g; even slots and odd slots split facing 0.
  Zombie(6, StateDying, 30, 360 - 315 + 45);  // angle 90 -> f 7 (odd): g 3
  b = Blits(6);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].rect.left, 3 * 32);
  Zombie(6, StateDying, 30, 0);  // f 1 -> g 0: legs first at (+7, +16)
  auto c = Blits(6);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].surface, ZombieLegsSheets[(4 + 5) / 8].get());
  EXPECT_EQ(c[1].x - c[0].x, 18);
  EXPECT_EQ(c[1].y - c[0].y, 22);
}

TEST_F(Drawing, ZombieTableOfStatesWoundsAndPages) {
  struct Case {
    int16_t state, timer, mode, headLook;
    size_t blits;
  };
  const Case cases[] = {
      {StateIdle, 0, 0, 3, 3},     {StateDying, 5, 0, 3, 3}, {StateDying, 202, 0, 3, 3},
      {StateThrown, 0, 0, 3, 2},   {StateWalk, 0, 3, 3, 2},  {StateWalk, 0, 4, 3, 1},
      {StateWalk, 0, 0, 5, 3},     {StateBite, 3, 0, 5, 2},  {StateWalk, 0, 0, 6, 2},
  };
  for (const Case& k : cases) {
    ClearGame();
    Centre(4000, 4000);
    Zombie(9, k.state, k.timer, 45);
    NpcMode[9] = k.mode;
    NpcHeadLook[9] = k.headLook;
    size_t before = EffectLife.size();
    (void)before;
    auto b = Blits(9);
    EXPECT_EQ(b.size(), k.blits) << k.state << " " << k.timer << " mode " << k.mode << " head " << k.headLook;
    if (k.state == StateThrown) {
      EXPECT_EQ(NpcStateTimer[9], 5);
      for (auto& r : b) EXPECT_NE(r.surface, ZombieLegsSheets[0].get());
    }
    if (k.state == StateDying && k.timer == 202) {
      // The even blink puts the body at y -100: every clipped cell is empty.
      for (auto& r : b) EXPECT_LE(r.rect.bottom, r.rect.top);
    }
  }
}

TEST_F(Drawing, EmptyRectanglesDrawNothing) {
  plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(10, 20, 30));
  int16_t x = 100, y = -100;
  SrcRect = plat::Rect{0, 0, 32, 32};
  ClipSourceRect(x, y);
  BltSprite(x, y, ZombieLegsSheets[0], SrcRect, 1);
  for (int yy = 0; yy < 40; ++yy)
    for (int xx = 90; xx < 140; ++xx) ASSERT_EQ(plat::BackBuffer().GetPixel(xx, yy), plat::Rgb(10, 20, 30));
}

TEST_F(Drawing, NightNetworkSlotsAndSlotRange) {
  Zombie(2, StateIdle, 0);
  NetGame = -1;
  EXPECT_TRUE(Blits(2).empty());  // a player's stand-in: only its fire
  NetGame = 0;
  EXPECT_EQ(Blits(2).size(), 3u);
  RecordBlits(true);
  DrawActor(64);
  DrawActor(-1);
  DrawHuman(65, 0, 0, 0);
  DrawHuman(99, 0, 0, 0);
  DrawHuman(104, 0, 0, 0);
  EXPECT_TRUE(RecordedBlits().empty());
  RecordBlits(false);
}

TEST_F(Drawing, HumanPosesLooksAndLayers) {
  // A walking civilian has torso pose 5, a walking SWAT officer pose 1.
  Human(10, KindCivilian, StateWalk, 3, 0);
  auto b = Blits(10);
  ASSERT_GE(b.size(), 4u);
  int torsoFrame = 5 + 7 * 1;
  bool seen = false;
  for (auto& r : b)
    if (r.surface == TorsoSheet[torsoFrame / 8].get() && Row(r) == torsoFrame % 8) seen = true;
  EXPECT_TRUE(seen);
  Human(10, KindSwat, StateWalk, 3, 0);
  b = Blits(10);
  torsoFrame = 1 + 7 * 1;
  seen = false;
  for (auto& r : b)
    if (r.surface == TorsoSheet[torsoFrame / 8].get() && Row(r) == torsoFrame % 8) seen = true;
  EXPECT_TRUE(seen);
  // Dying for more than 19 frames lies: legs pose 6.
  Human(10, KindCivilian, StateDying, 20, 0);
  b = Blits(10);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0].surface, LegsSheet[(6 + 7) / 8].get());
  EXPECT_EQ(Row(b[0]), (6 + 7) % 8);
  // Torso gone: the head look becomes 8 for good; legs and the remains' skin layer only.
  Human(11, KindCivilian, StateIdle, 0, 0);
  NpcMode[11] = 4;
  b = Blits(11);
  EXPECT_EQ(NpcHeadLook[11], 8);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].surface, TorsoSheet[210 / 8].get());
  EXPECT_EQ(Row(b[1]), 210 % 8);
}

TEST_F(Drawing, EditorFigureAndHeadAccessoryRows) {
  PlayerAngle = 0;
  PlayerPose = 0;
  PlayerWeapon = -1;
  PlayerHeadLook = 0;
  PlayerAccessory = {1, 5, 0, 0};
  RecordBlits(true);
  DrawHuman(0, 430, 150, 0);
  auto b = RecordedBlits();
  RecordBlits(false);
  ASSERT_EQ(b.size(), 6u);  // legs, skin, torso, head, two accessories
  EXPECT_EQ(b[0].x, 430);
  EXPECT_EQ(b[0].y, 150);
  EXPECT_EQ(b[0].rect.left, 32);  // facing 1
  EXPECT_EQ(b[3].y, 150 - 56);
  // Head pose 2 (lying) takes every accessory's second row.
  RecordBlits(true);
  DrawHead(100, 200, 2, 0, 1, 5, 0, 0, 0);
  auto h = RecordedBlits();
  RecordBlits(false);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[1].rect.top, 32);
  EXPECT_EQ(h[2].rect.top, ((5 * 2 - 2) % 8) * 32 + 32);
  // Accessory ids outside 1..44 and heads past the sheets draw nothing.
  RecordBlits(true);
  DrawHead(100, 200, 24, 0, 1, 0, 0, 0, 0);
  DrawHead(100, 200, 1, 0, 45, -3, 0, 0, 0);
  EXPECT_EQ(RecordedBlits().size(), 1u);
  RecordBlits(false);
}

TEST_F(Drawing, HeldWeaponCellsFlashesAndSounds) {
  // The one-handed aim at facing 2: the torso 8 pixels right, the gun at its own offset.
  DrawnActor = 5;
  NpcState[5] = 0;
  NpcWeapon[5] = 0;
  RecordBlits(true);
  DrawTorso(100, 200, 2, 2, 0, 0);
  auto b = RecordedBlits();
  RecordBlits(false);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].x, 108);
  EXPECT_EQ(b[1].x, 124);
  EXPECT_EQ(b[1].y, 200 - 26 - 2);
  // Weapon -1: no cell, no draw of chance, whatever the firing flag.
  uint64_t r0 = plat::RndDraws();
  int16_t firing = -1;
  RecordBlits(true);
  DrawHeldWeapon(100, 200, 2, -1, 2, firing);
  EXPECT_TRUE(RecordedBlits().empty());
  RecordBlits(false);
  EXPECT_EQ(plat::RndDraws(), r0);
  // An NPC shooting a burst flashes at timer 0..2 (two glows, each a size and a spin).
  NpcState[5] = StateBurst;
  for (int t = 0; t <= 4; ++t) {
    NpcStateTimer[5] = static_cast<int16_t>(t);
    firing = 0;
    uint64_t before = plat::RndDraws();
    DrawHeldWeapon(100, 200, 2, 0, 2, firing);
    EXPECT_EQ(plat::RndDraws() - before, t <= 2 ? 4u : 0u) << t;
  }
  // The player's laser dot on even ticks, never at facing 4; the chainsaw never flashes.
  DrawnActor = -1;
  PlayerWeapon = 4;
  LaserSightTimer = 10;
  PlayerAttackFrame = 0;
  PlayerAttackPose = 0;
  for (int tick : {2, 3}) {
    AnimTick = static_cast<int16_t>(tick);
    firing = 0;
    uint64_t before = plat::RndDraws();
    DrawHeldWeapon(100, 200, 3, 4, 1, firing);
    EXPECT_EQ(plat::RndDraws() - before, tick % 2 == 0 ? 1u : 0u);
    before = plat::RndDraws();
    DrawHeldWeapon(100, 200, 3, 4, 4, firing);
    EXPECT_EQ(plat::RndDraws() - before, 0u);
  }
  LaserSightTimer = 0;
  PlayerWeapon = 8;
  PlayerAttackFrame = 2;
  PlayerAttackPose = 9;
  firing = 0;
  uint64_t before = plat::RndDraws();
  DrawHeldWeapon(100, 200, 2, 8, 1, firing);
  EXPECT_EQ(plat::RndDraws(), before);
}

TEST_F(Drawing, RotatedQuadAndFootstep) {
  plat::D3D().Record(true);
  int16_t radius = 20;
  DrawRotatedQuad(300, 200, 36, 1, 1, 1, radius);
  auto rec = plat::D3D().Records();
  plat::D3D().Record(false);
  EXPECT_EQ(radius, 30);
  ASSERT_EQ(rec.size(), 2u);
  // 360 Mod 360 = 0: the first quad's corner 0 lies on the right, unrotated (vertex 2 here).
  EXPECT_NEAR(rec[0].v[2].sx, 320, 0.6);
  EXPECT_NEAR(rec[0].v[2].sy, 200, 0.6);
  // A timer past 3276 still turns (the product is 32-bit).
  radius = 20;
  DrawRotatedQuad(300, 200, 3300, 1, 1, 1, radius);
  plat::OpenAudio();
  SoundOn = -1;
  ScreenMode = 0;
  for (int i = 0; i < 20; ++i) {
    ReleaseSound(0);
    PlayFootstep();
    int hz = plat::SoundGetFrequency(SoundBufferOf(0));
    int vol = plat::SoundGetVolume(SoundBufferOf(0));
    EXPECT_GE(hz, 20000);
    EXPECT_LE(hz, 20100);
    EXPECT_GE(vol, -2000);
    EXPECT_LE(vol, -1800);
  }
}

TEST_F(Drawing, FootstepsAtTimerZeroAndTenForThePlayerOnly) {
  plat::OpenAudio();
  PlayerPose = 1;
  PlayerWeapon = -1;
  for (int t = 0; t < 20; ++t) {
    PlayerPoseTimer = static_cast<int16_t>(t);
    uint64_t before = plat::RndDraws();
    DrawHuman(0, 0, 0, 0);
    EXPECT_EQ(plat::RndDraws() - before, (t == 0 || t == 10) ? 2u : 0u) << t;
  }
  Human(12, KindSwat, StateWalk, 0, 0);
  uint64_t before = plat::RndDraws();
  DrawActor(12);
  EXPECT_EQ(plat::RndDraws(), before);
}

// The same states drawn once and once in a catch-up frame leave the same world behind.
TEST_F(Drawing, CatchUpFramesRunTheSameRules) {
  auto setUp = [&] {
    ClearGame();
    Centre(4000, 4000);
    Zombie(4, StateSpew, 2, 10);
    Zombie(5, StateThrown, 0, 100);
    Zombie(6, StateWalk, 3, 200);
    NpcMode[6] = 1;
    Zombie(7, StateWalk, 3, 300);
    NpcMode[7] = 3;
    Human(8, KindInfected, StateSpew, 18, 20);
    Human(9, KindSwat, StateBurst, 1, 60);
    NpcWeapon[9] = 4;
    Human(10, KindRebel, StateIdle, 0, 80);
    NpcWeapon[10] = 99;
    Human(11, KindCivilian, StateIdle, 0, 100);
    NpcMode[11] = 4;
    PlayerPose = 1;
    PlayerPoseTimer = 10;
    PlayerWeapon = 8;
    LaserSightTimer = 5;
    ArcadeMode = -1;
    PowerUpKind = 5;
    PowerUpTimer = 30;
  };
  auto run = [&] {
    for (int s = 4; s <= 11; ++s) DrawActor(static_cast<int16_t>(s));
    DrawHuman(0, 0, 0, 0);
  };
  plat::OpenAudio();
  setUp();
  plat::SeedRnd(7);
  run();
  auto npcs = std::vector<std::array<int16_t, 64>>{NpcStateTimer, NpcBurn, NpcHeadLook};
  auto live = [] {
    std::multiset<std::pair<int, int>> v;
    for (size_t i = 0; i < EffectLife.size(); ++i)
      if (EffectLife[i] > 0) v.insert({EffectKind[i], EffectLife[i]});
    return v;
  };
  auto effects = live();
  uint64_t draws = plat::RndDraws();
  int16_t chain = ChainsawIdle;
  setUp();
  plat::SeedRnd(7);
  SkipDrawing = -1;
  run();
  SkipDrawing = 0;
  EXPECT_EQ(NpcStateTimer, npcs[0]);
  EXPECT_EQ(NpcBurn, npcs[1]);
  EXPECT_EQ(NpcHeadLook, npcs[2]);
  EXPECT_EQ(live(), effects);
  EXPECT_EQ(plat::RndDraws(), draws);
  EXPECT_EQ(ChainsawIdle, chain);
}

// Counts the 8-connected opaque regions of what the recorded blits covered, then clears them.
int Silhouettes(const std::vector<BlitRecord>& blits) {
  int x0 = 640, y0 = 480, x1 = 0, y1 = 0;
  for (const BlitRecord& b : blits) {
    x0 = std::min<int>(x0, b.x), y0 = std::min<int>(y0, b.y);
    x1 = std::max<int>(x1, b.x + b.rect.right - b.rect.left), y1 = std::max<int>(y1, b.y + b.rect.bottom - b.rect.top);
  }
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, 640), y1 = std::min(y1, 480);
  if (x1 <= x0 || y1 <= y0) return 0;
  const uint32_t* px = plat::BackBuffer().Pixels();
  int w = x1 - x0, h = y1 - y0, n = 0;
  std::vector<uint8_t> on(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) on[y * w + x] = (px[(y0 + y) * 640 + x0 + x] & 0xFFFFFF) != 0;
  std::vector<int> st;
  for (int i = 0; i < w * h; ++i) {
    if (!on[i]) continue;
    ++n;
    on[i] = 0;
    st.push_back(i);
    while (!st.empty()) {
      int p = st.back(), cx = p % w, cy = p / w;
      st.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int qx = cx + dx, qy = cy + dy;
          if (qx < 0 || qy < 0 || qx >= w || qy >= h || !on[qy * w + qx]) continue;
          on[qy * w + qx] = 0;
          st.push_back(qy * w + qx);
        }
    }
  }
  plat::Rect r{x0, y0, x1, y1};
  plat::ColorFill(plat::BackBuffer(), &r, 0);
  return n;
}

// Every human pose (state and timer), no shot in any: a muzzle flash is a glow of its own.
struct HumanPose {
  int16_t state, timer;
};
constexpr HumanPose kHumanPoses[] = {{0, 0},  {1, 2},  {1, 7},  {1, 12}, {1, 17}, {2, 4},  {3, 5},
                                     {3, 25}, {4, 0},  {5, 5},  {5, 25}, {6, 0},  {10, 3}, {10, 8},
                                     {11, 3}, {13, 0}, {14, 5}};
constexpr int16_t kWeapons[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22};
// Accessories as the dressers combine them: men's hair or hats with glasses, a second piece and a
// beard; SWAT helmets, visors and caps; the rebels' band; the escort's goggles; the masks.
constexpr std::array<int16_t, 4> kAccessoryCombos[] = {
    {1, 5, 8, 21}, {2, 6, 9, 24}, {4, 5, 9, 22}, {3, 6, 8, 23}, {10, 11, 0, 0}, {3, 13, 10, 0},
    {2, 5, 9, 0},  {1, 0, 12, 0}, {15, 44, 0, 0}, {15, 14, 0, 0}, {15, 31, 0, 0}, {10, 9, 0, 0},
};

// Every human look (legs, torso over its skin, head, accessory, weapon, kind) assembled in every
// pose and facing is one connected silhouette: the layers meet.
TEST_F(Drawing, EveryHumanFigureIsOneSilhouette) {
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  struct Case {
    const char* what;
    int16_t value;
  };
  std::vector<Case> cases;
  for (int16_t v = 0; v <= 9; ++v) cases.push_back({"legs", v});
  // The skin layers (14, 18..21, 24 charred) are drawn by the head look under every torso, and
  // 30 is what is left of a body whose torso is gone: none of them is a whole torso alone.
  for (int16_t v = 0; v <= 31; ++v)
    if (v != 14 && (v < 18 || v > 21) && v != 24 && v != 30) cases.push_back({"torso", v});
  for (int16_t v = 0; v <= 7; ++v) cases.push_back({"head", v});
  for (int16_t v = 1; v <= 44; ++v) cases.push_back({"accessory", v});
  for (int16_t v = 0; v < static_cast<int16_t>(std::size(kAccessoryCombos)); ++v) cases.push_back({"combination", v});
  for (int16_t v : kWeapons) cases.push_back({"weapon", v});
  for (int16_t v : {KindCivilian, KindRebel, KindInfected}) cases.push_back({"kind", v});
  int broken = 0, drawn = 0;
  for (const Case& c : cases) {
    std::string what = c.what;
    for (const HumanPose& p : kHumanPoses)
      for (int f = 0; f < 8; ++f) {
        FigureRecord r;
        r.kind = KindSwat;
        r.legsLook = 2, r.torsoLook = 2, r.headLook = 0, r.weapon = 4;
        r.accessory = {7, 0, 0, 0};
        if (what == "legs") r.legsLook = c.value;
        if (what == "torso") r.torsoLook = c.value;
        if (what == "head") r.headLook = c.value;
        if (what == "accessory") r.accessory = {c.value, 0, 0, 0};
        if (what == "combination") r.accessory = kAccessoryCombos[c.value];
        if (what == "weapon") r.weapon = c.value;
        if (what == "kind") r.kind = c.value;
        r.state = p.state, r.timer = p.timer;
        r.angle = static_cast<int16_t>(((9 - f) % 8) * 45 + 10);
        RecordBlits(true);
        DrawFigure(r, 300, 200, 0);
        int n = Silhouettes(RecordedBlits());
        RecordBlits(false);
        ++drawn;
        if (n != 1 && ++broken <= 40)
          ADD_FAILURE() << what << " " << c.value << " state " << p.state << " timer " << p.timer << " facing " << f
                        << ": " << n << " pieces";
      }
  }
  EXPECT_EQ(broken, 0) << "of " << drawn;
}

// Every zombie look, pose, wound mode and lying direction (facing and slot parity), in every
// facing, is one connected silhouette.
TEST_F(Drawing, EveryZombieFigureIsOneSilhouette) {
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  struct Pose {
    int16_t state, timer;
  };
  const Pose poses[] = {{StateIdle, 0},   {StateWalk, 3},    {StateWalk, 10},  {StateWalk, 22},
                        {StateStagger, 0}, {StateDying, 5},  {StateDying, 15}, {StateDying, 30},
                        {StateCharge, 3}, {StateBite, 1},    {StateBite, 4},   {StateLunge, 4},
                        {StateSpew, 5},   {StateLeapIn, 10}, {StateThrown, 30}, {StateLifted, 10}};
  struct Case {
    int16_t legs, torso, head, mode;
  };
  std::vector<Case> cases;
  for (int16_t v = 0; v <= 5; ++v) cases.push_back({v, 2, 3, 0});
  for (int16_t v = 0; v <= 8; ++v) cases.push_back({1, v, 3, 0});
  for (int16_t v = 0; v <= 4; ++v) cases.push_back({1, 2, v, 0});
  for (int16_t v = 1; v <= 4; ++v) cases.push_back({1, 2, 3, v});
  int broken = 0, drawn = 0;
  auto check = [&](const Case& c, Pose p, int16_t slot, int f) {
    if (c.mode == 4 && p.state == StateThrown) return;  // a thrown body without torso or head has no legs drawn either
    Zombie(slot, p.state, p.timer, static_cast<int16_t>(((9 - f) % 8) * 45 + 10));
    NpcLegsLook[slot] = c.legs, NpcTorsoLook[slot] = c.torso, NpcHeadLook[slot] = c.head, NpcMode[slot] = c.mode;
    NpcBurn[slot] = 0;
    RecordBlits(true);
    DrawActor(slot);
    int n = Silhouettes(RecordedBlits());
    RecordBlits(false);
    NpcActive[slot] = 0;
    ++drawn;
    if (n != 1 && ++broken <= 40)
      ADD_FAILURE() << "legs " << c.legs << " torso " << c.torso << " head " << c.head << " mode " << c.mode << " state "
                    << p.state << " timer " << p.timer << " slot " << slot << " facing " << f << ": " << n << " pieces";
  };
  for (const Case& c : cases)
    for (const Pose& p : poses)
      for (int16_t slot : {20, 21})  // the slot's parity picks the lying direction of even facings
        for (int f = 0; f < 8; ++f) check(c, p, slot, f);
  // Head look 5 has its standing frame only.
  for (int f = 0; f < 8; ++f) check({1, 2, 5, 0}, {StateIdle, 0}, 20, f);
  EffectLife.fill(0);
  EXPECT_EQ(broken, 0) << "of " << drawn;
}

// Cards of every look and pose drawn by the game's drawers, for a look (build/tests/actors/cards):
// each row one look or pose in the eight facings 0..7 from left to right, as many rows a card as
// fit without touching.
TEST_F(Drawing, ScreenshotCards) {
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  using Row = std::function<void(int16_t x, int16_t y, int f)>;
  auto angleOf = [](int f) { return static_cast<int16_t>(((9 - f) % 8) * 45 + 10); };
  auto drawRow = [](const Row& row, int y) {
    for (int f = 0; f < 8; ++f) row(static_cast<int16_t>(22 + f * 78), static_cast<int16_t>(y), f);
  };
  // How far a row reaches above and below its anchor line: standing figures rise about 60 px,
  // lying ones reach as far below.
  auto extent = [&](const Row& row) {
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    drawRow(row, 240);
    int top = 240, bottom = 240;
    const uint32_t* px = plat::BackBuffer().Pixels();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (px[y * 640 + x] & 0xFFFFFF) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          break;
        }
    return std::pair{top - 240, bottom - 240};
  };
  // Pages filled from the top; a zoomed copy of the first card of each set for a close look.
  auto cards = [&](const std::string& name, const std::vector<Row>& rows) {
    std::vector<std::pair<int, int>> reach;
    for (const Row& row : rows) reach.push_back(extent(row));
    for (const auto& e : std::filesystem::directory_iterator(dir))  // pages of an earlier, longer layout
      if (e.path().filename().string().rfind(name + "_", 0) == 0) std::filesystem::remove(e.path());
    size_t i = 0;
    for (int n = 0; i < rows.size(); ++n) {
      plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(92, 100, 88));
      int y = 4;
      for (bool first = true; i < rows.size(); ++i, first = false) {
        int anchor = y - reach[i].first;
        if (!first && anchor + reach[i].second > 476) break;
        drawRow(rows[i], anchor);
        y = anchor + reach[i].second + 6;
      }
      plat::SavePng(dir + "/" + name + "_" + std::to_string(n) + ".png", plat::BackBuffer().Pixels(), 640, 480);
      if (n == 0) {
        std::vector<uint32_t> big(640 * 480);
        for (int y = 0; y < 480; ++y)
          for (int x = 0; x < 640; ++x) big[y * 640 + x] = plat::BackBuffer().GetPixel(x / 2, y / 2);
        plat::SavePng(dir + "/" + name + "_zoom.png", big.data(), 640, 480);
      }
    }
  };
  auto figure = [&](FigureRecord base, HumanPose p) {
    return Row([=](int16_t x, int16_t y, int f) {
      FigureRecord r = base;
      r.state = p.state, r.timer = p.timer, r.angle = angleOf(f);
      DrawFigure(r, x, y, 0);
    });
  };
  FigureRecord swat;
  swat.kind = KindSwat;
  swat.legsLook = 2, swat.torsoLook = 2, swat.headLook = 0, swat.weapon = -1, swat.accessory = {7, 0, 0, 0};
  const HumanPose stand{0, 0}, lying{3, 25};
  std::vector<Row> rows;
  for (int16_t v = 0; v <= 9; ++v) {
    FigureRecord r = swat;
    r.legsLook = v;
    rows.push_back(figure(r, {1, 7}));
  }
  cards("legs", rows);
  rows.clear();
  for (int16_t v = 0; v <= 31; ++v) {
    FigureRecord r = swat;
    r.torsoLook = v, r.accessory = {0, 0, 0, 0};
    rows.push_back(figure(r, stand));
  }
  cards("torsos", rows);
  rows.clear();
  for (int16_t v = 0; v <= 7; ++v) {
    FigureRecord r = swat;
    r.headLook = v, r.accessory = {0, 0, 0, 0};
    rows.push_back(figure(r, stand));
    rows.push_back(figure(r, lying));
  }
  cards("heads", rows);
  rows.clear();
  for (int16_t v = 1; v <= 44; ++v) {
    FigureRecord r = swat;
    r.accessory = {v, 0, 0, 0};
    rows.push_back(figure(r, stand));
    rows.push_back(figure(r, lying));
  }
  cards("accessories", rows);
  rows.clear();
  for (const auto& combo : kAccessoryCombos) {
    FigureRecord r = swat;
    r.kind = KindCivilian, r.legsLook = 0, r.torsoLook = 3, r.headLook = 3, r.accessory = combo;
    rows.push_back(figure(r, stand));
    rows.push_back(figure(r, lying));
  }
  cards("combinations", rows);
  rows.clear();
  for (int16_t w : kWeapons)
    for (HumanPose p : {HumanPose{0, 0}, HumanPose{1, 7}, HumanPose{10, 3}, HumanPose{11, 3}, HumanPose{5, 5}}) {
      FigureRecord r = swat;
      r.legsLook = 7, r.torsoLook = 7;  // in white, so that the dark guns show
      r.weapon = w;
      rows.push_back(figure(r, p));
    }
  cards("weapons", rows);
  rows.clear();
  for (const HumanPose& p : kHumanPoses) {
    FigureRecord r = swat;
    r.weapon = 4;
    rows.push_back(figure(r, p));
    r.kind = KindCivilian, r.legsLook = 0, r.torsoLook = 15, r.headLook = 4, r.weapon = -1, r.accessory = {17, 0, 0, 0};
    rows.push_back(figure(r, p));
  }
  cards("poses", rows);
  rows.clear();
  struct ZLook {
    int16_t legs, torso, head, mode;
  };
  auto zombie = [&](ZLook z, HumanPose p, int16_t slot) {
    return Row([=, this](int16_t x, int16_t y, int f) {
      Zombie(slot, p.state, p.timer, angleOf(f));
      NpcLegsLook[slot] = z.legs, NpcTorsoLook[slot] = z.torso, NpcHeadLook[slot] = z.head, NpcMode[slot] = z.mode;
      At(4000, 4000, x + 16, y + 30);
      DrawActor(slot);
      NpcActive[slot] = 0;
    });
  };
  for (int16_t v = 0; v <= 5; ++v) rows.push_back(zombie({v, 2, 3, 0}, {StateWalk, 3}, 20));
  for (int16_t v = 0; v <= 8; ++v) rows.push_back(zombie({1, v, 3, 0}, {StateIdle, 0}, 20));
  for (int16_t v = 0; v <= 5; ++v) rows.push_back(zombie({1, 2, v, 0}, {StateIdle, 0}, 20));
  const HumanPose zposes[] = {{StateIdle, 0},  {StateWalk, 3},    {StateWalk, 10},  {StateWalk, 22},
                              {StateStagger, 0}, {StateDying, 5},  {StateDying, 15}, {StateCharge, 3},
                              {StateBite, 4},  {StateLunge, 4},   {StateSpew, 5},   {StateLeapIn, 10},
                              {StateLifted, 10}};
  for (HumanPose p : zposes) rows.push_back(zombie({1, 2, 3, 0}, p, 20));
  for (int16_t slot : {20, 21}) {  // lying by facing and slot parity, and thrown
    rows.push_back(zombie({1, 2, 3, 0}, {StateDying, 30}, slot));
    rows.push_back(zombie({1, 2, 3, 0}, {StateThrown, 30}, slot));
  }
  for (int16_t mode = 1; mode <= 4; ++mode) {
    rows.push_back(zombie({1, 2, 3, mode}, {StateWalk, 3}, 20));
    rows.push_back(zombie({1, 2, 3, mode}, {StateDying, 30}, 20));
  }
  cards("zombies", rows);
  EffectLife.fill(0);
}

}  // namespace

namespace {

// A scratch program folder that sees the built graphics (the generator loads its scene set).
const std::string& SceneDir() {
  static const std::string dir = street_scene::MapFolder("dm_actors_scene");
  return dir;
}

// A street of a generated sector run by the NPC update and drawn by the street view's own frame
// (ground, walls, lying bodies, the depth pass with every actor and the player): civilians, SWAT
// and zombies walking, charging, biting, shooting, falling and lying, a bitten civilian turning;
// shots at named frames by day and by night into build/tests/actors/cards/.
TEST_F(Drawing, StreetSceneByDayAndNight) {
  ClearGame();
  plat::SetProgramDir(DM_DIST_DIR);
  plat::UseTestClock(true, 1000);
  MouseHeld = -1;  // skips the start-up splash
  LoadGraphics();
  street_scene::GenerateStreet(11, SceneDir());
  street_scene::StandPlayerOnStreet();
  const int16_t kinds[] = {KindZombie, KindZombie, KindCivilian, KindSwat, KindZombie2,
                           KindCivilian, KindRebel, KindZombie, KindInfected, KindSwat};
  for (int i = 0; i < 20; ++i)
    SpawnNpc(static_cast<int16_t>(PlayerX - 260 + (i % 5) * 130), static_cast<int16_t>(PlayerY - 200 + (i / 5) * 130),
             kinds[i % 10], 0, 0);
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  int bitten = -1;
  for (int s = 0; s < kNpcSlots; ++s)
    if (NpcActive[s] == -1 && NpcKind[s] == KindCivilian) bitten = s;
  int drawnCells = 0;
  for (int frame = 1; frame <= 260; ++frame) {
    IsNight = frame > 200 ? -1 : 0;
    Clock = frame > 200 ? 1000 : 3000;  // deep night: only the flashlight lights the street
    if (frame == 60 && bitten >= 0) InfectNpc(static_cast<int16_t>(bitten));
    UpdateNpcs();
    HealthFlash = 0;
    const bool shot = frame == 40 || frame == 120 || frame == 190 || frame == 230 || frame == 260;
    ResetGamma();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    RecordBlits(true);
    plat::D3D().BeginScene();
    DrawWorldFrame();
    plat::D3D().EndScene();
    drawnCells += static_cast<int>(RecordedBlits().size());
    RecordBlits(false);
    if (frame % 64 == 0) ResetEffectPool();
    if (shot) {
      plat::Flip();
      plat::SaveScreenshot(dir + "/street_" + std::to_string(frame) + (IsNight == -1 ? "_night" : "_day") + ".png");
    }
  }
  EXPECT_GT(drawnCells, 260 * 10);
  IsNight = 0;
  plat::UseTestClock(false);
}

// The special kinds and the bosses on a generated street, run by the NPC update and drawn by
// the street view's own frame, the NPC tables checked every frame: dogs and sewer dogs charging,
// kind-8 creatures (one bursting), body creatures in a vision, a biter devouring and growing,
// banshees screaming until their anchor is shot, each boss variant fighting in turn (half by day,
// half by night), the ghost taking a civilian, the player on the bike. Named shots into
// build/tests/actors/cards/special_street_*.png.
TEST_F(Drawing, SpecialKindsAndBossesOnTheStreet) {
  ClearGame();
  plat::SetProgramDir(DM_DIST_DIR);
  plat::UseTestClock(true, 1000);
  MouseHeld = -1;  // skips the start-up splash
  LoadGraphics();
  street_scene::GenerateStreet(7, SceneDir());
  SpawnQuota = SpawnQuotaTable{};  // only the cast placed below
  npc_test::PlaceOnStreet(128);
  CurrentArea = 0;
  ViewAngle = 3.925f;
  UpdateViewMatrix();
  ScreenMode = 0;
  PlayerHealth = 99;
  PlayerAngle = 90;
  PlayerWeapon = 4;
  PlayerTorsoLook = 3, PlayerLegsLook = 0, PlayerHeadLook = 4;
  GodMode = -1;
  const int16_t px = PlayerX, py = PlayerY;
  // The camera where the street view's frame brings it: on the player at the view's zoom.
  Zoom = 1.5f;
  IsoProject(px, py);
  Zoom = 0;
  CameraX = ProjX - 320, CameraY = ProjY - 240;
  auto put = [&](int16_t kind, int dx, int dy, int16_t look = 0) {
    int16_t s = SpawnNpc(static_cast<int16_t>(px + dx), static_cast<int16_t>(py + dy), kind, 0, 0);
    if (s >= 0) NpcTorsoLook[s] = look;
    return s;
  };
  put(KindDog, -220, 140);
  put(KindDog, 200, 180);
  put(KindDog, -160, 220, 1);
  put(KindDog, 120, 240, 1);
  const int16_t carl = put(KindCarl, -90, 120);
  put(KindCarl, 150, 60);
  put(KindBody, -40, 60);
  put(KindBody, 60, 90);
  const int16_t biter = put(KindBiter, -140, -20);
  for (int n = 0; n < 3; ++n) put(KindZombie, -140 + 40 * n, 30);
  put(KindBanshee, 40, 200);
  put(KindBanshee, -60, 230);
  const int16_t anchor = put(KindBansheeAnchor, 0, 280);
  ASSERT_GE(carl, 0);
  ASSERT_GE(biter, 0);
  ASSERT_GE(anchor, 0);
  std::string dir = std::string(DM_DIST_DIR) + "/../tests/actors/cards";
  std::filesystem::create_directories(dir);
  auto shoot = [&](const std::string& name) {
    plat::Flip();
    plat::SaveScreenshot(dir + "/special_street_" + name + (IsNight == -1 ? "_night" : "_day") + ".png");
  };
  int16_t boss = -1;
  int biterBiggest = 0, bursts = 0;
  bool possessed = false;
  for (int frame = 1; frame <= 560; ++frame) {
    IsNight = 0;
    if (frame < 100) GhostTimer = std::max<int16_t>(GhostTimer, 20);  // the body creatures' vision
    if (frame == 30) NpcState[carl] = StateDying, NpcStateTimer[carl] = 18;
    if (frame == 70 && NpcActive[anchor] == -1) DamageActor(anchor, 2000, 0, 0, 0, 0, 0);
    // Each boss variant fights for 40 frames from frame 100, the first half by day.
    const int b = frame >= 100 && frame < 420 ? (frame - 100) / 40 : -1, bt = (frame - 100) % 40;
    if (frame == 100) {
      // The bosses' stage: the crowd (with the sewer dogs the hit biter gave birth to) leaves;
      // a few zombies and civilians stay round the boss's place.
      EXPECT_GT(biterBiggest, 1);
      for (int i = 0; i < kNpcSlots; ++i) NpcActive[i] = 0;
      for (int n = 0; n < 3; ++n) put(KindZombie, 40 + 50 * n, 260);
      put(KindCivilian, -60, 200);
      put(KindSwat, 220, 120);
    }
    if (b >= 0 && bt == 0) {
      if (boss >= 0) NpcActive[boss] = 0;
      BossKind = static_cast<int16_t>(b);
      BossSheetsLoaded = 0;
      boss = SpawnNpc(static_cast<int16_t>(px + 90), static_cast<int16_t>(py + 150), KindBoss, 0, 0);
      ASSERT_GE(boss, 0) << b;
    }
    if (b >= 0) {
      IsNight = bt >= 20 ? -1 : 0;
      if (b == 1 || b == 6) GhostTimer = std::max<int16_t>(GhostTimer, 10);
      if (b == 5 && bt == 8) NpcState[boss] = StateBurst, NpcStateTimer[boss] = 0;
    }
    if (frame == 420 && boss >= 0) NpcActive[boss] = 0;
    if (frame == 440) {
      PlayerIsGhost = -1;
      int free = kNpcSlots - 1;
      for (int i = kNpcSlots - 1; i >= 4; --i)
        if (NpcActive[i] == 0) free = i;
      npc_test::PutNpc(free, KindCivilian, static_cast<int16_t>(px + 10), static_cast<int16_t>(py + 5));
      NpcTorsoLook[free] = 5, NpcLegsLook[free] = 1, NpcHeadLook[free] = 2;
    }
    if (frame == 470) {
      possessed = PlayerIsGhost == 0;
      PlayerRiding = -1;
      OpenWorld = -1;
      PlayerVelX = 4;
    }
    if (frame > 470) Clock = frame > 520 ? 100 : 3000;  // the open world's clock makes the night
    UpdateNpcs();
    HealthFlash = 0;
    PlayerHealth = 99;
    ResetGamma();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    plat::D3D().BeginScene();
    DrawWorldFrame();
    plat::D3D().EndScene();
    if (frame < 100) {
      if (NpcActive[biter] == -1 && NpcKind[biter] == KindBiter) biterBiggest = std::max<int>(biterBiggest, NpcHealth[biter]);
      if (NpcActive[carl] == 0) bursts = 1;
      if (frame == 99)
        for (int i = 0; i < kNpcSlots; ++i)
          if (NpcActive[i] == -1 && NpcKind[i] == KindBanshee) EXPECT_EQ(NpcState[i], StateDying) << "a banshee outlived her anchor";
    }
    const auto problems = CheckNpcTables();
    ASSERT_TRUE(problems.empty()) << "frame " << frame << ": " << problems.front();
    if (frame == 20) shoot("dogs_vision");
    if (frame == 40) shoot("carl_banshees");
    if (frame == 90) shoot("anchor_shot");
    if (b >= 0 && (bt == 15 || bt == 35)) shoot("boss" + std::to_string(b));
    if (frame == 442) shoot("ghost");
    if (frame == 500 || frame == 540) shoot("bike");
    if (frame % 64 == 0) ResetEffectPool();
  }
  EXPECT_TRUE(possessed);
  EXPECT_EQ(bursts, 1);
  IsNight = 0;
  BossKind = 0;
  BossSheetsLoaded = 0;
  PlayerRiding = 0;
  OpenWorld = 0;
  GhostTimer = 0;
  PlayerVelX = 0;
  Clock = 0;
  plat::UseTestClock(false);
}

}  // namespace

namespace {

class DrawingRules : public Drawing {};

// At night an actor outside the flashlight's cone is not drawn, fire and all; a party member
// in the dark is hidden outside the open world only.
TEST_F(DrawingRules, NightHidesWhatTheLightMisses) {
  IsNight = -1;
  Clock = 1000;
  CurrentArea = 0;
  PlayerX = PlayerY = 4000;
  PlayerAngle = 0;
  LightOriginX = 3940, LightOriginY = 4000;
  Zombie(7, StateIdle, 0);
  NpcX[7] = 4200;  // ahead, in the cone
  NpcBurn[7] = 5;
  EXPECT_EQ(Blits(7).size(), 3u);
  NpcX[7] = 3700;  // behind
  EXPECT_TRUE(Blits(7).empty());
  PartyX[1] = 3700, PartyY[1] = 4000;
  PartyWeapon[1] = -1;
  PartyTorsoLook[1] = 1;
  RecordBlits(true);
  DrawHuman(101, 0, 0, 0);
  EXPECT_TRUE(RecordedBlits().empty());
  OpenWorld = -1;
  DrawHuman(101, 0, 0, 0);
  EXPECT_FALSE(RecordedBlits().empty());
  RecordBlits(false);
  OpenWorld = 0;
  IsNight = 0;
}

TEST_F(DrawingRules, HandOfGodRaisesEveryonesArms) {
  ArcadeMode = -1;
  PowerUpKind = 8;
  PowerUpTimer = 5;
  Human(13, KindSwat, StateIdle, 0, 0);
  auto b = Blits(13);
  int frame = 5 + 7 * NpcTorsoLook[13];
  bool raised = false;
  for (auto& r : b) raised = raised || (r.surface == TorsoSheet[frame / 8].get() && Row(r) == frame % 8);
  EXPECT_TRUE(raised);
  ArcadeMode = 0;
  PowerUpTimer = 0;
}

TEST_F(DrawingRules, AThrowEndsByTakingTheLastGunOrTheBest) {
  for (bool kept : {true, false}) {
    PlayerPose = 0;
    WeaponsOwned.fill(0);
    WeaponsOwned[0] = -1;
    Ammo[0] = 10;
    WeaponsOwned[3] = kept ? -1 : 0;
    Ammo[3] = 10;
    EquipWeapon(20, 0, -1);
    LastHeldWeapon = 3;
    PlayerAttackPose = 21;
    PlayerAttackFrame = 5;
    int16_t best = PickBestWeapon();
    DrawHuman(0, 0, 0, 0);
    EXPECT_EQ(PlayerWeapon, kept ? 3 : best) << kept;
  }
  PlayerAttackPose = PlayerAttackFrame = 0;
}

// The drawers own the gunshot: an NPC's by its weapon at its place, the player's own sound.
TEST_F(DrawingRules, ShotSoundsByWeapon) {
  plat::OpenAudio();
  SoundOn = -1;
  ScreenMode = 0;
  const std::pair<int16_t, int16_t> table[] = {{0, 1}, {3, 4}, {4, 5}, {5, 29}, {9, 54},
                                               {13, 72}, {14, 28}, {7, 2}, {1, 2}};
  DrawnActor = 6;
  for (auto [weapon, sound] : table) {
    ReleaseSound(sound);
    NpcWeapon[6] = weapon;
    NpcX[6] = PlayerX, NpcY[6] = PlayerY;
    int16_t firing = -1;
    DrawHeldWeapon(100, 200, 1, weapon, 1, firing);
    EXPECT_GT(SoundLoaded[sound], 0) << weapon;
  }
  DrawnActor = -1;
  PlayerFireSound = 33;
  ReleaseSound(33);
  int16_t firing = -1;
  DrawHeldWeapon(100, 200, 2, 0, 1, firing);
  EXPECT_GT(SoundLoaded[33], 0);
  SoundOn = 0;
}

}  // namespace

namespace {

// The player's head looks toward the objective more than 45 degrees to a side; an objective or
// house outside the building table is no goal at all.
TEST_F(DrawingRules, TheHeadTurnsTowardTheGoal) {
  MissionRunning = -1;
  OpenWorld = -1;
  ArcadeMode = 0;
  PlayerX = PlayerY = 4000;
  PlayerAngle = 0;  // facing east: column 1
  PlayerPose = 0;
  PlayerWeapon = -1;
  At(4000, 4000, 320, 260);
  BuildingRect[AreaId(40)] = CellRect{62, 80, 64, 82};  // due south, far
  auto headColumn = [] {
    RecordBlits(true);
    DrawHuman(0, 0, 0, 0);
    auto b = RecordedBlits();
    RecordBlits(false);
    return b.size() >= 4 ? b[3].rect.left / 32 : -1;
  };
  Objective = 40;
  int turned = headColumn();
  EXPECT_NE(turned, 1);
  for (int16_t bad : {600, 1, 2005}) {
    Objective = bad;
    ObjectiveTarget = 77;
    EXPECT_EQ(headColumn(), 1) << bad;
  }
  MissionRunning = 0;
  OpenWorld = 0;
  Objective = 0;
}

}  // namespace
