// The route of a list mission over the map's sites, the locks along it and the automap markers.
#include <gtest/gtest.h>

#include <set>

#include "actors/state.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/state.h"

namespace {

using plat::kTrue;

class Route : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SeedRnd(3);
    StageCount = 3;
    StageQuickStart.fill(0);
    StageHeadLook.fill(0);
    StageKillsNeeded.fill(0);
    StageSearchArea.fill(0);
    StageQuotaKind0.fill(0);
    StageQuotaKind1.fill(0);
    PendingScript.clear();
    for (int b = 0; b < kMaxBuildings; ++b) {
      BuildingLock[BuildingNumber(b)] = 0;
      BuildingLockStage[BuildingNumber(b)] = 7;
    }
    // Sites 0..19 in buildings 1..20, a cell apart along a row: every leg finds one near.
    for (int i = 0; i < kMaxSites; ++i) {
      SiteX[i] = static_cast<int16_t>(10 + i);
      SiteY[i] = 10;
      SiteBuilding[i] = static_cast<int16_t>(i < 20 ? i + 1 : 0);
      SiteKind[i] = 1;
      SiteState[i] = 2;
    }
    SiteCount = 20;
  }
  void TearDown() override {
    StageCount = 0;
    plat::ScriptRnd({});
  }
};

TEST_F(Route, EachStageStartsInABuildingOfItsOwnAndTheLastLegEndsAt999) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    plat::SeedRnd(seed);
    StageCount = 5;
    PlaceMissionSites();
    std::set<int16_t> starts;
    for (int s = 0; s <= 5; ++s) {
      EXPECT_TRUE(starts.insert(StageStartSite[s]).second) << "seed " << seed << " stage " << s;
      EXPECT_EQ(BuildingLockStage[BuildingNumber(StageStartSite[s])], s);
      EXPECT_EQ(BuildingLock[BuildingNumber(StageStartSite[s])], 2);
      if (s >= 1) EXPECT_EQ(StageStartSite[s], StageSite[s - 1]);
    }
    EXPECT_NE(StageSite[0], StageStartSite[0]);
    EXPECT_EQ(StageSite[5], 999);
    EXPECT_EQ(StageSite[6], -1);
    EXPECT_EQ(RouteLegsForced(), 0);
  }
  // Every lock stage is cleared, not only those of the first 256 buildings.
  EXPECT_EQ(BuildingLockStage[BuildingNumber(400)], -1);
  EXPECT_EQ(StageReached[0], kTrue);
  EXPECT_EQ(StageReached[1], 0);
}

TEST_F(Route, AMissionWithoutStagesGetsAStartAndAFirstDestination) {
  StageCount = 0;
  PlaceMissionSites();
  ASSERT_NE(StageStartSite[0], -1);
  EXPECT_NE(StageSite[0], 999);
  EXPECT_NE(StageSite[0], StageStartSite[0]);
  EXPECT_EQ(StageStartSite[1], -1);
  EXPECT_EQ(BuildingLockStage[BuildingNumber(StageStartSite[0])], 0);
  EXPECT_EQ(BuildingLockStage[BuildingNumber(StageSite[0])], -1);
}

TEST_F(Route, ALegTakesAnyDistanceAfterTwoHundredDraws) {
  // Site 0 near the start, site 1 far off: the first leg draws site 1 again and again.
  SiteCount = 3;
  SiteX[2] = 200;
  StageCount = 0;
  std::vector<float> draws = {0.0f};               // the start: site 0
  draws.insert(draws.end(), 200, 0.7f);             // site 2, 190 cells off
  draws.push_back(0.7f);                            // the 201st draw takes it
  plat::ScriptRnd(draws);
  PlaceMissionSites();
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(StageSite[0], SiteBuilding[2]);
  // Further legs take a far site on their 200th draw.
  StageCount = 1;
  draws = {0.0f, 0.4f};                             // start site 0, first leg site 1 (near)
  draws.insert(draws.end(), 199, 0.7f);             // leg 1: site 2 is far until draw 200
  plat::ScriptRnd(draws);
  PlaceMissionSites();
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(StageSite[1], 999);
  EXPECT_EQ(StageStartSite[1], SiteBuilding[1]);
}

TEST_F(Route, ARouteOverOneBuildingEndsAndTooFewSitesLayNone) {
  for (int i = 0; i < kMaxSites; ++i) SiteBuilding[i] = 5;
  StageCount = 4;
  PlaceMissionSites();
  EXPECT_GT(RouteLegsForced(), 0) << "the legs ran out of buildings of their own";
  EXPECT_EQ(StageSite[4], 999);
  // No site to choose between: no route, but the rest of the set-up runs.
  SiteCount = 0;
  StageQuotaKind0[0] = 17;
  StageReached[2] = kTrue;
  PlaceMissionSites();
  EXPECT_EQ(StageStartSite[0], -1);
  EXPECT_EQ(StageSite[0], -1);
  EXPECT_EQ(StageReached[2], 0);
  EXPECT_EQ(SpawnQuota.Zombies, 17);
}

