// The effect drawer through the draw and blit recorders, one row per case: the gates, the
// catch-up frame and the acts while drawn, and the rows whose look changes with life, slot or
// value; the blits at the screen's edges; and the screenshot card of every kind.
#include <cmath>
#include <filesystem>
#include <set>

#include "../fixtures/camera_solve.h"
#include "actors/draw.h"
#include "effect_sheets.h"
#include "fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/projection.h"

using namespace combat_test;

namespace {

bool HaveContent() { return std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/blah.bmp"); }

class EffectDraw : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    if (HaveContent()) {
      // The sheets from the generated pictures; the sounds stay unloadable, so that each play
      // leaves its line in the log.
      folder_ = plat::ProgramDir();
      plat::SetProgramDir(DM_DIST_DIR);
      LoadEffectSheets();
      plat::SetProgramDir(folder_);
    }
    CellBuilding.Fill(0);
    CurrentArea = 0;
    SkipDrawing = 0;
    OpenWorld = ArcadeMode = 0;
    PlayerRiding = 0;
    LeaderTaped = 0;
    AnimTick = 0;
    IsNight = 0;
    ViewAngle = 0;
    UpdateViewMatrix();
    PlayerX = PlayerY = 3000;
    At(3000, 3000, 320, 240);
    StageHeadLook.fill(-2);
    Start();
  }
  void TearDown() override {
    if (!folder_.empty()) plat::SetProgramDir(folder_);
    for (Sheet* s : {&MiscSheet, &FxSheet, &SpriteSheet, &BansheeSheet, &DeliverySheet, &TextSheet}) s->reset();
    RecordBlits(false);
    plat::D3D().Record(false);
    SkipDrawing = 0;
  }
  std::string folder_;
  static void Start() {
    plat::D3D().ResetStates();
    plat::D3D().Record(true);
    RecordBlits(true);
    ClearSounds();
  }
  static size_t Quads() { return plat::D3D().Records().size(); }
  static const std::vector<BlitRecord>& Blits() { return RecordedBlits(); }
  // The camera puts world point (x, y) at screen point (sx, sy) (the projection is linear in
  // the camera: solve with the measured slopes).
  static void At(int16_t x, int16_t y, int sx, int sy) { SolveCameraFor(x, y, sx, sy); }
  // One effect in slot i at the camera's point; drawn once from a clean record.
  static void Draw(int i, int16_t kind, int16_t life, int16_t height = 0, int16_t p9 = 0, int16_t vx = 0,
                   int16_t vy = 0, int16_t p6 = 0) {
    SetEffect(i, kind, 3000, 3000, life, height, vx, vy, p6, p9);
    Start();
    DrawEffect(static_cast<int16_t>(i));
  }
};

TEST_F(EffectDraw, GatesAndKindsWithoutARow) {
  // The smoke emitter acts (a puff) whenever it is reached: the gates decide that.
  struct Case {
    int16_t x, y, area;
    bool acts;
  };
  const Case cases[] = {{0, 3000, 0, false},     {1, 3000, 0, true},     {16383, 3000, 0, true},
                        {-5, 3000, 0, false},
                        {3000, 0, 0, false},     {3000, 16383, 0, true}, {3000, 3000, 7, false}};
  for (const Case& c : cases) {
    FillPool(0, EffectSmokeEmitter, 100);
    EffectX[0] = c.x, EffectY[0] = c.y;
    CellBuilding.Fill(0);
    if (c.area) CellBuilding(3000 / 64, 3000 / 64) = c.area;
    DrawEffect(0);
    EXPECT_EQ(FindEffect(EffectPuff) >= 0, c.acts) << c.x << "," << c.y << " area " << c.area;
  }
  // 16384 and beyond is off the map: a 16-bit x of 16384 itself.
  FillPool(0, EffectSmokeEmitter, 100);
  EffectX[0] = 16384;
  DrawEffect(0);
  EXPECT_EQ(FindEffect(EffectPuff), -1);
  EffectX[0] = 3000, EffectY[0] = 16384;
  DrawEffect(0);
  EXPECT_EQ(FindEffect(EffectPuff), -1);
  // Kinds nothing spawns draw nothing and roll nothing.
  for (int16_t kind : {10, 11, 26, 54, 66, 80, -1, -300}) {
    const uint64_t before = plat::RndDraws();
    Draw(0, kind, 30, 10);
    EXPECT_EQ(Quads() + Blits().size(), 0u) << kind;
    EXPECT_EQ(plat::RndDraws(), before) << kind;
  }
}

