// vkledit's folder: the folder of its own program file. The editor lists it, loads from it and
// saves into it, and nowhere else.
#pragma once

#include <string>
#include <vector>

namespace vkledit {

// The folder of the running program (from /proc/self/exe), or "" when it cannot be found.
std::string OwnFolder();

// The names of every regular file of `dir` (the program's own file included, directories and
// special files left out), sorted by name without regard to case. False with a message in `why`
// when the folder cannot be read.
bool ListFiles(const std::string& dir, std::vector<std::string>& names, std::string& why);

// The whole content of `dir`/`name`. False with a message when it cannot be opened or read; a
// file holding a NUL byte is refused as well, since the text box cannot hold one.
bool ReadTextFile(const std::string& dir, const std::string& name, std::string& bytes,
                  std::string& why);

// Replaces (or creates) `dir`/`name` with `bytes`. The bytes go to a temporary file of the same
// folder that is then renamed over the old file, so a failed write leaves the old file whole.
// A link is written through to its file when that file is in `dir` itself, else refused; a
// read-only file is refused. False with a message when anything fails.
bool WriteFileWhole(const std::string& dir, const std::string& name, const std::string& bytes,
                    std::string& why);

}  // namespace vkledit
