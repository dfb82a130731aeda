// Attack states: the charge with its bites, feeding, being eaten, gunfire, the lunge's volley
// and the retching of the infected.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/npc_frame.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/collision.h"
#include "world/state.h"

using plat::Floor;
using plat::N16;
using plat::Near;
using plat::Rnd;
using plat::S16;

namespace {

// Advances one NPC by one frame in each attack state, with the NpcFrame giving its slot, its
// position before the move and its target point. StepCharge does the approach; within 10 pixels it
// calls Contact, which settles who is hit and moves attacker and victim into their next states.
// The other steps count NpcStateTimer up, act on chosen frames and then hand over to another
// state. They share the NPC table, so a timer left standing carries over into the next state.
constexpr int16_t kSoundStab = 40;
constexpr int16_t kSoundHit = 44;

// Turns a victim to face its attacker: 270 becomes 90.
int16_t Backward(int16_t angle) { return static_cast<int16_t>(plat::Mod(angle + 180, 360)); }

// Blood of a bite near the target point.
void BiteBlood(int16_t tx, int16_t ty) {
  int16_t x = N16(tx - 8 + 16 * Rnd());
  int16_t y = N16(ty - 8 + 16 * Rnd());
  int16_t h = N16(32 + 24 * Rnd());
  SpawnBlood(x, y, h, 50, 0);
}

void PlayAt(int16_t sound, int s) {
  PlaySound(sound, SoundVolumeAt(NpcX[s], NpcY[s]), SoundPanAt(NpcX[s], NpcY[s]), 0);
}

// The shot takes a copy of the NPC's weapon: nothing in the shot may change what it carries.
void Fire(int s) {
  int16_t weapon = NpcWeapon[s];
  // Shooters are passed as slot + 1, so slot 0 becomes 1.
  int16_t shooter = static_cast<int16_t>(s + 1);
  FireWeapon(weapon, shooter, 0, 0);
}

// What a charge does when it reaches its target; true when a bite sound follows.
bool Contact(NpcFrame& f, int16_t angle) {
  const int s = f.s;
  if (Joined == -1 && NetGame == 0 && Dist(NpcX[s], NpcY[s], PlayerX, PlayerY) < 15) {
    NpcTarget[s] = kTargetPlayer;
  }
  // In a network game the local player is stored as a party code: own slot 0 becomes 101. On the
  // host the next step turns that into NPC slot 1 for this contact only; NpcTarget keeps 101.
  if (NetGame == -1 && TargetOf(s) == kTargetPlayer) NpcTarget[s] = S16(kTargetParty + 1 + OwnSlot);
  int16_t target = TargetOf(s);
  // The host has the players of a shared-slots game as their stand-ins, NPC slots 0..3: a bite
  // on a player lands there (on the party slot it would hurt nobody).
  if (NetGame == -1 && Hosting == -1 && target >= kTargetParty) target = S16(target - kTargetParty);

  if (target >= kTargetParty) {
    const int p = target - kTargetParty;
    if (PartyState[p] == 3 || PartyHealth[p] <= 0) return false;
    NpcX[s] = f.tx;
    NpcY[s] = f.ty;
    NpcState[s] = StateBite;
    // Only a machine that neither hosts nor has joined applies the wound; elsewhere the attacker
    // just shows the bite.
    if (Hosting == 0 && Joined == 0) {
      PartyState[p] = 3;
      PartyStateTimer[p] = 0;
      PartyHealth[p] = Bitten(PartyHealth[p]);
      BiteBlood(f.tx, f.ty);
      PartyAngle[p] = Backward(angle);
      if (PartyInfection[p] == 0) PartyInfection[p] = 1;
    }
    return true;
  }

  if (target == kTargetPlayer) {
    const int16_t kind = NpcKind[s];
    // Pose 3 is the bitten pose set below. Kinds 0 to 8 that arrive more than 5 frames into it
    // start dying and do no harm.
    if (kind >= KindZombie && kind <= KindCarl && PlayerPose == 3 && PlayerPoseTimer > 5) {
      NpcState[s] = StateDying;
      NpcStateTimer[s] = 0;
      return false;
    }
    if (!(PlayerPose < 3 && GodMode == 0 && PlayerIsGhost == 0 && EpisodeEndTimer < 1512)) return false;
    NpcX[s] = f.tx;
    NpcY[s] = f.ty;
    NpcState[s] = StateBite;
    if (AdrenalineTimer == 0) {
      PlayerHealth = std::max<int16_t>(0, Bitten(PlayerHealth));
      BiteBlood(f.tx, f.ty);
      PlayerPose = 3;
      PlayerPoseTimer = 0;
      HealthFlash = 29;
      PlayerAngle = Backward(angle);
    } else {
      // Adrenaline turns the bite around: the attacker dies, yet true is returned so that the bite
      // is still heard.
      NpcState[s] = StateDying;
      NpcStateTimer[s] = 0;
    }
    return true;
  }

  const int v = target;
  // The dying, the attacker itself and anyone at 64 or less in either coordinate cannot be bitten.
  if (NpcState[v] == StateDying || v == s || NpcX[v] <= 64 || NpcY[v] <= 64) return false;
  NpcX[s] = NpcX[v];
  NpcY[s] = NpcY[v];
  NpcState[s] = StateBite;
  // The floor of -1000 keeps repeated bites from running the 16-bit health down until it wraps.
  if (NpcHealth[v] > -1000) NpcHealth[v] = Bitten(NpcHealth[v]);
  NpcAngle[v] = Backward(angle);
  NpcStateTimer[v] = 13;
  NpcState[v] = StateStagger;
  BiteBlood(f.tx, f.ty);
  // Starts the infection count only from 0, so a second bite does not set it back.
  if (NpcInfection[v] == 0) NpcInfection[v] = 1;
  if (Rnd() < 0.2f) {
    int16_t cry = IsFemaleLook(NpcTorsoLook[v]) == -1 ? static_cast<int16_t>(65 + Floor(Rnd() * 1.9))
                                                       : static_cast<int16_t>(48 + Floor(Rnd() * 3.9));
    PlayAt(cry, s);
  }
  // Must follow the stagger above, which it replaces when the bite was deadly.
  if (NpcHealth[v] <= 0) {
    NpcState[v] = StateEaten;
    NpcStateTimer[v] = 13;
  }
  return true;
}

}  // namespace

