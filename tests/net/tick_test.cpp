// The network tick over time: the host's rally, looks, silences and its own player; a client's
// reports; the score link's closing.
#include "actors/combat.h"
#include "fixture.h"

namespace {

using net_test::NetSession;
using net_test::Peer;

// Every test starts from a hosted game with Bob seated as the first client. The game state is
// global, so a test sets the timers and slots it depends on before it ticks and then compares
// exact values.
class HostTick : public NetSession {
 protected:
  void SetUp() override {
    NetSession::SetUp();
    CellBuilding.Fill(0);
    port_ = Host();
    bob_ = &Join("Bob", port_);
    Tick(2);
    // Joining and the two ticks above already sent Bob traffic. Forgetting it here means HasText
    // and Count see only what the test body causes.
    bob_->got.clear();
    ScreenMode = ScreenModeGame;
    PlayerHealth = NpcHealth[0] = 99;
    PlayerPose = 0;
  }
  // Ticks with Bob keeping his slot alive.
  void Play(int n) {
    for (int i = 0; i < n; ++i) {
      // Bob speaks on ticks 0, 100, 200 and so on of each call, which keeps his silence far below
      // the 501 ticks that would free his slot in the long runs.
      if (i % 100 == 0) bob_->Text(NetCommand, "e0#0");
      Tick();
    }
  }
  uint16_t port_ = 0;
  // Points at the peer that Join returned by reference; this class does not delete it.
  Peer* bob_ = nullptr;
};

// The calls add up to the rally's timetable: it is idle at 999, starts at 1000, has announced 60
// seconds by 1050 and 30 seconds by 2200, still runs at 3399 and fails at 3400. Splitting off the
// last tick pins the exact moment.
TEST_F(HostTick, RallyFailsWithoutAKeyPoint) {
  RallyTimer = 0;
  Play(999);
  EXPECT_EQ(RallyActive, 0);
  Play(1);
  EXPECT_EQ(RallyTimer, 1000);
  EXPECT_EQ(RallyActive, plat::kTrue);
  EXPECT_TRUE(bob_->HasText(NetCommand, "rb"));
  EXPECT_TRUE(Console("Rally at the next checkpoint to resupply!"));
  Play(50);
  EXPECT_TRUE(bob_->HasText(NetChat, "60 seconds..."));
  EXPECT_TRUE(Console("60 seconds..."));
  Play(1150);
  EXPECT_TRUE(bob_->HasText(NetChat, "30 seconds..."));
  Play(1199);
  EXPECT_EQ(RallyActive, plat::kTrue);
  EXPECT_FALSE(bob_->HasText(NetCommand, "rf"));
  Play(1);
  EXPECT_TRUE(bob_->HasText(NetCommand, "rf"));
  EXPECT_EQ(RallyActive, 0);
  EXPECT_EQ(RallyTimer, 0);
  EXPECT_TRUE(Console("Rally failed."));
}

TEST_F(HostTick, RallySucceedsAtTheFirstMultipleOfThree) {
  // Key point 0 reached; its building (area 7) is where everybody must stand.
  StageReached[0] = plat::kTrue;
  StageStartSite[0] = 5;
  // Cells 10 to 13 in both directions become building 7. The host at 64 * 11 = 704 stands in cell
  // 11, inside it.
  for (int x = 10; x < 14; ++x)
    for (int y = 10; y < 14; ++y) CellBuilding(x, y) = 7;
  PlayerX = PlayerY = 64 * 11;
  // Bob stands on a border cell, which counts as present.
  PartyX[1] = 10;
  PartyY[1] = 64 * 50;
  // From 1049 one tick gives 1050 and two more give 1052, neither of which ends the rally. The
  // next is 1053 = 3 * 351, the first multiple of three after 1050.
  RallyTimer = 1049;
  Play(1);
  EXPECT_EQ(RallyTimer, 1050) << "1050 is a multiple of 3, but success waits for what follows it";
  Play(2);
  EXPECT_EQ(RallyTimer, 1052);
  EXPECT_FALSE(bob_->HasText(NetCommand, "rs"));
  NpcHealth[0] = 40;
  Play(1);
  EXPECT_EQ(RallyTimer, 0);
  EXPECT_EQ(RallyActive, 0);
  EXPECT_TRUE(bob_->HasText(NetCommand, "rs"));
  EXPECT_TRUE(Console("Rally Sucessful!"));
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(HealthFlash, 59);
  // Somebody elsewhere spoils it.
  RallyTimer = 1052;
  // 64 * 30 puts Bob in cell 30, which SetUp left without a building and which is no border cell.
  // The same tick to 1053 that succeeded before now only counts on.
  PartyX[1] = PartyY[1] = 64 * 30;
  Play(1);
  EXPECT_EQ(RallyTimer, 1053);
}

// Looks go out at cycle 75 and again a hundred ticks later, so the cycle is zeroed first to make
// the 74 and 75 boundary exact.
TEST_F(HostTick, LooksEveryHundredTicksAndSilentClients) {
  NetCycle = 0;
  Play(74);
  EXPECT_EQ(bob_->Count(NetPlayerLooks), 0);
  Play(1);
  EXPECT_EQ(NetCycle, 75);
  EXPECT_EQ(bob_->Count(NetPlayerLooks), 1);
  Play(100);
  EXPECT_EQ(bob_->Count(NetPlayerLooks), 2);
  // A silent client is announced and freed at 501.
  Peer& ann = Join("Ann", port_);
  Tick(2);
  ClientSilence[0] = 0;
  // Plain Tick is used instead of Play, because Play would let Bob speak. Ann speaks every 50
  // ticks, so only slot 0 grows silent.
  for (int i = 0; i < 500; ++i) {
    if (i % 50 == 0) ann.Text(NetCommand, "e1#0");
    Tick();
  }
  EXPECT_EQ(ClientPlayerId[0], 2);
  EXPECT_EQ(ClientSilence[0], 500);
  Tick();
  EXPECT_EQ(ClientPlayerId[0], 0);
  EXPECT_TRUE(ann.HasText(NetChat, "Bob timed out."));
  EXPECT_TRUE(Console("Bob timed out."));
  // Freeing slot 0 does not move Ann: she keeps slot 1 and her id 3.
  EXPECT_EQ(ClientPlayerId[1], 3);
}

TEST_F(HostTick, TheHostsOwnPlayerFollowsItsProxyInASharedSlotsGame) {
  NetGame = plat::kTrue;
  PlayerX = 700;
  PlayerWeapon = 3;
  PlayerAngle = 45;
  // The proxy's health differs from the player's 99, so the 60 read after the tick can only have
  // come from the proxy.
  NpcHealth[0] = 60;
  Tick();
  EXPECT_EQ(OwnSlot, -1);
  EXPECT_EQ(PlayerHealth, 60);
  EXPECT_EQ(HealthFlash, 29);
  EXPECT_EQ(PartyX[0], 700);
  EXPECT_EQ(PartyWeapon[0], 3);
  EXPECT_EQ(PartyAngle[0], 45);
  // A burning proxy loses health; a respawn keeps the host's proxy alive.
  NpcBurn[0] = 2;
  Tick();
  EXPECT_EQ(NpcBurn[0], 1);
  EXPECT_EQ(PlayerHealth, 59);
  // With a respawn running, the dead proxy is set back to health 100 and state 0 while the timer
  // counts from 2 to 1. The same state 3 with the timer at 0 is the host's death further down.
  RespawnTimer = 2;
  NpcHealth[0] = 0;
  NpcState[0] = 3;
  Tick();
  EXPECT_EQ(NpcHealth[0], 100);
  EXPECT_EQ(NpcState[0], 0);
  EXPECT_EQ(RespawnTimer, 1);
  // The proxies follow the party and a dying proxy kills the host's player.
  RespawnTimer = 0;
  PartyX[2] = 900;
  PlayerHealth = NpcHealth[0] = 80;
  NpcState[0] = 3;
  PlayerPose = 0;
  Tick();
  EXPECT_EQ(NpcX[2], 902);
  EXPECT_EQ(PlayerHealth, 0);
  EXPECT_EQ(PlayerPose, 3);
  EXPECT_EQ(RallyTimer, 1) << "no rally in a shared game";
  // NetGame is global and HostTick::SetUp does not set it, so the test puts it back itself.
  NetGame = 0;
}

// Without shared slots NPC slot 0 holds an ordinary NPC: its health, burning, death and respawn
// are its own, not the host's player's.
TEST_F(HostTick, SlotZeroIsAnOrdinaryNpcWithoutSharedSlots) {
  PlayerX = 700;
  // Player and NPC get different healths, 90 and 40, so a copy in either direction would show. The
  // burn, the dying state and the running respawn timer are the inputs that would change a proxy
  // in a shared game.
  PlayerHealth = 90;
  NpcActive[0] = plat::kTrue;
  NpcKind[0] = KindDog;
  NpcHealth[0] = 40;
  NpcBurn[0] = 5;
  NpcState[0] = StateDying;
  RespawnTimer = 3;
  HealthFlash = 0;
  Tick();
  EXPECT_EQ(PlayerHealth, 90);
  EXPECT_EQ(PlayerPose, 0);
  EXPECT_EQ(HealthFlash, 0);
  EXPECT_EQ(NpcHealth[0], 40);
  EXPECT_EQ(NpcBurn[0], 5) << "the NPC rules burn it, not the proxies' rule";
  EXPECT_EQ(NpcState[0], StateDying);
  EXPECT_EQ(PartyX[0], 700) << "party slot 0 still mirrors the host";
  // Its death is no obituary of the host.
  NpcState[0] = StateIdle;
  bob_->got.clear();
  DamageActor(0, 1000, 0, 100, 0, 0, 0);
  EXPECT_EQ(NpcState[0], StateDying);
  Tick();
  EXPECT_EQ(PlayerHealth, 90);
  EXPECT_EQ(bob_->Texts(NetChat), std::vector<std::string>{});
}

using ClientTick = net_test::ClientSession;

TEST_F(ClientTick, ADownloadedClientInTheGameSendsOnlyPlayerStates) {
  MapDownload = 129;
  ScreenMode = ScreenModeGame;
  AwaitingWorldState = 0;
  std::vector<int> at;
  // Clearing AwaitingWorldState on each pass keeps the 25-tick rule going; once a report awaits
  // its answer, only the 50-tick rule sends. Comparing the count before and after a tick records
  // the silence at which something was sent, once even if two reports went out together.
  for (int t = 1; t <= 250; ++t) {
    // As if every report had been answered at once.
    AwaitingWorldState = 0;
    int before = host_->Count(NetPlayerState);
    Tick();
    if (host_->Count(NetPlayerState) != before) at.push_back(HostSilence);
  }
  EXPECT_EQ(at, (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200, 225, 250}))
      << "25 and 50 coincide from 100 on: one report each (the double at 100, 150, ... is the 50-rule's)";
  EXPECT_TRUE(host_->Texts(NetCommand).empty()) << "no progress reports";
}

