// PLACEHOLDER: the adaptive music and the arcade start, as the splash and the terminal call them
// before the game frame's rules exist. Replace with the real UpdateMusic, ArcadeAnswer and
// StartArcadeGame; nothing here may stay once they land.
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/generate.h"
#include "world/state.h"

void UpdateMusic(int16_t) {}

void ArcadeAnswer() {
  if (SessionPaused == -1 && ArcadeMode == -1) {
    ScreenMode = ScreenModeGame;
    return;
  }
  StartArcadeGame();
}

void StartArcadeGame() {
  TerminalPrintForced(0, "UPLOADING...");
  ArcadeMode = -1;
  OpenWorld = 0;
  GenerateMap(0, 0, -1, 0, -1, 0);
  ArcadeMode = -1;
  OpenWorld = 0;
  Score = 0;
  ResetPlayerArsenal(0);
  ScreenMode = ScreenModeGame;
  NightMission = 0;
  RoundTimer = -100;
  ScreenFade = 100;
}