// Takes 10 to 20 points and does not stop at 0; a caller that wants a floor must set it.
int16_t Bitten(int16_t health) {
  float r = Rnd();
  return N16(health - (10 + 10 * r));
}

// Handles wounds and fire first, then moves, counts the frame, tests for contact and last turns
// toward the target. Contact thus sees the position after collision, and the new facing counts
// from the next frame.
void StepCharge(NpcFrame& f) {
  const int s = f.s;
  const int16_t kind = NpcKind[s];
  if (kind == KindInfected) {
    float r = Rnd();
    // On about half the frames the timer gains an extra step, so the infected run through the
    // charge faster.
    if (r < 0.5f) NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  }
  // The headless, the torn and the burning veer by up to 5 degrees a frame, to a side fixed by the
  // slot: slot 3 one way, slot 5 the other, slot 4 straight on. One random number is drawn and
  // dropped first, which later draws depend on.
  if (NpcMode[s] > 2 || NpcBurn[s] > 0) {
    (void)Rnd();
    float r = Rnd();
    NpcAngle[s] = WrapFacing(Near(NpcAngle[s] + r * 5 * ((s % 3) - 1)));
    // A client leaves the health loss to others and only shows the veering.
    if (!OnClient()) {
      NpcHealth[s] = S16(NpcHealth[s] - 1);
      if (NpcHealth[s] <= 0) {
        NpcState[s] = StateDying;
        NpcStateTimer[s] = 15;
        return;
      }
    }
  }
  if (kind == KindInfected && (NpcStateTimer[s] == 0 || NpcStateTimer[s] == 10)) {
    NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  }
  const int32_t t = NpcStateTimer[s];
  int32_t speed;
  if (kind == KindDog) {
    speed = 6;
  } else if (kind == KindBoss) {
    double pulse = 5 + 6 * std::cos(0.628 * t);
    speed = Near(pulse + 2 * Rnd());
  } else {
    // A lurching gait with a cycle of ten frames: 7 at t = 0 and -1 at t = 5, plus up to 2 at
    // random.
    double pulse = 3 + 4 * std::cos(0.628 * t);
    speed = Near(pulse + 2 * Rnd());
  }
  StepAlong(s, speed, NpcAngle[s]);
  MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], kind == KindInfected ? -1 : 0, 0, 0);

  NpcStateTimer[s] = S16(t + 1);
  if (NpcStateTimer[s] > 19) {
    // Idle is set first so that the retch below can replace it. The infected skip it and go on
    // charging.
    if (kind != KindInfected) NpcState[s] = StateIdle;
    if (kind == KindInfected || kind == KindZombie2 || kind == KindCarl) {
      NpcStateTimer[s] = 0;
      if (Rnd() < 0.1f) NpcState[s] = StateSpew;
    }
  }
  // These two boss variants fall back to walking after every charge step, though a contact below
  // can still set the bite.
  if (kind == KindBoss && (BossKind == 6 || BossKind == 2)) NpcState[s] = StateWalk;

  if (Dist(NpcX[s], NpcY[s], f.tx, f.ty) < 10 && NpcBurn[s] <= 0 && NpcMode[s] != 3) {
    const int32_t dp = Near(Dist(NpcX[s], NpcY[s], PlayerX, PlayerY));
    // -10000 stays when the player is 500 pixels or more away. The volume is taken before Contact
    // moves the attacker.
    int32_t volume = -10000;
    if (dp < 500) {
      NpcVoiceTimer[s] = N16(Rnd() * 100 + 100);
      volume = VolumeForDistance(dp);
    }
    // Contact sets the bite without touching the timer, so it must be 0 beforehand.
    NpcStateTimer[s] = 0;
    const int16_t angle = NpcAngle[s];
    if (Contact(f, angle)) {
      int16_t sound = kind == KindBody ? kSoundStab : static_cast<int16_t>(17 + Floor(2 * Rnd()));
      PlaySound(sound, volume, SoundPanAt(NpcX[s], NpcY[s]), 0);
    }
    // Tests the state and not Contact's result, because adrenaline returns true with a dying
    // attacker.
    if (NpcState[s] == StateBite) {
      PlayAt(static_cast<int16_t>(kSoundHit + Floor(Rnd() * 1.9)), s);
      const double a = NpcAngle[s] * kDegToRad;
      NpcX[s] = N16(f.tx - 10 * std::cos(a));
      NpcY[s] = N16(f.ty - 10 * std::sin(a));
      // The attacker stood on the target point; this takes it 10 pixels back against its facing,
      // with collision.
      MoveWithCollision(f.tx, f.ty, NpcX[s], NpcY[s], 0, 0, 0);
    }
  }

  // The turn works toward a difference of 180; the gap from 179 to 181 stops it from swinging to
  // and fro.
  const int32_t diff = FacingDiff(NpcAngle[s], AimDegrees(NpcX[s], NpcY[s], f.tx, f.ty));
  if (diff < 179) NpcAngle[s] = WrapFacing(NpcAngle[s] - 3);
  else if (diff > 181) NpcAngle[s] = WrapFacing(NpcAngle[s] + 3);
}

