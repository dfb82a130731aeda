// The strategic city map (DrawCityMap itself is in world/street_view.h, with the frame's other
// passes): its projection and what it shows, for the map and for the harness.
#pragma once
#include <cstdint>
#include <string>

// Cell (x, y) onto the map's diamond: writes ProjX, ProjY. (0, 0) is the top corner (320, 80),
// (256, 256) the bottom corner (320, 400).
void ProjectCityMap(int16_t x, int16_t y);

// Whether an area id names a building the map can outline, and a value a house index.
bool CityMapArea(int32_t areaId);
bool CityMapHouse(int32_t h);
// The objective line of a running mission ("" for none) and the area it outlines (-1 none).
std::string CityMapObjectiveText();
int32_t CityMapObjectiveArea();
// The house figures and exit outlines the map draws now.
int CityMapHousesShown();
int CityMapExitsShown();
// Registers "dump citymap" with the script harness.
void RegisterWorldScriptVerbs();
