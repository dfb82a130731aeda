/*
 * Checks a missions folder and returns its problems as lines of text, with an empty result when
 * none were found. CheckMissionFolder indexes the files without regard to case, then gathers the
 * names expected from the two lists and the story naming rule, each with a kind that selects its
 * rules. FileCheck parses each expected file that exists, tests its stage records one by one and
 * then plays through the stages in order to follow sector, scene and follower. If asked, LayRoutes
 * also generates hosted maps to see whether the routes fit. The steps append to one shared list,
 * so most problems don't stop the checks after them.
 */
#include "missioncheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "story/mission_file.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/script_check.h"
#include "story/state.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Story and Faction allow script marks that Route doesn't, and Route limits the stage types and
// the ending. List only exists while names are gathered: such files are checked as Story.
enum class Kind { Story, Faction, Route, List };

// Lookup ignores case but returns the spelling on disk, which is needed to open the file on a
// case-sensitive system and to report a wrong spelling. Names that differ only in case share one
// entry, and the last one stored stays.
struct Names {
  std::map<std::string, std::string> byLower;  // lower-case name -> name on disk
  std::optional<std::string> Find(const std::string& name) const {
    auto it = byLower.find(Lower(name));
    if (it == byLower.end()) return std::nullopt;
    return it->second;
  }
};

// The commands of a script as the runner splits it: up to 63, ending at the first empty one.
std::vector<std::string> Commands(const std::string& script) {
  std::vector<std::string> out;
  for (int k = 1; k <= 63; ++k) {
    const std::string c = ScriptField(script, k);
    if (c.empty()) break;
    out.push_back(c);
  }
  return out;
}

// True for types 0 to 3 and 8 when no kills are needed. Type 1 with 0 kills qualifies, type 1 with
// 20 kills doesn't, and type 4 never does.
bool BuildingStage(const MissionStageRecord& s) {
  const int t = s.type;
  if ((t >= 4 && t <= 7) || (t >= 9 && t <= 12)) return false;
  return s.KillsNeeded() <= 0;
}
// The copy with counts[5] cleared lets BuildingStage judge the type without the kill count getting
// in the way. Type 1 with 20 kills is a kill stage, while a type 4 stage with 9999 is not.
bool KillStage(const MissionStageRecord& s) { return s.KillsNeeded() > 0 && BuildingStage(MissionStageRecord{[&] {
  MissionStageRecord c = s;
  c.counts[5] = 0;
  return c;
}()}); }

// Built as an aggregate, so the order of the fields must match the initialiser in
// CheckMissionFolder. It holds references to the picture folder and the problem list, and both
// must outlive it.
struct FileCheck {
  std::string name;
  Kind kind;
  bool lastEpisode3 = false;
  bool exitFile = false;
  const fs::path& gfx;
  std::vector<std::string>& out;

  void Problem(const std::string& where, const std::string& why) {
    out.push_back(name + ": " + (where.empty() ? "" : where + ": ") + why);
  }

  void Run(const std::string& text) {
    MissionFileRecord m;
    std::string error;
    // A file that doesn't parse gets this one problem and nothing more, since the later checks
    // would be reading a half-filled record.
    if (!ReadMissionFile(text, kListMissionRecords, m, error)) {
      Problem("", error);
      return;
    }
    {
      // A second reader steps over as many items as the header and all the records take up.
      // Anything still left is trailing data, which the parse above doesn't report.
      ItemReader r(text);
      for (int i = 0; i < kMissionHeaderItems + kListMissionRecords * kMissionStageItems; ++i) r.Skip();
      if (!r.AtEnd()) Problem("", "items after the 32 stage records");
    }
    if (m.type < 0 || m.type > 3) Problem("", "mission type " + std::to_string(m.type) + " outside 0..3");
    // A shared-slots map (type 3) never advances its route in a session: the players hold out
    // in stage 0, so only its first stage matters there; its route is still laid and checked.
    for (size_t w = 0; w < m.weapons.size(); ++w)
      if (m.weapons[w] != 0 && m.weapons[w] != 1) Problem("", "weapon flag " + std::to_string(w) + " is neither 0 nor 1");
    for (size_t o = 0; o < m.options.size(); ++o)
      if (m.options[o] != 0 && m.options[o] != 1) Problem("", "option " + std::to_string(o + 1) + " is neither 0 nor 1");
    if (m.stageCount < 1) Problem("", "a mission needs stages 0 and 1 at least");
    // stageCount is the index of the last stage, not the number of stages: a value of 1 means
    // stages 0 and 1 are in use.
    const int last = m.stageCount;
    for (int s = 0; s < kListMissionRecords; ++s) Record(m.stages[static_cast<size_t>(s)], s, s > last);
    Flow(m);
  }

