#include <gtest/gtest.h>

#include <filesystem>

#include "gen_fixture.h"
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

TEST(GeneratedMaps, KeySectorPassesTheChecksOnManySeeds) {
  for (int s = 1; s <= kSeeds; ++s) {
    worldtest::GenerateKey(static_cast<uint64_t>(s));
    auto problems = CheckGeneratedMap(GeneratedKind::KeySector);
    ASSERT_TRUE(problems.empty()) << "key sector seed " << s << "\n" << Join(problems);
  }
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
  }
  worldtest::GenerateKey(seed);
  std::string err;
  ASSERT_TRUE(SaveMapPng(dir + "/keysector.png", 3, &err)) << err;
}

}  // namespace
