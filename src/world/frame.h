// The street-view frame.
#pragma once
#include <cstdint>

// One frame of the street view: its world state first, then the drawing passes.
void DrawWorldFrame();
// The world state the street view advances every frame, also in catch-up frames: the view
// matrix, the persistent world's upkeep (needs, C4 marks, the bike, the day clock, night and
// flicker), weather and light, water and tile flicker, the ghost vision's sound, the music,
// the cheat view's strip, the camera, the visible range and the wall fades. DrawWorldFrame runs
// it before it draws anything.
void UpdateWorldFrameState();
