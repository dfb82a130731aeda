// The HUD panel: resources, status lines, party panels, keys, the inventory arc, armour, the
// health ring and the description box, sliding in and out around the weapon ring.
#include <cmath>
#include <string>

#include "actors/draw.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/hud.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// With 3.14 for pi, the ring's 20 steps of 18 degrees add up to 6.28, just under a full circle.
constexpr double kDegrees = 3.14 / 180;
constexpr int16_t kWhite = 0;

// One texel of the effect sheet stretched over a screen rectangle, additively.
void FxBar(int32_t left, int32_t top, int32_t right, int32_t bottom, float r, float g, float b) {
  // A bar of no or negative width draws nothing.
  if (right <= left || bottom <= top) return;
  DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{31, 31, 32, 32},
                 plat::Rect{left, top, right, bottom}, r, g, b, 1, plat::kTrue, 1, 0, 0);
}

// A 32 by 32 cell of the misc sheet, clipped to the screen and keyed.
void ClippedCell(int16_t x, int16_t y, int32_t sx, int32_t sy) {
  // SrcRect is shared by all clipped drawing, so it must be filled before ClipSourceRect and used
  // at once.
  SrcRect = plat::Rect{sx, sy, sx + 32, sy + 32};
  ClipSourceRect(x, y);
  BltSprite(x, y, MiscSheet, SrcRect, 1);
}

// The quad of one health-ring segment between two radii; shaded quads fade toward the rim.
void RingQuad(double a1, double a2, int32_t r1, int32_t r2, float red, float green, float blue,
              bool shaded) {
  // The ring is centred on 320, 200. Screen y grows downward, so rising angles run clockwise.
  auto px = [](double a, int32_t r) { return plat::S16(plat::Near(320 + r * std::cos(a))); };
  auto py = [](double a, int32_t r) { return plat::S16(plat::Near(200 + r * std::sin(a))); };
  plat::Rect cell{0, 0, 64, 64};
  // The shaded form ignores the colour arguments.
  if (shaded) {
    DrawShadedQuad(QuadVertices, FxSheet, cell, px(a1, r1), py(a1, r1), px(a1, r2), py(a1, r2),
                   px(a2, r1), py(a2, r1), px(a2, r2), py(a2, r2), 1, 1, 0, 1, 0, plat::kTrue);
    return;
  }
  DrawSpriteQuad(QuadVertices, FxSheet, cell, px(a1, r1), py(a1, r1), px(a1, r2), py(a1, r2),
                 px(a2, r1), py(a2, r1), px(a2, r2), py(a2, r2), red, green, blue, 1, plat::kTrue);
}

// The row rises twice as fast as the other parts slide: the icons go from y 525, below the screen,
// to 375 when s is 75. The limit of 20, or 30 with the storage skill, is only shown here, not
// enforced.
void DrawResources(int16_t s) {
  int32_t total = 0;
  for (int i = 0; i < 4; ++i) {
    BltSprite(plat::S16(218 + 64 * i), plat::S16(525 - 2 * s), MiscSheet,
              plat::Rect{32 * i, 256, 32 * i + 32, 288}, 1);
    const int16_t have = Ammo[static_cast<size_t>(AmmoHardware + i)];
    DrawText(plat::S16(254 + 64 * i), plat::S16(533 - 2 * s), std::to_string(have), 0, 0, 0, kWhite);
    total += have;
  }
  const bool storage = SkillsLearned[SkillStorage] == plat::kTrue;
  DrawText(510, plat::S16(533 - 2 * s), std::to_string(total) + (storage ? "/30" : "/20"), 0, 0, 0,
           kWhite);
}

// At s = 0 the first three lines are above the screen, while fatigue and hunger remain readable at
// y 5 and 21. Fully open, the five lines stand at 8, 32, 56, 80 and 96.
void DrawStatusLines(int16_t s) {
  DrawText(8, plat::S16(s - 67), "Day " + std::to_string(Day) + " " + FormatClock(Clock), 0, 0, 0,
           kWhite);
  DrawText(8, plat::S16(s - 43), "Cash: $" + std::to_string(Cash), 0, 0, 0, kWhite);
  DrawText(8, plat::S16(s - 19), "Body Count: " + std::to_string(BodyCount), 0, 0, 0, kWhite);
  DrawText(8, plat::S16(s + 5), "Fatigue: " + std::to_string(Fatigue), 0, 0, 0, kWhite);
  DrawText(8, plat::S16(s + 21), "Hunger: " + std::to_string(Hunger), 0, 0, 0, kWhite);
}

