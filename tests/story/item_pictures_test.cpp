// The found-items window and the description box drawn over the real pictures: every item's
// icon beside its name, a loot window, the skill window and the box with the longest tip.
// DM_ITEM_SHOTS=<folder> keeps popup-items-0.png .. popup-items-6.png, popup-loot.png,
// popup-skill.png and description-box.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../fixtures/scripted_run.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "terminal/state.h"

namespace {

namespace fs = std::filesystem;

class ItemPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DM_DIST_DIR) / "gfx" / "blah.bmp")) GTEST_SKIP() << "no generated content";
    old_ = plat::ProgramDir();
    dir_ = scripted::MakeProgramFolder("dm_item_pictures");
    plat::UseTestClock(true);
    std::string why;
    ASSERT_TRUE(plat::OpenWindow("Dredmoor", &why)) << why;
    SoundOn = 0;
    MousePressed = plat::kTrue;
    LoadGraphics();
    GraphicsReady = plat::kTrue;
    ScreenMode = 0;
    SkipDrawing = 0;
  }
  void TearDown() override {
    if (dir_.empty()) return;
    ScreenMode = ScreenModeTerminal;
    GraphicsReady = 0;
    HudSlide = 0;
    FoundItemsTimer = 0;
    FoundItemText.fill("fat");
    DescriptionLines.fill("");
    WeaponRing = {-1};
    plat::CloseWindow();
    plat::UseTestClock(false);
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
  }
  // One frame on a dark floor-coloured ground, drawn by `draw`, saved as `name`.
  void Shot(const std::string& name, const std::function<void()>& draw) {
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0x2a3038);
    draw();
    plat::D3D().EndScene();
    plat::Flip();
    const fs::path png = dir_ / name;
    ASSERT_TRUE(plat::SaveScreenshot(png.string()));
    if (const char* keep = std::getenv("DM_ITEM_SHOTS"))
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
  }
  // How many pixels of a 32 by 32 cell at (x, y) differ from the ground.
  static int Ink(int x, int y) {
    const uint32_t* px = plat::PresentedPixels();
    int n = 0;
    for (int j = y; j < y + 32; ++j)
      for (int i = x; i < x + 32; ++i)
        if ((px[j * 640 + i] & 0xffffff) != 0x2a3038) ++n;
    return n;
  }
  fs::path dir_;
  std::string old_;
};

TEST_F(ItemPictures, EveryItemBesideItsNameAndTheLootAndSkillWindows) {
  for (int page = 0; page * 6 <= kLastItem; ++page) {
    FoundItemText.fill("fat");
    for (int s = 0; s < 6 && page * 6 + s <= kLastItem; ++s)
      FoundItemText[static_cast<size_t>(s)] = "#" + std::to_string(page * 6 + s);
    Shot("popup-items-" + std::to_string(page) + ".png", [] {
      FoundItemsTimer = 200;
      DrawFoundItemsPopup();
    });
    for (int s = 0; s < 6 && page * 6 + s <= kLastItem; ++s) {
      // The blank item 36 has an empty cell; every other item shows its icon.
      const int item = page * 6 + s;
      if (item != ItemBlank) EXPECT_GT(Ink(10, 26 + 32 * s), 40) << "item " << item;
      EXPECT_GT(Ink(42, 26 + 32 * s), 20) << "the name of item " << item;
    }
  }

  FoundItemText = {"Revolver", "Handgun Clip", ".357 Drums", "Electronics", "#33", "$742"};
  FoundItemCode = {3, 16, 19, 33, 0, 0};
  Shot("popup-loot.png", [] {
    FoundItemsTimer = 200;
    DrawFoundItemsPopup();
  });
  for (int s = 0; s < 6; ++s) EXPECT_GT(Ink(10, 26 + 32 * s), 40) << "line " << s;

  FoundItemCode[0] = 15;
  Shot("popup-skill.png", [] {
    FoundItemsTimer = 500;
    DrawFoundItemsPopup();
  });
  EXPECT_GT(Ink(304, 50), 20);
}

TEST_F(ItemPictures, TheDescriptionBoxWithTheLongestTip) {
  int longest = 0;
  for (int i = 1; i < 37; ++i)
    if (TipText(i).size() > TipText(longest).size()) longest = i;
  WeaponRing = {7, 16};
  plat::ScriptRnd({(static_cast<float>(longest) + 0.5f) / 37.0f});
  ShowItemDescription(999);
  ASSERT_EQ(DescriptionLines[0].rfind("TIP: ", 0), 0u);
  Shot("description-box.png", [] {
    HudSlide = 15;
    DrawHud();
  });
  for (int i = 0; i < 7 && !DescriptionLines[static_cast<size_t>(i)].empty(); ++i)
    EXPECT_GT(Ink(8, 280 + 18 * i), 10) << "line " << i;
}

}  // namespace
