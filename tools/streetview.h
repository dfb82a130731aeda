// Seeded street views for looking at and for timing: a generated map of a style, the player set
// down where the view is densest, and the street-view frame drawn over the real pictures.
#pragma once
#include <cstdint>
#include <string>

namespace streetview {

// Loads the fixed sheets the street view reads (effects, the blitted pieces, the automap) from
// the program folder's gfx. False (with the reason) when the pictures are missing.
bool LoadPictures(std::string* error);

// A generated map of a style (0..4), seeded; openWorld -1 makes a sector of the persistent
// world. The scene set of the style is loaded.
void MakeMap(int16_t style, uint64_t seed, int16_t openWorld);

// Puts the player outdoors (or in the tunnels) where the most walls, objects and roofs stand
// within the view, facing south-east.
void PlaceAtDensestView();
// Puts the player inside the first building of a kind (0 house, 4 store, ...); false when the
// map has none.
bool PlaceInsideBuilding(int16_t kind);
// Puts the player in the street a few cells south of the first entrance, facing it; returns
// the entrance cell through x, y.
bool PlaceBeforeDoor(int16_t* x, int16_t* y);

// Runs frames as the game frame would (the frame counter, the view angle), catch-up frames
// first so the camera settles, then one drawn frame into the back buffer.
void Settle(int catchUpFrames);
void DrawOneFrame();

// Lays every object, floor tile, wall (both faces) and door of the loaded scene set out on a
// cleared map of the style, and writes a mosaic of views over it to a PNG.
bool WriteCatalogue(int16_t style, const std::string& path, std::string* error);

}  // namespace streetview
