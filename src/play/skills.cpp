// The active skills spending the four resources, and the C4 charges: placed against walls,
// picked up again, set off by the detonator, bringing down every house wired on all four sides.

#include <algorithm>
#include <string>

#include "effects/effects.h"
#include "effects/state.h"
#include "net/send.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/play_calls.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/map.h"
#include "world/state.h"

namespace {

// Must equal the length of C4Placed, C4TileX and C4TileY: the loops below index all three with it
// unchecked.
constexpr int kCharges = 8;

int16_t& Res(int16_t slot) { return Ammo[static_cast<size_t>(slot)]; }
// A negative n gives units back, as UseC4 does on a pickup. Nothing stops the count at zero, so
// callers test the cost first.
void Spend(int16_t slot, int16_t n) { Res(slot) = static_cast<int16_t>(Res(slot) - n); }

// Adds 15 health with a ceiling of 99: 70 becomes 85, 90 becomes 99. Both callers refuse at 99 or
// more, so no resource is spent for nothing.
void Heal() {
  PlayerHealth = static_cast<int16_t>(std::min(PlayerHealth + 15, 99));
  PlayerPose = 4;
  PlayerPoseTimer = 0;
  HealthFlash = 59;
}

// A network client tells the host about its laser sight (0) or armour (1).
void ClientNote(int what) {
  if (Joined == plat::kTrue && Connected == plat::kTrue)
    PlayCalls.clientSend("e" + std::to_string(OwnSlot) + "#" + std::to_string(what), NetCommand);
}

// The one-cell margin keeps TouchesWall's reads at tx - 1 and ty - 1 from going below 0, so test
// this first.
bool OnInnerCell(int32_t tx, int32_t ty) { return tx >= 1 && tx <= 254 && ty >= 1 && ty <= 254; }

// A cell's own WallY and WallX entries cover only two of its edges; the other two are read from
// the neighbours at ty - 1 and tx - 1. An entry of -1 means no wall.
bool TouchesWall(int32_t tx, int32_t ty) {
  for (int k = 0; k < 2; ++k)
    if (WallY(tx, ty, k) != -1 || WallX(tx, ty, k) != -1 || WallY(tx, ty - 1, k) != -1 ||
        WallX(tx - 1, ty, k) != -1)
      return true;
  return false;
}

// One skill both picks up and places. Pickup comes first and ends the call, so a cell that holds a
// charge never gets a second one here, and it works with no chemicals left.
bool UseC4() {
  const int32_t tx = PlayerX / 64, ty = PlayerY / 64;
  bool pickedUp = false;
  if (OnInnerCell(tx, ty)) {
    for (int k = 0; k < kCharges; ++k) {
      const auto i = static_cast<size_t>(k);
      if (C4Placed[i] == plat::kTrue && C4TileX[i] == tx && C4TileY[i] == ty) {
        C4Placed[i] = 0;
        Spend(AmmoChemicals, -1);
        pickedUp = true;
      }
    }
  }
  if (pickedUp) return true;
  if (Res(AmmoChemicals) < 1) return false;
  int free = -1;
  for (int k = 0; k < kCharges && free < 0; ++k)
    if (C4Placed[static_cast<size_t>(k)] == 0) free = k;
  // All refusals come before the first write: with eight charges out, off the inner cells or away
  // from a wall, nothing is spent.
  if (free < 0 || !OnInnerCell(tx, ty) || !TouchesWall(tx, ty)) return false;
  const auto i = static_cast<size_t>(free);
  C4Placed[i] = plat::kTrue;
  C4TileX[i] = static_cast<int16_t>(tx);
  C4TileY[i] = static_cast<int16_t>(ty);
  Spend(AmmoChemicals, 1);
  return true;
}

bool AnyChargePlaced() {
  for (int16_t p : C4Placed)
    if (p == plat::kTrue) return true;
  return false;
}

// Performs one skill; true when its requirement held.
bool Perform(int16_t skill) {
  // Counts as they stood before any spending. Each costed case tests them before it changes
  // anything, so a false return leaves the resources as they were.
  const int16_t hw = Res(AmmoHardware), el = Res(AmmoElectronics), ch = Res(AmmoChemicals);
  switch (skill) {
    case SkillLaserSight:
      if (el < 1) return false;
      // Set, not added: a second use at 1500 restarts at 2000 and costs another unit.
      LaserSightTimer = 2000;
      Spend(AmmoElectronics, 1);
      ClientNote(0);
      return true;
    case SkillHealthBoost:
      if (ch < 1 || PlayerHealth >= 99) return false;
      Spend(AmmoChemicals, 1);
      Heal();
      return true;
    case SkillSpeedBoost:
      if (ch < 1) return false;
      SpeedTimer = 2000;
      Spend(AmmoChemicals, 1);
      return true;
    case SkillScrapArmor:
      // Armour is raised to 5, not by 5: 3 hits left become 5, while 5 or more, such as heavy
      // armour's, refuse the skill.
      if (hw < 1 || ArmorHits >= 5) return false;
      ArmorHits = 5;
      Spend(AmmoHardware, 1);
      ClientNote(1);
      return true;
    case SkillMolotov:
      if (ch < 1 || PlayerWeapon == WeaponMolotov) return false;
      EquipWeapon(WeaponMolotov, 0, 0);
      Spend(AmmoChemicals, 1);
      return true;
    case SkillAdrenaline:
      if (ch < 1 || AdrenalineTimer >= 500) return false;
      AdrenalineTimer = 500;
      Spend(AmmoChemicals, 1);
      return true;
    case SkillPipeBomb:
      if (hw < 1 || PlayerWeapon == WeaponPipeBomb) return false;
      EquipWeapon(WeaponPipeBomb, 0, 0);
      Spend(AmmoHardware, 1);
      return true;
    case SkillEmpBomb:
      if (el < 1 || PlayerWeapon == WeaponEmpBomb) return false;
      EquipWeapon(WeaponEmpBomb, 0, 0);
      Spend(AmmoElectronics, 1);
      return true;
    case SkillSentryGun:
    case SkillTeslaGenerator: {
      const bool sentry = skill == SkillSentryGun;
      // The sentry gun costs 2 hardware and 1 electronics, the generator the reverse. Both counts
      // are tested before either is spent.
      const int16_t needHw = sentry ? 2 : 1, needEl = sentry ? 1 : 2;
      if (el < needEl || hw < needHw) return false;
      Spend(AmmoHardware, needHw);
      Spend(AmmoElectronics, needEl);
      SpawnEffect(PlayerX, PlayerY, 32, 0, 0, 0, sentry ? EffectSentryGun : EffectTeslaCoil, 0, 0,
                  plat::kTrue);
      return true;
    }
    case SkillHeavyArmor:
      if (hw < 2 || ArmorHits >= 10) return false;
      ArmorHits = 10;
      Spend(AmmoHardware, 2);
      ClientNote(1);
      return true;
    case SkillGps:
      if (el < 1) return false;
      GpsTimer = 2000;
      Spend(AmmoElectronics, 1);
      return true;
    case SkillHealthyMeal:
      if (Res(AmmoFood) < 1 || PlayerHealth >= 99) return false;
      Spend(AmmoFood, 1);
      Heal();
      return true;
    case SkillC4:
      return UseC4();
    case SkillC4Detonator:
      if (el < 1 || !AnyChargePlaced()) return false;
      Spend(AmmoElectronics, 1);
      // Only starts the countdown; the charges stay placed until DetonateC4 clears them.
      C4Countdown = 99;
      return true;
    case SkillAssemble:
      PlayCalls.assembleResources();
      return true;
    case SkillDisassemble:
      PlayCalls.disassembleInventory();
      return true;
    default:
      return false;
  }
}

// The sides of a building that a placed charge stands against: bit 0 top, 1 bottom, 2 left,
// 3 right. A charge on a corner cell outside the rectangle counts for no side.
int WiredSides(const CellRect& r) {
  // Charges on the same side set the same bit. For columns 10..14 and rows 20..23, a charge at
  // (12, 19) gives 1 and one at (9, 21) gives 4; all four sides give 15.
  int sides = 0;
  for (int k = 0; k < kCharges; ++k) {
    const auto i = static_cast<size_t>(k);
    if (C4Placed[i] != plat::kTrue) continue;
    const int32_t x = C4TileX[i], y = C4TileY[i];
    const bool inColumns = x >= r.left && x <= r.right, inRows = y >= r.top && y <= r.bottom;
    if (y == r.top - 1 && inColumns) sides |= 1;
    if (y == r.bottom + 1 && inColumns) sides |= 2;
    if (x == r.left - 1 && inRows) sides |= 4;
    if (x == r.right + 1 && inRows) sides |= 8;
  }
  return sides;
}

int32_t DrawPoint(double r, int32_t low, int32_t high) { return plat::Near((r * (high - low) + low) * 64 + 32); }

// The building is recorded in the first BombedBuildings entry that is -1. With none free it still
// collapses, but unrecorded.
void Collapse(int16_t house, const CellRect& r) {
  const auto h = static_cast<size_t>(house);
  for (int16_t& b : BombedBuildings) {
    if (b != -1) continue;
    b = HouseBuilding[h];
    break;
  }
  CollapseBuilding(HouseBuilding[h]);
  for (int n = 0; n < 4; ++n) {
    // Drawn into locals first because C++ leaves the evaluation order of call arguments open; this
    // fixes which draw serves x and which y.
    const double r1 = plat::Rnd(), r2 = plat::Rnd();
    DetonateExplosive(plat::S16(DrawPoint(r1, r.left, r.right)), plat::S16(DrawPoint(r2, r.top, r.bottom)),
                      plat::kTrue, plat::kTrue);
  }
  for (int n = 0; n < 2; ++n) {
    const double r1 = plat::Rnd(), r2 = plat::Rnd(), r3 = plat::Rnd(), r4 = plat::Rnd(), r5 = plat::Rnd();
    SpawnEffect(plat::S16(DrawPoint(r1, r.left, r.right)), plat::S16(DrawPoint(r2, r.top, r.bottom)), 48,
                plat::N16(r3 * 32 - 16), plat::N16(r4 * 32 + 16), plat::N16(r5 * 10), EffectFireGlow, 0, 0, 0);
  }
  PlayCalls.generateHouseLeader(house);
}

}  // namespace

