// A score server for the tests, on the platform transport with the score server's application
// id: it greets, takes the score and answers a list, or misbehaves in one of the ways a server
// out there might.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "net/net.h"
#include "platform/net.h"

namespace net_test {

class ScoreServer {
 public:
  enum class Mode {
    Honest,        // "x", then the list after the score
    Silent,        // never says anything
    GreetOnly,     // "x" and nothing more
    ShortList,     // a list of two places
    ChatFirst,     // a chat line, then as Honest
    ListFirst,     // the list before the greeting, then as Honest
    GameCommands,  // a game host's commands around an honest exchange
    Binary,        // binary kinds around an honest exchange
    Drops,         // closes the link after the greeting
  };
  ScoreServer(plat::FakeNetwork& hub, Mode mode, uint16_t port = 4000)
      : t_(hub.Host(kScoreAppId, port, 3)), mode_(mode) {}

  std::string list = "y#3#Ann#9000#Bob#5000#Kim#1234#Cy#900#Dee#800#Eve#700#Fay#600#Gus#500#Hal#400#Ivy#300";
  std::vector<std::string> scores;   // the kind-0 lines received
  std::vector<std::string> others;   // every other message, as "kind:text"

  void Step() {
    t_->Poll();
    plat::NetEvent e;
    while (t_->NextEvent(&e)) {
      if (e.kind == plat::NetEvent::Kind::PlayerCreated) {
        if (!ownSeen_) {
          ownSeen_ = true;
          continue;
        }
        player_ = e.id;
        Greet();
      } else if (e.kind == plat::NetEvent::Kind::Message && !e.bytes.empty()) {
        std::string text;
        const bool isText = DecodeText(std::span<const uint8_t>(e.bytes).subspan(1), &text) == WireRefusal::None;
        if (e.bytes[0] == NetChat && isText) {
          scores.push_back(text);
          if (mode_ != Mode::GreetOnly && mode_ != Mode::Silent) Answer();
        } else {
          others.push_back(std::to_string(e.bytes[0]) + ":" + text);
        }
      }
    }
    t_->Flush();
  }

 private:
  void Send(uint8_t kind, const std::string& text) { t_->Send(player_, EncodeText(kind, text), true); }
  void Greet() {
    switch (mode_) {
      case Mode::Silent: return;
      case Mode::ChatFirst: Send(NetChat, "Welcome to the board."); break;
      case Mode::ListFirst: Send(NetCommand, list); break;
      case Mode::GameCommands:
        for (const char* c : {"b", "i1", "s", "g#5#5", "rs"}) Send(NetCommand, c);
        break;
      case Mode::Binary: {
        WorldStateRecord w;
        t_->Send(player_, EncodeWorldState(w), true);
        t_->Send(player_, std::vector<uint8_t>{2, 1, 2, 3}, true);
        break;
      }
      default: break;
    }
    Send(NetCommand, "x");
    if (mode_ == Mode::Drops) t_->Disconnect(player_);
  }
  void Answer() {
    if (mode_ == Mode::ShortList) {
      Send(NetCommand, "y#7#Ann#9000#Bob####Cy");
      return;
    }
    if (mode_ == Mode::GameCommands) Send(NetCommand, "g#6#6");
    Send(NetCommand, list);
    // A second list and a second greeting change nothing.
    Send(NetCommand, "y#1#Mal#1#Mal#1");
    Send(NetCommand, "x");
  }

  std::unique_ptr<plat::NetTransport> t_;
  Mode mode_;
  bool ownSeen_ = false;
  uint32_t player_ = 0;
};

}  // namespace net_test
