// Sending and receiving messages: the kind byte, the text kinds and the dispatch by role.
#include <algorithm>
#include <cctype>

#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "shell/shell.h"

namespace {

// Counts bytes of the finished line, the sender's prefix included.
constexpr size_t kMaxChatLine = 200;

// The client slot a sender's connection holds; -1 when it holds none.
int SlotOf(int32_t sender) {
  // Sender 0 is turned away before the search, since a slot whose ClientPlayerId is 0 would
  // otherwise match it.
  if (sender == 0) return -1;
  for (int c = 0; c < 3; ++c)
    if (ClientPlayerId[c] == sender) return c;
  return -1;
}

// Drops bytes below 32 and byte 127, and keeps those from 128 up: "a", tab, "b" becomes "ab".
std::string WithoutControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes from 128 up are negative and would fail the test against 32
    // without this cast.
    auto u = static_cast<unsigned char>(ch);
    if (u >= 32 && u != 127) out.push_back(ch);
  }
  return out;
}

}  // namespace

void CountNetDrop(NetDrop reason) {
  int32_t& n = NetDrops[static_cast<int>(reason)];
  // The sum is made in 64 bits, so a counter at its maximum does not overflow before plat::S32
  // brings it back to 32.
  n = plat::S32(static_cast<int64_t>(n) + 1);
}

void ServerSend(const std::string& text, uint8_t kind, int32_t playerId) {
  if (text.empty() || !NetServer) return;
  std::vector<uint8_t> m = EncodeText(kind, text);
  NetServer->Send(static_cast<uint32_t>(playerId), m, true);
  // Chat is echoed to this machine's console here, which is why RelayChat makes no ShowChat call
  // of its own.
  if (kind == NetChat) PushConsoleLine(text);
}

void ClientSend(const std::string& text, uint8_t kind) {
  if (text.empty() || !NetClient) return;
  std::vector<uint8_t> m = EncodeText(kind, text);
  NetClient->Send(0, m, true);
}

// For a sender named Ann, "hi" and ">Bob: hi" both go out as ">Ann: hi", while "Ann died." passes
// without a prefix. A line left empty by WithoutControls goes out as the bare prefix.
void RelayChat(int32_t sender, const std::string& received) {
  int c = SlotOf(sender);
  if (c < 0) {
    CountNetDrop(NetDrop::NotSeated);
    return;
  }
  // The prefix comes from the connection, never from the line: nobody speaks in another's name.
  std::string line = WithoutControls(received);
  const std::string& name = ClientName[c];
  const std::string prefix = ">" + name + ": ";
  // Controls are already gone, so none can stand in front of the '>'. Only the first ": " ends the
  // claimed name: ">a: b: c" keeps "b: c".
  if (!line.empty() && line[0] == '>') {
    size_t colon = line.find(": ");
    line = prefix + (colon == std::string::npos ? line.substr(1) : line.substr(colon + 2));
  } else if (line != name + " died.") {
    line = prefix + line;
  }
  if (line.size() > kMaxChatLine) line.resize(kMaxChatLine);
  ServerSend(line, NetChat, 0);
}

void ShowChat(const std::string& line) { PushConsoleLine(line); }

