// Network play: the host and the client of a multiplayer game.
#pragma once
#include <cstdint>
#include <string>

#include "net/send.h"

// Starts a session: as host (host -1; hostName is then ignored) or as a client of the machine
// named hostName. All feedback goes to the console.
void StartNetGame(int16_t host, const std::string& hostName);
// Opens the link to the score server, which takes UserName and Score and answers the list.
void ConnectScoreServer();
// The per-frame work of a hosted or joined game.
void NetTick();
// A client sends a text message of a kind to the host.
void ClientSend(const std::string& text, uint8_t kind);
// End hosting or the client connection; errors are ignored.
void StopServer();
void StopClient();
