// PLACEHOLDER: what the stand-ins of pending_net_calls.cpp record; goes with that file.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "net/wire.h"

struct PendingNetCalls {
  std::vector<std::pair<int16_t, int16_t>> answers;                  // AnswerProgress(c, n)
  int playerStatesSent = 0, looksSent = 0;
  std::vector<std::pair<int16_t, PlayerStateRecord>> playerStates;   // ReceivePlayerState
  std::array<int, 8> records{};                                      // received host records by kind
  std::vector<std::string> scoreCommands;
  void Clear() { *this = PendingNetCalls{}; }
};
PendingNetCalls& PendingNet();
