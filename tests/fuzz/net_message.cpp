// Any bytes as network traffic: cut into frames as the transport cuts them, each frame decoded
// by every record's reader and handed, from one of three seated clients, to a host on the
// in-process hub. Then the same frames reach a client playing on a map it downloaded, with a
// world in progress: after each one that client has either left the session (a refused map) or
// still holds a map and an NPC table that pass their checks.
#include <memory>

#include "actors/actors.h"
#include "fuzz.h"
#include "map_state.h"
#include "net/net.h"
#include "net/state.h"
#include "net_world.h"
#include "platform/net.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/map_check.h"
#include "world/placement.h"
#include "world/state.h"

namespace {

plat::FakeNetwork* g_hub = nullptr;
std::vector<std::unique_ptr<plat::NetTransport>> g_clients;

void Drain(plat::NetTransport& t) {
  t.Poll();
  plat::NetEvent e;
  while (t.NextEvent(&e)) {
  }
}

void DrainClients() {
  for (auto& c : g_clients) Drain(*c);
}

void Expect(const std::vector<std::string>& problems, const char* what) {
  if (problems.empty()) return;
  std::fprintf(stderr, "%s: %s\n", what, problems.front().c_str());
  fuzz::Check(false, what);
}

// A host with three seated clients, made again whenever the last input freed a slot.
void Session() {
  if (Hosting == plat::kTrue && ClientPlayerId[0] != 0 && ClientPlayerId[1] != 0 && ClientPlayerId[2] != 0) return;
  StopServer();
  g_clients.clear();
  ClientPlayerId.fill(0);
  UserName = "Kim";
  LoggedOn = plat::kTrue;
  StartNetGame(plat::kTrue, "");
  NetTick();
  const uint16_t port = NetServer->LocalPort();
  for (const char* name : {"Ann", "Bob", "Cy"}) g_clients.push_back(g_hub->Join(kGameAppId, "localhost", port, name));
  for (int i = 0; i < 3; ++i) {
    DrainClients();
    NetTick();
  }
  DrainClients();
}

// ---- The client's start: a hosted map downloaded once, its records kept ----------------------

struct ClientStart {
  BuildingTableRecord table;
  BuildingRectsRecord rects;
  MissionSetupRecord setup;
  WorldStateRecord world;
};
ClientStart* g_start = nullptr;

// The first map of the multi list as its host made it, and the records a joining client gets;
// then this program joins a bare host on the hub as that client, takes them through the transport
// and its receivers, row by row in the download's order, starts at "b" and applies a world of
// 32 live NPCs. The grids it ends with are the start of every input.
void DownloadOnce() {
  g_start = new ClientStart;
  fuzz::HostedMap();
  std::vector<std::vector<uint8_t>> pieces;
  {
    auto table = std::make_unique<BuildingTableRecord>();
    auto rects = std::make_unique<BuildingRectsRecord>();
    auto setup = std::make_unique<MissionSetupRecord>();
    TakeBuildingTable(table.get());
    TakeBuildingRects(rects.get());
    TakeMissionSetup(setup.get());
    pieces.push_back(EncodeBuildingTable(*table));
    pieces.push_back(EncodeBuildingRects(*rects));
    pieces.push_back(EncodeMissionSetup(*setup));
  }
  // The client's records are the ones it decodes.
  auto payload = [&](size_t i) { return std::span<const uint8_t>(pieces[i]).subspan(1); };
  fuzz::Check(DecodeBuildingTable(payload(0), &g_start->table) == WireRefusal::None &&
                  DecodeBuildingRects(payload(1), &g_start->rects) == WireRefusal::None &&
                  DecodeMissionSetup(payload(2), &g_start->setup) == WireRefusal::None,
              "the host's records decode");
  for (int n = 2; n <= 128; ++n) {
    MapChunkRecord row;
    TakeMapChunk(DownloadRowOrder(static_cast<int16_t>(n)), &row);
    pieces.push_back(EncodeMapChunk(row));
  }
  ClearMap();

  // A player joins from the terminal.
  ScreenMode = ScreenModeTerminal;
  auto host = g_hub->Host(kGameAppId, 4000, 3);
  StartNetGame(0, "localhost:4000");
  uint32_t me = 0;
  for (int i = 0; i < 3 && me == 0; ++i) {
    NetTick();
    host->Poll();
    plat::NetEvent e;
    while (host->NextEvent(&e))
      if (e.kind == plat::NetEvent::Kind::PlayerCreated) me = e.id;
  }
  fuzz::Check(me != 0, "the client joined the bare host");
  auto send = [&](const std::vector<uint8_t>& m) {
    host->Send(me, m, true);
    host->Flush();
    NetTick();
    Drain(*host);
  };
  send(EncodeText(NetCommand, "i0"));
  // The host is in its game: "b" comes before the last rows, and the client plays on while they
  // arrive.
  for (size_t i = 0; i < pieces.size(); ++i) {
    send(pieces[i]);
    if (i == 120) send(EncodeText(NetCommand, "b"));
  }
  fuzz::Check(MapDownload == 129 && Joined == plat::kTrue, "the whole map downloaded");
  fuzz::Check(ScreenMode == ScreenModeGame, "the client started at b");
  const std::vector<uint8_t> world = EncodeWorldState(fuzz::LiveWorld(false));
  fuzz::Check(DecodeWorldState(std::span<const uint8_t>(world).subspan(1), &g_start->world) == WireRefusal::None,
              "the world decodes");
  send(world);
  int live = 0;
  for (int i = 0; i < 32; ++i) live += NpcActive[static_cast<size_t>(i)] == plat::kTrue;
  fuzz::Check(live == 32, "32 live NPCs");
  Expect(CheckNpcTables(), "the downloaded world's NPC table");
  Expect(ValidateMap(), "the downloaded map");
  fuzz::Base().Take();
  StopClient();
  host.reset();
}

// The client as the download left it, rebuilt through the same receivers (the rows as the
// grids they wrote): every input starts from the same game.
void ClientAgain() {
  plat::SeedRnd(11);
  Joined = Connected = plat::kTrue;
  ScoreLink = 0;
  OwnSlot = 0;
  HostSilence = NetCycle = AwaitingWorldState = RespawnTimer = 0;
  ScreenMode = ScreenModeTerminal;
  MenuState = 12;
  ReceiveBuildingTable(g_start->table);
  ReceiveBuildingRects(g_start->rects);
  ReceiveMissionSetup(g_start->setup);
  fuzz::Base().Put();
  for (int y = 0; y < 127; ++y) ChunkReceived[static_cast<size_t>(y)] = plat::kTrue;
  MapDownload = 129;
  ReceiveHostCommand("b");
  ReceiveWorldState(g_start->world);
  if (Joined != plat::kTrue || ScreenMode != ScreenModeGame)
    std::fprintf(stderr, "the client's start: %s\n", ConsoleLines[0].c_str());
  fuzz::Check(Joined == plat::kTrue && ScreenMode == ScreenModeGame, "the client plays again");
}

// The map as it was last checked: the whole check runs again only once a record changed it.
fuzz::MapCopy& Checked() {
  static auto* copy = new fuzz::MapCopy;
  return *copy;
}

// After each record: the client left the session as a refusal leaves it, or plays on tables
// that pass their checks. A download piece may change what the grids do not show (sites, doors).
bool ClientStillPlays(bool piece) {
  if (Joined != plat::kTrue) {
    fuzz::Check(MenuState == MenuMainLoggedOn, "a left session returns to the logged-on menu");
    fuzz::Check(ScreenMode != ScreenModeGame, "no play after leaving");
    return false;
  }
  Expect(CheckNpcTables(), "client NPC table");
  if (piece || !Checked().Live()) {
    Expect(ValidateMap(), "client map");
    Checked().Take();
  }
  return true;
}

void Decoders(std::span<const uint8_t> payload) {
  std::string text;
  DecodeText(payload, &text);
  PlayerStateRecord ps;
  DecodePlayerState(payload, &ps);
  MapChunkRecord mc;
  DecodeMapChunk(payload, &mc);
  static BuildingTableRecord bt;
  DecodeBuildingTable(payload, &bt);
  static BuildingRectsRecord br;
  DecodeBuildingRects(payload, &br);
  static MissionSetupRecord ms;
  DecodeMissionSetup(payload, &ms);
  WorldStateRecord ws;
  DecodeWorldState(payload, &ws);
  PlayerLooksRecord pl;
  DecodePlayerLooks(payload, &pl);
}

void CheckTables() {
  for (int c = 0; c < 3; ++c) {
    fuzz::Check(ClientPlayerId[c] >= 0, "client ids");
    fuzz::Check(ClientName[c].size() <= 24, "client names");
    fuzz::Check(ClientName[c].find('#') == std::string::npos, "no # in names");
  }
  for (int p = 1; p < 4; ++p) {
    fuzz::Check(PartyTorsoLook[p] >= -1 && PartyTorsoLook[p] <= 31, "torso looks");
    fuzz::Check(PartyLegsLook[p] >= 0 && PartyLegsLook[p] <= 9, "legs looks");
    fuzz::Check(PartyHeadLook[p] >= -1 && PartyHeadLook[p] <= 7, "head looks");
    for (int a = 0; a < 4; ++a) fuzz::Check(PartyAccessory[p][a] >= 0 && PartyAccessory[p][a] <= 44, "accessories");
  }
  fuzz::Check(OwnSlot >= -1 && OwnSlot <= 2, "own slot");
  for (int16_t s : StageReached) fuzz::Check(s == 0 || s == plat::kTrue, "stages reached");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    plat::SetProgramDir(DM_DIST_DIR);
    // Every input plays the same game: the generators' reseeds take this seed, not the clock.
    setenv("DREDMOOR_SEED", "11", 1);
    g_hub = new plat::FakeNetwork;
    plat::UseFakeNetwork(g_hub);
    SoundOn = 0;
    DownloadOnce();
    return true;
  }();
  (void)ready;
  // Frames: a u16 length, then the message; the message's first byte picks its sender.
  size_t at = 0;
  std::vector<std::vector<uint8_t>> frames;
  while (at + 2 <= size && frames.size() < 200) {
    size_t len = data[at] | (data[at + 1] << 8);
    at += 2;
    len = std::min(len, size - at);
    frames.emplace_back(data + at, data + at + len);
    at += len;
  }

