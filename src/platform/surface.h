// Surfaces and textures (in place of DirectDraw 7 surfaces), and the blits between them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Right and bottom exclusive; 32-bit like the game's rectangles.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Pixels are 0x00RRGGBB at 8 bits a channel (at least the 16-bit precision of the original's
// display). The black source colour key has the 16-bit display's meaning: a pixel is keyed when
// its RGB565 value is 0, that is r < 8, g < 4 and b < 8.
constexpr bool IsKeyed(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 8 && ((rgb >> 8) & 0xFF) < 4 && (rgb & 0xFF) < 8;
}
constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
         static_cast<uint32_t>(b & 255);
}

// A plain surface or a texture (textures are the game's 256x256 sheets; both can be blit
// sources and targets, and both can be drawn with by the device).
class Surface {
 public:
  Surface(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whether the black colour key is set on this surface (the sheets carry it; some do not).
  bool ColorKeyed() const { return keyed_; }
  void SetColorKeyed(bool keyed) { keyed_ = keyed; }
  // Bounds-checked pixel access: outside the surface reads 0 and writes nothing.
  uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t rgb);
  // Row-major 0x00RRGGBB pixels, Width() * Height() of them. Writes through the pointer must
  // follow the call that returned it (it marks the picture changed for the device's copy).
  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t* MutablePixels() {
    ++version_;
    return pixels_.data();
  }
  // The device's copy for keyed drawing: the key kept as the texel's alpha, a keyed texel all
  // zero (no colour, no weight) and every other one 0xFF in its top byte. Made again after any
  // change of the pixels.
  const uint32_t* KeyTexels() const;

 private:
  int width_, height_;
  bool keyed_ = false;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 1;
  mutable uint64_t keyVersion_ = 0;
  mutable std::vector<uint32_t> keyTexels_;
};

// A blank (black) surface. Sizes are clamped to 1..4096.
std::unique_ptr<Surface> CreateSurface(int width, int height, bool colorKeyed = false);
// A surface from a BMP file (any depth SDL reads), at the bitmap's own size. Returns null and
// says why in *error (the reason names the file).
std::unique_ptr<Surface> LoadBmp(const std::string& path, bool colorKeyed, std::string* error = nullptr);
// LoadBmp of a file's bytes already read; `name` names it in the error.
std::unique_ptr<Surface> DecodeBmp(const std::string& bytes, const std::string& name, bool colorKeyed,
                                   std::string* error = nullptr);

// BltFast: copies srcRect of src to (x, y) of dst, keyed pixels skipped when useKey is set and
// src is colour keyed. Any surface may be source and target (also the same one, overlapping).
// Validates and clips, never reading or writing outside either surface:
// - an empty or inverted srcRect (right <= left or bottom <= top) draws nothing;
// - the part of srcRect outside src is dropped and the rest lands where it would have landed
//   (a device would refuse the whole blit; the game never relies on that refusal, and a sheet
//   smaller than the rectangle asked for then still shows what it has);
// - the part that would land outside dst is dropped, as the game's own clipping does;
// Returns false when nothing was drawn (rejected or clipped away), true otherwise.
bool BltFast(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useKey);
// Blt with stretching: srcRect of src scaled onto dstRect of dst (nearest texel, no key).
// Clipped like BltFast: an empty or inverted rectangle draws nothing, the part of srcRect
// outside src and the part of dstRect outside dst are dropped while the rest keeps the scale
// and place it would have had. Returns false when nothing was drawn.
bool BltStretch(Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect);
// Fills a rectangle (all of dst when rect is null), clipped.
void ColorFill(Surface& dst, const Rect* rect, uint32_t rgb);

}  // namespace plat
