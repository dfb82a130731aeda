// The network tick: the dispatch of what arrived, keep-alives, the rally and the time-outs.
#include <cstdio>
#include <fstream>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/net.h"
#include "net/state.h"
#include "play/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "story/items.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/map_check.h"
#include "world/state.h"

namespace net_detail {
// Defined in session.cpp, whose Retire fills the list while the flag is up; the signatures must
// match there.
std::vector<std::unique_ptr<plat::NetTransport>>& Retired();
extern bool g_dispatching;
}  // namespace net_detail

namespace {

// The sum is an int; plat::S16 brings it back to the 16 bits of the counters.
int16_t Inc(int16_t v) { return plat::S16(v + 1); }

// A transport counts only while both its flag and its pointer stand, so a stop in the middle of a
// tick turns the result to null at once. Hosting is looked at first.
plat::NetTransport* Active() {
  if (Hosting == plat::kTrue && NetServer) return NetServer.get();
  if (Joined == plat::kTrue && NetClient) return NetClient.get();
  return nullptr;
}

void Handle(const plat::NetEvent& e) {
  using K = plat::NetEvent::Kind;
  switch (e.kind) {
    case K::PlayerCreated:
      if (Hosting == plat::kTrue) OnPlayerCreated(static_cast<int32_t>(e.id), e.name);
      break;
    case K::Refused:
      // The transport turns away a client beyond the three slots; the host's console says so.
      if (Hosting == plat::kTrue && e.status == plat::NetHelloStatus::Full) PendingConsoleLine = "New Player Rejected";
      break;
    case K::Message:
      ReceiveMessage(static_cast<int32_t>(e.id), e.bytes);
      break;
    case K::Gone:
    case K::SessionLost:
      // Departures are noticed by their silence.
      break;
  }
}

// Everything that arrived since the last tick, with the player's input held back: a handler
// that pumps the window's events (a map row's automap paint) must not run a key there.
void Dispatch() {
  // Held for the whole loop and compared with Active() before each event. The comparison is sound
  // because a transport stopped by a handler is parked in Retired(), not freed, while the flag is
  // up.
  plat::NetTransport* t = Active();
  if (!t) return;
  plat::HoldInput(true);
  net_detail::g_dispatching = true;
  t->Poll();
  plat::NetEvent e;
  // A stop inside a handler closes the transport at once; nothing more is delivered.
  while (Active() == t && t->NextEvent(&e)) Handle(e);
  net_detail::g_dispatching = false;
  // Only now may the parked transports go: t can be one of them and must not be used after this.
  net_detail::Retired().clear();
  plat::HoldInput(false);
}

// One rally runs on RallyTimer: called at 1000, failed at 3400, and from 1053 on checked at each
// multiple of 3 for success. Both endings set the timer to 0, so the next call comes 1000 ticks
// later. In a shared-slots game the timer is pinned at 1 and no rally is ever called.
void HostRally() {
  if (NetGame == plat::kTrue) {
    RallyActive = 0;
    RallyTimer = 1;
  } else {
    RallyTimer = Inc(RallyTimer);
  }
  if (RallyTimer == 1000) {
    RallyActive = plat::kTrue;
    ServerSend("rb", NetCommand, 0);
    PushConsoleLine("Rally at the next checkpoint to resupply!");
  }
  if (RallyTimer == 1050) ServerSend("60 seconds...", NetChat, 0);
  if (RallyTimer == 2200) ServerSend("30 seconds...", NetChat, 0);
  if (RallyTimer == 3400) {
    ServerSend("rf", NetCommand, 0);
    PushConsoleLine("Rally failed.");
    RallyActive = 0;
    RallyTimer = 0;
  }
  // A failure in this same tick has already zeroed the timer, so the two endings cannot both
  // happen.
  if (RallyTimer > 1050 && RallyTimer % 3 == 0 && AllPlayersAtKeyPoint() == plat::kTrue) {
    PushConsoleLine("Rally Sucessful!");
    RallyActive = 0;
    ServerSend("rs", NetCommand, 0);
    for (int i = 0; i < 6; ++i) FoundItemText[i] = "fat";
    GenerateLoot(0);
    HealthFlash = 59;
    PlayerHealth = 99;
    RallyTimer = 0;
  }
}

void HostSteps() {
  if (PlayerHealth < 1 && PlayerPose != 3 && PlayerPose != 5) PlayerPose = 3;
  // Clients hold 0 to 2; with -1 the sum OwnSlot + 1 gives party slot 0, the host's.
  OwnSlot = -1;
  // NPC slot 0 is the host's stand-in only in a shared-slots game; elsewhere an ordinary NPC
  // lives there, whose health and death are not the host's.
  if (NetGame == plat::kTrue) {
    if (NpcHealth[0] < PlayerHealth) HealthFlash = 29;
    PlayerHealth = NpcHealth[0];
    if (NpcState[0] == 3 && PlayerPose != 3 && PlayerPose != 5) {
      PlayerHealth = 0;
      PlayerPose = 3;
    }
    if (RespawnTimer > 0) {
      NpcState[0] = 0;
      NpcHealth[0] = 100;
      NpcBurn[0] = 0;
    }
  }
  // Party slot 0 mirrors the host's player, taken after the steps above so that a death shows its
  // new pose in the same tick.
  PartyX[0] = PlayerX;
  PartyY[0] = PlayerY;
  PartyWeapon[0] = PlayerWeapon;
  PartyAttackPose[0] = PlayerAttackPose;
  PartyMode[0] = PlayerAttackTimer;
  PartyState[0] = PlayerPose;
  PartyStateTimer[0] = PlayerPoseTimer;
  PartyAngle[0] = PlayerAngle;
}

void HostLater() {
  // On other screens the rally timer stands still and resumes where it was.
  if (ScreenMode == ScreenModeGame) HostRally();
  NetCycle = Inc(NetCycle);
  if (NetCycle >= 100) NetCycle = 0;
  // The cycle runs 0 to 99, so the looks go out once in 100 ticks.
  if (NetCycle == 75) SendPlayerLooks();
  for (int c = 0; c < 3; ++c) {
    if (ClientPlayerId[c] == 0) continue;
    // ReceivePlayerState sets this back to 0 with each report; a client is dropped on the 501st
    // tick without one.
    ClientSilence[c] = Inc(ClientSilence[c]);
    if (ClientSilence[c] > 500) {
      ServerSend(ClientName[c] + " timed out.", NetChat, 0);
      // The id is kept aside because the row is freed before the disconnect that needs it.
      const int32_t id = ClientPlayerId[c];
      ClientPlayerId[c] = 0;
      // The freed slot keeps no connection behind it.
      if (NetServer) NetServer->Disconnect(static_cast<uint32_t>(id));
    }
  }
}

// The terminal's input state after a link ends: the logged-on main menu's while logged on.
int16_t AfterLinkMenu() { return LoggedOn == plat::kTrue ? MenuMainLoggedOn : MenuMain; }

// Uses the HostSilence that ClientSteps counts later in the tick, with a much shorter limit than a
// game connection has. If the time-out and the closing count meet in one tick, StopClient may run
// twice, which Retire accepts.
void ScoreLinkSteps() {
  if (HostSilence > 100) {
    PushConsoleLine("Server Timed Out.");
    StopClient();
    MenuState = AfterLinkMenu();
  }
  // At 0 the count is idle. Once started elsewhere it announces the end at 10 and closes the link
  // at 20.
  if (ScoreLinkCloseTimer > 0) {
    ScoreLinkCloseTimer = Inc(ScoreLinkCloseTimer);
    if (ScoreLinkCloseTimer == 10) PushConsoleLine("Disconnecting...");
    if (ScoreLinkCloseTimer == 20) {
      MenuState = AfterLinkMenu();
      ScoreLinkCloseTimer = 0;
      StopClient();
    }
  }
}

// Keeps a client's link alive and ends it by silence, with two limits: more than 1000 ticks while
// waiting for the connection, more than 500 once connected. It runs for the score link too, whose
// HostSilence it counts.
void ClientSteps() {
  HostSilence = Inc(HostSilence);
  NetCycle = Inc(NetCycle);
  // Wraps after 100, not at it, so a client's cycle is 101 ticks long.
  if (NetCycle > 100) NetCycle = 0;
  if (Connected == plat::kTrue) {
    if (NetCycle == 50 && MapDownload < 129) ClientSend(LongProgressReport(), NetCommand);
    // Nudges a quiet host at 25, 50, 75 and so on. The player state is held back while an answer
    // to the last one is still due.
    if (HostSilence > 20 && HostSilence % 25 == 0) {
      if (ScreenMode == ScreenModeGame && AwaitingWorldState == 0) SendPlayerState();
      if (ScreenMode == ScreenModeTerminal || MapDownload < 129) ClientSend(LongProgressReport(), NetCommand);
    }
    // From 100 on, every 50 ticks, the report goes out even while an answer is awaited. Reports
    // otherwise follow a received world state, so one lost message could stall the exchange.
    if (HostSilence > 99 && HostSilence % 50 == 0) SendPlayerState();
  } else {
    // With no word from the host, "Waiting..." shows at 200, 400, 600, 800 and 1000, and the
    // attempt ends at 1001.
    if (HostSilence > 0 && HostSilence % 200 == 0) PushConsoleLine("Waiting...");
    if (HostSilence > 1000) {
      PushConsoleLine("No reply.");
      MenuState = MenuMainLoggedOn;
      StopClient();
      return;
    }
  }
  if (Connected == plat::kTrue && HostSilence > 500) {
    PushConsoleLine("Connection timed out.");
    MenuState = MenuMainLoggedOn;
    StopClient();
  }
}

// The harness's watch of a client ("dump watch"): from the client's first frame in the game on,
// every frame while it stays joined runs the NPC and map checks, so a record that leaves the
// tables broken shows even when a later one mends them.
struct Watch {
  // Set by the "watch" script verb; while false, WatchStep does nothing.
  bool on = false;
  // Latched by the first frame on the game screen, so checks go on through other screens until the
  // client leaves.
  bool playing = false;
  int32_t frames = 0;
  // Counts frames with at least one finding, not the findings themselves.
  int32_t problems = 0;
  std::string first;
};
Watch g_watch;

void WatchStep() {
  if (!g_watch.on) return;
  // Leaving the game or being on the score link disarms the watch; the counts stay and a later
  // game adds to them.
  if (Joined != plat::kTrue || ScoreLink == plat::kTrue) {
    g_watch.playing = false;
    return;
  }
  if (ScreenMode == ScreenModeGame) g_watch.playing = true;
  if (!g_watch.playing) return;
  ++g_watch.frames;
  std::vector<std::string> found = CheckNpcTables();
  for (std::string& p : ValidateMap()) found.push_back(std::move(p));
  if (found.empty()) return;
  ++g_watch.problems;
  if (g_watch.first.empty()) g_watch.first = found.front();
  // Loud in the run's log, a few times: the dump keeps the count.
  if (g_watch.problems <= 5)
    std::fprintf(stderr, "net watch: frame %d of the game: %s\n", g_watch.frames, found.front().c_str());
}

}  // namespace

