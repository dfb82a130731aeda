// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>
#include <string>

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
// -1 while a rally is requested and not yet complete.
inline int16_t RallyPending = 0;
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

// ---- The session's players and the score link (read by the terminal's lobby) ---------------
// -1 while the client connection is the one to the score server.
inline int16_t ScoreLink = 0;
// A console line left by the session's player creation for the terminal to show.
inline std::string PendingConsoleLine;
// The clients' names and the ticks since each was last heard (rows 0..2).
inline std::array<std::string, 3> ClientName{};
inline std::array<int16_t, 3> ClientSilence{};
// 0 until the score list arrived, then counted up by the tick until the link closes.
inline int16_t ScoreLinkCloseTimer = 0;
