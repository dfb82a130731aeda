// The invariants of the NPC table as the rules leave it at the end of a frame; the network
// receiver runs this on what peers write.
#include <string>
#include <vector>

#include "actors/actors.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "net/state.h"
#include "world/state.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

void Add(std::vector<std::string>& out, int s, const char* field, int value) {
  out.push_back("slot " + std::to_string(s) + ": " + field + " " + std::to_string(value));
}

// KindSoldier is valid only while OpenWorld is not -1; kinds 0 to 13 pass in either case.
bool StoredKind(int16_t k) { return In(k, 0, 13) || (k == KindSoldier && OpenWorld != -1); }

// The walk cycle is 20 ticks long for the human side and KindInfected2, and 40 for the rest.
bool WalkTimerOk(int16_t kind, int16_t t) {
  const bool human = IsHumanSide(kind) || kind == KindInfected2;
  return In(t, 0, human ? 19 : 39);
}

}  // namespace

std::vector<std::string> CheckNpcTables() {
  std::vector<std::string> out;
  int liveBosses = 0;
  for (int s = 0; s < kNpcSlots; ++s) {
    // A free slot may hold stale values, so nothing in it is checked here.
    if (NpcActive[s] == 0) continue;
    if (NpcActive[s] != -1) Add(out, s, "active", NpcActive[s]);
    const int16_t kind = NpcKind[s], state = NpcState[s], t = NpcStateTimer[s];
    if (!StoredKind(kind)) Add(out, s, "kind", kind);
    // States 7 to 9 lie inside the range but are rejected.
    if (!In(state, 0, 16) || In(state, 7, 9)) Add(out, s, "state", state);
    if (!In(NpcAngle[s], 0, 360)) Add(out, s, "angle", NpcAngle[s]);
    if (!In(NpcX[s], 0, 16383)) Add(out, s, "x", NpcX[s]);
    if (!In(NpcY[s], 0, 16383)) Add(out, s, "y", NpcY[s]);
    const int16_t target = NpcTarget[s];
    if (!(target == -1 || In(target, 0, 63) || In(target, 100, 103))) Add(out, s, "target", target);
    if (!In(NpcWander[s], 0, 2)) Add(out, s, "wander", NpcWander[s]);
    if (!In(NpcWanderDX[s], -100, 100)) Add(out, s, "wander x", NpcWanderDX[s]);
    if (!In(NpcWanderDY[s], -100, 100)) Add(out, s, "wander y", NpcWanderDY[s]);
    if (!In(NpcMode[s], 0, 4)) Add(out, s, "mode", NpcMode[s]);
    if (!In(NpcLegsLook[s], 0, 9)) Add(out, s, "legs", NpcLegsLook[s]);
    if (!In(NpcTorsoLook[s], -1, 31)) Add(out, s, "torso", NpcTorsoLook[s]);
    if (!In(NpcHeadLook[s], 0, 8)) Add(out, s, "head", NpcHeadLook[s]);
    for (int a = 0; a < 4; ++a) {
      if (!In(NpcAccessory[s][a], 0, 44)) Add(out, s, "accessory", NpcAccessory[s][a]);
    }
    if (!(In(NpcWeapon[s], -1, 14) || NpcWeapon[s] == kLeaderItem)) Add(out, s, "weapon", NpcWeapon[s]);
    // A client releases no body itself: its bodies wait at the timer cap of 150 for the host.
    const bool client = Joined == -1;
    bool timerOk = true;
    // Only walking has a lower bound; elsewhere just the cap is tested. Walking keeps its own
    // range on a client too.
    switch (state) {
      case StateWalk: timerOk = WalkTimerOk(kind, t); break;
      case StateDying: timerOk = t <= (client ? 150 : 251); break;
      case StateThrown: timerOk = t <= (client ? 150 : 81); break;
      case StateLifted: timerOk = t <= (client ? 150 : 71); break;
      default: timerOk = !client || t <= 150; break;
    }
    if (!timerOk) Add(out, s, "state timer", t);
    if (kind == KindBoss && NpcHealth[s] > 0) ++liveBosses;
  }
  if (liveBosses > 1) out.push_back("live bosses: " + std::to_string(liveBosses));
  if (NetGame == -1) {
    for (int s = 0; s < 4; ++s) {
      if (NpcActive[s] != -1 || NpcKind[s] != KindCivilian) Add(out, s, "proxy kind", NpcKind[s]);
    }
  }
  if (!In(AnimTick, 0, 49)) out.push_back("anim tick " + std::to_string(AnimTick));
  return out;
}
