/*
 * Runs the file layer against a real scratch folder that is made anew for each test: path lookup,
 * whole-file reads, atomic saves and listings. The fixture points the process-wide program folder
 * at the scratch one and puts the old value back afterwards, so tests in one process do not
 * disturb each other. Game paths go through ResolvePath first, while reading, writing and listing
 * take the real path it returns. Failures that a disk rarely produces, such as a crash in mid-save
 * or a failed sync, are brought about by hooks, which stay set until they are cleared.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/internal.h"

namespace fs = std::filesystem;

namespace {

// A scratch program folder: gfx/, sfx/ and missions/ with mixed-case names like the game's.
struct ProgramFolder : ::testing::Test {
  // The folder under test, and the program folder that was set before and has to be restored.
  std::string root, saved;
  void SetUp() override {
    saved = plat::ProgramDir();
    // The process id and the test's name keep runs at the same time out of each other's folders.
    root = (fs::temp_directory_path() / ("dm_files_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    fs::remove_all(root);
    fs::create_directories(root + "/gfx");
    // Capitalised on purpose: a lookup of "\sfx\Shot.Wav" has to correct the folder's name as well
    // as the file's.
    fs::create_directories(root + "/Sfx");
    fs::create_directories(root + "/missions");
    Put("gfx/fx.bmp", "fx");
    Put("Sfx/shot.wav", "shot");
    Put("missions/nuxrg00.dmm", "mission");
    plat::SetProgramDir(root);
  }
  void TearDown() override {
    // A failed ASSERT leaves the test body early, before it clears its own hook. That hook refers
    // to a local of the test, so it must not live on into the next save.
    plat::detail::SetBeforeReplaceHook(nullptr);
    plat::SetProgramDir(saved);
    fs::remove_all(root);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, and the
  // test can read it at once.
  void Put(const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel, std::ios::binary) << text; }
};

TEST_F(ProgramFolder, ResolvesGamePathsIgnoringCaseWhereTheExactNameMisses) {
  struct Case {
    const char* game;
    const char* expect;  // relative to the program folder; nullptr: refused
  } cases[] = {
      {"\\gfx\\fx.bmp", "gfx/fx.bmp"},
      {"gfx/fx.bmp", "gfx/fx.bmp"},
      {"\\GFX\\FX.BMP", "gfx/fx.bmp"},
      {"\\sfx\\Shot.Wav", "Sfx/shot.wav"},
      {"\\missions\\NUXRG00.DMM", "missions/nuxrg00.dmm"},
      {"\\missions\\NUXRG00.dmm", "missions/nuxrg00.dmm"},
      {"\\saves\\KESTAV0.DMS", "saves/KESTAV0.DMS"},     // missing: as written
      {"\\gfx\\New\\Pic.bmp", "gfx/New/Pic.bmp"},       // missing below an existing folder
      {"\\.\\gfx\\\\fx.bmp", "gfx/fx.bmp"},
      {"\\..\\etc\\passwd", nullptr},
      {"gfx\\..\\..\\x", nullptr},
  };
  // A refused path comes back as an empty string, while a missing file still gets a path, since a
  // save needs a name to create. For "\gfx\New\Pic.bmp" the part that exists is matched and the
  // rest is kept as written.
  for (const auto& c : cases) {
    std::string got = plat::ResolvePath(c.game);
    if (c.expect) {
      EXPECT_EQ(got, root + "/" + c.expect) << c.game;
    } else {
      EXPECT_EQ(got, "") << c.game;
    }
  }
  EXPECT_EQ(plat::ReadFile(plat::ResolvePath("\\MISSIONS\\NuxRg00.DMM")).value_or(""), "mission");
}

TEST_F(ProgramFolder, ExactNameWinsOverACaseVariant) {
  // Now fx.bmp and FX.bmp stand side by side, and a search that ignores case could return either
  // one for both names.
  Put("gfx/FX.bmp", "upper");
  EXPECT_EQ(plat::ResolvePath("\\gfx\\FX.bmp"), root + "/gfx/FX.bmp");
  EXPECT_EQ(plat::ResolvePath("\\gfx\\fx.bmp"), root + "/gfx/fx.bmp");
}

TEST_F(ProgramFolder, AtomicSaveReplacesAndKeepsTheOldFileWhenInterrupted) {
  std::string path = root + "/missions/KESTAV0.DMS";
  std::string error;
  ASSERT_TRUE(plat::WriteFileAtomic(path, "old\r\n", &error)) << error;
  EXPECT_EQ(plat::ReadFile(path).value_or(""), "old\r\n");

  // A crash after the new data is on disk but before it replaces the old file.
  std::string temp;
  // The hook is given the temporary's path just before the replacement, and returning false makes
  // the save stop there and report failure. The path is copied out because the checks below need
  // it after the call.
  plat::detail::SetBeforeReplaceHook([&](const std::string& t) {
    temp = t;
    return false;
  });
  EXPECT_FALSE(plat::WriteFileAtomic(path, std::string(100000, 'n'), &error));
  EXPECT_EQ(plat::ReadFile(path).value_or(""), "old\r\n");
  // The full 100000 bytes show that the hook runs after the data has been written, not halfway
  // through.
  EXPECT_EQ(plat::ReadFile(temp).value_or("").size(), 100000u);  // left behind, as a crash would
  // The leftover never shows in a listing.
  EXPECT_EQ(plat::ListDir(root + "/missions"), (std::vector<std::string>{"KESTAV0.DMS", "nuxrg00.dmm"}));

  // With the hook gone the same save has to succeed, so a leftover temporary does not stand in the
  // way of the next one.
  plat::detail::SetBeforeReplaceHook(nullptr);
  ASSERT_TRUE(plat::WriteFileAtomic(path, "new", &error)) << error;
  EXPECT_EQ(plat::ReadFile(path).value_or(""), "new");
}

TEST_F(ProgramFolder, SaveIntoAMissingOrReadOnlyFolderFailsWithAReason) {
  std::string error;
  EXPECT_FALSE(plat::WriteFileAtomic(root + "/nowhere/x.dat", "x", &error));
  EXPECT_NE(error.find("x.dat"), std::string::npos) << error;
  if (::geteuid() != 0) {  // root writes anywhere
    // Without write permission on the folder no temporary can be created in it, although fx.bmp
    // itself could still be written. The old contents must survive.
    fs::permissions(root + "/gfx", fs::perms::owner_read | fs::perms::owner_exec);
    // Emptied first, as the text of the failure above would satisfy the check.
    error.clear();
    EXPECT_FALSE(plat::WriteFileAtomic(root + "/gfx/fx.bmp", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(plat::ReadFile(root + "/gfx/fx.bmp").value_or(""), "fx");
    // Given back so that TearDown can delete the folder's contents.
    fs::permissions(root + "/gfx", fs::perms::owner_all);
  }
}

TEST_F(ProgramFolder, AReadOnlySaveStaysAsItWas) {
  // The mode is what counts, also for the superuser, whom access() lets write anything.
  Put("gfx/kept.dat", "old");
  // Replacing a file by renaming needs write permission on the folder only, so the save has to
  // look at the old file's own mode to respect it.
  fs::permissions(root + "/gfx/kept.dat", fs::perms::owner_read | fs::perms::group_read);
  std::string error;
  EXPECT_FALSE(plat::WriteFileAtomic(root + "/gfx/kept.dat", "new", &error));
  EXPECT_NE(error.find("kept.dat"), std::string::npos) << error;
  // Leaves out the first letter, so that either capitalisation matches.
  EXPECT_NE(error.find("ermission"), std::string::npos) << error;
  EXPECT_EQ(plat::ReadFile(root + "/gfx/kept.dat").value_or(""), "old");
  EXPECT_EQ(fs::status(root + "/gfx/kept.dat").permissions(), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(plat::ListDir(root + "/gfx"), (std::vector<std::string>{"fx.bmp", "kept.dat"}));
  // Nor is a folder or a FIFO replaced by a file.
  ASSERT_EQ(::mkfifo((root + "/gfx/pipe").c_str(), 0644), 0);
  EXPECT_FALSE(plat::WriteFileAtomic(root + "/gfx/pipe", "new", &error));
  EXPECT_FALSE(plat::WriteFileAtomic(root + "/missions", "new", &error));
}

TEST_F(ProgramFolder, OnlyRegularFilesOfAGameFilesSizeAreRead) {
  // A FIFO would block the open and the read; a device never ends.
  ASSERT_EQ(::mkfifo((root + "/gfx/pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", root + "/gfx/zero");
  std::string why;
  for (const char* name : {"pipe", "zero"}) {
    why.clear();
    EXPECT_FALSE(plat::ReadFile(root + "/gfx/" + name, &why).has_value()) << name;
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
  }
  // Larger than any game file.
  {
    // The block closes the stream, so the file has its full size before it is read.
    std::ofstream big(root + "/gfx/big.dat", std::ios::binary);
    // Seeking to the limit and writing one byte makes the file one byte too large without writing
    // all the data before it.
    big.seekp(static_cast<std::streamoff>(plat::kMaxGameFileBytes));
    big.put('x');
  }
  EXPECT_FALSE(plat::ReadFile(root + "/gfx/big.dat", &why).has_value());
  EXPECT_NE(why.find("larger"), std::string::npos) << why;
  // Raising the limit to exactly the file's size is enough, so the limit itself still counts as
  // allowed.
  EXPECT_TRUE(plat::ReadFile(root + "/gfx/big.dat", &why, plat::kMaxGameFileBytes + 1).has_value());
  EXPECT_EQ(plat::ReadFile(root + "/gfx/fx.bmp", &why).value_or(""), "fx");
}

TEST_F(ProgramFolder, AFolderThatCannotBeSyncedIsReported) {
  const std::string path = root + "/missions/KESTAV0.DMS";
  // Fails for folders only; a file's own sync is really carried out. The save thus gets past
  // writing and replacing and breaks at the last step.
  plat::detail::SetSyncHook([](int fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  });
  std::string error;
  EXPECT_FALSE(plat::WriteFileAtomic(path, "new", &error));
  plat::detail::SetSyncHook(nullptr);
  EXPECT_NE(error.find("folder could not be synced"), std::string::npos) << error;
  // A false result does not always mean that the old file is still there: here the new contents
  // are already under the final name.
  EXPECT_EQ(plat::ReadFile(path).value_or(""), "new");  // in place, only not known to be durable
  ASSERT_TRUE(plat::WriteFileAtomic(path, "again", &error)) << error;
}

TEST_F(ProgramFolder, TheTemporariesOfInterruptedSavesAreRemoved) {
  const std::string dir = root + "/saves";
  fs::create_directories(dir);
  // A temporary is named after its save, with a dot in front and a dot and six characters behind.
  // The first two files both fit that form, so only their age can tell them apart.
  Put("saves/.KESTAV0.DMS.a1B2c3", "torn");   // a crash's, an hour old
  Put("saves/.KESTAV0.DMS.Zz9yX8", "fresh");  // another save under way
  Put("saves/.hidden", "kept");               // not a save's temporary
  Put("saves/KESTAV0.DMS", "old");
  struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  // Sets the modification time back by an hour; the other temporary keeps the present time.
  ASSERT_EQ(::utimes((dir + "/.KESTAV0.DMS.a1B2c3").c_str(), old), 0);
  std::string error;
  ASSERT_TRUE(plat::WriteFileAtomic(dir + "/KESTAV0.DMS", "new", &error)) << error;
  EXPECT_FALSE(fs::exists(dir + "/.KESTAV0.DMS.a1B2c3"));
  EXPECT_TRUE(fs::exists(dir + "/.KESTAV0.DMS.Zz9yX8"));
  EXPECT_TRUE(fs::exists(dir + "/.hidden"));
  EXPECT_EQ(plat::ReadFile(dir + "/KESTAV0.DMS").value_or(""), "new");
  // Nothing is left to count: the save has already removed the old temporary, and the fresh one is
  // still too young.
  EXPECT_EQ(plat::RemoveSaveLeftovers(dir), 0);
}

TEST_F(ProgramFolder, ASymbolicLinkOutOfTheFolderIsRefused) {
  // Lies beside the program folder, and its name begins with the folder's full path. A check that
  // only compares the start of the text would take it for a place inside.
  const std::string outside = root + "_outside";
  fs::create_directories(outside);
  std::ofstream(outside + "/secret.txt") << "secret";
  fs::create_symlink(outside, root + "/gfx/away");
  fs::create_symlink(outside + "/secret.txt", root + "/gfx/secret.bmp");
  fs::create_symlink(root + "/missions", root + "/gfx/inside");
  EXPECT_EQ(plat::ResolvePath("\\gfx\\away\\secret.txt"), "");
  EXPECT_EQ(plat::ResolvePath("\\GFX\\AWAY\\SECRET.TXT"), "");
  EXPECT_EQ(plat::ResolvePath("\\gfx\\secret.bmp"), "");
  EXPECT_EQ(plat::ResolvePath("\\gfx\\away\\missing.txt"), "");  // not even a new file there
  // Links that stay inside the folder are followed as before, and so are the folder's own
  // entries linked elsewhere by an installation (a shared gfx folder).
  EXPECT_EQ(plat::ResolvePath("\\gfx\\inside\\NUXRG00.DMM"), root + "/gfx/inside/nuxrg00.dmm");
  // A link directly in the program folder may lead elsewhere, unlike one further down such as
  // gfx/away. The result keeps the path through the link, not its target.
  fs::create_symlink(outside, root + "/shared");
  EXPECT_EQ(plat::ResolvePath("\\shared\\secret.txt"), root + "/shared/secret.txt");
  // Points back at the shared folder, so the lookup stays within what the first link opened up.
  fs::create_symlink(root + "_outside", outside + "/loop");
  EXPECT_EQ(plat::ResolvePath("\\shared\\loop\\secret.txt"), root + "/shared/loop/secret.txt");
  // Not below root, so TearDown would leave it behind.
  fs::remove_all(outside);
}

TEST_F(ProgramFolder, ACaseInsensitiveLookupSeesAFileMadeAfterAMiss) {
  // A folder last changed long ago: its names are read once and kept.
  struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes((root + "/missions").c_str(), old), 0);
  EXPECT_EQ(plat::ResolvePath("\\missions\\NEW00.DMM"), root + "/missions/NEW00.DMM");  // missing
  // Answered from the names read for the miss above.
  EXPECT_EQ(plat::ResolvePath("\\missions\\NUXRG00.DMM"), root + "/missions/nuxrg00.dmm");
  // Adding a file gives the folder a new modification time. If the list from the miss were still
  // used, the next lookup would return NEW00.DMM as written.
  Put("missions/new00.dmm", "made later");
  EXPECT_EQ(plat::ResolvePath("\\missions\\NEW00.DMM"), root + "/missions/new00.dmm");
}

TEST_F(ProgramFolder, ListingIsCaseInsensitiveWithoutDotfilesOrFolders) {
  fs::create_directories(root + "/data/sub");
  // The full stop sorts before digits and digits before letters, hence A.vkl, a2.vkl, ab.vkl.
  // Folding to lower case would put a_b.vkl ahead of ab.vkl.
  for (const char* n : {"b.vkl", "A.vkl", "c.VKL", ".hidden", "a2.vkl", "a_b.vkl", "ab.vkl"})
    Put(std::string("data/") + n, "x");
  // Folded to upper case: "_" comes after the letters.
  EXPECT_EQ(plat::ListDir(root + "/data"),
            (std::vector<std::string>{"A.vkl", "a2.vkl", "ab.vkl", "a_b.vkl", "b.vkl", "c.VKL"}));
  EXPECT_TRUE(plat::ListDir(root + "/none").empty());
}

TEST_F(ProgramFolder, ReadMakeAndRemove) {
  EXPECT_FALSE(plat::ReadFile(root + "/gfx/none.bmp").has_value());
  EXPECT_FALSE(plat::ReadFile(root + "/gfx").has_value());
  EXPECT_TRUE(plat::MakeDirs(root + "/saves/deep/er"));
  // Making folders that already exist counts as success, whereas removing a file that is already
  // gone, further down, does not.
  EXPECT_TRUE(plat::MakeDirs(root + "/saves/deep/er"));
  EXPECT_TRUE(plat::FileExists(root + "/gfx/fx.bmp"));
  EXPECT_TRUE(plat::RemoveFile(root + "/gfx/fx.bmp"));
  EXPECT_FALSE(plat::FileExists(root + "/gfx/fx.bmp"));
  EXPECT_FALSE(plat::RemoveFile(root + "/gfx/fx.bmp"));
}

}  // namespace