void StepBite(NpcFrame& f) {
  const int s = f.s;
  const int16_t kind = NpcKind[s];
  if (kind == KindBanshee) FloorWobble = 5;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  const int16_t t = NpcStateTimer[s];
  // The infected finish at frame 19, the others at 40.
  if ((kind == KindInfected && t > 18) || t > 39) NpcState[s] = StateIdle;
  // One drop every third frame, at t = 3 to 27, nine in all.
  if (kind != KindDog && kind != KindBody && kind != KindBanshee && t % 3 == 0 && t < 30) {
    int16_t x = N16(NpcX[s] - 4 + 8 * Rnd());
    int16_t y = N16(NpcY[s] - 4 + 8 * Rnd());
    SpawnEffect(x, y, 60, 0, 0, 0, EffectSplatDrop, 0, 0, 0);
  }
}

void StepEaten(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  if (NpcStateTimer[s] > 100 || NpcMode[s] == 4) {
    NpcState[s] = StateDying;
    NpcStateTimer[s] = 13;
  }
  // Comes after the test above, so a body torn here starts dying on the next step.
  if (NpcHealth[s] < -500) NpcMode[s] = 4;
  if (NpcHealth[s] < -600) NpcHealth[s] = -600;
}

void StepShoot(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  if (NpcStateTimer[s] > 20) NpcState[s] = StateIdle;
  // The single shot falls on frame 1, so the state must be entered with the timer at 0.
  if (NpcStateTimer[s] == 1) Fire(s);
}

