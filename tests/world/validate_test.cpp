#include <gtest/gtest.h>

#include <filesystem>

#include "gen_fixture.h"
#include "platform/display.h"
#include "shell/state.h"
#include "world/map_check.h"
#include "world/map_image.h"

namespace {

using worldtest::Generate;

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& p : v) s += p + "\n";
  return s;
}

GeneratedKind KindOf(int16_t style) {
  return style == MapStyleCompound || style == MapStyleM ? GeneratedKind::Tunnel : GeneratedKind::City;
}

// Many seeds of each kind of map: the tables stay consistent and city maps stay under the cap.
constexpr int kSeeds = 200;
class EveryStyle : public ::testing::TestWithParam<int16_t> {};

TEST_P(EveryStyle, PassesTheChecksOnManySeeds) {
  const int16_t style = GetParam();
  for (int s = 1; s <= kSeeds; ++s) {
    Generate(style, static_cast<uint64_t>(s) * 7919 + style);
    auto problems = CheckGeneratedMap(KindOf(style));
    ASSERT_TRUE(problems.empty()) << "style " << style << " seed " << s << "\n" << Join(problems);
  }
}
INSTANTIATE_TEST_SUITE_P(GeneratedMaps, EveryStyle,
                         ::testing::Values(MapStyleSurface, MapStyleSewers, MapStyleCompound, MapStyleX, MapStyleM));

// The key sector loads its scene graphics on every build, so its seeds run in four shards.
class KeySectorSeeds : public ::testing::TestWithParam<int> {};

TEST_P(KeySectorSeeds, PassTheChecks) {
  const int shard = GetParam();
  for (int s = shard * kSeeds / 4 + 1; s <= (shard + 1) * kSeeds / 4; ++s) {
    worldtest::GenerateKey(static_cast<uint64_t>(s));
    auto problems = CheckGeneratedMap(GeneratedKind::KeySector);
    ASSERT_TRUE(problems.empty()) << "key sector seed " << s << "\n" << Join(problems);
  }
}
INSTANTIATE_TEST_SUITE_P(GeneratedMaps, KeySectorSeeds, ::testing::Range(0, 4));

// Each kind of damage a hostile map file or message could carry is reported.
TEST(ValidateMap, ReportsEachKindOfDamage) {
  struct Case {
    const char* what;
    void (*damage)();
  };
  const Case cases[] = {
      {"ground code", [] { Ground(10, 10, 0) = 99; }},
      {"floor code", [] { Ground(10, 10, 1) = -7; }},
      {"wall code", [] { WallX(5, 6, 1) = 300; }},
      {"object code", [] { CellObject(5, 6, 0) = -2; }},
      {"area id", [] { CellBuilding(20, 20) = 600; }},
      {"entrance beyond the buildings", [] { Entrance(20, 20) = static_cast<int16_t>(BuildingKind.Last() + 1); }},
      // A map file lists every building number; 511 and 512 have no area id in the tables.
      {"entrance 511", [] { BuildingKind.ResizeTo(512); Entrance(20, 20) = 511; }},
      {"entrance 512", [] { BuildingKind.ResizeTo(512); Entrance(20, 20) = 512; }},
      {"rectangle off the grid", [] { BuildingRect[AreaOf(BuildingNumber(1))].right = 400; }},
      {"cell outside its rectangle", [] { CellBuilding(1, 1) = AreaOf(BuildingNumber(1)).id; }},
      {"site off the map", [] { SiteCount = 0; SiteX[0] = 300; }},
      {"site building", [] { SiteCount = 0; SiteBuilding[0] = 9999; }},
      {"site count", [] { SiteCount = 400; }},
      {"floor outside any area", [] { CellBuilding(0, 0) = 0; Ground(0, 0, 1) = 16; }},
      {"building kind", [] { BuildingKind[BuildingNumber(1)] = 7; }},
  };
  for (const Case& c : cases) {
    Generate(MapStyleSurface, 77);
    ASSERT_TRUE(ValidateMap().empty());
    c.damage();
    EXPECT_FALSE(ValidateMap().empty()) << c.what;
  }
  // A map full of damage gives a short list.
  Generate(MapStyleSurface, 77);
  Ground.Fill(500);
  EXPECT_LE(ValidateMap().size(), 50u);
}

TEST(GeneratedMaps, SameSeedSameMap) {
  Generate(MapStyleSurface, 42);
  std::vector<int16_t> first(Ground.cells, Ground.cells + 2 * kLayerCells);
  int16_t buildings = static_cast<int16_t>(BuildingKind.Last());
  Generate(MapStyleSurface, 42);
  EXPECT_EQ(BuildingKind.Last(), buildings);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), Ground.cells));
}

// Writes one picture per kind of sector into DM_MAP_DUMP_DIR when it is set.
TEST(MapDump, WritesPicturesWhenAsked) {
  const std::string dir = plat::Env("DM_MAP_DUMP_DIR");
  if (dir.empty()) GTEST_SKIP() << "set DM_MAP_DUMP_DIR to write map pictures";
  std::filesystem::create_directories(dir);
  const uint64_t seed = std::strtoull(plat::Env("DM_MAP_DUMP_SEED").empty() ? "1" : plat::Env("DM_MAP_DUMP_SEED").c_str(), nullptr, 10);
  const char* names[] = {"city", "sewers", "compound", "xcity", "mstyle"};
  for (int16_t style = 0; style <= 4; ++style) {
    Generate(style, seed, 0);
    std::string err;
    ASSERT_TRUE(SaveMapPng(dir + "/" + names[style] + ".png", 3, &err)) << err;
    // The automap as the generator left it, one pixel a cell.
    ASSERT_TRUE(plat::SavePng(dir + "/automap_" + names[style] + ".png", MapSheet->Pixels(), 256, 256, &err)) << err;
  }
  worldtest::GenerateKey(seed);
  std::string err;
  ASSERT_TRUE(SaveMapPng(dir + "/keysector.png", 3, &err)) << err;
  ASSERT_TRUE(plat::SavePng(dir + "/automap_keysector.png", MapSheet->Pixels(), 256, 256, &err)) << err;
}

}  // namespace
