// PLACEHOLDER: the network chat overlay the game frame calls, until the terminal's chat drawing
// lands; replace it with the real routine (and delete this file).
#include "play/placeholder_log.h"
#include "terminal/terminal.h"

void DrawChatLines() { NotePlaceholderCall("DrawChatLines"); }
