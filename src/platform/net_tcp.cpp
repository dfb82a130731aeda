// The TCP transport over standalone Asio. The I/O context runs only inside Poll() (poll, never
// run), so every handler runs on the frame loop's thread at the one moment the game expects.
#define ASIO_STANDALONE
#define ASIO_NO_DEPRECATED
#include <asio.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/net.h"
#include "platform/time.h"

namespace plat {

namespace {

using asio::ip::tcp;

constexpr uint8_t kMagic[4] = {'D', 'R', 'M', 'N'};
// 24 bytes: magic at 0, version at 4, application id at 6, name length at 22; the name follows
// from 24. The host's ParseHello() reads by these offsets.
constexpr size_t kHelloFixed = 4 + 2 + 16 + 2;  // magic, version, application id, name length
// 15 bytes: magic at 0, version at 4, status at 6, the client's id at 7, the host's id at 11.
constexpr size_t kReplySize = 4 + 2 + 1 + 4 + 4;

// Low byte first, whatever the machine's own order; GetU16() reads it back. 300 becomes 0x2c,
// 0x01.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// A peer goes from Hello to Seated, or to Closing while a refusal is still being written, and ends
// in Closed. Read and write handlers test for Closed, since closing a socket still lets its
// aborted handlers run.
enum class PeerState { Hello, Seated, Closing, Closed };

// Each handler holds a PeerPtr, so the socket and buffers stay alive until an operation in flight
// has ended, even after the peer has left the lists.
struct Peer {
  explicit Peer(asio::io_context& ctx) : socket(ctx) {}
  tcp::socket socket;
  PeerState state = PeerState::Hello;
  uint32_t id = 0;
  uint32_t helloStart = 0;
  std::vector<uint8_t> rx;       // received, not yet parsed
  // Index of the first byte of rx not yet used. Parse() moves it on and leaves the used bytes in
  // place for a while, which spares an erase per message.
  size_t rxPos = 0;
  std::array<uint8_t, 16384> buf{};
  bool reading = false;
  size_t skip = 0;               // bytes of a too long frame still to be skipped
  int badFrames = 0;
  std::vector<uint8_t> pending;  // queued frames
  // Asio reads straight from this until the write ends, so new frames go to `pending` and leave
  // this alone.
  std::vector<uint8_t> writing;  // the write in flight
  bool writeBusy = false;
  size_t waitingCount = 0, waitingBytes = 0;
  size_t Backlog() const { return pending.size() + writing.size(); }
};
using PeerPtr = std::shared_ptr<Peer>;

void NoDelay(tcp::socket& s) {
  asio::error_code ec;
  s.set_option(tcp::no_delay(true), ec);
}

// What host and client share: the context, the events, reading and writing frames.
class TcpBase : public NetTransport {
 public:
  ~TcpBase() override = default;

  bool NextEvent(NetEvent* e) override {
    if (events_.empty()) return false;
    *e = std::move(events_.front());
    events_.pop_front();
    if (e->kind == NetEvent::Kind::Message) {
      auto it = waitingOf_.find(e->id);
      if (it != waitingOf_.end()) {
        // The peer can be gone while its messages still wait in the queue; the weak pointer is
        // then empty and there is nothing to count down.
        if (auto p = it->second.lock()) {
          p->waitingCount -= 1;
          p->waitingBytes -= e->bytes.size();
        }
      }
    }
    return true;
  }
  NetStats Stats() const override { return stats_; }

 protected:
  void RunContext() {
    // A context that has run out of work stops, and poll() would then return without running a
    // handler.
    if (ctx_.stopped()) ctx_.restart();
    ctx_.poll();
  }

  // Queues one frame for a peer, with the outgoing queue's limits; false when the peer has to
  // be dropped for its backlog.
  bool QueueFrame(Peer& p, std::span<const uint8_t> m, bool guaranteed) {
    size_t backlog = p.Backlog();
    if (!guaranteed && backlog >= kNetUnguaranteedBacklog) {
      ++stats_.unguaranteedDropped;
      return true;
    }
    if (backlog + m.size() + 2 > kNetMaxBacklog) {
      ++stats_.closedForBacklog;
      return false;
    }
    // The prefix counts the message without itself: 300 bytes go out as 302. The cast loses
    // nothing because Send() has refused anything above 4096.
    PutU16(p.pending, static_cast<uint16_t>(m.size()));
    p.pending.insert(p.pending.end(), m.begin(), m.end());
    ++stats_.framesSent;
    stats_.bytesSent += m.size() + 2;
    return true;
  }

