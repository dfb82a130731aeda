// Actors and combat: the services other subsystems call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "actors/combat.h"

// ---- NPC table and spawning ------------------------------------------------------------------
// Fills an NPC slot with a new actor of the kind (or alias) at (x, y). slotHint n in 1..64 puts
// it into slot n - 1 once a free slot exists; entry > 0 makes it leap in (1 facing 90 degrees,
// any other value 0). Returns the slot filled, or -1 when nothing was spawned.
int16_t SpawnNpc(int16_t x, int16_t y, int16_t kind, int16_t slotHint, int16_t entry);

// ---- Street population -----------------------------------------------------------------------
// pass 0: the zombie side (also re-rolls WorldCounter); pass -1: the humans. wave -1: halved
// quotas in front of the player; wave 0: the normal refill beyond 400 pixels.
void RespawnNpc(int16_t pass, int16_t wave);
// The network host's top-up: at most one NPC per call.
void SpawnQuotaNpc();
// -1 when the slot is at least 600 pixels from every player and is not the boss.
int16_t IsFarFromPlayers(int16_t slot);
// 0 the local player, or n for party slot n of connected client n - 1, chosen uniformly.
int16_t PickReferencePlayer();

// ---- Street events ---------------------------------------------------------------------------
void RunAmbientEvents(int16_t summonSwat);
void SpawnDelivery();
void UpdateDoorBreach();
// -1 a SWAT officer, 0 a rebel, into slot 59.
void SpawnEscort(int16_t swat);
void PlaceFormationPoints();

// ---- Line of fire and positional sound -------------------------------------------------------
// -1 when the line is clear, 0 when blocked. quiet -1: nothing drawn, damaged or heard, and
// entrance walls do not block the steps; trail -1: trail marks; solidBlocks -1: object boxes block.
int16_t TraceShot(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t quiet, int16_t trail,
                  int16_t solidBlocks);
// Volume (hundredths of a decibel) and pan of a sound at a world point, relative to the player.
int32_t SoundVolumeAt(int16_t x, int16_t y);
int32_t SoundPanAt(int16_t x, int16_t y);
// The same volume law for a distance already rounded.
int32_t VolumeForDistance(int32_t d);

// ---- Targets and the NPC update --------------------------------------------------------------
void ChooseNpcTargets();
void KillSurplusBanshees();
int16_t AnyBansheeAttacking();
void UpdateNpcs();
// Turns an NPC infected (nothing on a network client or for a slot outside 0..63).
void InfectNpc(int16_t slot);

// The invariant checker of the NPC table: one text per violation ("slot 12: state 9").
std::vector<std::string> CheckNpcTables();

// ---- Special kinds ---------------------------------------------------------------------------
// The biter drags NPCs near it to itself and devours them.
void DevourNearby(int16_t slot);

// Draws a person's layered figure: who 0 the player. With screenX and screenY both above 0 the
// figure stands at that screen point instead of its place on the map; marker -1 adds a marker.
void DrawHuman(int16_t who, int16_t screenX, int16_t screenY, int16_t marker);
