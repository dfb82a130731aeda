#include "platform/script.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/window.h"

namespace plat {
namespace {

struct Step {
  unsigned long long frame = 0;
  std::string mark;               // "intro" of "at intro+360 ...": the frame counts from the mark
  int line = 0;
  std::string verb;               // key down up type move click mdown mup shot quit dump
  int a = 0, b = 0;               // key code, or x and y
  std::string text;               // type: the text; shot: the file; dump: the name
  std::vector<std::string> args;  // dump: its arguments
};

struct ScriptState {
  std::string path;
  std::vector<Step> steps;  // in frame order, file order within a frame
  size_t next = 0;
  bool active = false;
  bool quits = false;  // a quit step ends the run; without one it ends a frame after the last
  bool ended = false;
  std::map<std::string, ScriptVerb> verbs;
  std::vector<Step> waiting;        // lines of marks not set yet
  unsigned long long presented = 0;  // frames presented so far
};


ScriptState& S() {
  static ScriptState s;
  return s;
}

// Lines whose mark was never set did not run: say so when the run ends.
void ReportWaiting() {
  for (const Step& st : S().waiting)
    std::fprintf(stderr, "%s:%d: the mark \"%s\" was never set; the line did not run\n", S().path.c_str(),
                 st.line, st.mark.c_str());
  S().waiting.clear();
}

// Key ids of the script's own presses: apart from any physical key, so a real and a scripted
// press of one key do not release each other.
constexpr int kScriptKey = 0x10000;

void Key(bool down, int vk, bool typed = true) {
  detail::InputEvent e;
  e.kind = down ? detail::InputEvent::KeyDown : detail::InputEvent::KeyUp;
  e.vk = vk;
  e.key = kScriptKey + vk;
  e.typed = typed;
  detail::QueueEvent(e);
}

void Mouse(detail::InputEvent::Kind kind, int x, int y, int button = 0) {
  detail::InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = button;
  detail::QueueEvent(e);
}

std::string Where(const Step& s) { return S().path + ":" + std::to_string(s.line); }

// A line as it can be shown in a message: bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& line) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : line) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void Run(const Step& s) {
  using K = detail::InputEvent;
  if (s.verb == "key") {
    Key(true, s.a);
    Key(false, s.a);
  } else if (s.verb == "down") {
    Key(true, s.a);
  } else if (s.verb == "up") {
    Key(false, s.a);
  } else if (s.verb == "type") {
    for (unsigned char c : s.text) {
      int vk = 0;
      bool shifted = false;
      detail::KeyForChar(c, &vk, &shifted);  // checked when the script was read
      if (shifted) Key(true, vk::Shift, false);
      Key(true, vk);
      Key(false, vk);
      if (shifted) Key(false, vk::Shift);
    }
  } else if (s.verb == "move") {
    Mouse(K::MouseMove, s.a, s.b);
  } else if (s.verb == "click") {
    Mouse(K::MouseMove, s.a, s.b);
    Mouse(K::MouseDown, s.a, s.b, 1);
    Mouse(K::MouseUp, s.a, s.b, 1);
  } else if (s.verb == "mdown") {
    Mouse(K::MouseMove, s.a, s.b);
    Mouse(K::MouseDown, s.a, s.b, 1);
  } else if (s.verb == "mup") {
    Mouse(K::MouseMove, s.a, s.b);
    Mouse(K::MouseUp, s.a, s.b, 1);
  } else if (s.verb == "shot") {
    std::string why;
    if (!SaveScreenshot(s.text, &why)) Fatal(Where(s) + ": cannot save the screenshot: " + why);
  } else if (s.verb == "quit") {
    ReportWaiting();
    detail::InputEvent e;
    e.kind = K::Close;
    detail::QueueEvent(e);
  } else if (s.verb == "dump") {
    auto it = S().verbs.find(s.text);
    if (it == S().verbs.end()) Fatal(Where(s) + ": no dump named \"" + s.text + "\"");
    it->second(s.args);
  }
}

bool ParseInt(const std::string& t, long long lo, long long hi, long long* out) {
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  if (!(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+')) return false;
  *out = v;
  return true;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

// A '#' starts a comment, also behind a step. A type's text runs to the end of its line, '#'
// included: it is a character like any other there.
std::string WithoutComment(const std::string& line) {
  std::vector<std::string> w = Words(line);
  if (w.size() >= 3 && w[0] == "at" && w[2] == "type") return line;
  return line.substr(0, line.find('#'));
}

// Parses one line (no comment, not blank). Returns "" or what is wrong with it.
std::string ParseLine(const std::string& line, Step* st) {
  std::vector<std::string> w = Words(line);
  const char* usage =
      "expected \"at FRAME VERB ...\" with VERB one of key, down, up, type, move, click, mdown, mup, shot, quit, dump";
  if (w.size() < 3 || w[0] != "at") return usage;
  long long frame = 0;
  std::string number = w[1];
  if (size_t plus = number.find('+'); plus != std::string::npos && plus > 0) {
    st->mark = number.substr(0, plus);
    for (char c : st->mark)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "\"" + w[1] + "\" is not a mark and a frame";
    number = number.substr(plus + 1);
  }
  if (!ParseInt(number, 0, LLONG_MAX, &frame)) return "\"" + w[1] + "\" is not a frame number";
  st->frame = static_cast<unsigned long long>(frame);
  st->verb = w[2];
  const std::string& v = st->verb;
  size_t argc = w.size() - 3;
  long long n = 0, m = 0;
  if (v == "key" || v == "down" || v == "up") {
    if (argc != 1) return v + " takes one key code";
    if (!ParseInt(w[3], 1, 254, &n)) return "\"" + w[3] + "\" is not a key code (1 to 254)";
    st->a = static_cast<int>(n);
  } else if (v == "move" || v == "click" || v == "mdown" || v == "mup") {
    if (argc != 2) return v + " takes X and Y";
    if (!ParseInt(w[3], 0, kFrameWidth - 1, &n) || !ParseInt(w[4], 0, kFrameHeight - 1, &m))
      return "\"" + w[3] + " " + w[4] + "\" is not a point of the 640x480 frame";
    st->a = static_cast<int>(n);
    st->b = static_cast<int>(m);
  } else if (v == "type") {
    // The text is everything after "type " as written, spaces included.
    size_t at = line.find("type");
    at = line.find_first_not_of(" \t", at + 4);
    if (at == std::string::npos) return "type takes a text";
    st->text = line.substr(at);
    for (unsigned char c : st->text) {
      int code = 0;
      bool shifted = false;
      if (!detail::KeyForChar(c, &code, &shifted) || c < 32)
        return std::string("no key types the character ") + (c >= 32 && c < 127 ? std::string("'") + char(c) + "'" : "code " + std::to_string(c));
    }
  } else if (v == "shot") {
    if (argc != 1) return "shot takes one file name";
    st->text = w[3];
  } else if (v == "quit") {
    if (argc != 0) return "quit takes nothing";
  } else if (v == "dump") {
    if (argc < 1) return "dump takes a name";
    st->text = w[3];
    st->args.assign(w.begin() + 4, w.end());
  } else {
    return "unknown verb \"" + v + "\"; " + usage;
  }
  return "";
}

}  // namespace

namespace {

// The steps of a script's text in frame order (file order within a frame); "" or the reason
// the text cannot run, as "name:line: reason: line".
std::string ParseSteps(std::string data, const std::string& name, std::vector<Step>& steps) {
  // A byte-order mark some editors put first is no part of the first line.
  if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
  std::istringstream in(data);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = WithoutComment(line);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    Step st;
    st.line = number;
    std::string why = ParseLine(line, &st);
    if (!why.empty()) return name + ":" + std::to_string(number) + ": " + why + ": " + Printable(line);
    steps.push_back(std::move(st));
  }
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
  return "";
}

}  // namespace

bool CheckScript(const std::string& text, const std::string& name, std::string* error) {
  std::vector<Step> steps;
  std::string why = ParseSteps(text, name, steps);
  if (error) *error = why;
  return why.empty();
}

bool LoadScript(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string readWhy;
  std::optional<std::string> data = ReadFile(path, &readWhy);
  if (!data) return fail(readWhy + ": cannot read the script");
  ScriptState fresh;
  fresh.path = path;
  std::string why = ParseSteps(std::move(*data), path, fresh.steps);
  if (!why.empty()) return fail(why);
  fresh.verbs = std::move(S().verbs);
  // Lines of a mark wait until the game sets it.
  for (auto it = fresh.steps.begin(); it != fresh.steps.end();) {
    if (it->mark.empty()) {
      ++it;
      continue;
    }
    fresh.waiting.push_back(std::move(*it));
    it = fresh.steps.erase(it);
  }
  fresh.active = true;
  for (const auto* list : {&fresh.steps, &fresh.waiting})
    for (const Step& st : *list)
      if (st.verb == "quit") fresh.quits = true;
  S() = std::move(fresh);
  detail::SetFrameHook(ScriptOnFrame);
  // Frame 0 is before the first frame: its events wait for the first pump.
  ScriptOnFrame(0);
  return true;
}

bool ScriptActive() { return S().active; }

void ScriptOnFrame(unsigned long long frame) {
  ScriptState& s = S();
  if (!s.active) return;
  s.presented = frame;
  // Everything due by this frame, also steps of frames that were passed over.
  while (s.next < s.steps.size() && s.steps[s.next].frame <= frame) {
    Step st = s.steps[s.next++];
    Run(st);
  }
  // A script that ran its last line without a quit ends the run, one frame later, the normal
  // way (else a fast run would spin for ever).
  const unsigned long long last = s.steps.empty() ? 0 : s.steps.back().frame;
  if (!s.quits && !s.ended && s.next == s.steps.size() && s.waiting.empty() && frame > last) {
    s.ended = true;
    std::fprintf(stderr, "%s: the script ran its last line without a quit; ending the run\n", s.path.c_str());
    detail::InputEvent e;
    e.kind = detail::InputEvent::Close;
    detail::QueueEvent(e);
  }
}

void ScriptMark(const std::string& name) {
  ScriptState& s = S();
  if (!s.active) return;
  std::vector<Step> placed;
  for (auto it = s.waiting.begin(); it != s.waiting.end();) {
    if (it->mark != name) {
      ++it;
      continue;
    }
    it->frame += s.presented + 1;
    placed.push_back(std::move(*it));
    it = s.waiting.erase(it);
  }
  if (placed.empty()) return;
  s.steps.insert(s.steps.end(), placed.begin(), placed.end());
  std::stable_sort(s.steps.begin() + static_cast<std::ptrdiff_t>(s.next), s.steps.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
}

void RegisterScriptVerb(const std::string& name, ScriptVerb fn) { S().verbs[name] = std::move(fn); }

}  // namespace plat
