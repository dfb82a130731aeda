// A host on real TCP with an honest client beside peers that send everything a hostile one
// might: nothing crashes, nothing is written out of range, every drop is counted, a flood is
// handled at most 64 messages a tick, and the honest client stays seated and heard.
#include <cstdlib>
#include <functional>
#include <thread>

#include "fixture.h"
#include "raw_socket.h"

namespace {

using net_test::NetSession;
using net_test::Peer;
using net_test::RawSocket;

class Hostile : public NetSession {
 protected:
  void SetUp() override {
    NetSession::SetUp();
    plat::UseFakeNetwork(nullptr);
    setenv("DREDMOOR_PORT", "0", 1);
    CellBuilding.Fill(0);
    CellObject.Fill(-1);
    port_ = Host();
    ASSERT_NE(port_, 0);
    bob_.t = plat::NetJoin(kGameAppId, "127.0.0.1", port_, "Bob");
    ASSERT_TRUE(Wait([&] { return bob_.HasText(NetCommand, "i0"); }));
  }
  void TearDown() override {
    unsetenv("DREDMOOR_PORT");
    NetSession::TearDown();
  }
  // One host tick, the honest client pumped (and keeping its slot alive).
  void Step() {
    NetTick();
    if (++steps_ % 100 == 0) bob_.Text(NetCommand, "e0#0");
    bob_.Pump();
  }
  bool Wait(const std::function<bool()>& done, int seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  // A raw peer that did a proper hello and got its seat.
  std::unique_ptr<RawSocket> Seated(const std::string& name) {
    auto s = std::make_unique<RawSocket>(port_);
    s->Write(RawSocket::Hello(kGameAppId, name));
    std::vector<uint8_t> answer;
    Wait([&] {
      s->ReadSome(answer);
      return answer.size() >= 15;
    });
    EXPECT_GE(answer.size(), 15u);
    if (answer.size() >= 15) EXPECT_EQ(answer[6], 0);
    return s;
  }
  static std::vector<uint8_t> Text(uint8_t kind, const std::string& text) { return RawSocket::Frame(EncodeText(kind, text)); }
  static int32_t AllDrops() {
    int64_t n = 0;
    for (int32_t d : NetDrops) n += d;
    return static_cast<int32_t>(n);
  }

  uint16_t port_ = 0;
  Peer bob_;
  int steps_ = 0;
};

TEST_F(Hostile, BadHellosAndBadMessages) {
  // Hellos that are no hellos, and one that never comes.
  std::vector<std::unique_ptr<RawSocket>> bad;
  for (const auto& hello : {std::vector<uint8_t>{'G', 'E', 'T', ' ', '/'}, RawSocket::Hello(kScoreAppId, "X"),
                            RawSocket::Hello(kGameAppId, "X", 7), RawSocket::Hello(kGameAppId, std::string(5000, 'n'))}) {
    bad.push_back(std::make_unique<RawSocket>(port_));
    bad.back()->Write(hello);
  }
  RawSocket silent(port_);
  Wait([] { return NetServer->Stats().refusedMalformed >= 2 && NetServer->Stats().refusedOtherApp >= 1; }, 5);
  EXPECT_EQ(NetServer->Stats().refusedOtherVersion, 1u);
  EXPECT_EQ(ClientPlayerId[1], 0) << "none of them seated";

  auto mal = Seated("Mal");
  ASSERT_EQ(ClientPlayerId[1], 3);
  EXPECT_EQ(ClientName[1], "Mal");
  std::vector<uint8_t> junk;
  auto add = [&](const std::vector<uint8_t>& f) { junk.insert(junk.end(), f.begin(), f.end()); };
  add({0xff, 0xff});
  junk.insert(junk.end(), 65535, 0x41);                  // the longest frame the length allows
  add({0, 0});
  add({0, 0});                                           // empty frames
  add(RawSocket::Frame({8, 1, 2}));                      // kinds nobody takes
  add(RawSocket::Frame({255}));
  add(RawSocket::Frame({2, 1, 2, 3}));                   // a player state of the wrong size
  add(RawSocket::Frame({5, 0}));                         // a host's record from a client
  add(RawSocket::Frame({0, 200, 0, 'h', 'i'}));          // strings past their end
  add(RawSocket::Frame({1, 2, 0, 'r', '1', 'x'}));       // and with bytes behind
  add(Text(NetCommand, "s0#0"));                         // Bob's slot
  add(Text(NetCommand, "r2"));
  add(Text(NetCommand, "d3"));
  add(Text(NetCommand, "d1"));
  add(Text(NetCommand, "g#999#5"));
  add(Text(NetCommand, "k1#32"));
  add(Text(NetCommand, "k1#-1"));
  add(Text(NetCommand, "p1#99#99#99#99#99#99#99#1"));    // looks out of range
  add(Text(NetCommand, "p1#1#1#1#1#1#1#1#99999999999999999999"));
  add(Text(NetCommand, "t"));
  add(Text(NetCommand, "\x01\x02"));
  PlayerStateRecord forged;
  forged.slot = 0;
  add(RawSocket::Frame(EncodePlayerState(forged)));      // Bob's player state
  add(Text(NetChat, ">Bob: I am Bob"));                  // forged prefixes
  add(Text(NetChat, "Bob died."));
  add(Text(NetChat, std::string(4000, '\n')));
  mal->Write(junk);
  bob_.got.clear();
  ASSERT_TRUE(Wait([&] { return bob_.Count(NetChat) >= 3; }));
  EXPECT_TRUE(bob_.HasText(NetChat, ">Mal: I am Bob"));
  EXPECT_TRUE(bob_.HasText(NetChat, ">Mal: Bob died."));
  EXPECT_TRUE(bob_.HasText(NetChat, ">Mal: ")) << "the control characters gone";
  EXPECT_EQ(Drops(NetDrop::Kind), 3);
  EXPECT_EQ(Drops(NetDrop::Size), 1);
  EXPECT_EQ(Drops(NetDrop::Malformed), 1);
  EXPECT_EQ(Drops(NetDrop::Trailing), 1);
  EXPECT_EQ(Drops(NetDrop::WrongSlot), 6) << "s0, r2, d3, d1, a tag-less number 0 and Bob's player state";
  EXPECT_EQ(Drops(NetDrop::Range), 4);
  EXPECT_EQ(Drops(NetDrop::Tag), 1);
  EXPECT_EQ(NetServer->Stats().oversizeFrames, 1u);
  EXPECT_EQ(NetServer->Stats().emptyFrames, 2u);
  EXPECT_EQ(bob_.Count(NetBuildingTable), 0) << "nobody's forged report was answered";
  EXPECT_EQ(CellObject(5, 5, 0), -1);
  EXPECT_EQ(ClientPlayerId[0], 2) << "Bob keeps his seat";
  // A reset in the middle of a frame takes only Mal's connection.
  mal->Write({100, 0, 1, 2});
  Wait([] { return false; }, 0);
  mal->Reset();
  Wait([] { return NetServer->Stats().peersGone >= 1; });
  bob_.got.clear();
  bob_.Text(NetChat, ">Bob: still here");
  ASSERT_TRUE(Wait([&] { return bob_.HasText(NetChat, ">Bob: still here"); }));
}

TEST_F(Hostile, AFloodBesideAnHonestClient) {
  auto mal = Seated("Mal");
  // 100 000 small frames the host drops, with a command now and then that keeps Mal's slot.
  std::vector<uint8_t> flood;
  int kept = 0;
  for (int i = 0; i < 100000; ++i) {
    if (i % 5000 == 0) {
      auto f = Text(NetCommand, "e1#0");
      flood.insert(flood.end(), f.begin(), f.end());
      ++kept;
    } else {
      flood.insert(flood.end(), {3, 0, 8, 0, 0});
    }
  }
  size_t sent = 0;
  int32_t most = 0;
  bool relayed = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Drops(NetDrop::Kind) < 100000 - kept && std::chrono::steady_clock::now() < end) {
    // Write what the socket takes now, without waiting.
    while (sent < flood.size()) {
      ssize_t n = ::send(mal->Fd(), flood.data() + sent, std::min<size_t>(65536, flood.size() - sent),
                         MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    const int32_t before = AllDrops();
    if (steps_ % 50 == 0) bob_.Text(NetChat, ">Bob: ping");
    Step();
    most = std::max(most, AllDrops() - before);
    relayed = relayed || bob_.HasText(NetChat, ">Bob: ping");
  }
  EXPECT_EQ(Drops(NetDrop::Kind), 100000 - kept) << "each drop counted";
  EXPECT_LE(most, 64) << "a peer's messages per tick";
  EXPECT_GT(NetServer->Stats().readsPaused, 0u);
  EXPECT_TRUE(relayed);
  EXPECT_EQ(ClientPlayerId[0], 2);
  EXPECT_EQ(ClientPlayerId[1], 3);
}

}  // namespace
