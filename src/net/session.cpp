// The session: starting as host or client, the admission of joining players, the teardown.
#include <algorithm>
#include <vector>

#include "actors/state.h"
#include "net/net.h"
#include "net/state.h"
#include "play/loadout.h"
#include "play/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "terminal/state.h"
#include "world/map.h"
#include "world/placement.h"
#include "world/state.h"

// {7C78D8A5-BE77-4B06-A4ED-790C07B0903A} and {A0B821DD-BB2B-4066-991E-90B1CEA60BDD}, their hex
// digits in the order they are written.
const plat::NetAppId kGameAppId = {0x7C, 0x78, 0xD8, 0xA5, 0xBE, 0x77, 0x4B, 0x06,
                                   0xA4, 0xED, 0x79, 0x0C, 0x07, 0xB0, 0x90, 0x3A};
const plat::NetAppId kScoreAppId = {0xA0, 0xB8, 0x21, 0xDD, 0xBB, 0x2B, 0x40, 0x66,
                                    0x99, 0x1E, 0x90, 0xB1, 0xCE, 0xA6, 0x0B, 0xDD};

namespace net_detail {
// A transport stopped while the tick dispatches its events stays alive (closed) until the
// dispatch loop has returned; it is freed then.
std::vector<std::unique_ptr<plat::NetTransport>>& Retired() {
  // The function-local static exists from the first call on, so the list needs no set-up. tick.cpp
  // declares this function itself and empties the list after its dispatch loop.
  static std::vector<std::unique_ptr<plat::NetTransport>> retired;
  return retired;
}
// Raised by Dispatch in tick.cpp around its event loop; Retire reads it to choose between parking
// a transport and freeing it.
bool g_dispatching = false;
}  // namespace net_detail

