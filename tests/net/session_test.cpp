// The session on the in-process hub: starts, admission, chat, time-outs and teardown.
#include "fixture.h"
#include "terminal/terminal.h"

namespace {

using net_test::NetSession;
using net_test::Peer;

// A refused start still has effects: both mode flags are cleared before the missing user stops it.
// A first argument of kTrue hosts and 0 joins, and a running host refuses both, which is why the
// count goes from 1 to 2.
TEST_F(NetSession, StartRefusals) {
  LoggedOn = 0;
  ArcadeMode = OpenWorld = plat::kTrue;
  StartNetGame(plat::kTrue, "");
  EXPECT_EQ(Hosting, 0);
  EXPECT_EQ(ArcadeMode, 0) << "the arcade mode goes off whatever follows";
  EXPECT_EQ(OpenWorld, 0);
  EXPECT_EQ(ConsoleLines[1], "No User Logged On.");
  LoggedOn = plat::kTrue;
  Host();
  ClearConsole();
  StartNetGame(plat::kTrue, "");
  EXPECT_EQ(ConsoleCount("Already in net session."), 1);
  StartNetGame(0, "localhost");
  EXPECT_EQ(ConsoleCount("Already in net session."), 2);
  EXPECT_EQ(Joined, 0);
}

TEST_F(NetSession, HostStartLines) {
  ClearConsole();
  StartNetGame(plat::kTrue, "");
  const std::string port = std::to_string(NetServer->LocalPort());
  std::vector<std::string> expected = {"", "Setting message handler...", "Setting port...", "Opening connection...",
                                       "Connection open.", "tcp://0.0.0.0:" + port + "/", port, ""};
  // ConsoleLines[0] is the newest line, so the index runs backwards: expected[0] is compared with
  // ConsoleLines[7] and expected[7] with ConsoleLines[0].
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ConsoleLines[expected.size() - 1 - i], expected[i]) << i;
  EXPECT_EQ(NpcHealth[3], 100);
  EXPECT_EQ(Ammo[0] > 0 && WeaponsOwned[0] != 0, true) << "the handgun";
}

// The host's own player takes id 1, so clients count from 2. Client slot n sits in party slot n +
// 1, because party slot 0 is the host: Bob is ClientName[0] but PartyFirstName[1].
TEST_F(NetSession, Admission) {
  const uint16_t port = Host();
  EXPECT_EQ(HostPlayerId, 1);
  EXPECT_EQ(PendingConsoleLine, "Server Player Created ID: 1");
  EXPECT_EQ(PartyFirstName[0], "Kim");
  Peer& bob = Join("Bob", port);
  Tick(2);
  EXPECT_EQ(ClientPlayerId[0], 2);
  EXPECT_EQ(ClientName[0], "Bob");
  EXPECT_EQ(PartyFirstName[1], "Bob");
  EXPECT_TRUE(Console("Bob(0: 2) logged on.")) << "the host prints its own announcement";
  ASSERT_GE(bob.got.size(), 2u);
  // The order matters here: the announcement goes out before the slot command, and the new player
  // receives both.
  EXPECT_EQ(bob.got[0].text, "Bob(0: 2) logged on.");
  EXPECT_EQ(bob.got[0].kind, NetChat);
  EXPECT_EQ(bob.got[1].text, "i0");
  EXPECT_EQ(bob.got[1].kind, NetCommand);

  Peer& ann = Join("Ann", port);
  Peer& cy = Join("Cy", port);
  Tick(2);
  EXPECT_EQ(ClientPlayerId[1], 3);
  EXPECT_EQ(ClientPlayerId[2], 4);
  EXPECT_TRUE(ann.HasText(NetCommand, "i1"));
  EXPECT_TRUE(cy.HasText(NetCommand, "i2"));
  EXPECT_FALSE(bob.HasText(NetCommand, "i1")) << "the slot goes to its player only";
  EXPECT_TRUE(bob.HasText(NetChat, "Cy(2: 4) logged on."));

  // A fourth is turned away by the transport; the host still says so.
  Peer& dee = Join("Dee", port);
  Tick(2);
  EXPECT_EQ(PendingConsoleLine, "New Player Rejected");
  ASSERT_FALSE(dee.events.empty());
  EXPECT_EQ(dee.events[0].kind, plat::NetEvent::Kind::Refused);
  EXPECT_EQ(dee.events[0].status, plat::NetHelloStatus::Full);

  // Slot 0 freed by silence goes to the next player even while 1 and 2 are taken.
  for (int i = 0; i < 600; ++i) {
    // One message per tick keeps Ann and Cy from going silent, so in these 600 ticks only Bob, who
    // sends nothing, runs into the time-out.
    ann.Text(NetCommand, "e1#0");
    cy.Text(NetCommand, "e2#0");
    Tick();
  }
  EXPECT_EQ(ClientPlayerId[0], 0);
  EXPECT_TRUE(Console("Bob timed out."));
  EXPECT_TRUE(ann.HasText(NetChat, "Bob timed out."));
  ASSERT_FALSE(bob.events.empty());
  EXPECT_EQ(bob.events.back().kind, plat::NetEvent::Kind::SessionLost) << "the freed slot's peer is disconnected";
  Peer& eve = Join("Eve", port);
  Tick(2);
  // Bob, Ann and Cy had 2, 3 and 4, and Dee's refused join used up no id, so Eve gets 5 although
  // Bob's slot is free again.
  EXPECT_EQ(ClientPlayerId[0], 5) << "ids are never reused";
  EXPECT_TRUE(eve.HasText(NetCommand, "i0"));
}

