// PLACEHOLDER: the score link that the terminal's network menus call, until the score-server
// client (ConnectScoreServer) lands. Replace with the real routine; nothing here may stay once
// it lands.
#include "net/net.h"

void ConnectScoreServer() {}
