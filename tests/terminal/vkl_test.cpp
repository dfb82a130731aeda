#include "terminal/vkl.h"

#include "folder.h"
#include "terminal/state.h"

#include <algorithm>

#include "platform/internal.h"
#include "platform/rt.h"
#include "platform/window.h"
#include "shell/shell.h"

namespace {

using Lines = std::vector<std::string>;

class Adventure : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    VklGameRunning = 0;
    MenuState = 0;
  }
  // Stores markup as the editor does (one quoted item) and starts it.
  void Start(const std::string& markup) {
    Write("data/test.vkl", "\"" + markup + "\"\r\n");
    ClearConsole();
    LoadVklGame("test.vkl");
  }
  Lines Type(const std::string& line) {
    ClearConsole();
    InputLine = line;
    VklGameInput();
    return NewLines();
  }
};

}  // namespace

TEST_F(Adventure, PrintsAPageWithItsChoicesAndFollowsThem) {
  Start("<start>You wake up.<br>The door is open.<options><open=hall><leave=out></options></start>"
        "<hall>A long hall.</hall><out>Gone.</out>");
  EXPECT_EQ(NewLines(), (Lines{"You wake up.", "", "The door is open.", "", "   < open", "   < leave"}));
  EXPECT_EQ(VklGameRunning, -1);
  EXPECT_EQ(InputLine, "");

  // An unknown word changes nothing; a key matches in any case.
  EXPECT_EQ(Type("dance"), Lines{""});
  EXPECT_EQ(VklPage, "start");
  EXPECT_EQ(Type("OPEN"), (Lines{"", "A long hall.", ""}));
  EXPECT_EQ(VklPage, "hall");
  EXPECT_EQ(VklGameRunning, 0);  // a page without options ends the adventure
}

TEST_F(Adventure, TagsMatchWhateverTheirCase) {
  Start("<Start>Hi.<OPTIONS><go=HALL></Options></START><hall>Hall.<options><die></options></HaLL>");
  EXPECT_EQ(NewLines(), (Lines{"Hi.", "", "   < go"}));
  // The die entry ends the adventure after the text and an empty line, with no choices.
  EXPECT_EQ(Type("go"), (Lines{"", "Hall.", ""}));
  EXPECT_EQ(VklGameRunning, 0);
}

TEST_F(Adventure, BreaksLongLinesAtTheFirstSpaceAfter48Characters) {
  std::string sixty(60, 'a');
  Start("<start>" + sixty + " " +
        "The rain came down on the roofs of the dead city all night and nobody slept." +
        "<options><die></options></start>");
  EXPECT_EQ(NewLines(), (Lines{sixty + " ", "The rain came down on the roofs of the dead city ",
                               "all night and nobody slept.", ""}));
}

TEST_F(Adventure, AnyTagHoldingBrBreaksTheLine) {
  Start("<start>one<BR>two<p bRight>three<options><die></options></start>");
  EXPECT_EQ(NewLines(), (Lines{"one", "", "two", "", "three", ""}));
}

TEST_F(Adventure, ReadsCommasFromBracketsAndJoinsSeveralItems) {
  Write("data/split.vkl", "<start>Wait] listen,  to this .  \r\n\"<options><die></options></start>\"\r\n");
  LoadVklGame("split.vkl");
  EXPECT_EQ(NewLines(), (Lines{"Wait, listento this .", ""}));
}

TEST_F(Adventure, QuitExitAndEndLeaveForTheMainMenu) {
  for (const char* word : {"quit", "EXIT", "End"}) {
    Start("<start>Hi.<options><go=start></options></start>");
    MenuState = 5;
    Lines out = Type(word);
    EXPECT_EQ(VklGameRunning, 0) << word;
    EXPECT_EQ(MenuState, 0) << word;
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[2], "### WELCOME [NEW USER] ####") << word;
  }
}

TEST_F(Adventure, BrokenFilesEndWithAnErrorLine) {
  struct Case {
    const char* markup;
    Lines lines;
    int16_t running;
  } cases[] = {
      {"<begin>x</begin>", {"ERROR: No start tag."}, 0},
      {"<start>x", {"ERROR: No start closing tag."}, 0},
      {"<start>x<options><go=nowhere></start>", {"x", "o=nowhere>", "ERROR: No options closing tag."}, 0},
      {"<start>x<options></options></start>", {"x", ""}, 0},
      {"<start>x<options><a=b</options></start>", {"x", "", "   < a"}, -1},
  };
  for (const Case& c : cases) {
    Start(c.markup);
    EXPECT_EQ(NewLines(), c.lines) << c.markup;
    EXPECT_EQ(VklGameRunning, c.running) << c.markup;
  }
  // A choice that leads to a missing page ends the adventure there.
  Start("<start>x<options><go=nowhere></options></start>");
  EXPECT_EQ(Type("go"), (Lines{"", "ERROR: No nowhere tag."}));
  EXPECT_EQ(VklGameRunning, 0);
}

