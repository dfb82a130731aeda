// Session starts: the port setting, address texts, and the choice between TCP and the test hub.
#include "platform/net.h"

#include <cstdlib>

namespace plat {

std::unique_ptr<NetTransport> TcpHostStart(const NetAppId& app, uint16_t port, int maxClients, std::string* error);
std::unique_ptr<NetTransport> TcpJoinStart(const NetAppId& app, const std::string& host, uint16_t port,
                                           const std::string& name);

namespace {
// Not owned: the hub has to outlive its use here, and UseFakeNetwork(nullptr) has to come before
// it is destroyed.
FakeNetwork* g_fake = nullptr;

// Takes one to five digits, so v stays at 99999 or below before the range check; "65536" passes
// the length test and fails there. The port is written on success alone, which lets callers set a
// default first.
bool ParsePort(const std::string& s, uint16_t* port) {
  if (s.empty() || s.size() > 5) return false;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 65535) return false;
  *port = static_cast<uint16_t>(v);
  return true;
}
}  // namespace

uint16_t NetPortSetting() {
  const char* env = std::getenv("DREDMOOR_PORT");
  uint16_t port = 4000;
  if (env && ParsePort(env, &port)) return port;
  return 4000;
}

bool SplitHostPort(const std::string& text, uint16_t defaultPort, std::string* host, uint16_t* port) {
  *port = defaultPort;
  if (text.empty()) return false;
  if (text[0] == '[') {
    size_t close = text.find(']');
    // Position 1 means "[]", an address with nothing in it.
    if (close == std::string::npos || close == 1) return false;
    *host = text.substr(1, close - 1);
    std::string rest = text.substr(close + 1);
    if (rest.empty()) return true;
    // "[::1]:4100" leaves ":4100" here and gives port 4100; "[::1]4100" fails for the missing
    // colon.
    return rest[0] == ':' && ParsePort(rest.substr(1), port);
  }
  size_t colon = text.find(':');
  if (colon == std::string::npos) {
    *host = text;
    return true;
  }
  // A bare IPv6 address (more than one colon) carries no port.
  if (text.find(':', colon + 1) != std::string::npos) {
    *host = text;
    return true;
  }
  *host = text.substr(0, colon);
  // ":4000" fails for its empty host and "name:" for its empty port, which ParsePort rejects.
  return !host->empty() && ParsePort(text.substr(colon + 1), port);
}

void UseFakeNetwork(FakeNetwork* hub) { g_fake = hub; }

std::unique_ptr<NetTransport> NetHost(const NetAppId& app, uint16_t port, int maxClients, std::string* error) {
  if (g_fake) return g_fake->Host(app, port, maxClients, error);
  return TcpHostStart(app, port, maxClients, error);
}

std::unique_ptr<NetTransport> NetJoin(const NetAppId& app, const std::string& host, uint16_t port,
                                      const std::string& name, std::string* error) {
  if (g_fake) return g_fake->Join(app, host, port, name, error);
  std::string h;
  uint16_t p = port;
  // An address's own port ends up in p, so "name:4100" joined with port 4000 connects to 4100.
  if (!SplitHostPort(host, port, &h, &p)) {
    if (error) *error = "unreadable address: " + host;
    return nullptr;
  }
  return TcpJoinStart(app, h, p, name);
}

}  // namespace plat