TEST_F(ClientTick, AwaitingAnAnswerOnlyTheFiftiesRuleSends) {
  MapDownload = 129;
  ScreenMode = ScreenModeGame;
  AwaitingWorldState = plat::kTrue;
  int sent = 0;
  for (int t = 1; t <= 250; ++t) {
    int before = host_->Count(NetPlayerState);
    Tick();
    if (host_->Count(NetPlayerState) != before) {
      EXPECT_TRUE(HostSilence >= 100 && HostSilence % 50 == 0) << HostSilence;
      ++sent;
    }
  }
  // The flag stays set here, so the reports fall at silences 100, 150, 200 and 250.
  EXPECT_EQ(sent, 4);
}

TEST_F(ClientTick, ProgressReports) {
  MapDownload = 40;
  ScreenMode = ScreenModeTerminal;
  PlayerTorsoLook = 4;
  PlayerAccessory[2] = 7;
  // Both counters start at zero so that the silence rule and the cycle rule meet on tick 50.
  // Nothing in the report changes meanwhile, so all three texts are equal: look 4 after the slot,
  // accessory 7 further on and the download's 40 last.
  NetCycle = 0;
  HostSilence = 0;
  Tick(50);
  auto cmds = host_->Texts(NetCommand);
  ASSERT_EQ(cmds.size(), 3u) << "at silence 25, then at silence 50 and cycle 50 one each";
  for (const auto& c : cmds) EXPECT_EQ(c, "p0#4#0#0#0#0#7#0#40");
}

