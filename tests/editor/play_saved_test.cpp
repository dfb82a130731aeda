// A file that the editor saves must play in the game. The game's player is not linked here (the
// editor shares no code with the game), so this test carries a small reader of its own, written
// from the file format alone: items joined, "]" read as ",", pages found by their tags without
// regard to case, the text printed with breaks at br tags, the options block read into choices.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vkl_text.h"

namespace {

// Every item of the file in order, joined: quoted items to their closing quote, unquoted items
// to a comma or line break with their outer spaces trimmed.
std::string ReadAdventure(const std::string& file) {
  std::string text, item;
  enum { kBefore, kQuoted, kAfterQuote, kBare } state = kBefore;
  auto end_bare = [&] {
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    text += item;
    item.clear();
  };
  for (char c : file) {
    bool delim = c == ',' || c == '\r' || c == '\n';
    switch (state) {
      case kBefore:
        if (c == '"') state = kQuoted;
        else if (!delim && c != ' ' && c != '\t') item += c, state = kBare;
        break;
      case kQuoted:
        if (c == '"') text += item, item.clear(), state = kAfterQuote;
        else item += c;
        break;
      case kAfterQuote:
        if (delim) state = kBefore;
        break;
      case kBare:
        if (delim) end_bare(), state = kBefore;
        else item += c;
        break;
    }
  }
  if (state == kBare || state == kQuoted) end_bare();
  for (char& c : text)
    if (c == ']') c = ',';
  return text;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Shown {
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::string>> options;  // key, target
  bool over = false;
  std::string error;
};

Shown ShowPage(const std::string& text, const std::string& page) {
  Shown s;
  std::string low = Lower(text);
  size_t open = low.find("<" + Lower(page) + ">");
  if (open == std::string::npos) return s.error = "No " + page + " tag.", s.over = true, s;
  size_t from = open + page.size() + 2;
  size_t close = low.find("</" + Lower(page) + ">", from);
  if (close == std::string::npos)
    return s.error = "No " + page + " closing tag.", s.over = true, s;
  std::string body = text.substr(from, close - from);

  std::string line;
  bool in_tag = false;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '<') in_tag = true;
    if (!in_tag) {
      line += c;
      if (line.size() > 48 && c == ' ') s.lines.push_back(line), line.clear();
    } else {
      if (i + 1 < body.size() && Lower(body.substr(i, 2)) == "br")
        s.lines.push_back(line), s.lines.push_back(""), line.clear();
      if (c == '>') in_tag = false;
    }
  }
  if (!line.empty()) s.lines.push_back(line);

  size_t opts = body.find("<options>");
  if (opts == std::string::npos) return s.over = true, s;
  std::string rest = body.substr(opts + 9);
  size_t end = rest.find("</options>");
  if (end == std::string::npos) return s.error = "No options closing tag.", s;
  rest = rest.substr(0, end);
  for (size_t lt = rest.find('<'); lt != std::string::npos; lt = rest.find('<', lt + 1)) {
    std::string entry = rest.substr(lt + 1, rest.find('>', lt) - lt - 1);
    if (entry == "die") return s.options.clear(), s.over = true, s;
    size_t eq = entry.find('=');
    s.options.emplace_back(entry.substr(0, eq),
                           eq == std::string::npos ? "" : entry.substr(eq + 1));
  }
  if (s.options.empty()) s.over = true;
  return s;
}

// What the author types into the text box: one tag-ended piece a line, and a sentence that
// goes on over a line break.
const std::string kTyped =
    "<Start>\r\n"
    "You wake in a cellar] cold and dark.<br>\r\n"
    "A door leads up; a tunnel leads on.<options>\r\n"
    "<open=HALL>\r\n"
    "<leave=out>\r\n"
    "</options>\r\n"
    "</start>\r\n"
    "<hall>\r\n"
    "The hall is empty. Somewhere above you a floorboard creaks as if some\r\n"
    "one had just stepped away from the top of the stairs.<options>\r\n"
    "<die>\r\n"
    "</options>\r\n"
    "</hall>\r\n";