namespace {

// Closes the transport and leaves the caller's pointer null either way, moved out or reset. That
// null stops Active() in tick.cpp from matching, which ends the dispatch loop once the handler
// returns. A null pointer is accepted, so stopping twice does nothing more.
void Retire(std::unique_ptr<plat::NetTransport>& t) {
  if (!t) return;
  t->Close();
  if (net_detail::g_dispatching) net_detail::Retired().push_back(std::move(t));
  else t.reset();
}

std::string AddressLine(const std::string& host, uint16_t port) {
  return "tcp://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace

// Cuts an announced name to at most 20 bytes, then makes it unique among the host and the other
// seated clients. Row c is left out of the comparison, so an old name there does not count. The
// suffix comes after the cut, so a 20-byte name can grow to 22.
std::string CleanPlayerName(const std::string& announced, int c) {
  std::string name;
  for (char ch : announced) {
    // Where char is signed, bytes from 128 up would compare as negative without the cast and be
    // dropped as control characters.
    auto u = static_cast<unsigned char>(ch);
    if (u < 32 || u == 127 || ch == '#' || ch == '"') continue;
    name.push_back(ch);
    if (name.size() == 20) break;
  }
  if (name.empty()) name = "Player" + std::to_string(c + 1);
  auto taken = [&](const std::string& n) {
    if (n == PartyFirstName[0]) return true;
    for (int k = 0; k < 3; ++k)
      if (k != c && ClientPlayerId[k] != 0 && ClientName[k] == n) return true;
    return false;
  };
  if (taken(name)) {
    // At most three names are in use (the host and two other clients), so the search ends: with
    // "Fox", "Fox 2" and "Fox 3" taken, a new "Fox" becomes "Fox 4".
    for (int k = 2;; ++k) {
      std::string n = name + " " + std::to_string(k);
      if (!taken(n)) return n;
    }
  }
  return name;
}

bool SessionStartRefused() {
  if (UserName.empty() || LoggedOn != plat::kTrue) {
    TerminalPrint("No User Logged On.");
    TerminalPrint("");
    return true;
  }
  if (Joined == plat::kTrue || Hosting == plat::kTrue) {
    TerminalPrint("Already in net session.");
    TerminalPrint("");
    return true;
  }
  return false;
}

void StartNetGame(int16_t host, const std::string& hostName) {
  ArcadeMode = 0;
  OpenWorld = 0;
  if (SessionStartRefused()) return;
  // Joined also covers the score link; with this flag still set the tick would run ScoreLinkSteps
  // on a game connection.
  ScoreLink = 0;
  ClientPlayerId.fill(0);
  TerminalPrint("");
  for (int p = 0; p < 4; ++p) PartyX[p] = PartyY[p] = 30;
  const uint16_t port = plat::NetPortSetting();
  if (host != 0) {
    TerminalPrint("Setting message handler...");
    TerminalPrint("Setting port...");
    TerminalPrint("Opening connection...");
    std::string error;
    // The limit of 3 matches the rows of ClientPlayerId; party slot 0 is the host's.
    NetServer = plat::NetHost(kGameAppId, port, 3, &error);
    if (!NetServer) {
      // A taken port is no reason to end the program: say so and stay idle.
      TerminalPrint("Connection failed: " + error);
      TerminalPrint("");
      return;
    }
    TerminalPrint("Connection open.");
    const uint16_t used = NetServer->LocalPort();
    TerminalPrint(AddressLine("0.0.0.0", used));
    TerminalPrint(std::to_string(used));
    Hosting = plat::kTrue;
    for (int i = 0; i < 4; ++i) NpcHealth[i] = 100;
  } else {
    ChunkReceived.fill(0);
    ClearMap();
    BuildAutomap(0, -1);
    NetSceneLoaded = 0;
    MapDownload = 0;
    HostSilence = 0;
    TerminalPrint("Setting message handler...");
    TerminalPrint("Setting port...");
    std::string name;
    uint16_t used = port;
    // The parts serve the check and the printed lines; NetJoin below gets the unsplit hostName and
    // the configured port.
    if (!plat::SplitHostPort(hostName, port, &name, &used)) {
      TerminalPrint("Unreadable address: " + hostName);
      TerminalPrint("");
      return;
    }
    TerminalPrint(AddressLine(name, used));
    TerminalPrint(std::to_string(used));
    NetClient = plat::NetJoin(kGameAppId, hostName, port, UserName);
    if (!NetClient) {
      TerminalPrint("Unreadable address: " + hostName);
      TerminalPrint("");
      return;
    }
    // Joined without Connected is the waiting state: ClientSteps counts HostSilence up from 0 and
    // gives up once it passes 1000.
    Connected = 0;
    Joined = plat::kTrue;
  }
  // Reached only once a transport stands; a failed start has returned above with the arsenal
  // untouched.
  ResetPlayerArsenal(plat::kTrue);
  TerminalPrint("");
}

// The first creation after a start is taken for the host's own player, recognised by HostPlayerId
// still being 0. Later ones take the lowest free row c, which is party slot c + 1.
void OnPlayerCreated(int32_t playerId, const std::string& announced) {
  if (HostPlayerId == 0) {
    HostPlayerId = playerId;
    PendingConsoleLine = "Server Player Created ID: " + std::to_string(playerId);
    PartyFirstName[0] = UserName;
    return;
  }
  int c = -1;
  for (int k = 0; k < 3 && c < 0; ++k)
    if (ClientPlayerId[k] == 0) c = k;
  if (c < 0) {
    PendingConsoleLine = "New Player Rejected";
    // No unseated peer stays connected: it would only wait for its time-out.
    if (NetServer) NetServer->Disconnect(static_cast<uint32_t>(playerId));
    return;
  }
  ClientName[c] = CleanPlayerName(announced, c);
  ClientPlayerId[c] = playerId;
  ServerSend(ClientName[c] + "(" + std::to_string(c) + ": " + std::to_string(playerId) + ") logged on.", NetChat, 0);
  ServerSend("i" + std::to_string(c), NetCommand, playerId);
  PartyFirstName[c + 1] = ClientName[c];
  ClientSilence[c] = 0;
}

void StopServer() {
  // Back to 0, so that the next session's first created player is again taken for the host's own.
  HostPlayerId = 0;
  Retire(NetServer);
  Hosting = 0;
}

void StopClient() {
  Retire(NetClient);
  Joined = 0;
}