TEST_F(EffectDraw, CatchUpFramesActButDrawNothing) {
  SkipDrawing = -1;
  // An emitter at an even life puffs; at an odd one it does not.
  Draw(0, EffectSmokeEmitter, 100);
  EXPECT_EQ(LiveEffects(EffectPuff), 1);
  Draw(0, EffectSmokeEmitter, 99);
  EXPECT_EQ(LiveEffects(EffectPuff), 1);
  // The coil zaps at 1000, not while the HUD slides, not at 999.
  struct Zap {
    int16_t life, hud;
    int rails;
  };
  for (const Zap& z : {Zap{1000, 0, 1}, Zap{1000, 5, 0}, Zap{999, 0, 0}, Zap{950, 0, 1}}) {
    HudSlide = z.hud;
    Draw(1, EffectTeslaCoil, z.life);
    EXPECT_EQ(Count(SoundsPlayed(), SoundRail), z.rails) << z.life << " hud " << z.hud;
  }
  HudSlide = 0;
  // The drifter's moan at 57, 114, 171, not 58.
  for (int16_t life : {57, 114, 171, 58, 56}) {
    Draw(2, EffectDrifter, life);
    const auto sounds = SoundsPlayed();
    const int moans = Count(sounds, 19) + Count(sounds, 20) + Count(sounds, 21);
    EXPECT_EQ(moans, life % 57 == 0 ? 1 : 0) << life;
  }
  // A critter on the ground takes off on a low roll: height 1, rising, the four rolls' speed.
  plat::ScriptRnd({0.5f, 0.01f, 0.0f, 1.0f, 1.0f, 0.25f});
  Draw(3, EffectCritter, 100);
  EXPECT_EQ(EffectHeight[3], 1);
  EXPECT_EQ(EffectP6[3], 4);
  EXPECT_EQ(EffectVX[3], 4);
  EXPECT_EQ(EffectVY[3], -3);
  plat::ScriptRnd({0.5f, 0.5f});
  Draw(4, EffectCritter, 100);
  EXPECT_EQ(EffectHeight[4], 0);
  EXPECT_EQ(Quads() + Blits().size(), 0u);
  // Every row runs whole: the same draws are rolled in a catch-up frame as in a drawn one.
  for (int16_t kind : {0, 5, 6, 9, 29, 33, 46, 7, 18, 20, 40, 44, 25, 81, 96, 120}) {
    SkipDrawing = -1;
    plat::SeedRnd(77);
    Draw(5, kind, 30, 10);
    const uint64_t skipped = plat::RndDraws();
    EXPECT_EQ(Quads() + Blits().size(), 0u) << kind;
    SkipDrawing = 0;
    plat::SeedRnd(77);
    Draw(5, kind, 30, 10);
    EXPECT_EQ(plat::RndDraws(), skipped) << kind;
  }
}

