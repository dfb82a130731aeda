// The state exchange of a network game: each client reports its own player, the host answers
// with the world (the players, the first 32 NPC slots, the markers), and broadcasts the players'
// looks. Shots travel as marks, so every player sees another's shot once.
#include <string>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/missions.h"
#include "world/state.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

int16_t Degrees(int16_t a) { return static_cast<int16_t>(plat::Mod(a, 360)); }

bool LooksInRange(const LooksWire& l) {
  if (!In(l.legs, 0, 9) || !In(l.torso, -1, 31) || !In(l.head, -1, 7)) return false;
  for (int16_t a : l.accessory)
    if (!In(a, 0, 44)) return false;
  return true;
}

// The timer byte of a live NPC entry: a state timer the NPC rules could hold (values from 200 on
// ask for another kind, which is not taken). The host's bodies count on to 251, so a dying NPC
// arrives with any value below 200; the client holds it at its own cap (ClientTimer).
bool TimerFits(int16_t kind, int16_t state, int16_t t) {
  if (t >= 200) return true;
  if (t < 0) return false;
  if (state == StateWalk) return t <= (IsHumanSide(kind) || kind == KindInfected2 ? 19 : 39);
  return true;
}

// A client releases no body itself: its timers wait at 150 for the host, as its NPC rules keep them.
constexpr int16_t kClientTimerCap = 150;
int16_t ClientTimer(int16_t t) { return t > kClientTimerCap ? kClientTimerCap : t; }

bool WorldStateFits(const WorldStateRecord& r) {
  for (const WorldStatePlayer& p : r.players) {
    if (!In(p.weapon, -1, 22)) return false;
    if (!In(p.pose, 0, 5) && p.pose != 13) return false;
    if (!In(p.angle, 0, 360)) return false;
  }
  // The host keeps one live boss at a time (a second may come while the first one dies).
  int bosses = 0;
  for (int i = 0; i < 32; ++i) {
    const WorldStateNpc& n = r.npcs[static_cast<size_t>(i)];
    if (n.x == 0 && n.y == 0) continue;
    if (n.kind == KindBoss && n.state != StateDying && ++bosses > 1) return false;
    // A live NPC stands on the map (a cell byte of 255 would put it left of or above it).
    if (!In(n.x, 0, 16383) || !In(n.y, 0, 16383)) return false;
    if (!In(n.kind, 0, 13)) return false;
    if (!In(n.state, 0, 16) || In(n.state, 7, 9)) return false;
    if (!In(n.angle, 0, 360)) return false;
    if (In(n.burnMode, 90, 99) && n.burnMode - 90 > 4) return false;
    const bool proxy = NetGame == plat::kTrue && i < 4;
    if (proxy && n.kind != KindCivilian) return false;
    if (!proxy && !TimerFits(n.kind, n.state, n.timer)) return false;
  }
  for (const WorldStateMarker& m : r.markers)
    if (!(m.carrier == -1 || In(m.carrier, 0, 63)) || !In(m.state, 0, 2)) return false;
  return true;
}

// A player entry into party slot j (the host is slot 0): the weapon put into its hands when it
// changed, and its shot replayed when the record shows one just leaving.
void ApplyPlayer(int j, const WorldStatePlayer& p) {
  const size_t s = static_cast<size_t>(j);
  PartyX[s] = p.x;
  PartyY[s] = p.y;
  PartyStateTimer[s] = p.poseTimer;
  PartyState[s] = p.pose;
  PartyAttackPose[s] = p.attackPose;
  PartyMode[s] = p.attackTimer;
  if (p.weapon != PartyWeapon[s]) EquipWeapon(p.weapon, static_cast<int16_t>(j + 1), 0);
  PartyWeapon[s] = p.weapon;
  PartyAngle[s] = p.angle;
  if (PartyAttackPose[s] != PartyWeapon[s] + 1 || PartyMode[s] != 0) return;
  if (j == 0) {
    FireWeapon(PartyWeapon[s], 100, 0, 0);
  } else if (j != OwnSlot + 1) {
    PlaySound(PartyFireSound[s], 0, 0, 0);
    FireWeapon(PartyWeapon[s], 100 + j, 0, 0);
  }
}

