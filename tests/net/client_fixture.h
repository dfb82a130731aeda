// This process as a client of a bare host on the hub, seated in client slot 0.
#pragma once
#include "fixture.h"

namespace net_test {

class SeatableClient : public NetSession {
 protected:
  // Joins the bare host, lets it seat this machine in slot 0; this machine's id there.
  uint32_t Seat(Peer& host) {
    StartNetGame(0, "localhost");
    Tick(2);
    const uint32_t me = host.events.back().id;
    host.Text(NetCommand, "i0", me);
    Tick();
    return me;
  }
};

}  // namespace net_test