TEST_F(EffectDraw, BloodFlaresFlamesAndTheBlastFlash) {
  // A splash: its droplet and a dot per frame back, at most six.
  for (auto [life, blits] : {std::pair{1, 2}, {5, 6}, {6, 7}, {19, 7}}) {
    Draw(0, EffectBloodSplash, static_cast<int16_t>(life), 20, 0, 3, 2, 1);
    EXPECT_EQ(Blits().size(), static_cast<size_t>(blits)) << life;
  }
  // A trail far off the map saturates instead of wrapping.
  SetEffect(0, EffectBloodSplash, 3000, 3000, 6, 0, 32000, 0, 0);
  Start();
  DrawEffect(0);
  EXPECT_EQ(Blits().size(), 7u);
  // The flare is dark at lives 5, 3 and 1.
  for (int16_t life : {6, 5, 4, 3, 2, 1}) {
    Draw(0, EffectFlare, life);
    EXPECT_EQ(Quads(), (life <= 5 && life % 2) ? 0u : 3u) << life;
  }
  // A ring flame is never drawn; lives 18 and 19 roll four draws and draw nothing.
  for (auto [life, p9, quads, rolls] : {std::tuple{10, 100, 0, 0}, {18, 0, 0, 4}, {19, 0, 0, 4}, {17, 0, 2, 6}}) {
    const uint64_t before = plat::RndDraws();
    Draw(0, EffectFire, static_cast<int16_t>(life), 0, static_cast<int16_t>(p9), 5, 0);
    EXPECT_EQ(Quads(), static_cast<size_t>(quads)) << life;
    // The turned glow rolls its own angle on top.
    EXPECT_EQ(plat::RndDraws() - before, static_cast<uint64_t>(rolls + (quads ? 1 : 0))) << life;
  }
  // The blast flash's bursts by age, then eight streaks in the slot's quadrant.
  for (auto [age, quads] : {std::pair{0, 4}, {9, 4}, {10, 3}, {19, 3}, {20, 2}, {24, 2}, {25, 1}, {49, 1}, {50, 0}}) {
    Draw(0, EffectBlastFlash, static_cast<int16_t>(200 - age));
    EXPECT_EQ(Quads(), static_cast<size_t>(quads)) << age;
  }
  // Every streak rolls (0.25, 0.5): x 160 and y 90 as rolled; odd slots mirror x, slots 2 and 3
  // mirror y; the streak's centre sits at y - life + 100.
  for (auto [slot, x, y] : {std::tuple{0, 160, 90}, {1, 480, 90}, {2, 160, 390}, {3, 480, 390}, {6, 160, 390}}) {
    std::vector<float> rolls;
    for (int k = 0; k < 8; ++k) rolls.insert(rolls.end(), {0.25f, 0.5f});
    plat::ScriptRnd(rolls);
    Draw(slot, EffectBlastFlash, 140);
    ASSERT_EQ(Quads(), 8u) << slot;
    for (const auto& r : plat::D3D().Records()) {
      EXPECT_FLOAT_EQ((r.v[0].sx + r.v[2].sx) / 2, static_cast<float>(x)) << slot;
      EXPECT_FLOAT_EQ((r.v[0].sy + r.v[1].sy) / 2, static_cast<float>(y - 140 + 100)) << slot;
    }
  }
}

