// A bare TCP connection for tests that speak the protocol by hand (or refuse to).
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net.h"

namespace net_test {

// Opens a blocking TCP connection to a port on the loopback and sends the caller's bytes exactly
// as given, so a test can send broken input as easily as valid input. Hello and Frame only build
// byte vectors; nothing goes out until Write. A failed connect, Close or Reset leaves the
// descriptor at -1, after which reads report the end and non-empty writes fail.
class RawSocket {
 public:
  explicit RawSocket(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
    int one = 1;
    if (fd_ >= 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~RawSocket() { Close(); }
  // A copy would close the same descriptor twice.
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool Open() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes with a reset instead of an orderly end.
  void Reset() {
    if (fd_ < 0) return;
    // Linger on with a zero timeout makes close discard unsent data and send a reset.
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    Close();
  }
  bool Write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
      // Blocks while the send buffer is full; MSG_NOSIGNAL turns a closed peer into an error
      // instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return done == bytes.size();
  }
  // Reads what is there (waiting up to `ms`); false once the peer has closed (or reset).
  bool ReadSome(std::vector<uint8_t>& into, int ms = 0) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // A timeout adds nothing and still counts as open.
    if (::poll(&p, 1, ms) <= 0) return true;
    uint8_t buf[65536];
    ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    into.insert(into.end(), buf, buf + n);
    return true;
  }

  static std::vector<uint8_t> Hello(const plat::NetAppId& app, const std::string& name, uint16_t version = 1) {
    std::vector<uint8_t> h = {'D', 'R', 'M', 'N', static_cast<uint8_t>(version & 0xff), static_cast<uint8_t>(version >> 8)};
    h.insert(h.end(), app.begin(), app.end());
    h.push_back(static_cast<uint8_t>(name.size() & 0xff));
    h.push_back(static_cast<uint8_t>(name.size() >> 8));
    h.insert(h.end(), name.begin(), name.end());
    return h;
  }
  static std::vector<uint8_t> Frame(const std::vector<uint8_t>& message) {
    // Length goes low byte first: 300 bytes give 0x2c, 0x01.
    std::vector<uint8_t> f = {static_cast<uint8_t>(message.size() & 0xff), static_cast<uint8_t>(message.size() >> 8)};
    f.insert(f.end(), message.begin(), message.end());
    return f;
  }

 private:
  int fd_ = -1;
};

}  // namespace net_test