void DrawPartyPanels(int16_t s) {
  for (int i = 0; i < kPartySlots; ++i) {
    if (PartyPresent[static_cast<size_t>(i)] != plat::kTrue) continue;
    const auto& acc = PartyAccessory[static_cast<size_t>(i)];
    DrawHead(plat::S16(s - 67), plat::S16(186 + 30 * i),
             plat::S16(3 * PartyHeadLook[static_cast<size_t>(i)] + 1), 0, acc[0], acc[1], acc[2],
             acc[3], 0);
    DrawText(plat::S16(s - 35), plat::S16(140 + 30 * i), PartyFirstName[static_cast<size_t>(i)], 0, 0,
             0, kWhite);
    const int32_t left = s - 35;
    // Bars start level with the name and take one pixel for every 2 points of health and every 40
    // of ammo, so 100 health is 50 pixels. FxBar drops the bar when the value is too low to give a
    // width.
    const int32_t health = left + plat::IDiv(PartyHealth[static_cast<size_t>(i)], 2);
    FxBar(left, 156 + 30 * i, health, 159 + 30 * i, 1, 0, 0);
    // The white bar is added over the red one on even blink counts, so an infected member's health
    // flickers.
    if (PartyInfection[static_cast<size_t>(i)] > 1 && HudBlink % 2 == 0)
      FxBar(left, 156 + 30 * i, health, 159 + 30 * i, 1, 1, 1);
    FxBar(left, 160 + 30 * i, left + plat::IDiv(PartyAmmo[static_cast<size_t>(i)], 40), 163 + 30 * i,
          0, 0, 1);
  }
}

void DrawInventoryArc(int16_t s) {
  const int32_t target = 32 * SelectedItemSlot;
  // Each draw covers a quarter of the remaining distance, so the arc glides to a new selection:
  // from 0 towards 32 the first step is 8.
  if (InventoryScroll != target)
    InventoryScroll = plat::N16(InventoryScroll + (target - InventoryScroll) / 4.0);
  int32_t count = 0;
  // An empty first slot counts as an empty inventory, and later slots are not looked at.
  if (Inventory[0] != -1) {
    for (int k = 0; k < kInventorySlots; ++k) {
      const int16_t item = Inventory[static_cast<size_t>(k)];
      if (item == -1) continue;
      // Items are counted before the distance test, so those scrolled out of view are still in the
      // total.
      ++count;
      // The selected slot settles at x 320. The limit of 8 is 152 pixels, which leaves four slots
      // visible on either side; squaring d makes the row curve upwards towards its ends.
      int32_t x = (k + 10) * 32 - InventoryScroll;
      const double d = std::abs(320 - x) / 19.0;
      if (d > 8) continue;
      const int32_t y = plat::Near(75 - d * d) + 2 * s - 150;
      x -= 16;
      if (SelectedItemSlot == k) {
        DrawText(plat::S16(x + 16), plat::S16(y - 16), ItemName(item), 0, 0, 0, plat::kTrue);
        // The selection and combine markers are drawn before the icon so that the icon lies on
        // top.
        ClippedCell(plat::S16(x), plat::S16(y), 256, 160);
      }
      if (CombineSlot == k) ClippedCell(plat::S16(x), plat::S16(y), 224, 64);
      // Icons stand 12 to a row, starting at column 8 and row 2 of the sheet: item 14 is at 320,
      // 96.
      ClippedCell(plat::S16(x), plat::S16(y), (item % 12 + 8) * 32, (item / 12 + 2) * 32);
    }
  }
  DrawText(320, plat::S16(s - 67), std::to_string(count) + "/64", 0, 0, 0, plat::kTrue);
}

