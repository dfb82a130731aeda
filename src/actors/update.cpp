// The per-frame NPC update: the pauses and bookkeeping around the state machine, the common
// steps every active slot goes through, the state dispatch and the end steps.
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/npc_frame.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/sound.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/collision.h"
#include "world/state.h"

using plat::Floor;
using plat::N16;
using plat::Near;
using plat::Rnd;
using plat::S16;

namespace {

// Real sound numbers here start at 6, so -1 cannot clash with one.
constexpr int16_t kNoVoice = -1;

// The voice an NPC may speak now, drawn by kind; kNoVoice for the silent kinds.
int16_t DrawVoice(int s) {
  switch (NpcKind[s]) {
    case KindZombie:
    case KindZombie2: return static_cast<int16_t>(6 + Floor(Rnd() * 8));
    case KindDog:
      if (NpcTorsoLook[s] == 1) return kNoVoice;
      return static_cast<int16_t>(14 + Floor(2 * Rnd()));
    case KindSwat: {
      // Draws 24 to 28, but 28 stands for silence. With the 60% roll on top, a soldier without the
      // leader item speaks on about 32% of the tries (0.8 * 0.4).
      int16_t v = static_cast<int16_t>(24 + Floor(Rnd() * 5));
      float quiet = Rnd();
      if (v == 28 || NpcWeapon[s] == kLeaderItem || quiet < 0.6f) return kNoVoice;
      return v;
    }
    case KindInfected:
    case KindInfected2: {
      // Gives 60, 61 or 62, with 62 slightly rarer because the range ends at 2.9. A female look
      // replaces the draw with 67.
      int16_t v = static_cast<int16_t>(60 + Floor(Rnd() * 2.9));
      if (IsFemaleLook(NpcTorsoLook[s]) == -1) v = 67;
      return v;
    }
    case KindCarl: return static_cast<int16_t>(70 + Floor(Rnd() * 1.9));
    default: return kNoVoice;
  }
}

bool Playing(int16_t sound) {
  // The loaded flag is tested first so that the status of a missing buffer is not queried.
  return SoundLoaded[sound] != 0 && plat::SoundStatus(SoundBuffer[sound]) != 0;
}

void Voice(int s) {
  if (NpcVoiceTimer[s] > 0) {
    // The infected count down twice as fast, so a cooldown of 100 to 200 lasts them 50 to 100
    // frames.
    int16_t step = (NpcKind[s] == KindInfected || NpcKind[s] == KindInfected2) ? 2 : 1;
    NpcVoiceTimer[s] = S16(NpcVoiceTimer[s] - step);
    return;
  }
  int16_t voice = DrawVoice(s);
  if (voice == kNoVoice || Playing(voice)) return;
  // Returns before the cooldown is set, so an NPC out of earshot tries again on the next frame.
  if (Near(Dist(NpcX[s], NpcY[s], PlayerX, PlayerY)) >= 500) return;
  int32_t cooldown = Near(Rnd() * 100 + 100);
  if (NpcKind[s] == KindSwat) cooldown += 100;
  NpcVoiceTimer[s] = S16(cooldown);
  PlaySound(voice, SoundVolumeAt(NpcX[s], NpcY[s]), SoundPanAt(NpcX[s], NpcY[s]), 0);
}

void InfectionTick(int s) {
  if (!IsHumanSide(NpcKind[s]) || NpcInfection[s] <= 0) return;
  NpcInfection[s] = S16(NpcInfection[s] + 1);
  float r = Rnd();
  // Nothing happens up to a count of 400; after that the chance per frame grows by 0.1% with each
  // count. At 900 it is 50%, but since the roll repeats each frame, about half have turned by 440.
  if (r * 1000 + 400 < NpcInfection[s]) InfectNpc(static_cast<int16_t>(s));
}

void TargetPoint(NpcFrame& f) {
  const int s = f.s;
  const int16_t target = TargetOf(s);
  // The player's position is the fallback when no branch below replaces it.
  f.tx = PlayerX;
  f.ty = PlayerY;
  if (target >= 0 && target < kNpcSlots) {
    // A human drops a dying target at once instead of waiting for the next choice in
    // ChooseNpcTargets. Other kinds stay on the body.
    if (IsHumanSide(NpcKind[s]) && NpcState[target] == StateDying) {
      NpcTarget[s] = kTargetPlayer;
    } else {
      f.tx = NpcX[target];
      f.ty = NpcY[target];
    }
  } else if (target >= kTargetParty) {
    f.tx = PartyX[target - kTargetParty];
    f.ty = PartyY[target - kTargetParty];
  }
  // Written last, so the flare overrides the chosen target for these kinds on each frame it burns.
  // ChooseTarget sets a regular target again afterwards.
  if (FlareTime > 0) {
    const int16_t k = NpcKind[s];
    if (k == KindZombie || k == KindDog || k == KindInfected || k == KindZombie2 || k == KindCarl) {
      f.tx = FlareX;
      f.ty = FlareY;
      NpcTarget[s] = static_cast<int16_t>(63 - s);
    }
  }
}

// The boss keeps out of buildings and jumps ahead of a player who has lost it.
void BossRelocation(int s) {
  // Inside an area above 1 the boss is parked at the map corner, except for kinds 1 and 3.
  if (CurrentArea > 1 && BossKind != 1 && BossKind != 3) {
    NpcX[s] = 0;
    NpcY[s] = 0;
    return;
  }
  if (Dist(NpcX[s], NpcY[s], PlayerX, PlayerY) <= 400) return;
  // A relocation needs the boss to be more than 400 pixels away and a wall on the line to the
  // player; 0 means blocked.
  if (TraceShot(NpcX[s], NpcY[s], PlayerX, PlayerY, -1, 0, 0) != 0) return;
  const double a = PlayerAngle * kDegToRad;
  const int32_t px = Near(PlayerX + 400 * std::cos(a));
  const int32_t py = Near(PlayerY + 400 * std::sin(a));
  // Keeps the point off the outermost cells and within the 16-bit range, which the casts below
  // depend on.
  if (!(px > 64 && px < 16256 && py > 64 && py < 16256)) return;
  // The new place must lie in clear view of the player, and its cell must be empty in both object
  // layers.
  if (TraceShot(PlayerX, PlayerY, static_cast<int16_t>(px), static_cast<int16_t>(py), -1, 0, 0) != -1) return;
  const int cx = px / 64, cy = py / 64;
  if (CellObject(cx, cy, 0) != -1 || CellObject(cx, cy, 1) != -1) return;
  // Centres the boss in the cell: px = 1000 is cell 15, giving 992.
  NpcX[s] = static_cast<int16_t>(cx * 64 + 32);
  NpcY[s] = static_cast<int16_t>(cy * 64 + 32);
}

// A step straight away from the player, corrected against the walls.
void StepAwayFromPlayer(NpcFrame& f, double pixels) {
  const int s = f.s;
  const double a = GetAngle(PlayerX, PlayerY, NpcX[s], NpcY[s]);
  NpcX[s] = N16(NpcX[s] + pixels * std::cos(a));
  NpcY[s] = N16(NpcY[s] - pixels * std::sin(a));
  MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], 0, 0, 0);
}

