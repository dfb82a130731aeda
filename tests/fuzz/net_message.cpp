// Any bytes as network traffic: cut into frames as the transport cuts them, each frame decoded
// by every record's reader and handed, from one of three seated clients, to a host on the
// in-process hub, and once more to the client's side; the tables stay in their ranges.
#include "fuzz.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/net.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/placement.h"
#include "world/state.h"

namespace {

plat::FakeNetwork* g_hub = nullptr;
std::vector<std::unique_ptr<plat::NetTransport>> g_clients;

void DrainClients() {
  for (auto& c : g_clients) {
    c->Poll();
    plat::NetEvent e;
    while (c->NextEvent(&e)) {
    }
  }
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
    g_hub = new plat::FakeNetwork;
    plat::UseFakeNetwork(g_hub);
    SoundOn = 0;
    ScreenMode = ScreenModeGame;
    // A joining client loads the automap's sheet before any row can arrive; the client side
    // below skips the join, so it gets the sheet here.
    BuildAutomap(0, -1);
    return true;
  }();
  (void)ready;
  Session();
  CellBuilding.Fill(0);
  CellObject.Fill(-1);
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
  for (const auto& f : frames) {
    if (f.empty()) continue;
    const std::span<const uint8_t> message(f.data() + 1, f.size() - 1);
    if (!message.empty()) Decoders(message.subspan(1));
    if (!message.empty() && g_clients.size() == 3) g_clients[f[0] % 3]->Send(0, message, true);
    for (auto& c : g_clients) c->Flush();
    NetTick();
    DrainClients();
    CheckTables();
    // The same message as a client of a game host, then of the score server, receives it.
    if (message.empty()) continue;
    const int16_t hosting = Hosting;
    Hosting = 0;
    Joined = plat::kTrue;
    ScoreLink = f[0] & 1 ? plat::kTrue : 0;
    ReceiveMessage(HostPlayerId, message);
    Joined = 0;
    ScoreLink = 0;
    Hosting = hosting;
    CheckTables();
    if (Hosting != plat::kTrue) break;
  }
  return 0;
}
