// Every line a member says and every answer, letter for letter, with the draws that pick them;
// the mission lines, mourning, the relationship clamp, taunts and the escort walking off.
#include "party_fixture.h"

namespace {

using namespace partytest;

// A fixture in which slots 0 and 1 hold two members standing 50 apart on the same row. Tests drive
// slot 0 as the speaker and slot 1 as the one spoken to, and change the global party tables
// directly, so a table-driven test has to put back whatever a line altered before its next case.
class PartyLines : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenStreet();
    Member(0, 4100, 4100);
    Member(1, 4150, 4100);
    PartyFirstName[0] = "Dana";
    PartyFirstName[1] = "Ray";
    // Torso looks stand in for sex: the relationship lines read them, with 16 and 27 taken as
    // women and 3 as a man. Tests swap these numbers while the names stay, so a line to a woman
    // can still say Ray.
    PartyTorsoLook[0] = 16;  // Dana is a woman, Ray a man
    PartyTorsoLook[1] = 3;
  }
  // Member 0's line of a topic toward `addressee` (-1 the player), with scripted draws.
  std::string Say(int16_t topic, int16_t courage, int16_t addressee, std::initializer_list<float> draws) {
    // Topic, courage and addressee are what the builder reads from the speaker's own slot, so they
    // have to be in place before the call. The other tables it may consult, such as affinity,
    // weapon and names, are left as the calling test set them.
    PartyTopic[0] = topic;
    PartyCourage[0] = courage;
    PartyAddressee[0] = addressee;
    // Without the clearing, a topic that built nothing would hand back the line of the case before
    // and could pass by accident.
    PartySpeech[0].clear();
    plat::ScriptRnd(draws);
    BuildPartyLine(0);
    // The count of unused draws pins how many random numbers a topic takes, not just which line it
    // gives. A branch that stopped drawing would shift the results of later draws in a seeded run,
    // even with the same words.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u) << topic << ": every draw is taken";
    return PartySpeech[0];
  }
};

// The draws member is a view of an array that belongs to the table it was written in. Keep the
// cases in a local array and loop by reference: a case copied out to something that outlives the
// table would keep a pointer to draws that are gone.
struct LineCase {
  int16_t topic, courage, addressee;
  std::initializer_list<float> draws;
  const char* line;
};

