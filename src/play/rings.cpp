// The HUD's selection rows: the weapon ring round the player, the skill drum below it and the row
// markers, their input while the panel is fully open, and the ring opening with fresh contents.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/rt.h"
#include "play/hud.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/play_calls.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// Degrees to radians the way every angle of the panel takes them.
constexpr double kDegrees = 3.14 / 180;
// Weapon numbers in the order they stand round the ring. Each also indexes WeaponsOwned and Ammo,
// while the cursor counts ring places, not weapon numbers.
constexpr int kWeaponOrder[] = {7, 8, 0, 1, 2, 3, 9, 10, 13, 4, 5, 6, 14, 11, 12};

int16_t LastIndex(const std::vector<int16_t>& ring) { return static_cast<int16_t>(ring.size() - 1); }
// The ring needs at least one entry, because clamping to a last index of -1 is undefined.
// BuildSelectionRings sees to that for both rings.
int16_t Clamped(int16_t cursor, const std::vector<int16_t>& ring) {
  return std::clamp<int16_t>(cursor, 0, LastIndex(ring));
}
int16_t WeaponEntry() {
  // The clamped cursor is stored back, so one left over from a longer ring is pulled in for later
  // readers too.
  WeaponRingCursor = Clamped(WeaponRingCursor, WeaponRing);
  return WeaponRing[static_cast<size_t>(WeaponRingCursor)];
}
int16_t SkillEntry() {
  SkillCursor = Clamped(SkillCursor, SkillRing);
  return SkillRing[static_cast<size_t>(SkillCursor)];
}

void ChooseSound() { PlaySound(SoundChoose, 0, 0, plat::kTrue); }

// The description of the active row's current entry: gear by its code, skills from 20, items
// from 100.
void DescribeRow() {
  // RingMode is -1 for the items, 0 for the weapons and 1 for the skills. An empty item slot holds
  // -1 and so asks for code 99.
  if (RingMode == -1)
    PlayCalls.showItemDescription(
        plat::S16(Inventory[static_cast<size_t>(std::clamp<int16_t>(SelectedItemSlot, 0, kInventorySlots - 1))] + 100));
  else if (RingMode == 0)
    PlayCalls.showItemDescription(WeaponEntry());
  else
    PlayCalls.showItemDescription(plat::S16(SkillEntry() + 20));
}

void UseMedkit() {
  int16_t& kits = Ammo[AmmoMedkits];
  // A well player still uses a kit for a hurt party.
  if (kits > 0 && PlayerHealth > 98)
    for (int i = 0; i < kPartySlots; ++i)
      if (PartyPresent[static_cast<size_t>(i)] == plat::kTrue && PartyHealth[static_cast<size_t>(i)] < 98)
        PlayerHealth = 98;
  // A player at 99 passes only if the loop above lowered him to 98; the kit then brings him back
  // to 99. From 60 he reaches 90. Without a kit nothing changes.
  if (kits <= 0 || PlayerHealth >= 99) return;
  kits = static_cast<int16_t>(kits - 1);
  PlayerHealth = static_cast<int16_t>(std::min(PlayerHealth + 30, 99));
  PlayerPose = 4;
  PlayerPoseTimer = 0;
  HealthFlash = 59;
  PartyInfection.fill(0);
  PartyHealth.fill(99);
  ChooseSound();
}

void UseWeaponEntry() {
  const int16_t e = WeaponEntry();
  if (e == GearMedkit) {
    UseMedkit();
    return;
  }
  if (e == GearMap) {
    CityMapOpen = plat::kTrue;
    MenuHeld = 0;
    AttackHeld = 0;
    ChooseSound();
    ResetGamma();
    return;
  }
  // Medkit and map are handled above, so what is left must be an index into Ammo. The -1 of an
  // empty entry is turned away, and so is a weapon with no ammunition.
  if (e < 0 || e >= kAmmoSlots || Ammo[static_cast<size_t>(e)] <= 0) return;
  ChooseSound();
  // The handgun chosen again while in hand fits the silencer; chosen under the silencer it
  // comes off.
  if (e == WeaponHandgun && PlayerWeapon == WeaponHandgun) EquipWeapon(WeaponSilencer, 0, 0);
  else EquipWeapon(e, 0, 0);
  PlayerPose = 4;
  PlayerPoseTimer = 0;
  PlaySound(SoundInventory, 0, 0, plat::kTrue);
  ChooseSound();
}

