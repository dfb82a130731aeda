// Deliveries, broken glass, door breaches, the escort and the formation points.
#include <cmath>

#include "fixture.h"

namespace npc_test {
namespace {

using EventTest = NpcTest;

int CountActive(int16_t kind) {
  int n = 0;
  for (int s = 0; s < kNpcSlots; ++s) n += NpcActive[s] != 0 && NpcKind[s] == kind;
  return n;
}

TEST_F(EventTest, DeliveriesOnlyInTheirWindow) {
  const struct {
    int16_t clock, mission, objective;
    bool starts;
  } cases[] = {{3000, 0, 0, false}, {3001, 0, 0, true},  {3999, 0, 0, true},
               {4000, 0, 0, false}, {100, -1, 2003, true}, {100, 0, 2003, false}};
  for (const auto& c : cases) {
    ClearGame();
    Clock = c.clock;
    MissionRunning = c.mission;
    Objective = c.objective;
    RunAmbientEvents(0);
    EXPECT_EQ(CountEffects(EffectDeliveryTruck), c.starts ? 1 : 0) << c.clock;
    EXPECT_EQ(DeliveryTimer, c.starts ? 200 : 0) << c.clock;
  }
  // A column with anything in the way keeps the vehicle off.
  ClearGame();
  for (int x = 0; x < 256; ++x) Ground(x, PlayerY / 64 + 20, 0) = 11;
  SpawnDelivery();
  EXPECT_EQ(CountEffects(EffectDeliveryTruck), 0);
  Ground.Fill(1);
  // The vehicle changes with even odds, exchanging the two loaded pictures.
  plat::ScriptRnd({0.5f, 0.5f, 0.1f});
  SpawnDelivery();
  EXPECT_EQ(DeliverySheetKind, 1);
  plat::ScriptRnd({0.5f, 0.5f, 0.9f});
  SpawnDelivery();
  EXPECT_EQ(DeliverySheetKind, 1);
}

// One run of the ambient events whose first cell (the player's cell - 3 on both axes) is hit,
// with the draws after it given.
void RunFirstCell(std::initializer_list<float> after) {
  std::vector<float> draws = {0.5f, 0.1f};  // the ambient timer, the first cell's chance
  draws.insert(draws.end(), after);
  plat::ScriptRnd(draws);
  RunAmbientEvents(0);
}

TEST_F(EventTest, BreachesAreArmedAtEntrancesWithInteriorWalls) {
  const int tx = PlayerX / 64 - 3, ty = PlayerY / 64 - 3;
  CellBuilding(tx, ty) = 4;
  Entrance(tx, ty) = 2;
  WallY(tx, ty, 1) = 5;
  const struct {
    std::initializer_list<float> draws;
    int timer;
  } cases[] = {{{0.5f, 0.9f, 0.9f}, 85}, {{0.5f, 0.1f, 0.5f, 0.9f}, 10}, {{0.5f, 0.9f, 0.1f}, 200}};
  for (const auto& c : cases) {
    BreachTimer = 0;
    RunFirstCell(c.draws);
    EXPECT_EQ(BreachTimer, c.timer);
    EXPECT_EQ(BreachX, tx);
    EXPECT_EQ(BreachY, ty);
  }
  // Not from inside a building.
  BreachTimer = 0;
  CurrentArea = 4;
  RunFirstCell({0.5f, 0.9f, 0.9f});
  EXPECT_EQ(BreachTimer, 0);
}

TEST_F(EventTest, GlassBreaksByMapStyle) {
  const int tx = PlayerX / 64 - 3, ty = PlayerY / 64 - 3;
  const struct {
    int16_t style, code, broken;
  } cases[] = {{0, 16, 17}, {0, 28, 30}, {0, 29, 30}, {0, 32, 44}, {3, 16, 17}, {4, 3, 7},
               {4, 25, 26}, {4, 32, 33}, {4, 16, 16}, {1, 16, 16},  {2, 32, 32}, {0, 5, 5}};
  for (const auto& c : cases) {
    ClearGame();
    MapStyle = c.style;
    WallY(tx, ty, 0) = c.code;
    WallX(tx, ty, 0) = c.code;
    RunFirstCell({0.9f, 0.9f});
    EXPECT_EQ(WallY(tx, ty, 0), c.broken) << c.style << " " << c.code;
    EXPECT_EQ(WallX(tx, ty, 0), c.broken) << c.style << " " << c.code;
    int climbers = 0;
    for (int s = 0; s < kNpcSlots; ++s) climbers += NpcActive[s] != 0;
    EXPECT_EQ(climbers, c.broken != c.code ? 2 : 0);
    if (c.broken != c.code) {
      EXPECT_EQ(NpcX[0], tx * 64 + 32);
      EXPECT_EQ(NpcY[0], ty * 64 + 80);
      EXPECT_EQ(NpcAngle[0], 90);
      EXPECT_EQ(NpcX[1], tx * 64 + 80);
      EXPECT_EQ(NpcAngle[1], 0);
      EXPECT_EQ(CountEffects(EffectDebris), 2);
    }
    WallY.Fill(-1);
    WallX.Fill(-1);
  }
}

TEST_F(EventTest, BreachRuns) {
  BreachX = BreachY = 40;
  WallY(40, 40, 0) = 3;
  // From 85: civilians while t > 70, a pause, then infected at 29, 25, ..., 1.
  BreachTimer = 85;
  int frames = 0;
  while (BreachTimer > 0 && frames < 200) {
    UpdateDoorBreach();
    ++frames;
  }
  EXPECT_EQ(CountActive(KindCivilian), 3);  // t = 81, 77, 73
  EXPECT_EQ(CountActive(KindInfected), 8);
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] == 0) continue;
    EXPECT_EQ(NpcAngle[s], 90);
    EXPECT_EQ(NpcState[s], NpcKind[s] == KindCivilian ? StateWalk : StateCharge);
  }
  // From 200: one dog three frames later, the door flies open, the breach ends.
  ClearGame();
  OpenMap();
  BreachX = BreachY = 40;
  BreachTimer = 200;
  for (int i = 0; i < 3; ++i) UpdateDoorBreach();
  EXPECT_EQ(CountActive(KindDog), 1);
  EXPECT_EQ(NpcState[0], StateCharge);
  EXPECT_EQ(NpcX[0], 40 * 64 + 63 + 3);
  EXPECT_GE(DoorOpen(40, 40), 20);
  EXPECT_EQ(BreachTimer, 0);
  // With slots 0..59 full nobody comes out, but the breach counts down.
  ClearGame();
  FillSlots(0, 59);
  BreachX = BreachY = 40;
  BreachTimer = 20;
  for (int i = 0; i < 19; ++i) UpdateDoorBreach();
  EXPECT_EQ(BreachTimer, 1);
  EXPECT_EQ(CountActive(KindInfected), 0);
}

