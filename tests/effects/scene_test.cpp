// Scenes on a generated street, run by the NPC and effect updates and drawn by the street view's
// own frame: sentry guns sweeping and firing into zombies, discharges of a Tesla coil and of an
// EMP bomb leaping through a crowd, a door's splinters flying, landing and fading, the delivery
// truck running through zombies and shoving the player aside, severed heads lying and one
// kicked, crawlers on the ground and one on the player. Seeded; the shots go to
// build/tests/effects/scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../fixtures/street_scene.h"
#include "actors/actors.h"
#include "actors/combat.h"
#include "effects/effects.h"
#include "effects/reset.h"
#include "effects/state.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/time.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/collision.h"
#include "world/frame.h"
#include "world/generate.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

bool HaveContent() { return std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/legs0.bmp"); }

class EffectScenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveContent()) return;
    npc_test::ClearGame();
    plat::SetProgramDir(DM_DIST_DIR);
    plat::UseTestClock(true, 1000);
    MouseHeld = -1;  // skips the start-up splash
    LoadGraphics();
    street_scene::GenerateStreet(11, Folder());
  }
  static void TearDownTestSuite() {
    plat::UseTestClock(false);
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  }
  static const std::string& Folder() {
    static const std::string folder = street_scene::MapFolder("dm_effects_scene");
    return folder;
  }
  void SetUp() override {
    if (!HaveContent()) GTEST_SKIP() << "no generated pictures";
    npc_test::ClearGame();
    ResetEffectsMapState();
    TracerLife.fill(0);
    ScorchLife.fill(0);
    plat::SeedRnd(17);
    street_scene::StandPlayerOnStreet();
    IsNight = 0;
    SkipDrawing = 0;
    PlayerPose = 0;
    dir_ = std::string(DM_DIST_DIR) + "/../tests/effects/scenes";
    std::filesystem::create_directories(dir_);
    // The camera on the player, as a placement puts it (in the frame's zoom), settled before
    // anything happens.
    Frame();
    IsoProject(PlayerX, PlayerY);
    CameraX = ProjX - 320;
    CameraY = ProjY - 240;
    for (int f = 0; f < 10; ++f) Frame();
  }
  void TearDown() override { GodMode = 0; }

  // Street ground at the player's point plus (dx, dy): not inside a building.
  static bool Open(int dx, int dy) {
    const int x = PlayerX + dx, y = PlayerY + dy;
    return x > 0 && y > 0 && CellBuilding(x / 64, y / 64) == 0;
  }
  static int16_t Zombie(int dx, int dy) {
    if (!Open(dx, dy)) return -1;
    return SpawnNpc(static_cast<int16_t>(PlayerX + dx), static_cast<int16_t>(PlayerY + dy), KindZombie, 0, 0);
  }
  // One game frame: the NPCs and the effects move, then the street view draws.
  static void Frame() {
    UpdateNpcs();
    UpdateEffects();
    PlayerHealth = 99;
    HealthFlash = 0;
    ResetGamma();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    plat::D3D().BeginScene();
    DrawWorldFrame();
    plat::D3D().EndScene();
  }
  void Shot(const std::string& name) {
    plat::Flip();
    EXPECT_TRUE(plat::SaveScreenshot(dir_ + "/" + name)) << name;
  }
  // Runs frames until `done` says so after one (at most `limit`); false when it never did.
  static bool RunUntil(int limit, const std::function<bool()>& done) {
    for (int f = 0; f < limit; ++f) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  std::string dir_;
};

// Two guns among a ring of zombies: the first frame in which one fires toward the viewer (its
// flash in front) and the first in which one fires facing away (its flash behind it).
TEST_F(EffectScenes, SentryGuns) {
  const int16_t gx[2] = {static_cast<int16_t>(PlayerX - 70), static_cast<int16_t>(PlayerX + 50)};
  const int16_t gy[2] = {static_cast<int16_t>(PlayerY + 20), static_cast<int16_t>(PlayerY - 60)};
  for (int g = 0; g < 2; ++g) SpawnEffect(gx[g], gy[g], 0, 0, 0, 0, EffectSentryGun, 0, 0, 0);
  for (int k = 0; k < 12; ++k) {
    const double a = k * 3.14159 / 6;
    Zombie(static_cast<int>(std::cos(a) * 210), static_cast<int>(std::sin(a) * 190));
  }
  bool front = false, back = false;
  for (int f = 0; f < 400 && !(front && back); ++f) {
    int16_t before[2] = {EffectLife[0], EffectLife[1]};
    Frame();
    for (int g = 0; g < 2; ++g) {
      if (EffectKind[g] != EffectSentryGun || EffectLife[g] - before[g] != 3) continue;
      const int16_t o = SentryOctant(plat::Mod((before[g] - 1) * 5, 360));
      if (o < 5 && !front) {
        front = true;
        Shot("sentry-fire.png");
      } else if (o >= 5 && !back) {
        back = true;
        Shot("sentry-sweep.png");
      }
    }
  }
  EXPECT_TRUE(front) << "a gun fired toward the viewer";
  EXPECT_TRUE(back) << "a gun fired facing away";
}