void ReceiveMessage(int32_t sender, std::span<const uint8_t> message) {
  // Reading the kind byte and taking subspan(1) both need at least one byte.
  if (message.empty()) {
    CountNetDrop(NetDrop::Size);
    return;
  }
  const uint8_t kind = message[0];
  const std::span<const uint8_t> payload = message.subspan(1);

  if (Hosting == plat::kTrue) {
    // On the host even a message that is refused below sets NetActivity; a client sets it only for
    // an accepted one.
    NetActivity = 1;
    if (kind == NetChat || kind == NetCommand) {
      std::string text;
      WireRefusal r = DecodeText(payload, &text);
      if (r != WireRefusal::None) {
        CountNetDrop(r == WireRefusal::Trailing ? NetDrop::Trailing : NetDrop::Malformed);
        return;
      }
      if (kind == NetChat) RelayChat(sender, text);
      else ReceiveClientCommand(sender, text);
    } else if (kind == NetPlayerState) {
      int c = SlotOf(sender);
      if (c < 0) {
        CountNetDrop(NetDrop::NotSeated);
        return;
      }
      PlayerStateRecord record;
      WireRefusal r = DecodePlayerState(payload, &record);
      if (r != WireRefusal::None) {
        CountNetDrop(r == WireRefusal::Size ? NetDrop::Size : NetDrop::Range);
        return;
      }
      // The record names its own slot, which must be the one the connection holds, so a client can
      // report only its own player. ReceivePlayerState relies on this check.
      if (record.slot != c) {
        CountNetDrop(NetDrop::WrongSlot);
        return;
      }
      ReceivePlayerState(static_cast<int16_t>(c), record);
    } else {
      CountNetDrop(NetDrop::Kind);
    }
    return;
  }

  // With neither role active the message is ignored and not counted as a drop.
  if (Joined != plat::kTrue) return;
  // The text kinds first: on the score link every kind but chat carries a text.
  if (kind == NetChat || kind == NetCommand || ScoreLink == plat::kTrue) {
    std::string text;
    WireRefusal r = DecodeText(payload, &text);
    if (r != WireRefusal::None) {
      CountNetDrop(r == WireRefusal::Trailing ? NetDrop::Trailing : NetDrop::Malformed);
      return;
    }
    if (ScoreLink == plat::kTrue && kind != NetChat) {
      // The tag is compared in lower case, so "X" and "x" both pass; an empty text gives 0 and is
      // dropped.
      char tag = text.empty() ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      if (tag != 'x' && tag != 'y') {
        CountNetDrop(NetDrop::ScoreLink);
        return;
      }
    }
    // Reached only after the decoding and the tag check, so a refused message leaves HostSilence
    // as it was.
    HostSilence = 0;
    NetActivity = 1;
    // ConnectScoreServer leaves Connected at 0; the first accepted message sets it.
    if (ScoreLink == plat::kTrue) Connected = plat::kTrue;
    if (kind == NetChat) ShowChat(text);
    else ReceiveHostCommand(text);
    return;
  }

  // The binary records of a game host: checked for their size here, for their fields by the
  // receivers.
  auto accept = [&](WireRefusal r) {
    // Whatever the decoder's reason, the drop is counted under Size.
    if (r != WireRefusal::None) {
      CountNetDrop(NetDrop::Size);
      return false;
    }
    HostSilence = 0;
    NetActivity = 1;
    return true;
  };
  switch (kind) {
    case NetMapChunk: {
      MapChunkRecord rec;
      if (accept(DecodeMapChunk(payload, &rec))) ReceiveMapChunk(rec);
      break;
    }
    case NetBuildingTable: {
      auto rec = std::make_unique<BuildingTableRecord>();
      if (accept(DecodeBuildingTable(payload, rec.get()))) ReceiveBuildingTable(*rec);
      break;
    }
    case NetMissionSetup: {
      auto rec = std::make_unique<MissionSetupRecord>();
      if (accept(DecodeMissionSetup(payload, rec.get()))) ReceiveMissionSetup(*rec);
      break;
    }
    case NetWorldState: {
      WorldStateRecord rec;
      if (accept(DecodeWorldState(payload, &rec))) ReceiveWorldState(rec);
      break;
    }
    case NetPlayerLooks: {
      PlayerLooksRecord rec;
      if (accept(DecodePlayerLooks(payload, &rec))) ReceivePlayerLooks(rec);
      break;
    }
    case NetBuildingRects: {
      auto rec = std::make_unique<BuildingRectsRecord>();
      if (accept(DecodeBuildingRects(payload, rec.get()))) ReceiveBuildingRects(*rec);
      break;
    }
    default:
      // NetPlayerState also ends here on a client, because only the host branch takes it.
      CountNetDrop(NetDrop::Kind);
      break;
  }
}
