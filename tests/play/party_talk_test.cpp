// The party's conversations: meetings and tutorials, the gates, small talk and its topics, one
// exchange from the line to the answer, and the talker's stance.
#include <utility>

#include "party_fixture.h"
#include "story/state.h"

namespace {

using namespace partytest;

class PartyTalk : public ::testing::Test {
 protected:
  void SetUp() override { OpenStreet(); }
  // The lines said over n frames, in order: (speaker, topic).
  std::vector<std::pair<int, int>> Lines(int n) {
    std::vector<std::pair<int, int>> said;
    for (int f = 0; f < n; ++f) {
      std::array<int16_t, kPartySlots> before = PartyTopic;
      Frame();
      for (size_t m = 0; m < kPartySlots; ++m)
        if (PartyTopic[m] > 0 && before[m] == 0) said.emplace_back(static_cast<int>(m), PartyTopic[m]);
    }
    return said;
  }
};

TEST_F(PartyTalk, NewMembersGreetThenIntroduceThemselvesThenTeach) {
  Member(0, 4100, 4100);
  Member(1, 4140, 4100);
  for (auto& row : PartyAcquaintance) row.fill(0);
  Progress[1] = 6;
  const auto said = Lines(1500);
  // Member 0 meets member 1 and the player in one line; then member 1 has his turns.
  const std::vector<std::pair<int, int>> want = {{0, 1}, {0, 2}, {0, 27}, {0, 28}, {1, 1}, {1, 2}};
  ASSERT_GE(said.size(), want.size());
  const std::vector<std::pair<int, int>> first(said.begin(), said.begin() + 6);
  EXPECT_EQ(first, want);
  EXPECT_EQ(PartyAcquaintance[0][1], 2);
  EXPECT_EQ(PartyAcquaintance[0][4], 2);
  EXPECT_EQ(PartyAcquaintance[1][0], 2);
  EXPECT_EQ(PartyAcquaintance[1][4], 2);
  EXPECT_EQ(Progress[1], 8);
}

TEST_F(PartyTalk, EightTutorialLinesOncePerAccount) {
  Member(2, 4100, 4100);
  Progress[1] = 0;
  std::vector<int> topics;
  for (const auto& [m, t] : Lines(3000)) topics.push_back(t);
  EXPECT_EQ(topics, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
  EXPECT_EQ(Progress[1], 8);
  // A count outside 0..7 gives none (a negative one read past the table).
  for (int16_t p : {-1, 9, -30000}) {
    OpenStreet();
    Member(2, 4100, 4100);
    Progress[1] = p;
    EXPECT_TRUE(Lines(50).empty()) << p;
    EXPECT_EQ(Progress[1], p);
  }
}

TEST_F(PartyTalk, NothingStartsWhileAGateIsShut) {
  enum Gate { kNone, kTopic, kScript, kHealth, kCombat, kTimer, kFar };
  for (const Gate g : {kNone, kTopic, kScript, kHealth, kCombat, kTimer, kFar}) {
    OpenStreet();
    Member(0, 4100, 4100);
    PartyChatTimer[0] = 1;
    Member(1, 4000, 4000);
    switch (g) {
      case kTopic: PartyTopic[1] = 4; break;
      case kScript: ScriptRunning = plat::kTrue; break;
      case kHealth: PartyHealth[0] = 0; break;
      case kCombat: Npc(3, 4200, 4100); break;
      case kTimer: PartyTalkTimer = 3; break;
      case kFar: PlayerX = static_cast<int16_t>(4100 + 300); PlayerY = 4100; break;
      default: break;
    }
    UpdatePartyTalk();
    EXPECT_EQ(PartyChatTimer[0] > 1, g == kNone) << g << ": small talk came, or the step was skipped";
    EXPECT_EQ(PartyTopic[0] > 0, g == kNone) << g;
    ScriptRunning = 0;
  }
}

TEST_F(PartyTalk, AStandingPlayerGetsTalkedToFourTimesAsOften) {
  for (int16_t pose : {0, 1}) {
    OpenStreet();
    Member(0, 4100, 4100);
    PartyChatTimer[0] = 1000;
    PlayerPose = pose;
    for (int f = 0; f < 10; ++f) UpdatePartyTalk();
    EXPECT_EQ(PartyChatTimer[0], pose == 0 ? 1000 - 40 : 1000 - 10) << pose;
  }
}

// Draws of one small talk: the interval, the four addressee draws, then the topic's cascade.
TEST_F(PartyTalk, TheTopicCascade) {
  struct Case {
    const char* what;
    int16_t health, courage, ammo;
    int16_t slot;               // the speaker
    bool aliveFriend, deadFriend;  // member 1 beside him; a liked member 2 gone
    std::initializer_list<float> draws;
    int16_t topic;
  };
  // The draws: interval, addressee 0..3, then 14's, 29's, (16's when speaking to a member), 10's.
  const Case cases[] = {
      {"timid", 99, 5, 500, 0, false, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, 3},
      {"steady", 99, 20, 500, 0, false, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, 4},
      {"bold", 99, 30, 500, 0, false, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, 5},
      {"hurt", 60, 30, 500, 0, false, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f}, 9},
      {"hurt and empty", 60, 5, 0, 0, false, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f}, 11},
      {"ask a member", 99, 21, 500, 0, true, false, {0.5f, 0.9f, 0.1f, 0.9f, 0.9f, 0.1f, 0.9f, 0.9f, 0.9f}, 14},
      {"ask the player", 99, 21, 500, 0, true, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.05f, 0.9f, 0.9f}, 4},
      {"weapon", 99, 21, 500, 0, false, false, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.05f, 0.9f}, 29},
      {"taunt", 99, 20, 500, 0, true, false, {0.5f, 0.9f, 0.1f, 0.9f, 0.9f, 0.1f, 0.9f, 0.9f, 0.9f}, 30},
      {"mourning", 99, 21, 500, 0, false, true, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.05f, 0.9f}, 19},
      {"escort", 99, 21, 500, 3, false, true, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, 31},
      {"mission", 99, 21, 500, 3, false, true, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.05f}, 10},
      {"no ammunition last", 99, 21, 0, 3, false, true, {0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.05f}, 11},
  };
  for (const Case& c : cases) {
    OpenStreet();
    const auto s = static_cast<size_t>(c.slot);
    Member(s, 4100, 4100);
    PartyHealth[s] = c.health;
    PartyCourage[s] = c.courage;
    PartyAmmo[s] = c.ammo;
    PartyChatTimer[s] = 1;
    if (c.aliveFriend) Member(1, 4150, 4100);
    if (c.deadFriend) {
      PartyAffinity[s][2] = 3;
      PartyFirstName[2] = "Gus";
    }
    plat::ScriptRnd(c.draws);
    UpdatePartyTalk();
    const int16_t said = TalkSpeaker == c.slot ? TalkTopic : -1;
    EXPECT_EQ(said, c.topic) << c.what;
    while (plat::ScriptedRndLeft() > 0) plat::Rnd();
  }
}

