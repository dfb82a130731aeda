// Every line a party member says: the line of each topic, and the answers with the affinity
// each carries. The texts are tables; a line is built from a table row, the names and a draw.
#include <algorithm>
#include <array>
#include <string>

#include "actors/actors.h"
#include "actors/state.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/script_text.h"
#include "story/state.h"
#include "terminal/state.h"

namespace {

// A piece of a line: fixed text, or a marker for a name filled in when the line is built.
enum : char { kN = '\x01', kOwn = '\x02', kJob = '\x03', kTown = '\x04', kDead = '\x05' };
// One line as written, with the markers standing where the names go.
using Text = const char*;

// Turns a slot or topic offset into an index. A negative value would become a huge one, so callers
// check the range first.
size_t U(int16_t v) { return static_cast<size_t>(v); }
bool IsMember(int16_t slot) { return slot >= 0 && slot < kPartySlots; }
double R() { return plat::Rnd(); }

// Courage bands of the speaker or answerer: 0 timid, 1 steady, 2 bold.
int Band(size_t m) { return PartyCourage[m] < 10 ? 0 : PartyCourage[m] < 30 ? 1 : 2; }

// Index of the first bound above r, or the last line when none is.
template <size_t N>
size_t Pick(const std::array<double, N>& bounds, double r) {
  // The comparison is strict, so a draw equal to a bound falls to the next line: with 0.25, 0.5
  // and 0.75, a draw of 0.25 gives 1 and 0.8 gives 3. Results run from 0 to N, so the table needs
  // one entry more than there are bounds.
  for (size_t i = 0; i < N; ++i)
    if (r < bounds[i]) return i;
  return N;
}
size_t Quarter(double r) { return Pick(std::array<double, 3>{0.25, 0.5, 0.75}, r); }
size_t Half(double r) { return r < 0.5 ? 0 : 1; }

// ---- The tables ------------------------------------------------------------------------------

constexpr Text kGreet[5][3] = {
    {"Hi...", "Hey!", "Hey kid!"},
    {"Er...", "Hey there!", "Ha ha ha!"},
    {"Uh...", "Well its nice to see a human!", "Now we'll get 'em on the run!"},
    {"Hello...", "Here's a live one.", "You're safe with me!"},
    {"You're...not one of them?", "Another survivor!", "I thought I was all alone!"},
};

// A hex escape takes in every hex digit that follows it, so a marker must be followed by a space
// or punctuation, not by a digit or a letter from a to f.
constexpr Text kIntroduce[4] = {"Call me \x02.", "I'm \x02.", "\x02 here.", "My name is \x02."};

// Topics 3, 4, 5 and then 7, 8, 9: four lines each.
constexpr Text kMood[3][4] = {
    {"We're not gonna make it!", "We're so screwed...", "These... things! They're not human!",
     "We're gonna end up like these monsters!"},
    {"How ya doing, \x01?", "Gonna make it, \x01?", "This sure is a mess, \x01.", "Gonna make it through this, \x01?"},
    {"It's time to kill kill kill!", "These monsters don't have a chance!  Right, \x01?",
     "Are you enjoying this, \x01?", "Ha ha ha!"},
};
constexpr Text kHurt[3][4] = {
    {"\x01... I'm... I'm not gonna... make it...", "\x01... I'm... so... dizzy...",
     "\x01... are we... are we there... yet?", "\x01... I can't feel... my fingers... its so cold..."},
    {"\x01, I need a doctor...", "Ugh...", "Those bastards bit me!", "\x01, I'm not feeling too hot..."},
    {"\x01, don't you dare hesitate to shoot me if I start turning into one of those things. Okay? Okay!?",
     "Damn!  I want a bullet in the brain before I turn into one of these... freaks!  Ok, \x01!?",
     "\x01, you better shoot me if I start turning into one of those things. You have to!",
     "Don't let me turn into one of these... freaks!  Shoot me if I turn! Ok, \x01!?"},
};

// MissionLine takes the first line with chance 0.1 and the second otherwise.
constexpr Text kNoMission[2] = {"I can't believe it all ended up like this...", "We need to do something..."};
constexpr Text kMissionFight = "We've gotta fight these things until we make a plan.";
constexpr Text kMissionBoss = "Let's kill this beast!";
constexpr Text kMissionMap = "Let's check the map.";
constexpr Text kMissionStop = "We've gotta stop this thing!";
constexpr Text kMissionSearch = "We've gotta keep looking.";

constexpr Text kNoAmmo[4] = {"Hey \x01! I'm outta ammo.", "Hey \x01! You got a spare clip?", "I'm outta ammo!",
                             "Anyone got some spare ammo?"};

// The last two give away the speaker's own job or town, while the name marker is the one he talks
// to.
constexpr Text kAskAbout[4] = {"So what did you do before this, \x01?", "Where ya from, \x01?",
                               "I used to be a \x03 in \x04. What about you, \x01?",
                               "I'm from \x04. What about you, \x01?"};

// Topic 16 by affinity band: rows -10..-6, -5..-1, 5..8, 9..12, 13..15 (the band 1..4 below).
// Opposite sex: a male and a female speaker's line for the two bands below 0, two lines for
// the bands above.
constexpr Text kRelOpposite[5][2] = {
    {"No one asked for your help, \x01.", "Never send a man to do a woman's job."},
    {"Keep up or you get left behind, \x01.", "He's slowing us down."},
    {"We've gotta make it, \x01.", "I know we're gonna make it."},
    {"I know I just met you, \x01, but... I'm glad.", "I'll keep you safe, \x01."},
    {"So... do you need a place to stay after this, \x01?",
     "I wish we could've met some other way... away from all this."},
};
// The rows stand for the same affinity bands as in kRelOpposite, since RelationshipLine uses one
// row number for both tables. A band added to one must be added to the other.
constexpr Text kRelSame[5][2] = {
    {"No one asked for your help, \x01.", "I'm not getting killed because of you."},
    {"You're slowing us down, \x01.", "...            "},
    {"We're gonna make it, \x01.", "Boy could I use a drink."},
    {"We're a good team, \x01.", "I'm glad I met you people."},
    {"We need to keep in touch after this, \x01.", "At least I found some great people through all this."},
};
// Eight bounds for the nine lines below: the first three have a chance of 0.25 each, the fourth
// 0.2, and the last five 0.01 each.
constexpr std::array<double, 8> kRelLowBounds = {0.25, 0.5, 0.75, 0.95, 0.96, 0.97, 0.98, 0.99};
constexpr Text kRelLowOpposite[9] = {
    "I wish I wore a coat.",
    "How ya doing?",
    "I'm kinda hungry.",
    "I can't wait til this is over.",
    "I like twisting the heads off of dolls.",
    "So... how about that local sports team?",
    "These things wanna eat me... how about they eat my ninja skills instead!?",
    "I'm not a big yogurt fan.",
    "Cheer up, you.",
};
constexpr Text kRelLowSame[4] = {"Well... they couldn't have picked better weather.",
                                 "The looting really cleared this place up.",
                                 "I wonder how far this thing has spread.", "I really need a shower."};

// Said when the dead member has no usable name to put into the lines below.
constexpr Text kEveryoneDead = "Everyone's dead...";
constexpr Text kGrief[2] = {"I can't believe \x05 is gone...", "\x05 is dead... oh my God \x05 is dead..."};
constexpr Text kMadness[2] = {"Ha ha ha... \x05 is dead!  Game over! Ha ha ha...",
                              "\x05 is a... a... a thing!  Ha ha ha!  None of this is real!"};

// Indexed by the topic's distance from TopicTutorial, one topic per line, so kTutorialLines must
// not exceed the number of texts here.
constexpr Text kTutorial[8] = {
    "You look like you're new around here.  I've got a few survival tips for you if you wanna make it in here.",
    "If you haven't noticed, this ghetto is crawling with plague.  And its been getting progressively worse.",
    "Here's a good starting rule of thumb: don't try to kill everything.  We need to save on ammo and not play "
    "action hero until we get better equipped.",
    "We can hunt around for spare ammo and resources in abandoned buildings if we need to.",
    "But the first thing we should do is find an occupied building to get work.  Look for one on your map.",
    "Any building on your map with a head over it is occupied.  White flag buildings are neutrally aligned.  Red "
    "are rebels, Blue are SWAT.",
    "Once we do any delivery work, the delivery recipient may offer us missions.",
    "Now don't get us freakin' killed.  Let's go find some work.",
};

// By weapon 0..14; the Silencer speaks as the handgun.
constexpr Text kWeaponLines[15] = {
    "I wish I had some more firepower.  Still, a solid gat at your side is better than a freakin' knife.",
    "I love my handcannon.  Its not exactly great at long range, but from a couple yards away it'll rip the head "
    "off of anything.",
    "This flare gun is hard to aim, but pretty deadly.",
    "Regular old handguns are great, but lack the raw power of a 357.",
    "If I could get a laser sight for this SMG I'd be bloody effective.",
    "Nothing short of a pipe bomb can wreak as much close range havoc as this combat shotgun.",
    "Like my flamethrower? As long as I don't run out of ammo I'm a full fledged siege machine.",
    "I wish I had a gun.",
    "Everyone thinks I'm crazy running around with a chainsaw.",
    "I've only got this rifle, so I'm gonna keep out of any short range fighting.",
    "This crossbow could pierce kevlar, but I can't fire it too fast, so try to keep me out of any battles.",
    "I have a laser gun! Ha ha ha ha!",
    "I wish I had some more firepower.  Still, a solid gat at your side is better than a freakin' knife.",
    "This Tec-9 I have really can spray bullets.  I just wished they were a tad more powerful.",
    "They don't call this gun a SAW for nothing.  Squad Automatic Weapon? I say Sordid Ass Wrecker!",
};
constexpr Text kWeaponUnknown = "I have no friggin' idea what kinda gun I have. Seriously. Must be a glitch.";

constexpr Text kTauntHurtLiked[2] = {"You look like hell,\x01!", "You look awful, \x01."};
constexpr Text kTauntHurtDisliked[2] = {"You'd better leave us alone,\x01!",
                                        "We can't risk having you with us like that, \x01. Sorry!"};
// The first line has a chance of 0.3, the second 0.2 and the other five 0.1 each.
constexpr std::array<double, 6> kTauntWeakBounds = {0.3, 0.5, 0.6, 0.7, 0.8, 0.9};
constexpr Text kTauntWeak[7] = {
    "When it comes down to it, you won't be able to hold your ground, \x01.",
    "You can be our human shield, cause I know your weapon is useless.",
    "Ever killed a child before? I don't think you've got the goods.",
    "I'm not saving your ass, cause I know you won't be saving jack!",
    "When the crowds close in on us, what are you gonna do? I bet you'll freeze.",
    "So the weak are leaching off the strong again, isn't that right, \x01?",
    "I'm not a humanitarian. When someone like \x01 brings the whole group down, I get pissed off.",
};
constexpr Text kTauntOther[3] = {"This all just pisses me off.", "What a rotten day.", "Let's loot houses."};

constexpr Text kEscort[5] = {
    "So... are you bringing me where I'm supposed to go?",
    "Uh... so... any chance of me getting to my destination?",
    "You're... uh... still watching out for me, right?",
    "Man... we've been running for awhile here...",
    "Wow... uh... any chance of getting outta here?",
};

// Answers to topics 3, 4, 5, 7, 8, 9, 10 by the answerer's band, with the affinity change.
struct Reply {
  Text text;
  // Added to both members' feeling for each other, not just the answerer's.
  int16_t affinity;
};
// The position of a topic here is its row in kBandReplies, so the two tables must keep the same
// order.
constexpr int16_t kBandTopics[7] = {3, 4, 5, 7, 8, 9, 10};
// Columns are the answerer's courage band. A bold member answering topic 5 finds it at position 2
// and takes column 2: "Yeah!", with 2 added to the affinity.
constexpr Reply kBandReplies[7][3] = {
    {{"Yeah...", 1}, {"We're not that bad off!", 0}, {"I'm not going down without a fight!", -1}},
    {{"I...I dunno...", 1}, {"Yeah.", 1}, {"Ha ha!", 0}},
    {{"Oh...", -1}, {"Let's keep our cool.", 0}, {"Yeah!", 2}},
    {{"Oh God oh God...", 1}, {"Hang in there, c'mon!", 1}, {"You start to change, and I shoot you!", -1}},
    {{"Ah...", 1}, {"We're gonna make it!", 1}, {"Stay awake!  I need to save ammo!", -1}},
    {{"I... I don't... I can't...", -1}, {"You're not going to turn into one of them!", 1},
     {"I hope you'd do the same for me!", 1}},
    {{"Ok...", 1}, {"Good idea.", 1}, {"Let's roll!", 1}},
};
constexpr Text kNoAmmoReplies[4] = {"We'd better look for some in a building.", "Let's go inside to find some.",
                                    "I bet we could find some in one of these abandoned buildings.",
                                    "Let's look inside somewhere for some."};
constexpr Text kAboutReplies[4] = {"I used to be a \x03 in \x04.", "I was  a \x03 in \x04.",
                                   "I'm from \x04. I was a \x03.", "I live in \x04. I was a \x03."};
// Filled with the answerer's own job, which equals the speaker's whenever these lines are used.
constexpr Text kSameJob[4] = {"Really? I'm a \x03 too!", "That's what I do for a living too!",
                              "Hey, I'm a \x03 as well.", "Hey, that's what I do for a living."};
constexpr Text kSameTown[4] = {"Really? I'm from \x04 too!", "That's where I'm from!", "Hey, I'm from \x04 as well.",
                               "Hey, that's where I live."};

// ---- Building ----------------------------------------------------------------------------------

struct Names {
  // NamesOf fills the first four; the dead one's name stays empty until MournLine sets it.
  std::string n, own, job, town, dead;
};

// Names reach a line only made safe, so that none can act as say-text markup.
std::string Safe(const std::string& s) { return ScriptSafeName(s); }

Names NamesOf(size_t m) {
  Names k;
  // This is the name of the one m is talking to, not m's own, which goes into own below.
  k.n = AddresseeName(static_cast<int16_t>(m));
  k.own = Safe(PartyFirstName[m]);
  k.job = Safe(PartyJob[m]);
  k.town = Safe(PartyHomeTown[m]);
  return k;
}

// Expands the markers in one pass over the written text. Inserted names are not scanned again, so
// a marker character inside a name would not be expanded.
std::string Fill(Text t, const Names& k) {
  std::string out;
  for (const char* p = t; *p != '\0'; ++p) {
    switch (*p) {
      case kN: out += k.n; break;
      case kOwn: out += k.own; break;
      case kJob: out += k.job; break;
      case kTown: out += k.town; break;
      case kDead: out += k.dead; break;
      default: out += *p;
    }
  }
  return out;
}

// Changes the feeling in both directions by the same amount. Nothing is limited to -10..15 here;
// RelationshipLine does that when it next reads an entry.
void AddAffinity(size_t a, size_t b, int amount) {
  PartyAffinity[a][b] = plat::S16(PartyAffinity[a][b] + amount);
  PartyAffinity[b][a] = plat::S16(PartyAffinity[b][a] + amount);
}

// Chooses by the state of the story, from the broadest test to the narrowest. The range tests must
// come before the stage arrays are indexed.
Text MissionLine() {
  if (StageCount == 0) return kNoMission[R() < 0.1 ? 0 : 1];
  if (CurrentStage >= StageCount) return kMissionMap;  // the last stage, or past it
  // Reached only with a stage below StageCount, so this guards the arrays, which hold kStages
  // entries.
  if (CurrentStage < 0 || CurrentStage >= kStages) return kNoMission[R() < 0.1 ? 0 : 1];
  const size_t s = U(CurrentStage);
  // A kill quota outranks the stage's type and search area. The quota 9999 marks a boss stage.
  if (StageKillsNeeded[s] > 0) return StageKillsNeeded[s] == 9999 ? kMissionBoss : kMissionFight;
  Text t = kMissionMap;
  if (StageType[s] == 3) t = kMissionStop;
  // Tested last so that it wins: a stage of type 3 that also has a search area gets the search
  // line.
  if (StageSearchArea[s] == plat::kTrue) t = kMissionSearch;
  return t;
}

// Picks a line from how m feels about a. Affinity 0 yields no line, and BuildPartyLine then drops
// the topic.
Text RelationshipLine(size_t m, size_t a) {
  const int16_t v = std::clamp<int16_t>(PartyAffinity[m][a], -10, 15);
  // The limited value is stored back, so an affinity that had grown to 22 is 15 from here on.
  PartyAffinity[m][a] = v;
  if (v == 0) return nullptr;
  const bool female = IsFemaleLook(PartyTorsoLook[m]) == plat::kTrue;
  const bool same = female == (IsFemaleLook(PartyTorsoLook[a]) == plat::kTrue);
  if (v >= 1 && v <= 4)
    return same ? kRelLowSame[Quarter(R())] : kRelLowOpposite[Pick(kRelLowBounds, R())];
  // The values 0 and 1..4 have already returned, so row 2 means 5..8. For example -6 gives row 0,
  // -1 row 1, 8 row 2, 12 row 3 and 13 row 4.
  const size_t row = v <= -6 ? 0 : v <= -1 ? 1 : v <= 8 ? 2 : v <= 12 ? 3 : 4;
  if (same) return kRelSame[row][Half(R())];
  // Below 0 the speaker's own sex picks the line; above it one draw picks one of two.
  if (row <= 1) return kRelOpposite[row][female ? 1 : 0];
  return kRelOpposite[row][Half(R())];
}

// Names the dead member b in k, which is why k is passed by reference: Fill runs after this and
// needs the name. Besides choosing a line, it changes the mourner's affinity and courage.
Text MournLine(size_t m, size_t b, Names& k) {
  k.dead = Safe(PartyFirstName[b]);
  // Only the mourner's side is cleared; what b felt for m is left as it was.
  PartyAffinity[m][b] = 0;
  // An empty name or "#" counts as no name. This return comes before the courage changes, so such
  // a death leaves courage alone.
  if (k.dead.empty() || k.dead == "#") return kEveryoneDead;
  if (R() < 0.5) {
    Text t = kGrief[Half(R())];
    // Grief halves courage, 20 to 10 for instance, which can lower the band that later lines are
    // chosen by.
    PartyCourage[m] = plat::N16(PartyCourage[m] / 2.0);
    return t;
  }
  Text t = kMadness[Half(R())];
  // Madness doubles courage up to a cap of 100: 30 becomes 60, and 60 becomes 100 rather than 120.
  PartyCourage[m] = plat::S16(std::min<int32_t>(100, 2 * PartyCourage[m]));
  return t;
}

// Jabs at a member who is badly hurt or has a lower weapon number, and otherwise just grumbles.
// Health is tested first, so a hurt member with a poor weapon gets a line about his wounds.
Text TauntLine(size_t m, int16_t target) {
  if (!IsMember(target)) {
    const double r = R();
    return kTauntOther[r < 0.3 ? 0 : r < 0.6 ? 1 : 2];
  }
  const size_t a = U(target);
  // A reference, so the subtractions below write to the table. Only the speaker's side sours; the
  // target's feeling for him stays.
  int16_t& aff = PartyAffinity[m][a];
  if (PartyHealth[a] < 30) {
    // At affinity 0 the milder line is said and the value drops to -1, so the next taunt at the
    // same hurt member takes the harsher branch, which lowers it no further.
    if (aff >= 0) {
      aff = plat::S16(aff - 1);
      return kTauntHurtLiked[Half(R())];
    }
    return kTauntHurtDisliked[Half(R())];
  }
  // Weapons are compared by their numbers alone, so the order of the weapon ids decides who counts
  // as weak.
  if (PartyWeapon[a] < PartyWeapon[m]) {
    aff = plat::S16(aff - 1);
    return kTauntWeak[Pick(kTauntWeakBounds, R())];
  }
  const double r = R();
  return kTauntOther[r < 0.3 ? 0 : r < 0.6 ? 1 : 2];
}

// The escort's line, and with chance 0.2 he walks off as a civilian in slot m + 59.
Text EscortLine(size_t m) {
  // The line is drawn before the walk-off is decided, so it is ready if he stays or no NPC slot is
  // found.
  const Text t = kEscort[Pick(std::array<double, 4>{0.2, 0.4, 0.6, 0.8}, R())];
  if (R() >= 0.2) return t;
  // The slot is passed counting from 1, so m + 60 asks for slot m + 59.
  const int16_t n = SpawnNpc(PartyX[m], PartyY[m], KindCivilian, static_cast<int16_t>(m + 60), 0);
  if (n < 0 || n >= kNpcSlots) return t;  // no slot for him: he stays and says his line
  const size_t s = U(n);
  // The looks must be copied before the member is cleared away, so that the civilian appears as
  // the same man facing the same way.
  NpcAngle[s] = PartyAngle[m];
  NpcHeadLook[s] = PartyHeadLook[m];
  NpcAccessory[s] = PartyAccessory[m];
  NpcTorsoLook[s] = PartyTorsoLook[m];
  NpcLegsLook[s] = PartyLegsLook[m];
  PartyTopic[m] = 0;
  PartyPresent[m] = 0;
  // Parks the empty slot off the map, at the same place that dying and turned members are sent to.
  PartyX[m] = -500;
  PartyY[m] = -500;
  // With no text, BuildPartyLine leaves his speech as it was.
  return nullptr;
}

// Finds the text for m's current topic, or null for silence. It is more than a lookup: it takes
// random draws, and some topics change affinity, courage or even whether m is present, so it
// should run once for each line spoken.
Text LineOf(size_t m, Names& k) {
  const int16_t topic = PartyTopic[m];
  const int band = Band(m);
  switch (topic) {
    // The draw picks one of five rows with equal chance, and the courage band picks the column.
    case TopicGreet: return kGreet[Pick(std::array<double, 4>{0.2, 0.4, 0.6, 0.8}, R())][band];
    case TopicIntroduce: return kIntroduce[Quarter(R())];
    // The row is the distance from the timid topic, so the three mood topics must stay consecutive
    // and in table order. The hurt topics below rely on the same.
    case TopicMoodTimid: case TopicMoodSteady: case TopicMoodBold: return kMood[topic - TopicMoodTimid][Quarter(R())];
    case TopicHurtTimid: case TopicHurtSteady: case TopicHurtBold: return kHurt[topic - TopicHurtTimid][Quarter(R())];
    case TopicMission: return MissionLine();
    case TopicNoAmmo: return kNoAmmo[Quarter(R())];
    case TopicAskAbout: return kAskAbout[Quarter(R())];
    case TopicRelationship:
      // An addressee who is no member has no affinity entry to read, so nothing is said.
      return IsMember(PartyAddressee[m]) ? RelationshipLine(m, U(PartyAddressee[m])) : nullptr;
    case TopicWeapon: {
      const int16_t w = PartyWeapon[m];
      return w >= 0 && w < 15 ? kWeaponLines[w] : kWeaponUnknown;
    }
    case TopicTaunt: return TauntLine(m, PartyAddressee[m]);
    case TopicEscort: return EscortLine(m);
    default: break;
  }
  // The topic number carries the dead member's slot: TopicMourn + 2 mourns the member in slot 2.
  if (topic >= TopicMourn && topic < TopicMourn + kPartySlots) return MournLine(m, U(topic - TopicMourn), k);
  if (topic >= TopicTutorial && topic < TopicTutorial + kTutorialLines) return kTutorial[topic - TopicTutorial];
  return nullptr;  // topics 0, 6, 12, 13, 15 and anything outside 1..31 say nothing here
}

}  // namespace

