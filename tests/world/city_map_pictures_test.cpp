// Pictures of the city map over a world the world builder made: with DM_CITYMAP_DIR set, the
// city by day and by night, indoors, with a mission, the blinking exits, the sewers, the
// compound and the key sector are written there as PNG files.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/citymap_scene.h"
#include "platform/display.h"
#include "world/street_view.h"

namespace {

void Shoot(const std::string& dir, const std::string& name, int tick) {
  AnimTick = static_cast<int16_t>(tick == 0 ? 49 : tick - 1);
  DrawCityMap();
  std::string err;
  ASSERT_TRUE(plat::SavePng(dir + "/" + name, plat::BackBuffer().Pixels(), 640, 480, &err)) << err;
}

}  // namespace

TEST(CityMapPictures, WritesPicturesWhenAsked) {
  const std::string out = plat::Env("DM_CITYMAP_DIR");
  if (out.empty()) GTEST_SKIP() << "set DM_CITYMAP_DIR to write city map pictures";
  std::filesystem::create_directories(out);
  citymap_scene::Folder folder("pictures");
  ASSERT_TRUE(citymap_scene::BuildAndLoad());

  ASSERT_TRUE(citymap_scene::Enter(0, 128, 128));
  citymap_scene::OwnTwoHouses();
  Shoot(out, "citymap-city.png", 1);
  Clock = 1000;
  Shoot(out, "citymap-night.png", 1);
  CurrentArea = HouseBuilding[0];
  Shoot(out, "citymap-indoors-night.png", 1);
  CurrentArea = 0;
  Clock = 3000;

  // A mission back to a house, with a job at another.
  MissionRunning = plat::kTrue;
  MissionTitle = "Supply Run";
  Objective = ObjectiveReturn;
  MissionHouse = 5;
  JobActive = plat::kTrue;
  JobTarget = 9;
  Shoot(out, "citymap-mission.png", 2);
  JobActive = 0;
  Objective = ObjectiveSurface;
  MissionTitle = "Way Out";
  Shoot(out, "citymap-blink-a.png", 3);
  Shoot(out, "citymap-blink-b.png", 4);
  MissionRunning = 0;

  ASSERT_TRUE(citymap_scene::Enter(1, 100, 100));
  Shoot(out, "citymap-sewers.png", 1);
  ASSERT_TRUE(citymap_scene::Enter(2, 128, 128));
  Shoot(out, "citymap-compound.png", 1);
  ASSERT_TRUE(citymap_scene::Enter(5, 128, 128));
  Shoot(out, "citymap-keysector.png", 1);

  CityMapOpen = 0;
  OpenWorld = 0;
  unsetenv("DREDMOOR_SEED");
}
