/*
 * Keeps the terminal's state on disk: one file for each account slot and one file of program
 * unlocks, and it also finds the text adventures in the data folder. EnsureSaveFiles creates what
 * is absent, after which names are read straight from the slot files. The unlocks pass through
 * ProgramUnlocked, which is loaded from the file and saved back to it as a whole. Paths are built
 * in game form and resolved just before each file access.
 */
#include "terminal/files.h"

#include "platform/files.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"

namespace {

constexpr const char* kLocksGamePath = "\\saves\\locos.dat";

struct ProgramInfo {
  const char* file;
  int32_t score;
};
// The position is the program number used for ProgramUnlocked and the lines of the unlock file, so
// reordering the rows would hand existing unlocks to other programs.
constexpr ProgramInfo kProgramInfo[kPrograms] = {
    {"vklgame.exe", 10000},  {"asteroids.exe", 20000}, {"gemgame.exe", 50000},
    {"r_edit.exe", 100000},  {"laser.exe", 200000},    {"revive.exe", 350000},
    {"cheats.exe", 500000},  {"disturbed.exe", 1000000}};

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// How many truth values the unlock file holds, up to eight, read into `out`.
int ReadLocks(std::array<int16_t, kPrograms>& out) {
  // Reading stops at the first value that fails, and the rest of `out` is untouched. Callers pass
  // a zeroed array, so what could not be read stays locked.
  auto reader = ItemReader::Open(plat::ResolvePath(kLocksGamePath));
  if (!reader) return 0;
  int n = 0;
  for (; n < kPrograms; ++n) {
    int16_t v = 0;
    if (!reader->Bool(v)) break;
    out[n] = v;
  }
  return n;
}

bool WriteLocks(const std::array<int16_t, kPrograms>& values) {
  ItemWriter w;
  for (int16_t v : values) w.Bool(v).EndLine();
  return w.SaveTo(plat::ResolvePath(kLocksGamePath));
}

}  // namespace

std::string AccountGamePath(int slot) { return "\\saves\\KESTAV" + std::to_string(slot) + ".DMS"; }

bool EnsureSaveFiles() {
  bool ok = plat::MakeDirs(plat::ResolvePath("\\saves"));
  for (int slot = 0; slot < kAccountSlots; ++slot) {
    std::string path = plat::ResolvePath(AccountGamePath(slot));
    if (plat::FileExists(path)) continue;
    ItemWriter w;
    w.Str("nil").EndLine();
    // The write stands before `ok` on purpose: with the operands swapped, one failure would skip
    // the writing of every later slot.
    ok = w.SaveTo(path) && ok;
  }
  // A short unlock file keeps the values it has; the missing ones are added locked.
  std::array<int16_t, kPrograms> locks{};
  if (ReadLocks(locks) < kPrograms) ok = WriteLocks(locks) && ok;
  return ok;
}

std::string ReadAccountName(int slot) {
  if (slot < 0 || slot >= kAccountSlots) return "nil";
  auto reader = ItemReader::Open(plat::ResolvePath(AccountGamePath(slot)));
  std::string name;
  if (!reader || !reader->Str(name)) return "nil";
  return name;
}

int16_t LowestFreeSlot() {
  // Every free slot from the top down is remembered; the last one, the lowest, wins.
  int16_t free = -1;
  for (int slot = kAccountSlots - 1; slot >= 0; --slot)
    if (ReadAccountName(slot) == "nil") free = static_cast<int16_t>(slot);
  return free;
}

// Replaces all of ProgramUnlocked, so an unlock set in memory but not yet saved is lost here.
void LoadProgramLocks() {
  std::array<int16_t, kPrograms> locks{};
  ReadLocks(locks);
  ProgramUnlocked = locks;
}

bool SaveProgramLocks() { return WriteLocks(ProgramUnlocked); }

std::string ProgramFileName(int program) {
  if (program < 0 || program >= kPrograms) return "";
  return kProgramInfo[program].file;
}

int32_t ProgramUnlockScore(int program) {
  if (program < 0 || program >= kPrograms) return 0;
  return kProgramInfo[program].score;
}

int16_t BuildVklFileList() {
  std::vector<std::string> found;
  for (const std::string& name : plat::ListDir(plat::ResolvePath("\\data"))) {
    // The length test must come first, because size() - 3 is unsigned and would wrap for shorter
    // names.
    if (name.size() >= 3 && LowerAscii(name.substr(name.size() - 3)) == "vkl") found.push_back(name);
  }
  if (found.empty()) return 0;
  NameList = std::move(found);
  return plat::kTrue;
}

std::string DataGamePath(const std::string& fileName) {
  if (fileName.empty() || fileName == "." || fileName == "..") return "";
  for (char c : fileName)
    if (c == '/' || c == '\\' || c == '\0') return "";
  return "\\data\\" + fileName;
}

void ShowDirectoryListing() {
  LoadProgramLocks();
  for (const char* line : {"", "total 370:", " d---------   root    ../", " d---------   public ./"})
    TerminalPrint(line);
  for (int i = 0; i < kPrograms; ++i)
    TerminalPrint((ProgramUnlocked[i] == plat::kTrue ? " dr-x------   public " : " d---------   public ") +
                  ProgramFileName(i));
}
