// PLACEHOLDER: the host's send as the map generator and the obituaries call it, before the
// network code exists. It only keeps a list of what it was asked to send. Replace with the real
// routine; nothing here may stay once it lands.
#include "net/send.h"

std::vector<SentMessage>& ServerSendLog() {
  static std::vector<SentMessage> log;
  return log;
}

void ServerSend(const std::string& text, uint8_t kind, int32_t playerId) {
  auto& log = ServerSendLog();
  if (log.size() >= 1024) log.erase(log.begin());
  log.push_back({text, kind, playerId});
}
