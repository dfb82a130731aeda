// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net.h"

// -1 while this program hosts a network game.
inline int16_t Hosting = 0;
// -1 in a networked game (NPC slots 0..3 are the players' stand-ins).
inline int16_t NetGame = 0;

// ---- Read by the shell (declared here by the shell; network play sets them) ---------------
// -1 while this machine is a client of a network game or of the score server.
inline int16_t Joined = 0;
// -1 while the client's connection to the host stands.
inline int16_t Connected = 0;

// ---- Read by the NPC rules (declared here by the actors) -----------------------------------
// This machine's player number: 0..2 on a client, -1 on the host.
inline int16_t OwnSlot = 0;
// DirectPlay ids of the connected clients (rows 0..2), 0 = free.
inline std::array<int32_t, 3> ClientPlayerId{};
// -1 while a rally runs (the host's call until its success or failure); cleared with the map.
inline int16_t RallyActive = 0;
inline int16_t& RallyPending = RallyActive;
// 1 when a network message arrived since the frame last looked.
inline int16_t NetActivity = 0;
// The host's marks of player-state items still to send: (i, j) player i's state for client j.
inline std::array<std::array<int16_t, 4>, 4> StatePending{};

// ---- Read and written by the effect rules (declared here by them; network play sets the markers
// up and moves them) ---------------------------------------------------------------------------
// The eight network markers: hits left before a post is shot loose (10 when set), the NPC slot
// carrying it (-1 none), its state (0 at its post, 1 carried, 2 lying loose) and its position.
constexpr int kNetMarkers = 8;
inline std::array<int16_t, kNetMarkers> NetMarkerTimer{};
inline std::array<int16_t, kNetMarkers> NetMarkerCarrier{};
inline std::array<int16_t, kNetMarkers> NetMarkerState{};
inline std::array<int16_t, kNetMarkers> NetMarkerX{};
inline std::array<int16_t, kNetMarkers> NetMarkerY{};

// ---- Read and cleared by the episode's end on a client (network play sets them) ----------
// Which of the 256 chunks of a downloaded map arrived.
inline std::array<int16_t, 256> ChunkReceived{};
// -1 once the downloaded map's scene set is loaded.
inline int16_t NetSceneLoaded = 0;
// -1 while a map download runs.
inline int16_t MapDownload = 0;
// Frames since the host was last heard.
inline int16_t HostSilence = 0;

// ---- The session ----------------------------------------------------------------------------
// -1 while the client connection is the high-score link; StartNetGame clears it.
inline int16_t ScoreLink = 0;
// The host's own player id (0 = not yet known); cleared only by StopServer.
inline int32_t HostPlayerId = 0;
// One console line left by the player-creation event for the terminal's next frame.
inline std::string PendingConsoleLine;
// The client table of the host: names as the clients announced them, ticks since each was heard.
inline std::array<std::string, 3> ClientName;
inline std::array<int16_t, 3> ClientSilence{};
// The transports of this machine: hosting, or the client connection (game host or score server).
inline std::unique_ptr<plat::NetTransport> NetServer;
inline std::unique_ptr<plat::NetTransport> NetClient;

// ---- The network tick ---------------------------------------------------------------------
// Tick counter of both sides: 0..99 on the host, 0..100 on a client.
inline int16_t NetCycle = 0;
// Host: ticks since the last rally ended.
inline int16_t RallyTimer = 0;
// Score link: 0 until the list arrives, then counted up until the link closes.
inline int16_t ScoreLinkCloseTimer = 0;
// Score link: -1 once the greeting was answered with the score, and once the list was shown;
// each acts once per link (a server that greets twice gets one score).
inline int16_t ScoreSent = 0;
inline int16_t ScoreListShown = 0;
// Client: -1 from each player-state report until the next world state arrives.
inline int16_t AwaitingWorldState = 0;

// ---- Refused input ----------------------------------------------------------------------------
// Why a received message was dropped whole; each reason has a counter (saturating).
enum class NetDrop : int {
  NotSeated,   // the sender holds no client slot
  WrongSlot,   // the slot a command or record carries is not the sender's
  Size,        // a record of the wrong size, an empty message
  Malformed,   // a text whose packed string runs past the message's end
  Trailing,    // a text with bytes after its packed string
  Range,       // a field outside its range
  Kind,        // a kind the receiver does not take
  Tag,         // a command too short or with a tag the receiver does not take
  Occupied,    // an object placed where one stands
  ScoreLink,   // the score link takes "x", "y" and chat lines only
  Count
};
inline std::array<int32_t, static_cast<int>(NetDrop::Count)> NetDrops{};