TEST_F(PartyLines, EveryLineOfEveryTopic) {
  // Draws are put inside a line's share rather than on its edge. With five lines to choose from,
  // 0.1, 0.3, 0.5, 0.7 and 0.9 fall one in each fifth; with four, 0.1, 0.3, 0.6 and 0.8 fall one
  // in each quarter. Topic 31 takes a second draw for walking off, and 0.5 keeps the speaker in
  // the party.
  const LineCase cases[] = {
      // Greetings by courage band: timid, steady, bold.
      {1, 5, -1, {0.1f}, "Hi..."}, {1, 5, -1, {0.3f}, "Er..."}, {1, 5, -1, {0.5f}, "Uh..."},
      {1, 5, -1, {0.7f}, "Hello..."}, {1, 5, -1, {0.9f}, "You're...not one of them?"},
      {1, 20, -1, {0.1f}, "Hey!"}, {1, 20, -1, {0.3f}, "Hey there!"},
      {1, 20, -1, {0.5f}, "Well its nice to see a human!"}, {1, 20, -1, {0.7f}, "Here's a live one."},
      {1, 20, -1, {0.9f}, "Another survivor!"},
      {1, 30, -1, {0.1f}, "Hey kid!"}, {1, 30, -1, {0.3f}, "Ha ha ha!"},
      {1, 30, -1, {0.5f}, "Now we'll get 'em on the run!"}, {1, 30, -1, {0.7f}, "You're safe with me!"},
      {1, 30, -1, {0.9f}, "I thought I was all alone!"},
      // Introductions.
      {2, 40, -1, {0.1f}, "Call me Dana."}, {2, 40, -1, {0.3f}, "I'm Dana."}, {2, 40, -1, {0.6f}, "Dana here."},
      {2, 40, -1, {0.8f}, "My name is Dana."},
      // Small talk in good health.
      {3, 5, -1, {0.1f}, "We're not gonna make it!"}, {3, 5, -1, {0.3f}, "We're so screwed..."},
      {3, 5, -1, {0.6f}, "These... things! They're not human!"},
      {3, 5, -1, {0.8f}, "We're gonna end up like these monsters!"},
      {4, 20, -1, {0.1f}, "How ya doing, Nell?"}, {4, 20, 1, {0.3f}, "Gonna make it, Ray?"},
      {4, 20, -1, {0.6f}, "This sure is a mess, Nell."}, {4, 20, -1, {0.8f}, "Gonna make it through this, Nell?"},
      {5, 40, -1, {0.1f}, "It's time to kill kill kill!"},
      {5, 40, 1, {0.3f}, "These monsters don't have a chance!  Right, Ray?"},
      {5, 40, -1, {0.6f}, "Are you enjoying this, Nell?"}, {5, 40, -1, {0.8f}, "Ha ha ha!"},
      // Small talk when hurt.
      {7, 5, -1, {0.1f}, "Nell... I'm... I'm not gonna... make it..."}, {7, 5, -1, {0.3f}, "Nell... I'm... so... dizzy..."},
      {7, 5, -1, {0.6f}, "Nell... are we... are we there... yet?"},
      {7, 5, -1, {0.8f}, "Nell... I can't feel... my fingers... its so cold..."},
      {8, 20, -1, {0.1f}, "Nell, I need a doctor..."}, {8, 20, -1, {0.3f}, "Ugh..."},
      {8, 20, -1, {0.6f}, "Those bastards bit me!"}, {8, 20, -1, {0.8f}, "Nell, I'm not feeling too hot..."},
      {9, 40, -1, {0.1f},
       "Nell, don't you dare hesitate to shoot me if I start turning into one of those things. Okay? Okay!?"},
      {9, 40, -1, {0.3f},
       "Damn!  I want a bullet in the brain before I turn into one of these... freaks!  Ok, Nell!?"},
      {9, 40, -1, {0.6f}, "Nell, you better shoot me if I start turning into one of those things. You have to!"},
      {9, 40, -1, {0.8f}, "Don't let me turn into one of these... freaks!  Shoot me if I turn! Ok, Nell!?"},
      // Ammunition, asking about, the weapon (the handgun), escort lines without walking off.
      {11, 40, -1, {0.1f}, "Hey Nell! I'm outta ammo."}, {11, 40, -1, {0.3f}, "Hey Nell! You got a spare clip?"},
      {11, 40, -1, {0.6f}, "I'm outta ammo!"}, {11, 40, -1, {0.8f}, "Anyone got some spare ammo?"},
      {14, 40, 1, {0.1f}, "So what did you do before this, Ray?"}, {14, 40, 1, {0.3f}, "Where ya from, Ray?"},
      {14, 40, 1, {0.6f}, "I used to be a cook in Troy. What about you, Ray?"},
      {14, 40, 1, {0.8f}, "I'm from Troy. What about you, Ray?"},
      {29, 40, -1, {},
       "I wish I had some more firepower.  Still, a solid gat at your side is better than a freakin' knife."},
      {31, 40, -1, {0.1f, 0.5f}, "So... are you bringing me where I'm supposed to go?"},
      {31, 40, -1, {0.3f, 0.5f}, "Uh... so... any chance of me getting to my destination?"},
      {31, 40, -1, {0.5f, 0.5f}, "You're... uh... still watching out for me, right?"},
      {31, 40, -1, {0.7f, 0.5f}, "Man... we've been running for awhile here..."},
      {31, 40, -1, {0.9f, 0.5f}, "Wow... uh... any chance of getting outta here?"},
      // Tutorials.
      {21, 40, -1, {},
       "You look like you're new around here.  I've got a few survival tips for you if you wanna make it in here."},
      {22, 40, -1, {},
       "If you haven't noticed, this ghetto is crawling with plague.  And its been getting progressively worse."},
      {23, 40, -1, {},
       "Here's a good starting rule of thumb: don't try to kill everything.  We need to save on ammo and not play "
       "action hero until we get better equipped."},
      {24, 40, -1, {}, "We can hunt around for spare ammo and resources in abandoned buildings if we need to."},
      {25, 40, -1, {},
       "But the first thing we should do is find an occupied building to get work.  Look for one on your map."},
      {26, 40, -1, {},
       "Any building on your map with a head over it is occupied.  White flag buildings are neutrally aligned.  Red "
       "are rebels, Blue are SWAT."},
      {27, 40, -1, {}, "Once we do any delivery work, the delivery recipient may offer us missions."},
      {28, 40, -1, {}, "Now don't get us freakin' killed.  Let's go find some work."},
  };
  // EXPECT rather than ASSERT lets the rest of the table run after a wrong line, and the topic
  // printed with the failure tells which group of rows to look in.
  for (const LineCase& c : cases) EXPECT_EQ(Say(c.topic, c.courage, c.addressee, c.draws), c.line) << c.topic;
}

