// PLACEHOLDER: the intro and the credits, until the terminal's story frame lands.
// Replace each with its real routine; nothing here may stay once they land.
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "terminal/logon.h"
#include "terminal/terminal.h"

// Only the intro's hand-over to the story, so a first story start reaches the city. The intro
// word stays 0: the real intro still plays once it exists.
void RunIntro() {
  InputLine.clear();
  ScreenMode = ScreenModeTerminal;
  SectorFade = 0;
  TerminalPrintForced(0, "UPLOADING...");
  if (!LoadStoryWorld()) return;
  EnterArea(0, -1);
  ScreenMode = ScreenModeGame;
  ScreenFade = 100;
  RunGameFrame();
}

// Back to the terminal at once.
void RunCredits() { ScreenMode = ScreenModeTerminal; }
