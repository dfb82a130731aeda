// Map sites: what the player sees and uses at the places of an interior or a tunnel.
#include "world/sites.h"

#include <cmath>

#include "effects/effects.h"
#include "effects/state.h"
#include "net/net.h"
#include "net/send.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/projection.h"
#include "world/state.h"

// Calls that change the game beyond a site go through this table. The entries must stay in the
// order of the fields of SiteServices.
SiteServices SiteCalls = {GenerateLoot, AdvanceMissionStage, EnterHouseDoor, ServerSend, ClientSend};

namespace {

// Marks both a free label slot and a found-item line that nothing has filled yet; the code
// compares against it to tell the two cases apart from real text.
const std::string kFree = "fat";

bool IsSewerExit() { return CurrentArea == ExitBuildings[0] || CurrentArea == ExitBuildings[2]; }

// The label of a site by state and kind; false when the table names none (the slot stays free).
bool SiteLabel(int16_t kind, int16_t state, std::string& text) {
  // State 2 is a site not yet used and 0 a used one; UseSite makes the change.
  if (state != 2 && state != 0) return false;
  const bool full = state == 2;
  switch (kind) {
    case 0: case 2: text = full ? "Corpse" : "(Looted Corpse)"; return true;
    case 1: text = full ? "Backpack" : "(Empty Backpack)"; return true;
    case 3: text = full ? "Briefcase" : "(Looted Briefcase)"; return true;
    case 4: text = full ? "Gym Bag" : "(Looted Gym Bag)"; return true;
    case 5: text = full ? "Hidden Stash" : ""; return true;
    case 6: text = full ? "Leather Bag" : "(Looted Leather Bag)"; return true;
    case 16: text = full ? "Supply Box" : "(Empty Box)"; return true;
    case 17: text = full ? "Survival Kit" : "(Empty Box)"; return true;
    case 18: text = full ? "Exit Ladder" : ""; return true;
    case 19:
      if (!full) text = "";
      else if (MapStyle == MapStyleSurface) text = IsSewerExit() ? "Sewer Grate" : "Trap Door";
      else text = "Grate";
      return true;
    case 20: text = full ? "Elevator" : ""; return true;
    default:
      // Returning true here claims the slot, so that the next site cannot take it.
      if (kind > 99) {
        text = "";
        return true;
      }
      return false;
  }
}

// The prompt of a site in reach; false keeps the label.
bool SitePrompt(int16_t kind, std::string& text) {
  switch (kind) {
    case 0: case 2: text = "Loot Corpse"; return true;
    case 1: text = "Loot Backpack"; return true;
    case 3: text = "Loot Briefcase"; return true;
    case 4: text = "Loot Gym Bag"; return true;
    case 5: text = "Loot Hidden Stash"; return true;
    case 6: text = "Loot Leather Bag"; return true;
    case 16: case 17: text = "Take Supplies"; return true;
    case 18: text = "Climb Ladder"; return true;
    case 19:
      if (MapStyle == MapStyleSurface) text = IsSewerExit() ? "Enter Sewer" : "To Secret Dungeon";
      else text = "Descend Grate";
      return true;
    case 20: text = MapStyle == MapStyleSurface ? "Ride To Compound" : "Ride To Surface"; return true;
    default:
      if (kind <= 99) return false;
      text = "Talk";
      // The item prompt needs a filled slot, the HUD slid out and an item that works on objects.
      // Using the site itself needs HudSlide at 0, so the two do not overlap.
      if (SelectedItemSlot >= 0 && SelectedItemSlot < kInventorySlots) {
        const int16_t item = Inventory[static_cast<size_t>(SelectedItemSlot)];
        if (item != -1 && HudRing == -1 && HudSlide > 0 && IsUsableOnObject(item) == -1)
          text = "Use " + ItemName(item);
      }
      if (InterrogationActive == -1) text = "";
      return true;
  }
}

// The stage a building's lock waits for, -1 none; numbers from map files and peers that lie
// outside the tables count as none.
int16_t LockStageOf(int16_t building) {
  if (building < 0 || building >= kMaxBuildings) return -1;
  const int16_t b = BuildingLockStage[BuildingNumber(building)];
  // The stored stage is checked as well, because callers index the stage tables with it.
  return b >= 0 && b < kStages ? b : -1;
}

int16_t StageTypeOf(int16_t stage) { return stage >= 0 && stage < kStages ? StageType[stage] : 0; }

// A network mission: the site's building may hold a stage's start.
void NetworkStages(int i) {
  for (int s = 0; s < kStages; ++s) {
    if (StageStartSite[s] != SiteBuilding[i]) continue;
    // 999 stands for a stage without a building of its own, so no lock is looked up and the number
    // after StageCount is passed on instead.
    if (StageSite[s] == 999) {
      if (StageType[s] == 3) {
        FoundItemText[0] = "Comm Radio";
        FoundItemCode[0] = 31;
      }
      SiteCalls.generateLoot(0);
      if (StageType[s] != 4) SiteCalls.advanceMissionStage(plat::S16(StageCount + 1), 0);
    } else {
      const int16_t b = LockStageOf(StageSite[s]);
      if (b != -1 && StageReached[b] == 0) {
        // Marked before the advance, so a second stage in this walk that leads to the same lock
        // does not advance it again.
        StageReached[b] = -1;
        if (StageType[s] == 1) {
          FoundItemText[0] = "Key";
          FoundItemCode[0] = 31;
        } else if (StageType[s] == 2) {
          FoundItemText[0] = "Document";
          FoundItemCode[0] = 32;
        }
        SiteCalls.advanceMissionStage(b, 0);
      }
    }
  }
}

void UseSite(int i) {
  // Ends the press, so that another site in reach during the same DrawMapSites pass is not used
  // too.
  AttackHeld = 0;
  PlayerPose = 4;
  PlayerPoseTimer = 0;
  PlaySound(34, 0, 0, 0);
  // Only sites in state 2 are offered for use, so each site works once until something sets its
  // state again.
  SiteState[i] = 0;
  MarkAutomapDot(SiteX[i], SiteY[i]);
  for (auto& line : FoundItemText) line = kFree;
  if (NetGame == 0 && (Hosting == -1 || Joined == -1)) NetworkStages(i);
  if (OpenWorld != -1) return;
  if (FoundItemText[0] == kFree && i > 0) SiteCalls.generateLoot(SiteKind[i] == 5 ? 99 : 0);
  if (i != 0) return;
  // Site 0 is the way out of the area: a mission's objective there, else the door's events.
  if (MissionRunning == -1 && Objective == CurrentArea) {
    if (StageTypeOf(CurrentStage) == 2) {
      FoundItemText[0] = "Document";
      FoundItemCode[0] = 31;
      SiteCalls.generateLoot(0);
    }
    // Raised only after the type test above, which must see the stage being completed;
    // advanceMissionStage then gets the new number.
    CurrentStage = plat::S16(CurrentStage + 1);
    SiteCalls.advanceMissionStage(CurrentStage, 0);
  } else {
    SiteCalls.enterHouseDoor();
  }
}

// A rally in a network game keeps the building where the last reached stage started shut.
bool RallyBlocks(int i) {
  if (!((Hosting == -1 || Joined == -1) && RallyPending == -1)) return false;
  // Finds the first stage not reached. With stages 0 and 1 reached and 2 not, s0 is 2 and the
  // start building of stage 1 is blocked. If stage 0 is not reached, nothing is.
  int s0 = 0;
  while (s0 < kStages && StageReached[s0] != 0) ++s0;
  return s0 > 0 && SiteBuilding[i] == StageStartSite[s0 - 1];
}

void PromptAndUse(int i, int j) {
  const bool blocked = RallyBlocks(i);
  // Distance is measured to a point 48 pixels into the site's cell each way. A site in column 10
  // has it at 688, so a player at 700 is 12 away.
  const int16_t dx = plat::S16(PlayerX - SiteX[i] * 64 - 48);
  const int16_t dy = plat::S16(PlayerY - SiteY[i] * 64 - 48);
  const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  const bool reach = !blocked && d < 45;
  if (!reach) return;
  std::string prompt;
  if (j >= 0 && SitePrompt(SiteKind[i], prompt)) LabelText[j] = prompt;
  // Drawing and using share this path: an attack held in reach uses the site at once, unless the
  // HUD is out, the house menu is open or a siege is on.
  if (AttackHeld == -1 && HudSlide == 0 && HouseMenuOpen == 0 && SiegeCount == 0) UseSite(i);
}

}  // namespace

