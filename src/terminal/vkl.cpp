#include "terminal/vkl.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "terminal/files.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

// Lines break at the first space after this many characters.
constexpr size_t kWrapWidth = 48;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return s;
}

// Where `needle` first occurs in `hay` from `from` on, ignoring case.
size_t FindNoCase(const std::string& hay, const std::string& needle, size_t from = 0) {
  return Lower(hay).find(Lower(needle), from);
}

void EndAdventure() { VklGameRunning = 0; }

// The page's text as the terminal shows it: tags are not printed, a tag holding "br" ends the
// line and adds an empty one, and long lines break at the first space after 48 characters.
void PrintBody(const std::string& body) {
  std::string out;
  bool inTag = false;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '<') inTag = true;
    if (!inTag) {
      out += c;
      if (out.size() > kWrapWidth && c == ' ') {
        TerminalPrint(out);
        out.clear();
      }
    } else {
      if (i + 1 < body.size() && Lower(body.substr(i, 2)) == "br") {
        TerminalPrint(out);
        TerminalPrint("");
        out.clear();
      }
      if (c == '>') inTag = false;
    }
  }
  if (!out.empty()) TerminalPrint(out);
}

}  // namespace

bool JoinVklItems(const std::string& fileBytes, std::string& markup, std::string& error) {
  ItemReader reader(fileBytes);
  std::string joined;
  while (!reader.AtEnd()) {
    std::string item;
    if (!reader.Str(item)) {
      error = reader.error();
      return false;
    }
    joined += item;
  }
  std::replace(joined.begin(), joined.end(), ']', ',');
  markup = std::move(joined);
  return true;
}

void LoadVklGame(const std::string& fileName) {
  EndAdventure();
  VklOptionKeys.clear();
  VklOptionTargets.clear();
  std::string gamePath = DataGamePath(fileName);
  if (gamePath.empty()) {
    PushConsoleLine("ERROR: " + fileName + " is not a file of the data folder.");
    return;
  }
  auto bytes = plat::ReadFile(plat::ResolvePath(gamePath));
  if (!bytes) {
    // The file may have gone since the list was made.
    PushConsoleLine("ERROR: " + fileName + " cannot be read.");
    return;
  }
  std::string markup, error;
  if (!JoinVklItems(*bytes, markup, error)) {
    PushConsoleLine("ERROR: " + fileName + ": " + error);
    return;
  }
  VklText = std::move(markup);
  VklPage = "start";
  VklGameRunning = plat::kTrue;
  RenderVklPage();
}

void RenderVklPage() {
  std::string open = "<" + VklPage + ">";
  size_t at = FindNoCase(VklText, open);
  if (at == std::string::npos) {
    PushConsoleLine("ERROR: No " + VklPage + " tag.");
    EndAdventure();
    return;
  }
  std::string after = VklText.substr(at + open.size());
  size_t close = FindNoCase(after, "</" + VklPage + ">");
  if (close == std::string::npos) {
    PushConsoleLine("ERROR: No " + VklPage + " closing tag.");
    EndAdventure();
    return;
  }
  std::string body = after.substr(0, close);
  PrintBody(body);

  size_t optionsAt = FindNoCase(body, "<options>");
  if (optionsAt == std::string::npos) {
    // A page without options is the adventure's last.
    EndAdventure();
    TerminalPrint("");
    return;
  }
  std::string options = body.substr(optionsAt + 9);
  size_t optionsEnd = FindNoCase(options, "</options>");
  if (optionsEnd == std::string::npos) {
    PushConsoleLine(options.size() > 10 ? options.substr(options.size() - 10) : options);
    PushConsoleLine("ERROR: No options closing tag.");
    // The choices of the page before stay; with none to offer there is no way on.
    if (VklOptionKeys.empty()) EndAdventure();
    return;
  }
  options.resize(optionsEnd);

  TerminalPrint("");
  VklOptionKeys.clear();
  VklOptionTargets.clear();
  for (size_t lt = options.find('<'); lt != std::string::npos; lt = options.find('<', lt + 1)) {
    size_t gt = options.find('>', lt + 1);
    std::string entry = options.substr(lt + 1, gt == std::string::npos ? std::string::npos : gt - lt - 1);
    if (Lower(entry) == "die") {
      EndAdventure();
      return;
    }
    VklOptionKeys.push_back(GetField(entry, 1, "="));
    VklOptionTargets.push_back(GetField(entry, 2, "="));
  }
  if (VklOptionKeys.empty()) {
    EndAdventure();
    return;
  }
  // Printing lets the window's events in, and a choice typed meanwhile renders the next page,
  // which refills the option lists: the loop walks its own copy.
  const std::vector<std::string> keys = VklOptionKeys;
  for (const std::string& key : keys) TerminalPrint("   < " + key);
}

void VklGameInput() {
  std::string typed = Lower(InputLine);
  InputLine = "";
  TerminalPrint("");
  if (typed == "quit" || typed == "exit" || typed == "end") {
    EndAdventure();
    ShowTerminalMenu(0);
    return;
  }
  for (size_t i = 0; i < VklOptionKeys.size(); ++i) {
    if (Lower(VklOptionKeys[i]) == typed) {
      VklPage = VklOptionTargets[i];
      RenderVklPage();
      return;
    }
  }
}
