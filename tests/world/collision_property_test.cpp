// On generated maps of every style, random walks through MoveWithCollision never cross a wall
// edge that is not an open door, never leave the usable cells and never end inside an object
// box they did not start in. Sharded by style and seed block so each shard takes seconds.
#include <gtest/gtest.h>

#include <string>

#include "gen_fixture.h"
#include "platform/rt.h"
#include "play/state.h"
#include "story/state.h"
#include "world/collision.h"

namespace {

struct Shard {
  int16_t style;
  int firstSeed;
};

class WalkProperty : public ::testing::TestWithParam<Shard> {};

constexpr int kSeedsPerShard = 5;
constexpr int kWalkers = 50;
constexpr int kStepsPerWalker = 2000;  // 100 000 moves per map

int Layer() { return CurrentArea > 0 ? 1 : 0; }

// An edge blocks unless it has no wall or is a door standing open.
bool EdgeFree(int16_t wall, int doorX, int doorY) {
  return wall == -1 || (Entrance(doorX, doorY) != 0 && DoorOpen(doorX, doorY) != 0);
}
bool XEdgeFree(int a, int b, int row, int l) {
  const int m = a < b ? a : b;
  return EdgeFree(WallX(m, row, l), m, row);
}
bool YEdgeFree(int a, int b, int col, int l) {
  const int m = a < b ? a : b;
  return EdgeFree(WallY(col, m, l), col, m);
}

// A local generator of its own, so the walks do not take draws from the game's.
struct Walk {
  uint64_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

TEST_P(WalkProperty, MovesRespectWallsDoorsBordersAndObjects) {
  const Shard shard = GetParam();
  for (int seed = shard.firstSeed; seed < shard.firstSeed + kSeedsPerShard; ++seed) {
    worldtest::Generate(shard.style, static_cast<uint64_t>(seed));
    OpenWorld = 0;
    ArcadeMode = 0;
    SiegeCount = 0;
    ScriptRunning = ScriptLock = MissionRunning = 0;
    Hosting = Joined = 0;
    DoorOpen.Fill(0);
    Walk rng{0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) * 1000003ull + shard.style)};

    int16_t wx[kWalkers], wy[kWalkers];
    for (int w = 0; w < kWalkers; ++w) {
      // A start clear of walls' reach and of every object box.
      for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 100000) << "no free start";
        const int cx = rng.Range(2, 253), cy = rng.Range(2, 253);
        wx[w] = static_cast<int16_t>(cx * 64 + rng.Range(17, 47));
        wy[w] = static_cast<int16_t>(cy * 64 + rng.Range(17, 47));
        CurrentArea = CellBuilding(cx, cy);
        bool clear = true;
        for (int dx : {-4, 4})
          for (int dy : {-4, 4}) clear = clear && IsSolidPoint(static_cast<int16_t>(wx[w] + dx), static_cast<int16_t>(wy[w] + dy)) == 0;
        if (clear) break;
      }
    }
    for (int step = 0; step < kStepsPerWalker; ++step) {
      // The doors fall shut now and then, also on bodies standing in them.
      if (step % 50 == 49) DoorOpen.Fill(0);
      for (int w = 0; w < kWalkers; ++w) {
        const bool player = (w & 1) == 0;
        const int16_t ox = wx[w], oy = wy[w];
        const int ocx = ox / 64, ocy = oy / 64;
        CurrentArea = CellBuilding(ocx, ocy);
        const int l = Layer();
        const bool startSolid = IsSolidPoint(ox, oy) == -1;
        int16_t nx = static_cast<int16_t>(ox + rng.Range(-12, 12));
        int16_t ny = static_cast<int16_t>(oy + rng.Range(-12, 12));
        const int16_t tx = nx, ty = ny;
        MoveWithCollision(ox, oy, nx, ny, player ? -1 : 0, 0, 0);
        const int ncx = nx / 64, ncy = ny / 64;
        ASSERT_TRUE(ncx >= 1 && ncx <= 254 && ncy >= 1 && ncy <= 254)
            << "style " << shard.style << " seed " << seed << " left the map at " << nx << "," << ny;
        ASSERT_LE(std::abs(ncx - ocx), 1);
        ASSERT_LE(std::abs(ncy - ocy), 1);
        bool ok = true;
        if (ncx != ocx && ncy == ocy) ok = XEdgeFree(ocx, ncx, ocy, l);
        if (ncy != ocy && ncx == ocx) ok = YEdgeFree(ocy, ncy, ocx, l);
        if (ncx != ocx && ncy != ocy) {
          const bool viaX = XEdgeFree(ocx, ncx, ocy, l) && YEdgeFree(ocy, ncy, ncx, l);
          const bool viaY = YEdgeFree(ocy, ncy, ocx, l) && XEdgeFree(ocx, ncx, ncy, l);
          ok = viaX || viaY;
        }
        ASSERT_TRUE(ok) << "style " << shard.style << " seed " << seed << (player ? " player" : " npc")
                        << " crossed a wall from " << ox << "," << oy << " to " << nx << "," << ny;
        if (!startSolid && IsSolidPoint(nx, ny) == -1)
          FAIL() << "style " << shard.style << " seed " << seed << " ended in an object box at " << nx << ","
                 << ny << " from " << ox << "," << oy << " area " << CurrentArea << " objects "
                 << CellObject(ncx, ncy, 0) << "/" << CellObject(ncx, ncy, 1) << " old cell "
                 << CellObject(ocx, ocy, 0) << "/" << CellObject(ocx, ocy, 1) << " areas " << CellBuilding(ocx, ocy)
                 << "/" << CellBuilding(ncx, ncy) << (player ? " player" : " npc") << " target " << tx << "," << ty;
        wx[w] = nx;
        wy[w] = ny;
      }
    }
  }
  CurrentArea = 0;
}

std::vector<Shard> Shards() {
  std::vector<Shard> v;
  for (int16_t style = 0; style <= 4; ++style)
    for (int first = 1; first <= 20; first += kSeedsPerShard) v.push_back({style, first});
  return v;
}

INSTANTIATE_TEST_SUITE_P(StylesAndSeeds, WalkProperty, ::testing::ValuesIn(Shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                           return "style" + std::to_string(info.param.style) + "_seeds" +
                                  std::to_string(info.param.firstSeed) + "to" +
                                  std::to_string(info.param.firstSeed + kSeedsPerShard - 1);
                         });

}  // namespace
