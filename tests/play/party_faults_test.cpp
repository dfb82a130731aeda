// What the party's rules do where the values they are handed are out of their range, or a
// table is full.
#include "party_fixture.h"

namespace {

using namespace partytest;

class PartyFaults : public ::testing::Test {
 protected:
  void SetUp() override { OpenStreet(); }
  // Every NPC slot taken by a civilian far off (civilians are never enemies).
  static void FullNpcTable() {
    for (size_t n = 0; n < kNpcSlots; ++n) Npc(n, 9000, 9000, KindCivilian);
  }
};

TEST_F(PartyFaults, WithNoNpcSlotFreeTheTurnWaitsAndTheEscortStays) {
  FullNpcTable();
  Member(2, 4100, 4100);
  PartyHealth[2] = 30;
  PartyInfection[2] = 3000;
  for (int f = 0; f < 3; ++f) UpdatePartyTalk();
  EXPECT_EQ(PartyPresent[2], plat::kTrue) << "no NPC slot was written";
  EXPECT_EQ(PartyX[2], 4100);
  EXPECT_EQ(PartyInfection[2], 3003);
  EXPECT_EQ(NpcKind[62], KindCivilian);
  // One slot free anywhere and he takes slot 62 over its civilian, as the spawn hint does.
  NpcActive[10] = 0;
  UpdatePartyTalk();
  EXPECT_EQ(PartyPresent[2], 0);
  EXPECT_EQ(NpcKind[62], KindInfected);
  EXPECT_EQ(NpcActive[10], 0);

  // The escort who would walk off says his line instead.
  FullNpcTable();
  Member(3, 4100, 4100);
  PartyTopic[3] = TopicEscort;
  plat::ScriptRnd({0.1f, 0.1f});
  BuildPartyLine(3);
  EXPECT_EQ(PartyPresent[3], plat::kTrue);
  EXPECT_EQ(PartyTopic[3], TopicEscort);
  EXPECT_EQ(PartySpeech[3], "So... are you bringing me where I'm supposed to go?");
}

TEST_F(PartyFaults, IndexesOutsideTheirTablesMeanNothingOrThePlayer) {
  Member(0, 4100, 4100);
  Member(1, 4150, 4100);
  // A listener or a speaker outside 0..3 answers nothing.
  for (const auto [listener, speaker] : {std::pair<int16_t, int16_t>{1, 9}, {1, -1}, {1, -30000}}) {
    TalkListener = listener;
    TalkSpeaker = speaker;
    TalkTopic = 4;
    PartyTopic.fill(0);
    PartyTalkTimer = 0;
    UpdatePartyTalk();
    EXPECT_EQ(PartyTopic[1], 0) << speaker;
    EXPECT_TRUE(CheckPartyTable().empty()) << "the passed floor is the player";
  }
  EXPECT_FALSE(AnswerPartyTopic(1, 9, 4));
  EXPECT_FALSE(AnswerPartyTopic(1, 1, 4));
  // An addressee outside -1..3 is called by the player's name.
  PartyAddressee[0] = 12;
  EXPECT_EQ(AddresseeName(0), "Nell");
  PartyAddressee[0] = -7;
  EXPECT_EQ(AddresseeName(0), "Nell");
  // A target outside 0..63 is no enemy: he follows.
  PartyCombat[0] = 2;
  PartyTarget[0] = 64;
  FormationX[0] = 4111, FormationY[0] = 4122;
  int16_t x = 0, y = 0;
  PartyDestination(0, x, y);
  EXPECT_EQ(x, 4111);
  EXPECT_EQ(y, 4122);
  // A topic outside 1..31 (or one without a line) says nothing.
  for (int16_t topic : {0, 12, 13, 32, -5, 30000}) {
    PartyTopic[0] = topic;
    PartySpeech[0] = "old";
    BuildPartyLine(0);
    EXPECT_EQ(PartyTopic[0], 0) << topic;
    EXPECT_EQ(PartySpeech[0], "old") << topic;
  }
}

TEST_F(PartyFaults, TheCheckerNamesWhatIsWrong) {
  Member(0, 4100, 4100);
  Member(1, 4150, 4100);
  EXPECT_TRUE(CheckPartyTable().empty());
  PartyState[0] = 7;
  PartyStateTimer[1] = 20;
  PartyState[1] = PartyStateWalk;
  PartyTopic[1] = 40;
  PartyX[1] = 20;
  Progress[1] = 9;
  const auto bad = CheckPartyTable();
  EXPECT_EQ(bad, (std::vector<std::string>{"member 0: state 7", "member 1: timer in state 1 20",
                                           "member 1: topic 40", "member 1: cell x 0", "tutorial lines 9"}));
  // The ending's corner is allowed while it runs; an absent slot is not looked at.
  OpenStreet();
  Member(0, 0, 0);
  EpisodeEndTimer = 1600;
  EXPECT_TRUE(CheckPartyTable().empty());
  EpisodeEndTimer = 0;
  PartyPresent[0] = 0;
  EXPECT_TRUE(CheckPartyTable().empty());
}

}  // namespace
