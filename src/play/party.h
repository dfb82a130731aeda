// The party table's routines: the survivor constructors, the torso test of a survivor's sex and
// the name pools that survivors and house leaders draw from.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/loadout.h"

// -1 for the female torso looks 15, 16, 17 and 25..29, 0 for every other look.
int16_t IsFemaleLook(int16_t look);

// Rolls (roll -1) and creates an ordinary survivor, in `slot` when useSlot is -1, otherwise in
// the first free slot.
void CreateSurvivor(int16_t roll, int16_t useSlot, int16_t slot);
// Puts the angel (devil 0) or the devil (-1) companion into the first free slot of 0..2 near
// the player: -1 when one joined, 0 when no slot (or no cell near the player) was free.
int16_t AddSpiritCompanion(int16_t devil);

// The index that a draw v picks in a list of equal chances step wide: how many of the steps
// 1..last the value reaches (v / step rounded down, kept to 0..last).
size_t PoolIndex(double v, int last, double steps);

// Names drawn with equal chances: 13 female first names, 20 male first names, 20 surnames.
extern const std::array<std::string_view, 13> FemaleNamePool;
extern const std::array<std::string_view, 20> MaleNamePool;
extern const std::array<std::string_view, 20> SurnamePool;

// ---- The members' frame: actions, following and fighting, conversations -------------------
// Action states of PartyState.
enum : int16_t {
  PartyStateStand = 0,
  PartyStateWalk = 1,
  PartyStateBack = 2,
  PartyStateHit = 3,
  PartyStateBusy = 4,
  PartyStateDying = 5,
  PartyStateCough = 13,
};
// The talk topics of PartyTopic and TalkTopic.
enum : int16_t {
  TopicGreet = 1,
  TopicIntroduce = 2,
  TopicMoodTimid = 3,
  TopicMoodSteady = 4,
  TopicMoodBold = 5,
  TopicReply = 6,
  TopicHurtTimid = 7,
  TopicHurtSteady = 8,
  TopicHurtBold = 9,
  TopicMission = 10,
  TopicNoAmmo = 11,
  TopicAskAbout = 14,
  TopicAnswerAbout = 15,
  TopicRelationship = 16,
  TopicMourn = 17,     // + the slot of the member mourned, 17..20
  TopicTutorial = 21,  // + the tutorial line - 1, 21..28
  TopicWeapon = 29,
  TopicTaunt = 30,
  TopicEscort = 31,
};
constexpr int16_t kTutorialLines = 8;

// The party's brain for one frame: where each member goes, whom he fights, the infection, the
// round counters, the quota marker and the talk. Returns at once while the HUD slides or the
// city map is open.
void UpdatePartyTalk();
// Where member m is going now: his enemy, a point by the player, or a point of the player's
// trail when a wall or an object is in the way.
void PartyDestination(int16_t m, int16_t& x, int16_t& y);
// The conversation step of present member m, after his fighting steps.
void PartyConversation(int16_t m);
// Builds the line of PartyTopic(m) into PartySpeech(m), with what the topic does besides
// (mourning, the relationship clamp, taunts, the escort walking off). A topic that says
// nothing, or an escort who walks off, leaves PartyTopic(m) at 0.
void BuildPartyLine(int16_t m);
// Member m answers `topic` said by member `speaker`: sets his speech and topic and changes the
// affinity both ways. False when the topic has no answer (nothing changes then).
bool AnswerPartyTopic(int16_t m, int16_t speaker, int16_t topic);
// The name the speaker uses for whom member m addresses: a member's first name, else (-1 or
// any value outside 0..3) the account's name; made safe for the say text.
std::string AddresseeName(int16_t m);

// One text per violated rule of the party table ("member 1: state 7"); empty when sound.
std::vector<std::string> CheckPartyTable();
// "at N dump party FILE" for scripted runs.
void RegisterPartyScriptVerbs();