TEST_F(Route, QuickStartStagesMarkTheirSitesAndRouteBuildingsKeepOnlyThem) {
  StageQuickStart[0] = 1;
  StageQuickStart[2] = 1;
  // A second site in every building.
  for (int i = 20; i < 40; ++i) {
    SiteBuilding[i] = static_cast<int16_t>(i - 19);
    SiteX[i] = static_cast<int16_t>(i - 10);
    SiteY[i] = 11;
  }
  PlaceMissionSites();
  int marks = 0;
  for (int i = 0; i < kMaxSites; ++i) {
    if (SiteKind[i] < 100) continue;
    ++marks;
    const int16_t b = SiteBuilding[i];
    EXPECT_EQ(b, SiteKind[i] == 100 ? StageStartSite[0] : StageStartSite[2]);
    for (int j = 0; j < kMaxSites; ++j)
      if (j != i && SiteBuilding[j] == b) EXPECT_EQ(SiteState[j], -1) << "site " << j;
  }
  EXPECT_EQ(marks, 2);
  // Ladders and trap doors leave their buildings only themselves too.
  for (int i = 0; i < kMaxSites; ++i) SiteState[i] = 2, SiteKind[i] = 1;
  SiteKind[3] = 18;
  SiteKind[25] = 19;
  DropRouteSiteNeighbours();
  EXPECT_EQ(SiteState[23], -1);
  EXPECT_EQ(SiteState[3], 2);
  EXPECT_EQ(SiteState[5], -1);
  EXPECT_EQ(SiteState[25], 2);
  EXPECT_EQ(SiteState[7], 2);
}

class Markers : public Route {
 protected:
  void SetUp() override {
    Route::SetUp();
    MapSheet = plat::CreateSurface(256, 256, true);
    MiscSheet = plat::CreateSurface(640, 480, true);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        MiscSheet->SetPixel(232 + x, y, kOpen);
        MiscSheet->SetPixel(240 + x, y, kNext);
      }
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) MiscSheet->SetPixel(384 + x, 416 + y, kCircle);
    StageCount = 3;
    for (int s = 0; s < kStages; ++s) StageStartSite[s] = static_cast<int16_t>(s + 1);
    StageReached.fill(0);
  }
  void TearDown() override {
    MapSheet.reset();
    MiscSheet.reset();
    Route::TearDown();
  }
  static void Door(int b, int x, int y) {
    BuildingDoorX[BuildingNumber(b)] = static_cast<int16_t>(x);
    BuildingDoorY[BuildingNumber(b)] = static_cast<int16_t>(y);
  }
  static constexpr uint32_t kOpen = 0x00ff0000, kNext = 0x0000ff00, kCircle = 0x000000ff;
};

TEST_F(Markers, DotsForReachedStagesAndACircleUntilTheNextOne) {
  Door(1, 100, 100);
  Door(2, 2, 255);   // clamped to 0 and 247
  Door(3, 60, 60);   // a kill stage: no marker
  Door(4, 250, 3);   // a search stage
  StageReached[0] = StageReached[1] = StageReached[2] = StageReached[3] = kTrue;
  StageKillsNeeded[2] = 5;
  StageSearchArea[3] = kTrue;
  DrawStageMarkers();
  EXPECT_EQ(MapSheet->GetPixel(96, 96), kNext) << "stage 0, its next stage reached";
  EXPECT_EQ(MapSheet->GetPixel(0, 247), kNext);
  EXPECT_EQ(MapSheet->GetPixel(56, 56), 0u) << "no marker for a kill stage";
  // The circle at a random offset, clamped to 191: x from 194..242, y from 0.
  int circle = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) circle += MapSheet->GetPixel(x, y) == kCircle;
  EXPECT_EQ(circle, 64 * 64);
  EXPECT_EQ(MapSheet->GetPixel(191, 0), kCircle);
  // Once stage 4 is reached the search stage shows nothing more; stage 3 gets the second colour.
  MapSheet = plat::CreateSurface(256, 256, true);
  StageReached[4] = kTrue;
  DrawStageMarkers();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_NE(MapSheet->GetPixel(x, y), kCircle);
  // Stage 31 and start sites outside the tables never draw; nothing without stages.
  MapSheet = plat::CreateSurface(256, 256, true);
  StageReached.fill(kTrue);
  StageReached[0] = StageReached[1] = StageReached[3] = 0;
  StageStartSite[2] = 513;
  StageStartSite[4] = -1;
  for (int s = 5; s < kStages; ++s) StageStartSite[s] = 0;
  StageStartSite[31] = 9;
  Door(0, 30, 30);
  Door(9, 200, 200);
  DrawStageMarkers();
  EXPECT_EQ(MapSheet->GetPixel(26, 26), kNext) << "stages 5..30 at building 0's door";
  EXPECT_EQ(MapSheet->GetPixel(196, 196), 0u) << "stage 31 has no marker";
  StageCount = 0;
  Door(0, 40, 40);
  DrawStageMarkers();
  EXPECT_EQ(MapSheet->GetPixel(36, 36), 0u);
}

}  // namespace
