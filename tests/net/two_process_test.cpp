// A host and a client as two processes of this program, forked before either sets up its
// platform: real frames of the frame loop on the test clock, in lockstep through pipes, over
// TCP on 127.0.0.1 with a free port. Each child checks its own side and ends through EndIt.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../fixtures/scripted_run.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/net.h"
#include "platform/time.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/generate.h"

namespace {

constexpr int kPlayFrames = 2000;   // both sides connected
constexpr int kAfterFrames = 540;   // the host alone, after the client stopped

// A failed check ends the child with a message and code 3; the parent reports it.
void Require(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "two processes: %s\n", what.c_str());
  std::fflush(stderr);
  _exit(3);
}

struct Lockstep {
  int in = -1, out = -1;
  // Both sides finish frame k before either starts frame k + 1.
  void Step() {
    char c = 'k';
    Require(write(out, &c, 1) == 1, "lockstep write");
    Require(read(in, &c, 1) == 1, "lockstep read");
  }
};

// Lines wanted on the console: seen once any of the newest lines reads them.
struct Watch {
  std::vector<std::string> wanted;
  std::vector<int> at;
  explicit Watch(std::vector<std::string> w) : wanted(std::move(w)), at(wanted.size(), -1) {}
  void Look(int frame) {
    for (size_t i = 0; i < wanted.size(); ++i)
      for (int k = 0; k < 10 && at[i] < 0; ++k)
        if (ConsoleLines[k] == wanted[i]) at[i] = frame;
  }
  void RequireAll() const {
    for (size_t i = 0; i < wanted.size(); ++i) Require(at[i] >= 0, "never shown: \"" + wanted[i] + "\"");
  }
};

void SetUpSide(const std::string& name) {
  scripted::MakeProgramFolder("dm_two_" + name);
  plat::UseTestClock(true, 1000);
  std::string why;
  Require(plat::OpenWindow("Dredmoor", &why), "no window: " + why);
  InstallWindowHandlers();
  SoundOn = 0;
  MousePressed = plat::kTrue;  // the splash skips to its end
  LoadGraphics();
  GraphicsReady = plat::kTrue;
  UserName = name;
  LoggedOn = plat::kTrue;
  MenuState = MenuMainLoggedOn;
  ScreenMode = ScreenModeTerminal;
}

int32_t Drops() {
  int64_t n = 0;
  for (int32_t d : NetDrops) n += d;
  return static_cast<int32_t>(n);
}

[[noreturn]] void RunHost(Lockstep step, int portOut) {
  setenv("DREDMOOR_PORT", "0", 1);
  SetUpSide("Hal");
  StartNetGame(plat::kTrue, "");
  Require(Hosting == plat::kTrue, "not hosting");
  // A map of the multi list to download: a client refuses a host without one.
  GenerateMap(1, -1, 0, 0, 0, 0);
  const uint16_t port = NetServer->LocalPort();
  Require(write(portOut, &port, sizeof port) == sizeof port, "port pipe");
  Watch watch({"Cli(0: 2) logged on.", ">Cli: hello from the client", "Cli reached key point 2",
               ">Hal: hello from the host", "Cli timed out."});
  int freedAt = -1, silenceBefore = -1, silence = 0;
  for (int f = 0; f < kPlayFrames + kAfterFrames; ++f) {
    if (f > 0 && f % 150 == 0 && f < kPlayFrames) ServerSend(">Hal: hello from the host", NetChat, 0);
    if (f == 900) {
      StageReached[3] = plat::kTrue;
      ServerSend("k#3", NetCommand, 0);
    }
    RunFrame();
    plat::PumpEvents();
    watch.Look(f);
    if (f > 100 && f < kPlayFrames) Require(ClientPlayerId[0] == 2, "the client lost its seat at frame " + std::to_string(f));
    if (freedAt < 0 && f > kPlayFrames && ClientPlayerId[0] == 0) {
      freedAt = f;
      silenceBefore = silence;
    }
    silence = ClientSilence[0];
    step.Step();
  }
  watch.RequireAll();
  Require(Drops() == 0, "the host dropped " + std::to_string(Drops()) + " messages");
  Require(StageReached[2] == plat::kTrue, "the client's key point");
  // Freed at the 501st silent tick, and no later than that after the client stopped.
  Require(freedAt > 0 && freedAt <= kPlayFrames + 502, "slot 0 freed at frame " + std::to_string(freedAt));
  Require(silenceBefore == 500, "freed after a silence of " + std::to_string(silenceBefore));
  EndIt();
}

