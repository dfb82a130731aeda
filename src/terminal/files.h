// The terminal's files: the saves folder with its ten account slots and the program-unlock
// file, and the text adventures of the data folder.
#pragma once
#include <cstdint>
#include <string>

constexpr int kAccountSlots = 10;

// "\saves\KESTAV3.DMS" for slot 3, as a game path.
std::string AccountGamePath(int slot);

// Creates the saves folder, every missing account file (holding the one item "nil") and a
// missing or short program-unlock file (eight locked programs). Existing files are left as
// they are. Returns false when something could not be written (the game then goes on: every
// reader treats a missing file as empty).
bool EnsureSaveFiles();

// The first item of a slot's account file: the account's name, or "nil" for a free slot. A
// missing, empty or unreadable file reads as "nil".
std::string ReadAccountName(int slot);

// The lowest slot whose account file reads "nil", or -1 when all ten hold accounts.
int16_t LowestFreeSlot();

// The program-unlock file: eight truth values, one a line. A missing file or one with fewer than
// eight readable values leaves the rest locked.
void LoadProgramLocks();
// Writes the eight values of ProgramUnlocked; false when the file could not be written.
bool SaveProgramLocks();
// "vklgame.exe" .. "disturbed.exe" for programs 0..7, "" for other numbers.
std::string ProgramFileName(int program);
// The final arcade score that a program needs to exceed to be unlocked.
int32_t ProgramUnlockScore(int program);

// Fills NameList with the data folder's files whose names end in "vkl" (any case), in name
// order. -1 when at least one was found; 0 when none (NameList is then left as it was).
int16_t BuildVklFileList();
// The game path of a file of the data folder; "" when the name would reach outside it (a name
// holding a path separator, "." or "..").
std::string DataGamePath(const std::string& fileName);

// Prints the fake directory listing of the eight programs, unlocked ones readable.
void ShowDirectoryListing();