TEST_F(PartyLines, EveryWeaponHasItsLine) {
  // The weapon number alone selects the line, so no draws are scripted. Weapons 0 and 12 share one
  // line, 7 has the line for having no gun, and 20 shows what a number without a line of its own
  // falls back to.
  const std::pair<int16_t, const char*> cases[] = {
      {0, "I wish I had some more firepower.  Still, a solid gat at your side is better than a freakin' knife."},
      {12, "I wish I had some more firepower.  Still, a solid gat at your side is better than a freakin' knife."},
      {1, "I love my handcannon.  Its not exactly great at long range, but from a couple yards away it'll rip the "
          "head off of anything."},
      {2, "This flare gun is hard to aim, but pretty deadly."},
      {3, "Regular old handguns are great, but lack the raw power of a 357."},
      {4, "If I could get a laser sight for this SMG I'd be bloody effective."},
      {5, "Nothing short of a pipe bomb can wreak as much close range havoc as this combat shotgun."},
      {6, "Like my flamethrower? As long as I don't run out of ammo I'm a full fledged siege machine."},
      {7, "I wish I had a gun."},
      {8, "Everyone thinks I'm crazy running around with a chainsaw."},
      {9, "I've only got this rifle, so I'm gonna keep out of any short range fighting."},
      {10, "This crossbow could pierce kevlar, but I can't fire it too fast, so try to keep me out of any battles."},
      {11, "I have a laser gun! Ha ha ha ha!"},
      {13, "This Tec-9 I have really can spray bullets.  I just wished they were a tad more powerful."},
      {14, "They don't call this gun a SAW for nothing.  Squad Automatic Weapon? I say Sordid Ass Wrecker!"},
      {20, "I have no friggin' idea what kinda gun I have. Seriously. Must be a glitch."},
  };
  for (const auto& [w, line] : cases) {
    // The weapon is read from the speaker's slot when the line is built, so it must be set before
    // Say, which touches topic, courage, addressee and speech but not the weapon.
    PartyWeapon[0] = w;
    EXPECT_EQ(Say(TopicWeapon, 40, -1, {}), line) << w;
  }
}

