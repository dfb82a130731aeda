// The party members' frame: the brain that picks where each member goes and whom he fights,
// and the actions that carry it out (walking, reeling, dying, coughing, firing).
#include <cmath>
#include <cstdlib>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/collision.h"
#include "world/state.h"

namespace {

constexpr double kDegToRad = 3.14 / 180;
constexpr int16_t kMoveUpDistance = 600;
constexpr int16_t kTurnedSlot = 60;  // turned members become NPC slots 60..63

int16_t Near(double v) { return plat::N16(v); }
double R() { return plat::Rnd(); }
bool InCells(int32_t c) { return c >= 1 && c <= 254; }
bool Networked() { return Hosting == plat::kTrue || Joined == plat::kTrue; }
float DistToPlayer(size_t m) { return Dist(PartyX[m], PartyY[m], PlayerX, PlayerY); }
bool Clear(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t solid) {
  return TraceShot(x1, y1, x2, y2, plat::kTrue, 0, solid) == plat::kTrue;
}

// A member far behind the player is put 400 px behind him, where that spot is free and seen.
void MoveUp(size_t m) {
  if (DistToPlayer(m) <= kMoveUpDistance) return;
  const double a = plat::Mod(PlayerAngle + 180, 360) * kDegToRad;
  const int16_t px = Near(PlayerX + 400 * std::cos(a));
  const int16_t py = Near(PlayerY + 400 * std::sin(a));
  const int32_t cx = plat::IDiv(px, 64), cy = plat::IDiv(py, 64);
  if (!InCells(cx) || !InCells(cy)) return;
  if (CellObject(cx, cy, 0) != -1 || CellObject(cx, cy, 1) != -1) return;
  if (!Clear(PlayerX, PlayerY, px, py, 0)) return;
  PartyX[m] = px;
  PartyY[m] = py;
}

void StartCough(size_t m) {
  PartyState[m] = PartyStateCough;
  PartyStateTimer[m] = 0;  // a cough left at 25 by the last one would end unseen
}

// The member becomes an infected NPC in slot 60 + m in his own clothes. False when no slot
// could be had: he stays, and the turn comes again next frame.
bool TurnInfected(size_t m) {
  const int16_t n = SpawnNpc(PartyX[m], PartyY[m], KindInfected, static_cast<int16_t>(m + kTurnedSlot + 1), 0);
  if (n < 0 || n >= kNpcSlots) return false;
  if (PartyTopic[m] > 0) PartyTopic[m] = 0;
  PartyPresent[m] = 0;
  const size_t s = static_cast<size_t>(n);
  NpcTorsoLook[s] = PartyTorsoLook[m];
  NpcLegsLook[s] = PartyLegsLook[m];
  NpcHeadLook[s] = PartyHeadLook[m] > 0 ? 5 : 1;
  if (SuppliedMission == plat::kTrue) {
    NpcLegsLook[s] = 2;
    NpcTorsoLook[s] = IsFemaleLook(PartyTorsoLook[m]) == plat::kTrue ? 17 : 2;
  }
  if (IsFemaleLook(PartyTorsoLook[m]) == 0 && ScientistMission == plat::kTrue) {
    NpcLegsLook[s] = 7;
    NpcTorsoLook[s] = 7;
  }
  NpcAccessory[s] = PartyAccessory[m];
  PartyX[m] = -500;
  PartyY[m] = -500;
  InfectNpc(n);
  return true;
}

// False when the member turned (and so is gone).
bool Infection(size_t m) {
  if (PartyHealth[m] > 40 || PartyInfection[m] <= 0) return true;
  const int16_t v = PartyInfection[m];
  if (v % 100 == 0 && v > 1000 && R() < 0.5) StartCough(m);
  if (v % 100 == 50 && v > 2000 && R() < 0.5) StartCough(m);
  PartyInfection[m] = plat::S16(v + 1);
  if (PartyState[m] == PartyStateDying || PartyHealth[m] <= 0) PartyInfection[m] = 5000;
  if (PartyInfection[m] > 3000) return !TurnInfected(m);
  return true;
}

// Counts the enemies the member sees in his area and takes the nearest visible one as the
// shared target when it beats the best distance so far.
int16_t ThreatScan(size_t m, int16_t& best, int16_t& target) {
  int16_t threat = 0;
  const int32_t mx = plat::IDiv(PartyX[m], 64), my = plat::IDiv(PartyY[m], 64);
  if (!InCells(mx) || !InCells(my)) return threat;
  const int16_t area = CellBuilding(mx, my);
  const float memberToPlayer = DistToPlayer(m);
  for (size_t n = 0; n < kNpcSlots; ++n) {
    if (NpcActive[n] != plat::kTrue || NpcKind[n] == KindCivilian) continue;
    int16_t d = Near(Dist(PartyX[m], PartyY[m], NpcX[n], NpcY[n]));
    if ((NpcKind[n] == KindSwat && SwatStanding >= 0) || (NpcKind[n] == KindRebel && RebelStanding >= 0)) d = 360;
    // Members do not go after enemies behind them while the player moves on.
    if (memberToPlayer > 100 && PlayerPose != 0 && Dist(NpcX[n], NpcY[n], PlayerX, PlayerY) > memberToPlayer)
      d = 360;
    const int32_t nx = plat::IDiv(NpcX[n], 64), ny = plat::IDiv(NpcY[n], 64);
    if (NpcState[n] == StateDying || d >= 350 || !InCells(nx) || !InCells(ny) || CellBuilding(nx, ny) != area)
      continue;
    threat = plat::S16(threat + 1);
    if (n >= kTurnedSlot) {
      if (PartyCourage[m] < 30) threat = 40;
      else if (R() < 0.9) threat = 64;
    }
    if (d < best && Clear(PartyX[m], PartyY[m], NpcX[n], NpcY[n], 0)) {
      best = d;
      target = static_cast<int16_t>(n);
    }
  }
  return threat;
}

void CombatMode(size_t m, int16_t threat, int16_t target) {
  if (target == -1) {
    PartyCombat[m] = 0;
    return;
  }
  if (PartyCombat[m] == 0) PartyReactionTimer[m] = PartyReaction[m];
  PartyTarget[m] = target;
  PartyCombat[m] = threat > PartyCourage[m] ? 2 : 1;
}

// In quiet mode the handgun gives way to the Silencer and loud guns hold back.
void QuietSwaps(size_t m) {
  const auto who = static_cast<int16_t>(m + 1);
  if (QuietMode == plat::kTrue) {
    switch (PartyWeapon[m]) {
      case WeaponHandgun: EquipWeapon(WeaponSilencer, who, 0); break;
      case WeaponHandcannon: case WeaponFlareGun: case WeaponRevolver: case WeaponSmg: case WeaponShotgun:
      case WeaponChainsaw: case WeaponRifle: case WeaponLaserGun: case WeaponTec9:
        PartyCombat[m] = 2;
        break;
      default: break;
    }
  } else if (PartyWeapon[m] == WeaponSilencer) {
    EquipWeapon(WeaponHandgun, who, 0);
  }
}

bool TargetSlot(size_t m) { return PartyTarget[m] >= 0 && PartyTarget[m] < kNpcSlots; }

// Where the member is going: his enemy, or a point by the player; along the player's trail
// when a wall or an object stands in the way.
void Destination(size_t m, int16_t& dx, int16_t& dy) {
  if (PartyCombat[m] != 0 && TargetSlot(m)) {
    dx = NpcX[static_cast<size_t>(PartyTarget[m])];
    dy = NpcY[static_cast<size_t>(PartyTarget[m])];
    return;
  }
  if (PlayerPose == 0) {
    dx = FormationX[m];
    dy = FormationY[m];
  } else {
    const double a = (PlayerAngle + 90 + 45 * static_cast<int>(m)) * kDegToRad;
    dx = Near(PlayerX + 50 * std::cos(a));
    dy = Near(PlayerY + 50 * std::sin(a));
  }
  if (DistToPlayer(m) > 150) {
    dx = PlayerX;
    dy = PlayerY;
  }
  const int16_t x = PartyX[m], y = PartyY[m];
  if (Clear(x, y, dx, dy, plat::kTrue)) return;
  for (int i = 5; i <= 60; i += 5) {
    if (TrailX[i] == -1 || TrailY[i] == -1) continue;
    if (!Clear(x, y, TrailX[i], TrailY[i], plat::kTrue)) continue;
    dx = TrailX[i];
    dy = TrailY[i];
    // A corner between this point and the next newer one: head for the newer one when the
    // member stands nearer to both than they lie apart.
    const float between = Dist(TrailX[i], TrailY[i], TrailX[i - 1], TrailY[i - 1]);
    if (TrailX[i - 1] != -1 && TrailY[i - 1] != -1 && !Clear(TrailX[i], TrailY[i], TrailX[i - 1], TrailY[i - 1], plat::kTrue) &&
        between > Dist(x, y, TrailX[i], TrailY[i]) && between > Dist(x, y, TrailX[i - 1], TrailY[i - 1])) {
      dx = TrailX[i - 1];
      dy = TrailY[i - 1];
    }
    return;
  }
}

void Turn(size_t m, int16_t dx, int16_t dy) {
  if (PartyState[m] >= PartyStateHit) return;
  const int32_t g = plat::Near(GetAngle(PartyX[m], PartyY[m], dx, dy) * 180 / 3.14);
  int32_t e = plat::Mod(540 - g, 360) - PartyAngle[m];
  if (e < 0) e += 360;
  e -= 180;
  if (PartyAmmo[m] <= 0) {
    if (PartyCombat[m] == 1) PartyCombat[m] = 2;
    if (PartyChatTimer[m] > 0) PartyChatTimer[m] = plat::S16(PartyChatTimer[m] - 2);
  }
  int32_t a = PartyAngle[m];
  if (e > 30) a += plat::IDiv(e, 4);
  else if (e > 1) a += 1;
  else if (e < -30) a += plat::IDiv(e, 4);
  else if (e < -1) a -= 1;
  if (a < 0) a += 360;
  if (a > 360) a -= 360;
  PartyAngle[m] = plat::S16(a);
}

void Action(size_t m, int16_t dx, int16_t dy, int16_t d, int16_t threat) {
  if (PartyState[m] >= PartyStateHit) {
    PartyAttackPose[m] = 0;
    return;
  }
  const double range = PartyGunRange[m];
  switch (PartyCombat[m]) {
    case 1: {
      if (PartyReactionTimer[m] > 0) {
        PartyReactionTimer[m] = plat::S16(PartyReactionTimer[m] - 1);
        break;
      }
      PartyState[m] = d > 0.75 * range ? PartyStateWalk : PartyStateStand;
      const bool dying = TargetSlot(m) && NpcState[static_cast<size_t>(PartyTarget[m])] == StateDying;
      if (!dying && d <= 0.9 * range) PartyAttackPose[m] = PartyGunPose[m];
      if (d <= 0.5 * range && !(threat <= plat::IDiv(PartyCourage[m], 3) && PartyWeapon[m] != WeaponKnife))
        PartyState[m] = PartyStateBack;
      if (PartyAttackPose[m] > 0 && !Clear(PartyX[m], PartyY[m], dx, dy, 0)) PartyAttackPose[m] = 0;
      break;
    }
    case 2: PartyState[m] = d >= 300 ? PartyStateStand : PartyStateBack; break;
    default: {
      if (PartyState[m] == PartyStateBack) PartyState[m] = PartyStateStand;
      const int16_t stop = PlayerPose == 0 ? 10 : 0;
      if (PartyState[m] == PartyStateWalk && PartyStateTimer[m] > 10 && d <= stop) {
        PartyState[m] = PartyStateStand;
      } else if (PartyState[m] == PartyStateStand && d > stop) {
        PartyState[m] = PartyStateWalk;
        PartyStateTimer[m] = 1;
      }
      break;
    }
  }
}

void SpendAmmunition(size_t m) {
  if (PartyAttackPose[m] <= 0 || PartyWeapon[m] == WeaponKnife || PartyWeapon[m] == WeaponChainsaw) return;
  PartyAmmo[m] = plat::S16(PartyAmmo[m] - 1);
  if (PartyAmmo[m] <= 0) {
    PartyAmmo[m] = 0;
    PartyAttackPose[m] = 0;
    PartyAttackTimer[m] = 0;
  }
}

// A walker whose next step is stopped short of where he is going stands.
void BlockedWalk(size_t m, int16_t dx, int16_t dy) {
  if (PartyState[m] != PartyStateWalk) return;
  const int16_t x0 = PartyX[m], y0 = PartyY[m];
  const double a = PartyAngle[m] * kDegToRad;
  const int16_t x = Near(x0 + 4 * std::cos(a)), y = Near(y0 + 4 * std::sin(a));
  int16_t cx = x, cy = y;
  MoveWithCollision(x0, y0, cx, cy, 0, 0, 0);
  if (cx == x && cy == y) return;
  if ((cy == y0 && std::abs(dx - x0) < 8) || (cx == x0 && std::abs(dy - y0) < 8) || (cx == x0 && cy == y0))
    PartyState[m] = PartyStateStand;
}

void ThinkMember(size_t m, int16_t& best, int16_t& target) {
  MoveUp(m);
  if (!Infection(m)) return;
  const int16_t threat = ThreatScan(m, best, target);
  CombatMode(m, threat, target);
  QuietSwaps(m);
  int16_t dx = 0, dy = 0;
  Destination(m, dx, dy);
  Turn(m, dx, dy);
  const int16_t d = Near(Dist(PartyX[m], PartyY[m], dx, dy));
  if (PartyCombat[m] != 1 && PartyAttackPose[m] > 0 && PartyAttackTimer[m] > PartyFireDelay[m] - 5) {
    PartyAttackPose[m] = 0;
    PartyAttackTimer[m] = 0;
  }
  Action(m, dx, dy, d, threat);
  SpendAmmunition(m);
  BlockedWalk(m, dx, dy);
  PartyConversation(static_cast<int16_t>(m));
}

// A story stage's zombie quota of -25 stands for "as many as the party is small".
void QuotaMarker(int present) {
  if (SpawnQuota.Zombies != -25) return;
  static constexpr int16_t kZombies[kPartySlots + 1] = {5, 8, 13, 16, 0};
  SpawnQuota.Zombies = kZombies[present];
  SpawnQuota.Dogs = 0;
  SpawnQuota.Infected = 0;
  SpawnQuota.Carl = 0;
}

// ---- Actions ----------------------------------------------------------------------------------

void Step(size_t s) {
  const int16_t x0 = PartyX[s], y0 = PartyY[s];
  const int16_t t = PartyStateTimer[s];
  double v = PartyState[s] == PartyStateWalk ? 4 : -2;
  if (PartyState[s] == PartyStateHit) v = t > 10 ? plat::Near(-5 * Falloff(10, 24, t)) : 2 * (t % 2) - 1;
  const double a = PartyAngle[s] * kDegToRad;
  PartyX[s] = Near(v * std::cos(a) + PartyX[s]);
  PartyY[s] = Near(v * std::sin(a) + PartyY[s]);
  MoveWithCollision(x0, y0, PartyX[s], PartyY[s], plat::kTrue, 0, 0);
  PartyStateTimer[s] = plat::S16(PartyStateTimer[s] + 1);
  if (PartyStateTimer[s] > 19) PartyStateTimer[s] = 0;
  if (PartyStateTimer[s] != 0 || PartyState[s] != PartyStateHit) return;
  PartyState[s] = PartyStateStand;
  if (PartyHealth[s] > 0) return;
  if (Joined == plat::kTrue) {
    PartyState[s] = PartyStateHit;
    PartyStateTimer[s] = 10;
  } else {
    PartyState[s] = PartyStateDying;
    PartyStateTimer[s] = 1;
  }
}

void SprayDrop(size_t s, int16_t t, int16_t kind) {
  const double a = PartyAngle[s] * kDegToRad;
  const int16_t vx = Near((25 - t) * std::cos(a) / 3), vy = Near((25 - t) * std::sin(a) / 3);
  SpawnEffect(PartyX[s], PartyY[s], 48, vx, vy, Near(5 * R() - 2), kind, 0, 0, 0);
}

void StateStep(size_t s) {
  switch (PartyState[s]) {
    case PartyStateWalk: case PartyStateBack: case PartyStateHit: Step(s); break;
    case PartyStateBusy:
      PartyStateTimer[s] = plat::S16(PartyStateTimer[s] + 1);
      if (PartyStateTimer[s] > 10) PartyStateTimer[s] = 0;
      break;
    case PartyStateDying:
      PartyStateTimer[s] = plat::S16(PartyStateTimer[s] + 1);
      if (PartyStateTimer[s] > 100) {
        PartyState[s] = PartyStateStand;
        PartyStateTimer[s] = 1;
        PartyPresent[s] = 0;
        PartyX[s] = -500;
        PartyY[s] = -500;
      }
      break;
    case PartyStateCough: {
      const int16_t t = PartyStateTimer[s];
      if (t > 5 && t < 22) {
        if (t % 2 == 0) {
          SprayDrop(s, t, 13);
          if (R() < 0.1) SprayDrop(s, t, 37);
        } else {
          SprayDrop(s, t, 2);
        }
      }
      PartyStateTimer[s] = plat::S16(t + 1);
      if (PartyStateTimer[s] > 24) PartyState[s] = PartyStateStand;
      break;
    }
    default: break;
  }
}

void FireCycle(size_t s) {
  if (PartyAttackPose[s] <= 0) return;
  const bool net = Networked();
  if (!net || PartyAttackTimer[s] < 20) PartyAttackTimer[s] = plat::S16(PartyAttackTimer[s] + 1);
  if ((PartyFireDelay[s] < 15 || !net) && PartyAttackTimer[s] > PartyFireDelay[s] - 3) PartyAttackTimer[s] = 0;
  if (PartyAttackTimer[s] != 1) return;
  // A client shows the other players' shots from the host's world states, each once; firing
  // them here as well would show every one twice.
  if (Hosting == 0 && Joined == 0) {
    FireWeapon(PartyWeapon[s], static_cast<int>(100 + s), 0, 0);
    ++PartyShots[s];
  }
  if (Dist(PlayerX, PlayerY, PartyX[s], PartyY[s]) < 300 && PartyFireSound[s] >= 0)
    PlaySound(PartyFireSound[s], SoundVolumeAt(PartyX[s], PartyY[s]), SoundPanAt(PartyX[s], PartyY[s]), 0);
}

}  // namespace