void UseSkill() {
  // Refilled before Perform tests the costs. Food is not included.
  if (UnlimitedResources == plat::kTrue) Res(AmmoHardware) = Res(AmmoElectronics) = Res(AmmoChemicals) = 9;
  PlaySound(SoundChoose, 0, 0, 0);
  const int16_t s = SelectedSkill;
  if (s < 0 || s >= kSkillSlots || SkillsLearned[static_cast<size_t>(s)] != plat::kTrue) return;
  // Higher slots can be marked learned but have no action here.
  if (s > SkillDisassemble) return;
  if (!Perform(s)) return;
  PlayerPose = 4;
  PlayerPoseTimer = 0;
}

// With threatOnly at kTrue this only tests the given house and reports through C4Threat: nothing
// explodes and the charges stay. Otherwise house is ignored, every charge explodes and each
// building wired on all four sides collapses.
void DetonateC4(int16_t threatOnly, int16_t house) {
  const bool threat = threatOnly == plat::kTrue;
  // Cleared before the early return below, so a test with no charges placed reports no threat.
  if (threat) C4Threat = 0;
  bool any = false;
  for (int k = 0; k < kCharges; ++k) {
    const auto i = static_cast<size_t>(k);
    if (C4Placed[i] != plat::kTrue) continue;
    any = true;
    if (threat) continue;
    HealthFlash = 89;
    // The centre of the charge's cell: cell 3 gives 3 * 64 + 32 = 224. The charge stays marked as
    // placed, since WiredSides still has to read it.
    DetonateExplosive(plat::S16(C4TileX[i] * 64 + 32), plat::S16(C4TileY[i] * 64 + 32), plat::kTrue,
                      plat::kTrue);
  }
  if (!any) return;
  const int first = threat ? house : 0, last = threat ? house : kHouses - 1;
  for (int h = first; h <= last; ++h) {
    // A house outside the table or without a building of the map is never wired.
    if (h < 0 || h >= kHouses) continue;
    const int16_t area = HouseBuilding[static_cast<size_t>(h)];
    if (area < 2 || area >= kMaxBuildings) continue;
    const CellRect r = BuildingRect[AreaId(area)];
    if (WiredSides(r) != 15) continue;
    // Runs in both modes, so a successful threat test also advances the mission stage.
    if (MissionRunning == plat::kTrue && Objective == ObjectiveC4Building && ObjectiveTarget == h) {
      CurrentStage = static_cast<int16_t>(CurrentStage + 1);
      PlayCalls.advanceMissionStage(CurrentStage, 0);
    }
    if (threat) {
      C4Threat = plat::kTrue;
      return;
    }
    Collapse(static_cast<int16_t>(h), r);
  }
  // Cleared only after the last house is tested, because one charge can count for more than one
  // building.
  if (!threat) C4Placed.fill(0);
}