// DrawMapSites only takes free slots and never releases them, so this has to run before it;
// otherwise old labels would keep their slots.
void ClearSiteLabels() {
  for (auto& t : LabelText) t = kFree;
}

// More than drawing: it also moves sites, starts their use and spawns effects, so skipping it
// stops the sites from working.
void DrawMapSites() {
  if (!(CurrentArea > 0 && SiteCount >= 0 && SiegeCount == 0)) return;
  const int ptx = plat::IDiv(PlayerX, 64), pty = plat::IDiv(PlayerY, 64);
  // A SiteCount beyond the table is cut to the last slot.
  const int last = SiteCount < kMaxSites - 1 ? SiteCount : kMaxSites - 1;
  for (int i = 0; i <= last; ++i) {
    const int cx = SiteX[i], cy = SiteY[i];
    // Must come before the CellBuilding lookup, which needs a cell on the grid.
    if (cx < 0 || cx > 255 || cy < 0 || cy > 255) continue;
    if (CellBuilding(cx, cy) != CurrentArea || SiteState[i] < 0) continue;
    // The bounds are strict: a player in column 50 sees sites in columns 41 to 59.
    if (!(ptx - 10 < cx && cx < ptx + 10 && pty - 10 < cy && cy < pty + 10)) continue;
    // While the truck boss is announced a route mark shows as a corpse at the next site's
    // place; the last site has none and stays as it is.
    if (TruckMode == 666 && SiteKind[i] > 99 && i < SiteCount && i < kMaxSites - 1) {
      SiteX[i] = SiteX[i + 1];
      SiteY[i] = SiteY[i + 1];
      SiteKind[i] = 0;
    }
    // Read after the swap above, so a mark turned into a corpse is labelled and drawn as one in
    // this same call.
    const int16_t kind = SiteKind[i];
    // Two corners are projected in turn through the same ProjX and ProjY: the speech bubble takes
    // the near one, and the second call then replaces it with the far one for picture and label.
    ProjectToScreen(SiteX[i] * 64, SiteY[i] * 64);
    if (kind > 99 && FollowEffectKind < 100) {
      BubbleOriginX = ProjX;
      BubbleOriginY = ProjY;
    }
    ProjectToScreen((SiteX[i] + 1) * 64, (SiteY[i] + 1) * 64);
    // Half of the 64-pixel picture is taken off so that it stands centred on the corner; the label
    // adds the 32 back.
    int16_t sx = plat::S16(static_cast<int64_t>(ProjX) - CameraX - 32);
    int16_t sy = plat::S16(static_cast<int64_t>(ProjY) - CameraY - 40);
    // A site that finds no free label slot shows no label and no prompt; it can still be used.
    int j = -1;
    for (int k = 0; k < kLabelSlots && j < 0; ++k)
      if (LabelText[k] == kFree) j = k;
    std::string label;
    if (j >= 0 && SiteLabel(kind, SiteState[i], label)) LabelText[j] = label;
    if (SiteState[i] == 2) PromptAndUse(i, j);
    if (j >= 0) {
      LabelX[j] = plat::S16(sx + 32);
      LabelY[j] = sy;
    }
    if (kind >= 0 && kind < 16) {
      // Sixteen pictures lie in rows of four: kind 6 is column 2, row 1, so its rectangle starts
      // at (128,64).
      SrcRect = plat::Rect{(kind % 4) * 64, (kind / 4) * 64, (kind % 4) * 64 + 64, (kind / 4) * 64 + 64};
      ClipSourceRect(sx, sy);
      BltSprite(sx, sy, PickupSheet, SrcRect, 1);
    }
    // The kind doubles as the effect's number. Nothing is spawned while FollowEffectKind already
    // names it.
    if (kind > 99 && kind != FollowEffectKind)
      SpawnEffect(plat::S16(SiteX[i] * 64 + 32), plat::S16(SiteY[i] * 64 + 32), 0, 0, 0, 0, kind, 0, 0, 0);
  }
}

