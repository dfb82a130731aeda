#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <cctype>
#include <ctime>
#include <set>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/internal.h"

namespace plat {
namespace fs = std::filesystem;

namespace {

std::string& ProgramDirStore() {
  static std::string dir = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::string(".");
    return exe.parent_path().string();
  }();
  return dir;
}

std::function<bool(const std::string&)> g_before_rename;
std::function<int(int)> g_sync;

int Sync(int fd) { return g_sync ? g_sync(fd) : ::fsync(fd); }

// A crash between writing a save's temporary file and renaming it leaves ".NAME.XXXXXX" beside
// the target (mkstemp's six characters). Those older than a minute are a crash's, not another
// save under way: removed the first time this run saves into their folder.
bool IsLeftover(const std::string& n) {
  if (n.size() < 9 || n[0] != '.' || n[n.size() - 7] != '.') return false;
  for (size_t i = n.size() - 6; i < n.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
  return true;
}

void RemoveLeftoversOnce(const std::string& dir) {
  static std::set<std::string> done;
  if (!done.insert(dir).second) return;
  RemoveSaveLeftovers(dir);
}

int LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int UpperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Case-insensitive order as the original's file system lists names (folded to upper case, so
// "_" sorts after the letters), with the exact bytes as tie-break so the order is total.
bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = UpperAscii(static_cast<unsigned char>(a[i]));
    int cb = UpperAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The names of each folder a case-insensitive lookup has read, kept while the folder's change
// time stays what it was. A folder changed within two seconds of its reading is read again every
// time: a change in the same clock tick would not show in its time.
struct FolderNames {
  struct timespec mtime{};
  bool trusted = false;
  std::vector<std::string> names;
};

// The entry of `dir` whose name matches `name` ignoring case; the first in name order when
// several do, so the choice does not depend on the directory's internal order.
std::string FindNoCase(const std::string& dirIn, const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, FolderNames> cache;
  const std::string dir = dirIn.empty() ? "." : dirIn;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return "";
  std::lock_guard<std::mutex> lock(mu);
  FolderNames& f = cache[dir];
  if (!f.trusted || f.mtime.tv_sec != st.st_mtim.tv_sec || f.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    f.names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return "";
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") f.names.push_back(std::move(n));
    }
    ::closedir(d);
    f.mtime = st.st_mtim;
    f.trusted = ::time(nullptr) - st.st_mtim.tv_sec > 2;
  }
  std::string best;
  for (const std::string& n : f.names)
    if (EqualNoCase(n, name) && (best.empty() || n < best)) best = n;
  return best;
}

// The real path of p, or of its nearest existing ancestor with the rest appended as written.
std::string RealPath(const std::string& p) {
  std::string head = p, tail;
  while (true) {
    char* r = ::realpath(head.c_str(), nullptr);
    if (r) {
      std::string out = r;
      std::free(r);
      return out + tail;
    }
    const size_t slash = head.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "";
    tail = head.substr(slash) + tail;
    head = head.substr(0, slash);
  }
}

bool Below(const std::string& p, const std::string& root) {
  return !root.empty() && (p == root || (p.size() > root.size() && p.compare(0, root.size(), root) == 0 &&
                                         (root.back() == '/' || p[root.size()] == '/')));
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

const std::string& ProgramDir() { return ProgramDirStore(); }
void SetProgramDir(const std::string& dir) { ProgramDirStore() = dir; }

std::string ResolvePath(const std::string& gamePath) {
  // Split into components; the game's paths are relative to the program folder whether or not
  // they start with a separator.
  std::vector<std::string> parts;
  std::string cur;
  for (char c : gamePath) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      if (c == '\0') return "";
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  std::vector<std::string> clean;
  for (auto& p : parts) {
    if (p == ".") continue;
    if (p == "..") return "";  // never outside the program folder
    clean.push_back(p);
  }

  std::string path = ProgramDir();
  bool found = true;  // whether every component so far exists
  std::string firstPart;  // the first component as found
  for (const auto& p : clean) {
    std::string next = path + "/" + p;
    if (found && !Exists(next)) {
      std::string alt = FindNoCase(path, p);
      if (!alt.empty()) {
        next = path + "/" + alt;
      } else {
        found = false;
      }
    }
    path = next;
    if (firstPart.empty()) firstPart = path.substr(ProgramDir().size() + 1);
  }
  // A symbolic link may not lead out of the program folder. The folder's own entries are the
  // installation's (a gfx folder linked to shared content): what lies below them counts as in.
  if (!clean.empty()) {
    const std::string top = ProgramDir() + "/" + firstPart;
    struct stat st;
    const bool linkedTop = ::lstat(top.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (!Below(RealPath(path), RealPath(linkedTop ? top : ProgramDir()))) return "";
  }
  return path;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error, size_t maxBytes) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  // Without blocking: a FIFO put where a file belongs must not hang the game before it can
  // even say so. Only regular files are read, and never more than any game file can be, so a
  // link to a device cannot fill the memory.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("larger than any game file");
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = std::strerror(errno);
      ::close(fd);
      return fail(why);
    }
    if (n == 0) break;
    // A file that grows while it is read is still held to the cap.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return fail("larger than any game file");
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  fs::path target(path);
  std::string dir = target.parent_path().string();
  if (dir.empty()) dir = ".";
  std::string base = target.filename().string();
  if (base.empty()) return fail(path + ": not a file name");
  // The rename would replace a file that may not be written (a save the player made read-only,
  // or another user's): such a target stays as it is. Its mode is asked too, because for the
  // superuser access() allows everything.
  struct stat old;
  if (::stat(path.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return fail(path + ": not a regular file");
    if ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
      errno = EACCES;
      return fail(Errno(path));
    }
  }

  // A dotfile in the same folder (so the rename cannot cross file systems, and listings skip it).
  std::string tmpl = dir + "/." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return fail(Errno(path));
  std::string tmp(name.data());

  // Keep the permissions of the file being replaced (mkstemp makes it 0600).
  struct stat st;
  mode_t mode = 0644;
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  if (::fchmod(fd, mode) != 0) {
    std::string why = Errno(path);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(why);
  }

  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = Errno(path);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(why);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (Sync(fd) != 0) {
    std::string why = Errno(path);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (::close(fd) != 0) {
    std::string why = Errno(path);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  // The test hook stands for a crash here: the temporary file stays, the old file is untouched.
  if (g_before_rename && !g_before_rename(tmp)) return fail(path + ": interrupted before replace");
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = Errno(path);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  // Make the rename itself durable: until the folder is synced a crash may still bring back the
  // old file, so a failure here is reported (the new contents are in place).
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return fail(Errno(path + ": the folder could not be synced"));
  if (Sync(dfd) != 0) {
    std::string why = Errno(path + ": the folder could not be synced");
    ::close(dfd);
    return fail(why);
  }
  ::close(dfd);
  RemoveLeftoversOnce(dir);
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool MakeDirs(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.empty() || n[0] == '.') continue;
    struct stat st;
    if (::stat((dir + "/" + n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

int RemoveSaveLeftovers(const std::string& dir) {
  int removed = 0;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (!IsLeftover(n)) continue;
    const std::string p = dir + "/" + n;
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < 60) continue;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

namespace detail {
void SetSyncHook(std::function<int(int fd)> hook) { g_sync = std::move(hook); }
void SetBeforeReplaceHook(std::function<bool(const std::string& tempPath)> hook) { g_before_rename = std::move(hook); }
}  // namespace detail

}  // namespace plat