TEST_F(ClientTick, ScoreLinkClosesAfterTheList) {
  ScoreLink = plat::kTrue;
  LoggedOn = plat::kTrue;
  MenuState = 15;
  ScoreLinkCloseTimer = 1;
  // Stopping one tick short of each step pins its moment: the notice comes on tick 9 and the link
  // closes on tick 19.
  Tick(8);
  EXPECT_FALSE(Console("Disconnecting..."));
  Tick(1);
  EXPECT_TRUE(Console("Disconnecting...")) << "9 ticks after the list";
  Tick(9);
  EXPECT_EQ(Joined, plat::kTrue);
  Tick(1);
  EXPECT_EQ(Joined, 0) << "and closed 10 later";
  EXPECT_EQ(MenuState, MenuMainLoggedOn) << "the logged-on main menu's state";
  EXPECT_EQ(ScoreLinkCloseTimer, 0);
}

TEST_F(ClientTick, SilentScoreServer) {
  ScoreLink = plat::kTrue;
  // Not being logged on is what makes the closing lead to MenuMain here, where the test above ends
  // in MenuMainLoggedOn.
  LoggedOn = 0;
  HostSilence = 0;
  Tick(101);
  EXPECT_EQ(Joined, plat::kTrue);
  Tick(1);
  EXPECT_EQ(Joined, 0) << "at the 102nd silent tick";
  EXPECT_TRUE(Console("Server Timed Out."));
  EXPECT_EQ(MenuState, MenuMain);
}

}  // namespace
