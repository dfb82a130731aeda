// A client's network tick while it plays: one world state of 32 live NPCs applied and its
// player state sent back, on the in-process hub.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "actors/state.h"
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

// The benchmark joins a client to a host on the fake network, gives it a slot and a map, then
// times NetTick on one prepared world state per iteration. Sending that message and emptying the
// host's queue happen with the timer paused. DrainAll throws events away, so the host's
// PlayerCreated event has to be read before its first call.
void DrainAll(plat::NetTransport& t) {
  t.Poll();
  plat::NetEvent e;
  while (t.NextEvent(&e)) {
  }
}

void BM_NetTickClient(benchmark::State& state) {
  plat::SetProgramDir(DM_DIST_DIR);
  plat::SeedRnd(7);
  plat::FakeNetwork hub;
  plat::UseFakeNetwork(&hub);
  auto host = hub.Host(kGameAppId, 4000, 3);
  UserName = "Bench";
  LoggedOn = plat::kTrue;
  StartNetGame(0, "localhost");
  for (int i = 0; i < 3; ++i) {
    NetTick();
    host->Poll();
  }
  plat::NetEvent e;
  uint32_t client = 0;
  // The id learnt here addresses every later message to the client.
  while (host->NextEvent(&e))
    if (e.kind == plat::NetEvent::Kind::PlayerCreated) client = e.id;
  host->Send(client, EncodeText(NetCommand, "i0"), true);
  host->Flush();
  NetTick();
  GenerateMap(1, -1, 0, 0, 0, 0);
  ScreenMode = ScreenModeGame;
  MapDownload = 129;

  WorldStateRecord r;
  for (size_t j = 0; j < 4; ++j) r.players[j] = WorldStatePlayer{4000, 4000, 0, 0, 0, 0, 0, 90};
  // The NPCs stand in a row 40 apart, from x = 3000 to 3000 + 40 * 31 = 4240.
  for (size_t i = 0; i < 32; ++i)
    r.npcs[i] = WorldStateNpc{static_cast<int16_t>(3000 + 40 * i), 4100, 5, 1, 45, 90, 0};
  const std::vector<uint8_t> message = EncodeWorldState(r);
  DrainAll(*host);
  for (auto _ : state) {
    state.PauseTiming();
    host->Send(client, message, false);
    host->Flush();
    // Cleared every time so that silence cannot build up over a long run.
    HostSilence = 0;
    state.ResumeTiming();
    NetTick();
    state.PauseTiming();
    DrainAll(*host);
    state.ResumeTiming();
  }
  int live = 0;
  for (size_t i = 0; i < 32; ++i) live += NpcActive[i] == plat::kTrue;
  // A rejected message would make the tick look cheap, so the result counts only if all 32 NPCs
  // are active and no range drop was recorded.
  if (live != 32 || NetDrops[static_cast<int>(NetDrop::Range)] != 0) state.SkipWithError("the world state was not applied");
  StopClient();
  plat::UseFakeNetwork(nullptr);
  LoggedOn = 0;
  ScreenMode = ScreenModeTerminal;
}

}  // namespace

BENCHMARK(BM_NetTickClient)->Name("BM_NetTick/client");
