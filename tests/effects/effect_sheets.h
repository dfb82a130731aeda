// The sheets the effect drawer reads, loaded from the generated pictures (the effect tests and
// the effect benchmark share them).
#pragma once
#include <string>

#include "shell/shell.h"
#include "shell/state.h"

inline void LoadEffectSheets() {
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(SpriteSheet, "\\gfx\\sprite.bmp", true, 256, 256, true);
  LoadSheet(BansheeSheet, "\\gfx\\banshee.bmp", true, 256, 256, true);
  LoadSheet(DeliverySheet, "\\gfx\\truck.bmp", false, 256, 256, true);
  LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
  for (int n = 0; n < 2; ++n)
    LoadSheet(ZombieHeadSheets[n], "\\gfx\\zheads" + std::to_string(n) + ".bmp", false, 256, 256, true);
  for (int n = 0; n < 7; ++n)
    LoadSheet(ZombieTorsoSheets[n], "\\gfx\\ztorso" + std::to_string(n) + ".bmp", false, 256, 256, true);
}
