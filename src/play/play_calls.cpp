/*
 * Fills the shared call table with the game's real routines; the list must follow the field order
 * of PlayServices.
 */
#include "play/play_calls.h"

#include "net/net.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/say.h"

PlayServices RealPlayCalls() {
  return {ClientSend,           GenerateHouseLeader, AdvanceMissionStage, StartScript,
          AssembleResources,    DisassembleInventory, UseSelectedItem,     ShowItemDescription};
}

PlayServices PlayCalls = RealPlayCalls();