  void StartWrite(const PeerPtr& p) {
    // One write at a time: overlapping async_write calls on one socket could mix their bytes.
    // Frames queued meanwhile leave with the next StartWrite() after this one's handler, which
    // does not start another itself.
    if (p->writeBusy || p->pending.empty() || p->state == PeerState::Closed) return;
    p->writing.swap(p->pending);
    p->pending.clear();
    p->writeBusy = true;
    asio::async_write(p->socket, asio::buffer(p->writing), [this, p](const asio::error_code& ec, size_t) {
      p->writeBusy = false;
      p->writing.clear();
      if (p->state == PeerState::Closed) return;
      if (ec) {
        PeerFailed(p);
        return;
      }
      if (p->state == PeerState::Closing) {
        // What the refused peer sent beyond its hello is read away first: closing over unread
        // bytes would reset the connection and could take the answer with it.
        asio::error_code ignored;
        std::array<uint8_t, 4096> sink;
        p->socket.non_blocking(true, ignored);
        while (p->socket.available(ignored) > 0 && !ignored) p->socket.read_some(asio::buffer(sink), ignored);
        // Comes after the answer is written in full, so the client can read it before it sees the
        // end of the stream.
        p->socket.shutdown(tcp::socket::shutdown_send, ignored);
        CloseSocket(*p);
        p->state = PeerState::Closed;
      }
    });
  }

  void StartRead(const PeerPtr& p) {
    if (p->reading || p->state == PeerState::Closed || p->state == PeerState::Closing) return;
    // With no read started, further bytes stay with the system, and TCP in turn slows the sender.
    // ResumeReads() starts again.
    if (p->state == PeerState::Seated && Full(*p)) return;
    p->reading = true;
    p->socket.async_read_some(asio::buffer(p->buf), [this, p](const asio::error_code& ec, size_t n) {
      p->reading = false;
      if (p->state == PeerState::Closed || p->state == PeerState::Closing) return;
      if (ec) {
        PeerFailed(p);
        return;
      }
      if (p->rxPos > 0 && p->rxPos == p->rx.size()) {
        p->rx.clear();
        p->rxPos = 0;
      }
      p->rx.insert(p->rx.end(), p->buf.begin(), p->buf.begin() + n);
      Parse(p);
      if (p->state != PeerState::Closed && p->state != PeerState::Closing) StartRead(p);
    });
  }

  static bool Full(const Peer& p) {
    return p.waitingCount >= kNetMaxWaitingMessages || p.waitingBytes >= kNetMaxWaitingBytes;
  }

  // Turns the received bytes into events, as far as the waiting limit allows.
  void Parse(const PeerPtr& p) {
    while (p->state != PeerState::Closed && p->state != PeerState::Closing) {
      size_t avail = p->rx.size() - p->rxPos;
      if (p->state == PeerState::Hello) {
        // True can also mean refused; the loop condition then ends it. After a seating the loop
        // goes on, as frames may follow the hello in the same bytes.
        if (!ParseHello(p)) break;
        continue;
      }
      // A length of 5000 with 3000 body bytes here leaves 2000 to skip from later reads, so the
      // stream stays in step with the frame borders.
      if (p->skip > 0) {
        size_t n = std::min(p->skip, avail);
        p->skip -= n;
        p->rxPos += n;
        if (p->skip > 0) break;
        continue;
      }
      if (avail < 2) break;
      uint16_t len = GetU16(p->rx.data() + p->rxPos);
      if (len == 0 || len > kNetMaxFrame) {
        p->rxPos += 2;
        if (len == 0) ++stats_.emptyFrames;
        else ++stats_.oversizeFrames, p->skip = len;
        if (++p->badFrames >= kNetMaxBadFrames) {
          ++stats_.closedForBadFrames;
          PeerFailed(p);
          return;
        }
        continue;
      }
      if (avail < 2u + len) break;
      if (Full(*p) || p->waitingBytes + len > kNetMaxWaitingBytes) {
        ++stats_.readsPaused;
        break;
      }
      NetEvent e;
      e.kind = NetEvent::Kind::Message;
      e.id = p->id;
      e.bytes.assign(p->rx.begin() + p->rxPos + 2, p->rx.begin() + p->rxPos + 2 + len);
      p->rxPos += 2u + len;
      p->waitingCount += 1;
      p->waitingBytes += len;
      ++stats_.framesReceived;
      stats_.bytesReceived += 2u + len;
      waitingOf_[p->id] = p;
      events_.push_back(std::move(e));
    }
    if (p->rxPos > 65536) {
      p->rx.erase(p->rx.begin(), p->rx.begin() + p->rxPos);
      p->rxPos = 0;
    }
  }

