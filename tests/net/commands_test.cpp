// The text commands both ways, what each side accepts, and the drops it counts.
#include "fixture.h"

namespace {

using net_test::NetSession;
using net_test::Peer;

// A host with two seated bare clients (slots 0 and 1).
class HostCommands : public NetSession {
 protected:
  void SetUp() override {
    NetSession::SetUp();
    CellBuilding.Fill(0);
    CellObject.Fill(-1);
    port_ = Host();
    bob_ = &Join("Bob", port_);
    ann_ = &Join("Ann", port_);
    Tick(2);
    ASSERT_EQ(ClientPlayerId[1], 3);
    bob_->got.clear();
    ann_->got.clear();
    NetDrops.fill(0);
  }
  // Bob (slot 0) sends a command; one tick handles it.
  void Bob(const std::string& text) {
    bob_->Text(NetCommand, text);
    Tick();
  }
  // What Bob's reports brought him: the download's pieces and the "received map." line.
  int Answered() const {
    int n = 0;
    for (const auto& g : bob_->got)
      n += (g.kind >= NetMapChunk && g.kind != NetPlayerLooks) || (g.kind == NetChat && g.text == "Bob received map.");
    return n;
  }
  uint16_t port_ = 0;
  Peer* bob_ = nullptr;
  Peer* ann_ = nullptr;
};

TEST_F(HostCommands, ProgressAndLooks) {
  // The short report at admission: looks to 0, nothing asked for.
  PartyTorsoLook[1] = 5;
  PartyAccessory[1][3] = 9;
  NpcHealth[1] = 3;
  Bob("p0");
  EXPECT_EQ(PartyTorsoLook[1], 0);
  EXPECT_EQ(PartyAccessory[1][3], 0);
  EXPECT_EQ(NpcHealth[1], 100);
  EXPECT_EQ(Answered(), 0);
  EXPECT_TRUE(bob_->Texts(NetCommand).empty());
  Bob("s0#0");
  EXPECT_EQ(bob_->Count(NetBuildingTable), 1) << "progress 0 brings the building table";
  // A long report: looks in the order torso, legs, head, accessories; progress 1..257 asks.
  PartyFirstName[3] = "";
  struct Case { const char* n; bool asks; };
  for (Case c : {Case{"0", false}, {"", false}, {"258", false}, {"129", true}, {"5", true}, {"-3", false}}) {
    bob_->got.clear();
    Bob(std::string("p0#17#3#6#1#2#3#44#") + c.n);
    EXPECT_EQ(PartyTorsoLook[1], 17) << c.n;
    EXPECT_EQ(PartyLegsLook[1], 3);
    EXPECT_EQ(PartyHeadLook[1], 6);
    EXPECT_EQ(PartyAccessory[1][3], 44);
    EXPECT_EQ(Answered() > 0, c.asks) << c.n;
    EXPECT_EQ(bob_->HasText(NetCommand, "l#Kim#Bob#Ann#"), c.asks) << c.n;
  }
  // Looks out of their ranges: dropped whole, nothing changed.
  for (const char* bad : {"p0#32#3#6#1#2#3#4#5", "p0#1#10#6#1#2#3#4#5", "p0#1#3#8#1#2#3#4#5", "p0#1#3#6#45#2#3#4#5",
                          "p0#-1#3#6#1#2#3#4#5"}) {
    NetDrops.fill(0);
    Bob(bad);
    EXPECT_EQ(Drops(NetDrop::Range), 1) << bad;
    EXPECT_EQ(PartyTorsoLook[1], 17) << bad;
  }
}

TEST_F(HostCommands, SlotsAreTheConnections) {
  // Bob speaking for Ann, Ann for Bob, a slot past the table: dropped before any silence reset.
  ClientSilence = {40, 40, 0};
  Bob("s1#0");
  Bob("r2");
  Bob("p7#1#1#1#1#1#1#1#1");
  Bob("d3");
  Bob("k1#3");
  EXPECT_EQ(Drops(NetDrop::WrongSlot), 5);
  EXPECT_EQ(Answered(), 0);
  EXPECT_FALSE(ann_->HasText(NetChat, "Ann is ready."));
  EXPECT_EQ(ClientSilence[1], 45) << "Ann's silence was not reset by Bob's forgeries";
  // "d" carries the player slot: Bob's is 1, and it resets Bob's silence.
  LastHitBy[1] = -100;
  Bob("d1");
  EXPECT_TRUE(ann_->HasText(NetChat, "Bob died."));
  EXPECT_EQ(ClientSilence[0], 1);
  // A stranger's command and chat are dropped.
  Peer raw;
  raw.t = hub.Join(kGameAppId, "localhost", port_, "Eve");
  raw.Pump();
  Tick(2);
  raw.Pump();
  ASSERT_EQ(ClientPlayerId[2], 4);
  ClientPlayerId[2] = 0;  // seated at the transport, but not in the table
  raw.Text(NetCommand, "r2");
  raw.Text(NetChat, ">Eve: hi");
  Tick();
  EXPECT_EQ(Drops(NetDrop::NotSeated), 2);
  EXPECT_FALSE(bob_->HasText(NetChat, ">Eve: hi"));
}

TEST_F(HostCommands, EveryTag) {
  Bob("r0");
  EXPECT_TRUE(ann_->HasText(NetChat, "Bob is ready."));
  EXPECT_TRUE(Console("Bob is ready."));
  Bob("e0#1");
  EXPECT_EQ(ClientSilence[0], 1);
  // "g": the object placed once and mirrored to all; an occupied cell or cells off the map not.
  Bob("g#5#6");
  EXPECT_EQ(CellObject(5, 6, 0), 72);
  EXPECT_TRUE(ann_->HasText(NetCommand, "g#5#6"));
  EXPECT_TRUE(bob_->HasText(NetCommand, "g#5#6"));
  CellBuilding(7, 7) = 4;
  Bob("g#7#7");
  EXPECT_EQ(CellObject(7, 7, 1), 72) << "inside a building: the interior layer";
  EXPECT_EQ(CellObject(7, 7, 0), -1);
  CellObject(8, 8, 0) = 12;
  ann_->got.clear();
  Bob("g#8#8");
  EXPECT_EQ(CellObject(8, 8, 0), 12) << "never over an object";
  EXPECT_FALSE(ann_->HasText(NetCommand, "g#8#8"));
  EXPECT_EQ(Drops(NetDrop::Occupied), 1);
  for (const char* bad : {"g#999#5", "g#5#128", "g#-1#5"}) Bob(bad);
  EXPECT_EQ(Drops(NetDrop::Range), 3);
  // "k": announced by name, the stage reached, mirrored.
  PartyFirstName[1] = "Bob";
  Bob("k0#3");
  EXPECT_TRUE(ann_->HasText(NetChat, "Bob reached key point 3"));
  EXPECT_TRUE(Console("Bob reached key point 3"));
  EXPECT_TRUE(ann_->HasText(NetCommand, "k#3"));
  EXPECT_EQ(StageReached[3], plat::kTrue);
  Bob("k0#32");
  EXPECT_EQ(Drops(NetDrop::Range), 4);
  // Unknown tags and too short texts are dropped.
  Bob("z0");
  Bob("t");
  EXPECT_EQ(Drops(NetDrop::Tag), 2);
  // "t": the slot freed and its connection closed.
  PartyX[1] = 500;
  PartyState[1] = 3;
  Bob("t0");
  EXPECT_TRUE(ann_->HasText(NetChat, "Bob dropped."));
  EXPECT_EQ(ClientPlayerId[0], 0);
  EXPECT_EQ(PartyX[1], 30);
  EXPECT_EQ(PartyState[1], 0);
  ASSERT_FALSE(bob_->events.empty());
  EXPECT_EQ(bob_->events.back().kind, plat::NetEvent::Kind::SessionLost);
}

TEST_F(HostCommands, PlayerStates) {
  PlayerStateRecord r;
  r.x = 640;
  r.y = 700;
  r.pose = 1;
  r.weapon = 2;
  r.slot = 0;
  r.angle = 90;
  r.shots = 25;
  bob_->Raw(EncodePlayerState(r), 0, false);
  Tick();
  EXPECT_EQ(PartyX[1], 640) << "Bob's slot took the report";
  EXPECT_EQ(PartyMode[1], 2) << "and fired its shots";
  EXPECT_EQ(bob_->Count(NetWorldState), 1) << "answered with the world";
  // Another's slot, a wrong size, a field out of range: dropped.
  r.slot = 1;
  bob_->Raw(EncodePlayerState(r), 0, false);
  std::vector<uint8_t> m = EncodePlayerState(PlayerStateRecord{});
  m.push_back(0);
  bob_->Raw(m, 0, false);
  m = EncodePlayerState(PlayerStateRecord{});
  m[1] = 200;
  bob_->Raw(m, 0, false);
  Tick();
  EXPECT_EQ(bob_->Count(NetWorldState), 1);
  EXPECT_EQ(Drops(NetDrop::WrongSlot), 1);
  EXPECT_EQ(Drops(NetDrop::Size), 1);
  EXPECT_EQ(Drops(NetDrop::Range), 1);
  // Kinds a host does not take.
  for (uint8_t kind : {3, 5, 7, 8, 255}) bob_->Raw(std::vector<uint8_t>{kind, 0, 0});
  Tick();
  EXPECT_EQ(Drops(NetDrop::Kind), 5);
  // Texts whose string runs past the end or is followed by more.
  bob_->Raw({1, 9, 0, 'r', '0'});
  bob_->Raw({1, 2, 0, 'r', '0', 'x'});
  Tick();
  EXPECT_EQ(Drops(NetDrop::Malformed), 1);
  EXPECT_EQ(Drops(NetDrop::Trailing), 1);
  EXPECT_FALSE(ann_->HasText(NetChat, "Bob is ready."));
}

// A client of a bare host.
class ClientCommands : public net_test::ClientSession {
 protected:
  void Host(const std::string& text, uint8_t kind = NetCommand) {
    host_->Text(kind, text, id_);
    Tick();
  }
};

TEST_F(ClientCommands, EveryTag) {
  EXPECT_EQ(Connected, plat::kTrue);
  Host("i1");
  EXPECT_EQ(OwnSlot, 1);
  EXPECT_EQ(MenuState, 12);
  Host("i3");
  Host("i-1");
  EXPECT_EQ(OwnSlot, 1);
  EXPECT_EQ(Drops(NetDrop::Range), 2);
  Host("l#Kim#Bob#Ann#Cy");
  EXPECT_EQ(PartyFirstName[0], "Kim");
  EXPECT_EQ(PartyFirstName[3], "Cy");
  Host("l#Kim#Bob##");
  EXPECT_EQ(PartyFirstName[2], "") << "an empty name in slot 2";
  MapDownload = 50;
  Host("s");
  EXPECT_EQ(MapDownload, 0);
  EXPECT_TRUE(Console("Server Initialized Game."));
  EXPECT_TRUE(host_->HasText(NetCommand, "s1#0"));
  // "b" starts only a client with more than 20 rows.
  ScreenMode = ScreenModeTerminal;
  MapDownload = 20;
  Host("b");
  EXPECT_TRUE(Console("Server launched early."));
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  MapDownload = 21;
  SkillsLearned[3] = plat::kTrue;
  Host("b");
  EXPECT_EQ(ScreenMode, ScreenModeGame);
  EXPECT_EQ(SkillsLearned[3], 0);
  // Objects, key points.
  Host("g#5#5");
  EXPECT_EQ(CellObject(5, 5, 0), 72);
  CellObject(6, 6, 0) = 3;
  Host("g#6#6");
  EXPECT_EQ(CellObject(6, 6, 0), 3);
  Host("h#5#5");
  EXPECT_EQ(CellObject(5, 5, 0), -1);
  Host("h#200#5");
  Host("k#3");
  EXPECT_EQ(StageReached[3], plat::kTrue);
  Host("k#40");
  EXPECT_EQ(Drops(NetDrop::Range), 4);
  // The rally.
  Host("rb");
  EXPECT_EQ(RallyActive, plat::kTrue);
  Host("rf");
  EXPECT_EQ(RallyActive, 0);
  EXPECT_TRUE(Console("Rally failed."));
  PlayerHealth = 150;
  Host("rs");
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(HealthFlash, 59);
  EXPECT_TRUE(Console("Rally successful!"));
  // Score-link tags and unknown ones are not a game client's.
  Host("x");
  Host("y#1#a#2");
  Host("q");
  EXPECT_EQ(Drops(NetDrop::Tag), 3);
  EXPECT_FALSE(Console("Connected to High Scores Server."));
  // Chat shows; records of the host go to their receivers, checked for size.
  Host("Bob(1: 3) logged on.", NetChat);
  EXPECT_TRUE(Console("Bob(1: 3) logged on."));
  AwaitingWorldState = plat::kTrue;
  host_->Raw(EncodeWorldState(WorldStateRecord{}), id_, false);
  host_->Raw(std::vector<uint8_t>(100, NetWorldState), id_, false);
  host_->Raw({9, 1, 2}, id_);
  Tick();
  EXPECT_EQ(host_->Count(NetPlayerState), 1) << "the world state applied and answered";
  EXPECT_EQ(Drops(NetDrop::Size), 1);
  EXPECT_EQ(Drops(NetDrop::Kind), 1);
}

TEST_F(ClientCommands, ScoreLinkTakesOnlyItsReplies) {
  ScoreLink = plat::kTrue;
  ScoreSent = ScoreListShown = 0;
  Host("x", NetWorldState);
  Host("y#1#Kim#100");
  Host("b");
  Host("i1");
  Host("g#5#5");
  host_->Raw(EncodeWorldState(WorldStateRecord{}), id_);
  Tick();
  Host("hello there", NetChat);
  EXPECT_TRUE(Console("Connected to High Scores Server.")) << "any kind but chat carries a reply";
  EXPECT_TRUE(Console("Rank: 1"));
  EXPECT_EQ(CellObject(5, 5, 0), -1);
  EXPECT_EQ(Drops(NetDrop::ScoreLink), 3);
  EXPECT_EQ(Drops(NetDrop::Trailing), 1) << "a world state is no text";
  EXPECT_TRUE(Console("hello there"));
  ScoreLink = 0;
}

}  // namespace