// Input counts only at s 75, the fully open panel, and is thrown away otherwise. Codes 1 and 2
// step within a row, 3 uses the entry, 4 and 5 change rows. Handled input is cleared, so one press
// acts once.
void RingInputStep(int16_t s) {
  if (HouseMenuOpen == plat::kTrue || s != 75) RingInput = 0;
  switch (RingInput) {
    case 4:
    case 5:
      RingMode = static_cast<int16_t>(RingMode + (RingInput == 4 ? -1 : 1));
      // The three rows form a loop: 1 plus 1 gives 2, which becomes -1, and -1 minus 1 gives -2,
      // which becomes 1.
      if (RingMode == 2) RingMode = -1;
      if (RingMode == -2) RingMode = 1;
      RingInput = 0;
      DescribeRow();
      ChooseSound();
      return;
    case 1:
    case 2: {
      const int step = RingInput == 1 ? -1 : 1;
      RingInput = 0;
      if (RingMode == 0) {
        // Only the weapon row wraps round, as it is drawn as a closed ring; items and skills stop
        // at their ends.
        int cursor = Clamped(WeaponRingCursor, WeaponRing) + step;
        if (cursor < 0) cursor = LastIndex(WeaponRing);
        if (cursor > LastIndex(WeaponRing)) cursor = 0;
        WeaponRingCursor = static_cast<int16_t>(cursor);
      } else if (RingMode == -1) {
        int slot = std::clamp(SelectedItemSlot + step, 0, kInventorySlots - 1);
        // Forward stops on the last filled slot.
        if (step > 0 && Inventory[static_cast<size_t>(slot)] == -1) slot = std::max(slot - 1, 0);
        SelectedItemSlot = static_cast<int16_t>(slot);
      } else {
        SkillCursor = static_cast<int16_t>(std::clamp(SkillCursor + step, 0, static_cast<int>(LastIndex(SkillRing))));
      }
      DescribeRow();
      ChooseSound();
      return;
    }
    case 3:
      RingInput = 0;
      if (RingMode == 1) {
        SkillCursor = std::min(SkillCursor, LastIndex(SkillRing));
        UseSkill();
        ChooseSound();
      } else if (RingMode == -1) {
        PlayCalls.useSelectedItem();
      } else {
        UseWeaponEntry();
      }
      return;
    default:
      return;
  }
}

// Corners of a screen rectangle for DrawSpriteQuad: bottom-left, top-left, bottom-right,
// top-right.
void Quad(const Sheet& sheet, plat::Rect src, int32_t left, int32_t top, int32_t right, int32_t bottom, float r,
          float g, float b, int16_t additive) {
  DrawSpriteQuad(QuadVertices, sheet, src, plat::S16(left), plat::S16(bottom), plat::S16(left), plat::S16(top),
                 plat::S16(right), plat::S16(bottom), plat::S16(right), plat::S16(top), r, g, b, 1, additive);
}

}  // namespace

void BuildSelectionRings() {
  PlaySound(SoundInventory, 0, 0, 0);
  CombineSlot = -1;
  CompactInventory();
  DescriptionLines.fill("");
  if (Day < 7) PlayCalls.showItemDescription(999);
  WeaponRing = {-1};
  SkillRing = {-1};
  SkillRing.clear();
  for (int s = 0; s < kSkillSlots; ++s)
    if (SkillsLearned[static_cast<size_t>(s)] == plat::kTrue) SkillRing.push_back(static_cast<int16_t>(s));
  // The -1 entry stands for no skills: DrawSkillDrum tests for it, and the clamping needs a ring
  // that is not empty.
  if (SkillRing.empty()) SkillRing = {-1};
  WeaponRing.clear();
  for (int w : kWeaponOrder) {
    // The silencer gets no place of its own, as it is reached by choosing the handgun twice. With
    // it in hand no entry matches, and the cursor stays where it was.
    const bool owned = WeaponsOwned[static_cast<size_t>(w)] != 0;
    // A weapon lost since it was taken leaves the hands before the ring is built.
    if (!owned && w != WeaponSilencer && PlayerWeapon == w) EquipWeapon(PickBestWeapon(), 0, 0);
    if (!owned || w == WeaponSilencer) continue;
    // Refilled at every opening, since UseWeaponEntry refuses a weapon whose ammunition is 0.
    if (w == WeaponChainsaw) Ammo[WeaponChainsaw] = 20;
    WeaponRing.push_back(static_cast<int16_t>(w));
    if (PlayerWeapon == w) WeaponRingCursor = LastIndex(WeaponRing);
  }
  if (Ammo[AmmoMedkits] > 0) WeaponRing.push_back(GearMedkit);
  // The map is added unconditionally, so the weapon ring has an entry even for a player who owns
  // nothing.
  WeaponRing.push_back(GearMap);
  RingAngle = 0;
  PlayerPose = 0;
  // A press made before the opening is dropped, so it cannot act on the new rings.
  RingInput = 0;
  HudSlide = 1;
}