  void Record(const MissionStageRecord& r, int s, bool pastLast) {
    const std::string where = "stage " + std::to_string(s);
    if (pastLast) {
      const MissionStageRecord zero;
      if (r.counts != zero.counts || !r.script.empty() || r.searchArea != 0 || r.type != 0 || r.quickStart != 0 ||
          r.accessory != zero.accessory || r.head != 0 || r.torso != 0 || r.legs != 0)
        Problem(where, "a record past the last stage must be zeros, \"\" and #FALSE#");
      return;
    }
    // The labels line up with the indexes of counts. Entries 0 and 5 are blank because the loop
    // below starts at 1 and skips 5, the kill count having its own range further down.
    static const char* kQuota[12] = {"", "kind 0", "kind 1", "humans", "kind 4", "", "kind 5", "kind 6",
                                     "kind 7", "kind 8", "extra", "kind 9"};
    for (int k = 1; k < 12; ++k) {
      if (k == 5) continue;
      if (r.counts[static_cast<size_t>(k)] < 0 || r.counts[static_cast<size_t>(k)] > 60)
        Problem(where, std::string("quota of ") + kQuota[k] + " outside 0..60");
    }
    // Kind 0 is a total that includes these parts. With parts of 10 and 5 it must be at least 15;
    // a larger total is accepted.
    int zombieSide = r.QuotaKind1() + r.QuotaKind5() + r.QuotaKind6() + r.QuotaKind7() + r.QuotaKind8() +
                     r.QuotaExtra() + r.QuotaKind9();
    if (r.QuotaKind0() < zombieSide) Problem(where, "the kind-0 quota is the zombie side's total and below its parts");
    if (r.QuotaHumans() < r.QuotaKind4()) Problem(where, "the humans' quota is below its soldiers");
    if (r.KillsNeeded() < 0 || r.KillsNeeded() > 29999) Problem(where, "kills needed " + std::to_string(r.KillsNeeded()) + " outside 0..29999");
    if (r.type < 0 || r.type > 12) Problem(where, "stage type " + std::to_string(r.type) + " outside 0..12");
    if (r.type == 4 && r.KillsNeeded() != 9999) Problem(where, "a boss stage carries kills 9999");
    if (r.quickStart != 0 && r.quickStart != 1) Problem(where, "quick start is neither 0 nor 1");
    if (r.head == -2 && !BuildingStage(r)) Problem(where, "head -2 (no person) only on a building stage");
    if (r.type == 8 && r.head < 0) Problem(where, "the person of a type-8 stage needs a face");
    if (kind == Kind::Route && (r.type < 1 || r.type > 4)) Problem(where, "route stages are of types 1 to 4");
  }

