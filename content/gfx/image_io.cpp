/*
 * Encodes top-down RGB buffers as picture files. The BMP path builds the whole file in memory with
 * little-endian append helpers, writes it under a temporary name and renames it into place, while
 * the PNG path streams rows through libpng straight to the final name. Both need rgb to hold at
 * least w * h * 3 bytes, and both return false on failure.
 */
#include "image_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace gfx {

namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool WriteBmp24(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  // BMP rows are padded to a multiple of four bytes: w = 5 gives 15 + 3 = 18, masked down to 16.
  const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(h);
  std::vector<uint8_t> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + dataSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);  // BITMAPINFOHEADER
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));  // positive: bottom-up rows
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // BI_RGB
  Put32(b, dataSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Matches the positive height in the header: the last row goes first, and each pixel is turned
  // from RGB to BGR.
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = &rgb[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      b.push_back(row[x * 3 + 2]);
      b.push_back(row[x * 3 + 1]);
      b.push_back(row[x * 3]);
    }
    for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < stride; ++pad) b.push_back(0);
  }
  // The inner block closes the file before the rename, so buffered bytes are flushed first.
  std::string tmp = path + ".tmp";
  {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(tmp.c_str(), "wb"));
    if (!f) return false;
    if (std::fwrite(b.data(), 1, b.size(), f.get()) != b.size()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a failure in a later png call frees both
  // structs and returns false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(&rgb[static_cast<size_t>(y) * w * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace gfx