void ApplyNpc(int i, const WorldStateNpc& n) {
  const size_t s = static_cast<size_t>(i);
  const int16_t before = NpcKind[s], x0 = NpcX[s], y0 = NpcY[s];
  NpcX[s] = n.x;
  NpcY[s] = n.y;
  if (NpcActive[s] == plat::kTrue && n.x == 0 && n.y == 0) {
    // The host no longer has the slot: a bursting or exploding kind goes off where it was seen.
    if (before == KindCarl) {
      NpcX[s] = x0;
      NpcY[s] = y0;
      ExplodeActor(static_cast<int16_t>(i));
      NpcX[s] = NpcY[s] = 0;
      NpcActive[s] = 0;
    }
    if (before == KindBoss) {
      DetonateExplosive(x0, y0, -1, 0);
      NpcActive[s] = 0;
    }
  }
  const bool live = n.x != 0 && n.y != 0;
  // In a shared-slots game the players' stand-ins carry their health in the timer byte. A freed
  // entry's timer and burn-or-mode bytes are not checked, and not taken: the slot keeps what it
  // had until a live entry brings its own (a live entry's may be a request the slot ignores).
  const bool proxy = NetGame == plat::kTrue && i < 4;
  if (live && !proxy && n.timer >= 0 && n.timer < 200) NpcStateTimer[s] = ClientTimer(n.timer);
  NpcState[s] = n.state;
  if (n.state == 0) NpcWander[s] = 0;
  else if (n.state > 0) NpcWander[s] = 1;
  NpcThinkTimer[s] = 100;
  NpcAngle[s] = n.angle;
  if (live && n.burnMode >= 100) NpcBurn[s] = plat::S16(5 * n.burnMode - 500);
  else if (live && n.burnMode >= 90) NpcMode[s] = static_cast<int16_t>(n.burnMode - 90);
  if (NpcKind[s] == KindInfected) NpcHeadLook[s] = 1;
  NpcKind[s] = n.kind;
  if (live && NpcTorsoLook[s] == 0 && NpcLegsLook[s] == 0 && NpcHeadLook[s] == 0)
    SpawnNpc(n.x, n.y, n.kind, static_cast<int16_t>(i + 1), 0);
  if (!live) {
    if (NpcActive[s] == plat::kTrue) OnZombieKilled(static_cast<int16_t>(i));
    NpcActive[s] = 0;
  } else {
    if (n.kind != before && n.kind != KindInfected) SpawnNpc(n.x, n.y, n.kind, static_cast<int16_t>(i + 1), 0);
    NpcActive[s] = plat::kTrue;
    // A dying boss has no health left, as on the host: the next one may be rebuilt beside it.
    if (n.kind == KindBoss && n.state == StateDying) NpcHealth[s] = 0;
  }
}

}  // namespace

void SendPlayerState() {
  PlayerStateRecord r;
  const bool respawning = RespawnTimer > 0;
  r.x = respawning ? static_cast<int16_t>(PlayerX & 63) : PlayerX;
  r.y = respawning ? static_cast<int16_t>(PlayerY & 63) : PlayerY;
  r.poseTimer = PlayerPoseTimer;
  r.pose = respawning ? int16_t{99} : PlayerPose;
  r.attackPose = PlayerAttackPose;
  r.shots = PendingShots > 0 ? PendingShots : int16_t{0};
  PendingShots = 0;
  r.weapon = PlayerWeapon;
  r.slot = static_cast<uint8_t>(OwnSlot);
  r.angle = Degrees(PlayerAngle);
  if (NetClient) NetClient->Send(0, EncodePlayerState(r), false);
  AwaitingWorldState = plat::kTrue;
}

void ReceivePlayerState(int16_t c, const PlayerStateRecord& r) {
  if (c < 0 || c > 2) return;
  ClientSilence[static_cast<size_t>(c)] = 0;
  const int p = c + 1;
  const size_t s = static_cast<size_t>(p);
  PartyX[s] = r.x;
  PartyY[s] = r.y;
  PartyStateTimer[s] = r.poseTimer;
  PartyState[s] = r.pose;
  if (PartyState[s] == 99) {
    NpcHealth[s] = 100;
    PartyState[s] = 0;
    NpcState[s] = 0;
    NpcBurn[s] = 0;
    NpcX[s] = PartyX[s];
    NpcY[s] = PartyY[s];
  }
  NpcState[s] = 0;
  if (r.attackPose != PartyAttackPose[s]) PartyMode[s] = 0;
  PartyAttackPose[s] = r.attackPose;
  if (r.weapon != PartyWeapon[s]) {
    PartyWeapon[s] = r.weapon;
    EquipWeapon(r.weapon, static_cast<int16_t>(p + 1), 0);
  }
  PartyAngle[s] = r.angle;
  if (r.shots > 0) {
    PartyAttackPose[s] = PartyGunPose[s];
    PartyMode[s] = 2;
    for (int k = 0; k < r.shots; ++k) FireWeapon(PartyWeapon[s], 100 + p, 0, 0);
    for (int to = 1; to <= 3; ++to) StatePending[s][static_cast<size_t>(to)] = plat::kTrue;
  }
  SendWorldState(ClientPlayerId[static_cast<size_t>(c)], static_cast<int16_t>(p));
}

