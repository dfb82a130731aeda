// The mission setup, the player and world states and the looks: what each side writes and what
// the other makes of it.
#include "actors/actors.h"
#include "effects/effects.h"
#include "client_fixture.h"
#include "play/loadout.h"
#include "play/play.h"
#include "story/missions.h"

namespace {

using net_test::NetSession;
using net_test::Peer;

class States : public net_test::SeatableClient {
 protected:
  void SetUp() override {
    SeatableClient::SetUp();
    NpcActive.fill(0);
    NpcTorsoLook.fill(0);
    NpcLegsLook.fill(0);
    NpcHeadLook.fill(0);
    StatePending = {};
    StageKills = 0;
    OpenWorld = 0;
    PlayerHealth = 99;
    PlayerPose = 0;
    HealthFlash = 0;
  }
  // This machine as client 0 of a bare host; the host's peer.
  Peer& AsClient() {
    Peer& host = BareHost(4000);
    me_ = Seat(host);
    host.got.clear();
    return host;
  }
  uint32_t me_ = 0;
};

}  // namespace

TEST_F(States, TheMissionSetupRebuildsTheClientsMission) {
  MissionSetupRecord r;
  r.stageCount = 3;
  r.startX = 63 * 64 + 10;
  r.startY = 64 * 64 + 33;
  for (size_t w = 0; w < 16; ++w) r.weaponsOwned[w] = w == 0 || w >= 9;
  r.missionSupplied = true;
  r.stageStartSite = {};
  r.stageStartSite[0] = -1;  // a stage without a start building marks nothing
  r.stageStartSite[1] = 12;
  for (int i = 0; i < 10; ++i) r.sites[static_cast<size_t>(i)] = MissionSiteWire{5, 5, i < 7 ? int16_t{0} : int16_t{2}, 0, 3};
  r.sites[7].state = 2;
  r.sites[8].state = 0;
  r.sites[9].state = 0;
  for (int i = 10; i < 256; ++i) r.sites[static_cast<size_t>(i)].state = -1;
  StageReached.fill(plat::kTrue);
  Ammo.fill(0);
  Ammo[10] = 7;
  BuildingLock.v.fill(0);
  ReceiveMissionSetup(r);
  EXPECT_EQ(StageReached[0], plat::kTrue);
  for (int s = 1; s < 32; ++s) EXPECT_EQ(StageReached[static_cast<size_t>(s)], 0) << s;
  EXPECT_EQ(PlayerX, 63 * 64 + 10);
  EXPECT_EQ(PlayerY, 64 * 64 + 33);
  EXPECT_EQ(Ammo[0], 136) << "34 rounds, times four when supplied";
  EXPECT_EQ(Ammo[15], 2);
  EXPECT_EQ(Ammo[9], 0) << "weapons 9..15 bring no ammunition of their own";
  EXPECT_EQ(Ammo[10], 28) << "what they had, times four";
  EXPECT_EQ(WeaponsOwned[12], plat::kTrue);
  EXPECT_EQ(SiteCount, 7) << "the last full site";
  EXPECT_EQ(SiteState[3], 2) << "emptied sites below it are full again";
  EXPECT_EQ(SiteState[8], 0) << "emptied sites past it stay emptied";
  EXPECT_EQ(BuildingLock[BuildingNumber(12)], 2);
  EXPECT_EQ(MapDownload, 2);
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(EpisodeEndTimer, 1);
  EXPECT_EQ(ScreenFade, 100);
}

TEST_F(States, TheHostSendsSitesPastItsCountAsDropped) {
  const uint16_t port = Host();
  Peer& bob = Join("Bob", port);
  Tick(2);
  SiteCount = 4;
  for (int i = 0; i < 256; ++i) {
    SiteState[i] = 2;
    SiteX[i] = 9;
  }
  StageCount = 2;
  bob.got.clear();
  SendMissionSetup(ClientPlayerId[0]);
  Tick();
  ASSERT_EQ(bob.Count(NetMissionSetup), 1);
  MissionSetupRecord r;
  ASSERT_EQ(DecodeMissionSetup(std::span<const uint8_t>(bob.got.back().bytes).subspan(1), &r), WireRefusal::None);
  EXPECT_EQ(r.sites[4].state, 2);
  EXPECT_EQ(r.sites[5].state, -1);
  EXPECT_EQ(r.sites[5].x, 0);
}

