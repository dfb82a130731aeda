// The invariant checker names every field that leaves its range.
#include "fixture.h"

namespace npc_test {
namespace {

using CheckTest = NpcTest;

// An untouched zombie must yield an empty report, which shows that PutNpc breaks no rule itself.
// The rows then push one rule at a time out of bounds, usually by the smallest step, such as angle
// 361 or y 16384.
TEST_F(CheckTest, ReportsEachViolation) {
  PutNpc(12, KindZombie, 100, 100);
  EXPECT_TRUE(CheckNpcTables().empty());
  const struct {
    // A plain function pointer is enough because the lambdas capture nothing: they write the
    // global tables directly, so slot 12 is fixed in their code and in the expected text.
    void (*set)();
    const char* text;
  } cases[] = {
      {[] { NpcState[12] = 9; }, "slot 12: state 9"},
      {[] { NpcState[12] = 17; }, "slot 12: state 17"},
      {[] { NpcKind[12] = KindSewerDog; }, "slot 12: kind 15"},
      {[] { NpcKind[12] = KindRebelLeader; }, "slot 12: kind 41"},
      {[] { OpenWorld = -1; NpcKind[12] = KindSoldier; }, "slot 12: kind 43"},
      {[] { NpcAngle[12] = 361; }, "slot 12: angle 361"},
      {[] { NpcX[12] = -1; }, "slot 12: x -1"},
      {[] { NpcY[12] = 16384; }, "slot 12: y 16384"},
      {[] { NpcTarget[12] = 64; }, "slot 12: target 64"},
      {[] { NpcWander[12] = 3; }, "slot 12: wander 3"},
      {[] { NpcWanderDX[12] = 101; }, "slot 12: wander x 101"},
      {[] { NpcMode[12] = 5; }, "slot 12: mode 5"},
      {[] { NpcLegsLook[12] = 10; }, "slot 12: legs 10"},
      {[] { NpcTorsoLook[12] = 32; }, "slot 12: torso 32"},
      {[] { NpcHeadLook[12] = 9; }, "slot 12: head 9"},
      {[] { NpcAccessory[12][3] = 45; }, "slot 12: accessory 45"},
      {[] { NpcWeapon[12] = 15; }, "slot 12: weapon 15"},
      {[] { NpcState[12] = StateWalk; NpcStateTimer[12] = 40; }, "slot 12: state timer 40"},
      {[] { NpcKind[12] = KindSwat; NpcState[12] = StateWalk; NpcStateTimer[12] = 20; },
       "slot 12: state timer 20"},
      {[] { NpcState[12] = StateDying; NpcStateTimer[12] = 252; }, "slot 12: state timer 252"},
      {[] { NpcState[12] = StateThrown; NpcStateTimer[12] = 82; }, "slot 12: state timer 82"},
      {[] { NpcState[12] = StateLifted; NpcStateTimer[12] = 72; }, "slot 12: state timer 72"},
      {[] { Joined = -1; NpcState[12] = StateCharge; NpcStateTimer[12] = 151; },
       "slot 12: state timer 151"},
      {[] { PutNpc(13, KindBoss, 50, 50); PutNpc(14, KindBoss, 50, 50); }, "live bosses: 2"},
      {[] { NetGame = -1; }, "slot 0: proxy kind 0"},
      {[] { AnimTick = 50; }, "anim tick 50"},
  };
  for (const auto& c : cases) {
    // Some rows also change Joined, NetGame, OpenWorld or AnimTick. The reset keeps such a setting
    // from reaching the next row, where its own report could come first.
    ClearGame();
    PutNpc(12, KindZombie, 100, 100);
    c.set();
    auto problems = CheckNpcTables();
    ASSERT_FALSE(problems.empty()) << c.text;
    // The first report has to match to the letter, while further ones may follow it.
    EXPECT_EQ(problems.front(), c.text);
  }
  // A client's thrown body waits at the cap for the host.
  ClearGame();
  Joined = -1;
  // The table above rejects a thrown timer of 82 without Joined. With Joined set, 150 must pass.
  PutNpc(12, KindZombie, 100, 100, StateThrown);
  NpcStateTimer[12] = 150;
  EXPECT_TRUE(CheckNpcTables().empty());
  // Allowed: the parked boss at (0, 0), the alias 43 outside the open world, the leader's item.
  ClearGame();
  PutNpc(12, KindBoss, 0, 0);
  PutNpc(13, KindSoldier, 100, 100);
  PutNpc(14, KindRebel, 100, 100);
  NpcWeapon[14] = kLeaderItem;
  // Targets of 100 and up are party members, so 103 passes where 64, one past the last NPC slot,
  // is reported.
  NpcTarget[14] = 103;
  EXPECT_TRUE(CheckNpcTables().empty());
}

}  // namespace
}  // namespace npc_test
