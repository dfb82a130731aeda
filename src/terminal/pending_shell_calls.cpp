// Placeholders until the rest of the terminal lands: the shell calls these already. Delete each
// when its real routine exists.
#include "terminal/terminal.h"

void RunIntro() {}
void RunCredits() {}
void RunGemGame() {}
void RunAsteroidsGame() {}
