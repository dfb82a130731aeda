// The 32 by 32 icons: weapons and gear, ammunition, resources, inventory items and skills.
// Each draws into the cell whose top-left corner is (x, y).
#pragma once
#include "canvas.h"

namespace gfx {

void WeaponIcon(Canvas& cv, int x, int y, int weapon);  // 0..15 (15 the medkit), 20..22
void AmmoIcon(Canvas& cv, int x, int y, int weapon);    // rounds of weapon 0..15
void ResourceIcon(Canvas& cv, int x, int y, int i);     // Hardware, Electronics, Chemicals, Food
void ItemIcon(Canvas& cv, int x, int y, int item);      // 0..40
void SkillIcon(Canvas& cv, int x, int y, int skill);    // 0..23
void CashIcon(Canvas& cv, int x, int y);
void MapIcon(Canvas& cv, int x, int y);
void FrameIcon(Canvas& cv, int x, int y, Col c);        // a selection frame

}  // namespace gfx
