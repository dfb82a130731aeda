// The party's conversations: meetings, the tutorial, small talk and its topics, answers that
// change how much two members like each other, and the one line up at a time.
#include "actors/actors.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/say.h"
#include "story/state.h"
#include "terminal/state.h"

namespace {

// True for a party slot; callers treat anything outside the range, -1 included, as the player.
bool IsMember(int16_t slot) { return slot >= 0 && slot < kPartySlots; }
size_t U(int16_t v) { return static_cast<size_t>(v); }
double R() { return plat::Rnd(); }

int16_t PositionX(int16_t who) { return IsMember(who) ? PartyX[U(who)] : PlayerX; }
int16_t PositionY(int16_t who) { return IsMember(who) ? PartyY[U(who)] : PlayerY; }

// Within the distance and in sight of member m.
bool NearAndSeen(size_t m, int16_t x, int16_t y, float within) {
  // The distance is tested first, so the sight line is traced only for someone close enough.
  return Dist(PartyX[m], PartyY[m], x, y) < within &&
         TraceShot(PartyX[m], PartyY[m], x, y, plat::kTrue, 0, 0) == plat::kTrue;
}

// Courage below 10 is timid, 10 to 29 steady, and 30 or more bold.
int16_t ByCourage(size_t m, int16_t timid, int16_t steady, int16_t bold) {
  return PartyCourage[m] < 10 ? timid : PartyCourage[m] < 30 ? steady : bold;
}

// A topic held by any member, not just m, keeps m quiet, so one line is up at a time. Past this
// gate m's own topic is 0.
bool Gated(size_t m) {
  for (int16_t t : PartyTopic)
    if (t != 0) return true;
  return ScriptRunning != 0 || PartyHealth[m] <= 0 || PartyCombat[m] != 0 || PartyTalkTimer > 0 ||
         Dist(PartyX[m], PartyY[m], PlayerX, PlayerY) >= 300;
}

void Meetings(size_t m) {
  for (size_t a = 0; a < kPartySlots; ++a) {
    if (a == m || PartyPresent[a] != plat::kTrue || PartyAcquaintance[m][a] >= 2) continue;
    if (!NearAndSeen(m, PartyX[a], PartyY[a], 150)) continue;
    // Acquaintance climbs 0, 1, 2 and the new value doubles as the topic, so each pair has two
    // meeting lines. With several newcomers near, the last slot gets the line, but all of them
    // count as met.
    PartyTopic[m] = plat::S16(PartyAcquaintance[m][a] + 1);
    PartyAcquaintance[m][a] = PartyTopic[m];
    PartyAddressee[m] = static_cast<int16_t>(a);
  }
  // Entry 4 is how well m knows the player, who is tested last and so takes the line from a
  // member.
  int16_t& toPlayer = PartyAcquaintance[m][4];
  if (toPlayer < 2 && NearAndSeen(m, PlayerX, PlayerY, 150)) {
    PartyTopic[m] = plat::S16(toPlayer + 1);
    toPlayer = PartyTopic[m];
    PartyAddressee[m] = -1;
  } else if (toPlayer == 2 && Progress[1] >= 0 && Progress[1] < kTutorialLines &&
             NearAndSeen(m, PlayerX, PlayerY, 150)) {
    // Progress[1] is the next tutorial line, shared by the whole party; a negative value or
    // kTutorialLines ends the tutorial.
    PartyTopic[m] = static_cast<int16_t>(TopicTutorial + Progress[1]);
    Progress[1] = static_cast<int16_t>(Progress[1] + 1);
    PartyAddressee[m] = -1;
  }
}

void SmallTalkTopic(size_t m) {
  const int16_t a = PartyAddressee[m];
  if (PartyHealth[m] <= 60) {
    PartyTopic[m] = ByCourage(m, TopicHurtTimid, TopicHurtSteady, TopicHurtBold);
    return;
  }
  // Later rules overwrite earlier ones, so the order below is the priority: the mission's one
  // chance in ten beats everything before it.
  int16_t& topic = PartyTopic[m];
  topic = ByCourage(m, TopicMoodTimid, TopicMoodSteady, TopicMoodBold);
  if (R() < 0.35 && IsMember(a)) topic = TopicAskAbout;
  if (R() < 0.08) topic = TopicWeapon;
  if (IsMember(a)) {
    if (R() < 0.5 && PartyAffinity[m][U(a)] != 0) topic = TopicRelationship;
    // Courage 12 or 16 taunts whenever a member is addressed, even over a relationship topic.
    if (PartyCourage[m] % 4 == 0) topic = TopicTaunt;
  }
  for (size_t b = 0; b < kPartySlots; ++b)
    if (PartyAffinity[m][b] > 0 && PartyPresent[b] == 0) topic = static_cast<int16_t>(TopicMourn + b);
  if (m == 3 && JobActive == 0) topic = TopicEscort;
  if (R() < 0.1) topic = TopicMission;
}

void SmallTalk(size_t m) {
  // Runs only on ungated calls, so the chat timer stands still while someone speaks.
  int32_t timer = PartyChatTimer[m] - 1;
  if (PlayerPose == 0) timer -= 3;  // a player standing about gets talked to more
  PartyChatTimer[m] = plat::S16(timer);
  if (PartyChatTimer[m] > 0) return;
  // The next wait is one to two intervals long, which keeps members from falling into step.
  PartyChatTimer[m] = plat::N16((R() + 1) * PartyChatInterval[m]);
  PartyAddressee[m] = -1;
  for (size_t a = 0; a < kPartySlots; ++a) {
    // Drawn before the other tests, for absent members too. The last slot that passes is
    // addressed; if none does, the player is.
    const bool pick = R() < 0.5;
    if (pick && PartyPresent[a] == plat::kTrue && a != m && Dist(PartyX[m], PartyY[m], PartyX[a], PartyY[a]) < 200)
      PartyAddressee[m] = static_cast<int16_t>(a);
  }
  SmallTalkTopic(m);
  if (PartyAmmo[m] <= 0) PartyTopic[m] = TopicNoAmmo;
  // These three shared values hold the floor; the listener picks them up in Answer during his own
  // turn.
  TalkTopic = PartyTopic[m];
  TalkSpeaker = static_cast<int16_t>(m);
  TalkListener = PartyAddressee[m];
}

void Answer(size_t m) {
  if (TalkListener != static_cast<int16_t>(m)) return;
  if (IsMember(TalkSpeaker)) AnswerPartyTopic(static_cast<int16_t>(m), TalkSpeaker, TalkTopic);
  // The floor passes, answered or not; a speaker outside the party is the player.
  PartyAddressee[m] = IsMember(TalkSpeaker) ? TalkSpeaker : -1;
  TalkSpeaker = static_cast<int16_t>(m);
  TalkTopic = PartyTopic[m];
  TalkListener = PartyAddressee[m];
}

void Line(size_t m) {
  if (PartyTopic[m] <= 0) return;
  // These two topics keep the text already in PartySpeech.
  if (PartyTopic[m] != TopicReply && PartyTopic[m] != TopicAnswerAbout) BuildPartyLine(static_cast<int16_t>(m));
  if (PartyTopic[m] > 0) {
    // Longer lines stay up longer: 20 characters give 45.
    PartyTalkTimer = plat::S16(2 * static_cast<int64_t>(PartySpeech[m].size()) + 5);
    Speaker = -2;
    FormatSayText(PartySpeech[m]);
  } else {
    PartyTalkTimer = 0;
  }
}

}  // namespace

void PartyConversation(int16_t who) {
  if (!IsMember(who)) return;
  const size_t m = U(who);
  // Only a member on his feet stands still to talk: a hit, a fall or a cough runs on.
  if (PartyTopic[m] > 0 && PartyState[m] <= PartyStateBack) {
    // Facing comes before the gate, since a live topic closes it and the speaker would otherwise
    // never turn.
    int16_t other = PartyAddressee[m];
    if (!IsMember(other)) other = -1;
    PartyState[m] = PartyStateStand;
    PartyAngle[m] = plat::N16(360 - GetAngle(PartyX[m], PartyY[m], PositionX(other), PositionY(other)) * 180 / 3.14);
  }
  if (Gated(m)) return;
  Meetings(m);
  SmallTalk(m);
  Answer(m);
  // Last, so it speaks whichever topic the earlier steps left standing.
  Line(m);
}
