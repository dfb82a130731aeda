// Two small displays of a running network session: the players' panel in the terminal's upper
// right corner, and the newest console lines with the chat input over the game.
#include "net/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

// A client silent for 20 ticks or more blinks: hidden while its silence in tens rounds odd.
bool SilentBlinkHidden(int16_t silence) {
  return silence >= 20 && plat::Mod(plat::Near(silence / 10.0), 2) != 0;
}

}  // namespace

void DrawLobbyPanel() {
  if (SkipDrawing != plat::kTrue) {
    const plat::Rect panel{500, 20, 620, 200};
    plat::ColorFill(plat::BackBuffer(), &panel, 0);
  }
  DrawText(505, 22, "Hack Session", 0.5f, 0, 0.5f, 0);
  const bool host = Hosting == plat::kTrue && Joined != plat::kTrue;
  for (int i = 0; i < 4; ++i) {
    const auto y = static_cast<int16_t>(42 + 18 * i);
    const size_t slot = static_cast<size_t>(i);
    if (!host || i == 0) {
      DrawText(510, y, PartyFirstName[slot], 0.6f, 0.3f, 0.6f, 0);
      continue;
    }
    const size_t c = slot - 1;
    if (!SilentBlinkHidden(ClientSilence[c])) DrawText(510, y, PartyFirstName[slot], 0.6f, 0.3f, 0.6f, 0);
    // A dropped or timed-out client leaves every later roster from here.
    if (ClientPlayerId[c] == 0) {
      ClientName[c].clear();
      PartyFirstName[slot].clear();
    }
  }
}

void DrawChatLines() {
  int16_t y = 0;
  for (int i = 3; i >= 0; --i) {
    const std::string& line = ConsoleLines[static_cast<size_t>(i)];
    if (line.empty()) continue;
    if (line[0] == '>') DrawText(155, y, line, 0, 0, 0.8f, 0);
    else DrawText(155, y, line, 0.1f, 0, 0.1f, 0);
    y = static_cast<int16_t>(y + 18);
  }
  ConsoleLineTimer = plat::S16(ConsoleLineTimer - 1);
  if (ConsoleLineTimer < 0) PushConsoleLine("");
  if (ChatInputOpen == plat::kTrue) {
    if (plat::Mod(TerminalBlink / 5, 2) != 0) DrawText(155, 75, "say: " + InputLine, 0.1f, 0, 0.1f, 0);
    else DrawText(155, 75, "say: " + InputLine + "<", 0, 0, 0, 0);
  }
  TerminalBlink = plat::S16(TerminalBlink + 1);
  if (TerminalBlink > 100) TerminalBlink = 0;
}