TEST_F(EffectDraw, ProjectilesRemainsAndCreatures) {
  // Tracer half-widths 3 - life: -1, 0, 1, 2.
  for (int16_t life : {4, 3, 2, 1}) {
    Draw(0, EffectTracer, life, 0, 0, 60, 0);
    ASSERT_EQ(Quads(), 1u);
    const auto& r = plat::D3D().Records()[0];
    EXPECT_NEAR(std::hypot(r.v[0].sx - r.v[2].sx, r.v[0].sy - r.v[2].sy), std::abs(2 * (3 - life)), 0.01) << life;
  }
  // Casings: a cartridge one line, a shell two, anything else nothing.
  for (auto [p9, lines] : {std::pair{0, 1}, {1, 2}, {2, 0}}) {
    Draw(0, EffectCasing, 50, 5, static_cast<int16_t>(p9));
    EXPECT_EQ(Quads(), static_cast<size_t>(lines)) << p9;
  }
  // A pipe bomb lying still shows tumble frame 0; in the air the frame of its life.
  Draw(0, EffectPipeBomb, 13, 0);
  ASSERT_FALSE(Blits().empty());
  EXPECT_EQ(Blits()[0].rect.left, 0);
  EXPECT_EQ(Blits()[0].rect.top, 416);
  Draw(0, EffectPipeBomb, 13, 10);
  EXPECT_EQ(Blits()[0].rect.left, 32 * 6);
  // Boss shot: nothing at 40, four copies at 39. Boss bomb: nothing from 16, 8 px at 15 and 1.
  Draw(0, EffectBossShot, 40, 0, 0, 3, 0);
  EXPECT_EQ(Quads(), 0u);
  Draw(0, EffectBossShot, 39, 0, 0, 3, 0);
  EXPECT_EQ(Quads(), 4u);
  for (auto [life, rows] : {std::pair{16, -1}, {15, 8}, {8, 64}, {7, 56}, {1, 8}}) {
    Draw(0, EffectBossBomb, static_cast<int16_t>(life));
    if (rows < 0) {
      EXPECT_TRUE(Blits().empty());
      continue;
    }
    ASSERT_EQ(Blits().size(), 1u) << life;
    EXPECT_EQ(Blits()[0].rect.bottom - Blits()[0].rect.top, rows) << life;
  }
  // A severed head of no NPC (64, -1) draws nothing; of slot 5 its head.
  NpcHeadLook[5] = 2;
  for (auto [p9, blits] : {std::pair{64, 0}, {-1, 0}, {5, 1}}) {
    Draw(0, EffectFlyingHead, 40, 10, static_cast<int16_t>(p9));
    EXPECT_EQ(Blits().size(), static_cast<size_t>(blits)) << p9;
  }
  Draw(0, EffectFlyingBody, 40, 0, 5);
  EXPECT_EQ(Blits().size(), 2u);
  // The crawler's column by heading (on the ground it heads for the player), frames +0/8/16/8.
  PlayerX = 3000, PlayerY = 3400;  // world +y: down-left on the screen
  Draw(0, EffectCrawler, 3);
  ASSERT_EQ(Blits().size(), 1u);
  EXPECT_EQ(Blits()[0].rect.top, 248);
  EXPECT_EQ(Blits()[0].rect.left, 280 + 8);
  Draw(0, EffectCrawler, 30, 4, 0, 0, -5);  // flying toward world -y
  EXPECT_EQ(Blits()[0].rect.left, 280 + 16);
}

