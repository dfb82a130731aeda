// The bitmap reader with a blit: a picture made from any bytes is drawn onto a frame at a
// place and through a rectangle the input's last bytes choose.
#include "fuzz.h"
#include "platform/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto pic = plat::DecodeBmp(fuzz::Text(data, size), "fuzz.bmp", size % 2 == 0, &why);
  if (!pic) {
    fuzz::Check(why.find("fuzz.bmp") != std::string::npos, "a refused bitmap is not named");
    return 0;
  }
  fuzz::Check(pic->Width() >= 1 && pic->Height() >= 1 && pic->Width() <= 4096 && pic->Height() <= 4096,
              "a bitmap of an unusable size was made");
  static auto frame = plat::CreateSurface(640, 480);
  const uint8_t* t = data + (size >= 8 ? size - 8 : 0);
  const plat::Rect src{t[0] - 64, t[1] - 64, t[2] * 4, t[3] * 4};
  plat::BltFast(*frame, t[4] * 3 - 200, t[5] * 3 - 200, *pic, src, true);
  plat::BltStretch(*frame, plat::Rect{t[6] - 100, t[7] - 100, t[6] * 3, t[7] * 2}, *pic, src);
  return 0;
}