void DrawObjectPlacing() {
  if (PlayerWeapon != 99) return;
  static const int kStep[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  // Rounds the angle to the nearest eighth of a turn: 90 gives 112 / 45 = 2, the step (0,1).
  const int k = plat::IDiv(PlayerAngle + 22, 45);
  const int step = k >= 0 && k <= 6 ? k : 7;
  const int tx = plat::IDiv(PlayerX, 64) + kStep[step][0], ty = plat::IDiv(PlayerY, 64) + kStep[step][1];
  ProjectToScreen((tx + 1) * 64, (ty + 1) * 64);
  const int16_t x = plat::S16(static_cast<int64_t>(ProjX) - CameraX);
  const int16_t y = plat::S16(static_cast<int64_t>(ProjY) - CameraY);
  SrcRect = plat::Rect{32, 32, 33, 33};
  // The marker is drawn before any test below, so it also shows over cells where nothing can be
  // placed.
  DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, x, y, plat::S16(x - 72), plat::S16(y - 32), plat::S16(x + 72),
                 plat::S16(y - 32), x, plat::S16(y - 72), 0, 0.5f, 0, 1, -1);

  // Tied to one frame of the attack, so a swing places an object at that frame and not all the way
  // through.
  if (!(PlayerAttackPose > 0 && PlayerAttackFrame == 3 && Ammo[13] > 0)) return;
  if (!(tx > 5 && tx < 250 && ty > 5 && ty < 250)) return;
  // The target must lie in the player's own area, so nothing is placed across a building's border.
  if (CellBuilding(tx, ty) != CurrentArea) return;
  for (int layer = 0; layer < 2; ++layer)
    if (WallY(tx, ty, layer) != -1 || WallX(tx, ty, layer) != -1) return;
  // Objects on open ground go to layer 0, those inside an area to layer 1.
  const int layer = CellBuilding(tx, ty) == 0 ? 0 : 1;
  if (CellObject(tx, ty, layer) != -1) return;
  // The object is paid for here by host and client alike, before the message goes out.
  Ammo[13] = static_cast<int16_t>(Ammo[13] - 1);
  if (Ammo[13] < 1) EquipWeapon(PickBestWeapon(), 0, 0);
  // Cell (12,40) is sent as "g#12#40".
  const std::string text = "g#" + std::to_string(tx) + "#" + std::to_string(ty);
  if (Hosting == -1) {
    CellObject(tx, ty, layer) = 72;
    SiteCalls.serverSend(text, 1, 0);
  } else {
    // A client's object arrives from the host like everybody else's.
    SiteCalls.clientSend(text, 1);
  }
}

