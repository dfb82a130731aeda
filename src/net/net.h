// Network play: the host and the client of a multiplayer game, their messages and commands.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "net/send.h"
#include "net/state.h"
#include "net/wire.h"

// ---- The session ------------------------------------------------------------------------------
// The application ids of the game's sessions and of the score server.
extern const plat::NetAppId kGameAppId;
extern const plat::NetAppId kScoreAppId;
// Starts hosting (host -1; hostName is then ignored) or joins the machine named hostName
// ("name", "address", optional ":port"). All feedback goes to the console.
void StartNetGame(int16_t host, const std::string& hostName);
// Nobody logged on, or a session or score link already open: says so and gives true.
bool SessionStartRefused();
// Opens the link to the score server, which takes UserName and Score and answers the list.
void ConnectScoreServer();
// The host's player-creation event: its own player first, then every seated client.
void OnPlayerCreated(int32_t playerId, const std::string& name);
// End hosting or the client connection; errors are ignored.
void StopServer();
void StopClient();
// What a client announced as its name, made safe for the console, the chat and the roster.
std::string CleanPlayerName(const std::string& announced, int c);

// ---- Messages ---------------------------------------------------------------------------------
// Every received message: by kind and by this machine's role.
void ReceiveMessage(int32_t sender, std::span<const uint8_t> message);
// The host relays a client's chat line to everybody; a client shows a chat line.
void RelayChat(int32_t sender, const std::string& line);
void ShowChat(const std::string& line);
// The text commands (kind 1) of a client on the host, and of the host (or the score server)
// on a client.
void ReceiveClientCommand(int32_t sender, const std::string& text);
void ReceiveHostCommand(const std::string& text);
// Counts one dropped message.
void CountNetDrop(NetDrop reason);

// ---- The tick ---------------------------------------------------------------------------------
// The per-frame work of a hosted or joined game.
void NetTick();
// Whether every counted player stands in the building of the current key point.
int16_t AllPlayersAtKeyPoint();
// The client's report of its looks and download progress.
std::string LongProgressReport();
// The harness verb "dump net FILE".
void RegisterNetScriptVerbs();

// ---- The records of the download, the state exchange and the score link ------------------------
// Host: the answer to a client's progress report n (nothing for n < 0).
void AnswerProgress(int16_t c, int16_t n);
// Client: its player state to the host. Host: every player's looks to all.
void SendPlayerState();
void SendPlayerLooks();
// Host: a client's player state, already checked (its slot is c, the sender's).
void ReceivePlayerState(int16_t c, const PlayerStateRecord& record);
// Client: the host's records, checked for their size.
void ReceiveMapChunk(const MapChunkRecord& record);
void ReceiveBuildingTable(const BuildingTableRecord& record);
void ReceiveBuildingRects(const BuildingRectsRecord& record);
void ReceiveMissionSetup(const MissionSetupRecord& record);
void ReceiveWorldState(const WorldStateRecord& record);
void ReceivePlayerLooks(const PlayerLooksRecord& record);
// Score link: the server's "x" greeting and "y" list.
void ReceiveScoreCommand(const std::string& text);

// ---- The map download ---------------------------------------------------------------------------
// The map row that progress n (2..128) asks for: 63, 62, 64, 61, ... outwards from the start row.
int16_t DownloadRowOrder(int16_t n);
// Host: the building table, the rectangles and one map row (clamped to 0..255) to one player.
void SendBuildingTable(int32_t playerId);
void SendBuildingRects(int32_t playerId);
void SendMapChunk(int16_t row, int32_t playerId);
// Host: the mission of the hosted map to one player.
void SendMissionSetup(int32_t playerId);
// The records those send, taken from the hosted map and mission.
void TakeBuildingTable(BuildingTableRecord* r);
void TakeBuildingRects(BuildingRectsRecord* r);
void TakeMapChunk(int16_t row, MapChunkRecord* r);
void TakeMissionSetup(MissionSetupRecord* r);
// Client: a downloaded map that breaks the rules is refused ("Map data refused: " and the
// problem, the map cleared, the session left, the terminal's logged-on state); the game never
// plays on it. DownloadedMapUsable checks the whole map and refuses it when it fails.
void RefuseMap(const std::string& problem);
bool DownloadedMapUsable();
// Every emptied site up to SiteCount becomes full again.
void RefillSites();

// ---- The state exchange -------------------------------------------------------------------------
// Host: the world for player slot recipient (1..3), consuming that player's shot marks.
void SendWorldState(int32_t playerId, int16_t recipient);