// A coil among a crowd, and an EMP bomb thrown into another: the frame after a discharge.
TEST_F(EffectScenes, Discharges) {
  for (int k = 0; k < 14; ++k) Zombie(-160 + (k % 5) * 80, -120 + (k / 5) * 90);
  SpawnEffect(PlayerX, static_cast<int16_t>(PlayerY - 40), 0, 0, 0, 0, EffectTeslaCoil, 0, 0, 0);
  int strikes = ChainStrikeCount;
  EXPECT_TRUE(RunUntil(120, [&] { return ChainStrikeCount > strikes + 2; })) << "the coil struck the crowd";
  Frame();
  Shot("tesla-chain.png");

  npc_test::ClearGame();
  ResetEffectPool();
  npc_test::PlaceOnStreet(128);
  for (int k = 0; k < 14; ++k) Zombie(-160 + (k % 5) * 80, -60 + (k / 5) * 90);
  SpawnEffect(static_cast<int16_t>(PlayerX - 40), PlayerY, 0, 0, 0, 0, EffectEmpBomb, 44, 0, 0);
  strikes = ChainStrikeCount;
  EXPECT_TRUE(RunUntil(20, [&] { return ChainStrikeCount > strikes + 2; })) << "the bomb struck the crowd";
  Frame();
  Shot("emp-chain.png");
}

// A breach beside the player: the splinters in the first frame, in flight and lying, fading.
TEST_F(EffectScenes, Debris) {
  SpawnDebrisBurst();
  SpawnEffect(static_cast<int16_t>(PlayerX + 90), PlayerY, 0, 0, 0, 0, EffectDebris, 0, 0, 0);
  for (int f = 1; f <= 20; ++f) {
    Frame();
    if (f == 1 || f == 8 || f == 20) Shot("debris-" + std::to_string(f) + ".png");
  }
  for (int k = 0; k < kDebrisPieces; ++k) EXPECT_GE(DebrisHeight[k], 0);
}

// The truck comes down the street through a column of zombies toward the player standing in its
// path: the frame in which it reaches the player.
TEST_F(EffectScenes, TruckRun) {
  const int16_t tx = static_cast<int16_t>(PlayerX + 20);
  for (int k = 0; k < 6; ++k) Zombie(20 + (k % 2 ? 25 : -25), -80 - k * 40);
  SpawnEffect(tx, static_cast<int16_t>(PlayerY - 360), 5, 0, 0, 0, EffectDeliveryTruck, 0, 0, 0);
  const int16_t startX = PlayerX;
  EXPECT_TRUE(RunUntil(60, [&] { return PlayerX != startX; })) << "the truck reached the player";
  Frame();
  Shot("truck-run.png");
  EXPECT_LT(PlayerX, startX) << "the player was shoved aside to the left";
}

// Zombies lose their heads; they lie beside their bodies until the player walks into one.
TEST_F(EffectScenes, HeadsKick) {
  // Shot down until a few heads come off (a kill takes the head with chance 0.4).
  auto parts = [] {
    int n = 0;
    for (int i = 0; i <= EffectUpper; ++i)
      n += EffectLife[i] > 0 && (EffectKind[i] == EffectFlyingHead || EffectKind[i] == EffectFlyingBody);
    return n;
  };
  for (int k = 0; k < 12 && parts() < 4; ++k) {
    const int16_t s = Zombie(-150 + (k % 6) * 60, k < 6 ? -100 : -160);
    if (s >= 0) DamageActor(s, 2000, 0, 0, 0, -1, 0);
  }
  for (int f = 0; f < 40; ++f) Frame();
  int head = -1;
  float nearest = 1e9f;
  for (int i = 0; i <= EffectUpper; ++i) {
    if (EffectLife[i] <= 0 || EffectKind[i] != EffectFlyingHead || EffectHeight[i] != 0) continue;
    const float d = Dist(PlayerX, PlayerY, EffectX[i], EffectY[i]);
    if (d < nearest) nearest = d, head = i;
  }
  ASSERT_GE(head, 0) << "a severed head lies on the ground";
  // The player walks up to the head until the kick.
  PlayerPose = 1;
  bool kicked = false;
  for (int f = 0; f < 60 && !kicked; ++f) {
    const double a = GetAngle(PlayerX, PlayerY, EffectX[head], EffectY[head]);
    PlayerAngle = plat::N16(a * 180 / 3.14);
    int16_t x = plat::N16(PlayerX + 6 * std::cos(a)), y = plat::N16(PlayerY - 6 * std::sin(a));
    MoveWithCollision(PlayerX, PlayerY, x, y, 0, 0, 0);
    PlayerX = x;
    PlayerY = y;
    Frame();
    kicked = EffectHeight[head] > 0;
  }
  EXPECT_TRUE(kicked);
  PlayerPose = 0;
  for (int f = 0; f < 3; ++f) Frame();
  Shot("heads-kick.png");
}

// Crawlers on the ground around the player, one thrown at the player clinging on.
TEST_F(EffectScenes, Crawlers) {
  for (int k = 0; k < 6; ++k) {
    const double a = k * 1.05;
    if (Open(static_cast<int>(std::cos(a) * 90), static_cast<int>(std::sin(a) * 80)))
      SpawnEffect(plat::N16(PlayerX + std::cos(a) * 90), plat::N16(PlayerY + std::sin(a) * 80), 0, 0, 0, 5,
                  EffectCrawler, 0, 0, 0);
  }
  SpawnEffect(static_cast<int16_t>(PlayerX + 40), PlayerY, 64, -4, 0, 5, EffectCrawler, 0, 0, 0);
  EXPECT_TRUE(RunUntil(30, [] {
    for (int i = 0; i <= EffectUpper; ++i)
      if (EffectLife[i] > 0 && EffectKind[i] == EffectCrawler && EffectHeight[i] == 52) return true;
    return false;
  })) << "a crawler clings to the player";
  for (int f = 0; f < 3; ++f) Frame();
  Shot("crawlers.png");
}

}  // namespace
