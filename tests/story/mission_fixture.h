// A scratch program folder with mission files written from records, for the mission tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "story/mission_file.h"
#include "terminal/itemstream.h"

namespace mission_test {

namespace fs = std::filesystem;

// A mission file's text, as the game's files are written: the header on its lines, then one
// line per stage record (those past the given stages zero, "" and #FALSE#).
inline std::string MissionText(const MissionFileRecord& m, int records = kListMissionRecords) {
  ItemWriter w;
  w.Str(m.unused).Str(m.title).EndLine();
  w.Int(m.type).EndLine();
  for (int16_t v : m.weapons) w.Int(v);
  w.EndLine();
  w.Str(m.intro).EndLine();
  for (int16_t v : m.options) w.Int(v);
  for (int16_t v : m.spare) w.Int(v);
  w.EndLine();
  w.Int(m.stageCount).EndLine();
  for (int s = 0; s < records; ++s) {
    MissionStageRecord r = s < static_cast<int>(m.stages.size()) ? m.stages[static_cast<size_t>(s)] : MissionStageRecord{};
    for (int16_t v : r.counts) w.Int(v);
    w.Str(r.script).Bool(r.searchArea);
    w.Int(r.type).Int(r.quickStart);
    for (int16_t v : r.accessory) w.Int(v);
    w.Int(r.head).Int(r.torso).Int(r.legs).EndLine();
  }
  return w.Text();
}

inline MissionStageRecord Stage(int16_t type, int16_t kills = 0, std::string script = "", int16_t head = 0) {
  MissionStageRecord r;
  r.type = type;
  r.counts[5] = kills;
  r.script = std::move(script);
  r.head = head;
  return r;
}

class MissionFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dm_missions_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "missions");
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::string why;
    ASSERT_TRUE(plat::WriteFileAtomic((dir_ / "missions" / name).string(), text, &why)) << why;
  }
  void WriteMission(const std::string& name, const MissionFileRecord& m, int records = kListMissionRecords) {
    Write(name, MissionText(m, records));
  }
  fs::path dir_;
  std::string old_;
};

}  // namespace mission_test
