// Loading: the boot sequence, the scene sets of the map styles, the pages loaded on demand.
#include <filesystem>
#include <regex>

#include "fixture.h"

namespace shelltest {
namespace {

using GraphicsTest = ShellTest;

TEST_F(GraphicsTest, BootTextPrints24LinesWithFreshNumbers) {
  plat::SeedRnd(7);
  LoadGraphics();
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  std::vector<std::string> lines(ConsoleLines.begin(), ConsoleLines.begin() + 24);
  // The console keeps the newest line first; reversing gives the order of printing.
  std::reverse(lines.begin(), lines.end());
  EXPECT_EQ(lines.front(), "### SYSTEM INITIALIZED ###");
  // Compares only the first 15 characters, as the rest is taken from the line itself; the number
  // in the brackets is random.
  EXPECT_EQ(lines[7], "MODULAR INPUT [" + lines[7].substr(15));
  EXPECT_EQ(lines[17], "TERMINATING BUFFERS");
  EXPECT_EQ(lines[22], "ENCRYPTION COMPLETE");
  EXPECT_EQ(ConsoleLines[24], "");
  std::map<std::string, int> bracketed;
  std::regex hex(R"(([A-Z ]+) \[([0-9A-F]{1,4})\])");
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_match(l, m, hex)) {
      ++bracketed[m[1]];
      // The numbers are printed in hexadecimal, so the limit of 10000 shows as 2710.
      EXPECT_LE(std::stoi(m[2], nullptr, 16), 10000) << l;
    }
  }
  // Comparing the whole map also catches a label that is not listed, not just a wrong count.
  EXPECT_EQ(bracketed, (std::map<std::string, int>{{"MODULAR INPUT", 2},
                                                    {"PATCH REWRITE", 3},
                                                    {"LOADING ZBREAK", 5},
                                                    {"REDEFINED SOURCE", 3},
                                                    {"BUILDING", 1}}));
  // Every fixed sheet is there, in its kind and size.
  EXPECT_EQ(Pixel(TextSheet), Colour("text"));
  EXPECT_EQ(Pixel(HeadSheets[2]), Colour("heads2"));
  EXPECT_EQ(Pixel(DeliverySheet), Colour("truck"));
  EXPECT_EQ(Pixel(DeliverySheetOther), Colour("med"));
  // The bitmap on disk is 1x1, so the width and height come from the loader and not from the file.
  EXPECT_EQ(BikeSheet->Width(), 512);
  EXPECT_EQ(BikeSheet->Height(), 384);
  EXPECT_TRUE(BansheeSheet->ColorKeyed());
  EXPECT_FALSE(MapSheet->ColorKeyed());
  EXPECT_FALSE(BackSheet->ColorKeyed());
  EXPECT_EQ(KeyForward, 38);
}

TEST_F(GraphicsTest, SceneSetsTakeTheirSubstitutions) {
  // Each style mixes prefixed and plain files. In these three styles scene9 and floor4 stay plain
  // and the last wall is cwall5, even where the other walls start with z or m.
  struct Case {
    int16_t style;
    std::vector<std::string> scenes, floors, walls;
    std::string doors;
  } cases[] = {
      {1,
       {"zscene0", "zscene1", "zscene2", "zscene3", "zscene4", "zscene5", "zscene6", "zscene7",
        "zscene8", "scene9"},
       {"zfloor0", "zfloor1", "zfloor2", "zfloor3", "floor4"},
       {"zwall0", "zwall1", "zwall2", "zwall3", "zwall4", "cwall5"},
       "zdoors"},
      {2,
       {"cscene0", "cscene1", "cscene2", "cscene3", "cscene4", "cscene5", "cscene6", "cscene7",
        "scene8", "scene9"},
       {"cfloor0", "cfloor1", "cfloor2", "cfloor3", "floor4"},
       {"cwall0", "cwall1", "cwall2", "cwall3", "cwall4", "cwall5"},
       "cdoors"},
      {4,
       {"cscene0", "scene1", "scene2", "scene3", "cscene4", "cscene5", "scene6", "scene7",
        "mscene8", "scene9"},
       {"mfloor0", "mfloor1", "mfloor2", "mfloor3", "floor4"},
       {"mwall0", "mwall1", "mwall2", "mwall3", "mwall4", "cwall5"},
       "mdoors"},
  };
  for (const Case& c : cases) {
    // The sets are loaded one after another without a release between them, so each load has to
    // replace the sheets of the style before.
    LoadSceneGraphics(c.style);
    for (int n = 0; n < 10; ++n) {
      EXPECT_EQ(Pixel(ScenePlain[n]), Colour(c.scenes[n])) << c.style << " scene " << n;
      // The same picture is held twice, colour keyed in ScenePlain and without a key in
      // SceneTexture.
      EXPECT_EQ(Pixel(SceneTexture[n]), Colour(c.scenes[n])) << c.style << " scene " << n;
      EXPECT_TRUE(ScenePlain[n]->ColorKeyed());
      EXPECT_FALSE(SceneTexture[n]->ColorKeyed());
    }
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Pixel(FloorSheets[n]), Colour(c.floors[n])) << c.style;
    for (int n = 0; n < 6; ++n) EXPECT_EQ(Pixel(WallSheets[n]), Colour(c.walls[n])) << c.style;
    EXPECT_EQ(Pixel(DoorSheet), Colour(c.doors));
  }
}