TEST_F(States, AReportsShotsFireOnTheHostAndMarkThemForTheOthers) {
  const uint16_t port = Host();
  Peer& bob = Join("Bob", port);
  Tick(2);
  NpcActive.fill(0);
  auto report = [&](int shots) {
    PlayerStateRecord r;
    r.x = 30 * 64 + 5;
    r.y = 40 * 64 + 6;
    r.weapon = 0;
    r.attackPose = 1;
    r.shots = static_cast<int16_t>(shots);
    r.slot = 0;
    r.angle = 180;
    plat::SeedRnd(5);
    const uint64_t before = plat::RndDraws();
    ReceivePlayerState(0, r);
    return plat::RndDraws() - before;
  };
  report(1);  // the first one also puts the weapon into the slot's hands
  const uint64_t one = report(1);
  const uint64_t three = report(3);
  EXPECT_GT(one, 0u);
  EXPECT_GT(three, 2 * one) << "three shots fired at once";
  EXPECT_EQ(PartyAttackPose[1], PartyGunPose[1]);
  EXPECT_EQ(PartyMode[1], 2);
  EXPECT_EQ(PartyX[1], 30 * 64 + 5);
  EXPECT_EQ(PartyAngle[1], 180);
  for (int to = 1; to <= 3; ++to) EXPECT_EQ(StatePending[1][static_cast<size_t>(to)], plat::kTrue);
  Tick();
  EXPECT_GE(bob.Count(NetWorldState), 2) << "each report is answered";
  // A respawning client's report heals its stand-in where the report puts it.
  NpcHealth[1] = 3;
  NpcBurn[1] = 50;
  NpcState[1] = 3;
  PlayerStateRecord back;
  back.x = 17;
  back.y = 20;
  back.pose = 99;
  ReceivePlayerState(0, back);
  EXPECT_EQ(NpcHealth[1], 100);
  EXPECT_EQ(NpcBurn[1], 0);
  EXPECT_EQ(NpcState[1], 0);
  EXPECT_EQ(PartyState[1], 0);
  EXPECT_EQ(NpcX[1], 17);
  // More than 20 shots arrive as 20.
  PlayerStateRecord many;
  many.shots = 25;
  PlayerStateRecord got;
  std::vector<uint8_t> m = EncodePlayerState(many);
  ASSERT_EQ(DecodePlayerState(std::span<const uint8_t>(m).subspan(1), &got), WireRefusal::None);
  EXPECT_EQ(got.shots, 20);
}

TEST_F(States, AHostShotIsShownToEachClientOnce) {
  const uint16_t port = Host();
  Peer& bob = Join("Bob", port);
  Tick(2);
  PlayerWeapon = 0;
  PlayerAttackPose = 1;
  PlayerAttackTimer = 5;
  StatePending[0][1] = plat::kTrue;  // two shots before the report: one mark
  auto sent = [&] {
    bob.got.clear();
    SendWorldState(ClientPlayerId[0], 1);
    Tick();
    WorldStateRecord r;
    EXPECT_EQ(bob.Count(NetWorldState), 1);
    for (const auto& g : bob.got)
      if (g.kind == NetWorldState) DecodeWorldState(std::span<const uint8_t>(g.bytes).subspan(1), &r);
    return r;
  };
  EXPECT_EQ(sent().players[0].attackTimer, 0);
  EXPECT_EQ(StatePending[0][1], 0);
  EXPECT_EQ(sent().players[0].attackTimer, 5) << "the mark is used up";
  // A burning NPC travels as its burn over five.
  NpcActive[20] = plat::kTrue;
  NpcX[20] = NpcY[20] = 1000;
  NpcBurn[20] = 999;
  EXPECT_EQ(sent().npcs[20].burnMode, 180);
  EXPECT_EQ(NpcBurn[20], 400) << "capped on the host";
}