// Reads RingInput to light the pressed marker red, so it has to run before DrawWeaponRingAndInput
// clears that input.
void DrawRowMarkers(int16_t s) {
  const int16_t target = RingMode == -1 ? 75 : RingMode == 0 ? 200 : 315;
  const bool houseMenu = HouseMenuOpen == plat::kTrue;
  if (!houseMenu) {
    if (RowMarkerY == 0) RowMarkerY = 220;
    // Closes a third of the gap per call: from 200 toward 315 the first step lands on 238.
    if (RowMarkerY != target) RowMarkerY = plat::N16(RowMarkerY + (target - RowMarkerY) / 3.0);
  }
  plat::Rect src{95, 28, 96, 29};
  const float grey = static_cast<float>(s / 190.0);
  const int32_t y = RowMarkerY;
  if (!houseMenu) {
    const float g = RingInput == 1 ? 0 : grey;
    // Two corners share one point, which turns the quad into a triangle pointing left. At s 75 it
    // spans x 150 to 190, and its partner on the right 450 to 490.
    DrawSpriteQuad(QuadVertices, FxSheet, src, plat::S16(300 - 2 * s), plat::S16(y + 20), plat::S16(300 - 2 * s),
                   plat::S16(y + 20), plat::S16(340 - 2 * s), plat::S16(y + 40), plat::S16(340 - 2 * s),
                   plat::S16(y), RingInput == 1 ? 1 : grey, g, g, 1, plat::kTrue);
  }
  const float g = RingInput == 2 ? 0 : grey;
  DrawSpriteQuad(QuadVertices, FxSheet, src, plat::S16(300 + 2 * s), plat::S16(y + 40), plat::S16(300 + 2 * s),
                 plat::S16(y), plat::S16(340 + 2 * s), plat::S16(y + 20), plat::S16(340 + 2 * s), plat::S16(y + 20),
                 RingInput == 2 ? 1 : grey, g, g, 1, plat::kTrue);
}

void DrawSkillDrum(int16_t s) {
  if (SkillRing[0] == -1) return;
  // Drawing also settles which skill counts as selected, after pulling the cursor into range.
  SelectedSkill = SkillEntry();
  const int32_t t = 32 * SkillCursor;
  if (SkillScroll != t) {
    // Each skill takes 32 degrees of the drum. The scroll moves a fifth of the gap and then one
    // more, because a fifth of a small gap rounds to nothing and it would stop short. From 0
    // toward 32 the first step gives 7.
    SkillScroll = plat::N16(SkillScroll + (t - SkillScroll) / 5.0);
    if (SkillScroll < t) SkillScroll = static_cast<int16_t>(SkillScroll + 1);
    else if (SkillScroll > t) SkillScroll = static_cast<int16_t>(SkillScroll - 1);
  }
  // The row slides down as the panel opens: at s 75 it runs from y 315 to 358.
  const int32_t top = plat::Near(5 * s - 60), bottom = plat::Near(5 * s - 60 + 0.573333 * s);
  for (int k = 0; k <= LastIndex(SkillRing); ++k) {
    if (std::abs(k - SkillCursor) >= 5) continue;
    const int16_t skill = SkillRing[static_cast<size_t>(k)];
    // Both edges are points on a circle seen from the side, so cells narrow toward the rim like
    // faces of a turning drum. Once the scroll settles, the selected cell spans x 299 to 348.
    const int32_t left = plat::Near(328 + 89 * std::cos((32 * k - SkillScroll + 251) * kDegrees));
    const int32_t right = plat::Near(328 + 89 * std::cos((32 * k - SkillScroll + 283) * kDegrees));
    const bool selected = k == SkillCursor;
    // Numbers past the last skill have no cell on the sheet; they still show their name.
    if (skill >= 0 && skill <= kLastSkill) {
      // The sheet holds eight cells to a row, with skills starting at row 5: skill 10 is at x 64,
      // y 192.
      const int32_t sx = (skill & 7) * 32, sy = (skill / 8 + 5) * 32;
      const float shade = selected ? 1.0f : 0.4f;
      Quad(BansheeSheet, plat::Rect{sx, sy, sx + 32, sy + 32}, left, top, right, bottom, shade, shade, shade, 0);
    }
    if (selected)
      DrawText(plat::S16(plat::Near((left + right) / 2.0)), plat::S16(bottom), SkillName(skill), 0, 0, 0,
               plat::kTrue);
  }
}

