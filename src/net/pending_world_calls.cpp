// PLACEHOLDER: the host's send as the map generator calls it, before the network code exists.
// Replace with the real routine; nothing here may stay once it lands.
#include "net/send.h"

void ServerSend(const std::string& /*text*/, uint8_t /*kind*/, int32_t /*playerId*/) {}