// An adventure as the author types it into the window (UTF-8, a line break as "\n"). The game's
// own tests play the file that the editor saves for it, cellar.vkl beside this test; the check
// below keeps that file byte for byte what the editor writes.
const char kCellarTyped[] =
    "<Start>\n"
    "You wake in a cellar] cold and dark.<br>\n"
    "A door leads up; a tunnel leads on.<options>\n"
    "<open=HALL>\n"
    "<leave=tunnel>\n"
    "</options>\n"
    "</start>\n"
    "<hall>\n"
    "The hall is empty. Somewhere above you a floorboard creaks as if some\n"
    "one had just stepped away from the top of the stairs.<options>\n"
    "<die>\n"
    "</options>\n"
    "</hall>\n"
    "<TUNNEL>\n"
    "The tunnel runs on to a caf\xC3\xA9<BR>where the lights still burn.\n"
    "</tunnel>\n";

}  // namespace

TEST(PlaySavedFile, TheGamesCopyIsWhatTheEditorSaves) {
  std::string box, why;
  ASSERT_TRUE(vkledit::FromWidgetText(kCellarTyped, box, why)) << why;
  std::string markup = vkledit::FromBoxText(box);
  ASSERT_EQ(vkledit::CanSave(markup), "");
  std::ifstream in(std::string(DM_EDITOR_TEST_DIR) + "/cellar.vkl", std::ios::binary);
  ASSERT_TRUE(in) << "cellar.vkl is missing";
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), vkledit::VklFileBytes(markup))
      << "cellar.vkl must hold what the editor saves for the typed text";
}

TEST(PlaySavedFile, PlaysInTheGamesReader) {
  std::string file = vkledit::VklFileBytes(vkledit::FromBoxText(kTyped));
  ASSERT_EQ(vkledit::CanSave(vkledit::FromBoxText(kTyped)), "");
  // One quoted item on one line.
  ASSERT_EQ(file.find("\r\n"), file.size() - 2);
  std::string text = ReadAdventure(file);

  Shown start = ShowPage(text, "start");
  EXPECT_EQ(start.error, "");
  EXPECT_FALSE(start.over);
  EXPECT_EQ(start.lines, (std::vector<std::string>{"You wake in a cellar, cold and dark.", "",
                                                    "A door leads up; a tunnel leads on."}));
  ASSERT_EQ(start.options.size(), 2u);
  EXPECT_EQ(start.options[0], (std::pair<std::string, std::string>{"open", "HALL"}));
  EXPECT_EQ(start.options[1], (std::pair<std::string, std::string>{"leave", "out"}));

  Shown hall = ShowPage(text, start.options[0].second);
  EXPECT_EQ(hall.error, "");
  EXPECT_TRUE(hall.over);
  EXPECT_TRUE(hall.options.empty());
  // The typed line break joined "some" and "one"; the text breaks after 48 characters.
  ASSERT_EQ(hall.lines.size(), 3u);
  EXPECT_EQ(hall.lines[0], "The hall is empty. Somewhere above you a floorboard ");
  EXPECT_NE(hall.lines[1].find("as if someone had"), std::string::npos);

  Shown out = ShowPage(text, "out");
  EXPECT_EQ(out.error, "No out tag.");
}

TEST(PlaySavedFile, LoadingItBackShowsWhatWasTyped) {
  std::string file = vkledit::VklFileBytes(vkledit::FromBoxText(kTyped));
  std::string loaded = vkledit::ToBoxText(vkledit::JoinItems(file));
  // The editor's own reader and the independent one agree on the file.
  EXPECT_EQ(vkledit::JoinItems(file), ReadAdventure(file));
  std::string expect = kTyped;
  for (char& c : expect)
    if (c == ']') c = ',';
  // Only the line break typed inside the sentence is gone.
  size_t typed = expect.find("some\r\none");
  ASSERT_NE(typed, std::string::npos);
  expect.erase(typed + 4, 2);
  EXPECT_EQ(loaded, expect);
}