void DrawInterrogationReadout() {
  if (InterrogationActive != -1) return;
  DrawText(5, 440, "(Attack) to electrocute   (Menu) to stop", 0, 0, 0, 0);
  DrawText(5, 400, "Health:", 0, 0, 0, 0);
  DrawText(5, 420, "Will:", 0, 0, 0, 0);
  // Bars start at x 100 and grow one pixel per 100 points: 5000 ends at 150, and 0 leaves no
  // width.
  const plat::Rect health{100, 400, plat::Near(InterrogationHealth / 100.0 + 100), 416};
  const plat::Rect will{100, 420, plat::Near(InterrogationWill / 100.0 + 100), 436};
  DrawSpriteRect(QuadVertices, nullptr, health, health, 1, 0, 0, 1, -1, 1, 0, 0);
  DrawSpriteRect(QuadVertices, nullptr, will, will, 1, 0, 0, 1, -1, 1, 0, 0);
}

void DrawSiteLabels() {
  for (int j = 0; j < kLabelSlots; ++j) {
    if (LabelText[j] == kFree) continue;
    // Labels in parentheses are those of used sites and get a different colour. The emptiness test
    // protects the look at the first character.
    const float g = !LabelText[j].empty() && LabelText[j][0] == '(' ? 1.0f : 0.0f;
    DrawText(LabelX[j], LabelY[j], LabelText[j], 0, g, g, -1);
  }
}
