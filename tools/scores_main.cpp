// dredmoor-scores [FILE]: a score server on DREDMOOR_PORT (4000 without it) for trying the
// game's score link; the table lives in memory, or in FILE when one is given.
#include <cstdio>
#include <cstring>

#include "platform/net.h"
#include "platform/time.h"
#include "scores.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::fprintf(stderr, "usage: dredmoor-scores [FILE]\n");
    return 2;
  }
  std::string error;
  const uint16_t port = plat::NetPortSetting();
  auto transport = plat::NetHost(scores::kScoreApp, port, 64, &error);
  if (!transport) {
    std::fprintf(stderr, "dredmoor-scores: cannot listen on port %u: %s\n", port, error.c_str());
    return 1;
  }
  std::fprintf(stderr, "dredmoor-scores: listening on port %u\n", transport->LocalPort());
  scores::Server server(std::move(transport), argc == 2 ? argv[1] : "");
  for (;;) {
    server.Step();
    plat::SleepMs(10);
  }
}