void DrawArmour(int16_t s) {
  if (ArmorHits <= 0) return;
  plat::Rect src{96, 160, 128, 192};
  // The icon slides up from below the screen, ending at y 443 to 475 when s is 75.
  const int16_t top = plat::S16(518 - s), bottom = plat::S16(550 - s);
  DrawSpriteQuad(QuadVertices, BansheeSheet, src, 5, bottom, 5, top, 37, bottom, 37, top, 1, 1, 1, 1,
                 0);
  DrawText(40, plat::S16(520 - s), std::to_string(ArmorHits), 0, 0, 0, kWhite);
}

void DrawHealthRing(int16_t s) {
  if (PlayerHealth <= 0) return;
  // One segment stands for 5 health and the count includes both ends: 1 health still shows one
  // segment, and 99 shows 20, a closed ring. At 100 a 21st lies over the first.
  for (int32_t i = 0; i <= plat::IDiv(PlayerHealth, 5); ++i) {
    const double a1 = i * 18 * kDegrees, a2 = a1 + 0.314;
    RingQuad(a1, a2, s + 15, s + 30, 1, 0, 0, false);
    RingQuad(a1, a2, s + 7, s + 10, 1, 1, 1, true);
    // HudBlink moves one segment a draw, so a highlight runs round the ring, with the segments one
    // and two behind it lit more weakly. The remainder lets that trail cross from segment 0 back
    // to 19; segments lost with health show none of it.
    if (i == HudBlink) {
      RingQuad(a1, a2, s + 15, s + 30, 1, 1, 1, false);
      RingQuad(a1, a2, s + 20, s + 40, 1, 1, 1, true);
    }
    if ((i + 1) % 20 == HudBlink) {
      RingQuad(a1, a2, s + 15, s + 30, 1, 1, 1, true);
      RingQuad(a1, a2, s + 20, s + 40, 1, 1, 1, true);
    }
    if ((i + 2) % 20 == HudBlink) RingQuad(a1, a2, s + 7, s + 10, 1, 1, 1, true);
  }
}

}  // namespace

// Turns the slide counter into a distance: 4 gives 30, 10 to 20 give the full 75, and 26 gives 30
// again on the way out.
int16_t HudSlideOffset(int16_t h) {
  if (h <= 9) return plat::N16(h * 75 / 10.0);
  if (h <= 20) return 75;
  return plat::N16((30 - h) * 75 / 10.0);
}

void DrawHud() {
  // A ring holding only -1 stops the whole HUD, including the slide and blink counters.
  if (WeaponRing.size() == 1 && WeaponRing[0] == -1) return;
  const bool network = Hosting == plat::kTrue || Joined == plat::kTrue;
  if (network) RingMode = 0;
  HudBlink = static_cast<int16_t>(HudBlink + 1 > 19 ? 0 : HudBlink + 1);
  // The offset is taken before HudSlide moves on, so all parts of one frame share the same
  // position.
  const int16_t s = HudSlideOffset(HudSlide);
  if (!network) {
    DrawResources(s);
    DrawStatusLines(s);
    DrawPartyPanels(s);
  }
  if (OpenWorld == plat::kTrue && CurrentSector == 5)
    DrawText(plat::S16(s - 67), 340, "Keys: " + std::to_string(Keys), 0, 0, 0, kWhite);
  DrawInventoryArc(s);
  DrawRowMarkers(s);
  DrawArmour(s);
  DrawSkillDrum(s);
  HudSlide = plat::S16(HudSlide + 1);
  // Holding the menu pins the counter at 16, inside the fully open range. On release it runs on to
  // 30 and returns to 0, the value Trigger needs before the player can fire.
  if (MenuHeld == plat::kTrue && HudSlide > 10 && HudSlide < 20) HudSlide = 16;
  if (HudSlide > 29) HudSlide = 0;
  DrawHealthRing(s);
  DrawWeaponRingAndInput(s);
  // The text shows only while the panel is fully open, and an empty first line hides all seven.
  if (HudSlide >= 11 && HudSlide <= 19 && !DescriptionLines[0].empty()) {
    for (int i = 0; i < 7; ++i)
      DrawText(8, plat::S16(280 + 18 * i), DescriptionLines[static_cast<size_t>(i)], 0, 0, 0, kWhite);
  }
  TurnWeaponRing();
}
