#include <gtest/gtest.h>

#include <vector>

#include "actors/state.h"
#include "effects/state.h"
#include "net/state.h"
#include "play/state.h"
#include "shell/state.h"
#include "world/map.h"
#include "world/sprites.h"
#include "world/state.h"

namespace {

using Codes = std::vector<int16_t>;

struct SpriteTest : ::testing::Test {
  void SetUp() override {
    MapStyle = MapStyleSurface;
    ClearMap();
    ResetGameState(0);
    SkipDrawing = 0;
    CurrentArea = 0;
    OpenWorld = 0;
    Hosting = Joined = 0;
    PerceptolTimer = 0;
    PlayerX = PlayerY = 0;
    for (int i = 0; i < kPartySlots; ++i) PartyX[i] = PartyY[i] = 0;
  }
  void TearDown() override { SetUp(); }
  static void Npc(int slot, int x, int y, int16_t state = 1, int16_t timer = 0, int16_t kind = 0) {
    NpcActive[slot] = -1;
    NpcX[slot] = static_cast<int16_t>(x);
    NpcY[slot] = static_cast<int16_t>(y);
    NpcState[slot] = state;
    NpcStateTimer[slot] = timer;
    NpcKind[slot] = kind;
  }
  static void Effect(size_t slot, int x, int y) {
    if (EffectUpper < static_cast<int16_t>(slot)) EffectUpper = static_cast<int16_t>(slot);
    EffectLife[slot] = 10;
    EffectX[slot] = static_cast<int16_t>(x);
    EffectY[slot] = static_cast<int16_t>(y);
  }
  // The row 10 between columns 0 and 8.
  static Codes Row() {
    BuildSpriteList(10, 0, 8);
    MergeCellsIntoList(10, 0, 8);
    return DrawList;
  }
};

TEST_F(SpriteTest, EmptyRows) {
  EXPECT_EQ(Row(), (Codes{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 0}));
  BuildSpriteList(10, 12, 12);
  MergeCellsIntoList(10, 12, 12);
  EXPECT_EQ(DrawList, Codes{0});
  EXPECT_EQ(SpriteList, Codes{0});
}

TEST_F(SpriteTest, InsertionOrderAndTies) {
  Npc(0, 100, 660);
  Npc(1, 101, 660);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{10, 11}));
  // Inserted 101 first: the second brings 102 against the plain 101, so it goes behind.
  SetUp();
  Npc(0, 101, 660);
  Npc(1, 100, 660);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{10, 11}));
  // Direct insertion: equal keys keep the earlier entry first.
  SetUp();
  Npc(0, 300, 660);
  Npc(1, 300, 660);
  Npc(2, 299, 660);
  SpriteList.assign(1, 0);
  InsertSprite(10, 300);
  InsertSprite(11, 300);
  InsertSprite(12, 299);
  EXPECT_EQ(SpriteList, (Codes{12, 10, 11}));
  // A catch-up frame sorts too: its draws run in the drawn frame's order.
  SkipDrawing = -1;
  SpriteList.assign(1, 0);
  InsertSprite(10, 300);
  InsertSprite(11, 202);
  EXPECT_EQ(SpriteList, (Codes{11, 10}));
  SkipDrawing = 0;
}

TEST_F(SpriteTest, NpcsBeforeEffects) {
  Npc(0, 200, 660);
  Effect(3, 199, 660);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{103, 10}));
  SetUp();
  Npc(0, 199, 660);
  Effect(3, 200, 660);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{10, 103}));
}

TEST_F(SpriteTest, MergeThreadsTheCells) {
  Npc(2, 140, 700);   // column 2
  PlayerX = 330;      // column 5
  PlayerY = 650;
  Effect(1, 64, 640);  // exactly on the boundary of columns 0 and 1: still in the row
  EXPECT_EQ(Row(), (Codes{101, 1000, 1001, 12, 1002, 1003, 1004, 5, 1005, 1006, 1007}));
}

TEST_F(SpriteTest, WhoStandsInTheRow) {
  // x bounds are strict, y bounds half open.
  Npc(0, 0, 660);
  Npc(1, 9 * 64, 660);
  Npc(2, 100, 639);
  Npc(3, 100, 704);
  Npc(4, 100, 640);
  Npc(5, 575, 703);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{14, 15}));
  // Lying corpses stay out from timer 20 on, except the boss.
  SetUp();
  Npc(0, 100, 660, 3, 19);
  Npc(1, 120, 660, 3, 20);
  Npc(2, 140, 660, 3, 25, 13);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{10, 12}));
  // Other areas only with Perceptol; the player needs no area.
  SetUp();
  CellBuilding(2, 10) = 7;
  Npc(0, 150, 660);
  PlayerX = 160;
  PlayerY = 650;
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, Codes{5});
  PerceptolTimer = 3;
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{10, 5}));
}

TEST_F(SpriteTest, PartyAndPlayers) {
  for (int i = 0; i < kPartySlots; ++i) {
    PartyX[i] = static_cast<int16_t>(100 + 100 * i);
    PartyY[i] = 660;
  }
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, Codes{0});  // single player outside the persistent world
  OpenWorld = -1;
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{1, 2, 3, 4}));
  OpenWorld = 0;
  Hosting = -1;
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{2, 3, 4}));
  Hosting = 0;
  Joined = -1;
  OwnSlot = 1;
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{1, 2, 4}));  // member OwnSlot + 1 is this machine's own player
  PartyX[1] = 60;
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList, (Codes{1, 4}));
  OwnSlot = 0;
}

TEST_F(SpriteTest, HighPoolSlotsAreNotDrawn) {
  Effect(300, 200, 660);
  Effect(255, 300, 660);
  Effect(256, 320, 660);
  BuildSpriteList(10, 0, 8);
  EXPECT_EQ(SpriteList.size(), 3u);  // listed, but never drawn from slot 256 on
  MergeCellsIntoList(10, 0, 8);
  for (int16_t c : DrawList) {
    EXPECT_NE(c, 400);
    EXPECT_NE(c, 356);
  }
  EXPECT_EQ(std::count(DrawList.begin(), DrawList.end(), 355), 1);
}

TEST_F(SpriteTest, ResetLeavesOneElement) {
  Npc(0, 100, 660);
  Row();
  ResetGameState(0);
  EXPECT_EQ(SpriteList, Codes{0});
  EXPECT_EQ(DrawList, Codes{0});
  EXPECT_EQ(NpcActive[0], 0);
}

}  // namespace