TEST_F(EffectDraw, DevicesItemsPickupsAndSites) {
  // Sentry: dark at 19 (and its turret routine is not reached), base drawn at 20.
  Draw(0, EffectSentryGun, 19);
  EXPECT_TRUE(Blits().empty());
  Draw(0, EffectSentryGun, 20);
  ASSERT_EQ(Blits().size(), 2u) << "the base, then the turret";
  EXPECT_EQ(Blits()[0].rect.left, 256);
  EXPECT_EQ(Blits()[1].rect.top, 384);
  // Coil: sparks and glow at 1000, sparks at 964, nothing but the coil at 965.
  for (auto [life, glows] : {std::pair{1000, 2}, {964, 1}, {965, 0}}) {
    Draw(0, EffectTeslaCoil, static_cast<int16_t>(life));
    EXPECT_EQ(Quads(), static_cast<size_t>(glows)) << life;
    EXPECT_EQ(Blits().size(), 1u) << life;
  }
  // The open world's bonus marker is one fixed cell.
  OpenWorld = -1;
  for (int16_t life : {3, 50, 199}) {
    Draw(0, EffectBonusMarker, life);
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_EQ(Blits()[0].rect.left, 64);
    EXPECT_EQ(Blits()[0].rect.top, 320);
  }
  OpenWorld = 0;
  // An item of value 21 shows (32, 256) whatever its kind.
  for (int16_t kind : {30, 31, 32, 47}) {
    Draw(0, kind, 100, 0, 21);
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_EQ(Blits()[0].rect.left, 32) << kind;
    EXPECT_EQ(Blits()[0].rect.top, 256) << kind;
  }
  // Arcade pickups: 87 and 88 alike; 96..99 alternate every four frames; a flash above 396.
  auto icon = [&](int16_t kind, int16_t life) {
    Draw(0, kind, life);
    EXPECT_FALSE(Blits().empty());
    return Blits().empty() ? plat::Rect{} : Blits().back().rect;
  };
  EXPECT_EQ(icon(87, 300).left, icon(88, 300).left);
  EXPECT_EQ(icon(87, 300).top, icon(88, 300).top);
  for (int16_t kind : {96, 97, 98, 99}) {
    EXPECT_EQ(icon(kind, 296).left, 64);
    EXPECT_EQ(icon(kind, 300).left, 96);
    EXPECT_EQ(icon(kind, 300).top, 448);
  }
  Draw(0, 81, 396);
  const size_t plain = Quads();
  Draw(0, 81, 398);
  EXPECT_EQ(Quads(), plain + 1);
  Draw(0, 81, 19);
  EXPECT_EQ(Quads() + Blits().size(), 0u);
  // C4: one cell per wall side, nothing for another value; the two blinks.
  for (int16_t side : {0, 1, 2, 3}) {
    Draw(0, EffectC4Charge, 1, 48, side);
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_EQ(Blits()[0].rect.left, 512 + 16 * side);
  }
  for (int16_t side : {-1, 4, 33}) {
    Draw(0, EffectC4Charge, 1, 48, side);
    EXPECT_EQ(Blits().size() + Quads(), 0u);
  }
  for (auto [countdown, tick, blink] : {std::tuple{20, 0, 1}, {10, 0, 0}, {0, 5, 1}, {0, 30, 0}}) {
    C4Countdown = static_cast<int16_t>(countdown);
    AnimTick = static_cast<int16_t>(tick);
    Draw(0, EffectC4Charge, 1, 48, 1);
    EXPECT_EQ(Quads(), static_cast<size_t>(blink)) << countdown << " " << tick;
  }
  C4Countdown = 0;
  // The parked bike is hidden while the player rides; the falling one is not.
  PlayerRiding = -1;
  Draw(0, EffectParkedBike, 3);
  EXPECT_TRUE(Blits().empty());
  Draw(0, EffectFallingBike, 10);
  EXPECT_EQ(Blits().size(), 1u);
  PlayerRiding = 0;
  Draw(0, EffectParkedBike, 3);
  EXPECT_EQ(Blits().size(), 1u);
  // The loose network marker shows the post's icon, on the sheet.
  Draw(0, EffectMarkerLoose, 2, 0, 3);
  ASSERT_EQ(Blits().size(), 2u);
  EXPECT_EQ(Blits()[1].rect.top, 416);
}

TEST_F(EffectDraw, SitesAndStagePersons) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  plat::SetProgramDir(DM_DIST_DIR);  // the person's body pages load on demand
  // A zombie stands in NPC slot 63: the stage person leaves it as it was.
  NpcActive[63] = -1;
  NpcKind[63] = KindZombie;
  NpcX[63] = 1234, NpcY[63] = 2345, NpcAngle[63] = 77, NpcHeadLook[63] = 4, NpcState[63] = 3;
  const auto before = std::tuple(NpcActive[63], NpcKind[63], NpcX[63], NpcY[63], NpcAngle[63], NpcHeadLook[63], NpcState[63]);
  StageHeadLook[31] = 1, StageTorsoLook[31] = 2, StageLegsLook[31] = 3;
  // 131: the follower drawn as a person; 140 and 999 beyond the stages and a stage without a
  // person: the route marker.
  Draw(0, 131, 1);
  EXPECT_GE(Blits().size(), 3u);
  for (const auto& b : Blits()) EXPECT_NE(b.rect.left, 480);
  EXPECT_EQ(before, std::tuple(NpcActive[63], NpcKind[63], NpcX[63], NpcY[63], NpcAngle[63], NpcHeadLook[63], NpcState[63]));
  for (int16_t kind : {140, 999, 105, 32767}) {
    Draw(0, kind, 1);
    ASSERT_EQ(Blits().size(), 1u) << kind;
    EXPECT_EQ(Blits()[0].rect.left, 480) << kind;
    EXPECT_EQ(Blits()[0].rect.bottom - Blits()[0].rect.top, 96) << kind;
  }
  // The blink of its last frames: odd lives 3..15 are dark.
  Draw(0, 140, 3);
  EXPECT_TRUE(Blits().empty());
  // The held leader taped up: the marker over the head.
  LeaderTaped = -1;
  Draw(0, 131, 1);
  bool marker = false;
  for (const auto& b : Blits()) marker = marker || (b.rect.left == 352 && b.rect.top == 224);
  EXPECT_TRUE(marker);
}

