// PLACEHOLDER: entry points the map generators call before the mission code exists.
// Replace with the real routines; nothing here may stay once they land.
#include "story/missions.h"

void StartMission(int16_t /*index*/, int16_t /*mode*/) {}
void RollRandomMissionFlags() {}
void PlaceMissionSites() {}
void EnterArea(int16_t /*previousArea*/, int16_t /*quotasOnly*/) {}
void DrawStageMarkers() {}