TEST_F(EventTest, EscortAndFormation) {
  PlayerAngle = 0;
  SpawnEscort(-1);
  ASSERT_EQ(NpcActive[59], -1);
  EXPECT_EQ(NpcKind[59], KindSwat);
  EXPECT_EQ(NpcX[59], PlayerX - 120);
  EXPECT_EQ(NpcY[59], PlayerY);
  EXPECT_EQ(NpcHealth[59], 200);
  EXPECT_EQ(NpcState[59], StateWalk);
  EXPECT_EQ(NpcLegsLook[59], 2);
  EXPECT_EQ(NpcTorsoLook[59], 3);
  EXPECT_EQ(NpcAccessory[59], (std::array<int16_t, 4>{15, 0, 44, 0}));
  // Not over an active slot 59, even a body.
  NpcState[59] = StateDying;
  NpcHealth[59] = -3;
  SpawnEscort(0);
  EXPECT_EQ(NpcKind[59], KindSwat);
  // A rebel, when 59 is free; nothing behind a blocked cell or in another area.
  NpcActive[59] = 0;
  SpawnEscort(0);
  EXPECT_EQ(NpcKind[59], KindRebel);
  EXPECT_EQ(NpcLegsLook[59], 4);
  EXPECT_EQ(NpcAccessory[59][1], 12);
  NpcActive[59] = 0;
  CellObject((PlayerX - 120) / 64, PlayerY / 64, 1) = 3;
  SpawnEscort(0);
  EXPECT_EQ(NpcActive[59], 0);
  // A full table refuses the spawn: slot 59 is left as it was.
  OpenMap();
  FillSlots(0, 63);
  NpcKind[59] = KindCivilian;
  NpcActive[59] = 0;
  FillSlots(0, 58);
  FillSlots(60, 63);
  Hosting = -1;  // the host's first free slot (59) is beyond 31
  SpawnEscort(-1);
  EXPECT_EQ(NpcActive[59], 0);
  EXPECT_EQ(NpcKind[59], KindCivilian);
  // Four points 75 px out, 90 degrees apart from a random start.
  plat::ScriptRnd({0.25f});
  PlaceFormationPoints();
  EXPECT_EQ(FormationX[0], PlayerX);
  EXPECT_EQ(FormationY[0], PlayerY + 75);
  EXPECT_EQ(FormationX[1], PlayerX - 75);
  EXPECT_EQ(FormationY[2], PlayerY - 75);
  EXPECT_EQ(FormationX[3], PlayerX + 75);
}

}  // namespace
}  // namespace npc_test