TEST_F(EffectDraw, BlitsOffTheScreenEdges) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  // The unclipped kinds and the truck at x -40 and 660 and y 500: the visible part or nothing.
  for (int16_t kind : {0, 18, 22, 50}) {
    for (auto [sx, sy] : {std::pair{-40, 240}, {660, 240}, {320, 500}, {-10, 470}, {636, 10}}) {
      plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(0, 0, 0));
      At(3000, 3000, sx, sy);
      Draw(0, kind, 12, 0, 0, 2, 2, 1);
      EXPECT_FALSE(Blits().empty()) << kind;
    }
  }
  // A pipe bomb half over the left edge shows its right half.
  plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(0, 0, 0));
  At(3000, 3000, 0, 240);
  Draw(0, EffectPipeBomb, 13, 0);
  bool any = false;
  for (int y = 220; y < 260; ++y)
    for (int x = 0; x < 16; ++x) any = any || plat::BackBuffer().GetPixel(x, y) != 0;
  EXPECT_TRUE(any);
}

// The card of every kind with a row at the ages where its look changes, on a dark floor, drawn
// by DrawEffect from the generated sheets (build/tests/effects/cards).
TEST_F(EffectDraw, ScreenshotCard) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  plat::SeedRnd(18);
  plat::SetProgramDir(DM_DIST_DIR);
  const std::string dir = std::string(DM_DIST_DIR) + "/../tests/effects/cards";
  std::filesystem::create_directories(dir);
  struct Item {
    int16_t kind, life, height, p9, vx, vy, p6;
  };
  auto page = [&](const std::string& name, const std::vector<Item>& items, int columns, int cw, int ch) {
    plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(28, 30, 34));
    int n = 0;
    for (const Item& it : items) {
      const int cx = (n % columns) * cw + cw / 2, cy = (n / columns) * ch + ch - 22;
      At(3000, 3000, cx, cy);
      SetEffect(0, it.kind, 3000, 3000, it.life, it.height, it.vx, it.vy, it.p6, it.p9);
      DrawEffect(0);
      At(3000, 3000, cx, cy);
      DrawText(static_cast<int16_t>(cx - cw / 2 + 2), static_cast<int16_t>(cy + 6),
               std::to_string(it.kind) + ":" + std::to_string(it.life), 0.3f, 0.3f, 0.3f, 0);
      ++n;
    }
    plat::SavePng(dir + "/" + name, plat::BackBuffer().Pixels(), 640, 480);
  };
  NpcHeadLook[5] = 1, NpcTorsoLook[5] = 3, NpcAngle[5] = 100;
  StageHeadLook[31] = 1, StageTorsoLook[31] = 2, StageLegsLook[31] = 3;
  page("small.png",
       {{0, 12, 20, 0, 3, 2, 1}, {0, 3, 8, 0, -3, 1, 2}, {3, 42, 0, 0, 0, 0, 0}, {4, 5, 10, 0, 0, 0, 0},
        {4, 2, 10, 0, 0, 0, 0}, {5, 18, 20, 0, 0, 0, 0}, {5, 4, 20, 0, 0, 0, 0}, {6, 16, 0, 0, 6, 2, 0},
        {6, 10, 0, 0, 6, 2, 0}, {6, 3, 0, 0, 6, 2, 0}, {8, 150, 0, 0, 0, 0, 0}, {8, 10, 0, 0, 0, 0, 0},
        {12, 15, 10, 0, 0, 0, 0}, {14, 8, 10, 0, 0, 0, 0}, {14, 2, 10, 0, 0, 0, 0}, {34, 18, 10, 0, 0, 0, 0},
        {34, 5, 10, 0, 0, 0, 0}, {29, 14, 0, 0, 0, 0, 0}, {29, 3, 0, 0, 0, 0, 0}, {1, 8, 10, 0, 0, 0, 0},
        {2, 8, 10, 0, 0, 0, 0}, {13, 6, 10, 0, 0, 0, 0}, {27, 60, 30, 0, 0, 0, 0}, {27, 20, 30, 3, 0, 0, 0}},
       6, 106, 120);
  page("projectiles.png",
       {{7, 20, 20, 0, 0, 0, 0}, {18, 13, 20, 0, 0, 0, 0}, {18, 13, 0, 0, 0, 0, 0}, {22, 50, 20, 0, 0, 0, 0},
        {22, 30, 20, 0, 0, 0, 0}, {20, 19, 0, 0, 0, 0, 0}, {20, 10, 0, 0, 0, 0, 0}, {21, 4, 0, 0, 40, -20, 0},
        {21, 3, 0, 0, 40, -20, 0}, {21, 2, 0, 0, 40, -20, 0}, {21, 1, 0, 0, 40, -20, 0}, {23, 8, 0, 0, 30, 20, 0},
        {33, 40, 0, 0, 20, -10, 0}, {16, 20, 10, 0, 0, 0, 0}, {38, 30, 10, 5, 0, 0, 0}, {39, 30, 0, 5, 0, 0, 0},
        {37, 30, 0, 0, 0, 0, 0}, {40, 50, 5, 0, 0, 0, 0}, {40, 50, 0, 1, 0, 0, 0}, {41, 40, 0, 0, 0, 0, 0},
        {42, 20, 0, 0, 3, 1, 0}, {52, 10, 0, 0, 0, 0, 0}, {52, 4, 0, 0, 0, 0, 0}, {53, 100, 0, 1, 0, 0, 0},
        {53, 100, 10, 1, 0, 0, 5}, {44, 100, 0, 0, 0, 0, 0}, {44, 57, 0, 0, 0, 0, 0}, {44, 10, 0, 0, 0, 0, 0}},
       7, 91, 120);
  page("devices.png",
       {{24, 500, 0, 0, 0, 0, 0}, {25, 1000, 0, 0, 0, 0, 0}, {25, 964, 0, 0, 0, 0, 0}, {28, 100, 0, 0, 0, 0, 0},
        {51, 100, 0, 0, 0, 0, 0}, {30, 200, 0, 0, 0, 0, 0}, {31, 200, 0, 0, 0, 0, 0}, {32, 200, 0, 3, 0, 0, 0},
        {32, 200, 0, 10, 0, 0, 0}, {32, 200, 0, 21, 0, 0, 0}, {43, 200, 0, 0, 0, 0, 0}, {47, 200, 0, 0, 0, 0, 0},
        {35, 2, 0, 1, 0, 0, 0}, {36, 2, 0, 1, 0, 0, 0}, {45, 1, 48, 0, 0, 0, 0}, {45, 1, 48, 1, 0, 0, 0},
        {45, 1, 48, 2, 0, 0, 0}, {45, 1, 48, 3, 0, 0, 0}, {48, 3, 0, 0, 0, 0, 0}, {81, 398, 0, 0, 0, 0, 0},
        {84, 300, 0, 0, 0, 0, 0}, {88, 300, 0, 0, 0, 0, 0}, {95, 300, 0, 0, 0, 0, 0}, {97, 300, 0, 0, 0, 0, 0},
        {105, 1, 0, 0, 0, 0, 0}, {131, 1, 0, 0, 0, 0, 0}},
       7, 91, 120);
  // The small pieces the rows read, enlarged: splatters, sentry facings, C4 sides, crawler.
  {
    plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(60, 62, 66));
    auto zoom = [&](plat::Rect src, int scale, int dx, int dy) {
      for (int y = src.top; y < src.bottom; ++y)
        for (int x = src.left; x < src.right; ++x) {
          const uint32_t c = MiscSheet->GetPixel(x, y);
          if (c == 0) continue;
          for (int v = 0; v < scale; ++v)
            for (int u = 0; u < scale; ++u)
              plat::BackBuffer().SetPixel(dx + (x - src.left) * scale + u, dy + (y - src.top) * scale + v, c);
        }
    };
    zoom({0, 96, 256, 128}, 2, 0, 0);
    zoom({256, 384, 512, 416}, 2, 0, 80);
    zoom({512, 384, 576, 416}, 3, 0, 160);
    zoom({256, 248, 352, 256}, 6, 0, 280);
    plat::SavePng(dir + "/pieces.png", plat::BackBuffer().Pixels(), 640, 480);
  }
  page("truck.png", {{50, 100, 0, 0, 0, 0, 0}}, 1, 640, 400);
  for (int16_t life : {9, 6, 3, 1}) page("fireball" + std::to_string(life) + ".png", {{9, life, 0, 0, 0, 0, 0}}, 1, 640, 400);
  for (int16_t life : {9, 5, 2}) page("greenburst" + std::to_string(life) + ".png", {{15, life, 0, 0, 0, 0, 0}}, 1, 640, 400);
  for (int16_t age : {0, 8, 15, 22, 40, 60, 190})
    page("blast" + std::to_string(age) + ".png", {{46, static_cast<int16_t>(200 - age), 0, 0, 0, 0, 0}}, 1, 640, 400);
}

}  // namespace

