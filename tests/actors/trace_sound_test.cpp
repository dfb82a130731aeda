// The line of fire and the positional sound law.
#include <set>

#include "fixture.h"
#include "world/projection.h"

namespace npc_test {
namespace {

using TraceTest = NpcTest;

// A wall on the east edge of cell (10, 10): between x 703 and 704 on row y 640..703.
void EastWall(int16_t code = 5) { WallX(10, 10, 0) = code; }

TEST_F(TraceTest, ShortLinesAndTheLastSegment) {
  EastWall();
  // Under 16 px: always clear, even through the wall.
  EXPECT_EQ(TraceShot(700, 650, 710, 650, 0, 0, 0), -1);
  EXPECT_EQ(EffectUpper, 0);
  // 16..31 px: no steps, only the last segment; an entrance wall blocks it even when quiet.
  Entrance(10, 10) = 3;
  EXPECT_EQ(TraceShot(690, 650, 710, 650, -1, 0, 0), 0);
  EXPECT_EQ(EffectUpper, 0);
  // A quiet trace passes the entrance wall in its steps, not in its last segment.
  EXPECT_EQ(TraceShot(600, 650, 800, 650, -1, 0, 0), -1);
  EXPECT_EQ(TraceShot(600, 650, 705, 650, -1, 0, 0), 0);
  // A normal shot is stopped by it.
  EXPECT_EQ(TraceShot(600, 650, 800, 650, 0, 0, 0), 0);
}

TEST_F(TraceTest, BlockedShotDrawsTracersPastTheWallWithOneImpactAndOneRicochet) {
  EastWall();
  FakeSounds({35});
  // 320 px east: n = 20 steps of 16 px, 19 of them walked; the wall lies between steps 6 and 7.
  EXPECT_EQ(TraceShot(600, 650, 920, 650, 0, 0, 0), 0);
  EXPECT_EQ(CountEffects(EffectTracer), 18);  // every step from the second on
  EXPECT_EQ(CountEffects(EffectFlash), 3);    // one impact
  EXPECT_TRUE(Played(35));
  int hz = plat::SoundGetFrequency(SoundBuffer[35]);
  EXPECT_GE(hz, 20000);
  EXPECT_LE(hz, 24000);
  // The pitch varies from shot to shot.
  std::set<int> pitches;
  for (int i = 0; i < 20; ++i) {
    ResetEffectPool();
    TraceShot(600, 650, 920, 650, 0, 0, 0);
    pitches.insert(plat::SoundGetFrequency(SoundBuffer[35]));
  }
  EXPECT_GT(pitches.size(), 5u);
  // Trail marks at every step point.
  ResetEffectPool();
  TraceShot(100, 650, 420, 650, -1, -1, 0);
  EXPECT_EQ(CountEffects(EffectCountdownMark), 19);
  EXPECT_EQ(CountEffects(EffectTracer), 0);
}

TEST_F(TraceTest, DestructibleObjectsAndSolidBoxes) {
  CellObject(8, 10, 0) = 72;
  for (int hit = 1; hit <= 13; ++hit) {
    ResetEffectPool();
    EXPECT_EQ(TraceShot(420, 650, 700, 650, 0, 0, 0), 0) << hit;
    EXPECT_EQ(CellObject(8, 10, 0), 72 + hit);
    EXPECT_EQ(CountEffects(EffectSmoke) >= 3, true);
    EXPECT_EQ(CountEffects(EffectFlash), 0);  // no sparks, no ricochet
  }
  TraceShot(420, 650, 700, 650, 0, 0, 0);
  EXPECT_EQ(CellObject(8, 10, 0), -1);  // the 14th hit removes it
  EXPECT_EQ(TraceShot(420, 650, 700, 650, 0, 0, 0), -1);
  // A solid box (code 30: px, py >= 16) stops only a line that asks for it.
  CellObject(8, 10, 0) = 30;
  EXPECT_EQ(TraceShot(420, 670, 700, 670, -1, 0, 0), -1);
  EXPECT_EQ(TraceShot(420, 670, 700, 670, -1, 0, -1), 0);
}

TEST_F(TraceTest, VolumeAndPanLaw) {
  PlayerX = 1000;
  PlayerY = 1000;
  Zoom = 1.5f;
  const struct {
    int d;
    int volume;
  } table[] = {{0, 0}, {42, 0}, {43, -1}, {100, -16}, {250, -625}, {400, -4096}, {450, -6561},
               {497, -9606}, {498, -10000}, {499, -10000}, {500, -10000}, {900, -10000}};
  for (const auto& row : table) {
    EXPECT_EQ(SoundVolumeAt(static_cast<int16_t>(1000 + row.d), 1000), row.volume) << row.d;
    EXPECT_EQ(VolumeForDistance(row.d), row.volume) << row.d;
  }
  EXPECT_EQ(SoundPanAt(1000, 1000), 0);
  // One screen column (same x - y) pans alike at any distance.
  EXPECT_EQ(SoundPanAt(1100, 1100), 0);
  EXPECT_EQ(SoundPanAt(1100, 1000), SoundPanAt(1300, 1200));
  EXPECT_EQ(SoundPanAt(1100, 1000), 14 * (IsoX(1100, 1000) - IsoX(1000, 1000)));
  EXPECT_EQ(SoundPanAt(9000, 1000), 10000);
  EXPECT_EQ(SoundPanAt(1000, 9000), -10000);
}

}  // namespace
}  // namespace npc_test
