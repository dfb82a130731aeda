/*
 * Builds the table of bitmaps and draws the numbered grid that can stand in for one. AllSheets
 * only describes the sheets: each entry holds a callable that paints nothing until it is given a
 * Canvas. DrawGrid needs just a sheet's name, size and cell size, so it works for entries with or
 * without a drawer of their own.
 */
#include "sheets.h"

#include "atlas.h"
#include "draw.h"

namespace gfx {

namespace {
// 32-bit FNV-1a. The cast to uint8_t stops a negative char from sign-extending and flipping the
// upper bits.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}
}  // namespace

// Both cell sizes must be nonzero. Integer division keeps whole cells only: a 256-pixel side with
// 51-pixel cells gives 5 columns, and the last pixel column stays unpainted.
void DrawGrid(Canvas& cv, const Sheet& s) {
  // A distinct hue per file, so that a placeholder on screen says which sheet it came from.
  uint32_t h = Hash(s.file);
  // Three separate six-bit slices of the hash give each channel 60 to 123, so no base colour is
  // near black, even after the fill is halved.
  Col base = C(60 + (h & 63), 60 + ((h >> 6) & 63), 60 + ((h >> 12) & 63));
  Col line = Scale(base, 2.2f);
  Col fill = Scale(base, 0.5f);
  int cols = s.w / s.cellW, rows = s.h / s.cellH;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int x = c * s.cellW, y = r * s.cellH;
      cv.Rect(x + 1, y + 1, x + s.cellW - 1, y + s.cellH - 1, Solid(fill));
      cv.RectOutline(x, y, x + s.cellW, y + s.cellH, 1, Solid(line));
      // Cells count from zero along each row: with 4 columns, row 1 and column 2 give 6.
      int n = r * cols + c;
      // The width alone selects the largest digits, while the middle size also checks the height.
      // Cells of 64x64 get 3, 48x32 gets 2 and 16x16 gets 1.
      int scale = s.cellW >= 64 ? 3 : (s.cellW >= 24 && s.cellH >= 24 ? 2 : 1);
      int dw = DigitsWidth(n, scale);
      DrawDigits(cv, x + (s.cellW - dw) / 2, y + (s.cellH - 5 * scale) / 2, n, scale, C(240, 240, 200));
    }
}

// Entries keep the order in which they are added, and each call builds a fresh list.
std::vector<Sheet> AllSheets() {
  std::vector<Sheet> v;
  // Leaving out draw stores an empty function, which callers must test before calling. Sheets that
  // fade instead of having crisp edges pass false last.
  auto add = [&](std::string file, int w, int h, bool keyed, int cw, int ch,
                 std::function<void(Canvas&)> draw = {}, bool hard = true) {
    Sheet s;
    s.file = std::move(file);
    s.w = w;
    s.h = h;
    s.keyed = keyed;
    s.cellW = cw;
    s.cellH = ch;
    s.draw = std::move(draw);
    s.hardEdges = hard;
    v.push_back(std::move(s));
  };
  auto num = [](const std::string& p, int n) { return p + std::to_string(n) + ".bmp"; };

  // Sheets loaded at start-up.
  add("back.bmp", 640, 480, false, 64, 64, DrawBack);
  add("text.bmp", 256, 256, true, 16, 16, DrawTextSheet, false);
  add("fx.bmp", 256, 256, true, 64, 64, DrawFxSheet, false);
  add("sprite.bmp", 256, 256, true, 64, 64, DrawSpriteSheet, false);
  add("blah.bmp", 640, 480, true, 32, 32, DrawMiscSheet);
  add("chopper.bmp", 256, 256, true, 64, 64, DrawChopper);
  add("truck.bmp", 256, 256, true, 64, 64, DrawTruck);
  add("med.bmp", 256, 256, true, 64, 64, DrawMedVan);
  add("map.bmp", 256, 256, false, 64, 64, DrawMapBackground);
  add("pickups.bmp", 256, 256, true, 32, 32, DrawPickupSheet);
  add("bike.bmp", 512, 384, true, 128, 96, DrawBikeSheet);
  add("carl.bmp", 384, 480, true, 48, 32, DrawCarlSheet);
  add("cbody.bmp", 256, 256, true, 32, 32, DrawCBodySheet);
  // The page number is captured by value because the drawer runs after this loop variable is gone.
  for (int n = 0; n < 2; ++n) add(num("dog", n), 256, 256, true, 51, 51, [n](Canvas& cv) { DrawDogPage(cv, n); });
  for (int n = 0; n < 4; ++n) add(num("zlegs", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawZombieLegsPage(cv, n); });
  for (int n = 0; n < 7; ++n) add(num("ztorso", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawZombieTorsoPage(cv, n); });
  for (int n = 0; n < 2; ++n) add(num("zheads", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawZombieHeadsPage(cv, n); });
  for (int n = 0; n < 5; ++n) add(num("guns", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawGunsPage(cv, n); });
  for (int n = 0; n < 3; ++n) add(num("heads", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawHeadsPage(cv, n); });
  add("banshee.bmp", 256, 256, true, 32, 32, DrawBansheeSheet, false);

  // Scene sets, one per map style; a style borrows the files it does not have of its own.
  for (int style = 0; style < 5; ++style) {
    // The same index selects the set here and is passed to the drawers, so both must agree on the
    // order of styles.
    const auto& st = atlas::SceneSets()[style];
    std::string p = st.prefix;
    // Scene 9 is cut into 2x2 cells of 128x128; the other scenes have 4x2 cells of 64x128.
    for (int n : st.scenes)
      add(num(p + "scene", n), 256, 256, true, n == 9 ? 128 : 64, n == 9 ? 128 : 128,
          [style, n](Canvas& cv) { DrawScene(cv, style, n); });
    add(p + "doors.bmp", 256, 256, false, 64, 128, [style](Canvas& cv) { DrawDoors(cv, style); });
    for (int n = 0; n < st.floors; ++n)
      add(num(p + "floor", n), 256, 256, false, 64, 64, [style, n](Canvas& cv) { DrawFloor(cv, style, n); });
    for (int n : st.walls)
      add(num(p + "wall", n), 256, 256, false, 64, 128, [style, n](Canvas& cv) { DrawWall(cv, style, n); });
  }

  // Pages loaded when an actor first needs them. Boss variant 3 borrows variant 0's pages.
  for (int k : {0, 1, 2, 4, 5, 6, 7}) {
    add(num("blegs", k), 384, 384, true, 48, 48, [k](Canvas& cv) { DrawBossLegsPage(cv, k); });
    add(num("btorso", k), 384, 384, true, 48, 48, [k](Canvas& cv) { DrawBossTorsoPage(cv, k); });
  }
  for (int n = 0; n < 9; ++n) add(num("legs", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawLegsPage(cv, n); });
  for (int n = 0; n < 28; ++n) add(num("torso", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawTorsoPage(cv, n); });
  for (int n = 0; n < 11; ++n) add(num("haccs", n), 256, 256, true, 32, 32, [n](Canvas& cv) { DrawAccessoryPage(cv, n); });

  // Pictures of the terminal's splash and intro.
  add("news.bmp", 256, 256, true, 64, 64, DrawNews);
  add("intro1.bmp", 256, 256, false, 64, 64, DrawIntro1);
  add("intro2.bmp", 256, 256, false, 64, 64, DrawIntro2);
  return v;
}

}  // namespace gfx
