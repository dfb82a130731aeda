// The mission checker over the shipped missions and over copies broken in one place each.
#include "missioncheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "mission_fixture.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using mission_test::MissionText;

// Runs the mission checker on a scratch folder laid out like the shipped one, so that breaking a
// mission never touches the originals. SetUp builds the folder once per test, and Copy then puts
// an unbroken set of missions into it. A break changes one thing in that set, mostly by reading a
// record, editing it and writing it back as text, and Check returns the problems found as lines of
// text. Copy has to come before Change or Check, since SetUp creates no missions folder.
class BrokenMissions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DM_DIST_DIR) / "missions" / "standard.dml")) GTEST_SKIP() << "no missions laid out";
    // The process id keeps test processes running at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("dm_missioncheck_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Links spare copying the assets, and remove_all deletes a link without following it. The
    // target is stored as written, so a relative DM_DIST_DIR would resolve from root_ and not from
    // the working directory.
    for (const char* sub : {"gfx", "sfx"}) fs::create_directory_symlink(fs::path(DM_DIST_DIR) / sub, root_ / sub);
  }
  void TearDown() override { fs::remove_all(root_); }
  // A fresh copy of the shipped missions.
  fs::path Copy() {
    // Without this the copy would fail on files that already exist, and a file added by an earlier
    // break would stay.
    fs::remove_all(root_ / "missions");
    fs::copy(fs::path(DM_DIST_DIR) / "missions", root_ / "missions");
    return root_ / "missions";
  }
  static MissionFileRecord Read(const fs::path& file) {
    MissionFileRecord m;
    std::string why;
    // A failed read marks the test as failed but still returns m, so callers go on with whatever
    // was parsed.
    EXPECT_TRUE(ReadMissionFile(plat::ReadFile(file.string()).value_or(""), kListMissionRecords, m, why)) << why;
    return m;
  }
  static void Change(const fs::path& file, const std::function<void(MissionFileRecord&)>& f) {
    MissionFileRecord m = Read(file);
    f(m);
    // ASSERT_TRUE leaves only this function, so after a failed write the caller still runs the
    // checker.
    ASSERT_TRUE(plat::WriteFileAtomic(file.string(), MissionText(m)));
  }
  std::vector<std::string> Check() { return CheckMissionFolder((root_ / "missions").string(), {0}); }
  fs::path root_;
};

