/*
 * These tests follow a text through the editor's conversions and back. Loading joins the items of
 * a file into markup, then makes box text, with CR LF line breaks, and from that widget text, in
 * UTF-8 with newlines; saving runs the same steps in reverse and wraps the markup in one quoted
 * item. Tables of small cases fix each step, and random texts check that the steps undo each
 * other. The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "vkl_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace vkledit;

namespace {

// A start page with a "]" in its text and one option, as the editor writes it.
const std::string kStartFile =
    "\"<start>You stand in a cave] dark.<options><on=hall></options></start>\"\r\n";
// The same page in box form: a line break follows each tag, and the "]" of the file shows as a
// comma.
const std::string kStartBox =
    "<start>\r\n"
    "You stand in a cave, dark.<options>\r\n"
    "<on=hall>\r\n"
    "</options>\r\n"
    "</start>\r\n";
// The box text with its line breaks taken out. The comma stays, so saving a loaded page does not
// bring back the file's "]".
const std::string kStartMarkup =
    "<start>You stand in a cave, dark.<options><on=hall></options></start>";

std::string Loaded(const std::string& file) { return ToBoxText(JoinItems(file)); }

}  // namespace

TEST(VklLoad, StartPageShowsFiveTagEndedLines) {
  EXPECT_EQ(Loaded(kStartFile), kStartBox);
}

// Commas and line breaks separate items only outside quotes. In the unquoted case the items are
// "<a>one", "two" and "three", each trimmed before they are joined.
TEST(VklLoad, ItemsOfTheFileJoinWithoutSeparators) {
  struct Case {
    const char* name;
    std::string file;
    std::string joined;
  } cases[] = {
      {"empty file", "", ""},
      {"one quoted item", "\"<a>x, y</a>\"\r\n", "<a>x, y</a>"},
      {"unquoted items lose commas, breaks and outer spaces", "  <a>one , two\r\n three  \r\n",
       "<a>onetwothree"},
      {"quoted items on several lines", "\"<a>\",\"b\"\r\n\"c</a>\"\n", "<a>bc</a>"},
      {"a line break inside quotes stays", "\"a\r\nb\"", "a\r\nb"},
      {"text after the closing quote is dropped", "\"ab\"cd,\"ef\"", "abef"},
      {"an unclosed quote runs to the end", "\"ab,c\r\nd", "ab,c\r\nd"},
      {"lone CR and LF end items", "a\rb\nc", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinItems(c.file), c.joined) << c.name;
}

TEST(VklSave, TakesOutLineBreakPairsAndTurnsBracketsIntoCommas) {
  struct Case {
    const char* name;
    std::string box;
    std::string markup;
  } cases[] = {
      {"loaded start page saved unchanged", kStartBox, kStartMarkup},
      {"two typed lines join with nothing between", "<a>the last\r\nfirst word</a>",
       "<a>the lastfirst word</a>"},
      {"bracket", "a]b]", "a,b,"},
      {"lone CR kept", "a\rb", "a\rb"},
      {"lone LF kept", "a\nb", "a\nb"},
      {"LF CR is no pair", "a\n\rb", "a\n\rb"},
      {"CR before a pair", "a\r\r\nb", "a\rb"},
      {"CR at the end kept", "a\r", "a\r"},
      {"pair at the end", "a\r\n", "a"},
  };
  // Only a CR directly followed by LF goes. In "a\r\r\nb" the first CR is followed by another CR,
  // so it stays and the result is "a\rb".
  for (const Case& c : cases) EXPECT_EQ(FromBoxText(c.box), c.markup) << c.name;
  // The comma in the text needs no "]" in the file, because it stands inside the quotes.
  EXPECT_EQ(VklFileBytes(FromBoxText(kStartBox)), "\"" + kStartMarkup + "\"\r\n");
}

TEST(VklSave, LoadThenSaveGivesTheMarkupBack) {
  // Any joined text without a CR LF pair survives load and save, "]" turned into ",".
  std::mt19937 gen(7);
  const std::string alphabet = "<>]/\r\n a\"\xE9";
  for (int round = 0; round < 2000; ++round) {
    std::string joined;
    int len = static_cast<int>(gen() % 40);
    for (int i = 0; i < len; ++i) {
      char c = alphabet[gen() % alphabet.size()];
      // An LF that would follow a CR becomes "a", so the text holds no pair by chance.
      if (c == '\n' && !joined.empty() && joined.back() == '\r') c = 'a';
      joined += c;
    }
    std::string expect = joined;
    for (char& c : expect)
      if (c == ']') c = ',';
    ASSERT_EQ(FromBoxText(ToBoxText(joined)), expect) << testing::PrintToString(joined);
  }
}

TEST(VklSave, SavingWhatWasLoadedIsAFixedPoint) {
  // A lone CR and a lone LF on either side of a line break save as a CR LF pair: loading that
  // must not show it as a line break, or the next save would take it out.
  std::string box, why;
  // The widget text becomes the box bytes CR, CR LF, LF. Taking out the middle pair brings the
  // outer two together, so the markup is itself a CR LF, and the removal must not run a second
  // time over its own result.
  ASSERT_TRUE(FromWidgetText("\r\n\xE2\x90\x8A", box, why)) << why;
  const std::string saved = FromBoxText(box);
  ASSERT_EQ(saved, "\r\n");
  std::string again;
  // This takes the full way round: file, markup, box, widget, box and markup again.
  ASSERT_TRUE(FromWidgetText(ToWidgetText(Loaded(VklFileBytes(saved))), again, why)) << why;
  EXPECT_EQ(FromBoxText(again), saved);

  // Any markup at all, CR LF pairs included, comes back from load and save.
  std::mt19937 gen(11);
  // There is no "]" here, so the markup must come back exactly, with no commas to allow for.
  const std::string alphabet = "<>\r\n a";
  for (int round = 0; round < 3000; ++round) {
    std::string markup;
    for (int i = static_cast<int>(gen() % 24); i > 0; --i) markup += alphabet[gen() % alphabet.size()];
    ASSERT_EQ(FromBoxText(ToBoxText(markup)), markup) << testing::PrintToString(markup);
  }
}

TEST(VklSave, TextsPast32767CharactersLoadAndSaveWhole) {
  std::string markup = "<start>";
  while (markup.size() < 100000) markup += "A long corridor] and then more.<br>";
  markup += "<options><die></options></start>";
  std::string box = Loaded(VklFileBytes(markup));
  // The box is longer than the markup because of its added line breaks; a text cut short on
  // loading would stop here.
  ASSERT_GT(box.size(), 100000u);
  std::string expect = markup;
  for (char& c : expect)
    if (c == ']') c = ',';
  EXPECT_EQ(FromBoxText(box), expect);
}

TEST(VklSave, DoubleQuoteIsRefused) {
  EXPECT_EQ(CanSave(kStartMarkup), "");
  // The file is one quoted item, so the quote before "run" would end it and the rest would be
  // dropped on loading. An empty answer from CanSave means that the text may be saved.
  EXPECT_NE(CanSave("<start>He said \"run\".</start>"), "");
}

TEST(VklSaveAs, NameFromTheAnswer) {
  struct Case {
    const char* answer;
    SaveAsName::Kind kind;
    std::string name;
  } cases[] = {
      {"cave", SaveAsName::kName, "cave.vkl"},
      {"cave.vkl", SaveAsName::kName, "cave.vkl.vkl"},
      {"my cave", SaveAsName::kName, "my cave.vkl"},
      {nullptr, SaveAsName::kNothing, ""},
      {"", SaveAsName::kNothing, ""},
      {"../cave", SaveAsName::kRefused, ""},
      {"sub/cave", SaveAsName::kRefused, ""},
      {"sub\\cave", SaveAsName::kRefused, ""},
      {"..", SaveAsName::kRefused, ""},
  };
  // The extension is added even when the answer already has it, so "cave.vkl" gives
  // "cave.vkl.vkl". A null answer stands for a cancelled question and counts the same as an empty
  // one. ".." is refused although it holds no separator.
  for (const Case& c : cases) {
    SaveAsName got = NameForSaveAs(c.answer);
    EXPECT_EQ(got.kind, c.kind) << (c.answer ? c.answer : "(cancelled)");
    if (c.kind == SaveAsName::kName) {
      EXPECT_EQ(got.text, c.name);
    } else if (c.kind == SaveAsName::kRefused) {
      // For a refused name the text field carries a message instead of a file name.
      EXPECT_FALSE(got.text.empty());
    }
  }
}

// A CR LF pair becomes a newline, so a lone LF needs another sign: U+240A, the bytes E2 90 8A.
// That character lies outside Latin-1, so no byte of the box can be mistaken for it. A lone CR
// passes as it is.
TEST(VklWidget, BytesShowAsLatin1AndBreaksAsNewlines) {
  struct Case {
    std::string box, widget;
  } cases[] = {
      {"a\r\nb", "a\nb"},
      {"caf\xE9]", "caf\xC3\xA9]"},
      {"\xFF\x80", "\xC3\xBF\xC2\x80"},
      {"a\rb", "a\rb"},
      {"a\nb\n\r\n", "a\xE2\x90\x8A" "b\xE2\x90\x8A\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWidgetText(c.box), c.widget);
    std::string back, why;
    ASSERT_TRUE(FromWidgetText(c.widget, back, why)) << why;
    EXPECT_EQ(back, c.box);
  }
  std::string all;
  // Zero is left out. In rising order LF (10) comes before CR (13), so the bytes hold no line
  // break pair.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back, why;
  ASSERT_TRUE(FromWidgetText(ToWidgetText(all), back, why));
  EXPECT_EQ(back, all);
}

// The euro sign is valid UTF-8 but lies above U+00FF, so no single byte can hold it. The others
// are not valid UTF-8: a sequence cut short, a byte that UTF-8 never uses, a slash in two bytes,
// and half of a surrogate pair.
TEST(VklWidget, CharactersNoByteHoldsAreRefused) {
  for (std::string w : {"euro \xE2\x82\xAC", "bad \xC3", "bad \xFF", "overlong \xC0\xAF",
                        "surrogate \xED\xA0\x80"}) {
    std::string box, why;
    EXPECT_FALSE(FromWidgetText(w, box, why)) << w;
    EXPECT_FALSE(why.empty());
  }
}

TEST(VklWidget, FileNamesShowAsUtf8OrLatin1) {
  EXPECT_EQ(DisplayName("h\xC3\xB6hle.vkl"), "h\xC3\xB6hle.vkl");
  // F6 followed by "h" is not valid UTF-8, so the name is read as Latin-1 and F6 becomes C3 B6.
  EXPECT_EQ(DisplayName("h\xF6hle.vkl"), "h\xC3\xB6hle.vkl");
}

TEST(VklLoad, AnyBytesLoadWithoutFault) {
  // The list holds every file of the folder, the program itself included.
  std::mt19937 gen(11);
  for (int round = 0; round < 300; ++round) {
    std::string file(gen() % 600, '\0');
    // The bytes run from 1 to 255, so zero does not occur; the file itself may be empty.
    for (char& c : file) c = static_cast<char>(gen() % 255 + 1);
    std::string box = Loaded(file);
    std::string back, why;
    ASSERT_TRUE(FromWidgetText(ToWidgetText(box), back, why));
    // The result is not compared, since the call only has to return for such text.
    FromBoxText(back);
  }
}
