// The isometric projection of the street view: world pixels to view coordinates and back.
// Results pass through ProjX/ProjY and UnprojX/UnprojY (world/state.h); read them right after
// the call.
#pragma once
#include <cstdint>

// Plain projection scaled by Zoom: writes ProjX, ProjY.
void IsoProject(int32_t x, int32_t y);
// The two halves of IsoProject, touching nothing.
int32_t IsoX(int32_t x, int32_t y);
int32_t IsoY(int32_t x, int32_t y);
// Inverse of the plain projection at zoom 1: writes world pixels into UnprojX, UnprojY.
void IsoUnproject(int32_t sx, int32_t sy);
// The projection every drawing of the street view uses: turned by the view angle about the
// point under the screen centre, with the ghost wobble, the arcade hill and the band clamp.
// Catch-up frames project the same way: the screen culling decides which draws (and so which
// random draws) run.
void ProjectToScreen(int32_t x, int32_t y);
// ViewMatrix from ViewAngle; the street-view frame renews it first thing every frame.
void UpdateViewMatrix();
