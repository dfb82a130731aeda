// Files: the program folder, path conversion, atomic saves, directory listings.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The folder of the executable (tests may point it elsewhere).
const std::string& ProgramDir();
void SetProgramDir(const std::string& dir);

// Converts a game path ("\gfx\fx.bmp", "missions\NUXRG00.DMM", "saves/KESTAV0.DMS") to a path in
// the program folder: backslashes become '/', and a lookup that misses falls back to a
// case-insensitive match of each component (each folder's names are read once and again only
// after the folder changed). A path that would leave the program folder ("..", or a symbolic
// link below its own entries that leads out of it) is refused (returns ""). Missing files give the converted path as
// written.
std::string ResolvePath(const std::string& gamePath);

// No game file comes near this size.
constexpr size_t kMaxGameFileBytes = 16u << 20;
// A regular file's bytes; nullopt (with the reason) for a missing or unreadable file, anything
// that is not a regular file (a folder, a FIFO, a device: opened without blocking) and a file
// larger than maxBytes.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxGameFileBytes);
// Atomic replace: a temporary file in the same folder, fsync, rename, fsync of the folder.
// Returns false with a reason (read-only folder, a target that may not be written or is no
// regular file, disk full, permissions not kept: the old file is then untouched; the folder not synced: the new file is in place but may not survive a crash).
// The first save into a folder in a run also removes the temporaries crashes left there.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
// Removes the temporary files of interrupted saves (".NAME.XXXXXX", older than a minute) from a
// folder; returns how many.
int RemoveSaveLeftovers(const std::string& dir);
bool FileExists(const std::string& path);
bool MakeDirs(const std::string& dir);
bool RemoveFile(const std::string& path);
// Names (not paths) of the files in a folder, in case-insensitive name order, without dotfiles.
std::vector<std::string> ListDir(const std::string& dir);

}  // namespace plat
