// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>

// ---- The NPC table: 64 slots as parallel arrays ----------------------------------------------
// In a networked game slots 0..3 stand for the players; a host spawns only into slots 0..31;
// slot 59 holds the faction escort or the held house leader; slot 63 is borrowed by the
// effects drawing. A slot is free while NpcActive is 0; a dead body keeps its slot.
constexpr int kNpcSlots = 64;
using NpcField = std::array<int16_t, kNpcSlots>;

inline NpcField NpcActive{};      // -1 in use (also while a body lies there), 0 free
inline NpcField NpcX{};           // world pixels
inline NpcField NpcY{};
inline NpcField NpcAngle{};       // facing in degrees, from +x toward +y
inline NpcField NpcHealth{};      // 0 or less: dying or dead
inline NpcField NpcKind{};        // Kind* below (the aliases never stay stored)
inline NpcField NpcState{};       // State* below
inline NpcField NpcStateTimer{};  // frames in the current state
inline NpcField NpcTarget{};      // -1 the local player, 0..63 a slot, 100 + k party slot k
inline NpcField NpcWander{};      // 0 stand, 1 roam toward target + offset, 2 turn away
inline NpcField NpcThinkTimer{};  // countdown of the target choice
inline NpcField NpcWanderDX{};    // wander offset, -100..100
inline NpcField NpcWanderDY{};
inline NpcField NpcMode{};        // wound look: 0 intact, 1 and 2 torso, 3 headless, 4 torso gone
inline NpcField NpcBurn{};        // frames of burning left
inline NpcField NpcInfection{};   // 0 healthy; counts up from 1 after a bite (humans only)
inline NpcField NpcVoiceTimer{};  // voice cooldown
inline NpcField NpcWeapon{};      // -1 none, 0..14 a weapon, 99 a building leader's item
inline NpcField NpcLegsLook{};
inline NpcField NpcTorsoLook{};
inline NpcField NpcHeadLook{};
inline std::array<std::array<int16_t, 4>, kNpcSlots> NpcAccessory{};  // 0 none

// NpcKind values. 15, 40, 41 and 43 are spawn aliases that SpawnNpc resolves.
enum : int16_t {
  KindZombie = 0,
  KindDog = 1,
  KindCivilian = 2,
  KindRebel = 3,
  KindSwat = 4,
  KindBody = 5,
  KindInfected = 6,
  KindZombie2 = 7,
  KindCarl = 8,
  KindBiter = 9,
  KindBanshee = 10,
  KindBansheeAnchor = 11,
  KindInfected2 = 12,
  KindBoss = 13,
  KindSewerDog = 15,
  KindSwatLeader = 40,
  KindRebelLeader = 41,
  KindSoldier = 43,
};

// NpcState values; 7..9 have no behaviour.
enum : int16_t {
  StateIdle = 0,
  StateWalk = 1,
  StateStagger = 2,
  StateDying = 3,
  StateCharge = 4,
  StateBite = 5,
  StateEaten = 6,
  StateShoot = 10,
  StateBurst = 11,
  StateLunge = 12,
  StateSpew = 13,
  StateLeapIn = 14,
  StateThrown = 15,
  StateLifted = 16,
};

// NpcTarget values besides the slots 0..63.
constexpr int16_t kTargetPlayer = -1;
constexpr int16_t kTargetParty = 100;  // + party slot 0..3

// The leader's item that building leaders carry in NpcWeapon.
constexpr int16_t kLeaderItem = 99;

// ---- Street population ----------------------------------------------------------------------
// The wanted street population. The mission stages copy their quota record into it in this
// order (operator[] gives the same order).
struct SpawnQuotaTable {
  int16_t Zombies = 0;   // total of the zombie side; kind-0 zombies fill what the others leave
  int16_t Dogs = 0;      // kind 1
  int16_t Humans = 0;    // total of the human pass: kinds 2, 3 and 4
  int16_t Soldiers = 0;  // kind 4, spawned as faction soldiers
  int16_t Bodies = 0;    // kind 5
  int16_t Infected = 0;  // kind 6
  int16_t Zombie2 = 0;   // kind 7
  int16_t Carl = 0;      // kind 8
  int16_t Kills = 0;     // kills needed by the stage; not used for spawning
  int16_t Biters = 0;    // kind 9 (the stage's extra quota)
  int16_t Banshees = 0;  // banshee pairs (kind 10 with a kind-11 anchor)

  static constexpr int kEntries = 11;
  int16_t& operator[](int i) {
    int16_t* e[kEntries] = {&Zombies, &Dogs,    &Humans, &Soldiers, &Bodies,  &Infected,
                            &Zombie2, &Carl,    &Kills,  &Biters,   &Banshees};
    return *e[i < 0 ? 0 : (i >= kEntries ? kEntries - 1 : i)];
  }
};
inline SpawnQuotaTable SpawnQuota;

// ---- Street events ---------------------------------------------------------------------------
// Frames until the next run of the ambient events (the world rules count it up).
inline int16_t AmbientTimer = 0;
inline int16_t& AmbientCounter = AmbientTimer;
// While above 0 no new delivery starts.
inline int16_t DeliveryTimer = 0;
// The door breach under way (0 none) and its entrance cell.
inline int16_t BreachTimer = 0;
inline int16_t& DoorBreachTimer = BreachTimer;
inline int16_t BreachX = 0;
inline int16_t BreachY = 0;
// The four points around the player where the party members stand while he stops.
inline std::array<int16_t, 4> FormationX{};
inline std::array<int16_t, 4> FormationY{};

// ---- Shared beats ----------------------------------------------------------------------------
// 5 while the red crystal acts or a banshee screams: the floor tiles jitter.
inline int16_t FloorWobble = 0;
// The shared animation counter 0..49, advanced once per game frame by the NPC update.
inline int16_t AnimTick = 0;

// ---- Special kinds and the boss --------------------------------------------------------------
// The variant 0..7 of the one boss.
inline int16_t BossKind = 0;
// Frames left of the ghost vision, and the request for one full-screen flash.
inline int16_t GhostTimer = 0;
inline int16_t GhostFlash = 0;
// The wandering direction 0..50 of each of the tentacled boss's five tentacles; kept from one
// such boss to the next.
inline std::array<float, 5> BossTentaclePhase{};

// -1 while the terminal's "disturbed" program marks the zombies' heads.
inline int16_t DisturbedMode = 0;

// ---- Combat ----------------------------------------------------------------------------------
// The weapon of the shot being resolved (the network kill message reads it).
inline int16_t ShotWeapon = 0;
// Shots of each network player slot 0..3 (the host is 0) since the program started: the own
// player's and the replays of the others'. Scripted runs compare them between the machines.
inline std::array<int32_t, 4> PlayerSlotShots{};
// Per network player 0..3: the weapon of the last hit on that player and its attacker code - 100
// (the killer's slot 0..3 when a player fired, negative otherwise).
inline std::array<int16_t, 4> LastHitWeapon{};
inline std::array<int16_t, 4> LastHitBy{};
// Deaths counted toward the next courage raise of the party.
inline int16_t CourageKillCount = 0;
// The flashlight's trail behind the mouse cursor, newest first, in view coordinates.
constexpr int kLightTrail = 5;
inline std::array<int16_t, kLightTrail> LightHistoryX{};
inline std::array<int16_t, kLightTrail> LightHistoryY{};