TEST_F(PartyLines, TheRelationshipByAffinityAndSex) {
  // Besides the line, a case holds the affinity expected afterwards, because building this line
  // also writes the value back within -10 to 15: -12 is stored as -10 and 20 as 15, while values
  // inside the range stay as they were.
  struct Case {
    int16_t affinity, otherTorso;  // Dana toward Ray (torso 3, a man) or a woman (torso 27)
    std::initializer_list<float> draws;
    const char* line;
    int16_t stored;
  };
  // Rows run upward through the affinity bands, which change the number of draws as well as the
  // words. Below 0, Dana speaking to a man takes no draw, but to a woman she takes one that
  // chooses between two lines. From 1 to 4 toward a man the common lines reach past 0.9, and five
  // rare ones sit a hundredth apart, from 0.955 to 0.995.
  const Case cases[] = {
      {-12, 3, {}, "Never send a man to do a woman's job.", -10},
      {-6, 27, {0.2f}, "No one asked for your help, Ray.", -6},
      {-6, 27, {0.7f}, "I'm not getting killed because of you.", -6},
      {-3, 3, {}, "He's slowing us down.", -3},
      {-3, 27, {0.2f}, "You're slowing us down, Ray.", -3},
      {-3, 27, {0.7f}, "...            ", -3},
      {1, 3, {0.1f}, "I wish I wore a coat.", 1},
      {2, 3, {0.3f}, "How ya doing?", 2},
      {3, 3, {0.6f}, "I'm kinda hungry.", 3},
      {4, 3, {0.9f}, "I can't wait til this is over.", 4},
      {4, 3, {0.955f}, "I like twisting the heads off of dolls.", 4},
      {4, 3, {0.965f}, "So... how about that local sports team?", 4},
      {4, 3, {0.975f}, "These things wanna eat me... how about they eat my ninja skills instead!?", 4},
      {4, 3, {0.985f}, "I'm not a big yogurt fan.", 4},
      {4, 3, {0.995f}, "Cheer up, you.", 4},
      {1, 27, {0.1f}, "Well... they couldn't have picked better weather.", 1},
      {1, 27, {0.3f}, "The looting really cleared this place up.", 1},
      {1, 27, {0.6f}, "I wonder how far this thing has spread.", 1},
      {1, 27, {0.8f}, "I really need a shower.", 1},
      {5, 3, {0.2f}, "We've gotta make it, Ray.", 5},
      {8, 3, {0.7f}, "I know we're gonna make it.", 8},
      {6, 27, {0.2f}, "We're gonna make it, Ray.", 6},
      {6, 27, {0.7f}, "Boy could I use a drink.", 6},
      {9, 3, {0.2f}, "I know I just met you, Ray, but... I'm glad.", 9},
      {12, 3, {0.7f}, "I'll keep you safe, Ray.", 12},
      {10, 27, {0.2f}, "We're a good team, Ray.", 10},
      {10, 27, {0.7f}, "I'm glad I met you people.", 10},
      {20, 3, {0.2f}, "So... do you need a place to stay after this, Ray?", 15},
      {13, 3, {0.7f}, "I wish we could've met some other way... away from all this.", 13},
      {14, 27, {0.2f}, "We need to keep in touch after this, Ray.", 14},
      {15, 27, {0.7f}, "At least I found some great people through all this.", 15},
  };
  for (const Case& c : cases) {
    // Affinity is indexed by speaker first and listener second, so [0][1] is how Dana feels about
    // Ray. It is set afresh for each case because the clamp may have changed it.
    PartyAffinity[0][1] = c.affinity;
    PartyTorsoLook[1] = c.otherTorso;
    EXPECT_EQ(Say(TopicRelationship, 40, 1, c.draws), c.line) << c.affinity << " " << c.otherTorso;
    EXPECT_EQ(PartyAffinity[0][1], c.stored) << "the clamp is stored";
  }
  // A man speaking to a woman below 0.
  PartyTorsoLook[0] = 3;
  // With the sexes turned round no draw is taken below 0, and the value decides between the lines:
  // -8 gives the harsher one and -1 the milder. Both torsos are set here because the loop above
  // left Ray with the last row's look.
  PartyTorsoLook[1] = 16;
  PartyAffinity[0][1] = -8;
  EXPECT_EQ(Say(TopicRelationship, 40, 1, {}), "No one asked for your help, Ray.");
  PartyAffinity[0][1] = -1;
  EXPECT_EQ(Say(TopicRelationship, 40, 1, {}), "Keep up or you get left behind, Ray.");
}