TEST_F(States, TheWorldStateOnAClient) {
  Peer& host = AsClient();
  // Live NPCs first, so that the host's freeing them can be seen.
  WorldStateRecord live;
  for (size_t j = 0; j < 4; ++j) live.players[j].weapon = 0;
  const int16_t kinds[4] = {KindCarl, KindBoss, KindCivilian, KindInfected};
  for (size_t k = 0; k < 4; ++k) {
    WorldStateNpc& n = live.npcs[10 + k];
    n.x = static_cast<int16_t>(2000 + 100 * k);
    n.y = 2000;
    n.kind = kinds[k];
    n.state = 0;
    n.burnMode = 90;
  }
  live.npcs[14] = WorldStateNpc{2500, 2500, 0, 0, 0, 101, KindZombie};
  live.npcs[15] = WorldStateNpc{2600, 2500, 0, 0, 0, 180, KindZombie};
  ReceiveWorldState(live);
  // The first record builds the actors (which starts them unburnt); the next one burns them.
  ReceiveWorldState(live);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(NpcActive[static_cast<size_t>(i)], plat::kTrue) << i;
  EXPECT_EQ(NpcBurn[14], 5) << "3 travels as 101";
  EXPECT_EQ(NpcBurn[15], 400);
  EXPECT_EQ(AwaitingWorldState, plat::kTrue) << "answered by the next report";
  Tick();
  EXPECT_EQ(host.Count(NetPlayerState), 2);
  EXPECT_TRUE(CheckNpcTables().empty());

  // The host frees 10..12 and turns 13 into an infected it keeps.
  WorldStateRecord freed = live;
  for (size_t k = 0; k < 3; ++k) freed.npcs[10 + k].x = freed.npcs[10 + k].y = 0;
  freed.npcs[13].kind = KindInfected;
  const int16_t torso13 = NpcTorsoLook[13];
  const int16_t kills = StageKills;
  ReceiveWorldState(freed);
  EXPECT_EQ(NpcActive[10], 0);
  EXPECT_EQ(NpcActive[11], 0);
  EXPECT_EQ(NpcActive[12], 0);
  EXPECT_EQ(StageKills, kills + 1) << "only the ordinary one is booked";
  EXPECT_EQ(NpcActive[13], plat::kTrue);
  EXPECT_EQ(NpcTorsoLook[13], torso13) << "an infected keeps its actor";
  ReceiveWorldState(freed);
  EXPECT_EQ(NpcHeadLook[13], 1) << "and from the next record on its head";
  EXPECT_EQ(StageKills, kills + 1) << "booked once";
  EXPECT_TRUE(CheckNpcTables().empty());
}

// The host's bodies count on to 251; a client holds them at its own cap of 150.
TEST_F(States, TheHostsDyingTimersWaitAtTheClientsCap) {
  AsClient();
  for (const int16_t t : {int16_t{150}, int16_t{151}, int16_t{180}, int16_t{199}}) {
    WorldStateRecord r;
    for (auto& p : r.players) p.weapon = 0;
    r.npcs[9] = WorldStateNpc{900, 900, t, StateDying, 0, 90, KindZombie};
    const int32_t drops = Drops(NetDrop::Range);
    ReceiveWorldState(r);  // the first one builds the actor
    ReceiveWorldState(r);
    EXPECT_EQ(Drops(NetDrop::Range), drops) << t;
    EXPECT_EQ(NpcActive[9], plat::kTrue) << t;
    EXPECT_EQ(NpcStateTimer[9], 150) << t;
    EXPECT_EQ(CheckNpcTables(), std::vector<std::string>{}) << t;
  }
}

// A shot of another player reaches a client once: from the world state's mark, never again
// from the party slot's own fire cycle in the frames after it.
TEST_F(States, AnotherPlayersShotFiresOnceOnAClient) {
  AsClient();
  ScreenMode = ScreenModeGame;
  WorldStateRecord r;
  for (auto& p : r.players) p.weapon = 0;
  r.players[0] = WorldStatePlayer{1000, 1000, 0, 0, 1, 0, 0, 90};  // handgun pose, timer 0: a shot
  const int32_t before = PlayerSlotShots[0];
  ReceiveWorldState(r);
  EXPECT_EQ(PlayerSlotShots[0], before + 1);
  for (int f = 0; f < 30; ++f) UpdatePartyMember();
  EXPECT_EQ(PlayerSlotShots[0], before + 1) << "the replay is the only shot";
  r.players[0].attackTimer = 3;
  ReceiveWorldState(r);
  EXPECT_EQ(PlayerSlotShots[0], before + 1);
}