void SendWorldState(int32_t playerId, int16_t recipient) {
  if (recipient < 1 || recipient > 3) return;
  const size_t to = static_cast<size_t>(recipient);
  WorldStateRecord r;
  WorldStatePlayer& h = r.players[0];
  const bool respawning = RespawnTimer > 0;
  h.x = respawning ? int16_t{0} : PlayerX;
  h.y = respawning ? int16_t{0} : PlayerY;
  h.poseTimer = PlayerPoseTimer;
  h.pose = PlayerPose;
  h.attackPose = PlayerAttackPose;
  h.attackTimer = PlayerAttackTimer;
  if (StatePending[0][to] != 0) {
    h.attackTimer = 0;
    StatePending[0][to] = 0;
  }
  h.weapon = PlayerWeapon;
  h.angle = Degrees(PlayerAngle);
  for (size_t j = 1; j < 4; ++j) {
    WorldStatePlayer& p = r.players[j];
    p.x = PartyX[j];
    p.y = PartyY[j];
    p.poseTimer = PartyStateTimer[j];
    p.pose = PartyState[j];
    p.attackPose = PartyAttackPose[j];
    p.attackTimer = PartyMode[j];
    if (j != to && StatePending[j][to] != 0) {
      p.attackTimer = 0;
      StatePending[j][to] = 0;
    }
    p.weapon = PartyWeapon[j];
    p.angle = Degrees(PartyAngle[j]);
  }
  for (size_t i = 0; i < 32; ++i) {
    WorldStateNpc& n = r.npcs[i];
    if (NpcActive[i] != 0) {
      n.x = NpcX[i];
      n.y = NpcY[i];
    }
    if (NetGame == plat::kTrue && i < 4) {
      if (NpcHealth[i] < 0) NpcHealth[i] = 0;
      n.timer = NpcHealth[i];
    } else {
      n.timer = NpcStateTimer[i];
    }
    n.state = NpcState[i];
    n.angle = Degrees(NpcAngle[i]);
    if (NpcBurn[i] > 400) NpcBurn[i] = 400;
    n.burnMode = BurnModeByte(NpcBurn[i], NpcMode[i]);
    n.kind = NpcKind[i];
  }
  for (size_t k = 0; k < static_cast<size_t>(kNetMarkers); ++k)
    r.markers[k] = WorldStateMarker{NetMarkerCarrier[k] < 0 ? int16_t{-1} : NetMarkerCarrier[k], NetMarkerState[k],
                                    NetMarkerX[k], NetMarkerY[k]};
  if (NetServer) NetServer->Send(static_cast<uint32_t>(playerId), EncodeWorldState(r), false);
}

void ReceiveWorldState(const WorldStateRecord& r) {
  if (!WorldStateFits(r)) {
    // The exchange goes on: the next report brings the next world state. Without it the client
    // would wait for the silence rules, which the host's other messages keep from ever running.
    CountNetDrop(NetDrop::Range);
    SendPlayerState();
    return;
  }
  AwaitingWorldState = 0;
  for (int j = 0; j < 4; ++j) ApplyPlayer(j, r.players[static_cast<size_t>(j)]);
  for (int i = 0; i < 32; ++i) {
    ApplyNpc(i, r.npcs[static_cast<size_t>(i)]);
    if (NetGame != plat::kTrue || i > 3) continue;
    if (i == OwnSlot + 1) {
      const int16_t health = r.npcs[static_cast<size_t>(i)].timer;
      if (health < PlayerHealth) HealthFlash = 29;
      PlayerHealth = health;
    }
    if (PlayerHealth < 1 && PlayerPose != 3 && PlayerPose != 5) {
      PlayerPose = 3;
      ClientSend("d" + std::to_string(OwnSlot + 1), NetCommand);
    }
  }
  for (size_t k = 0; k < static_cast<size_t>(kNetMarkers); ++k) {
    const WorldStateMarker& m = r.markers[k];
    NetMarkerCarrier[k] = m.carrier;
    NetMarkerState[k] = m.state;
    NetMarkerX[k] = m.x;
    NetMarkerY[k] = m.y;
  }
  SendPlayerState();
}

void SendPlayerLooks() {
  PartyAccessory[0] = PlayerAccessory;
  PlayerLooksRecord r;
  r.host = LooksWire{PlayerLegsLook, PlayerTorsoLook, PlayerHeadLook, PlayerAccessory};
  for (size_t c = 0; c < 3; ++c) {
    r.clients[c] = LooksWire{PartyLegsLook[c + 1], PartyTorsoLook[c + 1], PartyHeadLook[c + 1], PartyAccessory[c + 1]};
    r.slotFree[c] = ClientPlayerId[c] == 0;
  }
  if (NetServer) NetServer->Send(0, EncodePlayerLooks(r), true);
}

void ReceivePlayerLooks(const PlayerLooksRecord& r) {
  bool fits = LooksInRange(r.host);
  for (const LooksWire& l : r.clients) fits = fits && LooksInRange(l);
  if (!fits) {
    CountNetDrop(NetDrop::Range);
    return;
  }
  auto take = [](size_t slot, const LooksWire& l) {
    PartyLegsLook[slot] = l.legs;
    PartyTorsoLook[slot] = l.torso;
    PartyHeadLook[slot] = l.head;
    PartyAccessory[slot] = l.accessory;
  };
  take(0, r.host);
  for (size_t c = 0; c < 3; ++c) take(c + 1, r.clients[c]);
}
