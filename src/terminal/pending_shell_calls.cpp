// Placeholders until the terminal lands: the shell calls these already. Delete this file when
// the real terminal routines exist.
#include "terminal/terminal.h"

void ShowTerminalMenu(int16_t) {}
void TerminalEnter() {}
void DrawTerminal() {}
void RunIntro() {}
void RunCredits() {}
void PlayStartupSplash() {}
void RunGemGame() {}
void RunAsteroidsGame() {}
void SaveAccount() {}
