// The host's network tick on loopback TCP: three clients that each sent a player state, a long
// progress report and a chat line since the last tick; the tick reads and handles the nine
// messages, relays the three lines to everybody and answers the reports, then writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "net/net.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/net.h"
#include "shell/state.h"
#include "terminal/state.h"

namespace {

struct NetBench {
  std::vector<std::unique_ptr<plat::NetTransport>> clients;
  std::vector<int> slot = {0, 1, 2};  // learnt from each client's "i" (the hellos race)
  NetBench() {
    plat::SetProgramDir(DM_DIST_DIR);
    setenv("DREDMOOR_PORT", "0", 1);
    setenv("DREDMOOR_LISTEN", "127.0.0.1", 1);
    SoundOn = 0;
    ScreenMode = ScreenModeTerminal;
    UserName = "Kim";
    LoggedOn = -1;
    StartNetGame(-1, "");
    const uint16_t port = NetServer->LocalPort();
    for (const char* name : {"Ann", "Bob", "Cy"}) clients.push_back(plat::NetJoin(kGameAppId, "127.0.0.1", port, name));
    for (int i = 0; i < 2000 && !(ClientPlayerId[0] && ClientPlayerId[1] && ClientPlayerId[2]); ++i) {
      NetTick();
      Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The clients' "i" answers arrive; wait until each can send.
    for (int i = 0; i < 50; ++i) {
      NetTick();
      Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ScreenMode = ScreenModeGame;
  }
  ~NetBench() {
    clients.clear();
    StopServer();
    unsetenv("DREDMOOR_PORT");
    unsetenv("DREDMOOR_LISTEN");
  }
  void Drain() {
    for (size_t i = 0; i < clients.size(); ++i) {
      clients[i]->Poll();
      plat::NetEvent e;
      while (clients[i]->NextEvent(&e)) {
        std::string text;
        if (e.kind == plat::NetEvent::Kind::Message && e.bytes.size() > 1 && e.bytes[0] == NetCommand &&
            DecodeText(std::span<const uint8_t>(e.bytes).subspan(1), &text) == WireRefusal::None &&
            text.size() == 2 && text[0] == 'i')
          slot[i] = text[1] - '0';
      }
    }
  }
  void Send() {
    for (int i = 0; i < 3; ++i) {
      const int c = slot[i];
      PlayerStateRecord r;
      r.x = 700 + c;
      r.y = 900;
      r.pose = 1;
      r.slot = static_cast<uint8_t>(c);
      r.angle = 90;
      clients[i]->Send(0, EncodePlayerState(r), false);
      clients[i]->Send(0, EncodeText(NetCommand, "p" + std::to_string(c) + "#4#3#2#1#0#0#0#129"), true);
      clients[i]->Send(0, EncodeText(NetChat, ">Someone: over here"), true);
      clients[i]->Flush();
    }
  }
};

void BM_NetTick(benchmark::State& state) {
  NetBench bench;
  if (!(ClientPlayerId[0] && ClientPlayerId[1] && ClientPlayerId[2])) {
    state.SkipWithError("the clients were not seated");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bench.Drain();
    bench.Send();
    // Loopback hands the bytes over at once; give the kernel its moment all the same.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    state.ResumeTiming();
    NetTick();
  }
  int32_t drops = 0;
  for (int32_t d : NetDrops) drops += d;
  state.counters["drops"] = drops;
}
BENCHMARK(BM_NetTick)->Unit(benchmark::kMicrosecond);

}  // namespace
