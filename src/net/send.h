// Messages from the host to its clients.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Kind byte of a text command.
constexpr uint8_t NetCommand = 1;

// Sends the kind byte and the text to one player, or to all when playerId is 0.
void ServerSend(const std::string& text, uint8_t kind, int32_t playerId);

// What ServerSend was asked to send, oldest first, while the network code is still a
// placeholder (tests read it).
struct SentMessage {
  std::string text;
  uint8_t kind = 0;
  int32_t playerId = 0;
};
std::vector<SentMessage>& ServerSendLog();
