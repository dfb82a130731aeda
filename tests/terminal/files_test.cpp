/*
 * Each test writes raw bytes into a scratch program folder, calls one of the save, lock or listing
 * functions, and compares the files on disk or the globals it fills. Locks travel from
 * saves/locos.dat into ProgramUnlocked, where -1 is unlocked and 0 locked, and back again through
 * SaveProgramLocks. ProgramUnlocked and NameList outlive a test, so tests preset them where stale
 * values would matter.
 */
#include "terminal/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "folder.h"
#include "platform/files.h"
#include "shell/shell.h"
#include "terminal/state.h"

namespace fs = std::filesystem;

namespace {

const std::string kEightLocked = std::string() + "#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n" +
                                 "#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n";

}  // namespace

// Ten slot files and locos.dat make up the eleven directory entries counted after the first call.
TEST_F(ProgramFolder, FirstStartCreatesTheSlotsAndTheLocksAndKeepsWhatExists) {
  Write("saves/KESTAV3.DMS", "\"Mara\",1,2\r\n");
  Write("saves/locos.dat", "#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n");
  ASSERT_TRUE(EnsureSaveFiles());
  for (int slot = 0; slot < kAccountSlots; ++slot) {
    if (slot == 3) continue;
    EXPECT_EQ(Read("saves/KESTAV" + std::to_string(slot) + ".DMS"), "\"nil\"\r\n") << slot;
  }
  EXPECT_EQ(Read("saves/KESTAV3.DMS"), "\"Mara\",1,2\r\n");
  // Eight characters are exactly the first line, #TRUE# plus CR LF, so a file rewritten with eight
  // locks would fail here.
  EXPECT_EQ(Read("saves/locos.dat").substr(0, 8), "#TRUE#\r\n");
  // No temporary files are left behind.
  EXPECT_EQ(plat::ListDir((dir_ / "saves").string()).size(), 11u);

  // With the whole folder gone, EnsureSaveFiles has to create the directory as well as the files
  // in it.
  fs::remove_all(dir_ / "saves");
  ASSERT_TRUE(EnsureSaveFiles());
  EXPECT_EQ(Read("saves/locos.dat"), kEightLocked);
}

TEST_F(ProgramFolder, AShortLocksFileKeepsItsValuesAndGainsLockedOnes) {
  Write("saves/locos.dat", "#TRUE#\r\n#TRUE#\r\n");
  ASSERT_TRUE(EnsureSaveFiles());
  LoadProgramLocks();
  // Only the joint result of both calls is checked: the two stored values survive as -1 and the
  // six absent ones come out as 0.
  EXPECT_EQ(ProgramUnlocked, (std::array<int16_t, 8>{-1, -1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ProgramFolder, LocksAreReadWhateverTheLineBreaksAndWrittenOneALine) {
  // Commas and a bare LF separate these eight items, and the last one has no line break after it.
  Write("saves/locos.dat", "#TRUE#,#FALSE#,#FALSE#\n#FALSE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#");
  ProgramUnlocked.fill(0);
  LoadProgramLocks();
  EXPECT_EQ(ProgramUnlocked, (std::array<int16_t, 8>{-1, 0, 0, 0, 0, 0, -1, 0}));
  ProgramUnlocked[2] = -1;
  ASSERT_TRUE(SaveProgramLocks());
  EXPECT_EQ(Read("saves/locos.dat"),
            "#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n");

  // A corrupt file keeps what it holds before the fault and locks the rest; a missing one locks all.
  Write("saves/locos.dat", "#TRUE#,garbage");
  // Elements 2 and 6 are still -1 from above, so their zeros show that loading overwrites old
  // values and does not merely skip what it cannot read.
  LoadProgramLocks();
  EXPECT_EQ(ProgramUnlocked, (std::array<int16_t, 8>{-1, 0, 0, 0, 0, 0, 0, 0}));
  fs::remove(dir_ / "saves/locos.dat");
  LoadProgramLocks();
  EXPECT_EQ(ProgramUnlocked, (std::array<int16_t, 8>{}));
}

TEST_F(ProgramFolder, TheLowestFreeSlotWins) {
  ASSERT_TRUE(EnsureSaveFiles());
  // Slots 4 and 7 keep the "nil" that EnsureSaveFiles wrote, which is what marks a slot as free.
  for (int slot = 0; slot < kAccountSlots; ++slot)
    if (slot != 4 && slot != 7) Write("saves/KESTAV" + std::to_string(slot) + ".DMS", "\"u" + std::to_string(slot) + "\"\r\n");
  EXPECT_EQ(LowestFreeSlot(), 4);
  EXPECT_EQ(ReadAccountName(2), "u2");
  EXPECT_EQ(ReadAccountName(4), "nil");

  Write("saves/KESTAV4.DMS", "\"Kai\"\r\n");
  Write("saves/KESTAV7.DMS", "\"Lin\"\r\n");
  EXPECT_EQ(LowestFreeSlot(), -1);

  // A file that was removed, or holds nothing, is a free slot.
  fs::remove(dir_ / "saves/KESTAV9.DMS");
  // The empty slot 8 wins over the removed slot 9, so the removed file is checked through its name
  // instead.
  Write("saves/KESTAV8.DMS", "");
  EXPECT_EQ(LowestFreeSlot(), 8);
  EXPECT_EQ(ReadAccountName(9), "nil");
}

TEST_F(ProgramFolder, TheVklListTakesNamesEndingInVklInNameOrder) {
  NameList = {"stale"};
  fs::create_directories(dir_ / "data");
  EXPECT_EQ(BuildVklFileList(), 0);
  // A return of 0 leaves the old list in place, so the result must be tested before NameList is
  // used.
  EXPECT_EQ(NameList, std::vector<std::string>{"stale"});

  for (const char* name : {"b.vkl", "a.VKL", "notes.txt", "vkl", "Cavevkl", ".hidden.vkl", "c.vkl.bak"})
    Write(std::string("data/") + name, "\"<start>x</start>\"");
  fs::create_directories(dir_ / "data" / "dir.vkl");
  EXPECT_EQ(BuildVklFileList(), -1);
  // The ending is matched without a dot and in either case. Hidden files and folders are left out.
  // The order ignores case too: by byte value "Cavevkl" would come before "a.VKL".
  EXPECT_EQ(NameList, (std::vector<std::string>{"a.VKL", "b.vkl", "Cavevkl", "vkl"}));
}

// An empty path is the refusal, given for dot names and for names holding either kind of slash.
TEST(DataPaths, StayInsideTheDataFolder) {
  EXPECT_EQ(DataGamePath("cave.vkl"), "\\data\\cave.vkl");
  for (const char* bad : {"", ".", "..", "../saves/KESTAV0.DMS", "a/b.vkl", "a\\b.vkl"})
    EXPECT_EQ(DataGamePath(bad), "") << bad;
}

TEST_F(ProgramFolder, TheListingMarksUnlockedProgramsReadable) {
  Write("saves/locos.dat", "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#");
  // LoadProgramLocks is not called here, so the listing must fetch the locks itself. The first and
  // seventh flags make vklgame.exe and cheats.exe readable.
  ShowDirectoryListing();
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "", "total 370:", " d---------   root    ../", " d---------   public ./",
                            " dr-x------   public vklgame.exe", " d---------   public asteroids.exe",
                            " d---------   public gemgame.exe", " d---------   public r_edit.exe",
                            " d---------   public laser.exe", " d---------   public revive.exe",
                            " dr-x------   public cheats.exe", " d---------   public disturbed.exe"}));
}