TEST_F(PartyTalk, OneExchangeFromLineToAnswer) {
  Member(0, 4100, 4100);
  Member(1, 4150, 4100);
  PartyFirstName[1] = "Ray";
  PartyCourage[0] = 21;  // steady: topic 4 (20 would taunt: courage Mod 4 = 0)
  PartyCourage[1] = 30;  // bold: "Ha ha!", no change
  PartyChatTimer[0] = 1;
  // The interval; addressee draws: member 1 picked; not 14, not 29, not 16 (no liking yet), not 10;
  // then the line's draw.
  plat::ScriptRnd({0.5f, 0.9f, 0.1f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.3f});
  Frame();
  ASSERT_EQ(PartyTopic[0], TopicMoodSteady);
  EXPECT_EQ(PartySpeech[0], "Gonna make it, Ray?");
  EXPECT_EQ(PartyAddressee[0], 1);
  EXPECT_EQ(TalkListener, 1);
  const int length = static_cast<int>(PartySpeech[0].size());
  EXPECT_EQ(Speaker, -2);
  EXPECT_EQ(SayLines[0], "Gonna make it, Ray?");
  // The frame counted one down already; the line is up for 2 * length + 5 frames in all.
  EXPECT_EQ(PartyTalkTimer, 2 * length + 5 - 1);
  int up = 1;
  while (PartyTopic[0] > 0 && up < 200) {
    Frame();
    ++up;
  }
  EXPECT_EQ(up, 2 * length + 5 + 1) << "cleared in the call after the timer ran out";
  EXPECT_EQ(PartyTopic[1], 0);
  Frame();
  EXPECT_EQ(PartyTopic[1], TopicReply);
  EXPECT_EQ(PartySpeech[1], "Ha ha!");
  EXPECT_EQ(PartyAddressee[1], 0);
  EXPECT_EQ(TalkListener, 0);
  EXPECT_EQ(TalkTopic, TopicReply);
  // Member 0 gets the floor back with topic 6, which has no answer: the exchange ends.
  for (int f = 0; f < 40; ++f) Frame();
  EXPECT_EQ(PartyTopic[0], 0);
  EXPECT_EQ(PartySpeech[0], "Gonna make it, Ray?");
  EXPECT_EQ(PartyAffinity[0][1], 0);
}