// A client frees the slot of a player it saw dying (the party rules put it at (-500, -500))
// before the host's next state brings the player back: the stand-in stays on the map.
TEST_F(States, AFreedPlayersStandInStaysOnTheMap) {
  AsClient();
  NetGame = plat::kTrue;
  WorldStateRecord r;
  for (size_t i = 0; i < 4; ++i) {
    r.players[i] = WorldStatePlayer{static_cast<int16_t>(1000 + 64 * i), 1000, 0, 0, 0, 0, 0, 0};
    r.npcs[i] = WorldStateNpc{static_cast<int16_t>(1002 + 64 * i), 1002, 100, 0, 0, 90, KindCivilian};
  }
  r.players[0].pose = 5;  // the host lies dead
  ReceiveWorldState(r);
  ScreenMode = ScreenModeGame;
  for (int f = 0; f < 110; ++f) UpdatePartyMember();
  ASSERT_EQ(PartyX[0], -500);
  SyncPlayerProxies();
  EXPECT_EQ(NpcX[0], 1002);
  EXPECT_EQ(NpcY[0], 1002);
  EXPECT_EQ(NpcX[2], PartyX[2] + 2) << "the others still follow their slots";
  EXPECT_EQ(CheckNpcTables(), std::vector<std::string>{});
  NetGame = 0;
}

TEST_F(States, OwnHealthFromASharedSlotsHost) {
  Peer& host = AsClient();
  NetGame = plat::kTrue;
  for (int i = 0; i < 4; ++i) {
    NpcActive[static_cast<size_t>(i)] = plat::kTrue;
    NpcKind[static_cast<size_t>(i)] = KindCivilian;
  }
  WorldStateRecord r;
  for (size_t i = 0; i < 4; ++i) {
    r.players[i].weapon = 0;
    r.npcs[i] = WorldStateNpc{static_cast<int16_t>(500 + 64 * i), 500, 100, 0, 0, 90, KindCivilian};
  }
  r.npcs[1].timer = 60;
  PlayerHealth = 99;
  ReceiveWorldState(r);
  EXPECT_EQ(PlayerHealth, 60);
  EXPECT_EQ(HealthFlash, 29);
  r.npcs[1].timer = 0;
  ReceiveWorldState(r);
  ReceiveWorldState(r);
  Tick();
  EXPECT_EQ(PlayerPose, 3);
  int deaths = 0;
  for (const std::string& t : host.Texts(NetCommand)) deaths += t == "d1";
  EXPECT_EQ(deaths, 1) << "one death report";
  NetGame = 0;
}

TEST_F(States, BadWorldStatesAndLooksAreDroppedWhole) {
  Peer& host = AsClient();
  struct Case {
    const char* what;
    void (*spoil)(WorldStateRecord&);
  } cases[] = {
      {"weapon", [](WorldStateRecord& r) { r.players[2].weapon = 40; }},
      {"pose", [](WorldStateRecord& r) { r.players[0].pose = 9; }},
      {"kind", [](WorldStateRecord& r) { r.npcs[9] = WorldStateNpc{900, 900, 0, 0, 0, 90, 30}; }},
      {"state", [](WorldStateRecord& r) { r.npcs[9] = WorldStateNpc{900, 900, 0, 8, 0, 90, 0}; }},
      {"mode", [](WorldStateRecord& r) { r.npcs[9] = WorldStateNpc{900, 900, 0, 0, 0, 97, 0}; }},
      {"timer", [](WorldStateRecord& r) { r.npcs[9] = WorldStateNpc{900, 900, 120, 1, 0, 90, 0}; }},
      {"above the map", [](WorldStateRecord& r) { r.npcs[9] = WorldStateNpc{900, -40, 0, 0, 0, 90, 0}; }},
      {"left of the map", [](WorldStateRecord& r) { r.npcs[9] = WorldStateNpc{-64, 900, 0, 0, 0, 90, 0}; }},
      {"two live bosses", [](WorldStateRecord& r) {
         r.npcs[9] = WorldStateNpc{900, 900, 0, 0, 0, 90, KindBoss};
         r.npcs[20] = WorldStateNpc{1900, 900, 0, 1, 0, 90, KindBoss};
       }},
      {"carrier", [](WorldStateRecord& r) { r.markers[3].carrier = 70; }},
      {"marker state", [](WorldStateRecord& r) { r.markers[3].state = 5; }},
  };
  for (const Case& c : cases) {
    WorldStateRecord r;
    for (auto& p : r.players) p.weapon = 0;
    c.spoil(r);
    const int32_t drops = Drops(NetDrop::Range);
    AwaitingWorldState = plat::kTrue;
    NpcActive[9] = 0;
    host.got.clear();
    ReceiveWorldState(r);
    Tick();
    EXPECT_EQ(Drops(NetDrop::Range), drops + 1) << c.what;
    EXPECT_EQ(NpcActive[9], 0) << c.what;
    // The exchange goes on: the host's other messages would keep the silence rules from
    // ever asking again.
    EXPECT_EQ(host.Count(NetPlayerState), 1) << c.what;
    EXPECT_EQ(AwaitingWorldState, plat::kTrue) << c.what;
  }
  // An override of another kind in the timer or mode byte is not taken.
  WorldStateRecord over;
  for (auto& p : over.players) p.weapon = 0;
  over.npcs[9] = WorldStateNpc{900, 900, 205, 0, 0, 40, KindZombie};
  ReceiveWorldState(over);
  EXPECT_EQ(NpcKind[9], KindZombie);
  EXPECT_TRUE(CheckNpcTables().empty());

  PlayerLooksRecord looks;
  looks.clients[1].legs = 12;
  const int16_t legs = PartyLegsLook[2];
  ReceivePlayerLooks(looks);
  EXPECT_EQ(PartyLegsLook[2], legs);
  looks.clients[1].legs = 4;
  looks.clients[1].torso = 7;
  ReceivePlayerLooks(looks);
  EXPECT_EQ(PartyLegsLook[2], 4);
  EXPECT_EQ(PartyTorsoLook[2], 7);
}

