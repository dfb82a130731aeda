/*
 * Fills each canvas with DrawGrid's numbered cells, using the canvas size and a cell size fixed
 * per drawer; one shared sheet name gives them all one colour.
 */
#include "draw.h"
#include "sheets.h"

namespace gfx {
// Cells are square, and c must not be zero because DrawGrid divides by it.
static void G(Canvas& cv, int c) {
  Sheet s;
  s.file = "x";
  s.w = cv.W();
  s.h = cv.H();
  s.cellW = s.cellH = c;
  DrawGrid(cv, s);
}
void DrawBack(Canvas& cv) { G(cv, 64); }
void DrawTextSheet(Canvas& cv) { G(cv, 16); }
void DrawFxSheet(Canvas& cv) { G(cv, 64); }
void DrawSpriteSheet(Canvas& cv) { G(cv, 64); }
void DrawMiscSheet(Canvas& cv) { G(cv, 32); }
void DrawChopper(Canvas& cv) { G(cv, 64); }
void DrawTruck(Canvas& cv) { G(cv, 64); }
void DrawMedVan(Canvas& cv) { G(cv, 64); }
void DrawMapBackground(Canvas& cv) { G(cv, 64); }
void DrawPickupSheet(Canvas& cv) { G(cv, 32); }
void DrawBansheeSheet(Canvas& cv) { G(cv, 32); }
void DrawNews(Canvas& cv) { G(cv, 64); }
void DrawIntro1(Canvas& cv) { G(cv, 64); }
void DrawIntro2(Canvas& cv) { G(cv, 64); }
}  // namespace gfx