void PartyDestination(int16_t m, int16_t& x, int16_t& y) {
  if (m >= 0 && m < kPartySlots) Destination(static_cast<size_t>(m), x, y);
}

void UpdatePartyTalk() {
  if (CityMapOpen == plat::kTrue || HudSlide > 0) return;
  RoundTimer = plat::S16(RoundTimer + 1);
  if (RoundTimer > 1440) {
    RoundTimer = 0;
    if (Round < 60) Round = plat::S16(Round + 1);
  }
  if (EpisodeEndTimer > 1512) {
    // The helicopter has taken the party: no shots from the map's corner on the way.
    for (size_t m = 0; m < kPartySlots; ++m) {
      PartyX[m] = 0;
      PartyY[m] = 0;
      PartyAttackPose[m] = 0;
      PartyAttackTimer[m] = 0;
    }
    Round = 0;
    return;
  }
  int present = 0;
  for (int16_t p : PartyPresent)
    if (p == plat::kTrue) ++present;
  int16_t best = 500, target = -1;
  for (size_t m = 0; m < kPartySlots; ++m)
    if (PartyPresent[m] == plat::kTrue) ThinkMember(m, best, target);
  QuotaMarker(present);
  Round = 0;
  if (PartyTalkTimer <= 0)
    for (int16_t& t : PartyTopic)
      if (t > 0) t = 0;
}

void UpdatePartyMember() {
  UpdatePartyTalk();
  if (OpenWorld == plat::kTrue && (HudSlide > 0 || CityMapOpen == plat::kTrue)) return;
  const bool net = Networked();
  for (size_t s = 0; s < kPartySlots; ++s) {
    if (Hosting == plat::kTrue && s == 0) continue;
    if (Joined == plat::kTrue && static_cast<int>(s) == OwnSlot + 1) continue;
    if (OpenWorld == plat::kTrue && !net && PartyPresent[s] == 0) {
      // The escorted survivor is gone: the job ends with him.
      if (s == 3 && JobActive == plat::kTrue && JobIsEscort == 1) JobActive = 0;
      continue;
    }
    StateStep(s);
    FireCycle(s);
  }
}