TEST_F(States, ANewBossBesideADyingOneIsTaken) {
  AsClient();
  WorldStateRecord r;
  for (auto& p : r.players) p.weapon = 0;
  r.npcs[9] = WorldStateNpc{900, 900, 40, StateDying, 0, 90, KindBoss};
  r.npcs[20] = WorldStateNpc{1900, 900, 0, StateIdle, 0, 90, KindBoss};
  ReceiveWorldState(r);
  ReceiveWorldState(r);
  EXPECT_EQ(Drops(NetDrop::Range), 0);
  EXPECT_EQ(NpcActive[9], plat::kTrue);
  EXPECT_EQ(NpcActive[20], plat::kTrue);
  EXPECT_EQ(NpcHealth[9], 0);
  EXPECT_GT(NpcHealth[20], 0);
  EXPECT_TRUE(CheckNpcTables().empty());
}

TEST_F(States, AFreedEntryLeavesItsSlotsTimerAndMode) {
  // A freed entry's bytes are not checked: a mode of 6 or a walk timer of 150 there must not
  // reach the slot, which a later live entry asking for a burn and another kind leaves as it was.
  AsClient();
  WorldStateRecord r;
  for (auto& p : r.players) p.weapon = 0;
  r.npcs[24] = WorldStateNpc{900, 900, 5, StateWalk, 0, 92, KindZombie};
  ReceiveWorldState(r);  // builds the actor
  ReceiveWorldState(r);  // and gives it the record's timer and mode
  r.npcs[24] = WorldStateNpc{0, 0, 150, StateWalk, 0, 96, KindZombie};
  ReceiveWorldState(r);
  EXPECT_EQ(NpcActive[24], 0);
  r.npcs[24] = WorldStateNpc{900, 900, 205, StateWalk, 0, 120, KindZombie};
  ReceiveWorldState(r);
  EXPECT_EQ(Drops(NetDrop::Range), 0);
  EXPECT_EQ(NpcActive[24], plat::kTrue);
  EXPECT_EQ(NpcMode[24], 2);
  EXPECT_EQ(NpcStateTimer[24], 5);
  EXPECT_TRUE(CheckNpcTables().empty());
}

TEST_F(States, TheLooksGoToAllWithTheFreeSlots) {
  const uint16_t port = Host();
  Peer& bob = Join("Bob", port);
  Tick(2);
  PlayerLegsLook = 3;
  PlayerAccessory = {1, 2, 3, 4};
  PartyLegsLook[2] = 6;  // slot 1 is free, its looks whatever the host last had
  bob.got.clear();
  SendPlayerLooks();
  Tick();
  ASSERT_EQ(bob.Count(NetPlayerLooks), 1);
  PlayerLooksRecord r;
  for (const auto& g : bob.got)
    if (g.kind == NetPlayerLooks) DecodePlayerLooks(std::span<const uint8_t>(g.bytes).subspan(1), &r);
  EXPECT_EQ(r.host.legs, 3);
  EXPECT_EQ(r.host.accessory[3], 4);
  EXPECT_EQ(PartyAccessory[0][2], 3) << "the host's accessories copied into its slot";
  EXPECT_FALSE(r.slotFree[0]);
  EXPECT_TRUE(r.slotFree[1]);
  EXPECT_EQ(r.clients[1].legs, 6);
  PlayerLegsLook = 0;
  PlayerAccessory = {};
}
