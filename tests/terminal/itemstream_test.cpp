#include "terminal/itemstream.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

TEST(ItemStream, WritesOneLinePerWriteWithCrLf) {
  ItemWriter w;
  w.Str("Kai, the \"Brave\"").Int(-12).Bool(-1).Bool(0).EndLine();
  w.Float(0.85f).Double(-2.5).Float(3.0f).EndLine();
  w.Str("nil").EndLine();
  EXPECT_EQ(w.Text(), "\"Kai, the Brave\",-12,#TRUE#,#FALSE#\r\n0.85,-2.5,3\r\n\"nil\"\r\n");
}

TEST(ItemStream, ReadsItemsInOrderWhateverTheLineBreaks) {
  // CR LF, LF alone, commas and blanks all separate items; strings keep their commas.
  ItemReader r("\"a, b\",7\r\n#TRUE#\n  -3 , 1.25\r\n#FALSE#,\"\"\n");
  std::string s, empty;
  int16_t i, t, n, f;
  float x;
  ASSERT_TRUE(r.Str(s));
  ASSERT_TRUE(r.Int16(i));
  ASSERT_TRUE(r.Bool(t));
  ASSERT_TRUE(r.Int16(n));
  ASSERT_TRUE(r.Float(x));
  ASSERT_TRUE(r.Bool(f));
  ASSERT_TRUE(r.Str(empty));
  EXPECT_EQ(s, "a, b");
  EXPECT_EQ(i, 7);
  EXPECT_EQ(t, -1);
  EXPECT_EQ(n, -3);
  EXPECT_FLOAT_EQ(x, 1.25f);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(empty, "");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.ok());
}

TEST(ItemStream, FloatsIgnoreTheLocale) {
  // A German locale must neither write nor read "0,85".
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "de_DE");
  ItemWriter w;
  w.Float(0.85f).Double(1234.5);
  EXPECT_EQ(w.Text(), "0.85,1234.5");
  ItemReader r(w.Text());
  float a;
  double b;
  ASSERT_TRUE(r.Float(a));
  ASSERT_TRUE(r.Double(b));
  EXPECT_FLOAT_EQ(a, 0.85f);
  EXPECT_DOUBLE_EQ(b, 1234.5);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(ItemStream, MalformedItemsFailAndStayFailed) {
  const char* cases[] = {"12abc", "&H10", "1E5", "\"unterminated", "\"x\"y", "70000", "--1", "."};
  for (const char* text : cases) {
    ItemReader r(text);
    int16_t v = 99;
    EXPECT_FALSE(r.Int16(v)) << text;
    EXPECT_EQ(v, 99) << text;
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
    int16_t again = 5;
    EXPECT_FALSE(r.Int16(again));
    EXPECT_EQ(again, 5);
  }
  ItemReader s("\"text\"");
  int16_t n;
  EXPECT_FALSE(s.Int16(n));  // a string where a number belongs
}

TEST(ItemStream, ACutFileFailsInsteadOfReadingPastItsEnd) {
  ItemWriter w;
  w.Str("Marta").EndLine().Int(2).EndLine().Bool(-1).Float(0.5f).EndLine().Str("end").EndLine();
  const std::string full = w.Text();
  for (size_t len = 0; len + 2 < full.size(); ++len) {
    ItemReader r(full.substr(0, len));
    std::string name, last;
    int16_t a, b;
    float c;
    bool all = r.Str(name) && r.Int16(a) && r.Bool(b) && r.Float(c) && r.Str(last);
    EXPECT_FALSE(all) << len;
    EXPECT_FALSE(r.ok()) << len;
  }
  ItemReader whole(full);
  std::string name, last;
  int16_t a, b;
  float c;
  ASSERT_TRUE(whole.Str(name) && whole.Int16(a) && whole.Bool(b) && whole.Float(c) && whole.Str(last));
  EXPECT_EQ(last, "end");
}

TEST(ItemStream, EveryNumberTheWriterWritesReadsBackExactly) {
  // The ends of both ranges, the smallest subnormals, and values whose plain decimal text is
  // longer than any fixed buffer of a few dozen places.
  std::vector<double> doubles = {0, -0.0, 1e64, -1e64, 1e300, std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(), 1e-45, 1e-300,
                                 std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min()};
  std::vector<float> floats = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                               std::nextafter(std::numeric_limits<float>::max(), 0.0f), 3.4e38f, 3.40001e38f,
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
  // 0x15AE43FD (7.038531e-26): its shortest text, read as a double and rounded to a float,
  // lands on the neighbouring float. Then a sweep over the bit patterns of both signs.
  auto fromBits = [](uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  };
  floats.push_back(fromBits(0x15AE43FDu));
  for (uint32_t bits = 0; bits < 0x7F800000u; bits += 40009) {
    floats.push_back(fromBits(bits));
    floats.push_back(-fromBits(bits));
  }
  ItemWriter w;
  for (double d : doubles) w.Double(d);
  for (float f : floats) w.Float(f);
  EXPECT_EQ(w.failure(), "");
  ItemReader r(w.Text());
  for (double d : doubles) {
    double back = -1;
    ASSERT_TRUE(r.Double(back)) << d << ": " << r.error();
    EXPECT_EQ(back, d);
  }
  for (float f : floats) {
    float back = -1;
    ASSERT_TRUE(r.Float(back)) << f << ": " << r.error();
    ASSERT_EQ(back, f);
  }
  // The plain text of a double is all digits, however large.
  const std::string text = ItemWriter().Double(1e64).Text();
  EXPECT_EQ(text.size(), 65u);
  EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
}

TEST(ItemStream, NumbersAreReadInTheirOwnWidth) {
  // Past the largest float is out of range for a float, not for a double.
  const std::string big = "340282380000000000000000000000000000000";
  float f = 1;
  EXPECT_FALSE(ItemReader(big).Float(f));
  EXPECT_EQ(f, 1);
  double d = 0;
  EXPECT_TRUE(ItemReader(big).Double(d));
  // Point forms and signs.
  struct {
    const char* text;
    double value;
  } cases[] = {{"5.", 5}, {".5", 0.5}, {"+2.25", 2.25}, {"-0.125", -0.125}, {",", 0}, {"#TRUE#", -1}};
  for (const auto& c : cases) {
    ItemReader r(c.text);
    ASSERT_TRUE(r.Double(d)) << c.text << ": " << r.error();
    EXPECT_EQ(d, c.value) << c.text;
  }
}

TEST(ItemStream, AnErrorNamesTheItemThatIsWrong) {
  struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"1,x,3", "item 2: not a number: \"x\""},
      {"1,\"s\",3", "item 2: a string where a number belongs"},
      {"1,70000", "item 2: number out of range"},
      {"1", "item 2: the file ends early"},
      {"y", "item 1: not a number: \"y\""},
  };
  for (const auto& c : cases) {
    ItemReader r(c.text);
    int16_t a = 0, b = 0, e = 0;
    EXPECT_FALSE(r.Int16(a) && r.Int16(b) && r.Int16(e)) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}
