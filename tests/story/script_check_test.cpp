// The safe builder of ad-hoc scripts and the checker of written ones.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "say_fixture.h"
#include "story/script_check.h"
#include "story/script_text.h"

namespace {

using saytest::QuietGame;

std::vector<std::string> Loaded() {
  std::vector<std::string> out;
  for (const std::string& c : ScriptCommands) {
    if (c.empty()) break;
    out.push_back(c);
  }
  return out;
}

TEST(ScriptBuilder, ANameNeverAddsOrChangesACommand) {
  struct Case {
    const char* name;
    const char* safe;
  };
  const Case cases[] = {
      {"Al;exit;giveskill/13", "Alexitgiveskill13"},
      {"a/b", "ab"},
      {"100%", "100"},
      {"^", ""},
      {"", ""},
      {"Jo\"e@\t\x7f\n", "Joe"},
      {"Ann-Marie O'Neil", "Ann-Marie O'Neil"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptSafeName(c.name), c.safe) << c.name;
    QuietGame();
    PendingScript = SayCommand(-2, "Welcome to " + ScriptSafeName(c.name) + "'s place, stranger.") +
                    SayCommand(-3, "Thanks, " + ScriptSafeName(c.name) + ".");
    StartScript(-1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"say/-2/Welcome to " + std::string(c.safe) + "'s place, stranger.",
                                                  "say/-3/Thanks, " + std::string(c.safe) + ".", "stop"}))
        << c.name;
    EXPECT_TRUE(CheckSayScript(PendingScript).empty()) << c.name;
  }
  // A fixed line keeps its placeholders; what would split the command goes.
  EXPECT_EQ(SayCommand(5, "Bring % to the @; now/soon"), "say/5/Bring % to the @ nowsoon;");
}

TEST(ScriptChecker, ReportsEachKindOfProblemWithItsCommand) {
  std::string many;
  for (int i = 0; i < 64; ++i) many += "quiet;";
  std::string longSay;  // 16377 characters
  for (int i = 0; i < 8189; ++i) longSay += "a ";
  std::string fiveLines;
  for (int i = 0; i < 5; ++i) fiveLines += std::string(40, 'a') + " ";
  struct Case {
    std::string script;
    int command;
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"say/-1/hi;;quiet", 2, "empty command"},
      {many, 64, "past the 63rd"},
      {"quiet;jump/3", 2, "unknown verb \"jump\""},
      {"say", 1, "missing speaker"},
      {"say/x/hi", 1, "is not a number"},
      {"say/7/hi", 1, "none of -1, -2, -3"},
      {"say/-4/hi", 1, "none of -1, -2, -3"},
      {"say/-1/", 1, "empty"},
      {"say/-1/a \"b\"", 1, "double quote"},
      {"say/-1/a/b", 1, "holds a \"/\""},
      {"say/-1/caf\xe9", 1, "printable ASCII"},
      {"say/-1/tab\there", 1, "printable ASCII"},
      {"say/-2/" + std::string(44, 'a'), 1, "wider than a line of 350"},
      {"say/-2/" + fiveLines, 1, "wraps to 5 lines"},
      {"say/-1/" + longSay, 1, "longer than 32767"},
      {"boss", 1, "missing boss variant"},
      {"boss/8", 1, "outside 0..7"},
      {"boss/two", 1, "not a number"},
      {"giveskill/24", 1, "outside 0..23"},
      {"mapchange/-1", 1, "outside 0..5"},
  };
  for (const Case& c : cases) {
    const std::vector<ScriptProblem> p = CheckSayScript(c.script);
    ASSERT_FALSE(p.empty()) << c.script.substr(0, 40);
    EXPECT_EQ(p[0].command, c.command) << c.script.substr(0, 40);
    EXPECT_NE(p[0].reason.find(c.reason), std::string::npos) << c.script.substr(0, 40) << ": " << p[0].reason;
  }
  // The placeholders count at their widest: the widest room word and name still fit here...
  EXPECT_TRUE(CheckSayScript("say/-2/Meet ^ at the @ and bring %.;").empty());
  // ...but not a line that fits only with the short words of this moment.
  EXPECT_FALSE(CheckSayScript("say/-2/" + std::string(40, 'a') + "^;").empty());
  // Every verb with its arguments as authors write them.
  EXPECT_EQ(SayScriptProblems("say/-1/a;say/-3/b;say/-2/c;say/0/d;say/1/e;say/5/f;fademe;exit;zomit;wipe;quiet;"
                              "tboss;cboss;mapchange/0;mapchange/5;resetkills;boss/0;boss/7;follow;stopfollow;lock;"
                              "giveskill/0;giveskill/23;STOP;say/-1/Mission complete!;"),
            std::vector<std::string>{});
  EXPECT_TRUE(CheckSayScript("").empty());
  EXPECT_TRUE(CheckSayScript("quiet").empty());
}

// Every fixed script text of the game: a literal that holds a whole script ("say/...;"), and
// every SayCommand(n, "literal") with one literal as its text.
TEST(ScriptChecker, EveryFixedScriptOfTheGamePasses) {
  const std::regex literal(
      "\"((?:say/-?[0-9]+/|(?:boss|giveskill|mapchange)/-?[0-9]|(?:fademe|exit|zomit|wipe|quiet|tboss|cboss|"
      "resetkills|follow|stopfollow|lock|stop)(?=[;\"]))[^\"]*)\"");
  const std::regex sayCall("SayCommand\\((-?[0-9]+), \"([^\"]*)\"\\)");
  // The patterns find what the game's code writes.
  ASSERT_TRUE(std::regex_search("x = \"say/-2/I'm not working for you anymore!;\";", literal));
  ASSERT_TRUE(std::regex_search("x = \"lock;say/-3/Hi.;\";", literal));
  ASSERT_TRUE(std::regex_search("x = \"say/-2/Traitor!\";", literal));
  ASSERT_TRUE(std::regex_search("x = \"quiet\";", literal));
  ASSERT_TRUE(std::regex_search("SayCommand(-1, \"The doors are shut.\")", sayCall));
  int found = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(DM_SOURCE_DIR) + "/src")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string src = ss.str();
    for (std::sregex_iterator m(src.begin(), src.end(), literal), end; m != end; ++m) {
      // A literal joined to a name ("..." + name + "...") is checked where the script is built.
      const size_t open = static_cast<size_t>(m->position(0)), close = open + static_cast<size_t>(m->length(0));
      const size_t before = src.find_last_not_of(" \n", open == 0 ? 0 : open - 1);
      const size_t after = src.find_first_not_of(" \n", close);
      if ((before != std::string::npos && src[before] == '+') || (after != std::string::npos && src[after] == '+'))
        continue;
      ++found;
      EXPECT_EQ(SayScriptProblems((*m)[1]), std::vector<std::string>{}) << e.path() << ": " << (*m)[1];
    }
    for (std::sregex_iterator m(src.begin(), src.end(), sayCall), end; m != end; ++m) {
      ++found;
      const std::string script = "say/" + (*m)[1].str() + "/" + (*m)[2].str() + ";";
      EXPECT_EQ(SayScriptProblems(script), std::vector<std::string>{}) << e.path() << ": " << script;
    }
  }
  RecordProperty("fixed_scripts", found);
}

}  // namespace