// Falls back to the player's name when m is no slot or his addressee is not a member, as with an
// addressee of -1.
std::string AddresseeName(int16_t m) {
  const int16_t a = IsMember(m) ? PartyAddressee[U(m)] : -1;
  return Safe(IsMember(a) ? PartyFirstName[U(a)] : UserName);
}

// Turns the topic already set for this member into his speech. PartyTopic and PartyAddressee must
// be set before the call, as both the line and the names come from them.
void BuildPartyLine(int16_t who) {
  if (!IsMember(who)) return;
  const size_t m = U(who);
  // A local copy that LineOf may add to; the text is filled only afterwards, so that a mourned
  // name is in place.
  Names k = NamesOf(m);
  const Text t = LineOf(m, k);
  if (t == nullptr) {
    // Clearing the topic marks that nothing is being said. The old speech text is not erased.
    PartyTopic[m] = 0;
    return;
  }
  PartySpeech[m] = Fill(t, k);
}

// Lets one member answer what another has just said, and returns true when he does. On false
// nothing has been changed, so the caller may try another member. Nobody answers himself.
bool AnswerPartyTopic(int16_t who, int16_t speaker, int16_t topic) {
  if (!IsMember(who) || !IsMember(speaker) || who == speaker) return false;
  const size_t m = U(who), s = U(speaker);
  const Names k = NamesOf(m);
  for (size_t i = 0; i < 7; ++i) {
    if (kBandTopics[i] != topic) continue;
    // These replies follow from topic and courage alone, with no random draw.
    const Reply& reply = kBandReplies[i][Band(m)];
    PartySpeech[m] = Fill(reply.text, k);
    // No branch here answers a reply, so this ends the exchange.
    PartyTopic[m] = TopicReply;
    AddAffinity(m, s, reply.affinity);
    return true;
  }
  switch (topic) {
    case TopicNoAmmo:
      PartySpeech[m] = Fill(kNoAmmoReplies[Quarter(R())], k);
      PartyTopic[m] = TopicReply;
      AddAffinity(m, s, 1);
      return true;
    case TopicAskAbout:
      PartySpeech[m] = Fill(kAboutReplies[Quarter(R())], k);
      // Unlike a plain reply, this topic can be answered in turn: a further call with the new
      // speaker reaches the case below, where a shared job or town is noticed.
      PartyTopic[m] = TopicAnswerAbout;
      AddAffinity(m, s, 1);
      return true;
    case TopicAnswerAbout: {
      const bool job = PartyJob[m] == PartyJob[s], town = PartyHomeTown[m] == PartyHomeTown[s];
      // With nothing in common he stays silent, and this must be settled before any speech or
      // affinity is touched.
      if (!job && !town) return false;
      if (job) {
        PartySpeech[m] = Fill(kSameJob[Quarter(R())], k);
        AddAffinity(m, s, 3);
      }
      // When both match, the town line replaces the job line, but both gains count, so each side's
      // affinity rises by 6.
      if (town) {
        PartySpeech[m] = Fill(kSameTown[Quarter(R())], k);
        AddAffinity(m, s, 3);
      }
      PartyTopic[m] = TopicReply;
      return true;
    }
    default: return false;
  }
}
