/*
 * Finds the program's folder, lists it, and reads or replaces one file in it. Nothing is kept
 * between calls, so the caller passes the folder in each time. Listing, reading and writing report
 * failure as false with a finished message in `why`, which the caller can show as it stands. The
 * system's reason in that message comes from errno, so it must be taken before another call
 * changes it.
 */
#include "folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "vkl_text.h"

namespace vkledit {
namespace {

std::string Shown(const std::string& name) { return "\"" + DisplayName(name) + "\""; }

std::string Errno() { return std::strerror(errno); }

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// write() may take fewer bytes than asked, so each round goes on from `done`: if 4096 of 10000
// bytes go out, the next call offers the 5904 left. Empty input succeeds without a write.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

std::string OwnFolder() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  // A program at "/vkledit" gives "/", since "" already means not found.
  return slash == 0 ? "/" : exe.substr(0, slash);
}

bool ListFiles(const std::string& dir, std::vector<std::string>& names, std::string& why) {
  names.clear();
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    why = "Cannot list the folder " + Shown(dir) + ": " + Errno() + ".";
    return false;
  }
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // stat follows links: a link to a file lists as the file.
    if (::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      names.push_back(name);
  }
  ::closedir(d);
  // Names that differ only in case fall back to byte order, "Cave" before "cave", so the result
  // does not depend on the order readdir gives.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return true;
}

bool ReadTextFile(const std::string& dir, const std::string& name, std::string& bytes,
                  std::string& why) {
  std::string path = dir + "/" + name;
  // Non-blocking, so a file that has turned into a pipe since it was listed cannot hang us.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "Cannot open " + Shown(name) + ": " + Errno() + ".";
    return false;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the answer holds for the very file read below. A
  // directory can be opened for reading too and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "Cannot open " + Shown(name) + ": it is not a regular file.";
    ::close(fd);
    return false;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      why = "Cannot read " + Shown(name) + ": " + Errno() + ".";
      ::close(fd);
      return false;
    }
    if (r == 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  if (out.find('\0') != std::string::npos) {
    why = Shown(name) + " is not a text file (it holds NUL bytes),\nso it cannot be edited.";
    return false;
  }
  bytes = std::move(out);
  return true;
}

bool WriteFileWhole(const std::string& dir, const std::string& name, const std::string& bytes,
                    std::string& why) {
  std::string path = dir + "/" + name;
  std::string fail = "Cannot write " + Shown(name) + ": ";
  // A link is followed, so the file it points at is replaced and the link stays; but only a
  // link to a file of this same folder: the editor writes nowhere else.
  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    why = fail + "it is not a regular file.";
    return false;
  }
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    char* realDir = ::realpath(dir.c_str(), nullptr);
    const std::string target = real ? real : "", home = realDir ? realDir : "";
    std::free(real);
    std::free(realDir);
    // A dangling link has no real path and is refused.
    if (target.empty() || home.empty()) {
      why = fail + Errno() + ".";
      return false;
    }
    const size_t slash = target.rfind('/');
    const std::string targetDir = slash == 0 ? "/" : target.substr(0, slash);
    if (targetDir != home) {
      why = fail + "it is a link to a file outside vkledit's folder.\nNothing was saved.";
      return false;
    }
    path = target;
  }
  // lstat has overwritten `st`, for a link with the link's own data. The file is asked again
  // because its mode decides the read-only test and passes to the new file.
  if (exists && ::stat(path.c_str(), &st) != 0) exists = false;
  // The rename would replace a file that its owner made read-only (the superuser's access()
  // allows everything, so the mode is asked as well).
  if (exists && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) {
    why = fail + "it is read-only.\nThe file was left as it was.";
    return false;
  }

  std::string folder = path.substr(0, path.rfind('/'));
  // rename cannot cross file systems, hence the same folder. mkstemp writes the real name over the
  // X's.
  std::string temp = (folder.empty() ? std::string() : folder) + "/.vkledit-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    why = fail + Errno() + ".";
    return false;
  }
  // mkstemp makes a file private to its owner. An old file's mode is therefore carried over, and a
  // new file gets the usual one: 0644 under a umask of 022.
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // The data is flushed before the rename gives it the final name, or a crash could leave that
  // name on an incomplete file. `err` keeps the first failure's cause, since close and unlink may
  // change errno.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    why = fail + std::strerror(err) + ".\nThe file was left as it was.";
    return false;
  }
  return true;
}

}  // namespace vkledit
