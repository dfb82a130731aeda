// A hostile host on a bare TCP socket: it seats this process as a client over the real
// transport and sends records with bad fields, unknown kinds, wrong sizes and a map that fails
// the map check. Each is refused or dropped; nothing is written out of range.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "actors/actors.h"
#include "fixture.h"
#include "world/map_check.h"

namespace {

using net_test::NetSession;

// A listening socket on the loopback and the one connection it takes.
class RawHost {
 public:
  RawHost() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 4);
    socklen_t n = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~RawHost() {
    Drop();
    ::close(listen_);
  }
  uint16_t Port() const { return port_; }
  // Takes the client's connection and its hello, and seats it.
  bool Seat(const std::function<void()>& tick) {
    for (int i = 0; i < 200 && conn_ < 0; ++i) {
      tick();
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 5) > 0) conn_ = ::accept(listen_, nullptr, nullptr);
    }
    if (conn_ < 0) return false;
    std::vector<uint8_t> hello;
    for (int i = 0; i < 200 && hello.size() < 24; ++i) {
      tick();
      Read(hello);
    }
    const std::vector<uint8_t> reply = {'D', 'R', 'M', 'N', 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    return Write(reply);
  }
  bool Write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (conn_ >= 0 && done < bytes.size()) {
      ssize_t n = ::send(conn_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  bool Message(const std::vector<uint8_t>& m) {
    std::vector<uint8_t> f = {static_cast<uint8_t>(m.size() & 0xff), static_cast<uint8_t>(m.size() >> 8)};
    f.insert(f.end(), m.begin(), m.end());
    return Write(f);
  }
  void Read(std::vector<uint8_t>& into) {
    pollfd p{conn_, POLLIN, 0};
    if (conn_ < 0 || ::poll(&p, 1, 1) <= 0) return;
    uint8_t buf[65536];
    ssize_t n = ::recv(conn_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) into.insert(into.end(), buf, buf + n);
  }
  void Drop() {
    if (conn_ >= 0) ::close(conn_);
    conn_ = -1;
  }

 private:
  int listen_ = -1, conn_ = -1;
  uint16_t port_ = 0;
};

class HostileHost : public NetSession {
 protected:
  void SetUp() override {
    NetSession::SetUp();
    plat::UseFakeNetwork(nullptr);  // the real transport
  }
  void Run(int n) {
    for (int i = 0; i < n; ++i) {
      NetTick();
      ::usleep(500);
    }
  }
  // Joins the raw host and lets it seat this machine as client 0.
  void JoinRaw(RawHost& h) {
    StartNetGame(0, "127.0.0.1:" + std::to_string(h.Port()));
    ASSERT_EQ(Joined, plat::kTrue);
    ASSERT_TRUE(h.Seat([this] { NetTick(); }));
    h.Message(EncodeText(NetCommand, "i0"));
    for (int i = 0; i < 200 && Connected != plat::kTrue; ++i) Run(1);
    ASSERT_EQ(Connected, plat::kTrue);
  }
  static void TablesClean(const char* what) {
    EXPECT_TRUE(CheckNpcTables().empty()) << what;
  }
};

}  // namespace

TEST_F(HostileHost, BadRecordsAreRefusedOrDropped) {
  struct Case {
    const char* what;
    std::vector<uint8_t> message;
    bool refused;  // the download refuses; the others are dropped and the link stays
  };
  BuildingTableRecord table;
  table.buildings[2].lockStage = 40;
  BuildingRectsRecord rects;
  rects.rects[9].bottom = -1;
  MapChunkRecord row;
  row.row = 60;
  row.cells[100].building = -1;
  MissionSetupRecord setup;
  setup.stageCount = 2;
  setup.stages[5].legsLook = 30;
  WorldStateRecord world;
  world.npcs[7] = WorldStateNpc{1000, 1000, 0, 8, 0, 90, 0};
  PlayerLooksRecord looks;
  looks.host.head = 20;
  std::vector<Case> cases = {
      {"lock stage", EncodeBuildingTable(table), true},
      {"rectangle", EncodeBuildingRects(rects), true},
      {"area id", EncodeMapChunk(row), true},
      {"stage looks", EncodeMissionSetup(setup), true},
      {"npc state", EncodeWorldState(world), false},
      {"looks", EncodePlayerLooks(looks), false},
      {"kind 8", {8, 1, 2, 3}, false},
      {"kind 255", {255}, false},
      {"a short row", {NetMapChunk, 1, 2, 3}, false},
      {"a long world state", std::vector<uint8_t>(kWorldStateSize + 5, NetWorldState), false},
      {"a string past its end", {NetCommand, 200, 0, 'x'}, false},
  };
  for (const Case& c : cases) {
    RawHost h;
    JoinRaw(h);
    ClearConsole();
    NpcActive.fill(0);
    h.Message(c.message);
    Run(20);
    if (c.refused) {
      bool said = false;
      for (const auto& l : ConsoleLines) said |= l.rfind("Map data refused: ", 0) == 0;
      EXPECT_TRUE(said) << c.what;
      EXPECT_EQ(Joined, 0) << c.what;
    } else {
      EXPECT_EQ(Joined, plat::kTrue) << c.what;
      EXPECT_EQ(NpcActive[7], 0) << c.what;
    }
    TablesClean(c.what);
    StopClient();
  }
}

TEST_F(HostileHost, AMapThatFailsTheCheckIsRefusedAtItsLastRow) {
  RawHost h;
  JoinRaw(h);
  BuildingTableRecord table;
  h.Message(EncodeBuildingTable(table));
  h.Message(EncodeBuildingRects(BuildingRectsRecord{}));
  MissionSetupRecord setup;
  setup.stageCount = 1;
  for (auto& s : setup.sites) s.state = -1;
  h.Message(EncodeMissionSetup(setup));
  Run(20);
  ASSERT_EQ(MapDownload, 2);
  // Every field in its range, but area 5 owns a cell outside its (empty) rectangle.
  for (int y = 0; y < 127; ++y) {
    MapChunkRecord r;
    r.row = static_cast<uint8_t>(y);
    for (auto& c : r.cells) c.ground = c.wallX = c.wallY = c.object = c.roof = -1;
    if (y == 3) r.cells[3].building = 5;
    h.Message(EncodeMapChunk(r));
    Run(2);
  }
  Run(40);
  EXPECT_TRUE(Console("Map data refused: cell (3,3) of area 5 lies outside its rectangle"));
  EXPECT_EQ(Joined, 0);
  EXPECT_EQ(CellBuilding(3, 3), 0) << "the map is cleared";
}
