// Placeholders until network play lands: the shell calls these already. Delete this file when
// the real network routines exist.
#include "net/net.h"

void NetTick() {}
void ClientSend(const std::string&, uint8_t) {}
void StopServer() {}
void StopClient() {}