  // The stages in the order the game enters them, with the sector, the scene and the follower.
  void Flow(const MissionFileRecord& m) {
    const bool story = kind == Kind::Story || kind == Kind::Faction;
    // Step n handles the script that runs on the way into stage n: the intro for 0, otherwise the
    // script of stage n - 1. One extra step covers completion, where no stage is entered. With
    // last = 2 the steps are 0 to 3, and step 3 runs stage 2's script.
    const int last = m.stageCount;
    // 99 lies beyond any stage index, so without a type 11 or 12 stage the test for "%" below is
    // never met.
    int firstTarget = 99;
    for (int s = 0; s <= last; ++s)
      if (m.stages[static_cast<size_t>(s)].type == 11 || m.stages[static_cast<size_t>(s)].type == 12) {
        firstTarget = s;
        break;
      }
    int sector = 0, scene = 0, pendingScene = -1;
    bool follower = false;
    for (int n = 0; n <= last + 1; ++n) {
      const bool completion = n == last + 1;
      const MissionStageRecord* entered = completion ? nullptr : &m.stages[static_cast<size_t>(n)];
      const MissionStageRecord* finished = n == 0 ? nullptr : &m.stages[static_cast<size_t>(n - 1)];
      std::string script = n == 0 ? m.intro : finished->script;
      // Script problems are reported under the stage that owns the script, one before the stage
      // being entered; problems of the entered stage use the name "here" further down.
      const std::string where = n == 0 ? "intro" : "stage " + std::to_string(n - 1);
      if (completion) {
        if (exitFile) {
          if (!script.empty()) Problem(where, "an EXIT mission's last script never runs and must be empty");
          script.clear();
        } else {
          // The separator is added only when missing, so that the completion line doesn't run into
          // the last command: "wipe" becomes "wipe;say/-1/Mission complete!;".
          if (!script.empty() && script.back() != ';') script += ';';
          script += "say/-1/Mission complete!;";
        }
      }
      for (const std::string& p : SayScriptProblems(script)) Problem(where, p);
      // Reset for each script, so a boss brought on the way into an earlier stage doesn't count
      // for a later one.
      bool bossBrought = false;
      const auto commands = Commands(script);
      for (size_t c = 0; c < commands.size(); ++c) {
        const std::string& cmd = commands[c];
        const std::string verb = Lower(CommandField(cmd, 1));
        const std::string at = "command " + std::to_string(c + 1) + ": ";
        if (verb == "say") {
          const int16_t speaker = ScriptNumber(CommandField(cmd, 2));
          const std::string text = CommandField(cmd, 3);
          if (speaker == -2) {
            // Somebody can speak if a follower is along, if a story or faction intro is running,
            // or if the stage just finished had a person. For a route that last case needs quick
            // start and a head other than -2.
            bool person = follower;
            if (story && n == 0) person = true;
            if (finished && (finished->type == 8 || (story && finished->type == 9))) person = true;
            if (kind == Kind::Route && finished && finished->quickStart == 1 && finished->head != -2) person = true;
            if (!person) Problem(where, at + "speaker -2 where nobody stands to speak");
          }
          if (text.find('@') != std::string::npos && !(story && entered && BuildingStage(*entered)))
            Problem(where, at + "\"@\" names a building only in the script entering a building stage");
          if (text.find('%') != std::string::npos && !(story && n >= firstTarget))
            Problem(where, at + "\"%\" names a target only from entering a C4 or torture stage on");
          if (text.find('^') != std::string::npos && !story)
            Problem(where, at + "\"^\" names the giver only in story and faction missions");
        } else if (verb == "follow" || verb == "tboss" || verb == "cboss") {
          // The intro has no finished stage, so these verbs are reported there too.
          const bool ok = finished && (finished->type == 8 || (verb == "cboss" && finished->type == 2));
          if (!ok) Problem(where, at + verb + " only closes a stage that has its person" +
                                      (verb == "cboss" ? " or item" : "") + " (type 8" + (verb == "cboss" ? " or 2)" : ")"));
          if (verb == "follow") follower = true;
          else bossBrought = true;
        } else if (verb == "stopfollow") {
          follower = false;
        } else if (verb == "boss") {
          bossBrought = true;
          const int16_t v = ScriptNumber(CommandField(cmd, 2));
          for (const char* sheet : {"blegs", "btorso"}) {
            const std::string file = std::string(sheet) + std::to_string(v) + ".bmp";
            if (!gfx.empty() && v >= 0 && v <= 7 && !fs::exists(gfx / file))
              Problem(where, at + "boss/" + std::to_string(v) + " has no picture " + file);
          }
        } else if (verb == "mapchange") {
          // Scripts count scenes from 1 and the code from 0, so mapchange/3 leaves 2 pending. The
          // current scene doesn't change until a stage has been entered.
          pendingScene = ScriptNumber(CommandField(cmd, 2)) - 1;
        } else if (verb == "wipe") {
          // Takes effect at once and also drops a scene change still pending from an earlier
          // command.
          scene = 0;
          pendingScene = -1;
        } else if (verb == "fademe" || verb == "exit") {
          // The position is compared with the finished stage's own script because the completion
          // line has already been appended to the one being walked. In a script of three commands
          // the verb must be the third.
          if (!(lastEpisode3 && completion && c + 1 == Commands(finished->script).size()))
            Problem(where, at + verb + " only ends the last episode-3 mission");
        }
      }
      if (completion) {
        if (lastEpisode3) {
          // The completion line follows the mission's own script; fademe must end the latter.
          const auto own = Commands(finished->script);
          const std::string ownLast = own.empty() ? "" : Lower(CommandField(own.back(), 1));
          if (ownLast != "fademe" && ownLast != "exit") Problem(where, "the last episode-3 mission ends with fademe or exit");
        }
        if (kind == Kind::Faction && (sector != 0 || scene != 0)) Problem(where, "a faction mission ends on the surface");
        break;
      }
      const MissionStageRecord& st = *entered;
      const std::string here = "stage " + std::to_string(n);
      // A pending scene already counts for the stage being entered, although it is stored as
      // current only at the end of this step.
      const int effScene = pendingScene >= 0 ? pendingScene : scene;
      // Types 5, 6 and 7 lead to sectors 0, 1 and 2. From sector 1, type 5 is accepted but type 7
      // is reported, since it would skip the surface. The sector moves on even after a report, so
      // later stages are judged from the new place.
      if (st.type >= 5 && st.type <= 7) {
        const int target = st.type - 5;
        const bool hop = (sector == 0 && target != 0) || (sector != 0 && target == 0);
        if (!hop) Problem(here, "a sector stage goes one hop: from the surface to sector 1 or 2, or back");
        sector = target;
      }
      if (st.type >= 9 && st.type <= 12) {
        if (sector != 0) Problem(here, "stage type " + std::to_string(st.type) + " needs the city surface");
        if (effScene != 0) Problem(here, "stage type " + std::to_string(st.type) + " needs the city's own scene (wipe after a mapchange)");
      }
      if (st.type == 9 && follower) Problem(here, "a follower cannot come along to the giver's house");
      if (KillStage(st) && st.QuotaKind0() <= 0) Problem(here, "a kill stage needs zombies on the street");
      if (st.type == 4 && !bossBrought && st.QuotaKind0() <= 0)
        Problem(here, "a boss stage without a verb to bring the boss needs zombies on the street");
      if (pendingScene >= 0) {
        // The next area change applies a scene change.
        scene = pendingScene;
        pendingScene = -1;
      }
    }
    if (kind == Kind::Route && m.stages[static_cast<size_t>(last)].type != 3)
      Problem("stage " + std::to_string(last), "a route mission ends in stage type 3 (a final boss stage never completes)");
  }
};

