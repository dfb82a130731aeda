// The additions file as the game reads it on a generated city: a refused file changes
// nothing; a loaded one leaves a map that passes the map checks again (its rubble included),
// and saving what was loaded is a fixed point.
#include "../fixtures/save_state.h"
#include "fuzz.h"
#include "map_state.h"
#include "platform/rt.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/map_check.h"
#include "world/state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder("additions");
  AccountSlot = 3;
  plat::SeedRnd(23);
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, -1, 0, -1);
  MapStyle = MapStyleSurface;
  fuzz::Check(ValidateMap().empty(), "the generated city fails the checks");
  fuzz::Base().Take();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MapCopy& base = fuzz::Base();
  // Below the surface nothing is razed: the file is only read, applied and saved again. One
  // input in eight (as its last byte says) is loaded on the city, whose rubble is then checked
  // with the whole map.
  const bool onCity = size > 0 && data[size - 1] % 8 == 0;
  MapStyle = onCity ? MapStyleSurface : MapStyleSewers;
  const std::string before = HouseDump();
  fuzz::Put("saves/ADD3.DMD", fuzz::Text(data, size));
  if (!LoadAdditions()) {
    fuzz::Check(HouseDump() == before, "refused additions changed the houses");
    if (onCity) fuzz::Check(base.Live(), "refused additions changed the map");
    return 0;
  }
  if (onCity) {
    const std::vector<std::string> problems = ValidateMap();
    if (!problems.empty()) std::fprintf(stderr, "%s\n", problems.front().c_str());
    fuzz::Check(problems.empty(), "the rubble of loaded additions fails the map checks");
  }
  // The additions file is written on the city surface only.
  MapStyle = MapStyleSurface;
  fuzz::Check(SaveAdd(), "loaded additions could not be saved");
  const std::string first = fuzz::Get("saves/ADD3.DMD");
  MapStyle = onCity ? MapStyleSurface : MapStyleSewers;
  fuzz::Check(LoadAdditions(), "saved additions do not load");
  MapStyle = MapStyleSurface;
  fuzz::Check(SaveAdd(), "loaded additions could not be saved again");
  fuzz::Check(fuzz::Get("saves/ADD3.DMD") == first, "saving what was loaded is no fixed point");
  if (onCity) base.Put();
  MapStyle = base.mapStyle;
  return 0;
}
