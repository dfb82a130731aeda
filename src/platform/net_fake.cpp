// The in-process hub: hosts and clients of one test process meet here, with the same events,
// limits and counters as over TCP, but delivered at the receiver's Poll().
#include <algorithm>
#include <cstring>
#include <random>

#include "platform/net.h"

namespace plat {

namespace {

struct FakeHost;
struct FakeClient;

// One inbox entry. `from` picks the order and limit group it belongs to, and `wait` is the number
// of the receiver's polls that still have to pass over it.
struct Item {
  uint32_t from = 0;
  NetEvent event;
  int wait = 0;
};

// What both sides share: the events, the waiting limits and the counters.
struct FakeEnd : NetTransport {
  FakeNetwork::Impl* hub = nullptr;
  std::deque<NetEvent> events;
  std::deque<Item> inbox;                  // sent to us, not yet polled
  // Deliver() adds to these and NextEvent() subtracts the same amounts, keyed by the event's id,
  // which HandOver() makes equal to the item's sender.
  std::map<uint32_t, size_t> waitingCount, waitingBytes;  // polled, not yet drained, per sender
  std::map<uint32_t, std::vector<std::vector<uint8_t>>> outgoing;  // sent, not yet flushed
  NetStats stats;
  bool closed = false;

  bool NextEvent(NetEvent* e) override {
    if (events.empty()) return false;
    *e = std::move(events.front());
    events.pop_front();
    if (e->kind == NetEvent::Kind::Message) {
      waitingCount[e->id] -= 1;
      waitingBytes[e->id] -= e->bytes.size();
    }
    return true;
  }
  // Moves what has waited long enough into the events, as far as each sender's limit allows.
  void Deliver() {
    std::deque<Item> kept;
    std::map<uint32_t, bool> blocked;
    while (!inbox.empty()) {
      Item item = std::move(inbox.front());
      inbox.pop_front();
      uint32_t from = item.from;
      bool isMessage = item.event.kind == NetEvent::Kind::Message;
      // Once one item of a sender is held, its later ones are held too, while other senders go on.
      // Waits still run down for held items: with a delay of 2 a message is passed over by two
      // Deliver() calls and arrives in the third.
      if (blocked[from] || item.wait > 0) {
        if (item.wait > 0) --item.wait;
        blocked[from] = true;  // keep the sender's order
        kept.push_back(std::move(item));
        continue;
      }
      // Only messages count against the limit. A Gone item takes no room, but it still stays
      // behind held messages of its sender.
      if (isMessage && (waitingCount[from] >= kNetMaxWaitingMessages ||
                        waitingBytes[from] + item.event.bytes.size() > kNetMaxWaitingBytes)) {
        ++stats.readsPaused;
        blocked[from] = true;
        kept.push_back(std::move(item));
        continue;
      }
      if (isMessage) {
        waitingCount[from] += 1;
        waitingBytes[from] += item.event.bytes.size();
        ++stats.framesReceived;
        // The 2 stands for the length prefix a TCP frame carries, which keeps the byte counters
        // comparable.
        stats.bytesReceived += item.event.bytes.size() + 2;
      }
      Arrived(std::move(item));
    }
    inbox = std::move(kept);
  }
  virtual void Arrived(Item item) { events.push_back(std::move(item.event)); }
  size_t Backlog(uint32_t to) const;
  NetStats Stats() const override { return stats; }
};

}  // namespace

struct FakeNetwork::Impl {
  // Both lists hold plain pointers to objects the callers own: a host leaves in Close(), a client
  // in its destructor.
  std::map<uint16_t, FakeHost*> hosts;
  std::vector<FakeClient*> clients;
  std::vector<SentRecord> record;
  std::mt19937_64 rng{1};
  double dropChance = 0;
  int delay = 0;
  uint16_t nextClientNumber = 50000;
  uint16_t nextFreePort = 40000;
};

namespace {

struct FakeClient;

struct FakeHost : FakeEnd {
  NetAppId app{};
  uint16_t port = 0;
  int maxClients = 3;
  // Id 0 stays free because Send() reads it as "every client"; ids count up and are not given
  // again after a client leaves.
  uint32_t ownId = 1, nextId = 2;
  std::map<uint32_t, FakeClient*> seated;
  std::vector<FakeClient*> hellos;