TEST_F(GraphicsTest, PagesOnDemand) {
  // Kind 3 loads the pages numbered 0, and the loader writes that 0 back to the caller, hence a
  // variable instead of a literal.
  int16_t kind = 3;
  LoadBossSheets(kind);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(Pixel(BossLegsSheet), Colour("blegs0"));
  EXPECT_EQ(Pixel(BossTorsoSheet), Colour("btorso0"));
  EXPECT_EQ(BossSheetsLoaded, plat::kTrue);
  EXPECT_EQ(BossLegsSheet->Width(), 384);

  // The second argument picks the family: 1 for torso pages, 2 for accessory pages, and 0 for the
  // legs.
  LoadBodySheet(27, 1);
  LoadBodySheet(4, 2);
  EXPECT_EQ(Pixel(TorsoSheet[27]), Colour("torso27"));
  EXPECT_EQ(TorsoSheetLoaded[27], plat::kTrue);
  EXPECT_EQ(Pixel(AccessorySheet[4]), Colour("haccs4"));
  // The sheet and its loaded mark have to go together, or the mark would claim a page that is no
  // longer there.
  ReleaseBodyPages();
  EXPECT_FALSE(TorsoSheet[27]);
  EXPECT_EQ(TorsoSheetLoaded[27], 0);
}

TEST_F(GraphicsTest, NumbersOutOfRangeLoadNothing) {
  // Loads a known set first, so that the last check can tell that styles 5 and -1 replaced
  // nothing.
  LoadSceneGraphics(0);
  int16_t kind = 8;
  LoadBossSheets(kind);
  kind = -1;
  LoadBossSheets(kind);
  EXPECT_EQ(BossSheetsLoaded, 0);
  // Each list tries -1 and the first number past the end: the folder has 9 legs pages, 28 torso
  // pages and 11 accessory pages, numbered from 0.
  for (int16_t page : {-1, 9, 32767}) LoadBodySheet(page, 0);
  for (int16_t page : {-1, 28}) LoadBodySheet(page, 1);
  for (int16_t page : {-1, 11}) LoadBodySheet(page, 2);
  // There is no family 3, so even the valid page 0 must mark nothing.
  LoadBodySheet(0, 3);
  for (auto m : LegsSheetLoaded) EXPECT_EQ(m, 0);
  for (auto m : TorsoSheetLoaded) EXPECT_EQ(m, 0);
  for (auto m : AccessorySheetLoaded) EXPECT_EQ(m, 0);
  LoadSceneGraphics(5);
  LoadSceneGraphics(-1);
  EXPECT_EQ(Pixel(ScenePlain[0]), Colour("scene0"));  // the style 0 set stays
}

TEST_F(GraphicsTest, AMissingBitmapEndsTheProgramNamingTheFile) {
  // The exit happens in a child process, so the test run itself goes on; the pattern is matched
  // against what the child writes to stderr.
  EXPECT_EXIT(LoadSheet(FxSheet, "\\gfx\\nothere.bmp", true, 256, 256, true),
              ::testing::ExitedWithCode(1), "nothere\\.bmp");
}

TEST_F(GraphicsTest, AMissingPageOfTheActorsEndsStartUpNamingIt) {
  // Runs in the test process itself, where an exit would end the whole run.
  CheckOnDemandPages();  // all there: nothing happens
  // One page from each of four families, so a check that skips one of these families fails here.
  for (const char* name : {"legs4", "torso27", "haccs0", "btorso7"}) {
    std::string path = dir_ + "/gfx/" + name + ".bmp";
    std::string kept = path + ".kept";
    std::filesystem::rename(path, kept);
    EXPECT_EXIT(CheckOnDemandPages(), ::testing::ExitedWithCode(1), std::string(name) + "\\.bmp");
    // The folder is shared by the whole suite, so the file has to come back. If legs4 stayed away,
    // the next round could also stop at it instead of at torso27.
    std::filesystem::rename(kept, path);
  }
}

TEST_F(GraphicsTest, ABitmapOfAnotherSizeKeepsItsPixelsAtTheTopLeft) {
  LoadSheet(MapSheet, "\\gfx\\map.bmp", false, 256, 256, false);
  EXPECT_EQ(MapSheet->Width(), 256);
  EXPECT_EQ(MapSheet->GetPixel(0, 0), Colour("map"));
  // The 1x1 picture is neither stretched nor repeated: the pixel beside it stays 0.
  EXPECT_EQ(MapSheet->GetPixel(1, 0), 0u);
}

}  // namespace
}  // namespace shelltest
