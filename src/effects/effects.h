// Effects: the pool and its services that other subsystems call.
#pragma once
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

// ---- Actors' bodies and the street ---------------------------------------------------------
// NPC slot i bursts (gore, area damage) and its slot becomes inactive.
void ExplodeActor(int16_t i);
// Restarts the shared debris pieces of broken glass.
void SpawnDebrisBurst();
// Places the players of a networked game into NPC slots 0..3.
void SyncPlayerProxies();
// One frame of every live effect.
void UpdateEffects();
