// Actors and combat: the services other subsystems call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The smooth fade of the combat rules: cos((d - a) / (b - a) * 1.57) for d up to b, 1 at d = a
// falling to 0 at d = b; 0 when b is 0, b equals a or d lies past b.
double Falloff(int16_t a, int16_t b, int16_t d);

// ---- NPC table and spawning ------------------------------------------------------------------
// Fills an NPC slot with a new actor of the kind (or alias) at (x, y). slotHint n in 1..64 puts
// it into slot n - 1 once a free slot exists; entry > 0 makes it leap in (1 facing 90 degrees,
// any other value 0). Returns the slot filled, or -1 when nothing was spawned.
int16_t SpawnNpc(int16_t x, int16_t y, int16_t kind, int16_t slotHint, int16_t entry);

// ---- Special kinds ---------------------------------------------------------------------------
// The biter drags NPCs near it to itself and devours them.
void DevourNearby(int16_t slot);

// Draws a person's layered figure: who 0 the player. With screenX and screenY both above 0 the
// figure stands at that screen point instead of its place on the map; marker -1 adds a marker.
void DrawHuman(int16_t who, int16_t screenX, int16_t screenY, int16_t marker);
