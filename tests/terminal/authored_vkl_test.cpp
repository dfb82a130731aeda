// The text adventures that ship with the game: each one is played to its end, and every page
// that its choices reach is checked.
#include <map>
#include <set>

#include "folder.h"
#include "terminal/files.h"
#include "terminal/vkl.h"

namespace {

using Lines = std::vector<std::string>;

class Authored : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : {"nightshift.vkl", "blackout.vkl", "lastcall.vkl"}) {
      auto bytes = plat::ReadFile(std::string(DM_SOURCE_DIR) + "/content/text/data/" + name);
      ASSERT_TRUE(bytes) << name;
      Write(std::string("data/") + name, *bytes);
    }
    VklGameRunning = 0;
  }
  // Plays a file with the typed lines; returns every line printed, oldest first.
  Lines Play(const std::string& file, const Lines& typed) {
    Lines all;
    ClearConsole();
    LoadVklGame(file);
    Lines out = NewLines();
    all.insert(all.end(), out.begin(), out.end());
    for (const std::string& line : typed) {
      EXPECT_EQ(VklGameRunning, -1) << "before " << line;
      ClearConsole();
      InputLine = line;
      VklGameInput();
      out = NewLines();
      all.insert(all.end(), out.begin(), out.end());
    }
    return all;
  }
  // Whether the text was printed; a wrapped line keeps its space at the end, so the lines
  // joined give the text back.
  static bool Has(const Lines& lines, const std::string& text) {
    std::string all;
    for (const auto& l : lines) all += l;
    return all.find(text) != std::string::npos;
  }
};

}  // namespace

TEST_F(Authored, TheListOffersAllThree) {
  ASSERT_EQ(BuildVklFileList(), -1);
  EXPECT_EQ(NameList, (Lines{"blackout.vkl", "lastcall.vkl", "nightshift.vkl"}));
}

TEST_F(Authored, NightShiftIsWonOnTheRoof) {
  Lines out = Play("nightshift.vkl", {"radio", "look", "stairs", "help", "roof", "hold", "signal"});
  EXPECT_TRUE(Has(out, "NIGHT SHIFT"));
  EXPECT_TRUE(Has(out, "Medevac Two. We can touch the roof at four. "));
  EXPECT_EQ(out.back(), "");
  EXPECT_EQ(out[out.size() - 2], "THE END");
  EXPECT_EQ(VklGameRunning, 0);

  // Talking to the bitten man ends it; no choices are offered after death.
  out = Play("nightshift.vkl", {"look", "ward", "talk"});
  EXPECT_TRUE(Has(out, "still ringing."));
  EXPECT_EQ(out.back(), "");
  EXPECT_TRUE(Has(out, "The last thing you hear is the phone upstairs, still ringing."));
  EXPECT_EQ(VklGameRunning, 0);
}

TEST_F(Authored, BlackoutIsWonAtTheSubstation) {
  Lines out = Play("blackout.vkl", {"street", "run", "down", "follow", "check", "back", "on",
                                    "shove", "lift", "reset", "climb", "sneak", "wait", "pull"});
  EXPECT_TRUE(Has(out, "Tannery, the Cathedral and the Calder school."));
  EXPECT_EQ(out[out.size() - 2], "THE END");
  EXPECT_EQ(VklGameRunning, 0);
  out = Play("blackout.vkl", {"sewer", "wade"});
  EXPECT_EQ(VklGameRunning, 0);
  EXPECT_FALSE(Has(out, "THE END"));
}

TEST_F(Authored, LastCallIsWonInTheVan) {
  Lines out = Play("lastcall.vkl", {"questions", "live", "bandage", "take", "walk", "north", "van"});
  EXPECT_TRUE(Has(out, "Nobody comes in after me, he says. Nobody."));
  EXPECT_EQ(out[out.size() - 2], "THE END");
  EXPECT_EQ(VklGameRunning, 0);
}

TEST_F(Authored, EveryReachablePageIsWellFormedAndFitsTheScreen) {
  for (const char* file : {"nightshift.vkl", "blackout.vkl", "lastcall.vkl"}) {
    ClearConsole();
    LoadVklGame(file);
    ASSERT_EQ(VklGameRunning, -1) << file;
    std::set<std::string> seen{"start"};
    std::vector<std::string> todo{"start"};
    int wins = 0, deaths = 0;
    while (!todo.empty()) {
      std::string page = todo.back();
      todo.pop_back();
      VklPage = page;
      VklGameRunning = -1;
      ClearConsole();
      RenderVklPage();
      Lines out = NewLines();
      for (const auto& line : out) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << file << " " << page << ": " << line;
        // 62 characters of 10 pixels fit between the left margin and the screen's edge.
        EXPECT_LE(line.size(), 62u) << file << " " << page << ": " << line;
      }
      if (VklGameRunning == 0) {
        if (Has(out, "THE END")) ++wins;
        else ++deaths;
        continue;
      }
      EXPECT_GE(VklOptionKeys.size(), 1u) << file << " " << page;
      for (size_t i = 0; i < VklOptionTargets.size(); ++i) {
        std::string target = VklOptionTargets[i];
        for (char& c : target) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (seen.insert(target).second) todo.push_back(target);
      }
    }
    EXPECT_GE(wins, 1) << file;
    EXPECT_GE(deaths, 2) << file;
    EXPECT_GE(seen.size(), 14u) << file;
  }
}
