// The say-script runner: the start of a script and its commands, one a frame.
#include <algorithm>
#include <fstream>
#include <vector>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/say.h"
#include "story/state.h"
#include "terminal/numbers.h"
#include "world/state.h"

namespace {

// ScriptCounter may reach 63, one past the last loaded command. StartScript leaves that entry
// blank, and a blank command stops the script.
constexpr int kMaxCommands = 63;
constexpr int16_t kRainLoop = 39;
constexpr int16_t kFollowerKind = 131;
constexpr int16_t kEpisodeFade = 1870;

// The n-th field (from 1) of text split at delim: an empty field is empty, wherever it lies.
std::string Field(const std::string& text, int n, char delim) {
  const std::vector<std::string> f = SplitFields(text, delim);
  return n >= 1 && static_cast<size_t>(n) <= f.size() ? f[static_cast<size_t>(n - 1)] : std::string();
}

// A boss may not stand on the map's two outer rings of cells, where no street reaches it.
int16_t InsideBossCells(int32_t pixel) { return plat::S16(std::clamp(pixel, 2 * 64, 254 * 64 - 1)); }

void SpawnBossAt(int32_t x, int32_t y) { SpawnNpc(InsideBossCells(x), InsideBossCells(y), KindBoss, 0, 0); }

// The sum stays in 32 bits until the clamp: a player at x 16000 gives 16500, which becomes 16255.
void SpawnBossNearPlayer() { SpawnBossAt(int32_t{PlayerX} + 500, int32_t{PlayerY} + 500); }

// Shows a text and sets the wait before the next command. Speaker comes first because
// FormatSayText takes the line width from it.
void Say(const std::string& speaker, const std::string& text) {
  Speaker = ScriptNumber(speaker);
  const int32_t written = static_cast<int32_t>(std::min<size_t>(text.size(), 100000));
  std::string shown = text;
  FormatSayText(shown);
  // Two frames a character plus 15, so 20 characters wait 55 frames. The written text counts, with
  // a placeholder as one character, so the wait does not depend on the names filled in.
  ScriptDelay = plat::S16(int64_t{written} * 2 + 15);
  SayDuration = SayFramesLeft = ScriptDelay;
  SayShowing = plat::kTrue;
  SayTyped = plat::S16(written);
}

// Reached by "stop" and by an empty command; the other ways a script ends in RunScriptStep clear
// only ScriptRunning and skip the steps below.
void StopScript() {
  ScriptRunning = 0;
  ScriptLock = 0;
  if (ReturnToHouseMenu == plat::kTrue) ReturnToHouseMenuTimer = ScriptDelay;
  // The leader's spot of the house the player holds the leader of can be used again.
  if (HeldLeaderHouse >= 0 && HeldLeaderHouse < kHouses && MapStyle == 0 && SiteCount == 0 &&
      SiteX[0] > 0 && SiteY[0] > 0 && MissionRunning == 0)
    SiteState[0] = 2;
}

// Runs one command. Verbs match in any letter case, and an unknown one does nothing. Only "say"
// sets ScriptDelay here; a new verb must also be added to the list in the script checker.
void RunCommand(const std::string& command) {
  const std::string verb = LowerCase(CommandField(command, 1));
  const std::string f2 = CommandField(command, 2);
  const std::string f3 = CommandField(command, 3);
  if (verb == "say") {
    Say(f2, f3);
  } else if (verb == "fademe" || verb == "exit") {
    EpisodeEndTimer = kEpisodeFade;
  } else if (verb == "zomit") {
    SpawnQuota.Zombies = 60;
    SpawnQuota.Infected = 60;
    for (int i = 0; i < 3; ++i) RespawnNpc(0, 0);
  } else if (verb == "wipe") {
    NpcActive.fill(0);
    PendingMapStyle = 0;
    MapStyle = 0;
    LoadSceneGraphics(0);
    if (SoundLoaded[kRainLoop] > 0) ReleaseSound(kRainLoop);
    WorldCounter = -1000;
  } else if (verb == "quiet") {
    QuietMode = plat::kTrue;
  } else if (verb == "tboss") {
    BossKind = 3;
    TruckMode = 666;
  } else if (verb == "cboss") {
    BossKind = 1;
    GhostTimer = 10;
    // A variable rather than a constant, because the loader writes to its argument.
    int16_t kind = 1;
    LoadBossSheets(kind);
    // The boss appears at the centre of site 0's cell: cell 10 gives pixel 672. Cells 1 and 254
    // pass this test but are moved inwards by the clamp. Without a usable site he comes near the
    // player.
    if (SiteX[0] >= 1 && SiteX[0] <= 254 && SiteY[0] >= 1 && SiteY[0] <= 254)
      SpawnBossAt(SiteX[0] * 64 + 32, SiteY[0] * 64 + 32);
    else
      SpawnBossNearPlayer();
    SiteX[0] = 0;
    SiteY[0] = 0;
  } else if (verb == "mapchange") {
    const int16_t n = ScriptNumber(f2);
    // A style outside 0..5 is ignored and any pending change stays.
    if (n >= 0 && n <= 5) PendingMapStyle = n;
  } else if (verb == "resetkills") {
    StageKills = 0;
  } else if (verb == "boss") {
    const int16_t n = ScriptNumber(f2);
    if (n < 0 || n > 7) return;
    BossKind = n;
    // The loader writes variant 3 back as 0; the boss keeps its own number.
    int16_t kind = n;
    LoadBossSheets(kind);
    SpawnBossNearPlayer();
  } else if (verb == "follow") {
    FollowEffectKind = kFollowerKind;
  } else if (verb == "stopfollow") {
    FollowEffectKind = 0;
  } else if (verb == "lock") {
    // Holds until the script stops through StopScript or another one starts.
    ScriptLock = plat::kTrue;
  } else if (verb == "giveskill") {
    const int16_t n = ScriptNumber(f2);
    if (n < 0 || n > 23) return;
    SkillsLearned[static_cast<size_t>(n)] = plat::kTrue;
    FoundItemCode[0] = n;
    FoundItemsTimer = 500;
  } else if (verb == "stop" || verb.empty()) {
    StopScript();
  }
}

}  // namespace