  // Readers that stopped at the waiting limit go on once the game has drained the events.
  void ResumeReads(const PeerPtr& p) {
    if (p->state != PeerState::Seated || Full(*p)) return;
    // Parsing comes before reading, since whole frames may already lie in rx and no new bytes
    // might come to set off a read handler.
    Parse(p);
    StartRead(p);
  }

  // Closing cancels the operations in flight, and their handlers run later with an error. Callers
  // set the state to Closed as well, so those handlers stop at once.
  static void CloseSocket(Peer& p) {
    asio::error_code ec;
    p.socket.shutdown(tcp::socket::shutdown_both, ec);
    p.socket.close(ec);
  }

  // Returns true when it took the whole hello; false when more bytes are needed.
  virtual bool ParseHello(const PeerPtr& p) = 0;
  // Reached through read and write errors and too many bad frames. An implementation has to leave
  // the state at Closed, because the read handler would otherwise start another read after
  // Parse().
  virtual void PeerFailed(const PeerPtr& p) = 0;

  // In the base, so it is destroyed after the acceptor, resolver and peer lists of the derived
  // classes, which use it.
  asio::io_context ctx_;
  std::deque<NetEvent> events_;
  std::map<uint32_t, std::weak_ptr<Peer>> waitingOf_;
  NetStats stats_;
  bool closed_ = false;
};

class TcpHost : public TcpBase {
 public:
  TcpHost(const NetAppId& app, int maxClients) : app_(app), maxClients_(maxClients), acceptor_(ctx_) {}
  // Close() runs its last handlers while the members of this class still exist.
  ~TcpHost() override { Close(); }

  bool Open(uint16_t port, std::string* error) {
    asio::error_code ec;
    const char* only = std::getenv("DREDMOOR_LISTEN");
    if (only && *only) {
      // One address only (the tests keep to the loopback).
      const asio::ip::address a = asio::ip::make_address(only, ec);
      // `only` has to be a numeric address, as make_address() does not look up names; a bad one
      // ends in the error text below.
      if (!ec) acceptor_.open(a.is_v6() ? tcp::v6() : tcp::v4(), ec);
      if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
      if (!ec) acceptor_.bind(tcp::endpoint(a, port), ec);
    } else {
      // Every interface; a dual-stack socket takes IPv4 as well where the system has IPv6.
      acceptor_.open(tcp::v6(), ec);
      if (!ec) {
        acceptor_.set_option(asio::ip::v6_only(false), ec);
        acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
        acceptor_.bind(tcp::endpoint(tcp::v6(), port), ec);
      }
      // Also taken when the port is in use under IPv6, so the message then carries the result of
      // the IPv4 attempt.
      if (ec) {
        asio::error_code ignored;
        acceptor_.close(ignored);
        ec.clear();
        acceptor_.open(tcp::v4(), ec);
        if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor_.bind(tcp::endpoint(tcp::v4(), port), ec);
      }
    }
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      if (error) *error = "cannot listen on port " + std::to_string(port) + ": " + ec.message();
      return false;
    }
    NetEvent own;
    own.kind = NetEvent::Kind::PlayerCreated;
    own.id = ownId_;
    events_.push_back(own);
    Accept();
    return true;
  }

