/*
 * These tests run the editor's folder functions, which list, read and write files, against real
 * files in a scratch folder that the fixture makes for each test and deletes after it. Files are
 * planted and read back with the fixture's own stream helpers, so a fault in the functions under
 * test cannot hide itself. The writing tests also count what lies in the folder at the end,
 * because a refused or failed write must leave no extra file.
 */
#include "folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vkledit;
namespace fs = std::filesystem;

namespace {

class FolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vkledit-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir;
};

}  // namespace

TEST_F(FolderTest, ListsEveryFileSortedWithoutRegardToCase) {
  Put("zoo.vkl", "z");
  Put("Cave.vkl", "c");
  Put("apple.txt", "a");
  Put(".vkl", "hidden");
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  Put("vkledit", "\x7f" "ELF");
  fs::create_directory(dir + "/sub");
  fs::create_symlink(dir + "/zoo.vkl", dir + "/link.vkl");
  fs::create_symlink(dir + "/sub", dir + "/dirlink");
  std::vector<std::string> names;
  std::string why;
  ASSERT_TRUE(ListFiles(dir, names, why)) << why;
  // Hidden files and links to files are listed, while the folder and the link to it are left out.
  // Plain byte order would put "Cave.vkl" before "apple.txt".
  EXPECT_EQ(names, (std::vector<std::string>{".vkl", "apple.txt", "Cave.vkl", "link.vkl",
                                             "vkledit", "zoo.vkl"}));
  EXPECT_FALSE(ListFiles(dir + "/missing", names, why));
  EXPECT_FALSE(why.empty());
}

TEST_F(FolderTest, ReadingRefusesWhatCannotBeEdited) {
  Put("cave.vkl", "\"<start>x</start>\"\r\n");
  // The length of 7 is given because a plain C string would stop at the first zero byte.
  Put("binary", std::string("\x7f" "ELF\0\0\1", 7));
  fs::create_directory(dir + "/sub");
  std::string bytes = "unchanged", why;
  ASSERT_TRUE(ReadTextFile(dir, "cave.vkl", bytes, why)) << why;
  EXPECT_EQ(bytes, "\"<start>x</start>\"\r\n");
  for (const char* name : {"missing.vkl", "binary", "sub"}) {
    // A marker value shows that a refused read leaves the caller's text alone.
    bytes = "unchanged";
    why.clear();
    EXPECT_FALSE(ReadTextFile(dir, name, bytes, why)) << name;
    EXPECT_NE(why, "") << name;
    EXPECT_EQ(bytes, "unchanged") << name;
  }
}

TEST_F(FolderTest, WritingReplacesTheFileWholeAndFollowsLinks) {
  std::string why;
  ASSERT_TRUE(WriteFileWhole(dir, "cave.vkl", "first\r\n", why)) << why;
  EXPECT_EQ(Get("cave.vkl"), "first\r\n");
  // The second text is shorter, so writing over the old bytes without cutting the file would leave
  // "2\r\nst\r\n".
  ASSERT_TRUE(WriteFileWhole(dir, "cave.vkl", "2\r\n", why)) << why;
  EXPECT_EQ(Get("cave.vkl"), "2\r\n");

  fs::create_symlink(dir + "/cave.vkl", dir + "/link.vkl");
  ASSERT_TRUE(WriteFileWhole(dir, "link.vkl", "through\r\n", why)) << why;
  // Renaming a new file onto the link's own name would turn the link into a plain file and leave
  // cave.vkl old.
  EXPECT_TRUE(fs::is_symlink(dir + "/link.vkl"));
  EXPECT_EQ(Get("cave.vkl"), "through\r\n");

  fs::create_directory(dir + "/sub");
  EXPECT_FALSE(WriteFileWhole(dir, "sub", "x", why));
  EXPECT_FALSE(WriteFileWhole(dir + "/missing", "cave.vkl", "x", why));
  EXPECT_NE(why, "");
  // Nothing but the files themselves is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
  // The three are cave.vkl, link.vkl and sub.
  EXPECT_EQ(entries, 3);
}

TEST_F(FolderTest, WritingRefusesALinkOutOfTheFolderAndAReadOnlyFile) {
  char other[] = "/tmp/vkledit-other-XXXXXX";
  ASSERT_NE(mkdtemp(other), nullptr);
  const std::string outside = std::string(other) + "/victim.txt";
  std::ofstream(outside, std::ios::binary) << "theirs";
  fs::create_symlink(outside, dir + "/out.vkl");
  std::string why;
  EXPECT_FALSE(WriteFileWhole(dir, "out.vkl", "mine\r\n", why));
  EXPECT_NE(why.find("outside"), std::string::npos) << why;
  std::stringstream s;
  s << std::ifstream(outside, std::ios::binary).rdbuf();
  EXPECT_EQ(s.str(), "theirs");
  EXPECT_TRUE(fs::is_symlink(dir + "/out.vkl"));
  fs::remove_all(other);

  // A file made read-only stays as it is, also for the superuser.
  Put("kept.vkl", "old");
  // Root can open this file for writing whatever its mode, so under root the refusal cannot come
  // from a failed open.
  fs::permissions(dir + "/kept.vkl", fs::perms::owner_read);
  EXPECT_FALSE(WriteFileWhole(dir, "kept.vkl", "new", why));
  EXPECT_NE(why.find("read-only"), std::string::npos) << why;
  EXPECT_EQ(Get("kept.vkl"), "old");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
  // The two are kept.vkl and the link out.vkl, which is still an entry although its target is gone
  // by now.
  EXPECT_EQ(entries, 2) << "a temporary file was left behind";
}

TEST_F(FolderTest, FailedWriteKeepsTheOldFile) {
  Put("cave.vkl", "\"<start>old</start>\"\r\n");
  // A file-size limit makes the write fail part way, even for root.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Only the soft limit drops, so it can be raised again without privilege. The 1000 bytes pass 8,
  // and with SIGXFSZ ignored the write returns an error instead of the signal ending the process.
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why;
  bool ok = WriteFileWhole(dir, "cave.vkl", std::string(1000, 'x'), why);
  // The limit goes back before any check runs, since it would also cap a log file that the test
  // output goes to.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_NE(why, "");
  EXPECT_EQ(Get("cave.vkl"), "\"<start>old</start>\"\r\n");
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1) << "the temporary file was left behind";
}