void StepBurst(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  // The timer is reset before the shot test, which therefore sees 0 on the closing frame.
  if (NpcStateTimer[s] > 20) {
    NpcState[s] = StateIdle;
    NpcStateTimer[s] = 0;
  }
  if (BurstShotFrame(NpcWeapon[s], NpcStateTimer[s])) Fire(s);
}

// Throws its volley on frame 16, the same step that changes to the stagger, so it happens once per
// lunge.
void StepLunge(NpcFrame& f) {
  const int s = f.s;
  const int16_t kind = NpcKind[s];
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  if (NpcStateTimer[s] > 15) NpcState[s] = StateStagger;
  if (NpcStateTimer[s] != 16) return;
  PlayAt(kSoundStab, s);
  const double a = GetAngle(NpcX[s], NpcY[s], f.tx, f.ty);
  const int16_t x = NpcX[s], y = NpcY[s];
  if (kind == KindBiter) {
    for (int i = 0; i < 3; ++i) {
      double tx = a, ty = a;
      if (i > 0) {
        double sign = i == 1 ? 1 : -1;
        // The x and y parts get separate random angles, so the side throws differ in speed as well
        // as direction.
        tx = a + sign * Rnd();
        ty = a + sign * Rnd();
      }
      SpawnEffect(x, y, 64, N16(10 * std::cos(tx)), N16(-10 * std::sin(ty)), 5, EffectThrownHead, 0, 0, 0);
    }
  } else if (kind == KindInfected2 || (kind == KindBoss && BossKind == 4)) {
    // A look of 2 or more becomes 6, a lower one becomes 2.
    NpcHeadLook[s] = NpcHeadLook[s] >= 2 ? 6 : 2;
    PlayAt(kSoundHit, s);
    for (double off : {0.0, 0.5, -0.5}) {
      SpawnEffect(N16(x + 10 * std::cos(a + off)), N16(y - 10 * std::sin(a + off)), 64, 0, 0, 0,
                  EffectFadingDrop, 0, 0, 0);
    }
    static constexpr struct {
      // The sign picks the side and the divisor narrows the y angle. With {1, 4} and both random
      // numbers at 0.8, tx is a + 0.8 and ty is a + 0.2.
      double sign, divisor;
    } kJets[5] = {{0, 1}, {1, 4}, {-1, 4}, {1, 3}, {-1, 3}};
    for (const auto& jet : kJets) {
      double tx = a, ty = a;
      if (jet.sign != 0) {
        tx = a + jet.sign * Rnd();
        ty = a + jet.sign * Rnd() / jet.divisor;
      }
      SpawnEffect(x, y, 64, N16(8 * std::cos(tx)), N16(-8 * std::sin(ty)), 5, EffectCrawler, 0, 0, 0);
    }
  } else {
    SpawnEffect(x, y, 64, N16(10 * std::cos(a)), N16(-10 * std::sin(a)), 5, EffectGreenBlob, 0, 0, 0);
  }
}

void StepSpew(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  const int16_t t = NpcStateTimer[s];
  // The timer stays at 26, so unless it is reset the next StepCharge finds it past 19 at once.
  if (t > 25) NpcState[s] = StateCharge;
  if (t > 5 && t < 22) {
    const double a = NpcAngle[s] * kDegToRad;
    // The jet weakens from about 6.3 at t = 6 to 1.3 at t = 21. The sine is added here because
    // NpcAngle counts with y down.
    const int16_t vx = N16((25 - t) * std::cos(a) / 3);
    const int16_t vy = N16((25 - t) * std::sin(a) / 3);
    const int16_t p6 = N16(5 * Rnd() - 2);
    if (t % 2 == 0) {
      SpawnEffect(NpcX[s], NpcY[s], 48, vx, vy, p6, EffectFadingDrop, 0, 0, 0);
      if (Rnd() < 0.1f) SpawnEffect(NpcX[s], NpcY[s], 48, vx, vy, p6, EffectCrawler, 0, 0, 0);
    } else {
      SpawnEffect(NpcX[s], NpcY[s], 48, vx, vy, p6, EffectSplatDrop, 0, 0, 0);
    }
  }
}