void Burning(int s) {
  NpcBurn[s] = S16(NpcBurn[s] - 1);
  if (NpcState[s] == StateIdle) NpcState[s] = StateWalk;
  if (NpcState[s] == StateWalk || NpcState[s] == StateCharge) {
    // The wanted heading sweeps as the burn count falls, at a rate set by the slot: slot 5 has
    // factor 1 and drifts 1 degree a frame, while slot 7 has factor 0 and steers to 0. The facing
    // follows in steps of 15 degrees, so burning NPCs run about in different directions.
    const int32_t h = plat::Mod(NpcBurn[s] * ((3 * s) % 7), 360);
    if (NpcAngle[s] > h + 15) NpcAngle[s] = S16(NpcAngle[s] - 15);
    if (NpcAngle[s] < h - 15) NpcAngle[s] = S16(NpcAngle[s] + 15);
  }
}

void Anchor(int s) {
  if (NpcBurn[s] > 0) NpcHealth[s] = 0;
  if (NpcHealth[s] <= 0) NpcState[s] = StateDying;
  if (NpcState[s] == StateDying) {
    // At 11 or more StepDying makes no slide, so the anchor dies where it stands.
    if (NpcStateTimer[s] < 11) NpcStateTimer[s] = 11;
  } else {
    // Undoes a StateWalk that ChooseNpcTargets may have set this frame, which keeps the anchor in
    // place.
    NpcState[s] = StateIdle;
  }
}

