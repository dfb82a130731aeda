// The terminal's state as scripted runs read it: "at N dump minigame FILE", "at N dump sequences FILE".
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/script.h"
#include "shell/state.h"
#include "terminal/sequence.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

// Counts the slots in use: rocks, bullets and blasts each mark a free slot with zero, so an entry
// above zero is a live one.
template <size_t N>
int Count(const std::array<int16_t, N>& a) {
  int n = 0;
  for (int16_t v : a) n += v > 0;
  return n;
}

// Fixed three decimals keep dumps easy to compare. The longest finite float takes 44 characters (a
// sign, 39 digits, the point, three decimals), so 64 bytes are enough.
std::string Decimals3(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  return buf;
}

// Writes one "name value" pair per line into the file named by the first argument, replacing its
// contents; with no argument nothing is written.
void DumpMiniGame(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  auto line = [&out](const std::string& name, const std::string& value) {
    out << name << ' ' << value << '\n';
  };
  auto num = [&line](const std::string& name, long long v) { line(name, std::to_string(v)); };
  num("ScreenMode", ScreenMode);
  num("MiniGameActive", MiniGameActive);
  num("GemGameSelected", GemGameSelected);
  num("SessionPaused", SessionPaused);
  num("RockGameScore", RockGameScore);
  num("ShipLives", ShipLives);
  num("ShipSafeTimer", ShipSafeTimer);
  line("MiniGameX", Decimals3(MiniGameX));
  line("MiniGameY", Decimals3(MiniGameY));
  num("ShipAngle", ShipAngle);
  num("RocksAlive", Count(RockSize));
  num("BulletsAlive", Count(BulletLife));
  num("BlastsAlive", Count(BlastTime));
  num("GemScore", GemScore);
  // The level is derived from the score, not stored: a score of 250 gives 250 / 100 + 1 = 3.
  num("GemLevel", GemScore / 100 + 1);
  for (int i = 0; i < 7; ++i) num("GemPiece" + std::to_string(i), GemPiece[static_cast<size_t>(i)]);
  for (int r = 0; r < 24; ++r) {
    std::string cells;
    // The board has a stride of ten cells per row and its columns count from 1, so row 2, column 3
    // is index 23. The values are joined without a separator.
    for (int c = 1; c <= 7; ++c) cells += std::to_string(GemBoard[static_cast<size_t>(c + 10 * r)]);
    line("GemRow" + std::to_string(r), cells);
  }
}

// The last self-paced sequence (intro, credits): its frames and their times in milliseconds.
void DumpSequences(const std::vector<std::string>& args) {
  if (args.empty()) return;
  // Before any sequence has begun these figures are all zero.
  const SequenceFigures& f = LastSequence();
  std::ofstream out(args[0], std::ios::trunc);
  out << "Frames " << f.frames << '\n'
      << "TotalMs " << f.totalMs << '\n'
      << "ShortestMs " << f.shortestMs << '\n'
      << "LongestMs " << f.longestMs << '\n';
}

}  // namespace

void RegisterTerminalScriptVerbs() {
  plat::RegisterScriptVerb("minigame", DumpMiniGame);
  plat::RegisterScriptVerb("sequences", DumpSequences);
}
