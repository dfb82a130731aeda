// PLACEHOLDER: the session start and the score link that the terminal's network menus call,
// until the session (StartNetGame) and the score-server client (ConnectScoreServer) land.
// Replace with the real routines; nothing here may stay once they land.
#include "net/net.h"

void StartNetGame(int16_t, const std::string&) {}
void ConnectScoreServer() {}