TEST_F(PartyLines, MissionLinesFollowTheStage) {
  // The five numbers describe the mission state that picks the line. Kills, type and search area
  // belong to the current stage, while count says how many stages there are and so whether the
  // stage is the last.
  struct Case {
    int16_t count, stage, kills, type, search;
    std::initializer_list<float> draws;
    const char* line;
  };
  // The rows show which value wins. Kills still needed come first, with 9999 meaning the single
  // beast; with no kills, type 3 speaks of stopping the thing, or of searching on when the search
  // area is -1. At stage 4 of 4 the 10 kills and the type no longer matter. No mission, or stage
  // -1, falls back to general lines that take a draw.
  const Case cases[] = {
      {0, 0, 0, 0, 0, {0.05f}, "I can't believe it all ended up like this..."},
      {0, 0, 0, 0, 0, {0.5f}, "We need to do something..."},
      {4, 1, 10, 0, 0, {}, "We've gotta fight these things until we make a plan."},
      {4, 1, 9999, 0, 0, {}, "Let's kill this beast!"},
      {4, 1, 0, 0, 0, {}, "Let's check the map."},
      {4, 1, 0, 3, 0, {}, "We've gotta stop this thing!"},
      {4, 1, 0, 3, -1, {}, "We've gotta keep looking."},
      {4, 4, 10, 3, -1, {}, "Let's check the map."},  // the last stage
      {4, 32, 10, 0, 0, {}, "Let's check the map."},  // past the last, no stage read
      {4, -1, 10, 0, 0, {0.5f}, "We need to do something..."},
  };
  for (const Case& c : cases) {
    StageCount = c.count;
    CurrentStage = c.stage;
    // A stage below 0 or from kStages up has no element of its own, so the values go into element
    // 0 and the test itself stays inside the arrays. For -1 that puts the 10 kills in stage 0, and
    // the expected general line proves they are not used.
    const size_t s = c.stage >= 0 && c.stage < kStages ? static_cast<size_t>(c.stage) : 0;
    StageKillsNeeded[s] = c.kills;
    StageType[s] = c.type;
    StageSearchArea[s] = c.search;
    EXPECT_EQ(Say(TopicMission, 40, -1, c.draws), c.line) << c.count << " " << c.stage;
  }
  // The mission tables are globals that outlive the fixture object, so count and stage go back to
  // 0, the state with no mission.
  StageCount = CurrentStage = 0;
}

TEST_F(PartyLines, MourningHalvesOrDoublesCourageOnce) {
  // Gus gets a name but is not placed as a member: the mourner needs only the name of the slot
  // that was lost.
  PartyFirstName[2] = "Gus";
  struct Case {
    int16_t courage;
    std::initializer_list<float> draws;
    const char* line;
    int16_t after;
  };
  // The first draw chooses grief at 0.2 or hysteria at 0.7, the second one of two lines for it.
  // Grief halves courage with halves going to the even number: 45 gives 22.5 and so 22, 23 gives
  // 11.5 and so 12. Hysteria doubles it up to a limit of 100, so 20 becomes 40 but 60 becomes 100
  // and not 120.
  const Case cases[] = {
      {45, {0.2f, 0.2f}, "I can't believe Gus is gone...", 22},
      {45, {0.2f, 0.7f}, "Gus is dead... oh my God Gus is dead...", 22},
      {60, {0.7f, 0.2f}, "Ha ha ha... Gus is dead!  Game over! Ha ha ha...", 100},
      {20, {0.7f, 0.7f}, "Gus is a... a... a thing!  Ha ha ha!  None of this is real!", 40},
      {23, {0.2f, 0.2f}, "I can't believe Gus is gone...", 12},
  };
  for (const Case& c : cases) {
    // The affinity is raised again before each case, since mourning sets it to 0 and a second
    // check would otherwise pass without anything being done.
    PartyAffinity[0][2] = 5;
    // The lost member is coded in the topic itself as TopicMourn plus his slot, so + 2 mourns slot
    // 2. The addressee plays no part in naming him.
    EXPECT_EQ(Say(TopicMourn + 2, c.courage, -1, c.draws), c.line);
    EXPECT_EQ(PartyCourage[0], c.after) << c.courage;
    EXPECT_EQ(PartyAffinity[0][2], 0);
  }
  // One named "#", or with no name at all, leaves the speaker as he was.
  for (const char* name : {"#", ""}) {
    PartyFirstName[2] = name;
    PartyAffinity[0][2] = 5;
    // With no usable name the general line is said without a draw, and courage stays at 45 where a
    // normal case would halve or double it. The affinity toward the slot is still cleared.
    EXPECT_EQ(Say(TopicMourn + 2, 45, -1, {}), "Everyone's dead...");
    EXPECT_EQ(PartyCourage[0], 45);
    EXPECT_EQ(PartyAffinity[0][2], 0);
  }
}