// The entries of a list file, "" when it cannot be read.
std::optional<std::vector<std::string>> ReadList(const fs::path& path, std::vector<std::string>& out) {
  // An absent result means the file couldn't be read, which the caller reports differently from a
  // list that was read but has no entries.
  auto text = plat::ReadFile(path.string());
  if (!text) return std::nullopt;
  ItemReader r(std::move(*text));
  std::vector<std::string> entries;
  std::string s;
  while (!r.AtEnd() && r.Str(s)) entries.push_back(s);
  // Entries read before the error are kept, so they are still checked.
  if (!r.ok()) out.push_back(path.filename().string() + ": " + r.error());
  return entries;
}

// Map generation works through globals and the environment, so what is changed here is saved first
// and put back at the end. An early return added between the two would leave the caller with the
// wrong program folder, seed, style and user name.
void LayRoutes(const fs::path& dir, const std::vector<std::string>& multi, int maps, std::vector<std::string>& out) {
  const std::string oldDir = plat::ProgramDir();
  plat::SetProgramDir(dir.parent_path().string());
  const std::string oldSeed = plat::Env("DREDMOOR_SEED");
  const int16_t oldHosting = Hosting, oldStyle = MapStyle;
  const std::string oldUser = UserName;
  UserName.clear();
  Hosting = plat::kTrue;
  MapStyle = MapStyleSurface;
  for (size_t n = 0; n < multi.size(); ++n) {
    for (int seed = 1; seed <= maps; ++seed) {
      // The seed must be in the environment before GenerateMap runs. Mission n goes in as n + 1,
      // so the first is number 1.
      setenv("DREDMOOR_SEED", std::to_string(seed).c_str(), 1);
      GenerateMap(static_cast<int16_t>(n + 1), -1, 0, 0, 0, -1);
      const std::string who = multi[n] + ".dmm: seeded hosted map " + std::to_string(seed) + ": ";
      if (RouteLegsForced() > 0) out.push_back(who + std::to_string(RouteLegsForced()) + " legs found no building of their own");
      else if (StageSite[static_cast<size_t>(StageCount)] != 999) out.push_back(who + "the route was not laid");
    }
  }
  // An empty saved value is treated as unset, so the variable is removed and not left behind as an
  // empty string.
  if (oldSeed.empty()) unsetenv("DREDMOOR_SEED");
  else setenv("DREDMOOR_SEED", oldSeed.c_str(), 1);
  Hosting = oldHosting;
  MapStyle = oldStyle;
  UserName = oldUser;
  plat::SetProgramDir(oldDir);
}

}  // namespace