TEST_F(PartyTalk, AnAskAboutIsAnsweredInTurnWhenJobOrTownMatch) {
  Member(0, 4100, 4100);
  Member(1, 4150, 4100);
  PartyJob[0] = PartyJob[1] = "doctor";
  PartyHomeTown[0] = PartyHomeTown[1] = "Stillford";
  PartyCourage[0] = 21;
  PartyChatTimer[0] = 1;
  plat::ScriptRnd({0.5f, 0.9f, 0.1f, 0.9f, 0.9f, 0.1f, 0.9f, 0.9f, 0.9f, 0.1f});
  std::vector<std::pair<int, int>> said = Lines(400);
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[0], std::make_pair(0, 14));
  EXPECT_EQ(said[1], std::make_pair(1, 15));
  EXPECT_EQ(said[2], std::make_pair(0, 6));
  EXPECT_EQ(PartyAffinity[0][1], 1 + 6);
  EXPECT_EQ(PartyAffinity[1][0], 1 + 6);
  EXPECT_EQ(PartySpeech[0].rfind("Hey", 0) == 0 || PartySpeech[0].rfind("Really? I'm from", 0) == 0 ||
                PartySpeech[0] == "That's where I'm from!",
            true)
      << PartySpeech[0];
}

TEST_F(PartyTalk, TheTalkerFacesWhomHeTalksToOnlyOnHisFeet) {
  Member(0, 4100, 4100);
  Member(1, 4100, 4200);  // due south of member 0
  struct Case {
    int16_t state;
    bool turns;
  };
  for (const Case c : {Case{PartyStateStand, true}, Case{PartyStateWalk, true}, Case{PartyStateBack, true},
                       Case{PartyStateHit, false}, Case{PartyStateBusy, false}, Case{PartyStateDying, false},
                       Case{PartyStateCough, false}}) {
    PartyTopic[0] = 4;
    PartyAddressee[0] = 1;
    PartyAngle[0] = 0;
    PartyState[0] = c.state;
    PartyStateTimer[0] = 5;
    PartyConversation(0);
    EXPECT_EQ(PartyState[0], c.turns ? PartyStateStand : c.state) << c.state;
    EXPECT_EQ(PartyAngle[0], c.turns ? 90 : 0) << c.state;
  }
  // An addressee outside -1..3 is the player (due west).
  PartyState[0] = 0;
  PartyAddressee[0] = 7;
  PlayerX = 4000, PlayerY = 4100;
  PartyConversation(0);
  EXPECT_EQ(PartyAngle[0], 180);
}

TEST_F(PartyTalk, AMemberKilledWhileTalkingStillDies) {
  // The bite or the fatal shot comes while his line is up.
  Member(0, 4100, 4100);
  PartyTopic[0] = 4;
  PartySpeech[0] = "Gonna make it, Nell?";
  PartyTalkTimer = 45;
  PartyHealth[0] = 0;
  PartyState[0] = PartyStateHit;
  PartyStateTimer[0] = 10;
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(PartyState[0], PartyStateDying);
  for (int f = 0; f < 100; ++f) Frame();
  EXPECT_EQ(PartyPresent[0], 0);
  // A bitten one reels on and can be bitten again once up.
  Member(1, 4100, 4100);
  PartyTopic[1] = 4;
  PartyTalkTimer = 45;
  PartyState[1] = PartyStateHit;
  PartyStateTimer[1] = 0;
  Frame();
  EXPECT_EQ(PartyState[1], PartyStateHit);
}

TEST_F(PartyTalk, TimersAndCountsSaturate) {
  Member(0, 4100, 4100);
  PartyChatInterval[0] = 32000;
  PartyChatTimer[0] = 1;
  plat::ScriptRnd({0.99f});
  UpdatePartyTalk();
  EXPECT_EQ(PartyChatTimer[0], 32767) << "(r + 1) * interval, kept to 16 bits";
  while (plat::ScriptedRndLeft() > 0) plat::Rnd();
  Member(1, 4100, 4150);
  PartyTopic[0] = 0;
  PartyTalkTimer = 5;
  PartyInfection[1] = 32767;
  PartyHealth[1] = 10;
  PartyState[1] = PartyStateStand;
  UpdatePartyTalk();
  EXPECT_EQ(PartyPresent[1], 0) << "turned, not wrapped round to a healthy count";
  NpcActive[61] = 0;  // no enemy to keep member 0 from talking
  // A bubble of a very long line stays within 16 bits.
  PartyTopic[0] = 0;
  PartyTalkTimer = 0;
  PartyFirstName[2] = "";
  UserName = std::string(20000, 'x');
  PartyChatTimer[0] = 1;
  PartyCourage[0] = 20;
  plat::ScriptRnd({0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.1f});
  UpdatePartyTalk();
  EXPECT_EQ(PartyTopic[0], TopicMoodSteady);
  EXPECT_EQ(PartyTalkTimer, 32767);
}

}  // namespace

