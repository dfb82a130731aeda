// The sector map file as the game reads it (a whole map a run): a refused file changes
// nothing, and saving what was loaded is a fixed point.
#include "../fixtures/save_state.h"
#include "fuzz.h"
#include "map_state.h"
#include "play/state.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/map_check.h"
#include "world/state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder("map_file");
  AccountSlot = 3;
  ScreenMode = ScreenModeGame;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CurrentSector = 0;
  fuzz::MapCopy& live = fuzz::Base();
  live.Take();
  const std::string houses = HouseDump();
  fuzz::Put("saves/MAP30.DMD", fuzz::Text(data, size));
  if (!LoadMap()) {
    fuzz::Check(live.Live() && HouseDump() == houses, "a refused map file changed the game");
    return 0;
  }
  fuzz::Check(ValidateMap().empty(), "a loaded map fails the map checks");
  fuzz::Check(SaveSectorMap(0), "a loaded map could not be saved");
  const std::string first = fuzz::Get("saves/MAP30.DMD");
  fuzz::Check(LoadMap(), "a saved map does not load");
  fuzz::Check(SaveSectorMap(0), "a loaded map could not be saved again");
  fuzz::Check(fuzz::Get("saves/MAP30.DMD") == first, "saving what was loaded is no fixed point");
  return 0;
}
