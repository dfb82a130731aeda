// A long seeded arcade game in catch-up frames: rounds 0 to 8 with their dogs, creatures and
// the round-7 boss, the player held at 99 health and firing round about, each of the twelve
// power-ups in turn; the NPC tables stay sound in every frame.
#include <filesystem>
#include <set>
#include <string>

#include "actors/actors.h"
#include "fixture.h"
#include "platform/files.h"

using namespace playtest;

namespace {

TEST(ArcadeSoak, TwelveThousandFramesOfRoundsAndPowerUps) {
  if (!std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/fx.bmp")) GTEST_SKIP() << "no generated content";
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  CleanPlayer();
  PlaceholderLogOn = false;
  plat::SeedRnd(2020);
  StartArcadeGame();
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
    SkipDrawing = plat::kTrue;
    RunGameFrame();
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
  ArcadeMode = 0;
  PowerUpKind = PowerUpTimer = 0;
  AttackHeld = TurnLeftHeld = ForwardHeld = 0;
  plat::SetProgramDir(old);
}

}  // namespace
