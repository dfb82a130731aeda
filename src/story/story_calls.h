// What area entry, sieges, the key sector and the door events hand on to the actors, the effects,
// the missions, the scripts, the loot, the party and the jobs. The game uses the real routines;
// tests put recorders here to see every call with its arguments and order.
#pragma once
#include <cstdint>

struct StoryServices {
  int16_t (*spawnNpc)(int16_t x, int16_t y, int16_t kind, int16_t slotHint, int16_t entry);
  void (*respawnNpc)(int16_t pass, int16_t wave);
  void (*spawnEffect)(int16_t x, int16_t y, int16_t height, int16_t vx, int16_t vy, int16_t p6,
                      int16_t kind, int16_t life, int16_t p9, int16_t force);
  void (*advanceMissionStage)(int16_t stage, int16_t remote);
  void (*startScript)(int16_t index);
  void (*detonateC4)(int16_t threatOnly, int16_t house);
  void (*generateLoot)(int16_t kind);
  void (*createSurvivor)(int16_t roll, int16_t useSlot, int16_t slot);
  void (*addInventoryItem)(int item);
  void (*completeJob)();
};
extern StoryServices StoryCalls;
// The real routines, for tests that put them back.
StoryServices RealStoryCalls();
