// Only the platform layer sees SDL and the network library: a source anywhere else in the game,
// its tools, its content generator or its tests that includes one of their headers fails here.
// (The benchmark, outside the game, draws with SDL's renderer for comparison.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(IncludeRule, OnlyThePlatformIncludesSdlOrAsio) {
  const fs::path root = DM_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*[<"](SDL2?/|SDL[_.]|asio[/.>"]))");
  std::vector<std::string> offenders;
  int scanned = 0;
  for (const char* top : {"src", "tools", "content", "tests"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file()) continue;
      const fs::path rel = fs::relative(entry.path(), root);
      if (rel.string().rfind("src/platform/", 0) == 0) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".c") continue;
      ++scanned;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (std::regex_search(line, include)) offenders.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  EXPECT_GT(scanned, 50);
  EXPECT_TRUE(offenders.empty()) << [&] {
    std::string all;
    for (const auto& o : offenders) all += o + "\n";
    return all;
  }();
}

TEST(IncludeRule, TheRuleSeesAnInclude) {
  const std::regex include(R"(^\s*#\s*include\s*[<"](SDL2?/|SDL[_.]|asio[/.>"]))");
  for (const char* line : {"#include <SDL.h>", "  #  include \"SDL_audio.h\"", "#include <SDL2/SDL.h>",
                           "#include <asio.hpp>", "#include <asio/ip/tcp.hpp>"})
    EXPECT_TRUE(std::regex_search(std::string(line), include)) << line;
  for (const char* line : {"// #include <SDL.h> is for the platform", "#include \"platform/sound.h\""})
    EXPECT_FALSE(std::regex_search(std::string(line), include)) << line;
}

}  // namespace
