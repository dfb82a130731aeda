// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>

// ---- The effect pool ---------------------------------------------------------------------
// Nine parallel tables of a fixed 513 slots; slots 0..EffectUpper are in use. A slot is live
// while its life is above 0. The pool grows by ++EffectUpper (and fills the new slot) and
// shrinks by --EffectUpper: nothing ever reallocates, so an index taken before a spawn stays
// valid after it, but every loop over the pool takes its bound once and indexes by number.
// An empty pool is the single slot 0 with life 0.
constexpr int kEffectSlots = 513;
constexpr int16_t kEffectTop = kEffectSlots - 1;
using EffectField = std::array<int16_t, kEffectSlots>;

inline EffectField EffectLife{};
inline EffectField EffectX{};
inline EffectField EffectY{};
inline EffectField EffectHeight{};
inline EffectField EffectVX{};
inline EffectField EffectVY{};
inline EffectField EffectP6{};  // vertical speed
inline EffectField EffectKind{};
inline EffectField EffectP9{};  // per kind: owner, item, marker, variant
// Index of the last slot in use, 0..512.
inline int16_t EffectUpper = 0;
// -1 once a spawn had to grow the pool in this frame: later spawns append until the next update.
inline int16_t EffectPoolFull = 0;
// Live slots the last update visited.
inline int16_t EffectCount = 0;

// The thrown lure light that draws the undead, its frames left and its position.
inline int16_t FlareTime = 0;
inline int16_t FlareX = 0;
inline int16_t FlareY = 0;
// The effect kind that follows the player (131 while a script's follow verb holds), 0 none.
inline int16_t FollowEffectKind = 0;
// 666 while a script has called the truck boss; the follower sets 1, others 0.
inline int16_t TruckMode = 0;
// Walk-cycle step of the follower: 0 standing, 1..19 walking.
inline int16_t FollowStep = 0;
// Per network marker 0..7: a counter 1..10 advanced each frame of a network game; the post
// fires at 5.
inline std::array<int16_t, 8> NetMarkerFrame{};

// EffectKind values. Kinds 10, 11, 26 and 54..80 are never spawned.
enum : int16_t {
  EffectBloodSplash = 0,
  EffectBloodDrop = 1,
  EffectSplatDrop = 2,
  EffectCountdownMark = 3,
  EffectFlash = 4,
  EffectFlare = 5,
  EffectFire = 6,
  EffectMolotov = 7,
  EffectFireGlow = 8,
  EffectFireball = 9,
  EffectGreenBlob = 12,
  EffectFadingDrop = 13,
  EffectPuff = 14,
  EffectGreenBurst = 15,
  EffectThrownHead = 16,
  EffectDebris = 17,
  EffectPipeBomb = 18,
  EffectSmokeEmitter = 19,
  EffectGodBolt = 20,
  EffectTracer = 21,
  EffectEmpBomb = 22,
  EffectArc = 23,
  EffectSentryGun = 24,
  EffectTeslaCoil = 25,
  EffectWallSplatter = 27,
  EffectBonusMarker = 28,
  EffectSparkle = 29,
  EffectAmmoHandcannon = 30,
  EffectAmmoRevolver = 31,
  EffectItemDrop = 32,
  EffectLaser = 33,
  EffectSmoke = 34,
  EffectMarkerLoose = 35,
  EffectMarkerPost = 36,
  EffectCrawler = 37,
  EffectFlyingHead = 38,
  EffectFlyingBody = 39,
  EffectCasing = 40,
  EffectBossSeeker = 41,
  EffectBossShot = 42,
  EffectLootBag = 43,
  EffectDrifter = 44,
  EffectC4Charge = 45,
  EffectBlastFlash = 46,
  EffectLureLight = 47,
  EffectParkedBike = 48,
  EffectFallingBike = 49,
  EffectDeliveryTruck = 50,
  EffectSeeker = 51,
  EffectBossBomb = 52,
  EffectCritter = 53,
  EffectArcadePickup = 81,  // 81..99: the kind minus 80 says what it gives
  EffectSiteMarkerBase = 100,
};

// EffectP9 of ground loot that is only shown and cannot be taken.
constexpr int16_t kLootShowOnly = 99;
// EffectP9 of a flame thrown out by a full explosion's ring.
constexpr int16_t kRingFlame = 100;

// NPCs struck by discharges since the program started; the tests' tally of one discharge.
inline int ChainStrikeCount = 0;
// Strikes of an NPC that the same discharge had struck before, counted from a record of its
// own (the discharge in which each slot was last struck), apart from the routine's marks.
inline int ChainRepeatStrikes = 0;

// ---- Door debris ------------------------------------------------------------------------
// The 32 splinters of the last breach, shared by every live debris effect; kept for the
// program's life.
constexpr int kDebrisPieces = 32;
using DebrisField = std::array<int16_t, kDebrisPieces>;
inline DebrisField DebrisX{};       // offset from the burst's screen point
inline DebrisField DebrisY{};
inline DebrisField DebrisVX{};
inline DebrisField DebrisVY{};
inline DebrisField DebrisHeight{};  // above the ground
inline DebrisField DebrisVZ{};
inline DebrisField DebrisSpin{};    // degrees
inline DebrisField DebrisSpinSpeed{};

// ---- The tracer pool ---------------------------------------------------------------------
// 64 bullet lines that take the tracers while the effect pool holds more than 51 slots. Never
// cleared: old lines run out.
constexpr int kTracerSlots = 64;
inline std::array<int16_t, kTracerSlots> TracerLife{};
inline std::array<int16_t, kTracerSlots> TracerX{};
inline std::array<int16_t, kTracerSlots> TracerY{};
inline std::array<int16_t, kTracerSlots> TracerDX{};
inline std::array<int16_t, kTracerSlots> TracerDY{};

// ---- Scorch marks ------------------------------------------------------------------------
// 64 stains on the ground drawn by the street view; an entry is free at life 0 or less. Not
// cleared by a map change.
constexpr int kScorchSlots = 64;
inline std::array<int16_t, kScorchSlots> ScorchLife{};
inline std::array<int16_t, kScorchSlots> ScorchX{};
inline std::array<int16_t, kScorchSlots> ScorchY{};
inline std::array<int16_t, kScorchSlots> ScorchVariant{};  // 0..4
