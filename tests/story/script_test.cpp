// The say-script runner: starting a script and every command.
#include <functional>
#include <vector>

#include "actors/actors.h"
#include "say_fixture.h"

namespace {

using saytest::QuietGame;
using saytest::RunToEnd;

// Starts the ad-hoc script and lets its first command run at once.
void StartNow(const std::string& script) {
  PendingScript = script;
  StartScript(-1);
  // StartScript leaves a start delay of 75 frames, or 4 with a quick start. Clearing it after the
  // call makes the very next RunScriptStep run the first command; clearing it before would be
  // overwritten.
  ScriptDelay = 0;
}

// Reads the table up to its first empty entry. A stop that StartScript appended is therefore part
// of the result, while a table filled with 63 commands comes back without one.
std::vector<std::string> Commands() {
  std::vector<std::string> out;
  for (const std::string& c : ScriptCommands) {
    if (c.empty()) break;
    out.push_back(c);
  }
  return out;
}

// Every copy ends in its own ";", so the text also ends in one, which adds no further command.
std::string Repeat(const std::string& command, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += command + ";";
  return s;
}

// Checks the command table right after the split, before any step has run, then runs one overlong
// script to its end.
TEST(StartScript, SplitsIntoAtMost63TrimmedCommands) {
  struct Case {
    std::string script;
    std::vector<std::string> commands;
  };
  std::vector<std::string> quiet63(63, "quiet");
  const Case cases[] = {
      {"quiet", {"quiet", "stop"}},
      {"quiet;", {"quiet", "stop"}},
      {"  quiet  ;  Lock ;", {"quiet", "Lock", "stop"}},
      {"say/-1/ab;;say/-1/cd", {"say/-1/ab", "stop"}},  // an empty command ends the script
      {"say/-1/ab; ;say/-1/cd", {"say/-1/ab", "stop"}},
      {Repeat("quiet", 63), quiet63},  // no room for a stop of its own: the empty 64th ends it
      {Repeat("quiet", 64), quiet63},
  };
  for (const Case& c : cases) {
    QuietGame();
    PendingScript = c.script;
    StartScript(-1);
    EXPECT_EQ(Commands(), c.commands) << c.script;
    // Entry 63 is the last of the table and stays empty even when 64 commands were given. A full
    // script depends on it to end.
    EXPECT_EQ(ScriptCommands[63], "") << c.script;
    EXPECT_EQ(ScriptRunning, -1);
    // The counter stands one before the first entry, since a step moves it on before it runs a
    // command.
    EXPECT_EQ(ScriptCounter, -1);
  }
  // 63 commands run, then the empty 64th entry stops the script.
  QuietGame();
  StartNow(Repeat("resetkills", 64));
  // 63 steps for the kept commands and one more for the empty entry at index 63, which is where
  // the counter is left. The 64th resetkills was dropped by the split.
  EXPECT_EQ(RunToEnd(), 64);
  EXPECT_EQ(ScriptCounter, 63);
}

// Index -1 takes PendingScript, and 0 to 31 take the stage's own script. The order matters here:
// the later parts build on the state and the stage script set by the earlier ones.
TEST(StartScript, DelaysLocksAndWhatAnEmptyOrBadIndexLeaves) {
  QuietGame();
  PartyTopic = {1, 2, 3, 4};
  StartScript(-1);  // empty: only the party topics go
  EXPECT_EQ(ScriptRunning, 0);
  EXPECT_EQ(PartyTopic, (std::array<int16_t, 4>{0, 0, 0, 0}));

  // The topics are set again so that they can show the difference: a bad index returns before it
  // touches them, while an empty script clears them first.
  PartyTopic = {1, 2, 3, 4};
  StageScript[0] = "quiet";
  for (int16_t bad : {int16_t{32}, int16_t{-2}, int16_t{1000}}) StartScript(bad);
  EXPECT_EQ(ScriptRunning, 0);
  EXPECT_EQ(PartyTopic[0], 1);

  // Leftovers of an earlier conversation, which a new start must clear so that the door is not
  // held shut and no old text shows.
  ScriptLock = -1;
  SayShowing = -1;
  SayTyped = 7;
  PendingScript = "quiet";
  StartScript(-1);
  EXPECT_EQ(ScriptDelay, 75);
  EXPECT_EQ(ScriptLock, 0);
  EXPECT_EQ(SayShowing, 0);
  EXPECT_EQ(SayTyped, 0);
  StartScript(0);
  EXPECT_EQ(ScriptDelay, 75);
  // The quick start flag belongs to the stage script of the same index, and shortens the wait from
  // 75 frames to 4.
  StageQuickStart[0] = 1;
  StartScript(0);
  EXPECT_EQ(ScriptDelay, 4);

  // The first command runs after the delay's frames.
  int frames = 0;
  while (QuietMode == 0 && frames < 10) {
    RunScriptStep();
    ++frames;
  }
  // Four frames count the delay of 4 down to zero and the fifth runs the command.
  EXPECT_EQ(frames, 5);
}

TEST(StartScript, ANewScriptReplacesTheRunningOneAndArcadeDropsIt) {
  QuietGame();
  StartNow("say/-1/a long line that is still being read;quiet");
  RunScriptStep();
  // The say has set its reading delay, so the first script is stopped in the middle of a wait when
  // the second one starts.
  EXPECT_GT(ScriptDelay, 0);
  StartNow("resetkills;lock");
  EXPECT_EQ(Commands(), (std::vector<std::string>{"resetkills", "lock", "stop"}));
  RunScriptStep();
  RunScriptStep();
  EXPECT_EQ(ScriptLock, -1);
  EXPECT_EQ(QuietMode, 0);

  StartNow("quiet");
  // Arcade mode is switched on only after the start, so it is the step that drops the script,
  // before quiet gets to run.
  ArcadeMode = -1;
  RunScriptStep();
  EXPECT_EQ(ScriptRunning, 0);
  EXPECT_EQ(QuietMode, 0);
}

// The delay is twice the length of the text plus 15: "ab" gives 2 * 2 + 15 = 19, and 20000
// characters would give 40015, which is held at 32767. The speaker number is held at the same
// limit.
TEST(RunScriptStep, SayWaitsTwoFramesACharacterAsWrittenAndKeepsItsCase) {
  struct Case {
    std::string command;
    int16_t speaker;
    int16_t delay;
    std::string line0;
  };
  const Case cases[] = {
      {"say/-1/ab", -1, 19, "ab"},
      {"SAY/-1/AbC", -1, 21, "AbC"},
      {"say/-1/%@", -1, 19, "Joeroom"},  // counted before the names go in
      {"say/5/x/y", 5, 17, "x"},         // what follows a second "/" is dropped
      {"say//x", 0, 17, "x"},
      {"say/ -2.5 /hi", -2, 19, "hi"},   // halves go to the even neighbour
      {"say/abc/hi", 0, 19, "hi"},
      {"say/99999/hi", 32767, 19, "hi"},
      {"say/-1/" + std::string(20000, 'a'), -1, 32767, std::string()},
  };
  for (const Case& c : cases) {
    QuietGame();
    StartNow(c.command + ";quiet");
    RunScriptStep();
    EXPECT_EQ(Speaker, c.speaker) << c.command.substr(0, 20);
    EXPECT_EQ(ScriptDelay, c.delay) << c.command.substr(0, 20);
    EXPECT_EQ(SayDuration, c.delay);
    EXPECT_EQ(SayFramesLeft, c.delay);
    EXPECT_EQ(SayShowing, -1);
    // The very long say has no expected line in its case, so only its numbers are compared.
    if (!c.line0.empty()) EXPECT_EQ(SayLines[0], c.line0) << c.command;
    // The length is that of the text field as written, before placeholders are replaced: 2 for
    // "%@", though seven characters are shown.
    EXPECT_EQ(SayTyped, plat::S16(static_cast<int64_t>(CommandField(c.command, 3).size())));
    // Waiting this one out would take 32768 steps, far past the loop's limit of 1000.
    if (c.delay == 32767) continue;
    int waited = 0;
    while (QuietMode == 0 && waited < 1000) {
      RunScriptStep();
      ++waited;
    }
    // As with the start delay, the wait takes its frames and the following command one more, so a
    // delay of 19 means 20 steps.
    EXPECT_EQ(waited, c.delay + 1) << c.command.substr(0, 20);
    EXPECT_EQ(SayTyped, 0);  // any other command clears it
    EXPECT_EQ(SayShowing, -1);  // the text stays set until the next script starts
  }
}

// One command of each verb with the state it leaves.
TEST(RunScriptStep, EveryVerb) {
  if (!saytest::HaveContent()) GTEST_SKIP() << "no generated pictures";
  // The before function runs after QuietGame and before the script starts. The check runs after a
  // single step and gets the command text to label a failure.
  struct Case {
    std::string command;
    std::function<void()> before;
    std::function<void(const std::string&)> check;
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"fademe", nothing, [](const std::string& w) { EXPECT_EQ(EpisodeEndTimer, 1870) << w; }},
      {"Exit", nothing, [](const std::string& w) { EXPECT_EQ(EpisodeEndTimer, 1870) << w; }},
      {"zomit", nothing,
       [](const std::string& w) {
         EXPECT_EQ(SpawnQuota.Zombies, 60) << w;
         EXPECT_EQ(SpawnQuota.Infected, 60) << w;
         EXPECT_EQ(SpawnQuota.Dogs, 0) << w;
       }},
      {"wipe",
       [] {
         // Every value is set away from what wipe leaves, so that each zero found afterwards is
         // the work of the command.
         NpcActive.fill(-1);
         MapStyle = 2;
         PendingMapStyle = 3;
         LoadSound(39);
       },
       [](const std::string& w) {
         EXPECT_EQ(std::count(NpcActive.begin(), NpcActive.end(), 0), 64) << w;
         EXPECT_EQ(MapStyle, 0) << w;
         EXPECT_EQ(PendingMapStyle, 0) << w;
         EXPECT_EQ(SoundLoaded[39], 0) << w;
         EXPECT_EQ(SoundBufferOf(39), 0u) << w;
         EXPECT_EQ(WorldCounter, -1000) << w;
         EXPECT_TRUE(ScenePlain[0] != nullptr) << w;
       }},
      {"wipe", [] { ReleaseSound(39); },  // the rain loop not loaded: nothing to release
       [](const std::string& w) { EXPECT_EQ(SoundLoaded[39], 0) << w; }},
      {"quiet", nothing, [](const std::string& w) { EXPECT_EQ(QuietMode, -1) << w; }},
      {"tboss", nothing,
       [](const std::string& w) {
         EXPECT_EQ(BossKind, 3) << w;
         EXPECT_EQ(TruckMode, 666) << w;
       }},
      {"cboss",
       [] {
         // Site 0 is given in cells and the boss stands at the centre of that cell: 20 * 64 + 32 =
         // 1312 and 30 * 64 + 32 = 1952. The site is then zeroed, which marks it as gone.
         SiteX[0] = 20;
         SiteY[0] = 30;
       },
       [](const std::string& w) {
         EXPECT_EQ(BossKind, 1) << w;
         EXPECT_EQ(GhostTimer, 10) << w;
         EXPECT_EQ(BossSheetsLoaded, -1) << w;
         EXPECT_EQ(NpcKind[0], KindBoss) << w;
         EXPECT_EQ(NpcX[0], 20 * 64 + 32) << w;
         EXPECT_EQ(NpcY[0], 30 * 64 + 32) << w;
         EXPECT_EQ(SiteX[0], 0) << w;
         EXPECT_EQ(SiteY[0], 0) << w;
       }},
      {"cboss",  // a second boss is refused; the site is still given up
       [] {
         // The live boss takes slot 0, so a wrongly added second one would appear in slot 1.
         SpawnNpc(100, 100, KindBoss, 0, 0);
         SiteX[0] = 20;
         SiteY[0] = 30;
       },
       [](const std::string& w) {
         EXPECT_EQ(NpcActive[1], 0) << w;
         EXPECT_EQ(SiteX[0], 0) << w;
       }},
      {"cboss",  // no site: the boss comes as boss/n brings it, inside the map's cells
       [] {
         // A zero SiteX means there is no site. The player stands so near the map's edge that the
         // boss's place is held at 254 * 64 - 1 = 16255, the last position in cell 253.
         SiteX[0] = 0;
         PlayerX = PlayerY = 16200;
       },
       [](const std::string& w) {
         EXPECT_EQ(NpcX[0], 254 * 64 - 1) << w;
         EXPECT_EQ(NpcY[0], 254 * 64 - 1) << w;
       }},
      {"mapchange/3", nothing, [](const std::string& w) { EXPECT_EQ(PendingMapStyle, 3) << w; }},
      {"mapchange/0", [] { PendingMapStyle = 4; }, [](const std::string& w) { EXPECT_EQ(PendingMapStyle, 0) << w; }},
      {"mapchange/9", [] { PendingMapStyle = 4; }, [](const std::string& w) { EXPECT_EQ(PendingMapStyle, 4) << w; }},
      {"resetkills", [] { StageKills = 12; }, [](const std::string& w) { EXPECT_EQ(StageKills, 0) << w; }},
      {"boss/5", nothing,
       [](const std::string& w) {
         EXPECT_EQ(BossKind, 5) << w;
         EXPECT_EQ(NpcKind[0], KindBoss) << w;
         EXPECT_EQ(NpcX[0], 8500) << w;
         EXPECT_EQ(NpcY[0], 8500) << w;
       }},
      {"boss/3", nothing, [](const std::string& w) { EXPECT_EQ(BossKind, 3) << w; }},  // not the loader's 0
      {"boss/5",  // a live boss: the sheets still load, no second one comes
       [] {
         SpawnNpc(100, 100, KindBoss, 0, 0);
         // Cleared so that the -1 checked below can come only from this command loading the
         // sheets.
         BossSheetsLoaded = 0;
       },
       [](const std::string& w) {
         EXPECT_EQ(BossSheetsLoaded, -1) << w;
         EXPECT_EQ(NpcActive[1], 0) << w;
       }},
      {"boss/9", [] { BossKind = 2; },
       [](const std::string& w) {
         // Variants run from 0 to 7. A number outside them changes neither the kind nor the
         // actors.
         EXPECT_EQ(BossKind, 2) << w;
         EXPECT_EQ(NpcActive[0], 0) << w;
       }},
      {"follow", nothing, [](const std::string& w) { EXPECT_EQ(FollowEffectKind, 131) << w; }},
      {"stopfollow", [] { FollowEffectKind = 131; }, [](const std::string& w) { EXPECT_EQ(FollowEffectKind, 0) << w; }},
      {"lock", nothing, [](const std::string& w) { EXPECT_EQ(ScriptLock, -1) << w; }},
      {"giveskill/13", nothing,
       [](const std::string& w) {
         EXPECT_EQ(SkillsLearned[13], -1) << w;
         EXPECT_EQ(FoundItemCode[0], 13) << w;
         EXPECT_EQ(FoundItemsTimer, 500) << w;
       }},
      {"giveskill/24", nothing,
       [](const std::string& w) {
         // Skills run from 0 to 23, so 24 is the first number refused: no skill is learned and no
         // found item is announced.
         EXPECT_EQ(std::count(SkillsLearned.begin(), SkillsLearned.end(), 0), kSkillSlots) << w;
         EXPECT_EQ(FoundItemsTimer, 0) << w;
       }},
      {"giveskill/-1", nothing, [](const std::string& w) { EXPECT_EQ(FoundItemsTimer, 0) << w; }},
      {"dance/now", nothing, [](const std::string& w) { EXPECT_EQ(ScriptRunning, -1) << w; }},
  };
  for (const Case& c : cases) {
    QuietGame();
    c.before();
    StartNow(c.command + ";quiet");
    RunScriptStep();
    c.check(c.command);
    // Only a say sets a delay. Any other verb leaves it at zero, and the trailing quiet shows that
    // one step runs one command and the next step the following one.
    EXPECT_EQ(ScriptDelay, 0) << c.command;
    EXPECT_EQ(SayTyped, 0) << c.command;
    if (c.command != "quiet") EXPECT_EQ(QuietMode, 0) << c.command;
    RunScriptStep();  // the next command runs in the next frame
    EXPECT_EQ(QuietMode, -1) << c.command;
  }
}

