// Network play: the host and the client of a multiplayer game.
#pragma once
#include <cstdint>
#include <string>

#include "net/send.h"

// The per-frame work of a hosted or joined game.
void NetTick();
// A client sends a text message of a kind to the host.
void ClientSend(const std::string& text, uint8_t kind);
// End hosting or the client connection; errors are ignored.
void StopServer();
void StopClient();
