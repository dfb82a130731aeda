// Scripted runs and tests read the mission and move it on through these verbs:
// "dump mission FILE", and the test helper "dump kill ...".
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

void DumpMission(const std::vector<std::string>& args) {
  if (args.empty()) return;
  // Outside the stage range the index falls back to 0 just to stay valid; the stage fields are
  // then written as 0 and not taken from stage 0.
  const bool inStage = CurrentStage >= 0 && CurrentStage < kStages;
  const size_t s = inStage ? static_cast<size_t>(CurrentStage) : 0;
  std::vector<std::pair<std::string, long long>> f = {
      {"MissionRunning", MissionRunning},
      {"Progress0", Progress[0]},
      {"StageCount", StageCount},
      {"CurrentStage", CurrentStage},
      {"StageType", inStage ? StageType[s] : 0},
      {"StageKillsNeeded", inStage ? StageKillsNeeded[s] : 0},
      {"StageKills", StageKills},
      {"Objective", Objective},
      {"ObjectiveTarget", ObjectiveTarget},
      {"MissionHouse", MissionHouse},
      {"DestinationShown", DestinationShown},
      {"ScriptRunning", ScriptRunning},
      {"Cash", Cash},
      {"CurrentSector", CurrentSector},
      {"CurrentArea", CurrentArea},
      {"EpisodeEndTimer", EpisodeEndTimer},
  };
  // The first argument is the output path, and an existing file is replaced. Each line is a name,
  // a space and the value.
  std::ofstream out(args[0], std::ios::trunc);
  out << "MissionTitle " << MissionTitle << '\n';
  for (const auto& [name, v] : f) out << name << ' ' << v << '\n';
}

// The players' stand-ins of a shared-slots game are no NPCs to kill.
bool Killable(int i) {
  // The health and state tests keep an NPC that is already dying from being hit again or counted
  // towards the wanted number.
  const size_t s = static_cast<size_t>(i);
  if (NetGame == -1 && i < 4) return false;
  return NpcActive[s] != 0 && NpcHealth[s] > 0 && NpcState[s] != StateDying;
}

void Lethal(int i) {
  const size_t s = static_cast<size_t>(i);
  // The damage is taken from the current health, so 50 health gets 1050 and the hit exceeds it by
  // 1000.
  DamageActor(static_cast<int16_t>(i), NpcHealth[s] + 1000, 0, 0, 0, 0, 0);
}

// Test helper: kill N | all | boss — lethal damage through the game's own path.
void Kill(const std::vector<std::string>& args) {
  if (args.empty()) return;
  if (args[0] == "boss") {
    // The scan runs to the end, so with several bosses the one in the highest slot is hit. With
    // none, one is spawned 200 pixels to the right of the player and killed; a negative slot means
    // the spawn failed.
    int boss = -1;
    for (int i = 0; i < kNpcSlots; ++i)
      if (Killable(i) && NpcKind[static_cast<size_t>(i)] == KindBoss) boss = i;
    if (boss < 0) boss = SpawnNpc(plat::S16(PlayerX + 200), PlayerY, KindBoss, 0, 0);
    if (boss >= 0) Lethal(boss);
    return;
  }
  if (args[0] == "all") {
    for (int i = 0; i < kNpcSlots; ++i)
      if (Killable(i) && NpcKind[static_cast<size_t>(i)] != KindBoss) Lethal(i);
    return;
  }
  // Text that is no number gives 0, and then nothing is killed.
  int want = std::atoi(args[0].c_str());
  for (int i = 0; i < kNpcSlots && want > 0; ++i)
    if (Killable(i) && NpcKind[static_cast<size_t>(i)] != KindBoss) {
      Lethal(i);
      --want;
    }
  // Makes up the shortfall: with "kill 5" and three killable NPCs, those three die and two zombies
  // are spawned near the player and killed. A failed spawn ends the loop, so fewer may die than
  // asked.
  for (; want > 0; --want) {
    const int s = SpawnNpc(plat::S16(PlayerX + 150), plat::S16(PlayerY + 150), KindZombie, 0, 0);
    if (s < 0) break;
    Lethal(s);
  }
}

}  // namespace

// The handlers have internal linkage, so scripts reach them only through the names bound here;
// this has to run before a script uses them.
void RegisterMissionScriptVerbs() {
  plat::RegisterScriptVerb("mission", DumpMission);
  plat::RegisterScriptVerb("kill", Kill);
}
