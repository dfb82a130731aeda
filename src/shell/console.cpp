// The console lines that the terminal shows and the game overlays as messages.
#include "platform/device.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "terminal/terminal.h"

namespace {

// Draws and shows one whole terminal frame with the new line, so that output printed outside
// the frame loop scrolls up while it is produced. Inside an open scene (the frame loop's own)
// a second scene would be refused, so the line is only added there.
void ShowLine(const std::string& text) {
  plat::Device& device = plat::D3D();
  if (device.SceneDepth() > 0) {
    PushConsoleLine(text);
    return;
  }
  device.BeginScene();
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  PushConsoleLine(text);
  DrawTerminal();
  device.EndScene();
  plat::Flip();
  plat::PumpEvents();
}

}  // namespace

void PushConsoleLine(const std::string& text) {
  std::string line = text;  // text may be one of the lines that move
  for (int i = kConsoleLines - 1; i > 0; --i) ConsoleLines[i] = std::move(ConsoleLines[i - 1]);
  ConsoleLines[0] = std::move(line);
  ConsoleLineTimer = 100;
}

void TerminalPrint(const std::string& text) {
  // About seven lines in ten are shown as they come: long listings stay quick and still scroll.
  if (plat::Rnd() < 0.3) PushConsoleLine(text);
  else ShowLine(text);
}

void TerminalPrintForced(int16_t, const std::string& text) { ShowLine(text); }