TEST_F(PartyLines, TauntsPickOnTheHurtAndTheWeak) {
  // The first three values are set on Ray's side or toward him, and after is Dana's affinity once
  // the taunt is said, so a case checks both the words and what they cost.
  struct Case {
    int16_t health, weapon, affinity;  // Ray's health and weapon; Dana holds the shotgun (5)
    std::initializer_list<float> draws;
    const char* line;
    int16_t after;
  };
  // Bad health is looked at first: at 20 Ray is taunted for his looks even with weapon 5, while at
  // 30 he is not. Next comes a weak weapon, 0 here. A taunt from affinity 0 or 3 costs one point,
  // so 3 becomes 2, but the warnings at -2 leave it at -2. The last three rows find nothing to
  // pick on and change nothing.
  const Case cases[] = {
      {20, 5, 0, {0.2f}, "You look like hell,Ray!", -1},
      {20, 5, 3, {0.7f}, "You look awful, Ray.", 2},
      {20, 5, -2, {0.2f}, "You'd better leave us alone,Ray!", -2},
      {20, 5, -2, {0.7f}, "We can't risk having you with us like that, Ray. Sorry!", -2},
      {50, 0, 0, {0.1f}, "When it comes down to it, you won't be able to hold your ground, Ray.", -1},
      {50, 0, 0, {0.4f}, "You can be our human shield, cause I know your weapon is useless.", -1},
      {50, 0, 0, {0.55f}, "Ever killed a child before? I don't think you've got the goods.", -1},
      {50, 0, 0, {0.65f}, "I'm not saving your ass, cause I know you won't be saving jack!", -1},
      {50, 0, 0, {0.75f}, "When the crowds close in on us, what are you gonna do? I bet you'll freeze.", -1},
      {50, 0, 0, {0.85f}, "So the weak are leaching off the strong again, isn't that right, Ray?", -1},
      {50, 0, 0, {0.95f},
       "I'm not a humanitarian. When someone like Ray brings the whole group down, I get pissed off.", -1},
      {50, 6, 4, {0.2f}, "This all just pisses me off.", 4},
      {50, 5, 4, {0.5f}, "What a rotten day.", 4},
      {30, 5, 4, {0.8f}, "Let's loot houses.", 4},
  };
  EquipWeapon(WeaponShotgun, 1, 0);
  for (const Case& c : cases) {
    // Health, weapon and affinity are all written again for each case; the affinity in particular
    // may have been lowered by the taunt before.
    PartyHealth[1] = c.health;
    PartyWeapon[1] = c.weapon;
    PartyAffinity[0][1] = c.affinity;
    EXPECT_EQ(Say(TopicTaunt, 40, 1, c.draws), c.line);
    EXPECT_EQ(PartyAffinity[0][1], c.after) << c.line;
  }
}

TEST_F(PartyLines, TheEscortWalksOffIntoSlot62InHisOwnLooks) {
  Member(3, 4200, 4200);
  // Angle, looks and accessories all have different numbers, so a field copied into the wrong
  // place in the NPC tables would show up as a wrong value.
  PartyAngle[3] = 135;
  PartyHeadLook[3] = 3;
  PartyTorsoLook[3] = 12;
  PartyLegsLook[3] = 8;
  PartyAccessory[3] = {4, 6, 9, 23};
  PartyTopic[3] = TopicEscort;
  PartyTalkTimer = 0;
  // The second draw decides whether he leaves: 0.1 makes him go, while the 0.5 used for the same
  // topic in the table of lines keeps him.
  plat::ScriptRnd({0.1f, 0.1f});  // the line, then the walk-off
  // The builder is called directly because Say works on slot 0 and the escort is in slot 3.
  BuildPartyLine(3);
  EXPECT_EQ(PartyTopic[3], 0) << "the line is not shown";
  EXPECT_EQ(PartyPresent[3], 0);
  // Leaving parks the slot at -500, outside the street. The NPC is expected at 4200 all the same,
  // so his position has to be taken over before the slot is emptied.
  EXPECT_EQ(PartyX[3], -500);
  EXPECT_EQ(NpcActive[62], plat::kTrue);
  EXPECT_EQ(NpcKind[62], KindCivilian);
  EXPECT_EQ(NpcX[62], 4200);
  EXPECT_EQ(NpcAngle[62], 135);
  EXPECT_EQ(NpcHeadLook[62], 3);
  EXPECT_EQ(NpcTorsoLook[62], 12);
  EXPECT_EQ(NpcLegsLook[62], 8);
  EXPECT_EQ(NpcAccessory[62], (std::array<int16_t, 4>{4, 6, 9, 23}));
}