  // The host, in its game on an empty map.
  ScreenMode = ScreenModeGame;
  Session();
  CellBuilding.Fill(0);
  CellObject.Fill(-1);
  for (const auto& f : frames) {
    if (f.empty()) continue;
    const std::span<const uint8_t> message(f.data() + 1, f.size() - 1);
    if (!message.empty()) Decoders(message.subspan(1));
    if (!message.empty() && g_clients.size() == 3) g_clients[f[0] % 3]->Send(0, message, true);
    for (auto& c : g_clients) c->Flush();
    NetTick();
    DrainClients();
    CheckTables();
    if (Hosting != plat::kTrue) break;
  }

  // The client in its game. A sender byte from 0xf0 on makes the frame the score server's.
  const int16_t hosting = Hosting;
  Hosting = 0;
  ClientAgain();
  Checked() = fuzz::Base();
  for (const auto& f : frames) {
    if (f.size() < 2) continue;
    const std::span<const uint8_t> message(f.data() + 1, f.size() - 1);
    ScoreLink = f[0] >= 0xf0 ? plat::kTrue : 0;
    ReceiveMessage(HostPlayerId, message);
    ScoreLink = 0;
    // The rest of the tick that delivered it: the reports, the stand-ins, the burns.
    if (Joined == plat::kTrue) NetTick();
    CheckTables();
    const uint8_t kind = message[0];
    const bool piece = kind == NetMapChunk || kind == NetBuildingTable || kind == NetMissionSetup || kind == NetBuildingRects;
    if (!ClientStillPlays(piece)) break;
  }
  Joined = Connected = 0;
  Hosting = hosting;
  return 0;
}
