/*
 * Checks the path a frame takes from the back buffer to the screen and to a PNG. Flip sends the
 * drawn pixels through the gamma ramp, hands the result to the presenter callback, keeps it for
 * PresentedPixels and SaveScreenshot, and reports a new frame number to the frame hook.
 * PresentAgain repeats only the presenting. Ramp and callbacks are process-wide, so the fixture
 * puts them back after each test.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/internal.h"

using namespace plat;

namespace {
class Display : public testing::Test {
 protected:
  // The callbacks capture locals of the test body by reference, so a Flip in a later test would
  // write to dead variables if they stayed set.
  void TearDown() override {
    SetGammaRamp(IdentityRamp());
    detail::SetPresenter(nullptr);
    detail::SetFrameHook(nullptr);
  }
};
}  // namespace

TEST_F(Display, FlipPresentsThroughTheGammaRampAndCountsFrames) {
  Surface& back = BackBuffer();
  EXPECT_EQ(back.Width(), kFrameWidth);
  EXPECT_EQ(back.Height(), kFrameHeight);
  ColorFill(back, nullptr, Rgb(200, 100, 50));
  back.SetPixel(639, 479, Rgb(255, 0, 128));

  std::vector<uint32_t> shown;
  int presents = 0;
  std::vector<unsigned long long> hooked;
  detail::SetPresenter([&](const uint32_t* px) {
    ++presents;
    shown.assign(px, px + kFrameWidth * kFrameHeight);
  });
  detail::SetFrameHook([&](unsigned long long f) { hooked.push_back(f); });

  GammaRamp ramp;
  GetGammaRamp(&ramp);
  const GammaRamp id = IdentityRamp();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(ramp.red[i], id.red[i]);
    EXPECT_EQ(id.green[i], i * 257);
  }
  // Red halved, green inverted, blue untouched: a tint as the game's fades make them.
  for (int i = 0; i < 256; ++i) {
    // Worked through for Rgb(200, 100, 50): red 200 * 257 / 2 = 25700 and green 65535 - 25700 =
    // 39835, whose high bytes are 100 and 155; blue stays 50.
    ramp.red[i] = static_cast<uint16_t>(i * 257 / 2);
    ramp.green[i] = static_cast<uint16_t>(65535 - i * 257);
  }
  SetGammaRamp(ramp);
  const uint64_t before = PresentedFrames();
  Flip();
  EXPECT_EQ(PresentedFrames(), before + 1);
  ASSERT_EQ(hooked.size(), 1u);
  EXPECT_EQ(hooked[0], before + 1);
  ASSERT_EQ(presents, 1);
  EXPECT_EQ(shown[0], Rgb(100, 155, 50));
  EXPECT_EQ(shown.back(), Rgb(127, 255, 128));
  EXPECT_EQ(PresentedPixels()[0], Rgb(100, 155, 50));
  EXPECT_EQ(back.GetPixel(0, 0), Rgb(200, 100, 50));  // the ramp never touches the frame itself

  // An expose shows the same picture again without counting a frame.
  ColorFill(back, nullptr, 0);
  // The back buffer is black by now, so the old colours can only come from the kept copy of the
  // ramped frame.
  PresentAgain();
  EXPECT_EQ(presents, 2);
  EXPECT_EQ(shown[0], Rgb(100, 155, 50));
  EXPECT_EQ(PresentedFrames(), before + 1);
  EXPECT_EQ(hooked.size(), 1u);

  SetGammaRamp(IdentityRamp());
  ColorFill(back, nullptr, Rgb(1, 128, 254));
  Flip();
  EXPECT_EQ(PresentedPixels()[1234], Rgb(1, 128, 254));
  EXPECT_EQ(hooked.back(), before + 2);
}

TEST_F(Display, ScreenshotIsThePresentedFrameAsPng) {
  Surface& back = BackBuffer();
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) back.SetPixel(x, y, Rgb(x & 255, y & 255, (x + y) & 255));
  GammaRamp ramp = IdentityRamp();
  // With blue forced to 0, a file made from the raw back buffer would show.
  for (int i = 0; i < 256; ++i) ramp.blue[i] = 0;
  SetGammaRamp(ramp);
  Flip();
  // A name of this run's own: /tmp is shared with other users' and other builds' runs.
  const std::string path = testing::TempDir() + "/gfx_shot_" + std::to_string(::getpid()) + ".png";
  std::string err;
  ASSERT_TRUE(SaveScreenshot(path, &err)) << err;

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str())) << img.message;
  EXPECT_EQ(img.width, static_cast<unsigned>(kFrameWidth));
  EXPECT_EQ(img.height, static_cast<unsigned>(kFrameHeight));
  // The format must be chosen before PNG_IMAGE_SIZE, which works out the buffer from it: three
  // bytes per pixel here.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) << img.message;
  for (int y : {0, 17, 479})
    for (int x : {0, 300, 639}) {
      const uint8_t* p = &px[(y * kFrameWidth + x) * 3];
      EXPECT_EQ(p[0], x & 255);
      EXPECT_EQ(p[1], y & 255);
      EXPECT_EQ(p[2], 0);
    }

  EXPECT_FALSE(SavePng(testing::TempDir() + "/no/such/dir/x.png", PresentedPixels(), 4, 4, &err));
  EXPECT_NE(err.find("no/such/dir/x.png"), std::string::npos) << err;
  EXPECT_FALSE(SavePng(path, nullptr, 4, 4, &err));
  std::remove(path.c_str());
}
