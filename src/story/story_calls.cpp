/*
 * Binds each entry of StoryCalls to the routine that does the work in the game.
 */
#include "story/story_calls.h"

#include "actors/actors.h"
#include "effects/effects.h"
#include "play/party.h"
#include "play/play.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/say.h"

StoryServices RealStoryCalls() {
  // Matched by position: respawnNpc, advanceMissionStage and detonateC4 share a signature, so
  // swapping them would still compile.
  return {SpawnNpc,    RespawnNpc,   SpawnEffect,    AdvanceMissionStage, StartScript,
          DetonateC4,  GenerateLoot, CreateSurvivor, AddInventoryItem,    CompleteJob};
}

StoryServices StoryCalls = RealStoryCalls();
