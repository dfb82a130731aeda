// The pictures drawn for real, one function per sheet (each in its own source file).
#pragma once
#include <string>
#include <vector>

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
void DrawDogPage(Canvas& cv, int page);
void DrawCarlSheet(Canvas& cv);
void DrawCBodySheet(Canvas& cv);
void DrawBossLegsPage(Canvas& cv, int variant);
void DrawBossTorsoPage(Canvas& cv, int variant);
void DrawCreatureBossLegsPage(Canvas& cv, int variant);
void DrawCreatureBossTorsoPage(Canvas& cv, int variant);
void DrawBikeSheet(Canvas& cv);
void DrawNews(Canvas& cv);
void DrawIntro1(Canvas& cv);
void DrawIntro2(Canvas& cv);
// The scene sets, by map style 0..4 (city, sewers, compound, burnt city, second complex).
void DrawScene(Canvas& cv, int style, int n);
void DrawDoors(Canvas& cv, int style);
void DrawFloor(Canvas& cv, int style, int n);
void DrawWall(Canvas& cv, int style, int n);
// The people, zombies and guns, by page of their sets.
void DrawLegsPage(Canvas& cv, int page);
void DrawTorsoPage(Canvas& cv, int page);
void DrawHeadsPage(Canvas& cv, int page);
void DrawAccessoryPage(Canvas& cv, int page);
void DrawGunsPage(Canvas& cv, int page);
void DrawZombieLegsPage(Canvas& cv, int page);
void DrawZombieTorsoPage(Canvas& cv, int page);
void DrawZombieHeadsPage(Canvas& cv, int page);

// For the contact sheet: a line of text set from a drawn font sheet (24-bit RGB rows).
void DrawTextSample(Canvas& dst, int x, int y, const std::string& text, const std::vector<uint8_t>& font,
                    bool terminal, Col c);

}  // namespace gfx