int16_t Twice(int16_t v) { return S16(2 * static_cast<int32_t>(v)); }

void Rams(int s, float distPlayer) {
  if (PlayerRiding != -1 || !(WeaponsOwned[8] == -1 || OpenWorld != -1)) return;
  if (NpcState[s] != StateStagger && NpcState[s] != StateDying && distPlayer < 45) {
    // The damage is twice the current health, so it scales with the NPC. Those already staggering
    // or dying are left out, or the ram would hit them again on each frame of contact.
    if (Rnd() < 0.99f) DamageActor(static_cast<int16_t>(s), Twice(NpcHealth[s]), 0, 0, -1, 0, 0);
  }
  if (Hosting != -1) return;
  for (int k = 1; k <= 3; ++k) {
    // A ram can empty the slot, so this is checked again before each party member. The source is
    // given as 100 + k here and as 0 for the local player.
    if (NpcActive[s] == 0) break;
    if (NpcState[s] != StateStagger && NpcState[s] != StateDying &&
        Dist(NpcX[s], NpcY[s], PartyX[k], PartyY[k]) < 45) {
      DamageActor(static_cast<int16_t>(s), Twice(NpcHealth[s]), 0, static_cast<int16_t>(100 + k), -1, 0, 0);
    }
  }
}

void PowerUps(int s, float distPlayer) {
  if (ArcadeMode != -1 || PowerUpTimer <= 0) return;
  // Renewed on each frame in range, so the burn runs down only once the NPC is more than about 125
  // pixels away.
  if (PowerUpKind == 5 && distPlayer < 125) NpcBurn[s] = 100;
  if (PowerUpKind == 7 && distPlayer < 50 && NpcState[s] != StateStagger && NpcState[s] != StateDying) {
    DamageActor(static_cast<int16_t>(s), Twice(NpcHealth[s]), 0, 0, -1, 0, 0);
  }
}

void BurntHuman(int s) {
  const int16_t k = NpcKind[s];
  const bool human = IsHumanSide(k) || k == KindInfected || k == KindInfected2;
  // Head look 7 marks the charred, and testing for it makes the change of looks happen once.
  if (NpcBurn[s] > 0 && human && NpcHealth[s] < 50 && NpcHeadLook[s] != 7) {
    NpcHeadLook[s] = 7;
    NpcAccessory[s] = {0, 0, 0, 0};
    if (IsFemaleLook(NpcTorsoLook[s]) != -1) NpcTorsoLook[s] = -1;
  }
  // The mark outlasts the fire, so a charred NPC goes on losing 1 health on about one frame in
  // ten: from 49 that is around 490 frames.
  if (NpcHeadLook[s] == 7 && NpcState[s] != StateDying) {
    if (Rnd() < 0.1f) {
      NpcHealth[s] = S16(NpcHealth[s] - 1);
      SpawnEffect(NpcX[s], NpcY[s], 48, 0, 0, 3, EffectSmoke, 0, 0, 0);
    }
    if (NpcHealth[s] <= 0) {
      NpcState[s] = StateDying;
      NpcStateTimer[s] = 15;
      // Below the -35 that StepDying asks for, so a charred infected does not rise again.
      NpcHealth[s] = -40;
    }
  }
}