// PendingConsoleLine holds a single line until DrawTerminal moves it to the console. Ticks in the
// game view leave it waiting, and a later message overwrites it, so the earlier one is never
// shown.
TEST_F(NetSession, TheHostsLineWaitsForTheTerminal) {
  ScreenMode = ScreenModeGame;
  const uint16_t port = Host();
  ClearConsole();
  Tick(3);
  EXPECT_FALSE(Console("Server Player Created ID: 1")) << "the game view does not show it";
  ScreenMode = ScreenModeTerminal;
  DrawTerminal();
  EXPECT_EQ(ConsoleLines[0], "Server Player Created ID: 1") << "the first terminal frame does";
  // A refusal before the next terminal frame replaces a line that waits.
  PendingConsoleLine = "Server Player Created ID: 1";
  ScreenMode = ScreenModeGame;
  // Three of the four find a seat; the refusal of the last one replaces the waiting line.
  for (const char* name : {"A", "B", "C", "D"}) Join(name, port);
  Tick(3);
  ClearConsole();
  ScreenMode = ScreenModeTerminal;
  DrawTerminal();
  EXPECT_EQ(ConsoleLines[0], "New Player Rejected");
  EXPECT_EQ(ConsoleCount("Server Player Created ID: 1"), 0);
  // A player created while the table is full (the transport's own limit aside) gets no slot.
  PendingConsoleLine.clear();
  // Called directly, past the transport's limit, while the three joins above fill the table, so
  // the host's own check has to turn the player away.
  OnPlayerCreated(99, "Zed");
  EXPECT_EQ(PendingConsoleLine, "New Player Rejected");
  for (const auto& n : ClientName) EXPECT_NE(n, "Zed");
}

// Stopping sets HostPlayerId back to 0, and the next start takes the first player created as the
// host again. Ids begin at 1 with each new server, so they are unique only within one session.
TEST_F(NetSession, HostingAgainTakesTheFirstPlayerAsTheHost) {
  Host();
  StopServer();
  EXPECT_EQ(Hosting, 0);
  EXPECT_EQ(HostPlayerId, 0);
  // Emptied so that the line checked below must come from the second start.
  PendingConsoleLine.clear();
  Host();
  EXPECT_EQ(HostPlayerId, 1);
  EXPECT_EQ(PendingConsoleLine, "Server Player Created ID: 1");
}

TEST_F(NetSession, Names) {
  struct Case { const char* announced; const char* seated; };
  const uint16_t port = Host();
  // The first name is the host's own, so it gets a number. The other two have nothing left after
  // cleaning and are named after their client slot plus one: slot 1 gives "Player2", slot 2
  // "Player3".
  for (Case c : {Case{"Kim", "Kim 2"}, {"", "Player2"}, {"#\"\x01\x7f#", "Player3"}}) {
    Join(c.announced, port);
    Tick(2);
  }
  EXPECT_EQ(ClientName[0], "Kim 2") << "a name already seated";
  EXPECT_EQ(ClientName[1], "Player2");
  EXPECT_EQ(ClientName[2], "Player3");
  // The hash, the quote and the tab are dropped, not replaced; the 26 letters below are cut to 20,
  // ending at "t".
  EXPECT_EQ(CleanPlayerName("A#b\"c\td", 0), "Abcd");
  EXPECT_EQ(CleanPlayerName("abcdefghijklmnopqrstuvwxyz", 0), "abcdefghijklmnopqrst");
}

