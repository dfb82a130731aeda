// The pictures drawn for real, one function per sheet (each in its own source file).
#pragma once
#include "canvas.h"

namespace gfx {

void DrawBack(Canvas& cv);
void DrawTextSheet(Canvas& cv);
void DrawFxSheet(Canvas& cv);
void DrawSpriteSheet(Canvas& cv);
void DrawMiscSheet(Canvas& cv);
void DrawChopper(Canvas& cv);
void DrawTruck(Canvas& cv);
void DrawMedVan(Canvas& cv);
void DrawMapBackground(Canvas& cv);
void DrawPickupSheet(Canvas& cv);
void DrawBansheeSheet(Canvas& cv);
void DrawNews(Canvas& cv);
void DrawIntro1(Canvas& cv);
void DrawIntro2(Canvas& cv);

}  // namespace gfx