// The script checker calls this too, so its range tests see the same value as the runner.
int16_t ScriptNumber(const std::string& field) { return plat::S16(plat::Near(LeadingDecimal(field))); }

std::string CommandField(const std::string& command, int n) { return Field(command, n, '/'); }

// Removes spaces only; tabs and line breaks stay part of the text.
std::string TrimBlanks(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// Changes only A to Z, whatever the locale, and leaves other bytes alone.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Returns at least one field, even for empty text, so callers may read the first or last without a
// test. A delimiter at the end adds an empty field: "a;b;" gives "a", "b" and "".
std::vector<std::string> SplitFields(const std::string& text, char delim) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t d = text.find(delim, start);
    out.push_back(text.substr(start, d == std::string::npos ? std::string::npos : d - start));
    if (d == std::string::npos) return out;
    start = d + 1;
  }
}

std::string ScriptField(const std::string& script, int k) { return TrimBlanks(Field(script, k, ';')); }

// Index -1 starts PendingScript, others a stage's script. An empty text leaves a script already
// running as it was, though PartyTopic has been cleared by then.
void StartScript(int16_t index) {
  if (index < -1 || index >= kStages) return;
  PartyTopic.fill(0);
  const std::string& text = index == -1 ? PendingScript : StageScript[static_cast<size_t>(index)];
  if (text.empty()) return;
  ScriptLock = 0;
  ScriptRunning = plat::kTrue;
  // RunScriptStep advances the counter before it reads, so -1 makes entry 0 the first command.
  ScriptCounter = -1;
  // With 75 the first command runs on the 76th call of RunScriptStep, after 75 calls of waiting; a
  // quick start waits 4.
  ScriptDelay = index >= 0 && StageQuickStart[static_cast<size_t>(index)] == 1 ? 4 : 75;
  SayShowing = 0;
  SayTyped = 0;
  ScriptCommands.fill("");
  for (int k = 1; k <= kMaxCommands; ++k) {
    std::string c = ScriptField(text, k);
    // The first empty command ends the script, and nothing after it is loaded: "say/0/Hi;" becomes
    // the say and a "stop".
    if (c.empty()) {
      ScriptCommands[static_cast<size_t>(k - 1)] = "stop";
      break;
    }
    ScriptCommands[static_cast<size_t>(k - 1)] = std::move(c);
  }
}

// Each call either waits one frame or runs one command, never both. The text is drawn in the
// waiting branch, so a say first appears on the call after its command.
void RunScriptStep() {
  if (ArcadeMode == plat::kTrue) {
    ScriptRunning = 0;
    return;
  }
  if (ScriptDelay >= 1) {
    if (SayShowing == plat::kTrue) DrawScriptText();
    ScriptDelay = static_cast<int16_t>(ScriptDelay - 1);
    return;
  }
  ScriptCounter = plat::S16(ScriptCounter + 1);
  if (ScriptCounter > kMaxCommands) {
    ScriptRunning = 0;
    return;
  }
  SayTyped = 0;
  // The table may be changed by a command (a say that starts no script cannot, but a copy keeps
  // the command whole whatever the verbs do).
  const std::string command = ScriptCommands[static_cast<size_t>(ScriptCounter)];
  RunCommand(command);
}

namespace {

void DumpScript(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  auto line = [&out](const char* name, long long v) { out << name << ' ' << v << '\n'; };
  auto text = [&out](const std::string& name, const std::string& v) { out << name << " \"" << v << "\"\n"; };
  line("ScriptRunning", ScriptRunning);
  line("ScriptCounter", ScriptCounter);
  line("ScriptDelay", ScriptDelay);
  // The counter is -1 between the start of a script and its first command, so the index is tested
  // before the table is read.
  text("Command", ScriptCounter >= 0 && ScriptCounter < kScriptCommands
                      ? ScriptCommands[static_cast<size_t>(ScriptCounter)]
                      : std::string());
  line("ScriptLock", ScriptLock);
  line("SayShowing", SayShowing);
  line("SayTyped", SayTyped);
  line("Speaker", Speaker);
  line("SayDuration", SayDuration);
  line("SayFramesLeft", SayFramesLeft);
  for (int i = 0; i < kSayLines; ++i) text("SayLines" + std::to_string(i), SayLines[static_cast<size_t>(i)]);
  line("PendingMapStyle", PendingMapStyle);
  line("BossKind", BossKind);
  line("QuietMode", QuietMode);
  line("FollowEffectKind", FollowEffectKind);
  line("EpisodeEndTimer", EpisodeEndTimer);
  line("ReturnToHouseMenu", ReturnToHouseMenu);
  line("ReturnToHouseMenuTimer", ReturnToHouseMenuTimer);
}

}  // namespace

void RegisterStoryScriptVerbs() { plat::RegisterScriptVerb("script", DumpScript); }
