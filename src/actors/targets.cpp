// Target choice: every 20 counts of its think timer an NPC takes the nearest hostile target
// among the player, the party (or the other players) and the NPCs; when the timer runs out it
// rolls whether it roams or stands for the next while.
#include "actors/actors.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/state.h"

using plat::N16;
using plat::Near;
using plat::Rnd;

namespace {

// Whether an NPC of kind chooser may hunt an NPC of kind other. Kinds outside the table hunt
// no NPC.
bool Hostile(int16_t chooser, int16_t other) {
  switch (chooser) {
    case KindZombie:
    case KindDog:
    case KindBody:
    case KindInfected:
    case KindZombie2:
    case KindCarl:
    case KindBoss:
      return IsHumanSide(other);
    case KindRebel:
      // Rebels and swat are hostile to each other. Neither hunts its own kind, so ChooseTarget
      // needs no check against picking the NPC itself.
      return other != KindCivilian && other != KindRebel;
    case KindSwat:
      return other != KindCivilian && other != KindSwat;
    default:
      return false;
  }
}

// A standing of 0 already counts as friendly.
bool FriendlySoldier(int16_t kind) {
  return (kind == KindSwat && SwatStanding >= 0) || (kind == KindRebel && RebelStanding >= 0);
}

void ChooseTarget(int s) {
  // The player is the starting choice, and later candidates must be strictly nearer, so a tie
  // keeps the earlier one.
  int32_t best = Near(Dist(NpcX[s], NpcY[s], PlayerX, PlayerY));
  int16_t target = kTargetPlayer;
  const int16_t kind = NpcKind[s];
  // Makes friendly soldiers prefer enemies: a player 100 pixels away counts as 300, so a hostile
  // NPC at 250 wins.
  if (FriendlySoldier(kind)) best *= 3;
  if (OpenWorld == -1 || Hosting == -1 || Joined == -1) {
    for (int k = 0; k < kPartySlots; ++k) {
      int32_t d = Near(Dist(NpcX[s], NpcY[s], PartyX[k], PartyY[k]));
      if (OpenWorld == -1) {
        if (PartyPresent[k] != -1) continue;
        // At 9000 a party member is hardly ever picked by a friendly soldier; the tripled player
        // distance would have to exceed that.
        if (FriendlySoldier(kind)) d = 9000;
      } else {
        // The local player's own entry is left out, since kTargetPlayer already stands for it.
        if (Hosting == -1 && k == 0) continue;
        if (Joined == -1 && k == OwnSlot + 1) continue;
      }
      if (d < best) {
        best = d;
        target = static_cast<int16_t>(kTargetParty + k);
      }
    }
  }
  for (int j = 0; j < kNpcSlots; ++j) {
    if (NpcActive[j] != -1 || !Hostile(kind, NpcKind[j])) continue;
    int32_t d = Near(Dist(NpcX[s], NpcY[s], NpcX[j], NpcY[j]));
    if (d < best) {
      best = d;
      target = static_cast<int16_t>(j);
    }
  }
  NpcTarget[s] = target;
}

}  // namespace

void ChooseNpcTargets() {
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] != -1) continue;
    NpcThinkTimer[s] = plat::S16(NpcThinkTimer[s] - 1);
    // A timer of 120 chooses at 100, 80 and so on down to 0, where the roll below also sets a new
    // time.
    if (plat::Mod(NpcThinkTimer[s], 20) == 0) ChooseTarget(s);
    if (NpcThinkTimer[s] < 1) {
      // One in five stands for 50 to 100 counts; the others roam for 100 to 200 with a fresh
      // offset of up to 100 pixels each way, which StepWalk adds to its aim.
      if (Rnd() < 0.2f) {
        NpcWander[s] = 0;
        NpcThinkTimer[s] = N16(Rnd() * 50 + 50);
      } else {
        NpcWander[s] = 1;
        NpcThinkTimer[s] = N16(Rnd() * 100 + 100);
        NpcWanderDX[s] = N16(Rnd() * 200 - 100);
        NpcWanderDY[s] = N16(Rnd() * 200 - 100);
      }
    }
    // Relies on the numbering of the states: those below 2 can be interrupted, while the rest run
    // on. Wander 2, set in StepWalk, matches neither test and leaves the state alone.
    if (NpcWander[s] == 0 && NpcState[s] < 2) NpcState[s] = StateIdle;
    if (NpcWander[s] == 1 && NpcState[s] == StateIdle) {
      NpcState[s] = StateWalk;
      NpcStateTimer[s] = 0;
    }
  }
}

void KillSurplusBanshees() {
  // StepDying calls this while the dying anchor is still active and so still counted. One banshee
  // is therefore put down in advance: with two anchors and two banshees the excess below is 0, yet
  // one banshee goes with the anchor.
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] != 0 && NpcKind[s] == KindBanshee) {
      NpcState[s] = StateDying;
      NpcStateTimer[s] = 10;
      break;
    }
  }
  int banshees = 0, anchors = 0;
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] == 0) continue;
    if (NpcKind[s] == KindBanshee) ++banshees;
    if (NpcKind[s] == KindBansheeAnchor) ++anchors;
  }
  int excess = banshees - anchors;
  for (int s = 0; s < kNpcSlots && excess > 0; ++s) {
    if (NpcActive[s] != 0 && NpcKind[s] == KindBanshee && NpcState[s] != StateDying) {
      NpcState[s] = StateDying;
      // At 10 StepDying skips the backward slide.
      NpcStateTimer[s] = 10;
      --excess;
    }
  }
}

int16_t AnyBansheeAttacking() {
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] != 0 && NpcKind[s] == KindBanshee && NpcState[s] == StateBite) return -1;
  }
  return 0;
}