// Neighbours at odd slot distances up to 5 push each other apart.
void Separate(NpcFrame& f) {
  const int s = f.s;
  // Offsets run -5, -3, -1, 1, 3, 5, so j never equals s.
  for (int j = s - 5; j <= s + 5; j += 2) {
    if (j < 0 || j >= kNpcSlots || NpcActive[j] == 0) continue;
    if (std::abs(NpcX[s] - NpcX[j]) >= 12 || std::abs(NpcY[s] - NpcY[j]) >= 12) continue;
    // Moves the frame's starting point here, so that the collision test covers the push alone.
    // Later steps in the frame also measure from this point.
    f.ox = NpcX[s];
    f.oy = NpcY[s];
    // A gap of 4 pixels or less on an axis gives no push on that axis. With x at 100 and 108 this
    // NPC goes to 95.
    if (NpcX[s] < NpcX[j] - 4) NpcX[s] = S16(NpcX[s] - 5);
    else if (NpcX[s] > NpcX[j] + 4) NpcX[s] = S16(NpcX[s] + 5);
    if (NpcY[s] < NpcY[j] - 4) NpcY[s] = S16(NpcY[s] - 5);
    else if (NpcY[s] > NpcY[j] + 4) NpcY[s] = S16(NpcY[s] + 5);
    if (NpcX[s] != f.ox || NpcY[s] != f.oy) MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], 0, 0, 0);
  }
}

void Dispatch(NpcFrame& f) {
  // The state is read once, so a state set inside a handler runs its own handler on the next
  // frame.
  switch (NpcState[f.s]) {
    case StateIdle: StepIdle(f); break;
    case StateWalk: StepWalk(f); break;
    case StateStagger: StepStagger(f); break;
    case StateLeapIn: StepLeapIn(f); break;
    case StateCharge: StepCharge(f); break;
    case StateBite: StepBite(f); break;
    case StateEaten: StepEaten(f); break;
    case StateShoot: StepShoot(f); break;
    case StateBurst: StepBurst(f); break;
    case StateLunge: StepLunge(f); break;
    case StateSpew: StepSpew(f); break;
    case StateDying: StepDying(f); break;
    case StateThrown: StepThrown(f); break;
    case StateLifted: StepLifted(f); break;
    default: break;
  }
}

void SewerEdge(NpcFrame& f) {
  const int s = f.s;
  if (MapStyle != MapStyleSewers || NpcX[s] == f.ox || NpcY[s] == f.oy) return;
  const int cx = CellOf(NpcX[s]), cy = CellOf(NpcY[s]);
  if (!CellOnGrid(cx, cy) || Ground(cx, cy, 0) != 0) return;
  // The step onto ground 0 is taken back. If the earlier position was on ground 0 as well, there
  // is nothing to return to and the slot is freed, though not on a joined client.
  NpcX[s] = f.ox;
  NpcY[s] = f.oy;
  const int bx = CellOf(f.ox), by = CellOf(f.oy);
  if (CellOnGrid(bx, by) && Ground(bx, by, 0) == 0 && Joined != -1) NpcActive[s] = 0;
}

}  // namespace