TEST_F(NetSession, ChatRelay) {
  const uint16_t port = Host();
  Peer& bob = Join("Bob", port);
  Peer& ann = Join("Ann", port);
  Tick(2);
  struct Case { std::string sent, relayed; };
  for (const Case& c : std::vector<Case>{{">Bob: hi", ">Bob: hi"},
                                         {">Ann: I am Ann", ">Bob: I am Ann"},
                                         {">no colon", ">Bob: no colon"},
                                         {"Server: reboot", ">Bob: Server: reboot"},
                                         {"Bob died.", "Bob died."},
                                         {"Ann died.", ">Bob: Ann died."},
                                         {">Bob: a\x01\tb", ">Bob: ab"},
                                         {"", ">Bob: "}}) {
    // Both inboxes start empty in each case, so the count of 1 below belongs to this line alone.
    bob.got.clear();
    ann.got.clear();
    bob.Text(NetChat, c.sent);
    Tick();
    EXPECT_TRUE(Console(c.relayed)) << c.sent;
    EXPECT_TRUE(bob.HasText(NetChat, c.relayed)) << "the sender sees its line once, through the relay";
    EXPECT_EQ(ann.Count(NetChat), 1) << c.sent;
    EXPECT_TRUE(ann.HasText(NetChat, c.relayed)) << c.sent;
  }
  bob.got.clear();
  bob.Text(NetChat, ">Bob: " + std::string(4000, 'x'));
  Tick();
  ASSERT_EQ(bob.Count(NetChat), 1);
  // The limit of 200 covers the whole relayed line, the name in front included.
  EXPECT_EQ(bob.Texts(NetChat)[0].size(), 200u);
  // The host's own line is shown on the host and on every client.
  ann.got.clear();
  ServerSend(">Kim: hello", NetChat, 0);
  Tick();
  EXPECT_TRUE(Console(">Kim: hello"));
  EXPECT_TRUE(ann.HasText(NetChat, ">Kim: hello"));
  // An empty text sends nothing and prints nothing.
  ClearConsole();
  ann.got.clear();
  ServerSend("", NetChat, 0);
  Tick();
  // On a cleared console every line is empty, so a single printed text would lower this count.
  EXPECT_EQ(ConsoleCount(""), kConsoleLines);
  EXPECT_TRUE(ann.got.empty());
}

TEST_F(NetSession, WithoutATransportSendsDoNothing) {
  // The flags are set by hand and no session was started, so both sends get past a check of the
  // flags and meet a missing transport.
  Hosting = Joined = plat::kTrue;
  ClearConsole();
  ServerSend("hello", NetChat, 0);
  ClientSend("hello", NetChat);
  EXPECT_EQ(ConsoleCount(""), kConsoleLines);
  Hosting = Joined = 0;
}

// Joined goes on as soon as the client starts, Connected only when the host's "i" command brings a
// slot. The client then answers with commands that carry this slot: "i1" leads to "p1" and "s1#0".
// An address without a port gets 4000.
TEST_F(NetSession, ClientAdmissionAndTimeOuts) {
  Peer& host = BareHost(4000);
  ClearConsole();
  StartNetGame(0, "localhost");
  EXPECT_EQ(Joined, plat::kTrue);
  EXPECT_EQ(Connected, 0);
  std::vector<std::string> expected = {"", "Setting message handler...", "Setting port...", "tcp://localhost:4000/",
                                       "4000", ""};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ConsoleLines[expected.size() - 1 - i], expected[i]) << i;
  Tick(2);
  ASSERT_FALSE(host.events.empty());
  EXPECT_EQ(host.events.back().kind, plat::NetEvent::Kind::PlayerCreated);
  const uint32_t id = host.events.back().id;
  EXPECT_EQ(host.events.back().name, "Kim");
  host.Text(NetCommand, "i1", id);
  Tick();
  EXPECT_EQ(OwnSlot, 1);
  EXPECT_EQ(Connected, plat::kTrue);
  EXPECT_EQ(MenuState, 12);
  EXPECT_TRUE(Console("Client: 1"));
  EXPECT_TRUE(Console("Connect successful: Press [enter] for menu."));
  EXPECT_TRUE(Console("Use the [say] command to communicate."));
  auto cmds = host.Texts(NetCommand);
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[0], "p1");
  EXPECT_EQ(cmds[1], "s1#0");
  // Connected and silent: given up at 501.
  ClearConsole();
  // The client is still in after these 499 ticks; the next one brings HostSilence to 501 and ends
  // the session.
  Tick(499);
  EXPECT_EQ(Joined, plat::kTrue);
  Tick();
  EXPECT_EQ(HostSilence, 501);
  EXPECT_EQ(Joined, 0);
  EXPECT_TRUE(Console("Connection timed out."));
  EXPECT_EQ(MenuState, MenuMainLoggedOn);
}

TEST_F(NetSession, NobodyAnswers) {
  StartNetGame(0, "localhost:4999");
  ClearConsole();
  int waiting = 0;
  // "Waiting..." shows at ticks 200, 400, 600, 800 and 1000, which makes five. The client is still
  // trying at 1000, and tick 1001, the last one the loop allows, has to give up.
  for (int t = 1; t <= 1001 && Joined == plat::kTrue; ++t) {
    Tick();
    if (t % 200 == 0) {
      EXPECT_EQ(ConsoleLines[0], "Waiting...") << t;
      ++waiting;
    }
    if (t == 1000) EXPECT_EQ(Joined, plat::kTrue);
  }
  EXPECT_EQ(waiting, 5);
  EXPECT_EQ(Joined, 0);
  EXPECT_EQ(ConsoleLines[0], "No reply.");
  EXPECT_EQ(MenuState, MenuMainLoggedOn);
  // Stopping a client that never came up prints nothing.
  ClearConsole();
  StopClient();
  EXPECT_EQ(ConsoleCount(""), kConsoleLines);
}

}  // namespace
