// The party file as the game reads it (with the key sector, which has no map file, and the
// additions file): a refused file changes nothing, and saving what was loaded is a fixed point.
#include "../fixtures/save_state.h"
#include "fuzz.h"
#include "play/state.h"
#include "shell/state.h"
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
  // Sector 0 has no map file here: the party file is read and checked whole, then the load
  // stops at the map. One input in 128 (as a hash of its bytes says) is also loaded in the key
  // sector, which builds a whole map, to see the loaded party saved again.
  CurrentSector = 0;
  MapStyle = MapStyleSurface;
  const std::string before = PartyDump();
  fuzz::Put("saves/PARTY3.ONN", fuzz::Text(data, size));
  fuzz::Check(!LoadParty(), "a party loaded without its sector's map");
  fuzz::Check(PartyDump() == before, "a refused party changed the game");
  const bool partyRead = ConsoleLines[0].rfind("Save file MAP30.DMD", 0) == 0;
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  if (!partyRead || hash % 128 != 0) return 0;
  CurrentSector = kKeySector;
  const bool loaded = LoadParty();
  if (!loaded) std::fprintf(stderr, "%s\n", ConsoleLines[0].c_str());
  fuzz::Check(loaded, "a party that passed its checks does not load");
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