void UpdateNpcs() {
  // The house menu stops NPCs in all modes. The city map does not stop them for a host, and the
  // HUD slide stops them only outside a network game, where others would be held up.
  if (HouseMenuOpen == -1) return;
  if (CityMapOpen == -1 && Hosting != -1) return;
  if (HudSlide > 0 && Hosting != -1 && Joined != -1) return;
  if (NetGame == -1) SyncPlayerProxies();
  FloorWobble = RedCrystalTimer > 0 ? 5 : 0;
  AnimTick = static_cast<int16_t>(AnimTick + 1 > 49 ? 0 : AnimTick + 1);
  ChooseNpcTargets();
  if (FlareTime > 0) --FlareTime;
  // A count above 0 switches on slow motion at the end of the loop. Fatigue takes precedence over
  // power-up 6.
  int32_t m = 0;
  if (ArcadeMode == -1 && PowerUpKind == 6 && PowerUpTimer > 0) m = PowerUpTimer;
  if (OpenWorld == -1 && Fatigue > 19000) m = AnimTick;

  // In a network game slots 0 to 3 are not stepped here.
  for (int s = NetGame == -1 ? 4 : 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] != -1) continue;
    NpcFrame f;
    f.s = s;
    InfectionTick(s);
    TargetPoint(f);
    // Comes before f.ox and f.oy are saved, so the jump is not taken for a step through walls and
    // corrected back.
    if (NpcKind[s] == KindBoss) BossRelocation(s);
    f.ox = NpcX[s];
    f.oy = NpcY[s];
    float dp = Dist(NpcX[s], NpcY[s], PlayerX, PlayerY);
    // In arcade rounds 9, 19, 29 and so on, NPCs within 150 pixels are pushed back 3 pixels a
    // frame.
    if (ArcadeMode == -1 && Round % 10 == 9 && dp < 150) StepAwayFromPlayer(f, 3);
    {
      const int16_t target = TargetOf(s);
      dp = Dist(NpcX[s], NpcY[s], PlayerX, PlayerY);
      if (!IsHumanSide(NpcKind[s]) && (target == kTargetPlayer || target >= kTargetParty) &&
          NpcState[s] != StateBite && PlayerPose == 3 && PlayerPoseTimer > 10 && dp < 25) {
        StepAwayFromPlayer(f, 10);
      }
    }
    if (NpcBurn[s] > 0) Burning(s);
    if (NpcState[s] != StateDying && NpcState[s] != StateEaten) Voice(s);
    if (NpcKind[s] == KindBansheeAnchor) Anchor(s);
    // Measured again because the steps away above may have moved the NPC.
    dp = Dist(NpcX[s], NpcY[s], PlayerX, PlayerY);
    Rams(s, dp);
    // Rams may have emptied the slot, so this is checked before more damage is dealt.
    if (NpcActive[s] != 0) PowerUps(s, Dist(NpcX[s], NpcY[s], PlayerX, PlayerY));
    BurntHuman(s);
    // The state test keeps an NPC already lifted from having its timer restarted. Set before
    // Dispatch, the lift begins in this same frame.
    if (RedCrystalTimer > 0 && (NpcKind[s] == KindZombie || NpcKind[s] == KindZombie2) &&
        (NpcState[s] == StateIdle || NpcState[s] == StateWalk || NpcState[s] == StateCharge) &&
        Dist(NpcX[s], NpcY[s], PlayerX, PlayerY) < 140) {
      NpcState[s] = StateLifted;
      NpcStateTimer[s] = 1;
    }
    Separate(f);
    Dispatch(f);

    // Keeps a quarter of the movement, so a step from 100 to 112 ends at 103, and takes the
    // timer's count back unless m is a multiple of 4. Animation and movement thus slow down
    // together.
    if (m > 0) {
      if (NpcX[s] != f.ox || NpcY[s] != f.oy) {
        NpcX[s] = N16(f.ox + (NpcX[s] - f.ox) / 4.0);
        NpcY[s] = N16(f.oy + (NpcY[s] - f.oy) / 4.0);
      }
      if (NpcStateTimer[s] > 1 && m % 4 != 0) NpcStateTimer[s] = S16(NpcStateTimer[s] - 1);
    }
    SewerEdge(f);
    // Stops a client's timers short of the 250 at which StepDying books the kill, so that is left
    // to the host.
    if (Joined == -1 && NpcStateTimer[s] > 150) NpcStateTimer[s] = 150;
  }
}
