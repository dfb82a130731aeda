// The mission file: a header and the stage records, read whole into a record that the loaders
// commit only once it has passed, and that the mission checker reads the same way.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MissionStageRecord {
  // In the file's order: the stage's first value, the quotas of kinds 0 and 1, the humans, kind
  // 4, the kills needed, kinds 5 to 8, the extra word and kind 9.
  std::array<int16_t, 12> counts{};
  std::string script;
  int16_t searchArea = 0;
  int16_t type = 0;
  int16_t quickStart = 0;
  std::array<int16_t, 4> accessory{};
  int16_t head = 0, torso = 0, legs = 0;

  int16_t Value0() const { return counts[0]; }
  int16_t QuotaKind0() const { return counts[1]; }
  int16_t QuotaKind1() const { return counts[2]; }
  int16_t QuotaHumans() const { return counts[3]; }
  int16_t QuotaKind4() const { return counts[4]; }
  int16_t KillsNeeded() const { return counts[5]; }
  int16_t QuotaKind5() const { return counts[6]; }
  int16_t QuotaKind6() const { return counts[7]; }
  int16_t QuotaKind7() const { return counts[8]; }
  int16_t QuotaKind8() const { return counts[9]; }
  int16_t QuotaExtra() const { return counts[10]; }
  int16_t QuotaKind9() const { return counts[11]; }
};

struct MissionFileRecord {
  std::string unused;
  std::string title;
  int16_t type = 0;
  std::array<int16_t, 15> weapons{};
  std::string intro;
  // Rain, fog, extra weather, overcast, night.
  std::array<int16_t, 5> options{};
  std::array<int16_t, 3> spare{};
  int16_t stageCount = 0;
  std::vector<MissionStageRecord> stages;
};

// Items before the first stage record, and per record.
constexpr int kMissionHeaderItems = 28;
constexpr int kMissionStageItems = 23;
// The story loader reads 31 records, the list loader 32.
constexpr int kStoryMissionRecords = 31;
constexpr int kListMissionRecords = 32;

// Reads the header and `records` stage records from a file's text. False with the reason when
// an item is missing or malformed, the last stage number lies outside 0..30 or a person's look
// names no picture (head -2..7, torso 0..31, legs 0..9, accessories 0..44).
bool ReadMissionFile(const std::string& text, int records, MissionFileRecord& out, std::string& error);
// The same from a file of the missions folder ("NUXRG00.DMM"); a name with a separator, "." or
// ".." is refused.
bool LoadMissionFile(const std::string& fileName, int records, MissionFileRecord& out, std::string& error);
// True for a plain file name of the missions folder (no separator, not "." or "..", no leading
// dot).
bool IsMissionFileName(const std::string& name);
// Where a missions-folder file lies.
std::string MissionPath(const std::string& fileName);
