// Effects: the pool and its services that other subsystems call.
#pragma once
#include <array>
#include <cstdint>

// ---- The pool ----------------------------------------------------------------------------
// Adds one effect: position, height, speed, vertical speed (p6), kind, life (0 or less: the
// kind's default), the per-kind value p9, and force (-1: also while the HUD slides, and it may
// take a blood slot when none is free). Nothing while the city map is open; lost when the pool
// is full. The only way any subsystem adds an effect.
void SpawnEffect(int16_t x, int16_t y, int16_t height, int16_t vx, int16_t vy, int16_t p6,
                 int16_t kind, int16_t life, int16_t p9, int16_t force);
// Empties the pool to the single free slot 0.
void ResetEffectPool();

// ---- Tracers and scorch marks ------------------------------------------------------------
// Stores a tracer line in the first free slot of the tracer pool; nothing when all 64 are busy.
void AddTracer(int16_t life, int16_t x, int16_t y, int16_t dx, int16_t dy);
// Adds a stain in the lowest free entry (96 frames, a random variant); dropped when all are live.
void AddScorchMark(int16_t x, int16_t y);
// Ages every live stain by one frame.
void AgeScorchMarks();

// ---- The frame step ----------------------------------------------------------------------
// Advances the whole pool by one game frame (catch-up frames too).
void UpdateEffects();
// The kind rules of the frame step for slot i, run after its ageing and move; (oldX, oldY) is
// where it stood before the move.
void UpdateProjectileEffect(int16_t i, int16_t oldX, int16_t oldY);
void UpdatePickupEffect(int16_t i, int16_t oldX, int16_t oldY);
void UpdateCreatureEffect(int16_t i, int16_t oldX, int16_t oldY);
// Clears the marks of the network marker posts that have acted this frame.
void ResetMarkerSeen();

// ---- Explosions and hits -----------------------------------------------------------------
// An explosion at a world point. primary -1: a full blast (sets off delivery trucks within
// 200 px); hurtsPlayer -1: it hurts the player within 200 px and leaves only the blast flash.
void DetonateExplosive(int16_t x, int16_t y, int16_t primary, int16_t hurtsPlayer);
// NPC slot 0..63 bursts in gore and hurts whoever stands within 100 px in the open.
void ExplodeActor(int16_t slot);
// Projectile slot i against the NPCs within 24 px; -1 when one was touched.
int16_t ProjectileHitsNpcs(int16_t i);
// Hostile projectile slot i against human NPCs, the party and the player; -1 on a touch.
int16_t ProjectileHitsHumans(int16_t i);
// An electric discharge from a point leaping from NPC to NPC; strong is in and out.
void SpawnChainLightning(int16_t x, int16_t y, int16_t& strong);
// In a network game: the players stand in NPC slots 0..3 for every hit test.
void SyncPlayerProxies();
// Restarts the shared debris pieces of a breached door or window.
void SpawnDebrisBurst();

// ---- Drawing ------------------------------------------------------------------------------
// Draws pool slot i in the street view by its kind, and runs what the kind does while drawn
// (also in catch-up frames). Nothing outside 1..16383 or outside the player's area.
void DrawEffect(int16_t i);
// The sentry gun of slot i: sweeps, aims, fires, draws its turret and wears out.
void DrawSentryGun(int16_t i);
// Moves and draws the shared door debris at a ground point, brightness the effect's life.
void DrawDebrisBurst(int16_t sx, int16_t sy, int16_t brightness);
// One frame of splinter k's flight and landing, and its four screen corners around (sx, sy).
struct DebrisCorner {
  int16_t x, y;
};
void MoveDebrisPiece(int k);
std::array<DebrisCorner, 4> DebrisCorners(int k, int16_t sx, int16_t sy);
// The sentry gun's facing octant 0..7 of a direction in degrees.
int16_t SentryOctant(double degrees);

// ---- Drawing helpers ---------------------------------------------------------------------
// Ages and draws the tracer pool, once per frame.
void UpdateTracers();
// Draws a blood drop, splat drop, fading drop or wall spark (kinds 1, 2, 13, 27); caps the
// drops' life and leaves the splat drop's stain.
void DrawSmallParticle(int16_t i);
// A burst of glowing squares at a screen point: strength below 0 draws nothing, below 15
// shrinks them; few 0 draws 17, any other value 5.
void DrawFlashGlow(int16_t x, int16_t y, int16_t strength, int16_t few);
// The column of rising glows over a burning spot of the given age.
void DrawFlameColumn(int16_t x, int16_t y, int16_t age);