[[noreturn]] void RunClient(Lockstep step, int portIn) {
  uint16_t port = 0;
  Require(read(portIn, &port, sizeof port) == sizeof port, "port pipe");
  SetUpSide("Cli");
  StartNetGame(0, "localhost:" + std::to_string(port));
  Require(Joined == plat::kTrue, "not joined");
  Watch watch({"Client: 0", "Connect successful: Press [enter] for menu.", ">Hal: hello from the host",
               ">Cli: hello from the client", "Cli reached key point 2"});
  bool lobby = false;
  for (int f = 0; f < kPlayFrames + kAfterFrames; ++f) {
    if (f < kPlayFrames && Connected == plat::kTrue && NetClient) {
      // A player state every frame, chat now and then, one key point.
      PlayerStateRecord r;
      r.x = static_cast<int16_t>(640 + f % 500);
      r.y = 700;
      r.pose = 1;
      r.slot = static_cast<uint8_t>(OwnSlot);
      r.angle = f % 360;
      NetClient->Send(0, EncodePlayerState(r), false);
      if (f % 170 == 0) ClientSend(">Cli: hello from the client", NetChat);
      if (f == 1200) ClientSend("k0#2", NetCommand);
    }
    if (f == kPlayFrames) {
      Require(Joined == plat::kTrue, "no time-out while both talk");
      StopClient();
    }
    RunFrame();
    plat::PumpEvents();
    watch.Look(f);
    lobby = lobby || MenuState == 12;
    step.Step();
  }
  watch.RequireAll();
  Require(lobby, "never in the client lobby's input state");
  Require(OwnSlot == 0, "own slot");
  Require(StageReached[3] == plat::kTrue, "the host's key point");
  Require(Drops() == 0, "the client dropped " + std::to_string(Drops()) + " messages");
  Require(Joined == 0, "still joined");
  EndIt();
}

TEST(TwoProcesses, AHostAndAClientOverTcp) {
  if (!std::filesystem::exists(std::filesystem::path(DM_DIST_DIR) / "gfx" / "text.bmp"))
    GTEST_SKIP() << "no generated content";
  int hostToClient[2], clientToHost[2], portPipe[2];
  ASSERT_EQ(pipe(hostToClient), 0);
  ASSERT_EQ(pipe(clientToHost), 0);
  ASSERT_EQ(pipe(portPipe), 0);
  std::fflush(nullptr);
  const pid_t host = fork();
  ASSERT_GE(host, 0);
  if (host == 0) RunHost({clientToHost[0], hostToClient[1]}, portPipe[1]);
  const pid_t client = fork();
  ASSERT_GE(client, 0);
  if (client == 0) RunClient({hostToClient[0], clientToHost[1]}, portPipe[0]);
  for (int fd : {hostToClient[0], hostToClient[1], clientToHost[0], clientToHost[1], portPipe[0], portPipe[1]}) close(fd);
  int hs = 0, cs = 0;
  ASSERT_EQ(waitpid(host, &hs, 0), host);
  ASSERT_EQ(waitpid(client, &cs, 0), client);
  EXPECT_TRUE(WIFEXITED(hs) && WEXITSTATUS(hs) == 0) << "host status " << hs;
  EXPECT_TRUE(WIFEXITED(cs) && WEXITSTATUS(cs) == 0) << "client status " << cs;
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("dm_two_Hal_" + std::to_string(host)), ec);
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("dm_two_Cli_" + std::to_string(client)), ec);
}

}  // namespace