void NetTick() {
  Dispatch();
  for (int i = 0; i < 4 && NetGame == plat::kTrue; ++i) {
    if (NpcBurn[i] > 0) {
      NpcBurn[i] = plat::S16(NpcBurn[i] - 1);
      NpcHealth[i] = static_cast<int16_t>(std::max(0, NpcHealth[i] - 1));
    }
  }
  if (Hosting == plat::kTrue) HostSteps();
  if (NetGame == plat::kTrue) SyncPlayerProxies();
  if (RespawnTimer > 0) RespawnTimer = plat::S16(RespawnTimer - 1);
  if (Joined == plat::kTrue && ScoreLink == plat::kTrue) ScoreLinkSteps();
  if (Hosting == plat::kTrue) HostLater();
  // Joined is read again here because ScoreLinkSteps may just have stopped the client.
  if (Joined == plat::kTrue) ClientSteps();
  if (plat::NetTransport* t = Active()) t->Flush();
  WatchStep();
}

// Returns -1 when no counted player stands outside the building of the latest reached stage, and 0
// otherwise or when no stage was reached. Stages count as an unbroken run from the first, so a gap
// in StageReached ends the count.
int16_t AllPlayersAtKeyPoint() {
  int n = 0;
  while (n < 32 && StageReached[n] != 0) ++n;
  if (n < 1) return 0;
  const int target = StageStartSite[n - 1];
  for (int p = 0; p < 4; ++p) {
    int x = p == 0 ? PlayerX : PartyX[p];
    int y = p == 0 ? PlayerY : PartyY[p];
    if (p >= 1 && ClientPlayerId[p - 1] == 0) continue;
    // A player with a coordinate of -1 is passed over and does not hold up the rally.
    if (x == -1 || y == -1) continue;
    const int cx = plat::IDiv(x, 64), cy = plat::IDiv(y, 64);
    // Building numbers sit 2 above site numbers: site 5 needs CellBuilding 7. Cells outside 1 to
    // 254 are passed over, which covers a respawning client: it reports its position & 63, so 1000
    // becomes 40, in cell 0.
    if (cx >= 1 && cx <= 254 && cy >= 1 && cy <= 254 && CellBuilding(cx, cy) - 2 != target) return 0;
  }
  return plat::kTrue;
}

