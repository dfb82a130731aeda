// Sending text messages: the host to one or all of its clients, a client to its host.
#pragma once
#include <cstdint>
#include <string>

#include "net/wire.h"

// The host sends the kind byte and the text to one player, or to every client when playerId is
// 0 (never back to itself); a chat line (kind 0) also goes into the host's console lines. An
// empty text, or no session, sends nothing.
void ServerSend(const std::string& text, uint8_t kind, int32_t playerId);
// A client sends the kind byte and the text to its host (or to the score server). An empty
// text, or no connection, sends nothing.
void ClientSend(const std::string& text, uint8_t kind);
