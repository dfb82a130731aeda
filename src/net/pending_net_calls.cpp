// PLACEHOLDER: the map download, the mission setup, the player and world states, the looks and
// the score link's replies, before they exist. Each records that it was called (tests read the
// counts); the real routines of the download, state and score-link code replace them, and this
// file goes when the last of them has landed.
#include "net/net.h"
#include "net/pending.h"

PendingNetCalls& PendingNet() {
  static PendingNetCalls calls;
  return calls;
}

void AnswerProgress(int16_t c, int16_t n) { PendingNet().answers.push_back({c, n}); }
void SendPlayerState() { ++PendingNet().playerStatesSent; }
void SendPlayerLooks() { ++PendingNet().looksSent; }
void ReceivePlayerState(int16_t c, const PlayerStateRecord& record) { PendingNet().playerStates.push_back({c, record}); }
void ReceiveMapChunk(const MapChunkRecord&) { ++PendingNet().records[NetMapChunk]; }
void ReceiveBuildingTable(const BuildingTableRecord&) { ++PendingNet().records[NetBuildingTable]; }
void ReceiveBuildingRects(const BuildingRectsRecord&) { ++PendingNet().records[NetBuildingRects]; }
void ReceiveMissionSetup(const MissionSetupRecord&) { ++PendingNet().records[NetMissionSetup]; }
void ReceiveWorldState(const WorldStateRecord&) { ++PendingNet().records[NetWorldState]; }
void ReceivePlayerLooks(const PlayerLooksRecord&) { ++PendingNet().records[NetPlayerLooks]; }
void ReceiveScoreCommand(const std::string& text) { PendingNet().scoreCommands.push_back(text); }
