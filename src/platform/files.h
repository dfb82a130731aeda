// Files: the program folder, path conversion, atomic saves, directory listings.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The folder of the executable (tests may point it elsewhere).
const std::string& ProgramDir();
void SetProgramDir(const std::string& dir);

// Converts a game path ("\gfx\fx.bmp", "missions\NUXRG00.DMM", "saves/KESTAV0.DMS") to a path in
// the program folder: backslashes become '/', and a lookup that misses falls back to a
// case-insensitive match of each component. A path that would leave the program folder ("..")
// is refused (returns ""). Missing files give the converted path as written.
std::string ResolvePath(const std::string& gamePath);

std::optional<std::string> ReadFile(const std::string& path);
// Atomic replace: a temporary file in the same folder, fsync, rename. Returns false with a reason
// (read-only folder, disk full); the old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
bool FileExists(const std::string& path);
bool MakeDirs(const std::string& dir);
bool RemoveFile(const std::string& path);
// Names (not paths) of the files in a folder, in case-insensitive name order, without dotfiles.
std::vector<std::string> ListDir(const std::string& dir);

}  // namespace plat
