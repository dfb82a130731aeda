// EnterHouseDoor: what using site 0 of the building brings. A mission may end its return trip
// here, an exit building leads into the next sector, and a house opens its menu and then its
// visit events: the gypsy healer, the day's Stimulyte supply, the pay of a job.
#include <string>

#include "platform/rt.h"
#include "play/state.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/state.h"
#include "story/story_calls.h"
#include "world/state.h"

using plat::kTrue;

namespace {

void Say(const char* script) {
  PendingScript = script;
  StoryCalls.startScript(-1);
  ScriptDelay = 4;
}

// Returns false when a mission keeps the player in this sector.
bool LeaveSector(int16_t exit) {
  SectorFade = 1;
  NextSectorEntry = exit;
  switch (MapStyle) {
    case MapStyleSurface:
      if (exit == 5) {
        NextSectorEntry = 0;
        NextSector = 5;
      } else if (exit == 0 || exit == 2) {
        NextSector = 1;
      } else if (exit == 1 || exit == 3) {
        NextSector = 2;
      }
      break;
    case MapStyleSewers:
    case MapStyleCompound:
    case MapStyleX: NextSector = 0; break;
    default: break;
  }
  if (MissionRunning != kTrue) return true;
  // An Objective of 1000 plus a sector number lets the player through to that sector: with 1002,
  // exits 1 and 3 of the surface pass.
  if (Objective - 1000 == NextSector) return true;
  Say("say/-3/I can't leave while I'm in a mission.;");
  // Takes back the fade raised at the top; NextSector and NextSectorEntry keep the values just
  // set.
  SectorFade = 0;
  return false;
}

// Full health is 99. Absent members are skipped, and infection alone does not count.
bool SomebodyHurt() {
  if (PlayerHealth < 99) return true;
  for (size_t m = 0; m < PartyPresent.size(); ++m)
    if (PartyPresent[m] == kTrue && PartyHealth[m] < 99) return true;
  return false;
}

void GypsyHealer() {
  PartyHealth.fill(99);
  PartyInfection.fill(0);
  PlayerHealth = 99;
  HealthFlash = 59;
  // One draw picks the speech in five bands of 0.2: 0.45 gives the third, 0.8 and above the last.
  const float r = plat::Rnd();
  const char* words =
      r < 0.2   ? "say/-2/We gypsies pride ourselves in healing.  Let me heal your wounds, friend.;"
      : r < 0.4 ? "say/-2/Your travels have made you weary.  I shall heal your wounds.;"
      : r < 0.6 ? "say/-2/Are you familiar with gypsy magic?;say/-3/Yes.;say/-2/Here, I will heal you.;"
      : r < 0.8 ? "say/-2/Allow me to heal your wounds, friend.;"
                : "say/-2/We gypsies cannot allow a traveler like yourself to travel in such a state.;say/-2/I "
                  "will heal your wounds.;";
  Say(words);
  // EnterHouseDoor has already opened the menu, so it is closed again here and ReturnToHouseMenu
  // is set for after the speech.
  ReturnToHouseMenu = kTrue;
  HouseMenuOpen = 0;
}

}  // namespace

void EnterHouseDoor() {
  if (MissionRunning == kTrue && ScriptRunning == kTrue) return;
  // Runs before the early returns below, so outside a mission an exit code also resets
  // CurrentHouse to -1.
  if (MissionRunning == 0) CurrentHouse = HeldLeaderHouse >= 0 && HeldLeaderHouse < kHouses ? HeldLeaderHouse : -1;
  if (MissionRunning == kTrue && Objective == ObjectiveReturn && HeldLeaderHouse == MissionHouse) {
    CurrentStage = plat::S16(CurrentStage + 1);
    StoryCalls.advanceMissionStage(CurrentStage, 0);
    ScriptDelay = 5;
    return;
  }
  if (HeldLeaderHouse == -1) return;
  // Codes from 100 up are exits: 103 is exit 3. They must be taken out before the range check
  // below, which returns on codes that are not houses.
  if (HeldLeaderHouse >= 100) {
    LeaveSector(plat::S16(HeldLeaderHouse - 100));
    return;
  }
  if (HeldLeaderHouse < 0 || HeldLeaderHouse >= kHouses) return;
  const auto h = static_cast<size_t>(HeldLeaderHouse);
  // The menu starts on row 1 of the main list. This comes before the events below because they may
  // close it again.
  ScriptRunning = 0;
  ReturnToHouseMenu = 0;
  HouseMenuOpen = kTrue;
  HouseMenuState = 0;
  HouseMenuChoice = 1;
  SiteState[0] = 2;
  if (LeaderAccessory[h][2] == 33 && SomebodyHurt()) GypsyHealer();
  if (HouseControl[h] == 2) {
    // Moving from 2 to 3 hands the supply out once; later visits skip this until HouseControl is 2
    // again.
    HouseControl[h] = 3;
    StoryCalls.addInventoryItem(ItemStimulyte);
    Say("say/-2/Here's a fresh batch of stimulyte, boss.");
    ReturnToHouseMenu = kTrue;
    HouseMenuOpen = 0;
  }
  if (JobActive == kTrue && HeldLeaderHouse == JobTarget) StoryCalls.completeJob();
}
