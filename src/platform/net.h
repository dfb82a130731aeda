// The message transport of network play: one host and its clients exchanging framed messages
// over TCP (or, in tests, through an in-process hub). Nothing runs on a thread of its own: the
// transport does its work only inside Poll(), which the game calls once per frame.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

// The 16 bytes that name an application (the game's sessions, the score server's).
using NetAppId = std::array<uint8_t, 16>;

constexpr uint16_t kNetVersion = 1;
constexpr size_t kNetMaxFrame = 4096;           // bytes of one message (kind byte included)
constexpr size_t kNetMaxName = 64;              // bytes of a player's name in the hello
constexpr size_t kNetUnguaranteedBacklog = 16 * 1024;   // unguaranteed sends wait above this
constexpr size_t kNetMaxBacklog = 256 * 1024;   // a peer that lets this much pile up is dropped
constexpr size_t kNetMaxWaitingMessages = 64;   // received, not yet drained, per peer
constexpr size_t kNetMaxWaitingBytes = 64 * 1024;
constexpr int kNetMaxBadFrames = 16;            // empty or too long frames before a peer is closed
constexpr int kNetMaxUnfinished = 4;            // connections still in their hello
constexpr uint32_t kNetHelloTimeoutMs = 5000;

// The host's answer to a hello.
enum class NetHelloStatus : uint8_t { Seated = 0, OtherApp = 1, OtherVersion = 2, Full = 3, Malformed = 4 };

struct NetEvent {
  enum class Kind {
    PlayerCreated,  // id, name: the host's own player first, then every seated client
    Refused,        // client: the host refused the hello (status says why); host: it turned a
                    // client away for a full session (status Full)
    Gone,           // host: a seated client's connection closed (id)
    Message,        // id: the sender, bytes: the message
    SessionLost,    // client: the connection to the host closed or never came up
  };
  Kind kind = Kind::Message;
  uint32_t id = 0;
  std::string name;
  NetHelloStatus status = NetHelloStatus::Seated;
  std::vector<uint8_t> bytes;
};

// Counters of a transport, for the network dump and the tests. They never wrap.
struct NetStats {
  uint64_t framesSent = 0, framesReceived = 0;
  uint64_t bytesSent = 0, bytesReceived = 0;
  uint64_t oversizeFrames = 0;        // received frames above kNetMaxFrame, skipped unread
  uint64_t emptyFrames = 0;           // received frames of length 0
  uint64_t closedForBadFrames = 0;    // peers closed after kNetMaxBadFrames of those
  uint64_t sendTooLong = 0;           // Send() of an empty or too long message: not sent
  uint64_t unguaranteedDropped = 0;   // unguaranteed sends dropped for a full queue
  uint64_t closedForBacklog = 0;      // peers closed for an outgoing queue above kNetMaxBacklog
  uint64_t sendsToNobody = 0;         // sends to an id that is not (or no longer) seated
  uint64_t refusedOtherApp = 0, refusedOtherVersion = 0, refusedFull = 0, refusedMalformed = 0;
  uint64_t helloTimeouts = 0;         // connections closed for an unfinished hello
  uint64_t helloOverLimit = 0;        // connections closed at once: too many unfinished
  uint64_t readsPaused = 0;           // times a peer's reading stopped for a full waiting queue
  uint64_t peersGone = 0;             // seated connections that closed
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Does the pending network work (accepts, reads, writes, time-outs) and queues its events.
  virtual void Poll() = 0;
  // Takes the oldest queued event; false when none waits.
  virtual bool NextEvent(NetEvent* event) = 0;
  // Queues one message (kind byte and payload, 1..kNetMaxFrame bytes) for a seated peer, or
  // for every seated client when `to` is 0 (never back to this machine). A client's only peer
  // is its host (any `to` reaches it). Unguaranteed messages are dropped while the peer's
  // outgoing queue holds kNetUnguaranteedBacklog bytes.
  virtual void Send(uint32_t to, std::span<const uint8_t> message, bool guaranteed) = 0;
  // Starts the writes of everything queued: a peer's messages of one frame leave in one write.
  virtual void Flush() = 0;
  // Host: closes one client's connection (no Gone event follows for it).
  virtual void Disconnect(uint32_t id) = 0;
  // Closes everything; never fails; later calls do nothing.
  virtual void Close() = 0;
  // The port this side listens on (host) or is connected from (client); 0 when none.
  virtual uint16_t LocalPort() const = 0;
  virtual NetStats Stats() const = 0;
};

// The port of the DREDMOOR_PORT setting, 4000 without it (or when it is not a port number).
uint16_t NetPortSetting();

// Starts hosting on all interfaces (only the address DREDMOOR_LISTEN names, when it is set) at
// `port` (0 takes a free one, see LocalPort()); the host's
// own player-created event is the first event. Null with a reason when the port is taken.
std::unique_ptr<NetTransport> NetHost(const NetAppId& app, uint16_t port, int maxClients,
                                      std::string* error = nullptr);
// Connects to `host` (a name or an address; ":port" or "[v6]:port" overrides `port`) and sends
// the hello with `name`. Resolving and connecting happen in later polls: failure arrives as a
// SessionLost event. Null only for an unreadable address text.
std::unique_ptr<NetTransport> NetJoin(const NetAppId& app, const std::string& host, uint16_t port,
                                      const std::string& name, std::string* error = nullptr);

// Splits "name", "name:port", "[v6]" or "[v6]:port"; false for a malformed text.
bool SplitHostPort(const std::string& text, uint16_t defaultPort, std::string* host, uint16_t* port);

// ---- The in-process hub of the tests ----------------------------------------------------------

// Transports that live in one process and meet through a hub: hosts listen on a number, clients
// join it; a message is delivered in the receiver's next Poll() (or later with a delay). The hub
// can drop unguaranteed messages by a seeded draw and keeps a record of every Send().
class FakeNetwork {
 public:
  struct SentRecord {
    uint16_t fromPort = 0;   // the sender's hub number (a host's listening number, a client's own)
    bool fromHost = false;
    uint32_t to = 0;
    bool guaranteed = false;
    std::vector<uint8_t> bytes;
  };
  FakeNetwork();
  ~FakeNetwork();
  FakeNetwork(const FakeNetwork&) = delete;
  FakeNetwork& operator=(const FakeNetwork&) = delete;

  std::unique_ptr<NetTransport> Host(const NetAppId& app, uint16_t port, int maxClients,
                                     std::string* error = nullptr);
  std::unique_ptr<NetTransport> Join(const NetAppId& app, const std::string& host, uint16_t port,
                                     const std::string& name, std::string* error = nullptr,
                                     uint16_t version = kNetVersion);

  // Unguaranteed messages are dropped with this chance (a draw of the hub's own generator).
  void SetDropChance(double chance, uint64_t seed = 1);
  // Every message waits this many of the receiver's polls before it is delivered.
  void SetDelay(int polls);
  // Closes a client's connection as a network failure would: its host sees Gone, it sees
  // SessionLost.
  void Cut(uint32_t clientId, uint16_t hostPort);
  std::vector<SentRecord>& Record();

  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Makes NetHost and NetJoin use the hub (null: real TCP again).
void UseFakeNetwork(FakeNetwork* hub);

}  // namespace plat
