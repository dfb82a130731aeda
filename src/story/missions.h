// Mission set-up and area entry, as the map generators call them.
#pragma once
#include <cstdint>

#include "story/say.h"

// Starts mission number index of a list (mode -1: the network list).
void StartMission(int16_t index, int16_t mode);
// Rolls the options of a game without a mission file.
void RollRandomMissionFlags();
// Lays the mission route's sites once the map's own sites exist.
void PlaceMissionSites();
// Runs the entry handling of the area the player is in.
void EnterArea(int16_t previousArea, int16_t quotasOnly);
// The bookkeeping of a killed NPC whose body is released: frees the slot (not on a network
// client), scores arcade kills and advances kill and boss objectives.
void OnZombieKilled(int16_t slot);
// Draws the key points of the mission stages onto the automap picture.
void DrawStageMarkers();
// Enters mission stage `stage` (a number past the last completes the mission); remote 0 for a
// stage reached on this machine.
void AdvanceMissionStage(int16_t stage, int16_t remote);
// The door events of the building the player is in (healing camp, deliveries, job arrival,
// leaving the mission area).
void EnterHouseDoor();
// One frame of a running building siege.
void UpdateSiege();
// The key sector's objective and reward buildings.
void UpdateBuildingObjectives();
// Four faction soldiers into the building the player entered.
void SpawnGuardSquad();
// One frame of the in-building menu.
void RunHouseMenu();
// The window of the items just found, while FoundItemsTimer > 0.
void DrawFoundItemsPopup();
