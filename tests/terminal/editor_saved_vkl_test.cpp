// A text adventure saved by vkledit plays in the game. The editor shares no code with the game, so
// its file comes as the editor wrote it: tests/editor/cellar.vkl, which the editor's own tests
// keep byte for byte equal to what it saves for the text an author typed (one tag-ended piece a
// line, a "]" for a comma, a sentence going on over a line break, a Latin-1 letter).
#include "folder.h"
#include "terminal/files.h"
#include "terminal/vkl.h"

namespace {

using Lines = std::vector<std::string>;

class EditorSaved : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    auto bytes = plat::ReadFile(std::string(DM_SOURCE_DIR) + "/tests/editor/cellar.vkl");
    ASSERT_TRUE(bytes) << "the editor's saved file is missing";
    Write("data/cellar.vkl", *bytes);
    VklGameRunning = 0;
    MenuState = 0;
  }
  Lines Start() {
    ClearConsole();
    LoadVklGame("cellar.vkl");
    return NewLines();
  }
  Lines Type(const std::string& line) {
    ClearConsole();
    InputLine = line;
    VklGameInput();
    return NewLines();
  }
};

}  // namespace

TEST_F(EditorSaved, IsListedAndPlaysEveryPath) {
  ASSERT_EQ(BuildVklFileList(), -1);
  EXPECT_EQ(NameList, Lines{"cellar.vkl"});

  // The typed line breaks are gone, the "]" reads as a comma, the tag written Start is found.
  EXPECT_EQ(Start(), (Lines{"You wake in a cellar, cold and dark.", "",
                            "A door leads up; a tunnel leads on.", "", "   < open", "   < leave"}));
  EXPECT_EQ(VklGameRunning, -1);
  // The sentence typed over two lines reads "someone"; the die entry ends without choices.
  EXPECT_EQ(Type("OPEN"), (Lines{"", "The hall is empty. Somewhere above you a floorboard ",
                                 "creaks as if someone had just stepped away from the ",
                                 "top of the stairs.", ""}));
  EXPECT_EQ(VklPage, "HALL");
  EXPECT_EQ(VklGameRunning, 0);

  Start();
  // The page tagged TUNNEL; a BR tag breaks the line; a page without options ends the game.
  EXPECT_EQ(Type("leave"), (Lines{"", "The tunnel runs on to a caf\xE9", "",
                                  "where the lights still burn.", ""}));
  EXPECT_EQ(VklGameRunning, 0);
}