TEST_F(BrokenMissions, TheShippedFilesAreSoundAndEachBreakIsNamed) {
  Copy();
  // The unbroken set must give no problems, or a case below could match one that was there before
  // its break.
  EXPECT_EQ(Check(), std::vector<std::string>{});
  struct Case {
    const char* what;
    // The path handed to breakIt, which need not be the file blamed: the orphan case copies
    // NUERG00.DMM and expects NUXRG09.DMM to be named.
    const char* file;
    std::function<void(const fs::path&)> breakIt;
    // Only the start of the problem line, so the wording after it may vary.
    const char* expected;
  };
  auto edit = [](std::function<void(MissionFileRecord&)> f) {
    // f is captured by value because the table outlives the lambda passed in.
    return [f](const fs::path& p) { Change(p, f); };
  };
  // Stages count from 0 and commands from 1. Cases that append rely on the shipped text: "dance;"
  // is expected as command 2 because stage 1 of that file already holds one command, so editing
  // the shipped missions can shift these numbers.
  const std::vector<Case> cases = {
      {"StageCount 31", "NUXRG00.DMM", edit([](MissionFileRecord& m) { m.stageCount = 31; }),
       "NUXRG00.DMM: last stage 31 outside 0..30"},
      {"31 records", "NUXRG01.DMM",
       [](const fs::path& p) { ASSERT_TRUE(plat::WriteFileAtomic(p.string(), MissionText(Read(p), 31))); },
       "NUXRG01.DMM: stage 31:"},
      {"speaker 2", "NUXRG02.DMM", edit([](MissionFileRecord& m) { m.intro = "say/2/Hello.;"; }),
       "NUXRG02.DMM: intro: command 1: speaker 2"},
      {"five lines", "NUXRG03.DMM",
       edit([](MissionFileRecord& m) { m.stages[0].script = "say/-3/" + std::string(60, 'a') + std::string(200, ' ') + "b;"; }),
       "NUXRG03.DMM: stage 0: command 1:"},
      {"boss/8", "NUERG04.DMM", edit([](MissionFileRecord& m) { m.stages[0].script = "boss/8;"; }),
       "NUERG04.DMM: stage 0: command 1: boss variant"},
      {"an unknown verb", "NUERG00.DMM", edit([](MissionFileRecord& m) { m.stages[1].script += "dance;"; }),
       "NUERG00.DMM: stage 1: command 2: unknown verb"},
      {"-2 closing a building stage", "NUXRG00.DMM",
       edit([](MissionFileRecord& m) { m.stages[0].script = "say/-2/Hello there.;"; }),
       "NUXRG00.DMM: stage 0: command 1: speaker -2 where nobody stands"},
      {"% before a target", "NUXRG00.DMM", edit([](MissionFileRecord& m) { m.intro = "say/-2/Go to %.;"; }),
       "NUXRG00.DMM: intro: command 1: \"%\" names a target"},
      {"head -2 on a kill stage", "NUXRG00.DMM", edit([](MissionFileRecord& m) { m.stages[1].head = -2; }),
       "NUXRG00.DMM: stage 1: head -2 (no person) only on a building stage"},
      {"kills 30000", "NUXRG00.DMM", edit([](MissionFileRecord& m) { m.stages[1].counts[5] = 30000; }),
       "NUXRG00.DMM: stage 1: kills needed 30000"},
      {"R in the sewers", "NUXRG03.DMM", edit([](MissionFileRecord& m) { std::swap(m.stages[3], m.stages[4]); }),
       "NUXRG03.DMM: stage 3: stage type 9 needs the city surface"},
      {"T after mapchange", "NUERG02.DMM", edit([](MissionFileRecord& m) { m.intro += "mapchange/4;"; }),
       "NUERG02.DMM: stage 0: stage type 10 needs the city's own scene"},
      {"exit in episode 1", "NUXRG05.DMM", edit([](MissionFileRecord& m) { m.stages[2].script += "exit;"; }),
       "NUXRG05.DMM: stage 2: command 3: exit only ends the last episode-3 mission"},
      {"the last episode-3 file without it", "NUNRG07.DMM",
       edit([](MissionFileRecord& m) { m.stages[1].script = "say/-1/The end.;"; }),
       "NUNRG07.DMM: stage 1: the last episode-3 mission ends with fademe or exit"},
      {"an orphan", "NUERG00.DMM", [](const fs::path& p) { fs::copy_file(p, p.parent_path() / "NUXRG09.DMM"); },
       "NUXRG09.DMM: orphan"},
      {"\"../x\" listed", "standard.dml",
       [](const fs::path& p) { ASSERT_TRUE(plat::WriteFileAtomic(p.string(), plat::ReadFile(p.string()).value() + "\"../x\"\r\n")); },
       "standard.dml: entry 8: \"../x\" is no file name"},
      {"a route ending in type 4", "mlure.dmm", edit([](MissionFileRecord& m) {
         m.stages[3].type = 4;
         m.stages[3].counts[5] = 9999;
       }),
       "mlure.dmm: stage 3: a route mission ends in stage type 3"},
      {"a missing story file", "NUERG07.DMM", [](const fs::path& p) { fs::remove(p); },
       "NUERG07.DMM: missing: the story loader opens it"},
  };
  for (const Case& c : cases) {
    // Several cases break the same file, so each starts from a new copy to keep breaks from piling
    // up.
    const fs::path dir = Copy();
    c.breakIt(dir / c.file);
    const auto problems = Check();
    bool found = false;
    // Searching backwards from position 0 can match only at the start of the line. One match is
    // enough, as a break may cause further problems.
    for (const std::string& p : problems) found = found || p.rfind(c.expected, 0) == 0;
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(found) << c.what << ": wanted \"" << c.expected << "\", got:" << all;
  }
}

}  // namespace