TEST_F(PartyLines, EveryAnswerWithItsAffinity) {
  // topicAfter is the topic the answer leaves on Dana, and change is what the exchange adds to the
  // affinity in both directions.
  struct Case {
    int16_t topic, courage;  // the topic Ray said; Dana's courage
    std::initializer_list<float> draws;
    const char* line;
    int16_t topicAfter, change;
  };
  // Courage selects the answer in three bands, tried at 5, 20 and 30, without a draw. Topics 11
  // and 14 instead draw one of four lines. Asking about someone leaves topic 15 rather than 6,
  // which lets the talk go on to a further answer.
  const Case cases[] = {
      {3, 5, {}, "Yeah...", 6, 1}, {3, 20, {}, "We're not that bad off!", 6, 0},
      {3, 30, {}, "I'm not going down without a fight!", 6, -1},
      {4, 5, {}, "I...I dunno...", 6, 1}, {4, 20, {}, "Yeah.", 6, 1}, {4, 30, {}, "Ha ha!", 6, 0},
      {5, 5, {}, "Oh...", 6, -1}, {5, 20, {}, "Let's keep our cool.", 6, 0}, {5, 30, {}, "Yeah!", 6, 2},
      {7, 5, {}, "Oh God oh God...", 6, 1}, {7, 20, {}, "Hang in there, c'mon!", 6, 1},
      {7, 30, {}, "You start to change, and I shoot you!", 6, -1},
      {8, 5, {}, "Ah...", 6, 1}, {8, 20, {}, "We're gonna make it!", 6, 1},
      {8, 30, {}, "Stay awake!  I need to save ammo!", 6, -1},
      {9, 5, {}, "I... I don't... I can't...", 6, -1},
      {9, 20, {}, "You're not going to turn into one of them!", 6, 1},
      {9, 30, {}, "I hope you'd do the same for me!", 6, 1},
      {10, 5, {}, "Ok...", 6, 1}, {10, 20, {}, "Good idea.", 6, 1}, {10, 30, {}, "Let's roll!", 6, 1},
      {11, 5, {0.1f}, "We'd better look for some in a building.", 6, 1},
      {11, 20, {0.3f}, "Let's go inside to find some.", 6, 1},
      {11, 30, {0.6f}, "I bet we could find some in one of these abandoned buildings.", 6, 1},
      {11, 30, {0.8f}, "Let's look inside somewhere for some.", 6, 1},
      {14, 30, {0.1f}, "I used to be a cook in Troy.", 15, 1},
      {14, 30, {0.3f}, "I was  a cook in Troy.", 15, 1},
      {14, 30, {0.6f}, "I'm from Troy. I was a cook.", 15, 1},
      {14, 30, {0.8f}, "I live in Troy. I was a cook.", 15, 1},
  };
  for (const Case& c : cases) {
    // Both directions start at the same 4, so one expected value serves for the two: a change of 2
    // must give 6 each way, and -1 must give 3.
    PartyAffinity[0][1] = PartyAffinity[1][0] = 4;
    PartyCourage[0] = c.courage;
    PartyTopic[0] = 0;
    plat::ScriptRnd(c.draws);
    // The one who answers comes first, then the one who spoke, then the topic that was said. A
    // refusal stops the test here, since the checks after it would look at a line that was not
    // made.
    ASSERT_TRUE(AnswerPartyTopic(0, 1, c.topic)) << c.topic;
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_EQ(PartySpeech[0], c.line);
    EXPECT_EQ(PartyTopic[0], c.topicAfter);
    EXPECT_EQ(PartyAffinity[0][1], 4 + c.change) << c.line;
    EXPECT_EQ(PartyAffinity[1][0], 4 + c.change) << "both ways";
  }
  // Topics with no answer must report false and leave the listener's own topic at 0, or he would
  // seem to be talking. Topic 15 is not in the list.
  for (int16_t none : {0, 1, 2, 6, 12, 13, 16, 17, 21, 29, 30, 31, 40}) {
    PartyTopic[0] = 0;
    EXPECT_FALSE(AnswerPartyTopic(0, 1, none)) << none;
    EXPECT_EQ(PartyTopic[0], 0);
  }
}

