// A network session on the in-process hub: this process is the host (or the client), and the
// test drives the other side with bare transports, reading and writing their messages.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/state.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/net.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/map.h"
#include "world/state.h"

namespace net_test {

// One message as a bare peer received it.
struct Got {
  uint32_t from = 0;
  uint8_t kind = 0;
  std::string text;               // text kinds
  std::vector<uint8_t> bytes;     // the whole message
};

// The other side of the session, driven by the test.
struct Peer {
  std::unique_ptr<plat::NetTransport> t;
  std::vector<Got> got;
  std::vector<plat::NetEvent> events;   // every event but messages
  void Pump() {
    t->Poll();
    plat::NetEvent e;
    while (t->NextEvent(&e)) {
      if (e.kind != plat::NetEvent::Kind::Message) {
        events.push_back(e);
        continue;
      }
      Got g;
      g.from = e.id;
      g.bytes = e.bytes;
      if (!e.bytes.empty()) {
        g.kind = e.bytes[0];
        if (g.kind <= 1) DecodeText(std::span<const uint8_t>(e.bytes).subspan(1), &g.text);
      }
      got.push_back(std::move(g));
    }
  }
  void Text(uint8_t kind, const std::string& text, uint32_t to = 0) {
    t->Send(to, EncodeText(kind, text), true);
    t->Flush();
  }
  void Raw(const std::vector<uint8_t>& m, uint32_t to = 0, bool guaranteed = true) {
    t->Send(to, m, guaranteed);
    t->Flush();
  }
  std::vector<std::string> Texts(uint8_t kind) const {
    std::vector<std::string> out;
    for (const Got& g : got)
      if (g.kind == kind) out.push_back(g.text);
    return out;
  }
  bool HasText(uint8_t kind, const std::string& text) const {
    for (const Got& g : got)
      if (g.kind == kind && g.text == text) return true;
    return false;
  }
  int Count(uint8_t kind) const {
    int n = 0;
    for (const Got& g : got) n += g.kind == kind;
    return n;
  }
};

class NetSession : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = plat::ProgramDir();
    plat::SetProgramDir(DM_DIST_DIR);
    plat::SeedRnd(3);
    plat::UseFakeNetwork(&hub);
    ResetNet();
    UserName = "Kim";
    LoggedOn = plat::kTrue;
    SoundOn = 0;
    ScreenMode = ScreenModeTerminal;
    MenuState = MenuMainLoggedOn;
    ClearConsole();
    NetDrops.fill(0);
    StageReached.fill(0);
  }
  void TearDown() override {
    StopServer();
    StopClient();
    ResetNet();
    plat::UseFakeNetwork(nullptr);
    plat::SetProgramDir(oldDir_);
  }
  static void ResetNet() {
    Hosting = Joined = Connected = ScoreLink = NetGame = 0;
    HostPlayerId = 0;
    PendingConsoleLine.clear();
    ClientPlayerId.fill(0);
    ClientSilence.fill(0);
    for (auto& n : ClientName) n.clear();
    NetCycle = RallyTimer = RallyActive = HostSilence = ScoreLinkCloseTimer = AwaitingWorldState = 0;
    MapDownload = 0;
    OwnSlot = 0;
    RespawnTimer = 0;
    for (auto& n : PartyFirstName) n.clear();
  }
  // Hosts a session; its port on the hub.
  uint16_t Host() {
    StartNetGame(plat::kTrue, "");
    EXPECT_EQ(Hosting, plat::kTrue);
    NetTick();
    return NetServer ? NetServer->LocalPort() : 0;
  }
  // A bare client of the hosted session, seated by the next ticks.
  Peer& Join(const std::string& name, uint16_t port, const plat::NetAppId& app = kGameAppId) {
    peers.push_back(std::make_unique<Peer>());
    peers.back()->t = hub.Join(app, "localhost:" + std::to_string(port), port, name);
    peers.back()->Pump();
    return *peers.back();
  }
  // A bare host that this process joins as a client.
  Peer& BareHost(uint16_t port = 0, const plat::NetAppId& app = kGameAppId) {
    peers.push_back(std::make_unique<Peer>());
    peers.back()->t = hub.Host(app, port, 3);
    peers.back()->Pump();
    return *peers.back();
  }
  // Network ticks of this process, the bare peers pumped after each.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      NetTick();
      for (auto& p : peers) p->Pump();
    }
  }
  static int ConsoleCount(const std::string& line) {
    int n = 0;
    for (const auto& l : ConsoleLines) n += l == line;
    return n;
  }
  static bool Console(const std::string& line) {
    for (const auto& l : ConsoleLines)
      if (l == line) return true;
    return false;
  }
  static void ClearConsole() {
    for (auto& l : ConsoleLines) l.clear();
  }
  static int32_t Drops(NetDrop d) { return NetDrops[static_cast<int>(d)]; }

  plat::FakeNetwork hub;
  std::vector<std::unique_ptr<Peer>> peers;

 private:
  std::string oldDir_;
};

// This process as a client of a bare host, admitted with "i0" and heard from since.
class ClientSession : public NetSession {
 protected:
  void SetUp() override {
    NetSession::SetUp();
    host_ = &BareHost(4000);
    StartNetGame(0, "localhost");
    Tick(2);
    ASSERT_FALSE(host_->events.empty());
    id_ = host_->events.back().id;
    CellBuilding.Fill(0);
    CellObject.Fill(-1);
    host_->Text(NetCommand, "i0", id_);
    Tick();
    host_->got.clear();
    NetDrops.fill(0);
  }
  Peer* host_ = nullptr;
  uint32_t id_ = 0;
};

}  // namespace net_test
