/*
 * Turns the current map tables into a flat pixel array and, on request, a PNG file. Each cell is
 * painted in layers, later ones covering earlier ones: a base colour, a square for an object, then
 * lines for its walls. The sites go on last, after the whole grid, so that no cell paints over
 * them. The tables are read as they stand at the call.
 */
#include "world/map_image.h"

#include <algorithm>
#include <array>

#include "platform/display.h"
#include "world/state.h"

namespace {

// Parts must lie in 0 to 255; a larger one would spill into the channel beside it, which is why
// Shade caps its results.
uint32_t Rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

// Scales each channel and drops the fraction: 190 at 0.85 gives 161.
uint32_t Shade(uint32_t c, double f) {
  auto ch = [&](int s) { return std::min(255, static_cast<int>(((c >> s) & 255) * f)); };
  return Rgb(ch(16), ch(8), ch(0));
}

uint32_t OutdoorColour(int16_t g) {
  if (g < 0) return Rgb(0, 0, 0);
  if (g == 0 || (g >= 13 && g <= 15)) return Rgb(70, 70, 75);      // road
  if (g == 1 || g == 8) return Rgb(220, 200, 60);                   // centre lines
  if (g == 4 || g == 5 || g == 9 || g == 10) return Rgb(200, 200, 200);  // lane marks
  if (g == 2) return Rgb(120, 60, 160);                             // unbuilt land (should not remain)
  if (g == 3 || g == 11 || g == 12) return Rgb(160, 160, 150);      // sidewalk
  if (g == 6 || g == 7) return Rgb(110, 110, 120);                  // crossings
  if (g == 32) return Rgb(60, 130, 50);                             // verge
  if (g == 33) return Rgb(45, 45, 50);                              // parking lot
  if (g == 34 || g == 35) return Rgb(120, 100, 80);                 // driveways
  if (g >= 36 && g <= 45) return Rgb(230, 230, 230);                // stall marks
  // Codes that no test above names, such as 16 or 61, show as magenta.
  return Rgb(255, 0, 255);
}

// Each area id gets its own hue so nested buildings stand out from the one around them.
uint32_t AreaColour(int16_t area, int16_t floor) {
  if (floor < 0) return Rgb(20, 20, 20);
  if (area == kAreaTunnel) return floor >= 33 ? Rgb(150, 120, 80) : Rgb(130, 110, 90);
  static const std::array<uint32_t, 8> hues = {Rgb(190, 150, 110), Rgb(140, 170, 200), Rgb(200, 170, 200),
                                               Rgb(180, 200, 140), Rgb(210, 190, 130), Rgb(150, 200, 190),
                                               Rgb(200, 140, 140), Rgb(170, 160, 210)};
  // Eight hues serve all ids, so ids 2 and 10 look alike. The caller passes only ids of 1 or more.
  uint32_t c = hues[static_cast<size_t>(area) % hues.size()];
  // Floor codes step through four brightnesses, 0.85, 0.90, 0.95 and 1.00, so floor 5 gets 0.90.
  return Shade(c, 0.85 + 0.15 * ((floor % 4) / 3.0));
}

}  // namespace

std::vector<uint32_t> RenderMapImage(int scale) {
  if (scale < 1) scale = 1;
  const int size = kMapSize * scale;
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  // Corners are pixels within the cell, with x1 and y1 left out. At scale 4, cell (2,1) starts at
  // pixel (8,4), index 4 * 1024 + 8 = 4104.
  auto fill = [&](int cx, int cy, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px[static_cast<size_t>(cy * scale + y) * size + cx * scale + x] = c;
  };
  const uint32_t kWallOut = Rgb(150, 20, 20), kWallIn = Rgb(245, 245, 245), kDoor = Rgb(255, 220, 0);
  for (int cy = 0; cy < kMapSize; ++cy)
    for (int cx = 0; cx < kMapSize; ++cx) {
      const int16_t area = CellBuilding(cx, cy);
      uint32_t c;
      // This test has to precede the area test, or solid rock inside an area would take that
      // area's colour. A block on layer 0 alone counts only outside areas.
      if (CellObject(cx, cy, 0) == kObjectBlocked && CellObject(cx, cy, 1) == kObjectBlocked)
        c = Rgb(25, 20, 15);  // rock
      else if (area >= 1)
        c = AreaColour(area, Ground(cx, cy, 1));
      else if (CellObject(cx, cy, 0) == kObjectBlocked)
        c = Rgb(40, 90, 150);  // sewer water
      else
        c = OutdoorColour(Ground(cx, cy, 0));
      fill(cx, cy, 0, 0, scale, scale, c);
      const int k = area >= 1 ? 1 : 0;
      const int16_t obj = CellObject(cx, cy, k);
      // Below scale 3, scale / 3 is 0 and the square would hide the whole cell. At scale 8 it
      // covers pixels 2 to 5 each way.
      if (obj >= 0 && obj != kObjectBlocked && scale >= 3)
        fill(cx, cy, scale / 3, scale / 3, scale - scale / 3, scale - scale / 3,
             k ? Rgb(60, 40, 120) : Rgb(0, 200, 220));
      // A door is one of the cell's own wall edges; both are shown in the door colour.
      const bool door = Entrance(cx, cy) != 0;
      // The line takes the cell's bottom pixel row, since WallY is the south edge. An indoor wall
      // decides the colour when both layers have one.
      if (WallY(cx, cy, 1) != -1 || WallY(cx, cy, 0) != -1)
        fill(cx, cy, 0, scale - 1, scale, scale, door ? kDoor : WallY(cx, cy, 1) != -1 ? kWallIn : kWallOut);
      // Painted after the south edge, so this line owns the shared corner pixel.
      if (WallX(cx, cy, 1) != -1 || WallX(cx, cy, 0) != -1)
        fill(cx, cy, scale - 1, 0, scale, scale, door ? kDoor : WallX(cx, cy, 1) != -1 ? kWallIn : kWallOut);
    }
  for (int s = 0; s <= SiteCount && s < kMaxSites; ++s) {
    if (SiteX[s] < 0 || SiteX[s] > 255 || SiteY[s] < 0 || SiteY[s] > 255) continue;
    // One pixel short of the cell, the mark leaves the wall lines visible; at scale 1 it still
    // gets its single pixel.
    fill(SiteX[s], SiteY[s], 0, 0, std::max(1, scale - 1), std::max(1, scale - 1), Rgb(255, 30, 30));
  }
  return px;
}

bool SaveMapPng(const std::string& path, int scale, std::string* error) {
  // The same lower limit as in RenderMapImage, needed here too because size must match the array
  // that comes back.
  if (scale < 1) scale = 1;
  const int size = kMapSize * scale;
  const std::vector<uint32_t> px = RenderMapImage(scale);
  return plat::SavePng(path, px.data(), size, size, error);
}