void DrawWeaponRingAndInput(int16_t s) {
  const auto n = static_cast<double>(WeaponRing.size());
  const int16_t cursor = Clamped(WeaponRingCursor, WeaponRing);
  for (size_t k = 0; k < WeaponRing.size(); ++k) {
    const int16_t code = WeaponRing[k];
    // Entries are spread evenly and turned by RingAngle. A theta of 90 degrees is the bottom of
    // the ring, where TurnWeaponRing brings the cursor's entry.
    const double theta = (static_cast<double>(k) / n * 360 + RingAngle + 90) * kDegrees;
    const double cx = 320 - 1.2 * s * std::cos(theta), cy = 200 + s * std::sin(theta);
    const int16_t x = plat::N16(cx - 16), y = plat::N16(cy - 16);
    auto cell = [&](int32_t sx, int32_t sy) { BltSprite(x, y, MiscSheet, plat::Rect{sx, sy, sx + 32, sy + 32}, 1); };
    // Both highlights are drawn before the icon so that they lie beneath it; one entry can carry
    // both.
    if (code == PlayerWeapon) cell(224, 64);
    if (static_cast<int16_t>(k) == cursor) cell(256, 160);
    if (code == GearMap) cell(224, 224);
    else cell((code & 7) * 32, (code / 8 + 4) * 32);
    if (code >= 0 && code < 16 && code != WeaponKnife && code != WeaponChainsaw)
      DrawText(plat::N16(cx + 16), plat::N16(cy + 16), std::to_string(Ammo[static_cast<size_t>(code)]), 0, 0, 0, 0);
  }
  // Input comes after the drawing, so a moved cursor shows from the next call.
  RingInputStep(s);
}

void TurnWeaponRing() {
  // Outside 11 to 19 the ring spins freely by 25 degrees a call; inside, it homes in on the
  // cursor's entry.
  if (HudSlide <= 10 || HudSlide >= 20) {
    RingAngle = static_cast<int16_t>(RingAngle + 25);
    if (RingAngle > 360) RingAngle = static_cast<int16_t>(RingAngle - 360);
    return;
  }
  const double n = static_cast<double>(WeaponRing.size());
  // The aim is f equal to 180, which puts the cursor's entry at the bottom. With four entries,
  // cursor 1 and RingAngle 0, f is 90, so the angle drops by 30 and wraps to 330; it goes on to
  // 310 and settles near 270.
  int32_t f = plat::Mod(plat::Near(540 - Clamped(WeaponRingCursor, WeaponRing) / n * 360), 360) - RingAngle;
  if (f < 0) f += 360;
  if (f > 360) f -= 360;
  if (f < 180) RingAngle = plat::N16(RingAngle - (180 - f) / 3.0);
  if (f > 180) RingAngle = plat::N16(RingAngle + (f - 180) / 3.0);
  if (RingAngle > 360) RingAngle = static_cast<int16_t>(RingAngle - 360);
  if (RingAngle < 0) RingAngle = static_cast<int16_t>(RingAngle + 360);
}
