// A world the world builder made under a fixed seed, for the city map's pictures and its
// benchmark: the account's three sectors written, the graphics loaded, a sector entered from
// its map file with the player at a cell and the camera on him.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "story/worldbuild.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/city_map.h"
#include "world/projection.h"
#include "actors/state.h"
#include "world/state.h"

namespace citymap_scene {

// A program folder of its own (the built pictures and sounds linked in), removed at the end.
struct Folder {
  std::filesystem::path dir;
  std::string old;
  explicit Folder(const std::string& tag) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("dm_citymap_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "saves");
    std::error_code ec;
    fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir / "gfx", ec);
    fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "sfx", dir / "sfx", ec);
    old = plat::ProgramDir();
    plat::SetProgramDir(dir.string());
  }
  ~Folder() {
    plat::SetProgramDir(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The world of account 1 under seed 4, and every sheet loaded.
inline bool BuildAndLoad() {
  AccountSlot = 1;
  setenv("DREDMOOR_SEED", "4", 1);
  plat::SeedRnd(4);
  bool ok = BuildWorld(1);
  LoadGraphics();
  return ok;
}

// The sector from its map file, the player at a cell, the camera on him, the map open.
inline bool Enter(int16_t sector, int cx, int cy) {
  CurrentSector = sector;
  if (!LoadMap()) return false;
  PlayerX = static_cast<int16_t>(cx * 64 + 32);
  PlayerY = static_cast<int16_t>(cy * 64 + 32);
  IsoProject(PlayerX, PlayerY);
  CameraX = ProjX - 320;
  CameraY = ProjY - 240;
  OpenWorld = plat::kTrue;
  CurrentArea = 0;
  CityMapOpen = plat::kTrue;
  return true;
}

// The city's economy as the pictures show it: two civilian houses owned (the second with
// supply due), standings 3 and -2, both bars, a day hour, no mission.
inline void OwnTwoHouses() {
  int owned = 0;
  for (size_t h = 0; h < kHouses && owned < 2; ++h)
    if (HouseFaction[h] == FactionCivilians && CityMapArea(HouseBuilding[h]))
      HouseControl[h] = static_cast<int16_t>(++owned);
  HousesOwnedCount = 2;
  PartyWeaponLevel = 3;
  PartySizeRating = 0.6f;
  SwatStanding = 3;
  RebelStanding = -2;
  SpawnQuota.Zombies = 60;
  SpawnQuota.Infected = 15;
  MissionRunning = JobActive = 0;
  Clock = 3000;
}

}  // namespace citymap_scene
