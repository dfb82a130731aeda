// A long seeded arcade game in catch-up frames: rounds 0 to 8 with their dogs, creatures and
// the round-7 boss, the player held at 99 health and firing round about, each of the twelve
// power-ups in turn; the NPC tables stay sound in every frame. A few frames of the same game are
// drawn (a drawn frame advances the game as a catch-up one does) for a look at the dog, the
// creature, the boss and Thunder Head's arcs: build/tests/play/soak/arcade-*.png.
#include <filesystem>
#include <cstdlib>
#include <set>
#include <string>

#include "actors/actors.h"
#include "fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "world/projection.h"
#include "world/state.h"

using namespace playtest;

namespace {

// An NPC of this kind, not dying, well inside the last frame's view. The projection's results
// are put back: the game must not notice the look.
bool InView(int16_t kind) {
  const int32_t px = ProjX, py = ProjY, ux = UnprojX, uy = UnprojY;
  bool seen = false;
  for (int i = 0; i < kNpcSlots; ++i) {
    if (NpcActive[i] == 0 || NpcKind[i] != kind || NpcState[i] == StateDying) continue;
    ProjectToScreen(NpcX[i], NpcY[i]);
    const int32_t x = ProjX - CameraX, y = ProjY - CameraY;
    if (x > 140 && x < 500 && y > 140 && y < 380) seen = true;
  }
  ProjX = px, ProjY = py, UnprojX = ux, UnprojY = uy;
  return seen;
}

struct Picture {
  const char* name;
  bool (*due)();
  bool taken;
};

TEST(ArcadeSoak, TwelveThousandFramesOfRoundsAndPowerUps) {
  if (!std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/fx.bmp")) GTEST_SKIP() << "no generated content";
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  std::string why;
  ASSERT_TRUE(plat::OpenWindow("Dredmoor", &why)) << why;
  LoadGraphics();
  const std::string dir = std::string(DM_DIST_DIR) + "/../tests/play/soak";
  std::filesystem::create_directories(dir);
  Picture pictures[] = {
      {"arcade-dog.png", [] { return Round == 2 && RoundTimer > 150 && InView(KindDog); }, false},
      {"arcade-creature.png", [] { return Round == 3 && RoundTimer > 150 && InView(KindCarl); }, false},
      {"arcade-boss.png", [] { return Round == 7 && InView(KindBoss); }, false},
      {"arcade-thunder.png", [] { return PowerUpKind == 11 && LiveEffects(EffectArc) >= 6; }, false},
  };
  CleanPlayer();
  // The street generator seeds itself from this (else from the clock): one street every run.
  setenv("DREDMOOR_SEED", "2020", 1);
  plat::SeedRnd(2020);
  StartArcadeGame();
  unsetenv("DREDMOOR_SEED");
  // The map's mission route takes draws of its own; the rounds start from the seed.
  plat::SeedRnd(2020);
  std::set<int16_t> kinds;
  int bossFrames = 0, problems = 0;
  for (int f = 0; f < 12000; ++f) {
    PlayerHealth = 99;
    PlayerPose = PlayerPose >= 3 ? 0 : PlayerPose;
    // A power-up every thousand frames, the twelve in turn.
    if (f % 1000 == 10) {
      PowerUpKind = static_cast<int16_t>(f / 1000 + 1);
      PowerUpTimer = 400;
    }
    AttackHeld = f % 60 < 40 ? plat::kTrue : 0;
    TurnLeftHeld = f % 90 < 15 ? plat::kTrue : 0;
    ForwardHeld = f % 200 < 50 ? plat::kTrue : 0;
    Picture* shot = nullptr;
    for (Picture& p : pictures)
      if (!p.taken && p.due()) shot = &p;
    if (shot) {
      SkipDrawing = 0;
      plat::D3D().BeginScene();
      RunGameFrame();
      plat::D3D().EndScene();
      SkipDrawing = plat::kTrue;
      shot->taken = plat::SavePng(dir + "/" + shot->name, plat::BackBuffer().Pixels(), 640, 480);
      EXPECT_TRUE(shot->taken) << shot->name;
    } else {
      SkipDrawing = plat::kTrue;
      RunGameFrame();
    }
    for (int i = 0; i < kNpcSlots; ++i) {
      if (NpcActive[i] == 0) continue;
      kinds.insert(NpcKind[i]);
      bossFrames += NpcKind[i] == KindBoss;
    }
    const auto bad = CheckNpcTables();
    if (!bad.empty() && problems++ < 5) ADD_FAILURE() << "frame " << f << ": " << bad.front();
    ASSERT_EQ(ArcadeMode, plat::kTrue) << "frame " << f;
  }
  EXPECT_EQ(problems, 0);
  EXPECT_EQ(Round, 8);
  for (int16_t k : {KindZombie, KindDog, KindInfected, KindCarl}) EXPECT_EQ(kinds.count(k), 1u) << k;
  EXPECT_GT(bossFrames, 0) << "the round-7 boss came";
  EXPECT_GT(Score, 0);
  for (const Picture& p : pictures) EXPECT_TRUE(p.taken) << p.name << " never came into view";
  ArcadeMode = 0;
  PowerUpKind = PowerUpTimer = 0;
  AttackHeld = TurnLeftHeld = ForwardHeld = 0;
  plat::CloseWindow();
  plat::SetProgramDir(old);
}

}  // namespace