  void Poll() override {
    if (closed_) return;
    RunContext();
    uint32_t now = Tick();
    for (auto it = hellos_.begin(); it != hellos_.end();) {
      PeerPtr p = *it;
      // Handlers change a peer's state and leave it in this list; it is taken out here. A refused
      // peer lives on through its write handler until the answer is out.
      if (p->state != PeerState::Hello) {
        it = hellos_.erase(it);
        continue;
      }
      // The unsigned difference holds across a wrap of the counter: from 4294967000 to 704 gives
      // 1000.
      if (now - p->helloStart > kNetHelloTimeoutMs) {
        ++stats_.helloTimeouts;
        CloseSocket(*p);
        p->state = PeerState::Closed;
        it = hellos_.erase(it);
        continue;
      }
      ++it;
    }
    for (auto& [id, p] : seated_) ResumeReads(p);
    RunContext();
  }

  void Send(uint32_t to, std::span<const uint8_t> m, bool guaranteed) override {
    if (closed_) return;
    if (m.empty() || m.size() > kNetMaxFrame) {
      ++stats_.sendTooLong;
      return;
    }
    if (to != 0) {
      auto it = seated_.find(to);
      if (it == seated_.end()) {
        ++stats_.sendsToNobody;
        return;
      }
      if (!QueueFrame(*it->second, m, guaranteed)) Disconnect(to);
      return;
    }
    // Peers over the limit are gathered first, because Disconnect() erases from `seated_` and
    // would upset the loop over it.
    std::vector<uint32_t> drop;
    for (auto& [id, p] : seated_)
      if (!QueueFrame(*p, m, guaranteed)) drop.push_back(id);
    for (uint32_t id : drop) Disconnect(id);
  }

  void Flush() override {
    if (closed_) return;
    for (auto& [id, p] : seated_) StartWrite(p);
    RunContext();
  }

  void Disconnect(uint32_t id) override {
    auto it = seated_.find(id);
    if (it == seated_.end()) return;
    PeerPtr p = it->second;
    seated_.erase(it);
    CloseSocket(*p);
    p->state = PeerState::Closed;
  }

  void Close() override {
    if (closed_) return;
    // Set first, so that the aborted accept handler returns without starting another accept.
    closed_ = true;
    asio::error_code ec;
    acceptor_.close(ec);
    for (auto& [id, p] : seated_) {
      CloseSocket(*p);
      p->state = PeerState::Closed;
    }
    for (auto& p : hellos_) {
      CloseSocket(*p);
      p->state = PeerState::Closed;
    }
    seated_.clear();
    hellos_.clear();
    // Let the aborted handlers run now, so that nothing of this session stays in the context.
    RunContext();
  }

  uint16_t LocalPort() const override {
    if (closed_) return 0;
    asio::error_code ec;
    auto ep = acceptor_.local_endpoint(ec);
    return ec ? 0 : ep.port();
  }

 private:
  // One accept is pending at a time; its handler starts the next, after an error too, as long as
  // the acceptor is open.
  void Accept() {
    auto p = std::make_shared<Peer>(ctx_);
    acceptor_.async_accept(p->socket, [this, p](const asio::error_code& ec) {
      if (closed_) return;
      if (!ec) {
        int unfinished = 0;
        // Counts states and not entries, because seated and refused peers stay in the list until
        // the next sweep in Poll().
        for (auto& h : hellos_) unfinished += h->state == PeerState::Hello;
        if (unfinished >= kNetMaxUnfinished) {
          ++stats_.helloOverLimit;
          CloseSocket(*p);
          p->state = PeerState::Closed;
        } else {
          NoDelay(p->socket);
          p->helloStart = Tick();
          hellos_.push_back(p);
          StartRead(p);
        }
      }
      if (acceptor_.is_open()) Accept();
    });
  }

  void Refuse(const PeerPtr& p, NetHelloStatus status) {
    switch (status) {
      case NetHelloStatus::OtherApp: ++stats_.refusedOtherApp; break;
      case NetHelloStatus::OtherVersion: ++stats_.refusedOtherVersion; break;
      case NetHelloStatus::Full: {
        // The game says so on its console.
        ++stats_.refusedFull;
        NetEvent e;
        e.kind = NetEvent::Kind::Refused;
        e.status = status;
        events_.push_back(e);
        break;
      }
      default: ++stats_.refusedMalformed; break;
    }
    Reply(p, status, 0);
    // The write handler finds Closing when the answer is out and closes the socket; StartRead()
    // takes no more bytes meanwhile.
    p->state = PeerState::Closing;
  }