// The spot is given back by setting SiteState[0] to 2, and only when several conditions hold
// together. The test starts from a state that meets them all, then breaks one at a time.
TEST(RunScriptStep, StopEndsTheScriptAndGivesTheLeadersSpotBack) {
  auto leaderAtHome = [] {
    QuietGame();
    HeldLeaderHouse = 4;
    MapStyle = 0;
    // SiteCount holds the highest site index, so 0 means that site 0 is the only one.
    SiteCount = 0;
    SiteX[0] = 10;
    SiteY[0] = 12;
    SiteState[0] = 0;
    MissionRunning = 0;
  };
  const std::pair<const char*, std::function<void()>> broken[] = {
      {"no house", [] { HeldLeaderHouse = -1; }},       {"house 32", [] { HeldLeaderHouse = 32; }},
      {"sewers", [] { MapStyle = 1; }},                 {"two sites", [] { SiteCount = 1; }},
      {"site x 0", [] { SiteX[0] = 0; }},               {"site y 0", [] { SiteY[0] = 0; }},
      {"mission", [] { MissionRunning = -1; }},
  };
  leaderAtHome();
  // The lock comes first so that the stop has something to release.
  StartNow("lock;stop;quiet");
  RunScriptStep();
  RunScriptStep();
  EXPECT_EQ(ScriptRunning, 0);
  EXPECT_EQ(ScriptLock, 0);
  EXPECT_EQ(SiteState[0], 2);
  for (const auto& [what, breakIt] : broken) {
    leaderAtHome();
    breakIt();
    StartNow("Stop");
    RunScriptStep();
    EXPECT_EQ(ScriptRunning, 0) << what;
    // The script ends in these cases too; only the leader's spot is left alone.
    EXPECT_EQ(SiteState[0], 0) << what;
  }
  // A talk script from the house menu hands its delay to the menu's timer.
  QuietGame();
  ReturnToHouseMenu = -1;
  ReturnToHouseMenuTimer = 9;
  StartNow("stop");
  // A value that neither the start nor the old timer of 9 could produce, so finding it in the
  // timer proves the copy. Being below zero, it does not hold the stop back.
  ScriptDelay = -3;
  RunScriptStep();
  EXPECT_EQ(ReturnToHouseMenuTimer, -3);
  QuietGame();
  // Without ReturnToHouseMenu set, the stop must leave the menu's timer as it was.
  ReturnToHouseMenuTimer = 9;
  StartNow("stop");
  RunScriptStep();
  EXPECT_EQ(ReturnToHouseMenuTimer, 9);
}

}  // namespace
