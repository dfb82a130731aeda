/*
 * Finds mistakes in a say script without running it. CheckSayScript splits the text into commands
 * and gives each to a Checker, which collects problems under the number of the current command.
 * Say texts are filled, wrapped and measured with the functions that the display uses, so the line
 * count agrees with what the player would see. SayScriptProblems turns the results into plain
 * strings.
 */
#include "story/script_check.h"

#include <algorithm>
#include <cstdint>

#include "play/party.h"
#include "shell/shell.h"
#include "story/say.h"

namespace {

// Must equal the constant of the same name in script.cpp, which limits what the runner loads.
constexpr int kMaxCommands = 63;

// Blanks, a sign, digits with an optional decimal part, blanks: what the runner reads whole.
bool IsNumber(const std::string& f) {
  // At least one digit is needed, on either side of the point: "1." and ".5" pass, "+" and "." do
  // not.
  const std::string t = TrimBlanks(f);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++digits;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++digits;
  return digits > 0 && i == t.size();
}

// Adds up the same advances as WrapSayText, so both agree on what fits.
int32_t PixelWidth(const std::string& s) {
  int32_t w = 0;
  for (char c : s) w += CharAdvance(c);
  return w;
}

std::string Widest(const std::vector<std::string>& words) {
  std::string best;
  for (const std::string& w : words)
    if (PixelWidth(w) > PixelWidth(best)) best = w;
  return best;
}

// Every pool entry counts as a whole name; first names and surnames are not joined.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (auto n : FemaleNamePool) names.emplace_back(n);
  for (auto n : MaleNamePool) names.emplace_back(n);
  for (auto n : SurnamePool) names.emplace_back(n);
  return names;
}

// The text with every placeholder at the widest word it can stand for.
std::string AtTheirWidest(const std::string& text) {
  // The widest words are worked out on the first call and kept, as measuring all the pools for
  // each say would repeat the same work.
  static const std::string room = Widest(RoomWords());
  static const std::string name = Widest(Names());
  static const std::string target = Widest({name, "Joe"});
  return FillPlaceholders(text, room, name, target);
}

struct Checker {
  std::vector<ScriptProblem> problems;
  int command = 0;
  void Problem(const std::string& reason) { problems.push_back({command, reason}); }

  // A number argument: present, a number, within lo..hi.
  bool Number(const std::vector<std::string>& f, size_t i, const char* what, int lo, int hi) {
    // Field 0 is the verb, so i = 1 is the first argument. At most one problem is reported for a
    // number.
    if (f.size() <= i || TrimBlanks(f[i]).empty()) {
      Problem(std::string("missing ") + what);
      return false;
    }
    if (!IsNumber(f[i])) {
      Problem(std::string(what) + " \"" + f[i] + "\" is not a number");
      return false;
    }
    const int v = ScriptNumber(f[i]);
    if (v < lo || v > hi) {
      Problem(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
      return false;
    }
    return true;
  }

  // A missing or unreadable speaker counts as -1, so the text is still checked, at 600 pixels.
  void Say(const std::vector<std::string>& f) {
    int16_t speaker = -1;
    if (f.size() <= 1 || TrimBlanks(f[1]).empty()) {
      Problem("missing speaker");
    } else if (!IsNumber(f[1])) {
      Problem("speaker \"" + f[1] + "\" is not a number");
    } else {
      speaker = ScriptNumber(f[1]);
      // Stricter than the runner, whose SayVoice takes any face from 0 to 41.
      if (speaker < -3 || (speaker > 1 && speaker != 5))
        Problem("speaker " + std::to_string(speaker) + " is none of -1, -2, -3 and the faces 0, 1, 5");
    }
    const std::string text = f.size() > 2 ? f[2] : std::string();
    if (f.size() > 3) Problem("say text holds a \"/\": what follows it is dropped");
    if (text.empty()) {
      Problem("say text is empty");
      return;
    }
    if (text.find('"') != std::string::npos) Problem("say text holds a double quote");
    for (char c : text)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
        Problem("say text holds a character outside printable ASCII");
        break;
      }
    // 16376 characters give exactly 32767 frames, the most a 16-bit ScriptDelay can hold.
    if (int64_t{static_cast<int64_t>(text.size())} * 2 + 15 > 32767) Problem("say lasts longer than 32767 frames");
    const int16_t width = SayWidth(speaker);
    const std::string shown = AtTheirWidest(text);
    // WrapSayText would cut such a word in the middle, so it is reported even when the lines
    // suffice.
    for (const std::string& word : SplitFields(shown, ' '))
      if (PixelWidth(word) > width) Problem("word \"" + word + "\" is wider than a line of " + std::to_string(width) + " px");
    std::vector<std::string> lines = WrapSayText(shown, width);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > 4)
      Problem("say text wraps to " + std::to_string(lines.size()) + " lines at " + std::to_string(width) +
              " px; only four show");
  }

  void Command(const std::string& c) {
    const std::vector<std::string> f = SplitFields(c, '/');
    const std::string verb = LowerCase(f[0]);
    if (verb == "say") {
      Say(f);
    } else if (verb == "boss") {
      Number(f, 1, "boss variant", 0, 7);
    } else if (verb == "giveskill") {
      Number(f, 1, "skill", 0, 23);
    } else if (verb == "mapchange") {
      // The limits here repeat those in RunCommand, which ignores values outside them; change both
      // together.
      Number(f, 1, "map style", 0, 5);
    } else if (verb != "fademe" && verb != "exit" && verb != "zomit" && verb != "wipe" && verb != "quiet" &&
               verb != "tboss" && verb != "cboss" && verb != "resetkills" && verb != "follow" &&
               verb != "stopfollow" && verb != "lock" && verb != "stop") {
      Problem("unknown verb \"" + f[0] + "\"");
    }
  }
};

}  // namespace

std::vector<ScriptProblem> CheckSayScript(const std::string& text) {
  Checker check;
  std::vector<std::string> commands = SplitFields(text, ';');
  // A final ";" (or none) ends the script; an empty command anywhere before it ends it early.
  if (TrimBlanks(commands.back()).empty()) commands.pop_back();
  for (size_t k = 0; k < commands.size(); ++k) {
    check.command = static_cast<int>(k) + 1;
    // Reported once, at the 64th command, and the rest are not checked.
    if (k >= static_cast<size_t>(kMaxCommands)) {
      check.Problem("the script has " + std::to_string(commands.size()) + " commands; those past the 63rd never run");
      break;
    }
    const std::string c = TrimBlanks(commands[k]);
    // The runner would stop here, but checking goes on so that later mistakes show in the same
    // pass.
    if (c.empty()) {
      check.Problem("empty command: the script ends here");
      continue;
    }
    check.Command(c);
  }
  return check.problems;
}

std::vector<std::string> SayScriptProblems(const std::string& text) {
  std::vector<std::string> out;
  for (const ScriptProblem& p : CheckSayScript(text)) out.push_back("command " + std::to_string(p.command) + ": " + p.reason);
  return out;
}
