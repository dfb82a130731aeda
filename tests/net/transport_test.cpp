// One conformance table for both transports (TCP on 127.0.0.1, the in-process hub), then what
// only a real socket can do: hellos by hand, silence, frames of every size.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "net/net.h"
#include "platform/net.h"
#include "platform/time.h"
#include "raw_socket.h"

namespace {

using plat::NetEvent;
using K = plat::NetEvent::Kind;
using net_test::RawSocket;

// An application id the hosts here do not use, for the hello that must be refused as OtherApp.
const plat::NetAppId kOther = {1, 2, 3};

// Collects the events of one transport in arrival order. Until only appends to it, so a test that
// wants to count from zero must clear it or start a new one.
struct Received {
  std::vector<NetEvent> events;
  // The id the host gave the player of this name (connections race, so ids follow the hellos).
  uint32_t IdOf(const std::string& name) const {
    for (auto& e : events)
      if (e.kind == K::PlayerCreated && e.name == name) return e.id;
    // Zero means the name has not been seen; it cannot be mistaken for a player, since ids start
    // at 1 with the host.
    return 0;
  }
  std::vector<NetEvent> Of(K kind) const {
    std::vector<NetEvent> out;
    for (auto& e : events)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

// Each test body runs once per transport, with the parameter true for TCP. A rule checked here
// therefore has to hold for the hub as well as for real sockets.
class Transport : public ::testing::TestWithParam<bool> {
 protected:
  bool Tcp() const { return GetParam(); }
  // Port 0 leaves the choice of port to the transport, so clients must ask the host for LocalPort.
  // The limit of 3 counts clients only; the host's own player comes on top.
  std::unique_ptr<plat::NetTransport> MakeHost(const plat::NetAppId& app = kGameAppId, int max = 3) {
    std::string error;
    auto h = Tcp() ? plat::NetHost(app, 0, max, &error) : hub_.Host(app, 0, max, &error);
    EXPECT_TRUE(h) << error;
    return h;
  }
  std::unique_ptr<plat::NetTransport> MakeClient(uint16_t port, const std::string& name,
                                                 const plat::NetAppId& app = kGameAppId) {
    if (Tcp()) return plat::NetJoin(app, "127.0.0.1:" + std::to_string(port), 4000, name);
    return hub_.Join(app, "localhost", port, name);
  }
  // Polls every transport (draining into `got`) until `done` holds or time runs out.
  // Over TCP the rounds are bounded by ten seconds instead, so a loaded machine only waits longer.
  bool Until(std::vector<std::pair<plat::NetTransport*, Received*>> sides, const std::function<bool()>& done,
             int rounds = 2000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The ten-second deadline replaces the round count only for TCP calls asking for more than 100
    // rounds. A short call such as Confirm's 20 rounds stays bounded by rounds, as its condition
    // never holds and would otherwise wait the full ten seconds.
    for (int i = 0; Tcp() && rounds > 100 ? std::chrono::steady_clock::now() < deadline : i < rounds; ++i) {
      // Each side polls, drains and then flushes, so a reply one side queues can reach another in
      // a later pass. Messages sent from inside `done` are likewise flushed in the next round.
      for (auto& [t, got] : sides) {
        t->Poll();
        NetEvent e;
        while (t->NextEvent(&e)) got->events.push_back(e);
        t->Flush();
      }
      if (done()) return true;
      // Loopback traffic needs real time to arrive; the hub needs none, so its rounds run without
      // a pause.
      if (Tcp()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  // Pings (kind 9) from each client until the host has heard all of them, then lets the
  // stragglers land and forgets the host's events.
  void Confirm(plat::NetTransport* host, Received& h, std::vector<plat::NetTransport*> clients) {
    std::vector<std::pair<plat::NetTransport*, Received*>> sides = {{host, &h}};
    // Sized in full before the loop takes addresses of its elements, because growing the vector
    // would leave those pointers dangling. Whatever the clients receive during Confirm goes here
    // and is lost to the test's own records.
    std::vector<Received> got(clients.size());
    for (size_t i = 0; i < clients.size(); ++i) sides.push_back({clients[i], &got[i]});
    // A set of sender ids, so several pings from one client count once. The host seeing a player
    // created does not show that the client has read its answer yet, hence the pings are repeated
    // until each has come through.
    std::set<uint32_t> heard;
    ASSERT_TRUE(Until(sides, [&] {
      for (auto& e : h.events)
        if (e.kind == K::Message && !e.bytes.empty() && e.bytes[0] == 9) heard.insert(e.id);
      if (heard.size() < clients.size())
        for (auto* c : clients) c->Send(0, std::vector<uint8_t>{9}, true);
      return heard.size() == clients.size();
    }));
    // The condition is always false on purpose: all 20 rounds run, to take in repeated pings still
    // under way before the events are cleared.
    Until(sides, [] { return false; }, 20);
    h.events.clear();
  }
  // The size must be at least 1, since the first byte is overwritten with the kind. Empty messages
  // are built by hand where a test needs one.
  static std::vector<uint8_t> Msg(uint8_t kind, size_t size, uint8_t fill = 0) {
    std::vector<uint8_t> m(size, fill);
    m[0] = kind;
    return m;
  }
  // The in-process network, unused in the TCP runs. As a fixture member it outlives the
  // transports, which are locals of the test bodies.
  plat::FakeNetwork hub_;
};

TEST_P(Transport, SeatingAndRefusals) {
  auto host = MakeHost();
  Received h, a, b, c, d, x;
  // Ann joins alone, so her id is sure to be 2. Bob and Cy later join together and may be seated
  // in either order, so their ids are not checked.
  auto ca = MakeClient(host->LocalPort(), "Ann");
  ASSERT_TRUE(Until({{host.get(), &h}, {ca.get(), &a}}, [&] { return h.Of(K::PlayerCreated).size() == 2; }));
  ASSERT_EQ(h.events[0].kind, K::PlayerCreated) << "the host's own player first";
  EXPECT_EQ(h.events[0].id, 1u);
  EXPECT_EQ(h.events[1].id, 2u);
  EXPECT_EQ(h.events[1].name, "Ann");
  auto cb = MakeClient(host->LocalPort(), "Bob");
  auto cc = MakeClient(host->LocalPort(), "Cy");
  auto other = MakeClient(host->LocalPort(), "Odd", kOther);
  ASSERT_TRUE(Until({{host.get(), &h}, {cb.get(), &b}, {cc.get(), &c}, {other.get(), &x}},
                    [&] { return h.Of(K::PlayerCreated).size() == 4 && !x.events.empty(); }));
  ASSERT_EQ(x.events[0].kind, K::Refused);
  EXPECT_EQ(x.events[0].status, plat::NetHelloStatus::OtherApp);
  // Dee may only join once all three seats are known to be taken; earlier she could win one from
  // Bob or Cy. The refused Odd did not use up a seat.
  auto cd = MakeClient(host->LocalPort(), "Dee");
  ASSERT_TRUE(Until({{host.get(), &h}, {cd.get(), &d}}, [&] { return !d.events.empty(); }));
  EXPECT_EQ(d.events[0].kind, K::Refused);
  EXPECT_EQ(d.events[0].status, plat::NetHelloStatus::Full);
  // Odd was turned away before Dee, yet the first refusal the host reports is Dee's. The wrong
  // application shows only in the statistics.
  ASSERT_TRUE(Until({{host.get(), &h}}, [&] { return !h.Of(K::Refused).empty(); }));
  EXPECT_EQ(h.Of(K::Refused)[0].status, plat::NetHelloStatus::Full) << "the host hears of the turned-away client";
  EXPECT_EQ(host->Stats().refusedOtherApp, 1u);
  EXPECT_EQ(host->Stats().refusedFull, 1u);
  EXPECT_EQ(h.Of(K::PlayerCreated).size(), 4u);
}

TEST_P(Transport, OneAllOrderAndNoLoopBack) {
  auto host = MakeHost();
  Received h, a, b;
  auto ca = MakeClient(host->LocalPort(), "Ann");
  auto cb = MakeClient(host->LocalPort(), "Bob");
  ASSERT_TRUE(Until({{host.get(), &h}, {ca.get(), &a}, {cb.get(), &b}},
                    [&] { return h.Of(K::PlayerCreated).size() == 3; }));
  const uint32_t annId = h.IdOf("Ann"), bobId = h.IdOf("Bob");
  Confirm(host.get(), h, {ca.get(), cb.get()});
  host->Send(bobId, Msg(0, 5, 'b'), true);
  // More than 256 broadcasts, so the number needs two bytes, low byte first: 299 is sent as 43 and
  // 1, and 43 + 256 gives 299 back. It is also well over the 64 messages that may wait, so the
  // order has to survive the queue being refilled.
  for (int i = 0; i < 300; ++i) host->Send(0, std::vector<uint8_t>{1, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}, true);
  ca->Send(0, Msg(1, 4, 'a'), true);
  ASSERT_TRUE(Until({{host.get(), &h}, {ca.get(), &a}, {cb.get(), &b}}, [&] {
    return a.Of(K::Message).size() >= 300 && b.Of(K::Message).size() >= 301 && h.Of(K::Message).size() >= 1;
  })) << a.Of(K::Message).size() << " " << b.Of(K::Message).size() << " " << h.Of(K::Message).size() << " lost "
      << a.Of(K::SessionLost).size() << b.Of(K::SessionLost).size() << " gone " << h.Of(K::Gone).size()
      << " sent " << host->Stats().framesSent << " nobody " << host->Stats().sendsToNobody;
  auto am = a.Of(K::Message), bm = b.Of(K::Message), hm = h.Of(K::Message);
  // Drops one-byte pings from Confirm that arrived late, so that the exact count below sees only
  // Ann's message.
  std::erase_if(hm, [](const NetEvent& e) { return e.bytes.size() == 1; });
  // Ann got only the broadcasts, in order, from the host's id; Bob his own message first.
  int n = 0;
  for (auto& e : am) {
    if (e.bytes.size() != 3) continue;
    EXPECT_EQ(e.id, 1u);
    EXPECT_EQ(e.bytes[1] | (e.bytes[2] << 8), n) << "in order";
    ++n;
  }
  // Together with the order check this shows that no broadcast was lost or came twice.
  EXPECT_EQ(n, 300);
  ASSERT_FALSE(bm.empty());
  // The message to Bob alone was sent before the broadcasts and must also arrive before them:
  // direct and common messages share one order.
  EXPECT_EQ(bm[0].bytes, Msg(0, 5, 'b'));
  ASSERT_EQ(hm.size(), 1u) << "nothing comes back to the host";
  EXPECT_EQ(hm[0].id, annId);
  EXPECT_EQ(hm[0].bytes, Msg(1, 4, 'a'));
  // Sends to an id that is not seated, too long or empty messages: counted, not sent.
  host->Send(77, Msg(1, 3), true);
  // The 4097-byte message and the empty one are both counted in sendTooLong, which is why that
  // ends at 2.
  host->Send(annId, std::vector<uint8_t>(4097, 1), true);
  host->Send(annId, std::vector<uint8_t>{}, true);
  EXPECT_EQ(host->Stats().sendsToNobody, 1u);
  EXPECT_EQ(host->Stats().sendTooLong, 2u);
}

TEST_P(Transport, BacklogWaitingLimitGoneAndLost) {
  auto host = MakeHost();
  Received h, a, b;
  auto ca = MakeClient(host->LocalPort(), "Ann");
  auto cb = MakeClient(host->LocalPort(), "Bob");
  ASSERT_TRUE(Until({{host.get(), &h}, {ca.get(), &a}, {cb.get(), &b}}, [&] { return h.Of(K::PlayerCreated).size() == 3; }));
  const uint32_t annId = h.IdOf("Ann"), bobId = h.IdOf("Bob");
  Confirm(host.get(), h, {ca.get(), cb.get()});
  // Unguaranteed sends wait no longer than the queue's first 16 KiB.
  for (int i = 0; i < 10; ++i) host->Send(annId, Msg(5, 4000), false);
  // Nothing is flushed between the sends, so the queue only grows. Four messages make about 16000
  // bytes, still under 16384, so a fifth is taken; then the queue is over the mark and the other
  // five are dropped.
  EXPECT_EQ(host->Stats().unguaranteedDropped, 5u);
  // Guaranteed ones pile up to 256 KiB; past that the peer is dropped.
  for (int i = 0; i < 70; ++i) host->Send(annId, Msg(1, 4000), true);
  // Five messages are already queued, and 262144 / 4000 is about 65.5, so the limit is crossed at
  // roughly the 61st of these 70.
  EXPECT_EQ(host->Stats().closedForBacklog, 1u);
  ASSERT_TRUE(Until({{host.get(), &h}, {ca.get(), &a}}, [&] { return !a.Of(K::SessionLost).empty(); }));
  // The loop's last sends came after Ann was dropped and may already have been counted, so the
  // check below compares a difference, not a total.
  const uint64_t before = host->Stats().sendsToNobody;
  host->Send(annId, Msg(1, 3), true);
  EXPECT_EQ(host->Stats().sendsToNobody, before + 1) << "later sends to it do nothing";

  // At most 64 messages of a peer wait; the rest follow once they are drained.
  for (int i = 0; i < 100; ++i) cb->Send(0, Msg(1, 10), true);
  cb->Flush();
  // A fresh record for the host: the later checks for one Gone and one PlayerCreated would
  // otherwise also see the events of the first joins.
  Received hb;
  size_t most = 0;
  ASSERT_TRUE(Until({{cb.get(), &b}}, [&] { return true; }));
  auto tens = [&] {
    size_t n = 0;
    for (auto& e : hb.events) n += e.kind == K::Message && e.bytes.size() == 10;
    return n;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Written out instead of using Until, because the number of messages handed out after each
  // single Poll matters. With 100 sent and at most 64 waiting, at least two polls are needed.
  for (int round = 0; (Tcp() ? std::chrono::steady_clock::now() < deadline : round < 2000) && tens() < 100; ++round) {
    host->Poll();
    size_t n = 0;
    NetEvent e;
    while (host->NextEvent(&e)) {
      n += e.kind == K::Message;
      hb.events.push_back(e);
    }
    most = std::max(most, n);
    if (Tcp()) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_EQ(tens(), 100u);
  EXPECT_LE(most, 64u);
  // A client that closes is gone for the host; a host that closes is lost for its client.
  cb->Close();
  ASSERT_TRUE(Until({{host.get(), &hb}}, [&] { return !hb.Of(K::Gone).empty(); }));
  EXPECT_EQ(hb.Of(K::Gone)[0].id, bobId);
  auto cc = MakeClient(host->LocalPort(), "Cy");
  Received c;
  ASSERT_TRUE(Until({{host.get(), &hb}, {cc.get(), &c}}, [&] { return hb.Of(K::PlayerCreated).size() == 1; }));
  // Ids 1 to 3 went to the host, Ann and Bob. Both clients' seats are free by now, but Cy still
  // gets a new number.
  EXPECT_EQ(hb.Of(K::PlayerCreated)[0].id, 4u) << "ids are never reused";
  host->Close();
  // Closing twice must be harmless: the client below is told of the loss exactly once.
  host->Close();
  ASSERT_TRUE(Until({{cc.get(), &c}}, [&] { return !c.Of(K::SessionLost).empty(); }));
  EXPECT_EQ(c.Of(K::SessionLost).size(), 1u);
}

TEST(FakeNetwork, DelaysAndSeededDrops) {
  plat::FakeNetwork hub;
  auto host = hub.Host(kGameAppId, 0, 3);
  auto client = hub.Join(kGameAppId, "localhost", host->LocalPort(), "Ann");
  NetEvent e;
  // The hello has to reach the host and its answer has to come back, so the client polls on both
  // sides of the host's poll. The loop after that throws away the seating events.
  client->Poll();
  host->Poll();
  client->Poll();
  while (host->NextEvent(&e)) {
  }
  hub.SetDelay(2);
  client->Send(0, std::vector<uint8_t>{1, 2, 3}, true);
  client->Flush();
  int polls = 0;
  bool got = false;
  // The limit of 10 polls ends the loop if the message never comes.
  while (!got && polls < 10) {
    host->Poll();
    ++polls;
    while (host->NextEvent(&e)) got = got || e.kind == K::Message;
  }
  EXPECT_EQ(polls, 3) << "two polls of waiting, delivered at the third";
  hub.SetDelay(0);
  // The fixed seed makes the same messages drop on every run.
  hub.SetDropChance(0.5, 7);
  for (int i = 0; i < 200; ++i) {
    client->Send(0, std::vector<uint8_t>{5, static_cast<uint8_t>(i)}, false);
    client->Send(0, std::vector<uint8_t>{1, static_cast<uint8_t>(i)}, true);
  }
  client->Flush();
  int unguaranteed = 0, guaranteed = 0;
  // At most 400 messages are under way and 64 can wait at once, so 7 polls are enough and 10 leave
  // room.
  for (int i = 0; i < 10; ++i) {
    host->Poll();
    while (host->NextEvent(&e))
      if (e.kind == K::Message) (e.bytes[0] == 5 ? unguaranteed : guaranteed) += 1;
  }
  EXPECT_EQ(guaranteed, 200) << "only unguaranteed messages are dropped";
  // About 100 of the 200 should survive a chance of one half; the bounds are wide enough not to
  // depend on the exact random sequence.
  EXPECT_GT(unguaranteed, 50);
  EXPECT_LT(unguaranteed, 150);
  // The record keeps every send, dropped ones too.
  EXPECT_EQ(hub.Record().size(), 401u);
}

INSTANTIATE_TEST_SUITE_P(Both, Transport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tcp" : "Fake"; });

// ---- What only a real socket shows --------------------------------------------------------------

class TcpHello : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hello time-outs run on this clock, which moves only when a test advances it, so a slow
    // machine cannot cause one. The clock is global, and TearDown has to switch it back.
    plat::UseTestClock(true, 1000);
    host_ = plat::NetHost(kGameAppId, 0, 3);
    ASSERT_TRUE(host_);
  }
  void TearDown() override { plat::UseTestClock(false); }
  void Poll(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
      host_->Poll();
      NetEvent e;
      while (host_->NextEvent(&e)) got_.events.push_back(e);
      host_->Flush();
      // Real time, unlike the test clock: the sockets need it to carry the bytes.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Reads the host's answer (or notices the close) after polling it.
  std::vector<uint8_t> Answer(RawSocket& s, bool* open = nullptr) {
    std::vector<uint8_t> got;
    bool stillOpen = true;
    // Host and raw socket share one thread, so the host must be polled between reads or no answer
    // would ever come. It stops at 15 bytes, the length of a full answer.
    for (int i = 0; i < 200 && stillOpen && got.size() < 15; ++i) {
      Poll(1);
      stillOpen = s.ReadSome(got, 2);
    }
    // An answer can arrive before the close that follows it. A caller that passes `open` gets up
    // to 50 more rounds in which a close may show; without it the bytes are returned at once.
    if (open) {
      for (int i = 0; i < 50 && stillOpen; ++i) {
        Poll(1);
        stillOpen = s.ReadSome(got, 2);
      }
      *open = stillOpen;
    }
    return got;
  }
  uint16_t Port() const { return host_->LocalPort(); }
  std::unique_ptr<plat::NetTransport> host_;
  Received got_;
};

TEST_F(TcpHello, AnswersAndRefusals) {
  struct Case { const char* what; std::vector<uint8_t> hello; uint8_t status; };
  // The last number is the status expected at byte 6 of the answer. Garbage and the overlong name
  // share status 4, which makes refusedMalformed 2 at the end.
  std::vector<Case> cases = {
      {"garbage", {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'}, 4},
      {"other version", RawSocket::Hello(kGameAppId, "Bob", 2), 2},
      {"other application", RawSocket::Hello(kScoreAppId, "Bob"), 1},
      {"a 5000-byte name", RawSocket::Hello(kGameAppId, std::string(5000, 'n')), 4},
  };
  for (const Case& c : cases) {
    RawSocket s(Port());
    ASSERT_TRUE(s.Open());
    s.Write(c.hello);
    bool open = true;
    std::vector<uint8_t> a = Answer(s, &open);
    ASSERT_GE(a.size(), 15u) << c.what;
    EXPECT_EQ(std::string(a.begin(), a.begin() + 4), "DRMN") << c.what;
    EXPECT_EQ(a[6], c.status) << c.what;
    EXPECT_FALSE(open) << c.what << ": a refusal closes";
  }
  RawSocket ok(Port());
  ok.Write(RawSocket::Hello(kGameAppId, "Bob"));
  bool open = false;
  std::vector<uint8_t> a = Answer(ok, &open);
  ASSERT_GE(a.size(), 15u);
  EXPECT_EQ(a[6], 0);
  // The four refused hellos used up no ids: Bob still gets 2, the first after the host's 1.
  EXPECT_EQ(a[7], 2) << "the client's id";
  EXPECT_EQ(a[11], 1) << "the host's id";
  EXPECT_TRUE(open);
  EXPECT_EQ(host_->Stats().refusedMalformed, 2u);
  EXPECT_EQ(host_->Stats().refusedOtherVersion, 1u);
  EXPECT_EQ(host_->Stats().refusedOtherApp, 1u);
}

TEST_F(TcpHello, SilenceAndTooManyUnfinished) {
  std::vector<std::unique_ptr<RawSocket>> idle;
  for (int i = 0; i < 5; ++i) idle.push_back(std::make_unique<RawSocket>(Port()));
  // The host must take in the connections before the clock moves, so that all their waiting times
  // start at 1000.
  Poll(30);
  EXPECT_EQ(host_->Stats().helloOverLimit, 1u) << "a fifth unfinished hello is closed at once";
  // Half a hello keeps a connection unfinished.
  std::vector<uint8_t> hello = RawSocket::Hello(kGameAppId, "Bob");
  idle[0]->Write(std::vector<uint8_t>(hello.begin(), hello.begin() + 10));
  // 4999 ms after connecting nothing happens; 2 ms more makes 5001 and all four time out. The ten
  // bytes on the first socket did not win it extra time.
  plat::AdvanceTestClock(4999);
  Poll(5);
  EXPECT_EQ(host_->Stats().helloTimeouts, 0u);
  plat::AdvanceTestClock(2);
  Poll(5);
  EXPECT_EQ(host_->Stats().helloTimeouts, 4u);
  for (auto& s : idle) {
    std::vector<uint8_t> got;
    bool open = true;
    // The host is not polled here, since it has already closed all five: one over the limit and
    // four for silence.
    for (int i = 0; i < 50 && open; ++i) open = s->ReadSome(got, 2);
    EXPECT_FALSE(open);
  }
  // Room again for new players.
  RawSocket late(Port());
  late.Write(hello);
  std::vector<uint8_t> a = Answer(late);
  ASSERT_GE(a.size(), 15u);
  EXPECT_EQ(a[6], 0);
}

TEST_F(TcpHello, FrameLimits) {
  RawSocket s(Port());
  s.Write(RawSocket::Hello(kGameAppId, "Bob"));
  ASSERT_GE(Answer(s).size(), 15u);
  // Forgets Bob's seating, so the counts below start with the frames.
  got_.events.clear();
  // Empty frames and one too long (skipped unread), then a good one.
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 5; ++i) bytes.insert(bytes.end(), {0, 0});
  std::vector<uint8_t> big(5000, 7);
  // The length goes low byte first: 5000 is 136 + 19 * 256. The 5000 bytes must follow in full,
  // because the host skips that many before it looks for the next length.
  bytes.push_back(5000 & 0xff);
  bytes.push_back(5000 >> 8);
  bytes.insert(bytes.end(), big.begin(), big.end());
  auto good = RawSocket::Frame({1, 2, 0, 'h', 'i'});
  bytes.insert(bytes.end(), good.begin(), good.end());
  // The largest frame the length allows, cut into the stream in pieces.
  bytes.push_back(0xff);
  bytes.push_back(0xff);
  bytes.insert(bytes.end(), 65535, 9);
  // The same good frame again: it can only be read if the host skipped exactly 65535 bytes and is
  // back in step with the stream.
  bytes.insert(bytes.end(), good.begin(), good.end());
  s.Write(bytes);
  Poll(60);
  auto msgs = got_.Of(K::Message);
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].bytes, (std::vector<uint8_t>{1, 2, 0, 'h', 'i'}));
  EXPECT_EQ(host_->Stats().emptyFrames, 5u);
  EXPECT_EQ(host_->Stats().oversizeFrames, 2u);
  // Sixteen bad frames close the peer: one Gone.
  std::vector<uint8_t> more;
  // Five empty and two oversize frames have been counted so far, so nine more bring this peer to
  // sixteen.
  for (int i = 0; i < 9; ++i) more.insert(more.end(), {0, 0});
  s.Write(more);
  Poll(30);
  EXPECT_EQ(host_->Stats().closedForBadFrames, 1u);
  EXPECT_EQ(got_.Of(K::Gone).size(), 1u);
  // A reset in the middle of a frame: one Gone, nothing delivered.
  RawSocket r(Port());
  r.Write(RawSocket::Hello(kGameAppId, "Ann"));
  ASSERT_GE(Answer(r).size(), 15u);
  // Announces 100 bytes but brings only three, so the frame is still incomplete when the reset
  // comes.
  r.Write({100, 0, 1, 2, 3});
  Poll(5);
  r.Reset();
  Poll(30);
  // Totals for the whole test: one Gone for each of the two peers, and still only the two good
  // messages.
  EXPECT_EQ(got_.Of(K::Gone).size(), 2u);
  EXPECT_EQ(got_.Of(K::Message).size(), 2u);
}

TEST(NetAddress, HostAndPort) {
  struct Case { const char* text; bool ok; const char* host; uint16_t port; };
  // Where no port is given the default 4000 applies. Text with several colons and no brackets is
  // taken as a host alone; a missing, non-numeric or too large port (70000 is over 65535) fails,
  // as does an empty host.
  for (Case c : {Case{"localhost", true, "localhost", 4000}, {"10.0.0.1:4123", true, "10.0.0.1", 4123},
                 {"[::1]:5000", true, "::1", 5000}, {"[::1]", true, "::1", 4000}, {"::1", true, "::1", 4000},
                 {"host:", false, "", 0}, {"host:70000", false, "", 0}, {"host:12a", false, "", 0},
                 {"[::1", false, "", 0}, {"", false, "", 0}, {":4000", false, "", 0}}) {
    std::string host;
    uint16_t port = 0;
    EXPECT_EQ(plat::SplitHostPort(c.text, 4000, &host, &port), c.ok) << c.text;
    // Host and port are compared only on success; after a failure the test expects nothing of
    // them.
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

}  // namespace