std::vector<std::string> CheckMissionFolder(const std::string& dirName, const MissionCheckOptions& options) {
  std::vector<std::string> out;
  const fs::path dir(dirName);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {dirName + ": no such folder"};
  Names names;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) names.byLower[Lower(e.path().filename().string())] = e.path().filename().string();
  const fs::path gfx = dir.parent_path() / "gfx";
  const fs::path sfx = dir.parent_path() / "sfx";

  // What the loaders open: the lists' entries, then the story loader's names.
  std::map<std::string, Kind> expected;  // name on disk as the loader writes it
  std::vector<std::string> multi;
  for (const char* list : {"standard.dml", "multi.dml"}) {
    std::vector<std::string> entries;
    if (auto e = ReadList(dir / list, out)) entries = *e;
    else {
      out.push_back(std::string(list) + ": missing");
      continue;
    }
    if (entries.empty()) out.push_back(std::string(list) + ": the list is empty");
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string file = entries[i] + ".dmm";
      const std::string where = std::string(list) + ": entry " + std::to_string(i + 1) + ": ";
      if (!IsMissionFileName(file)) {
        out.push_back(where + "\"" + entries[i] + "\" is no file name of the missions folder");
        continue;
      }
      if (!names.Find(file)) out.push_back(where + file + " does not exist");
      // multi.dml is read second and overwrites the kind, so a mission named in both lists is
      // checked as a route.
      if (std::string(list) == "multi.dml") {
        multi.push_back(entries[i]);
        expected[file] = Kind::Route;
      } else if (!expected.count(file)) {
        expected[file] = Kind::List;
      }
    }
  }
  std::vector<std::pair<std::string, Kind>> story;
  auto addStory = [&](const std::string& stem, int count) {
    for (int k = 0; k < count; ++k) story.emplace_back(stem + std::to_string(k) + ".DMM", Kind::Story);
  };
  // The counter is appended to the stem, giving NUXRG00.DMM to NUXRG05.DMM.
  addStory("NUXRG0", 6);
  story.emplace_back("EXIT0.DMM", Kind::Story);
  addStory("NUERG0", 10);
  story.emplace_back("EXIT1.DMM", Kind::Story);
  // The third episode is as long as its unbroken run of files. With 00, 01 and 03 present the
  // count is 2, and 03 is reported as an orphan unless a list names it.
  int episode3 = 0;
  while (names.byLower.count(Lower("NUNRG0" + std::to_string(episode3) + ".DMM"))) ++episode3;
  if (episode3 == 0) out.push_back("NUNRG00.DMM: the third episode has no first mission");
  addStory("NUNRG0", episode3);
  for (const char* stem : {"NSWAT", "NSPEC"})
    for (int level = 0; level <= 2; ++level) story.emplace_back(std::string(stem) + std::to_string(level) + ".DMM", Kind::Faction);
  const std::string lastEpisode3 = "NUNRG0" + std::to_string(episode3 - 1) + ".DMM";
  for (const auto& [file, kind] : story) {
    auto disk = names.Find(file);
    if (!disk) out.push_back(file + ": missing: the story loader opens it");
    else if (*disk != file) out.push_back(*disk + ": the story loader opens it as " + file);
    auto it = expected.find(file);
    if (it != expected.end() && Lower(it->first) == Lower(file)) expected.erase(it);
    // A story file listed in lowercase form is the same file.
    for (auto e = expected.begin(); e != expected.end();)
      e = Lower(e->first) == Lower(file) ? expected.erase(e) : std::next(e);
    // Story names come after the lists and replace entries that match in any case, so the story or
    // faction kind wins and each file is checked once.
    expected[file] = kind;
  }
  for (const auto& [lower, disk] : names.byLower) {
    if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".dmm") continue;
    bool known = false;
    for (const auto& [file, kind] : expected) known = known || Lower(file) == lower;
    if (!known) out.push_back(disk + ": orphan: no list or name rule opens it");
  }
  for (const auto& [file, kind] : expected) {
    auto disk = names.Find(file);
    // A missing file was already reported when its name was gathered, so it is passed over here.
    if (!disk) continue;
    auto text = plat::ReadFile((dir / *disk).string());
    if (!text) {
      out.push_back(*disk + ": cannot be read");
      continue;
    }
    const bool isStory = kind == Kind::Story || kind == Kind::List;
    FileCheck check{*disk, isStory ? Kind::Story : kind, Lower(file) == Lower(lastEpisode3),
                    Lower(file).rfind("exit", 0) == 0, gfx, out};
    check.Run(*text);
  }
  for (int16_t id : {73, 38}) {
    std::string game = SoundFileName(id);
    std::replace(game.begin(), game.end(), '\\', '/');
    // The empty test must come first because substr(1) throws on an empty string. Dropping the
    // first character keeps a leading slash from making the name absolute, which would discard the
    // parent folder when the two are joined.
    if (game.empty() || !fs::exists(dir.parent_path() / game.substr(1)))
      out.push_back("sound " + std::to_string(id) + " (" + game + "): missing");
  }
  if (options.routeMaps > 0 && !multi.empty() && fs::exists(gfx)) LayRoutes(dir, multi, options.routeMaps, out);
  return out;
}
