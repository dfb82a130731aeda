// The score server for development and tests: greets every player with "x", takes one
// "name#score" line from each and answers the rank and the top ten. Built on the platform's
// transport only, so it shares nothing with the game but the wire form.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net.h"

namespace scores {

// The score server's application id, {A0B821DD-BB2B-4066-991E-90B1CEA60BDD}.
extern const plat::NetAppId kScoreApp;

struct Entry {
  std::string name;
  int64_t score = 0;
};

// The ranked table, highest first; equal scores keep the order they came in.
class Table {
 public:
  // Adds an entry and gives its rank (1 the best).
  int Add(const std::string& name, int64_t score);
  const std::vector<Entry>& Entries() const { return entries_; }
  // "y#rank#n1#s1...#n10#s10", empty places empty.
  std::string ListFor(int rank) const;
  // One entry a line, "name#score"; a line that does not read as one is skipped.
  void Load(const std::string& text);
  std::string Save() const;

 private:
  std::vector<Entry> entries_;
};

// A text message of the game's wire form: the kind byte, then the text packed as a u16
// little-endian byte count and its bytes.
std::vector<uint8_t> TextMessage(uint8_t kind, const std::string& text);
// The text of a kind-0 or kind-1 message that carries one packed string exactly; false otherwise.
bool ReadText(const std::vector<uint8_t>& message, uint8_t* kind, std::string* text);
// "name#score" as a player sends it: the name without "#" and control characters (at most 24),
// the score a decimal; false for anything else.
bool ParseScore(const std::string& text, std::string* name, int64_t* score);

// Serves on the transport until `stop` is set (or forever when null); the table is written to
// `file` after every change when one is given.
class Server {
 public:
  Server(std::unique_ptr<plat::NetTransport> transport, std::string file);
  // One round of work: polls, answers, flushes.
  void Step();
  const Table& table() const { return table_; }

 private:
  std::unique_ptr<plat::NetTransport> t_;
  std::string file_;
  Table table_;
  std::vector<uint32_t> answered_;
  bool ownSeen_ = false;
};

}  // namespace scores