namespace {

// Must follow the order of NetDrop, since DumpNet pairs names and counters by index. The assertion
// below catches a differing count, not a swapped order.
const char* const kDropNames[] = {"NotSeated", "WrongSlot", "Size", "Malformed", "Trailing",
                                  "Range", "Kind", "Tag", "Occupied", "ScoreLink"};
static_assert(std::size(kDropNames) == static_cast<size_t>(NetDrop::Count));

// Writes the network state to the file named by the first argument, replacing its contents, one
// name and value per line. Without an argument nothing is written.
void DumpNet(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  out << "Hosting " << Hosting << '\n'
      << "Joined " << Joined << '\n'
      << "ScoreLink " << ScoreLink << '\n'
      << "Connected " << Connected << '\n'
      << "NetGame " << NetGame << '\n'
      << "OwnSlot " << OwnSlot << '\n'
      << "HostPlayerId " << HostPlayerId << '\n';
  for (int c = 0; c < 3; ++c)
    out << "ClientPlayerId" << c << ' ' << ClientPlayerId[c] << '\n'
        << "ClientName" << c << " \"" << ClientName[c] << "\"\n"
        << "ClientSilence" << c << ' ' << ClientSilence[c] << '\n';
  out << "HostSilence " << HostSilence << '\n'
      << "NetCycle " << NetCycle << '\n'
      << "RallyTimer " << RallyTimer << '\n'
      << "RallyActive " << RallyActive << '\n'
      << "MapDownload " << MapDownload << '\n';
  // The host's transport is preferred; with neither open, the port and the transport counters are
  // written from defaults, so the dump keeps the same lines.
  plat::NetTransport* t = NetServer ? NetServer.get() : NetClient.get();
  out << "LocalPort " << (t ? t->LocalPort() : 0) << '\n';
  for (size_t i = 0; i < std::size(kDropNames); ++i) out << "Drop" << kDropNames[i] << ' ' << NetDrops[i] << '\n';
  const plat::NetStats s = t ? t->Stats() : plat::NetStats{};
  out << "FramesSent " << s.framesSent << '\n'
      << "FramesReceived " << s.framesReceived << '\n'
      << "OversizeFrames " << s.oversizeFrames << '\n'
      << "EmptyFrames " << s.emptyFrames << '\n'
      << "ClosedForBadFrames " << s.closedForBadFrames << '\n'
      << "SendTooLong " << s.sendTooLong << '\n'
      << "UnguaranteedDropped " << s.unguaranteedDropped << '\n'
      << "ClosedForBacklog " << s.closedForBacklog << '\n'
      << "SendsToNobody " << s.sendsToNobody << '\n'
      << "RefusedOtherApp " << s.refusedOtherApp << '\n'
      << "RefusedOtherVersion " << s.refusedOtherVersion << '\n'
      << "RefusedFull " << s.refusedFull << '\n'
      << "RefusedMalformed " << s.refusedMalformed << '\n'
      << "HelloTimeouts " << s.helloTimeouts << '\n'
      << "HelloOverLimit " << s.helloOverLimit << '\n'
      << "ReadsPaused " << s.readsPaused << '\n'
      << "PeersGone " << s.peersGone << '\n';
  for (size_t p = 0; p < PlayerSlotShots.size(); ++p) out << "Shots" << p << ' ' << PlayerSlotShots[p] << '\n';
  for (size_t i = 0; i < 32; ++i)
    out << "NpcActive" << i << ' ' << NpcActive[i] << '\n' << "NpcKind" << i << ' ' << NpcKind[i] << '\n'
        << "NpcX" << i << ' ' << NpcX[i] << '\n' << "NpcY" << i << ' ' << NpcY[i] << '\n'
        << "NpcState" << i << ' ' << NpcState[i] << '\n' << "NpcTarget" << i << ' ' << NpcTarget[i] << '\n';
  for (size_t i = 0; i < 4; ++i) out << "NpcHealth" << i << ' ' << NpcHealth[i] << '\n';
  out << "WatchedFrames " << g_watch.frames << '\n'
      << "WatchProblems " << g_watch.problems << '\n'
      << "WatchFirstProblem \"" << g_watch.first << "\"\n";
}

}  // namespace

// Makes both verbs known to the script runner. "watch" only raises the flag; the checks themselves
// run at the end of NetTick, and "net" writes their counts.
void RegisterNetScriptVerbs() {
  plat::RegisterScriptVerb("net", DumpNet);
  plat::RegisterScriptVerb("watch", [](const std::vector<std::string>&) { g_watch.on = true; });
}
