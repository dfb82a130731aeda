// The party table's invariant checker and its state for scripted runs ("dump party").
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/party.h"
#include "play/state.h"
#include "terminal/state.h"

namespace {

// The timer's range in a state, or false for a state whose timer has no bound.
bool TimerRange(int16_t state, int16_t& lo, int16_t& hi) {
  switch (state) {
    // Step adds one per frame and returns to 0 on passing 19, so 20 is not left standing between
    // frames.
    case PartyStateWalk: case PartyStateBack: case PartyStateHit: lo = 0, hi = 19; return true;
    case PartyStateBusy: lo = 0, hi = 10; return true;
    // Dying is entered with the timer at 1. When it passes 100, StateStep puts the member back to
    // standing and clears his slot.
    case PartyStateDying: lo = 1, hi = 100; return true;
    // A cough starts at 0. At 25 the state becomes standing, which has no bound, so a leftover 25
    // is no error.
    case PartyStateCough: lo = 0, hi = 24; return true;
    default: return false;
  }
}

// The outermost cells 0 and 255 are excluded: 64 is the lowest coordinate that passes, 16319 the
// highest.
bool InCells(int16_t v) { return plat::IDiv(v, 64) >= 1 && plat::IDiv(v, 64) <= 254; }

void DumpParty(const std::vector<std::string>& args) {
  if (args.empty()) return;
  // An earlier dump under the same name is replaced. If the file cannot be opened, the writes
  // below do nothing and no error is reported.
  std::ofstream out(args[0], std::ios::trunc);
  for (size_t m = 0; m < kPartySlots; ++m) {
    const std::string k = std::to_string(m);
    const std::pair<const char*, long long> f[] = {
        {"Present", PartyPresent[m]},       {"X", PartyX[m]},
        {"Y", PartyY[m]},                   {"Angle", PartyAngle[m]},
        {"State", PartyState[m]},           {"StateTimer", PartyStateTimer[m]},
        {"Health", PartyHealth[m]},         {"Ammo", PartyAmmo[m]},
        {"Infection", PartyInfection[m]},   {"Combat", PartyCombat[m]},
        {"Target", PartyTarget[m]},         {"AttackPose", PartyAttackPose[m]},
        {"AttackTimer", PartyAttackTimer[m]}, {"Weapon", PartyWeapon[m]},
        {"Courage", PartyCourage[m]},       {"Topic", PartyTopic[m]},
        {"Addressee", PartyAddressee[m]},   {"Shots", PartyShots[m]},
    };
    // Slot 2 with health 57 gives the line "PartyHealth2 57".
    for (const auto& [name, v] : f) out << "Party" << name << k << ' ' << v << '\n';
    out << "PartySpeech" << k << ' ' << PartySpeech[m] << '\n';
  }
  out << "PartyTalkTimer " << PartyTalkTimer << '\n';
  out << "TalkSpeaker " << TalkSpeaker << '\n';
  out << "TalkTopic " << TalkTopic << '\n';
  out << "TalkListener " << TalkListener << '\n';
  out << "TutorialLines " << Progress[1] << '\n';
  // Members who turn or walk off become NPCs from slot 60 up. An inactive slot prints -1, so a
  // kind left over from an earlier NPC does not show.
  for (size_t n = 60; n < kNpcSlots; ++n)
    out << "Npc" << n << "Kind " << (NpcActive[n] != 0 ? NpcKind[n] : -1) << '\n';
}

}  // namespace

// Returns one message for each broken rule, or an empty list when the table holds. It only reads
// the state.
std::vector<std::string> CheckPartyTable() {
  std::vector<std::string> bad;
  auto check = [&bad](bool ok, size_t m, const std::string& what, long long v) {
    if (!ok) bad.push_back("member " + std::to_string(m) + ": " + what + " " + std::to_string(v));
  };
  for (size_t m = 0; m < kPartySlots; ++m) {
    // Slots of departed members are skipped, as their parked position of -500 would fail the cell
    // checks.
    if (PartyPresent[m] != plat::kTrue) continue;
    const int16_t state = PartyState[m];
    check((state >= 0 && state <= 5) || state == PartyStateCough, m, "state", state);
    int16_t lo = 0, hi = 0;
    if (TimerRange(state, lo, hi))
      check(PartyStateTimer[m] >= lo && PartyStateTimer[m] <= hi, m, "timer in state " + std::to_string(state),
            PartyStateTimer[m]);
    // Turn wraps only above 360, so both 0 and 360 may stand in the table.
    check(PartyAngle[m] >= 0 && PartyAngle[m] <= 360, m, "angle", PartyAngle[m]);
    check(PartyCombat[m] >= 0 && PartyCombat[m] <= 2, m, "combat", PartyCombat[m]);
    // Checked out of combat too, because CombatMode keeps the old target when it drops to 0.
    check(PartyTarget[m] >= 0 && PartyTarget[m] < kNpcSlots, m, "target", PartyTarget[m]);
    check(PartyAmmo[m] >= 0 && PartyAmmo[m] <= 2000, m, "ammunition", PartyAmmo[m]);
    // There is no lower bound: health may be at or below 0 while the last hit plays out.
    check(PartyHealth[m] <= 99, m, "health", PartyHealth[m]);
    // The turn is tried above 3000, but a dying member is set straight to 5000 and stays there
    // while no NPC slot is free.
    check(PartyInfection[m] >= 0 && PartyInfection[m] <= 5000, m, "infection", PartyInfection[m]);
    check(PartyTopic[m] >= 0 && PartyTopic[m] <= TopicEscort, m, "topic", PartyTopic[m]);
    check(PartyAddressee[m] >= -1 && PartyAddressee[m] < kPartySlots, m, "addressee", PartyAddressee[m]);
    const bool taken = PartyX[m] == 0 && PartyY[m] == 0 && EpisodeEndTimer > 1512;
    // Cells 1..254, or (0, 0) once the ending has taken the party away.
    check(taken || InCells(PartyX[m]), m, "cell x", plat::IDiv(PartyX[m], 64));
    check(taken || InCells(PartyY[m]), m, "cell y", plat::IDiv(PartyY[m], 64));
  }
  if (Progress[1] < 0 || Progress[1] > kTutorialLines) bad.push_back("tutorial lines " + std::to_string(Progress[1]));
  return bad;
}

void RegisterPartyScriptVerbs() { plat::RegisterScriptVerb("party", DumpParty); }
