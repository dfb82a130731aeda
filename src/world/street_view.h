// The drawing of the street view: the cells with their objects, walls, doors and roof rims,
// the flat passes of the ground and the weather, and the screen-wide effects. DrawWorldFrame
// (world/frame.h) runs them in the frame's order; each also runs in catch-up frames, where the
// drawing primitives do nothing and only the state the passes keep moves on.
#pragma once
#include <cstdint>

// The screen pixel of a world point through the street view's projection, in 16 bits.
struct ScreenPt {
  int16_t x, y;
};
ScreenPt ScreenPointOf(int32_t x, int32_t y);

// Everything standing on one cell: its object sprite, the walls on its south and east edges
// with their doorways and doors, and the lit rim of its roof; it also swings the cell's door on
// by one step.
void DrawMapCell(int16_t x, int16_t y);

// The flat passes of the frame; inside is the frame's flag (CurrentArea > 0).
void DrawFloorPass(bool inside);
void DrawScorchMarks();
void DrawLyingCorpses();
void DrawRainSplashes();
void DrawFog(bool inside);
void DrawRainStreaks();
// The 25 world rows, each an x-sorted mix of cells, actors and effects.
void DrawDepthPass();

// Screen-wide effects.
void DrawSunRays();
void DrawStimulyteTint();
void CaptureMirrorTexture();
// The hurt, heal and ghost flashes, with their counting down.
void DrawScreenFlashes();

// The strategic city map, drawn over everything while CityMapOpen is -1.
void DrawCityMap();