  void Reply(const PeerPtr& p, NetHelloStatus status, uint32_t id) {
    std::vector<uint8_t> r(kMagic, kMagic + 4);
    PutU16(r, kNetVersion);
    r.push_back(static_cast<uint8_t>(status));
    PutU32(r, id);
    PutU32(r, ownId_);
    // Goes out bare, without a length prefix, and is missing from the frame counters.
    p->pending.insert(p->pending.end(), r.begin(), r.end());
    StartWrite(p);
  }

  // Nothing is used up until the whole hello is here, so each call starts again at its first byte.
  bool ParseHello(const PeerPtr& p) override {
    size_t avail = p->rx.size() - p->rxPos;
    const uint8_t* h = p->rx.data() + p->rxPos;
    // Refuse as early as the bytes allow, so garbage never waits for more of itself.
    size_t magicBytes = std::min<size_t>(avail, 4);
    // Two bytes "DR" fit so far and wait for more; a wrong first byte is refused straight away.
    if (std::memcmp(h, kMagic, magicBytes) != 0) {
      Refuse(p, NetHelloStatus::Malformed);
      return true;
    }
    if (avail < kHelloFixed) return false;
    uint16_t version = GetU16(h + 4);
    NetAppId app;
    std::memcpy(app.data(), h + 6, 16);
    uint16_t nameLen = GetU16(h + 22);
    if (version != kNetVersion) {
      Refuse(p, NetHelloStatus::OtherVersion);
      return true;
    }
    if (app != app_) {
      Refuse(p, NetHelloStatus::OtherApp);
      return true;
    }
    if (nameLen > kNetMaxName) {
      Refuse(p, NetHelloStatus::Malformed);
      return true;
    }
    if (avail < kHelloFixed + nameLen) return false;
    std::string name(reinterpret_cast<const char*>(h + kHelloFixed), nameLen);
    // Bytes past the hello stay for Parse() as the first frames.
    p->rxPos += kHelloFixed + nameLen;
    if (static_cast<int>(seated_.size()) >= maxClients_) {
      Refuse(p, NetHelloStatus::Full);
      return true;
    }
    p->id = nextId_++;
    p->state = PeerState::Seated;
    seated_[p->id] = p;
    Reply(p, NetHelloStatus::Seated, p->id);
    NetEvent e;
    e.kind = NetEvent::Kind::PlayerCreated;
    e.id = p->id;
    e.name = std::move(name);
    events_.push_back(std::move(e));
    return true;
  }

  void PeerFailed(const PeerPtr& p) override {
    // Read before the state changes. A peer that fails in its hello leaves no event, because no
    // PlayerCreated went out for it.
    bool wasSeated = p->state == PeerState::Seated;
    CloseSocket(*p);
    p->state = PeerState::Closed;
    if (!wasSeated) return;
    auto it = seated_.find(p->id);
    if (it == seated_.end() || it->second != p) return;
    seated_.erase(it);
    ++stats_.peersGone;
    NetEvent e;
    e.kind = NetEvent::Kind::Gone;
    e.id = p->id;
    events_.push_back(e);
  }

  NetAppId app_;
  int maxClients_;
  tcp::acceptor acceptor_;
  uint32_t ownId_ = 1, nextId_ = 2;
  std::map<uint32_t, PeerPtr> seated_;
  std::vector<PeerPtr> hellos_;
};

class TcpClient : public TcpBase {
 public:
  TcpClient(const NetAppId& app, std::string name) : app_(app), name_(std::move(name)), resolver_(ctx_) {
    peer_ = std::make_shared<Peer>(ctx_);
  }
  ~TcpClient() override { Close(); }

