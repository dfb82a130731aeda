// Start-up, the paced frame loop and shutdown.
#include <fstream>

#include "net/net.h"
#include "net/state.h"
#include "platform/display.h"
#include "platform/script.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/frame_parts.h"
#include "play/play.h"
#include "shell/shell.h"
#include "story/area.h"
#include "story/house_menu.h"
#include "story/missions.h"
#include "story/say.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/city_map.h"

namespace {

constexpr uint32_t kFramePeriod = 24;
constexpr int kMaxCatchUpFrames = 6;

// "at N dump console FILE" writes the console lines, newest first, one a line.
void RegisterDumps() {
  plat::RegisterScriptVerb("console", [](const std::vector<std::string>& args) {
    if (args.empty()) return;
    std::ofstream out(args[0]);
    for (const std::string& line : ConsoleLines) out << line << '\n';
  });
}

}  // namespace

FramePacing PaceFrame(uint32_t elapsed, bool catchUp) {
  FramePacing p{0, kFramePeriod};
  if (catchUp && elapsed > kFramePeriod) {
    uint32_t n = elapsed / kFramePeriod;
    p.catchUpFrames = n < static_cast<uint32_t>(kMaxCatchUpFrames) ? static_cast<int>(n) : kMaxCatchUpFrames;
    p.target = kFramePeriod * (n + 1);
  }
  return p;
}

int16_t DisplayReady() { return plat::Truth(plat::DisplayUsable()); }

void Form_Load() { Init(); }

void Init() {
  std::string error;
  if (!plat::OpenWindow("Dredmoor", &error)) plat::Fatal("Cannot open the display: " + error);
  InstallWindowHandlers();
  RegisterDumps();
  RegisterPlayScriptVerbs();
  RegisterStoryScriptVerbs();
  RegisterMissionScriptVerbs();
  RegisterTerminalScriptVerbs();
  RegisterStoryAreaVerbs();
  RegisterHouseMenuScriptVerbs();
  RegisterWorldScriptVerbs();
  RegisterNetScriptVerbs();
  // Without a sound device the mixer runs on its null device and the game stays silent.
  plat::OpenAudio();
  LoadMusicLoops();
  // Our display applies its ramp when presenting, so tints always work.
  GammaSupported = plat::kTrue;
  InitGammaControl();
  plat::ShowCursor(false);
  LoadGraphics();
  ShowTerminalMenu(0);
  GraphicsReady = plat::kTrue;
  MainLoopRunning = plat::kTrue;
  while (MainLoopRunning == plat::kTrue) {
    RunFrame();
    plat::PumpEvents();
  }
}

void RunFrame() {
  if (ScreenMode == ScreenModeIntro) {
    RunIntro();
    return;
  }
  if (ScreenMode == ScreenModeCredits) {
    RunCredits();
    return;
  }
  uint32_t t0 = plat::Tick();
  if (GraphicsReady != plat::kTrue) return;

  // A key redefinition belongs to the terminal screen; leaving it abandons the capture.
  if (ScreenMode != ScreenModeTerminal) KeyCaptureStep = 0;

  DisplayLost = 0;
  while (DisplayReady() != plat::kTrue) {
    plat::PumpEvents();
    plat::SleepMs(10);
    DisplayLost = plat::kTrue;
  }
  plat::PumpEvents();
  if (DisplayLost == plat::kTrue) {
    // Our surfaces survive a minimised window: nothing to restore. The time spent waiting is
    // not frame time, so the frame starts now and gets no catch-up frames for it.
    DisplayLost = 0;
    t0 = plat::Tick();
  }

  plat::Device& device = plat::D3D();
  device.BeginScene();
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  if (Hosting == plat::kTrue || Joined == plat::kTrue) NetTick();
  if (ScreenMode == ScreenModeGame) {
    if (MiniGameActive == plat::kTrue) {
      if (GemGameSelected == plat::kTrue) RunGemGame();
      else RunAsteroidsGame();
    } else {
      RunGameFrame();
    }
  } else if (ScreenMode == ScreenModeTerminal) {
    DrawTerminal();
  }
  device.EndScene();
  plat::Flip();

  bool catchUp = ScreenMode == ScreenModeGame && MiniGameActive == 0;
  FramePacing pacing = PaceFrame(plat::Tick() - t0, catchUp);
  if (pacing.catchUpFrames > 0) {
    SkipDrawing = plat::kTrue;
    // Once a frame has left the game (an episode's end), the rest would run over the terminal.
    for (int i = 0; i < pacing.catchUpFrames && ScreenMode == ScreenModeGame; ++i) RunGameFrame();
  }
  SkipDrawing = 0;
  plat::WaitPast(t0, pacing.target);
}

void EndIt() {
  plat::ShowCursor(true);
  if (Hosting == plat::kTrue) StopServer();
  if (Joined == plat::kTrue) StopClient();
  ReleaseGraphics();
  plat::CloseAudio();
  plat::CloseWindow();
  plat::ExitProgram(0);
}
