// The map generators: city streets (surface, sewers, x-style), tunnels (compound, m-style) and
// the key sector. Every draw goes through plat::Rnd in a fixed order, so a seed decides a map.
#pragma once
#include <cstdint>
#include <string>

#include "world/state.h"

// Builds a new map in the current MapStyle. mission > 0 starts that list mission, 0 the
// account's next one; randomMission -1 rolls the options instead; openWorld non-zero makes a
// sector of the persistent world; arcade -1 marks an arcade map; keepStyle 0 loads the scene
// graphics first.
void GenerateMap(int16_t mission, int16_t mode, int16_t randomMission, int16_t openWorld, int16_t arcade,
                 int16_t keepStyle);

// Street-generator pieces. The road passes return the last width drawn, from which the
// east-west pass starts.
int DrawNorthSouthRoads();
void DrawEastWestRoads(int width);
// Turns every piece of block land into a block with its lots and building (never beyond the
// building cap; such blocks stay verge).
void BuildBlocks(int extent);
CellRect FindBlockRect(int x, int y);
void RefineBlocks();
void MergeSmallBlocks();
void CutAlleys();

// Turns a cell rectangle into building (or tunnel room) number n; tall is -1 when the rectangle
// is not wider than tall. Leaves the chosen kind in NewBuildingKind.
void BuildBuilding(int left, int top, int right, int bottom, int n, int16_t tall);
// Plain wall codes on door cells, once a city map is complete.
void FixDoorWalls();

// Tunnel maps (MapStyle 2 and 4).
void GenerateTunnelMap(int16_t openWorld);
// Grows a rectangle of cells without a layer-1 floor around (x, y); clamps x and y to 1..254.
CellRect FindEmptyRect(int& x, int& y);

// The key sector: a chain of 9 by 9 blocks with locked doors and key buildings. Writes the
// block grid to log.dat in the program folder.
void GenerateKeySector();
// The block grid of the last key sector (slots 0..25 on both axes; 0 none, else leg value).
extern int16_t KeyBlockGrid[26][26];
// The text of log.dat for the current KeyBlockGrid.
std::string CityLogText();
