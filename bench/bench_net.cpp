// The host's network tick on loopback TCP while three clients play on its hosted map: each sent
// a player state with two shots since the last tick; the tick reads the three, replays the six
// shots once each, answers each with a world state and writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/net.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/generate.h"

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
    // The hosted map with a street full of NPCs; the host's world state carries the first 32.
    plat::SeedRnd(7);
    GenerateMap(1, -1, 0, 0, 0, 0);
    for (int i = 4; i < 36; ++i)
      SpawnNpc(static_cast<int16_t>(StartX - 600 + 40 * (i % 8)), static_cast<int16_t>(StartY + 300 + 40 * (i / 8)),
               i % 2 ? KindZombie : KindCivilian, static_cast<int16_t>(i + 1), 0);
    ScreenMode = ScreenModeGame;
    for (int i = 0; i < 3; ++i) {
      NetTick();
      Drain();
    }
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
  // Each client's player state by the start point, two shots of the handgun up the street.
  void Send() {
    for (int i = 0; i < 3; ++i) {
      const int c = slot[i];
      PlayerStateRecord r;
      r.x = static_cast<int16_t>(StartX + 64 * c);
      r.y = StartY;
      r.pose = 1;
      r.shots = 2;
      r.weapon = 0;
      r.slot = static_cast<uint8_t>(c);
      r.angle = 270;
      clients[i]->Send(0, EncodePlayerState(r), false);
      clients[i]->Flush();
    }
  }
  // What the tick answered: one world state to each client.
  int WorldStates() {
    int n = 0;
    for (auto& c : clients) {
      c->Poll();
      plat::NetEvent e;
      while (c->NextEvent(&e)) n += e.kind == plat::NetEvent::Kind::Message && !e.bytes.empty() && e.bytes[0] == NetWorldState;
    }
    return n;
  }
};

void BM_NetTick(benchmark::State& state) {
  NetBench bench;
  if (!(ClientPlayerId[0] && ClientPlayerId[1] && ClientPlayerId[2])) {
    state.SkipWithError("the clients were not seated");
    return;
  }
  int64_t answered = 0, ticks = 0, effects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    answered += bench.WorldStates();
    // The shots' casings would fill the effect pool over the run; a game frame would move them.
    ResetEffectPool();
    bench.Send();
    // Loopback hands the bytes over at once; give the kernel its moment all the same.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    state.ResumeTiming();
    NetTick();
    ++ticks;
    for (int i = 0; i <= EffectUpper; ++i) effects += EffectKind[i] == EffectCasing && EffectLife[i] > 0;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  answered += bench.WorldStates();
  int32_t drops = 0;
  for (int32_t d : NetDrops) drops += d;
  state.counters["drops"] = drops;
  // Per tick: the answers, and the replayed shots (a handgun leaves one casing a shot).
  const double per = ticks ? 1.0 / static_cast<double>(ticks) : 0;
  state.counters["world_states"] = static_cast<double>(answered) * per;
  state.counters["shots"] = static_cast<double>(effects) * per;
}
BENCHMARK(BM_NetTick)->Unit(benchmark::kMicrosecond);

}  // namespace
