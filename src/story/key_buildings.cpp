// The key sector's buildings (creatures, then a key to take, then smoke; the reward building's
// one find) and the guard squads the nearer headquarters puts into a building just entered.
#include "actors/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/area.h"
#include "story/missions.h"
#include "story/state.h"
#include "story/story_calls.h"
#include "world/state.h"

using plat::kTrue;
using plat::Rnd;

namespace {

// The centre pixel of a building, its cell rounded from the exact middle.
void CentrePixel(int area, int16_t& px, int16_t& py) {
  const CellRect& r = AreaRect(area);
  // Example: with left 10 and right 14 the middle is 2 + 10 = cell 12, and 12 * 64 + 32 = 800 is
  // the pixel in the middle of that cell.
  px = plat::S16(plat::Near((r.right - r.left) / 2.0 + r.left) * 64 + 32);
  py = plat::S16(plat::Near((r.bottom - r.top) / 2.0 + r.top) * 64 + 32);
}

bool AnyNpcActive() {
  for (int16_t a : NpcActive)
    if (a != 0) return true;
  return false;
}

}  // namespace

// Walks the ten key slots and acts on the ones whose building is the current area. The reward
// block does not depend on the slot, so its effects are spawned on each pass until the find is
// taken.
void UpdateBuildingObjectives() {
  for (int i = 0; i < 10; ++i) {
    if (CurrentArea == RewardBuilding && IsBuildingArea(RewardBuilding)) {
      int16_t px = 0, py = 0;
      CentrePixel(RewardBuilding, px, py);
      StoryCalls.spawnEffect(px, py, 1, 0, 0, 0, 43, 2, 0, 0);
      StoryCalls.spawnEffect(px, py, 15, 0, 0, 0, 29, 3, 0, 0);
      if (Dist(PlayerX, PlayerY, px, py) < 40) {
        // Cleared before the loot is made, so the remaining passes no longer match the current
        // area and the find is given once.
        RewardBuilding = -1;
        // Loot kinds 1..15 are a weapon index plus one: weapon 6 is asked for as 7, then weapon 14
        // as 15. With both owned, 199 asks for cash and a forced item.
        const int16_t code = WeaponsOwned[6] == 0 ? 7 : WeaponsOwned[14] == 0 ? 15 : 199;
        StoryCalls.generateLoot(code);
      }
    }
    const int16_t key = KeyBuilding[i];
    if (CurrentArea != key || !IsBuildingArea(key)) continue;
    int16_t px = 0, py = 0;
    CentrePixel(key, px, py);
    // The state only counts down: 2 while creatures are active, 1 while the key lies there, 0 once
    // it is taken. Leaving state 1 together with the count gives one key per building.
    switch (KeyBuildingState[i]) {
      case 2:
        StoryCalls.spawnEffect(px, py, 5, 0, 0, 0, 8, 10, 0, 0);
        if (plat::Mod(AnimTick, 10) == 0 && !AnyNpcActive()) KeyBuildingState[i] = 1;
        break;
      case 1:
        StoryCalls.spawnEffect(px, py, 15, 0, 0, 0, 29, 3, 0, 0);
        StoryCalls.spawnEffect(px, py, 15, 0, 0, 0, 28, 3, 0, 0);
        if (Dist(PlayerX, PlayerY, px, py) < 30) {
          KeyBuildingState[i] = 0;
          Keys = plat::S16(Keys + 1);
        }
        break;
      case 0: StoryCalls.spawnEffect(px, py, 15, 0, 0, 8, 34, 3, 0, 0); break;
      default: break;
    }
  }
}

void SpawnGuardSquad() {
  if (MissionRunning == kTrue || !IsBuildingArea(CurrentArea)) return;
  // Pixels become cells of 64 here, so both distances are measured in cells. On equal distances
  // the rebels are chosen, because the test below is strict.
  const int16_t cx = plat::S16(plat::IDiv(PlayerX, 64)), cy = plat::S16(plat::IDiv(PlayerY, 64));
  const float dr = Dist(cx, cy, RebelHqX, RebelHqY);
  const float ds = Dist(cx, cy, SwatHqX, SwatHqY);
  const bool swat = dr > ds;
  const int16_t leader = swat ? KindSwatLeader : KindRebelLeader;
  const int16_t other = swat ? KindRebel : KindSwat;
  const int16_t own = swat ? KindSwat : KindRebel;
  const CellRect& r = AreaRect(CurrentArea);
  // Four tries, not four guards: a drawn cell off the grid, outside this building or holding an
  // object is dropped without a new draw. The grid test comes first so that the cell lookups get
  // valid coordinates.
  for (int i = 0; i < 4; ++i) {
    const int x = plat::Near(Rnd() * (r.right - r.left) + r.left);
    const int y = plat::Near(Rnd() * (r.bottom - r.top) + r.top);
    if (!OnGrid(x, y) || CellBuilding(x, y) != CurrentArea || CellObject(x, y, 1) >= 0) continue;
    const float p = Rnd();
    const int16_t kind = p < 0.7 ? leader : p < 0.95 ? other : own;
    StoryCalls.spawnNpc(plat::S16(x * 64 + 32), plat::S16(y * 64 + 32), kind, 0, 0);
  }
}
