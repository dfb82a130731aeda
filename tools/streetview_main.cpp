// dredmoor-streetview <folder>: seeded maps of every style drawn by the street view over the real
// pictures, written as PNGs into the folder: the city by day, at night in the rain, at dusk in
// the fog and at sunrise, the sewers by day and night, the compound, the second complex, the
// burnt city, a house by day, a store at night, a swinging door, the ghost vision, and one
// catalogue per scene set.
#include <cstdio>
#include <string>

#include "actors/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/state.h"
#include "streetview.h"
#include "world/state.h"

namespace {

std::string g_dir;
int g_failed = 0;

void Shot(const std::string& name) {
  std::string err;
  if (!plat::SavePng(g_dir + "/" + name + ".png", plat::BackBuffer().Pixels(), plat::kFrameWidth, plat::kFrameHeight,
                     &err)) {
    std::fprintf(stderr, "streetview: %s\n", err.c_str());
    ++g_failed;
    return;
  }
  std::printf("%s.png\n", name.c_str());
}

// A city sector of the persistent world at a time of day, weather set as its spells would.
void City(const std::string& name, int16_t clock, bool rain, bool fog) {
  streetview::MakeMap(MapStyleSurface, 1201, -1);
  streetview::PlaceAtDensestView();
  Clock = clock;
  RainTimer = 0;
  FogTimer = fog ? 400 : 0;
  BlackoutTimer = 0;
  Rain = rain ? plat::kTrue : 0;
  // The splashes of an earlier shower would keep the sun rays waiting.
  for (int k = 0; k < kRainSplashes; ++k) RainSplashX[k] = RainSplashY[k] = 0;
  streetview::Settle(40);
  Clock = clock;
  Rain = rain ? plat::kTrue : 0;
  for (int i = 0; i < 3; ++i) streetview::DrawOneFrame();
  Shot(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
    return 2;
  }
  g_dir = argv[1];
  std::string err;
  if (!streetview::LoadPictures(&err)) {
    std::fprintf(stderr, "streetview: %s\n", err.c_str());
    return 1;
  }
  City("city-day", 3011, false, false);
  City("city-night-rain", 1011, true, false);
  City("city-dusk-fog", 4861, false, true);
  City("city-sunrise", 2101, false, false);

  streetview::MakeMap(MapStyleSewers, 1202, -1);
  streetview::PlaceAtDensestView();
  streetview::Settle(40);
  streetview::DrawOneFrame();
  Shot("sewer");
  streetview::MakeMap(MapStyleSewers, 1202, 0);
  streetview::PlaceAtDensestView();
  IsNight = plat::kTrue;
  streetview::Settle(40);
  streetview::DrawOneFrame();
  Shot("sewer-night");
  IsNight = 0;

  streetview::MakeMap(MapStyleCompound, 1203, -1);
  streetview::PlaceAtDensestView();
  streetview::Settle(40);
  streetview::DrawOneFrame();
  Shot("compound");
  streetview::MakeMap(MapStyleM, 1204, -1);
  streetview::PlaceAtDensestView();
  streetview::Settle(40);
  streetview::DrawOneFrame();
  Shot("m-style");
  streetview::MakeMap(MapStyleX, 1205, -1);
  streetview::PlaceAtDensestView();
  streetview::Settle(40);
  streetview::DrawOneFrame();
  Shot("x-style");

  streetview::MakeMap(MapStyleSurface, 1206, -1);
  Clock = 3011;
  if (streetview::PlaceInsideBuilding(BuildingHouse)) {
    streetview::Settle(40);
    streetview::DrawOneFrame();
    Shot("house-day");
  }
  streetview::MakeMap(MapStyleSurface, 1207, -1);
  Clock = 1011;
  IsNight = plat::kTrue;
  if (streetview::PlaceInsideBuilding(BuildingStore)) {
    streetview::Settle(40);
    IsNight = plat::kTrue;
    streetview::DrawOneFrame();
    Shot("store-night");
  }
  IsNight = 0;

  streetview::MakeMap(MapStyleSurface, 1208, -1);
  Clock = 3011;
  int16_t dx = 0, dy = 0;
  if (streetview::PlaceBeforeDoor(&dx, &dy)) {
    streetview::Settle(40);
    // Doors of the street at several points of their swing.
    DoorOpen(dx, dy) = 12;
    for (int y = dy - 8; y <= dy + 8; ++y)
      for (int x = dx - 8; x <= dx + 8; ++x)
        if (x > 0 && y > 0 && x < 255 && y < 255 && Entrance(x, y) != 0 && (x != dx || y != dy))
          DoorOpen(x, y) = static_cast<uint8_t>(4 + (x * 7 + y * 3) % 24);
    streetview::DrawOneFrame();
    Shot("door-swing");
  }

  streetview::MakeMap(MapStyleSurface, 1209, -1);
  streetview::PlaceAtDensestView();
  Clock = 3011;
  streetview::Settle(40);
  GhostTimer = 300;
  streetview::DrawOneFrame();
  Shot("ghost");
  GhostTimer = 0;

  const char* sets[5] = {"plain", "z", "c", "x", "m"};
  for (int16_t s = 0; s < 5; ++s) {
    const std::string name = std::string("catalogue-") + sets[s];
    if (!streetview::WriteCatalogue(s, g_dir + "/" + name + ".png", &err)) {
      std::fprintf(stderr, "streetview: %s\n", err.c_str());
      ++g_failed;
    } else {
      std::printf("%s.png\n", name.c_str());
    }
  }
  return g_failed ? 1 : 0;
}
