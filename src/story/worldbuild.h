// The persistent world of an account: three sectors with their landmarks, and the 32 houses of
// the city surface with their leaders.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Generates and writes the map file of each sector and, after the city surface, the additions
// file. firstOnly 0 builds sectors 0..2 with progress lines on the terminal, -1 only the city
// surface silently, any other value sectors 0..2 silently. False when a file could not be
// written (the failure is on the console); the build still runs to its end.
bool BuildWorld(int16_t firstOnly);

// One sector's landmarks on the map in the tables: headquarters, sources, exits, the houses of
// the city surface (sector 0) with their leaders, and the city's balance of five houses a side.
// rebels and swat count the armed houses so far (sectors 1 and 2 start from the city's). `say`
// gets the progress lines.
void SetUpSector(int16_t sector, int& rebels, int& swat, const std::function<void(const std::string&)>& say);
