// The sector map files (MAP<slot><sector>.DMD: houses, landmarks, every cell and building of a
// sector) and the additions file (ADD<slot>.DMD: houses, bombed buildings, inventory).
//
// Every reader reads the whole file into a record of its own and checks it (with the world's
// map checks for the grids) before anything live changes: a missing, short or corrupt file
// gives a console line and leaves the game as it was.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "terminal/terminal.h"

// Game paths of the files of the logged-on account.
std::string MapGamePath(int slot, int sector);
std::string AdditionsGamePath(int slot);

// Writes the live map tables as the map file of `sector` (the world builder's writer), calling
// beforeColumn(x) before each cell column x is written. On a failed write: console lines and
// false.
bool SaveSectorMap(int16_t sector, const std::function<void(int)>& beforeColumn = nullptr);
// Builds the map of CurrentSector from its map file (the key sector 5 is generated instead),
// places the player at the resume point and loads the style's scene graphics. False (with a
// console line, nothing changed) when the file cannot be used.
bool LoadMap();
// Writes the additions file, only on the city surface (elsewhere it writes nothing and
// returns true).
bool SaveAdd();
// Reads the additions file: houses, bombed buildings (turned into rubble on the city surface)
// and the inventory. LoadAdd (terminal.h) is the same without the result.
bool LoadAdditions();

// The two steps of each reader, for callers that must read several files before they change
// anything. Read* returns nullptr after its console line.
struct SectorMapData;
struct AdditionsData;
struct SectorMapDataDeleter {
  void operator()(SectorMapData* d) const;
};
struct AdditionsDataDeleter {
  void operator()(AdditionsData* d) const;
};
using SectorMapPtr = std::unique_ptr<SectorMapData, SectorMapDataDeleter>;
using AdditionsPtr = std::unique_ptr<AdditionsData, AdditionsDataDeleter>;
SectorMapPtr ReadSectorMap(int16_t sector);
AdditionsPtr ReadAdditions();
// LoadMap from the reading on: sector 5 needs no data (pass nullptr).
void ApplySectorMap(const SectorMapData* data, int16_t sector);
void ApplyAdditions(const AdditionsData& data);

// The door tables from the entrances of the live map (a map file does not hold them): each
// building's main door is the entrance cell the generators chose last, on its east side before
// its south, west and north sides.
void RebuildDoors();

// Console lines of a failed save and of an unusable file.
void ReportWriteFailure(const std::string& reason);
void ReportUnusableFile(const std::string& gamePath, const std::string& reason);

// Checks of looks read from files against the body pages that exist.
bool ValidLegsLook(int v);
bool ValidTorsoLook(int v);
bool ValidHeadLook(int v);
bool ValidAccessory(int v);
