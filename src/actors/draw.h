// The actors' drawing: the dispatch by kind, the zombies, the layered humans, the body layers
// and the small routines around them. Drawing carries rules (sounds, effects, a few writes to
// the drawn actor's data) that run in every frame the actor is drawn, catch-up frames included.
#pragma once
#include <array>
#include <cstdint>

// ---- Dispatch and zombies ------------------------------------------------------------------
// Draws NPC slot 0..63 as the street view shows it; other slots draw nothing.
void DrawActor(int16_t slot);
// The fire on a burning actor at its anchor; a lying one burns along its body (direction g).
void DrawBurning(int16_t sx, int16_t sy, bool lying, int16_t g, int16_t burn);
// The facing column 0..7 of an angle in degrees.
int16_t FacingOctant(int32_t angle);
// One 32 by 32 cell of the zombie sheets with its top left at (x, y).
void DrawZombieLegs(int16_t x, int16_t y, int16_t frame, int16_t facing);
void DrawZombieTorso(int16_t x, int16_t y, int16_t frame, int16_t facing);
void DrawZombieHead(int16_t x, int16_t y, int16_t frame, int16_t facing);
// One 48 by 48 cell of the boss's sheets (loaded first when needed).
void DrawBigLegs(int16_t x, int16_t y, int16_t column, int16_t row);
void DrawBigTorso(int16_t x, int16_t y, int16_t column, int16_t row);
void DrawBigTorsoArms(int16_t x, int16_t y, int16_t column, int16_t row);
// One 64 by 64 cell of the misc sheet (the shopping cart); flag 1 draws it 4 pixels lower.
void DrawMiscCell64(int16_t x, int16_t y, int16_t index, int16_t flag);

// ---- Layered humans ------------------------------------------------------------------------
// Who is being drawn: -1 the player, an NPC slot, or 100 + m for party slot m (-2 a private
// figure record); the held-weapon drawer reads it.
inline int16_t DrawnActor = 0;

// A figure the drawer can show without borrowing an NPC slot: the fields an NPC record has.
struct FigureRecord {
  int16_t x = 0, y = 0, angle = 0, state = 0, timer = 0, weapon = -1;
  int16_t legsLook = 0, torsoLook = 0, headLook = 0;
  std::array<int16_t, 4> accessory{};
  int16_t kind = 2, mode = 0, burn = 0;
};
// Draws a private figure as an NPC of its kind would be drawn (sounds at its place, no table
// written). screenX, screenY and marker as for DrawHuman; who 64 draws it as the street's stage
// person, the code of NPC slot 63 with that slot counted inactive.
void DrawFigure(FigureRecord& figure, int16_t screenX, int16_t screenY, int16_t marker,
                int16_t who = -2);

// ---- Body layers ---------------------------------------------------------------------------
// Cells with the legs cell's top left at (x, y): the legs; a torso-sheet cell at y - 26 with the
// held weapon (-1 none; firing -1 in the frame of a shot); the head with its five accessories
// at y - 56.
void DrawLegs(int16_t x, int16_t y, int16_t frame, int16_t facing);
void DrawTorso(int16_t x, int16_t y, int16_t frame, int16_t facing, int16_t weapon, int16_t firing);
void DrawHeldWeapon(int16_t x, int16_t y, int16_t frame, int16_t weapon, int16_t facing,
                    int16_t& firing);
void DrawHead(int16_t x, int16_t y, int16_t frame, int16_t facing, int16_t acc1, int16_t acc2,
              int16_t acc3, int16_t acc4, int16_t acc5);

// ---- Light, footsteps, glows ---------------------------------------------------------------
// The street view's entry for the local player: the flashlight cone, then the player.
void DrawPlayerWithLight();
// The player's footstep: a quiet step of slightly varying pitch.
void PlayFootstep();
// Two counter-rotating glows of the effects sheet laid flat on the ground round (x, y); the
// angle argument is a timer (10 degrees a unit); radius is written back times 1.5.
void DrawRotatedQuad(int16_t x, int16_t y, int16_t angle, float red, float green, float blue,
                     int16_t& radius);
void DrawRotatedQuad(int16_t x, int16_t y, int16_t angle, float red, float green, float blue,
                     int radius);

// ---- The special kinds' drawers (their own routines) --------------------------------------
void DrawDog(int16_t slot, int16_t sx, int16_t sy, int16_t facing);
void DrawBodyCreature(int16_t slot, int16_t sx, int16_t sy, int16_t facing);
void DrawBiter(int16_t slot, int16_t sx, int16_t sy, int16_t facing);
void DrawBanshee(int16_t slot, int16_t sx, int16_t sy, int16_t facing);
void DrawBansheeAnchor(int16_t slot, int16_t sx, int16_t sy);
void DrawBoss(int16_t slot);
// The ring of 32 small dogs round a variant-4 boss: back 0 the half behind it, else the front.
void DrawBossRing(int16_t slot, int16_t back);
void DrawCarl(int16_t slot, int16_t sx, int16_t sy, int16_t facing);
void DrawPlayerOnBike();
void PossessNearestHuman();
