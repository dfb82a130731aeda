// Random scripts through the runner, the say text and the checker (the fuzz target's run, from
// a seeded mix of the scripts' own words and stray bytes).
#include "say_fixture.h"
#include "say_fuzz.h"

namespace {

TEST(SayFuzz, RandomScriptsNeverLeaveTheTables) {
  if (!saytest::HaveContent()) GTEST_SKIP() << "no generated pictures";
  saytest::QuietGame();
  const char* const words[] = {"say",  "/",      ";",        "-1",     "-2",   "-3",        "5",          "41",
                               "99999", "@",     "^",        "%",      " ",    "boss/",     "giveskill/", "mapchange/",
                               "stop", "lock",   "follow",   "cboss",  "wipe", "zomit",     "quiet",      "2.5",
                               "-0.5", "\"",     "\t",       "\xff",   "word", "WWWWWWWWWW", "exit",      ""};
  plat::SeedRnd(4242);
  for (int run = 0; run < 400; ++run) {
    std::string text;
    const int n = static_cast<int>(plat::Rnd() * 40);
    for (int i = 0; i < n; ++i) text += words[static_cast<size_t>(plat::Rnd() * std::size(words))];
    if (plat::Rnd() < 0.1) text += std::string(static_cast<size_t>(plat::Rnd() * 2000), 'm');
    sayfuzz::RunOne(text);
  }
  SUCCEED();
}

}  // namespace
