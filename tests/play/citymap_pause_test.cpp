// The city map holds the world still: a whole game frame with the map open changes nothing of
// the world, plays nothing, and the attack or the menu key closes it.
#include <vector>

#include "actors/actors.h"
#include "fixture.h"
#include "shell/shell.h"

using namespace playtest;

namespace {

struct World {
  int16_t clock, fatigue, hunger, playerX, playerY, angle, pose;
  std::vector<int16_t> npcs, effects, party;
  bool operator==(const World&) const = default;
};

World Snapshot() {
  World w{Clock, Fatigue, Hunger, PlayerX, PlayerY, PlayerAngle, AttackPose, {}, {}, {}};
  for (size_t i = 0; i < kNpcSlots; ++i)
    for (int16_t v : {NpcActive[i], NpcX[i], NpcY[i], NpcAngle[i], NpcState[i], NpcStateTimer[i], NpcHealth[i]})
      w.npcs.push_back(v);
  for (int i = 0; i <= EffectUpper; ++i) {
    const size_t e = static_cast<size_t>(i);
    for (int16_t v : {EffectLife[e], EffectX[e], EffectY[e], EffectHeight[e], EffectKind[e]}) w.effects.push_back(v);
  }
  w.effects.push_back(EffectUpper);
  for (size_t p = 0; p < kPartySlots; ++p)
    for (int16_t v : {PartyPresent[p], PartyX[p], PartyY[p], PartyAngle[p], PartyState[p]}) w.party.push_back(v);
  return w;
}

TEST(CityMapPause, TheWorldStandsStillUntilAttackOrMenuClosesIt) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  Clock = 3000;
  // The figures the map draws need the body pages: marked loaded, empty, they draw nothing.
  LegsSheetLoaded.fill(plat::kTrue);
  TorsoSheetLoaded.fill(plat::kTrue);
  AccessorySheetLoaded.fill(plat::kTrue);
  for (int i = 0; i < 6; ++i) SpawnNpc(static_cast<int16_t>(4000 + 200 * i), 4400, KindZombie, -1, 0);
  for (int i = 0; i < 10; ++i) SpawnEffect(static_cast<int16_t>(4000 + 40 * i), 4100, 50, 3, 2, 0, 60, 30, 0, 0);
  PartyPresent = {plat::kTrue, plat::kTrue, 0, 0};
  PartyX = {4200, 4300, 0, 0};
  PartyY = {4100, 4150, 0, 0};
  // A few frames on the street so that everything is moving.
  for (int f = 0; f < 5; ++f) RunGameFrame();
  ASSERT_GT(EffectUpper, 0);
  int npcs = 0;
  for (int16_t a : NpcActive) npcs += a != 0;
  ASSERT_GE(npcs, 6);

  CityMapOpen = plat::kTrue;
  ForwardHeld = TurnLeftHeld = plat::kTrue;
  const auto loaded = SoundLoaded;
  const World before = Snapshot();
  const int16_t tick = AnimTick;
  for (int f = 0; f < 200; ++f) RunGameFrame();
  EXPECT_TRUE(Snapshot() == before) << "clock, needs, NPCs, effects, party and player stood still";
  EXPECT_EQ(AnimTick, (tick + 200) % 50) << "the map's own tick ran";
  EXPECT_TRUE(SoundLoaded == loaded) << "nothing was played";
  EXPECT_EQ(CityMapOpen, plat::kTrue);
  ForwardHeld = TurnLeftHeld = 0;

  AttackHeld = plat::kTrue;
  RunGameFrame();
  EXPECT_EQ(CityMapOpen, 0);
  EXPECT_EQ(AttackHeld, 0) << "the closing press fires nothing";
  EXPECT_EQ(AttackPose, 0);
  CityMapOpen = plat::kTrue;
  MenuHeld = plat::kTrue;
  RunGameFrame();
  EXPECT_EQ(CityMapOpen, 0);
  EXPECT_EQ(MenuHeld, 0);

  // As a ghost in the story world the attack key opens and shuts it.
  PlayerIsGhost = plat::kTrue;
  SetDefaultKeys();
  ScreenMode = ScreenModeGame;
  SplashRunning = MiniGameActive = ChatOpen = 0;
  Form_KeyDown(KeyAttack, 0);
  Form_KeyUp(KeyAttack, 0);
  EXPECT_EQ(CityMapOpen, plat::kTrue);
  RunGameFrame();
  EXPECT_EQ(CityMapOpen, plat::kTrue) << "no held key closes it";
  Form_KeyDown(KeyAttack, 0);
  Form_KeyUp(KeyAttack, 0);
  EXPECT_EQ(CityMapOpen, 0);

  PlayerIsGhost = 0;
  OpenWorld = 0;
  Clock = 0;
  // The weather the street frames rolled.
  IsNight = Rain = Fog = 0;
  RainTimer = FogTimer = BlackoutTimer = 0;
  CameraX = CameraY = 0;
  PartyPresent.fill(0);
  LegsSheetLoaded.fill(0);
  TorsoSheetLoaded.fill(0);
  AccessorySheetLoaded.fill(0);
}

}  // namespace