TEST_F(PartyLines, TheSameJobOrTownIsTheOnlyAnswerToAnAnswer) {
  struct Case {
    const char *job, *town;  // Dana's; Ray is a cook from Troy
    std::initializer_list<float> draws;
    const char* line;  // nullptr: no answer
    int16_t change;
  };
  // A shared job and a shared town are worth 3 each and can both count. With cook and Troy two
  // draws are taken: the first makes the job line, the second a town line that replaces it, and
  // the change is 3 + 3 = 6. With neither shared there is no answer and no draw.
  const Case cases[] = {
      {"bartender", "Stillford", {}, nullptr, 0},
      {"cook", "Stillford", {0.1f}, "Really? I'm a cook too!", 3},
      {"cook", "Stillford", {0.3f}, "That's what I do for a living too!", 3},
      {"cook", "Stillford", {0.6f}, "Hey, I'm a cook as well.", 3},
      {"cook", "Stillford", {0.8f}, "Hey, that's what I do for a living.", 3},
      {"bartender", "Troy", {0.1f}, "Really? I'm from Troy too!", 3},
      {"cook", "Troy", {0.1f, 0.3f}, "That's where I'm from!", 6},
      {"cook", "Troy", {0.1f, 0.6f}, "Hey, I'm from Troy as well.", 6},
      {"cook", "Troy", {0.1f, 0.8f}, "Hey, that's where I live.", 6},
  };
  for (const Case& c : cases) {
    PartyJob[0] = c.job;
    PartyHomeTown[0] = c.town;
    PartyAffinity[0][1] = PartyAffinity[1][0] = 0;
    PartyTopic[0] = 0;
    // The marker text shows that a refused answer leaves the speech alone; an empty string could
    // not be told from one that had been cleared.
    PartySpeech[0] = "before";
    plat::ScriptRnd(c.draws);
    EXPECT_EQ(AnswerPartyTopic(0, 1, TopicAnswerAbout), c.line != nullptr) << c.job << c.town;
    EXPECT_EQ(PartySpeech[0], c.line ? c.line : "before");
    EXPECT_EQ(PartyTopic[0], c.line ? TopicReply : 0);
    EXPECT_EQ(PartyAffinity[0][1], c.change);
    EXPECT_EQ(PartyAffinity[1][0], c.change);
  }
}

TEST_F(PartyLines, NamesFromTheTerminalCannotActAsSayText) {
  // Characters that mean something in say text are dropped and the rest of the name is kept:
  // semicolon, slashes, percent, at sign, caret and quote go, while the space, the letters and the
  // 0 stay, giving Nell say0.
  UserName = "Nell; say/0/%@^\"";
  EXPECT_EQ(Say(4, 20, -1, {0.1f}), "How ya doing, Nell say0?");
  // A member's name gets the same treatment as the player's, both when he is spoken to, as here,
  // and when he introduces himself, as below.
  PartyFirstName[1] = "R%a@y";
  EXPECT_EQ(Say(4, 20, 1, {0.1f}), "How ya doing, Ray?");
  PartyFirstName[0] = "D^ana/";
  EXPECT_EQ(Say(2, 40, -1, {0.1f}), "Call me Dana.");
  // Affinity sums stay within 16 bits.
  PartyAffinity[0][1] = PartyAffinity[1][0] = 32767;
  // At courage 30 the answer to topic 5 adds 2. From 32767 that would pass the top of a 16-bit
  // number and turn negative, so the value has to stay where it is.
  PartyCourage[0] = 30;
  ASSERT_TRUE(AnswerPartyTopic(0, 1, 5));
  EXPECT_EQ(PartyAffinity[0][1], 32767);
}

}  // namespace
