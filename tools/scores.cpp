/*
 * Keeps a ranked score table and answers players' score lines over a network transport. A chat
 * message is unpacked by ReadText and parsed by ParseScore, ranked by Table::Add, and answered
 * with the text of ListFor packed by TextMessage. ParseScore also reads the saved lines back, so
 * the file and the wire share one entry format. Server::Step drives all this and must be called
 * repeatedly.
 */
#include "scores.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace scores {

const plat::NetAppId kScoreApp = {0xA0, 0xB8, 0x21, 0xDD, 0xBB, 0x2B, 0x40, 0x66,
                                  0x99, 0x1E, 0x90, 0xB1, 0xCE, 0xA6, 0x0B, 0xDD};

namespace {
constexpr size_t kMaxName = 24;
constexpr size_t kMaxEntries = 1000;
}  // namespace

// Inserts before the first strictly lower score: adding 70 to 90, 70, 70 gives rank 4. In a full
// table the last entry drops out, which may be the new one; its rank is still returned.
int Table::Add(const std::string& name, int64_t score) {
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.score < score; });
  const int rank = static_cast<int>(at - entries_.begin()) + 1;
  entries_.insert(at, Entry{name, score});
  if (entries_.size() > kMaxEntries) entries_.pop_back();
  return rank;
}

std::string Table::ListFor(int rank) const {
  std::string out = "y#" + std::to_string(rank);
  // Ten name and score pairs are written even for a short table, so the field count stays fixed as
  // long as names hold no "#".
  for (size_t i = 0; i < 10; ++i) {
    if (i < entries_.size()) out += "#" + entries_[i].name + "#" + std::to_string(entries_[i].score);
    else out += "##";
  }
  return out;
}

void Table::Load(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary, and a leftover carriage return would make ParseScore reject the
    // line as a non-digit.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name;
    int64_t score = 0;
    if (ParseScore(line, &name, &score)) Add(name, score);
  }
}

std::string Table::Save() const {
  std::string out;
  for (const Entry& e : entries_) out += e.name + "#" + std::to_string(e.score) + "\n";
  return out;
}

std::vector<uint8_t> TextMessage(uint8_t kind, const std::string& text) {
  // With the three header bytes the message is at most 4096 bytes; longer text is cut. A length of
  // 300 is stored as 44, 1.
  const size_t n = std::min<size_t>(text.size(), 4093);
  std::vector<uint8_t> m{kind, static_cast<uint8_t>(n & 255), static_cast<uint8_t>(n >> 8)};
  m.insert(m.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  return m;
}

bool ReadText(const std::vector<uint8_t>& message, uint8_t* kind, std::string* text) {
  if (message.size() < 3 || message[0] > 1) return false;
  const size_t n = message[1] | static_cast<size_t>(message[2]) << 8;
  if (message.size() != 3 + n) return false;
  *kind = message[0];
  text->assign(message.begin() + 3, message.end());
  return true;
}

bool ParseScore(const std::string& text, std::string* name, int64_t* score) {
  const size_t hash = text.rfind('#');
  // Splits at the last "#", so "A#b#-50" gives "Ab" and -50. At most 11 characters may follow it,
  // which keeps the sum far inside int64_t.
  if (hash == std::string::npos || hash + 1 >= text.size() || text.size() - hash > 12) return false;
  int64_t v = 0;
  size_t i = hash + 1;
  const bool negative = text[i] == '-';
  if (negative) ++i;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  std::string n;
  for (size_t k = 0; k < hash && n.size() < kMaxName; ++k) {
    const auto u = static_cast<unsigned char>(text[k]);
    if (u >= 32 && u != 127 && text[k] != '#') n.push_back(text[k]);
  }
  if (n.empty()) n = "?";
  *name = n;
  *score = negative ? -v : v;
  return true;
}

Server::Server(std::unique_ptr<plat::NetTransport> transport, std::string file)
    : t_(std::move(transport)), file_(std::move(file)) {
  if (!file_.empty()) {
    // A file that cannot be opened yields empty text, so the table starts empty.
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    table_.Load(ss.str());
  }
}

void Server::Step() {
  t_->Poll();
  plat::NetEvent e;
  while (t_->NextEvent(&e)) {
    if (e.kind == plat::NetEvent::Kind::PlayerCreated) {
      // The first created player is the server's own.
      if (!ownSeen_) {
        ownSeen_ = true;
        continue;
      }
      const std::vector<uint8_t> greeting = TextMessage(1, "x");
      t_->Send(e.id, greeting, true);
    } else if (e.kind == plat::NetEvent::Kind::Message) {
      uint8_t kind = 0;
      std::string text, name;
      int64_t score = 0;
      // Only a chat line that reads as a score counts, once per player; reports and player
      // states that a game client sends on its own are ignored.
      if (!ReadText(e.bytes, &kind, &text) || kind != 0 || !ParseScore(text, &name, &score)) continue;
      // The id stays listed until its Gone event, so further scores from that player get no
      // answer.
      if (std::find(answered_.begin(), answered_.end(), e.id) != answered_.end()) continue;
      answered_.push_back(e.id);
      const int rank = table_.Add(name, score);
      const std::vector<uint8_t> list = TextMessage(1, table_.ListFor(rank));
      t_->Send(e.id, list, true);
      if (!file_.empty()) {
        std::ofstream out(file_ + ".tmp", std::ios::binary | std::ios::trunc);
        out << table_.Save();
        // Closing first puts the buffered text into the temporary file before it takes the real
        // name.
        out.close();
        std::rename((file_ + ".tmp").c_str(), file_.c_str());
      }
    } else if (e.kind == plat::NetEvent::Kind::Gone) {
      answered_.erase(std::remove(answered_.begin(), answered_.end(), e.id), answered_.end());
    }
  }
  t_->Flush();
}

}  // namespace scores
