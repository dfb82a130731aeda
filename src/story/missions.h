// Mission set-up and area entry, as the map generators call them.
#pragma once
#include <cstdint>

#include "story/say.h"

// Mode 0 loads the story mission of the account; otherwise mission number index of a list
// (mode -1 the network list, else the standard list) with its weapons, options and 32 stage
// records, without entering a stage. False when no mission was loaded ("Load Mission failed."
// on the console for a file that cannot be read).
bool StartMission(int16_t index, int16_t mode);
// Fills MissionFileList and NameList from a mission list (list -1 the network list, else the
// standard list); a missing list leaves one empty entry.
void LoadMissionList(int16_t list);
// Faction -1 loads the faction mission of CurrentHouse, else the story mission of Episode and
// Progress(0), and enters stage 0. False (and nothing changed) when the file cannot be used.
bool LoadStoryMission(int16_t faction);
// The street population of stage n from its own quota fields.
void SetStageQuotas(int16_t n);
// Puts the destination marker on the building of a building objective.
void ShowDestinationMarker();
// Rolls the options of a game without a mission file.
void RollRandomMissionFlags();
// Lays the mission route's sites once the map's own sites exist.
void PlaceMissionSites();
// Registers "dump mission FILE" and the test helper "dump kill".
void RegisterMissionScriptVerbs();
// Legs of the last route that ran out of draws and took a stage's start building again.
int RouteLegsForced();
// Leaves a route building, an exit ladder's or a trap door's building only its own site.
void DropRouteSiteNeighbours();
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