  ~FakeHost() override { Close(); }
  void Poll() override;
  void Send(uint32_t to, std::span<const uint8_t> message, bool guaranteed) override;
  void Flush() override;
  void Disconnect(uint32_t id) override;
  void Close() override;
  uint16_t LocalPort() const override { return closed ? 0 : port; }
  void ClientClosed(FakeClient* c, bool gone);
};

struct FakeClient : FakeEnd {
  NetAppId app{};
  uint16_t hostPort = 0, number = 0;
  uint16_t version = kNetVersion;
  std::string name;
  FakeHost* host = nullptr;  // while the connection stands
  uint32_t id = 0, hostId = 0;
  bool helloSent = false, seated = false;

  // Close() comes first so that the host lets go of its pointer to this client before the memory
  // goes.
  ~FakeClient() override {
    Close();
    if (!hub) return;
    auto& v = hub->clients;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  void Poll() override {
    if (closed) return;
    // The first poll stands for connecting. It puts the client among the host's hellos, and the
    // host's next Poll() answers, so a client is seated after its own poll and then one of the
    // host's.
    if (!helloSent) {
      helloSent = true;
      auto it = hub->hosts.find(hostPort);
      if (it == hub->hosts.end()) {
        Lost();
        return;
      }
      host = it->second;
      host->hellos.push_back(this);
    }
    Deliver();
  }
  void Send(uint32_t, std::span<const uint8_t> message, bool guaranteed) override;
  void Flush() override;
  void Disconnect(uint32_t) override {}
  void Close() override {
    if (closed) return;
    closed = true;
    if (host) host->ClientClosed(this, true);
    host = nullptr;
  }
  uint16_t LocalPort() const override { return closed ? 0 : number; }
  // The connection went away under us.
  void Lost() {
    // Lost() does not tell the host, so a caller has to take the client off the host's lists
    // itself. Events already queued stay readable ahead of SessionLost; undelivered inbox items
    // are discarded.
    if (closed) return;
    closed = true;
    host = nullptr;
    inbox.clear();
    NetEvent e;
    e.kind = NetEvent::Kind::SessionLost;
    events.push_back(e);
  }
};

size_t FakeEnd::Backlog(uint32_t to) const {
  size_t n = 0;
  auto it = outgoing.find(to);
  if (it != outgoing.end())
    for (auto& m : it->second) n += m.size() + 2;
  return n;
}

bool Droppable(FakeNetwork::Impl* hub) {
  if (hub->dropChance <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(hub->rng) < hub->dropChance;
}

// Queues one message from `self` towards peer `to`, with the limits of a real outgoing queue.
// Returns false when the peer has to be dropped for its backlog.
bool QueueOut(FakeEnd* self, uint32_t to, std::span<const uint8_t> message, bool guaranteed,
              size_t inFlight) {
  // What the receiver has not polled yet counts as still queued, so a receiver that stops polling
  // fills the sender's queue, as a stalled connection would.
  size_t backlog = self->Backlog(to) + inFlight;
  if (!guaranteed && backlog >= kNetUnguaranteedBacklog) {
    ++self->stats.unguaranteedDropped;
    return true;
  }
  // A guaranteed send reaches this with a long queue: 258048 waiting bytes plus a 4096 byte
  // message and its prefix make 262146, over the limit of 262144. Unguaranteed ones were turned
  // away far below it.
  if (backlog + message.size() + 2 > kNetMaxBacklog) {
    ++self->stats.closedForBacklog;
    return false;
  }
  // A message lost to the draw returns true because the connection stands; it does not count in
  // unguaranteedDropped.
  if (!guaranteed && Droppable(self->hub)) return true;
  self->outgoing[to].emplace_back(message.begin(), message.end());
  return true;
}

size_t InFlight(const FakeEnd* receiver, uint32_t from) {
  size_t n = 0;
  for (auto& item : receiver->inbox)
    if (item.from == from && item.event.kind == NetEvent::Kind::Message) n += item.event.bytes.size() + 2;
  return n;
}

void RecordSend(FakeNetwork::Impl* hub, uint16_t port, bool fromHost, uint32_t to, std::span<const uint8_t> m,
                bool guaranteed) {
  // The record is cut to its newest 50000 entries when it is full, so indexes into it shift in a
  // long test.
  if (hub->record.size() >= 100000) hub->record.erase(hub->record.begin(), hub->record.begin() + 50000);
  hub->record.push_back({port, fromHost, to, guaranteed, std::vector<uint8_t>(m.begin(), m.end())});
}

// A flushed message goes into the receiver's inbox, to be delivered at its polls.
void HandOver(FakeEnd& self, FakeEnd& to, uint32_t from, std::vector<uint8_t>&& m) {
  Item item;
  item.from = from;
  item.event.kind = NetEvent::Kind::Message;
  item.event.id = from;
  item.event.bytes = std::move(m);
  item.wait = self.hub->delay;
  // Sent frames are counted at the flush, so messages dropped in QueueOut() are absent from these
  // counters.
  ++self.stats.framesSent;
  self.stats.bytesSent += item.event.bytes.size() + 2;
  to.inbox.push_back(std::move(item));
}

void FakeHost::Poll() {
  if (closed) return;
  // Hellos: the same checks in the same order as the TCP host.
  auto pending = std::move(hellos);
  hellos.clear();
  for (FakeClient* c : pending) {
    NetHelloStatus status = NetHelloStatus::Seated;
    if (c->version != kNetVersion) status = NetHelloStatus::OtherVersion, ++stats.refusedOtherVersion;
    else if (c->app != app) status = NetHelloStatus::OtherApp, ++stats.refusedOtherApp;
    else if (c->name.size() > kNetMaxName) status = NetHelloStatus::Malformed, ++stats.refusedMalformed;
    else if (static_cast<int>(seated.size()) >= maxClients) status = NetHelloStatus::Full, ++stats.refusedFull;
    if (status == NetHelloStatus::Full) {
      NetEvent full;
      full.kind = NetEvent::Kind::Refused;
      full.status = status;
      events.push_back(full);
    }
    if (status != NetHelloStatus::Seated) {
      NetEvent e;
      e.kind = NetEvent::Kind::Refused;
      e.status = status;
      c->events.push_back(e);
      // Closed directly and not through Lost(), so the client reads Refused without a SessionLost
      // after it.
      c->closed = true;
      c->host = nullptr;
      continue;
    }
    c->id = nextId++;
    c->hostId = ownId;
    c->seated = true;
    seated[c->id] = c;
    NetEvent e;
    e.kind = NetEvent::Kind::PlayerCreated;
    e.id = c->id;
    e.name = c->name;
    events.push_back(e);
  }
  Deliver();
}

void FakeHost::Send(uint32_t to, std::span<const uint8_t> message, bool guaranteed) {
  if (closed) return;
  if (message.empty() || message.size() > kNetMaxFrame) {
    ++stats.sendTooLong;
    return;
  }
  RecordSend(hub, port, true, to, message, guaranteed);
  // A copy of the ids, because Disconnect() removes entries from `seated` inside the loop below.
  std::vector<uint32_t> targets;
  if (to == 0) {
    for (auto& [id, c] : seated) targets.push_back(id);
  } else if (seated.count(to)) {
    targets.push_back(to);
  } else {
    ++stats.sendsToNobody;
    return;
  }
  for (uint32_t id : targets)
    if (!QueueOut(this, id, message, guaranteed, InFlight(seated[id], ownId))) Disconnect(id);
}

void FakeHost::Flush() {
  if (closed) return;
  for (auto& [id, list] : outgoing) {
    auto it = seated.find(id);
    if (it == seated.end()) continue;
    for (auto& m : list) HandOver(*this, *it->second, ownId, std::move(m));
  }
  outgoing.clear();
}

void FakeHost::Disconnect(uint32_t id) {
  auto it = seated.find(id);
  if (it == seated.end()) return;
  FakeClient* c = it->second;
  // Off the list before Lost(), and with no Gone item queued: the host asked for this itself.
  // Messages the client flushed earlier stay in the inbox and are still delivered.
  seated.erase(it);
  outgoing.erase(id);
  c->Lost();
}

void FakeHost::ClientClosed(FakeClient* c, bool gone) {
  auto hello = std::find(hellos.begin(), hellos.end(), c);
  if (hello != hellos.end()) hellos.erase(hello);
  auto it = seated.find(c->id);
  // A client not yet seated has id 0 and leaves through `hellos` alone, without a Gone.
  if (c->seated && it != seated.end() && it->second == c) {
    seated.erase(it);
    outgoing.erase(c->id);
    // What the client sent before it closed still arrives first.
    if (gone) {
      Item item;
      item.from = c->id;
      item.event.kind = NetEvent::Kind::Gone;
      item.event.id = c->id;
      // Gone has no wait of its own, but Deliver() keeps it behind delayed or blocked messages
      // from the same id.
      inbox.push_back(std::move(item));
      ++stats.peersGone;
    }
  }
}

void FakeHost::Close() {
  if (closed) return;
  closed = true;
  auto all = seated;
  seated.clear();
  for (auto& [id, c] : all) c->Lost();
  for (FakeClient* c : hellos) c->Lost();
  hellos.clear();
  if (!hub) return;
  auto it = hub->hosts.find(port);
  if (it != hub->hosts.end() && it->second == this) hub->hosts.erase(it);
}

void FakeClient::Send(uint32_t, std::span<const uint8_t> message, bool guaranteed) {
  if (closed || !seated || !host) {
    ++stats.sendsToNobody;
    return;
  }
  if (message.empty() || message.size() > kNetMaxFrame) {
    ++stats.sendTooLong;
    return;
  }
  RecordSend(hub, number, false, hostId, message, guaranteed);
  // Being over the limit ends the session on both sides: the host finds Gone after the messages it
  // already has, and this side queues SessionLost.
  if (!QueueOut(this, hostId, message, guaranteed, InFlight(host, id))) {
    FakeHost* h = host;
    closed = true;
    host = nullptr;
    h->ClientClosed(this, true);
    NetEvent e;
    e.kind = NetEvent::Kind::SessionLost;
    events.push_back(e);
  }
}

void FakeClient::Flush() {
  if (closed || !host) return;
  for (auto& [to, list] : outgoing)
    for (auto& m : list) HandOver(*this, *host, id, std::move(m));
  outgoing.clear();
}

}  // namespace

FakeNetwork::FakeNetwork() : impl(std::make_unique<Impl>()) {}

FakeNetwork::~FakeNetwork() {
  // Transports that outlive the hub lose it: they are closed and forget it.
  auto hosts = impl->hosts;
  // Hosts close first, which also loses their clients; the copy is needed because Close() erases
  // from impl->hosts.
  for (auto& [port, h] : hosts) {
    h->Close();
    h->hub = nullptr;
  }
  for (FakeClient* c : impl->clients) {
    c->Lost();
    // Without this the client's destructor would search the list of a hub that no longer exists.
    c->hub = nullptr;
  }
}

std::unique_ptr<NetTransport> FakeNetwork::Host(const NetAppId& app, uint16_t port, int maxClients,
                                                std::string* error) {
  // With 40000 already taken by a host, the first request for 0 gets 40001 and the next search
  // starts at 40002.
  if (port == 0) {
    while (impl->hosts.count(impl->nextFreePort)) ++impl->nextFreePort;
    port = impl->nextFreePort++;
  }
  if (impl->hosts.count(port)) {
    if (error) *error = "port " + std::to_string(port) + " is in use";
    return nullptr;
  }
  auto h = std::make_unique<FakeHost>();
  h->hub = impl.get();
  h->app = app;
  h->port = port;
  h->maxClients = maxClients;
  NetEvent own;
  own.kind = NetEvent::Kind::PlayerCreated;
  own.id = h->ownId;
  h->events.push_back(own);
  impl->hosts[port] = h.get();
  return h;
}

// The host name is only checked for form: the port number alone picks the host, and whether one
// listens there is found out at the client's first Poll().
std::unique_ptr<NetTransport> FakeNetwork::Join(const NetAppId& app, const std::string& host, uint16_t port,
                                                const std::string& name, std::string* error, uint16_t version) {
  std::string hostName;
  uint16_t p = port;
  if (!SplitHostPort(host, port, &hostName, &p)) {
    if (error) *error = "unreadable address: " + host;
    return nullptr;
  }
  auto c = std::make_unique<FakeClient>();
  c->hub = impl.get();
  c->app = app;
  c->hostPort = p;
  c->number = impl->nextClientNumber++;
  c->name = name;
  c->version = version;
  impl->clients.push_back(c.get());
  return c;
}

void FakeNetwork::SetDropChance(double chance, uint64_t seed) {
  impl->dropChance = chance;
  // Seeding again on each call makes a run repeatable: the same seed and the same sends drop the
  // same messages.
  impl->rng.seed(seed);
}

// Applies to messages flushed from now on; those already in an inbox keep their wait.
void FakeNetwork::SetDelay(int polls) { impl->delay = std::max(0, polls); }

void FakeNetwork::Cut(uint32_t clientId, uint16_t hostPort) {
  auto it = impl->hosts.find(hostPort);
  if (it == impl->hosts.end()) return;
  auto c = it->second->seated.find(clientId);
  if (c == it->second->seated.end()) return;
  FakeClient* client = c->second;
  it->second->ClientClosed(client, true);
  client->Lost();
}

std::vector<FakeNetwork::SentRecord>& FakeNetwork::Record() { return impl->record; }

}  // namespace plat
