// The score-server client: a client link to the score server, which greets, takes the player's
// name and score, answers the rank and the top ten, and is hung up after a short while.
#include <string>

#include "net/net.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"

namespace {

constexpr size_t kMaxListField = 24;

// The server's host from the first item of highscores.dat; "localhost" when there is none.
std::string ScoreServerHost() {
  const std::string path = plat::ResolvePath("\\highscores.dat");
  std::optional<ItemReader> r = ItemReader::Open(path);
  std::string host;
  if (!r || !r->Str(host) || host.empty()) return "localhost";
  return host;
}

// A field of the server's list as the console may show it.
std::string ListField(const std::string& text, int16_t n) {
  const std::string raw = GetField(text, n, "#");
  // The field splitter gives "#" for an empty field between two delimiters.
  if (raw == "#") return "";
  std::string out;
  for (char ch : raw) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 32 || u == 127) continue;
    out.push_back(ch);
    if (out.size() == kMaxListField) break;
  }
  return out;
}

}  // namespace

void ConnectScoreServer() {
  ScoreLinkCloseTimer = 0;
  if (SessionStartRefused()) return;
  const std::string host = ScoreServerHost();
  PushConsoleLine("Connecting...");
  NetClient = plat::NetJoin(kScoreAppId, host, plat::NetPortSetting(), UserName);
  if (!NetClient) {
    PushConsoleLine("Unreadable address: " + host);
    return;
  }
  ScoreSent = ScoreListShown = 0;
  Joined = plat::kTrue;
  Connected = 0;
  ScoreLink = plat::kTrue;
  HostSilence = 0;
}

void ReceiveScoreCommand(const std::string& text) {
  const char tag = text.empty() ? '\0' : static_cast<char>(text[0] | 0x20);
  if (tag == 'x') {
    if (ScoreSent != 0) return;
    ScoreSent = plat::kTrue;
    PushConsoleLine("Connected to High Scores Server.");
    ClientSend(UserName + "#" + std::to_string(Score), NetChat);
  } else if (tag == 'y') {
    if (ScoreSent == 0 || ScoreListShown != 0) return;
    ScoreListShown = plat::kTrue;
    PushConsoleLine("Rank: " + ListField(text, 2));
    PushConsoleLine("");
    PushConsoleLine("Top Ten Scores:");
    PushConsoleLine("");
    for (int i = 0; i < 10; ++i) {
      PushConsoleLine(std::to_string(i + 1) + ". " + ListField(text, static_cast<int16_t>(3 + 2 * i)));
      PushConsoleLine("       " + ListField(text, static_cast<int16_t>(4 + 2 * i)));
    }
    PushConsoleLine("");
    ScoreLinkCloseTimer = 1;
  }
}
