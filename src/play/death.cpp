// The screen fade of every session start and of the player's death: the rolling picture under
// static, the end of a single-player session with the program unlocks, the network respawn.
#include <algorithm>
#include <string>

#include "actors/state.h"
#include "net/net.h"
#include "net/send.h"
#include "net/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

namespace {

constexpr int kRespawnDraws = 200;

void EndSession() {
  StopAllSounds();
  ScreenMode = ScreenModeTerminal;
  ResetGamma();
  PushConsoleLine("");
  PushConsoleLine("### SESSION TERMINATED ###");
  PushConsoleLine("");
  MenuState = 2;
  if (ArcadeMode == plat::kTrue) {
    LoadProgramLocks();
    for (int p = 0; p < kPrograms; ++p) {
      if (ProgramUnlocked[static_cast<size_t>(p)] == plat::kTrue || Score <= ProgramUnlockScore(p)) continue;
      PushConsoleLine("# " + ProgramFileName(p) + " unlocked.");
      ProgramUnlocked[static_cast<size_t>(p)] = plat::kTrue;
      if (p == kPrograms - 1) PushConsoleLine("All programs unlocked!");
    }
    // The unlocks still show when the file cannot be kept; the next game over tries again.
    if (!SaveProgramLocks()) PushConsoleLine("Write failed -- disk may be write protected.");
    PushConsoleLine("Final Score: " + std::to_string(Score));
    PushConsoleLine("");
    // The score may go to the score server: the offer is the last thing shown.
    ShowTerminalMenu(MenuSubmitScore);
  }
  ArcadeMode = 0;
  SessionPaused = 0;
}

// A free street cell near the map's middle for a networked respawn; the middle itself when
// 200 draws found none.
void PlaceRespawnedPlayer() {
  PlayerX = PlayerY = 4128;
  if (NetGame != plat::kTrue) return;
  for (int draw = 0; draw < kRespawnDraws; ++draw) {
    const int16_t cx = plat::N16(plat::Rnd() * 20 + 44), cy = plat::N16(plat::Rnd() * 20 + 44);
    if (Dist(cx, cy, 64, 64) >= 19) continue;
    if (CellObject(cx, cy, 0) != -1 || CellBuilding(cx, cy) >= 2) continue;
    PlayerX = plat::S16(64 * cx + 32);
    PlayerY = plat::S16(64 * cy + 32);
    break;
  }
  std::fill(std::begin(SiteState), std::end(SiteState), static_cast<int16_t>(2));
}

void Respawn() {
  ResetPlayerArsenal(plat::kTrue);
  ClearSkills();
  if (NetGame == 0) {
    const std::string text = UserName + " died.";
    if (Joined == plat::kTrue) ClientSend(text, 0);
    else ServerSend(text, 0, 0);
  }
  DeathFadeTimer = 0;
  PlaceRespawnedPlayer();
  RespawnTimer = 100;
  PlayerHealth = 99;
}

void DrawTransition() {
  const int32_t h = plat::Mod(plat::Near(static_cast<double>(ScreenFade) * ScreenFade), 480);
  if (SkipDrawing != plat::kTrue && BackSheet)
    plat::BltFast(*BackSheet, 0, 0, plat::BackBuffer(), plat::Rect{0, 0, 640, 480}, false);
  BltSprite(0, 0, BackSheet, plat::Rect{0, h, 640, 480}, 0);
  if (h > 0) BltSprite(0, plat::S16(480 - h), BackSheet, plat::Rect{0, 0, 640, h}, 0);
  const plat::Rect bar{64, 64, 128, 96};
  DrawSpriteRect(QuadVertices, FxSheet, bar, plat::Rect{0, 464 - h, 640, 496 - h}, 1, 1, 1, 1, plat::kTrue,
                 1, 0, 0);
  DrawSpriteRect(QuadVertices, FxSheet, bar, plat::Rect{0, 472 - h, 640, 488 - h}, 1, 1, 1, 1, plat::kTrue,
                 1, 0, 0);
  // A fade below 0 in its last frame shows no static rather than a negative colour.
  const double fade = std::max(0, static_cast<int>(ScreenFade)) / 100.0;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 15; ++j) {
      const plat::Rect cell{32 * i, 32 * j, 32 * i + 32, 32 * j + 32};
      int32_t left = plat::Near(plat::Rnd() * 32);
      int32_t top = 64 + 2 * static_cast<int32_t>(plat::Rnd() * 16);
      const float f = static_cast<float>(fade);
      DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{left, top, left + 32, top + 32}, cell, f, f, f, 1,
                     plat::kTrue, 1, 0, 0);
      left = plat::Near(plat::Rnd() * 32 + 64);
      top = 64 + 2 * static_cast<int32_t>(plat::Rnd() * 16);
      const int32_t far = plat::Near(Dist(320, 240, plat::S16(32 * i), plat::S16(32 * j)));
      const float g = static_cast<float>(plat::Near(far * fade) / 400.0);
      DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{left, top, left + 32, top + 32}, cell, g, g, g, 1,
                     plat::kTrue, 1, 0, 0);
    }
  }
}

}  // namespace

void HandlePlayerDeath() {
  const int16_t d = DeathFadeTimer;
  if (ScreenFade == 100) SetGammaTint(0, 0, 0, 0, 0);
  ScreenFade = plat::S16(ScreenFade - 4);
  if (PlayerHealth == -1 && ArcadeMode == 0) PlayerIsGhost = plat::kTrue;
  if (d > 0) {
    ScreenFade = d;
    DeathFadeTimer = plat::S16(d + 3);
    if (DeathFadeTimer > 100) {
      if (Hosting == plat::kTrue || Joined == plat::kTrue) Respawn();
      else EndSession();
    }
  } else {
    for (int i = 0; i < kNpcSlots; ++i)
      if (NpcKind[i] != KindCivilian) NpcActive[i] = 0;
    if (OpenWorld == plat::kTrue) {
      for (int m = 0; m < kPartySlots; ++m) {
        if (PartyPresent[static_cast<size_t>(m)] != plat::kTrue) continue;
        PartyX[static_cast<size_t>(m)] = PlayerX;
        PartyY[static_cast<size_t>(m)] = PlayerY;
      }
    }
  }
  DrawTransition();
}