  // Sets up a chain of resolve, connect and hello, each step started by the handler of the one
  // before. These handlers run inside RunContext(), so nothing is reported until a Poll().
  void Start(const std::string& host, uint16_t port) {
    auto p = peer_;
    resolver_.async_resolve(host, std::to_string(port), [this, p](const asio::error_code& ec,
                                                                  tcp::resolver::results_type results) {
      if (closed_ || p->state == PeerState::Closed) return;
      if (ec) {
        Lost();
        return;
      }
      asio::async_connect(p->socket, results, [this, p](const asio::error_code& ec2, const tcp::endpoint&) {
        if (closed_ || p->state == PeerState::Closed) return;
        if (ec2) {
          Lost();
          return;
        }
        NoDelay(p->socket);
        std::vector<uint8_t> hello(kMagic, kMagic + 4);
        PutU16(hello, kNetVersion);
        hello.insert(hello.end(), app_.begin(), app_.end());
        // Cut to 64 bytes, since the host answers a longer name with Malformed.
        std::string name = name_.substr(0, kNetMaxName);
        PutU16(hello, static_cast<uint16_t>(name.size()));
        hello.insert(hello.end(), name.begin(), name.end());
        p->pending.insert(p->pending.end(), hello.begin(), hello.end());
        StartWrite(p);
        StartRead(p);
      });
    });
  }

  void Poll() override {
    if (closed_) return;
    RunContext();
    ResumeReads(peer_);
    RunContext();
  }

  void Send(uint32_t, std::span<const uint8_t> m, bool guaranteed) override {
    if (closed_ || peer_->state != PeerState::Seated) {
      ++stats_.sendsToNobody;
      return;
    }
    if (m.empty() || m.size() > kNetMaxFrame) {
      ++stats_.sendTooLong;
      return;
    }
    if (!QueueFrame(*peer_, m, guaranteed)) Lost();
  }

  void Flush() override {
    if (closed_) return;
    // During the hello this does nothing; the connect handler has its own StartWrite().
    if (peer_->state == PeerState::Seated) StartWrite(peer_);
    RunContext();
  }

  void Disconnect(uint32_t) override {}

  void Close() override {
    if (closed_) return;
    // The caller ended the session itself, so no SessionLost is queued, and the aborted handlers
    // return at this flag or at the Closed state.
    closed_ = true;
    asio::error_code ec;
    resolver_.cancel();
    CloseSocket(*peer_);
    peer_->state = PeerState::Closed;
    RunContext();
  }

  uint16_t LocalPort() const override {
    if (closed_) return 0;
    asio::error_code ec;
    auto ep = peer_->socket.local_endpoint(ec);
    return ec ? 0 : ep.port();
  }

 private:
  void Lost() {
    // One SessionLost at most, and none after a Refused, which has set Closed as well.
    if (peer_->state == PeerState::Closed) return;
    CloseSocket(*peer_);
    peer_->state = PeerState::Closed;
    NetEvent e;
    e.kind = NetEvent::Kind::SessionLost;
    events_.push_back(e);
  }

  bool ParseHello(const PeerPtr& p) override {
    size_t avail = p->rx.size() - p->rxPos;
    if (avail < kReplySize) return false;
    const uint8_t* r = p->rx.data() + p->rxPos;
    // 4 is Malformed, the last status, so the cast below yields a known value.
    if (std::memcmp(r, kMagic, 4) != 0 || r[6] > 4) {
      Lost();
      return true;
    }
    auto status = static_cast<NetHelloStatus>(r[6]);
    p->rxPos += kReplySize;
    if (status != NetHelloStatus::Seated) {
      // Closes without Lost(): the event tells the reason instead of a plain SessionLost.
      CloseSocket(*p);
      p->state = PeerState::Closed;
      NetEvent e;
      e.kind = NetEvent::Kind::Refused;
      e.status = status;
      events_.push_back(e);
      return true;
    }
    p->id = GetU32(r + 11);  // the host's id: messages from it carry it as their sender
    p->state = PeerState::Seated;
    return true;
  }

  void PeerFailed(const PeerPtr&) override { Lost(); }

  NetAppId app_;
  std::string name_;
  tcp::resolver resolver_;
  PeerPtr peer_;
};

}  // namespace

std::unique_ptr<NetTransport> TcpHostStart(const NetAppId& app, uint16_t port, int maxClients, std::string* error) {
  auto h = std::make_unique<TcpHost>(app, maxClients);
  if (!h->Open(port, error)) return nullptr;
  return h;
}

std::unique_ptr<NetTransport> TcpJoinStart(const NetAppId& app, const std::string& host, uint16_t port,
                                           const std::string& name) {
  auto c = std::make_unique<TcpClient>(app, name);
  c->Start(host, port);
  return c;
}

}  // namespace plat
