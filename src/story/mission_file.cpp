/*
 * Turns the text of a mission file into a checked record, or into a message saying what is wrong
 * with it. Loading by name runs from the name check through the path and the file read to the
 * parser, which takes the header first and then each stage. Every step stops at the first problem,
 * and the caller's record is written only after the last stage has passed.
 */
#include "story/mission_file.h"

#include "platform/files.h"
#include "terminal/itemstream.h"

namespace {

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The reads follow the item order of the file, so none can be moved or left out: 12 counts, the
// script, four single values with the look's four accessories among them, and so on, 23 items in
// all. Success is asked once, at the end.
bool ReadStage(ItemReader& r, MissionStageRecord& s) {
  for (int16_t& c : s.counts) r.Int16(c);
  r.Str(s.script);
  r.Bool(s.searchArea);
  r.Int16(s.type);
  r.Int16(s.quickStart);
  for (int16_t& a : s.accessory) r.Int16(a);
  r.Int16(s.head);
  r.Int16(s.torso);
  r.Int16(s.legs);
  return r.ok();
}

// Why a stage's person cannot be drawn, or "".
std::string LookProblem(const MissionStageRecord& s) {
  if (!InRange(s.head, -2, 7)) return "head look " + std::to_string(s.head) + " outside -2..7";
  if (!InRange(s.torso, 0, 31)) return "torso look " + std::to_string(s.torso) + " outside 0..31";
  if (!InRange(s.legs, 0, 9)) return "legs look " + std::to_string(s.legs) + " outside 0..9";
  for (int16_t a : s.accessory)
    if (!InRange(a, 0, 44)) return "accessory " + std::to_string(a) + " outside 0..44";
  return "";
}

}  // namespace

bool ReadMissionFile(const std::string& text, int records, MissionFileRecord& out, std::string& error) {
  // Filled locally and moved out at the end, so a failure halfway leaves the caller's record as it
  // was.
  MissionFileRecord m;
  ItemReader r(text);
  r.Str(m.unused);
  r.Str(m.title);
  r.Int16(m.type);
  for (int16_t& w : m.weapons) r.Int16(w);
  r.Str(m.intro);
  for (int16_t& o : m.options) r.Int16(o);
  for (int16_t& u : m.spare) r.Int16(u);
  r.Int16(m.stageCount);
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  if (!InRange(m.stageCount, 0, 30)) {
    error = "last stage " + std::to_string(m.stageCount) + " outside 0..30";
    return false;
  }
  // The number of stages read comes from the caller, not from stageCount, so a short mission still
  // needs all its records in the file. A negative number reads none.
  m.stages.resize(static_cast<size_t>(records < 0 ? 0 : records));
  for (size_t s = 0; s < m.stages.size(); ++s) {
    if (!ReadStage(r, m.stages[s])) {
      error = "stage " + std::to_string(s) + ": " + r.error();
      return false;
    }
    const std::string look = LookProblem(m.stages[s]);
    if (!look.empty()) {
      error = "stage " + std::to_string(s) + ": " + look;
      return false;
    }
  }
  out = std::move(m);
  return true;
}

bool IsMissionFileName(const std::string& name) {
  // The leading-dot test also covers "." and "..".
  if (name.empty() || name[0] == '.') return false;
  // The cast keeps bytes above 127 from turning negative where char is signed, which would refuse
  // them as control characters.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::string MissionPath(const std::string& fileName) {
  if (!IsMissionFileName(fileName)) return "";
  return plat::ResolvePath("\\missions\\" + fileName);
}

bool LoadMissionFile(const std::string& fileName, int records, MissionFileRecord& out, std::string& error) {
  const std::string path = MissionPath(fileName);
  if (path.empty()) {
    error = "\"" + fileName + "\" is no file name of the missions folder";
    return false;
  }
  auto reader = plat::ReadFile(path);
  if (!reader) {
    error = fileName + ": cannot be read";
    return false;
  }
  if (!ReadMissionFile(*reader, records, out, error)) {
    // Each level puts its place in front, giving for instance "NUXRG00.DMM: stage 3: head look 9
    // outside -2..7".
    error = fileName + ": " + error;
    return false;
  }
  return true;
}
