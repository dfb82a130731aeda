// A route mission laid on a seeded hosted map and played through its stages, with a look at
// the route mark of a quick-start stage in the street view and at the automap's markers.
// DM_ROUTE_SHOTS=<folder> keeps route-marks.png and stage-markers.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "net/state.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/placement.h"
#include "world/state.h"

namespace {

namespace fs = std::filesystem;
using plat::kTrue;

class RoutePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DM_DIST_DIR) / "missions" / "multi.dml")) GTEST_SKIP() << "no generated content";
    dir_ = fs::temp_directory_path() / ("dm_route_pictures_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "saves");
    for (const char* sub : {"gfx", "sfx", "missions", "data"})
      fs::create_directory_symlink(fs::path(DM_DIST_DIR) / sub, dir_ / sub);
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
    plat::UseTestClock(true);
    std::string why;
    ASSERT_TRUE(plat::OpenWindow("Dredmoor", &why)) << why;
    SoundOn = 0;
    MousePressed = kTrue;
    LoadGraphics();
    GraphicsReady = kTrue;
    UserName.clear();
  }
  void TearDown() override {
    if (dir_.empty()) return;
    Hosting = 0;
    StageCount = 0;
    ScreenMode = ScreenModeTerminal;
    GraphicsReady = 0;
    plat::CloseWindow();
    plat::UseTestClock(false);
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
  }
  void Keep(const fs::path& png) {
    if (const char* keep = std::getenv("DM_ROUTE_SHOTS"))
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
  }
  fs::path dir_;
  std::string old_;
};

TEST_F(RoutePictures, BlackoutRunReachesEveryStageAndShowsItsMarks) {
  setenv("DREDMOOR_SEED", "4", 1);
  Hosting = kTrue;
  MapStyle = MapStyleSurface;
  GenerateMap(1, -1, 0, 0, 0, 0);
  ASSERT_EQ(MissionTitle, "Blackout Run");
  ASSERT_EQ(StageCount, 3);
  ASSERT_EQ(StageSite[3], 999);
  EXPECT_EQ(RouteLegsForced(), 0);
  EXPECT_EQ(Rain, kTrue);
  EXPECT_EQ(IsNight, kTrue);

  // The quick-start person of stage 1 stands at the route site in the stage's start building.
  int mark = -1;
  for (int i = 0; i <= SiteCount; ++i)
    if (SiteKind[i] == 101) mark = i;
  ASSERT_GE(mark, 0);
  EXPECT_EQ(SiteBuilding[mark], StageStartSite[1]);

  // Stage by stage as the route sites enter them; the doors of each start open on its entry.
  for (int s = 1; s <= 3; ++s) {
    StageReached[static_cast<size_t>(s)] = kTrue;
    AdvanceMissionStage(static_cast<int16_t>(s), 0);
    EXPECT_EQ(BuildingLockStage[BuildingNumber(StageStartSite[static_cast<size_t>(s)])], s);
  }
  EXPECT_EQ(StageSearchArea[3], kTrue) << "the radio's stage is a search circle";

  // The automap: stages 0..2 in the second colour (their next stage is reached), stage 3's circle.
  BuildAutomap(0, 0);
  const fs::path markers = dir_ / "stage-markers.png";
  ASSERT_TRUE(plat::SavePng(markers.string(), MapSheet->Pixels(), MapSheet->Width(), MapSheet->Height()));
  const uint32_t second = MiscSheet->GetPixel(244, 4);
  int dots = 0;
  for (int s = 0; s <= 2; ++s) {
    const BuildingNumber b(StageStartSite[static_cast<size_t>(s)]);
    const int x = std::clamp(BuildingDoorX[b] - 4, 0, 247) + 4, y = std::clamp(BuildingDoorY[b] - 4, 0, 247) + 4;
    dots += MapSheet->GetPixel(x, y) == second;
  }
  EXPECT_GE(dots, 2);
  Keep(markers);

  // The street view at the route mark: the person and the "Talk" label.
  OpenWorld = 0;
  ScreenMode = ScreenModeGame;
  ScreenFade = 0;
  // By day, so that the picture shows more than the player's own light.
  NightMission = IsNight = 0;
  RunFrame();  // the first street-view frame sets the view's zoom that the placement uses
  PlacePlayer(static_cast<int16_t>(SiteX[mark] * 64 + 48), static_cast<int16_t>(SiteY[mark] * 64 + 48), 0);
  EpisodeEndTimer = 0;
  ScriptRunning = 0;  // the intro's camera would look at its speaker
  for (int f = 0; f < 8; ++f) {
    RunFrame();
  }
  EXPECT_EQ(CurrentArea, AreaOf(BuildingNumber(SiteBuilding[mark])).id);
  bool talk = false;
  for (const std::string& l : LabelText) talk = talk || l == "Talk";
  EXPECT_TRUE(talk);
  const fs::path street = dir_ / "route-marks.png";
  ASSERT_TRUE(plat::SaveScreenshot(street.string()));
  Keep(street);
}

}  // namespace
