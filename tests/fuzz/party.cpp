// The party file as the game reads it (with the key sector, which has no map file, and the
// additions file): a refused file changes nothing, and saving what was loaded is a fixed point.
#include "../fixtures/save_state.h"
#include "fuzz.h"
#include "play/state.h"
#include "terminal/accounts.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {
constexpr int kKeySector = 5;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder("party");
  ScreenMode = ScreenModeGame;
  AccountSlot = 3;
  MapStyle = MapStyleSurface;
  fuzz::Check(SaveAdd(), "the additions file was not written");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CurrentSector = kKeySector;
  MapStyle = MapStyleSurface;
  const std::string before = PartyDump();
  fuzz::Put("saves/PARTY3.ONN", fuzz::Text(data, size));
  if (!LoadParty()) {
    fuzz::Check(PartyDump() == before, "a refused party changed the game");
    return 0;
  }
  MapStyle = MapStyleSurface;
  fuzz::Check(SaveParty(), "a loaded party could not be saved");
  const std::string first = fuzz::Get("saves/PARTY3.ONN");
  CurrentSector = kKeySector;
  fuzz::Check(LoadParty(), "a saved party does not load");
  MapStyle = MapStyleSurface;
  fuzz::Check(SaveParty(), "a loaded party could not be saved again");
  fuzz::Check(fuzz::Get("saves/PARTY3.ONN") == first, "saving what was loaded is no fixed point");
  return 0;
}
