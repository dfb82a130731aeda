/*
 * Checks the map's global arrays against fixed expectations: what ClearMap and ResetGameState put
 * in them, how a cell's coordinates become an array index, and how building numbers relate to area
 * ids. The tests write marker values through the accessors, run the function and then read the raw
 * cells, so a wrong index and a wrong reset value both show up. The arrays are shared globals, so
 * a test that changes MapStyle has to put it back.
 */
#include <gtest/gtest.h>

#include "world/map.h"
#include "world/state.h"
#include "play/state.h"
#include "story/state.h"

namespace {

TEST(ClearMap, EmptiesGridsByStyleAndKeepsDoorState) {
  for (int16_t style : {MapStyleSurface, MapStyleCompound}) {
    MapStyle = style;
    Ground(10, 20, 0) = 5;
    Ground(10, 20, 1) = 16;
    WallX(3, 4, 1) = 8;
    WallY(3, 4, 0) = 2;
    CellObject(200, 100, 1) = 30;
    Entrance(7, 7) = 5;
    CellBuilding(7, 7) = 9;
    Roof(7, 7) = 0;
    RoofHeight(7, 7) = 192;
    DoorOpen(7, 7) = 12;
    PendingMapStyle = 3;
    ClearMap();
    // The lower ground layer is the one array here whose cleared value depends on the style: 2
    // outdoors, but -1 in a compound.
    const int16_t outdoor = style == MapStyleCompound ? -1 : 2;
    for (int i = 0; i < kLayerCells; ++i) {
      ASSERT_EQ(Ground.cells[i], outdoor);
      ASSERT_EQ(Ground.cells[i + kLayerCells], -1);
    }
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kLayerCells; ++i) {
        ASSERT_EQ(WallX.cells[i + k * kLayerCells], -1);
        ASSERT_EQ(WallY.cells[i + k * kLayerCells], -1);
        ASSERT_EQ(CellObject.cells[i + k * kLayerCells], -1);
      }
    EXPECT_EQ(Entrance(7, 7), 0);
    EXPECT_EQ(CellBuilding(7, 7), 0);
    EXPECT_EQ(Roof(7, 7), -1);
    EXPECT_EQ(RoofHeight(7, 7), 0);
    // Door state must survive a clear, so the 12 written above is still expected.
    EXPECT_EQ(DoorOpen(7, 7), 12);
    EXPECT_EQ(PendingMapStyle, 0);
  }
  MapStyle = MapStyleSurface;
}

TEST(CellAddressing, ColumnMajorWithSecondLayerAfterTheFirst) {
  EXPECT_EQ(CellIndex(1, 0), 1);
  EXPECT_EQ(CellIndex(0, 1), 256);
  // The highest index of the second layer: 255 + 65280 + 65536 = 131071.
  EXPECT_EQ(CellIndex(255, 255, 1), 255 + 256 * 255 + 65536);
  Ground(4, 9, 1) = 77;
  EXPECT_EQ(Ground.cells[4 + 256 * 9 + 65536], 77);
}

TEST(BuildingNumbers, AreaIdIsNumberPlusTwo) {
  BuildingNumber five(5);
  EXPECT_EQ(AreaOf(five).id, 7);
  EXPECT_EQ(BuildingOf(AreaId(7)), five);
  // Tints are indexed by area id and doors by building number, so building 5 uses slot 7 here but
  // slot 5 in BuildingDoorX.
  BuildingTintR[AreaOf(five)] = 0.5f;
  EXPECT_EQ(BuildingTintR.v[7], 0.5f);
  BuildingDoorX[five] = 33;
  EXPECT_EQ(BuildingDoorX.v[5], 33);
}

TEST(ResetGameState, CutsTheKindListAndClearsTheTrail) {
  BuildingKind.ResizeTo(40);
  // Index 40 is valid after ResizeTo(40): the argument is the last index, not a count.
  BuildingKind[BuildingNumber(40)] = 4;
  PlayerIsGhost = -1;
  BodyCount = 12;
  PendingMapStyle = 2;
  TrailX[63] = 100;
  ResetGameState(-1);
  EXPECT_EQ(BuildingKind.Last(), 0);
  EXPECT_EQ(PlayerIsGhost, 0);
  EXPECT_EQ(BodyCount, 0);
  EXPECT_EQ(PendingMapStyle, 0);
  EXPECT_EQ(TrailX[63], -1);
  EXPECT_EQ(TrailY[0], -1);
}

TEST(ResetGameState, ClearsTheHouseMenuReturnTheSiegeAndThePlacedCharges) {
  ReturnToHouseMenu = -1;
  SiegeCount = 3;
  C4Placed[0] = -1;
  C4Placed[7] = -1;
  ResetGameState(-1);
  EXPECT_EQ(ReturnToHouseMenu, 0);
  EXPECT_EQ(SiegeCount, 0);
  for (int16_t placed : C4Placed) EXPECT_EQ(placed, 0);
}

}  // namespace