namespace {

// A firing gun's muzzle flash lies behind the turret while it faces away (octants 5 to 7), so
// the turret's own pixels show untouched; facing the viewer (0 to 4) the additive flash lies
// over them.
TEST_F(EffectDraw, SentryFlashBehindOrInFrontByOctant) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  for (int16_t o = 0; o < 8; ++o) {
    SCOPED_TRACE(o);
    int16_t life = 25;
    while (SentryOctant(plat::Mod(life * 5, 360)) != o) life = static_cast<int16_t>(life + 5);
    const double a = (plat::Mod(o - 3, 8) * 45 - 22.5) * 3.14159265 / 180;
    const auto nx = static_cast<int16_t>(3000 + std::lround(100 * std::cos(a)));
    const auto ny = static_cast<int16_t>(3000 - std::lround(100 * std::sin(a)));
    ResetEffectPool();
    for (int s = 0; s < kNpcSlots; ++s) NpcActive[s] = 0;
    PlaceNpc(5, KindZombie, nx, ny, 30000);
    ASSERT_EQ(SentryOctant(GetAngle(3000, 3000, nx, ny) * 180 / 3.14), o);
    SetEffect(0, EffectSentryGun, 3000, 3000, life, 0, 0, 0, 0, 2000);
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    Start();
    DrawSentryGun(0);
    ASSERT_EQ(EffectLife[0], life + 4) << "it fired";
    EXPECT_GE(Quads(), 2u) << "the flash's two sprites";
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_EQ(Blits()[0].rect.left, 256 + 32 * o) << "the turret's own cell, also after a flash behind it";
    int turret = 0, lit = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint32_t c = MiscSheet->GetPixel(256 + 32 * o + x, 384 + y);
        if (c == 0) continue;
        ++turret;
        if (plat::BackBuffer().GetPixel(304 + x, 184 + y) != c) ++lit;
      }
    ASSERT_GT(turret, 50);
    if (o >= 5) EXPECT_EQ(lit, 0) << "the turret covers the flash";
    else EXPECT_GT(lit, turret / 10) << "the flash lies over the turret";
  }
}

// The splinters shine at life / 90: a fresh burst (29) at about a third, its last frame dim.
TEST_F(EffectDraw, DebrisBrightnessFollowsLife) {
  if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
  for (int16_t life : {29, 1}) {
    Draw(0, EffectDebris, life);
    ASSERT_EQ(Quads(), static_cast<size_t>(kDebrisPieces)) << life;
    const float b = life / 90.0f;
    for (const auto& r : plat::D3D().Records()) {
      EXPECT_TRUE(r.additive);
      EXPECT_EQ(r.v[0].diffuse, plat::PackColor(b, b, b, 1.0f)) << life;
    }
  }
}

}  // namespace