TEST_F(Adventure, AMissingOptionsCloseKeepsTheChoicesBefore) {
  Start("<start>x<options><go=next></options></start><next>y<options><z=start></next>");
  EXPECT_EQ(Type("go"), (Lines{"", "y", "<z=start>", "ERROR: No options closing tag."}));
  EXPECT_EQ(VklGameRunning, -1);
  EXPECT_EQ(VklOptionKeys, Lines{"go"});
}

TEST_F(Adventure, FilesThatVanishOrLeaveTheDataFolderAreNotRead) {
  Write("saves/KESTAV0.DMS", "\"<start>secret<options><die></options></start>\"");
  for (const char* name : {"gone.vkl", "../saves/KESTAV0.DMS", "..", ""}) {
    ClearConsole();
    LoadVklGame(name);
    Lines out = NewLines();
    ASSERT_EQ(out.size(), 1u) << name;
    EXPECT_EQ(out[0].rfind("ERROR: ", 0), 0u) << name;
    EXPECT_EQ(VklGameRunning, 0) << name;
  }
  Write("data/bad.vkl", "\"<start>unterminated");
  ClearConsole();
  LoadVklGame("bad.vkl");
  EXPECT_EQ(NewLines().at(0).rfind("ERROR: bad.vkl: ", 0), 0u);
  EXPECT_EQ(VklGameRunning, 0);
}

TEST_F(Adventure, AChoiceTypedWhileAPagePrintsItsChoicesIsSafe) {
  // Printing presents frames and lets the window's events in: a choice handled meanwhile
  // renders the next page, whose many choices replace (and reallocate) the lists the first
  // page is still printing.
  std::string hall;
  std::vector<std::string> hallKeys;
  for (int i = 0; i < 16; ++i) {
    hallKeys.push_back("x" + std::to_string(i));
    hall += "<" + hallKeys.back() + "=start>";
  }
  bool typed = false;
  plat::detail::SetFrameHook([&](unsigned long long) {
    if (typed || VklPage != "start" || VklOptionKeys.empty()) return;
    typed = true;
    InputLine = "b";
    VklGameInput();
  });
  // Every print presents a frame with this seed's draws.
  for (uint64_t seed = 1; !typed && seed < 50; ++seed) {
    plat::SeedRnd(seed);
    Start("<start>Pick.<options><a=hall><b=hall></options></start><hall>Hall.<options>" + hall +
          "</options></hall>");
  }
  plat::detail::SetFrameHook(nullptr);
  ASSERT_TRUE(typed);
  EXPECT_EQ(VklPage, "hall");
  EXPECT_EQ(VklOptionKeys, hallKeys);
  // Both choices of the first page were printed once, and so were the hall's.
  Lines lines = NewLines();
  for (const char* key : {"   < a", "   < b", "   < x0", "   < x15"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), key), 1) << key;
}

TEST_F(Adventure, ALineTypedWhileALineRunsWaitsForItsTurn) {
  // The real keyboard path: keys reach the terminal through the window's handlers, and those
  // that arrive while an entered line still prints are held until it is done.
  InstallWindowHandlers();
  Start("<start>Pick.<options><a=one><z=start></options></start>"
        "<one>One.<options><b=three></options></one><three>Three.<options><die></options></three>");
  bool queued = false;
  plat::detail::SetFrameHook([&](unsigned long long) {
    if (queued || VklPage != "one") return;
    queued = true;
    for (int vk : {int{'B'}, 13}) {
      plat::detail::InputEvent e;
      e.kind = plat::detail::InputEvent::KeyDown;
      e.vk = e.key = vk;
      e.typed = false;
      plat::detail::QueueEvent(e);
    }
  });
  ClearConsole();
  for (int16_t vk : {int16_t{'A'}, int16_t{13}}) Form_KeyDown(vk, 0);
  for (int i = 0; i < 3; ++i) plat::PumpEvents();
  plat::detail::SetFrameHook(nullptr);
  plat::SetWindowHandlers({});
  ASSERT_TRUE(queued);
  EXPECT_EQ(VklPage, "three");
  Lines lines = NewLines();
  auto at = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  // The first line's page printed whole, its choice included, before the second line ran.
  EXPECT_LT(at("One."), at("   < b"));
  EXPECT_LT(at("   < b"), at("Three."));
  EXPECT_LT(at("Three."), static_cast<long>(lines.size()));
}
