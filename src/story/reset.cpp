#include "story/reset.h"

#include "play/state.h"
#include "story/state.h"

// A new map starts with no house menu to return to, no siege under way and no charge placed:
// the old map's walls those charges sat on are gone.
void ResetStoryMapState() {
  ReturnToHouseMenu = 0;
  SiegeCount = 0;
  C4Placed.fill(0);
}
