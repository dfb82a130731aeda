// Checks of a map's tables against the rules every map keeps. Each returns the problems found
// (empty when none), capped so that a badly broken map gives a short list.
#pragma once
#include <string>
#include <vector>

// What any map must satisfy before the game may use it, whoever made it (generator, map file,
// network): codes in their ranges, building rectangles inside the grid and holding their
// cells, entrances and sites naming existing buildings, site fields in range, floors only in
// areas.
std::vector<std::string> ValidateMap();

// The kinds of generated map, for the stricter checks of what a generator leaves behind.
enum class GeneratedKind { City, Tunnel, KeySector };
// ValidateMap plus the generator's own invariants: buildings' roofs and outdoor ground, door
// cells and their building's main door, free cells around city doors, the building cap.
std::vector<std::string> CheckGeneratedMap(GeneratedKind kind);
