// The text commands: a tag letter, on the client's side its slot, then fields split at "#".
#include <cctype>

#include "actors/combat.h"
#include "actors/state.h"
#include "net/net.h"
#include "net/state.h"
#include "play/loadout.h"
#include "play/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "shell/shell.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/numbers.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

// Fields count from 1 and the tag is the first, so in "g#10#20" field 2 is 10.
int16_t Field(const std::string& text, int n) { return LeadingNumber(GetField(text, static_cast<int16_t>(n), "#")); }

bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Object 72 on a cell: in the interior layer where a building stands, else outdoors; never over
// an object that is already there.
bool PlaceObject72(int x, int y) {
  // A cell has two object layers, and -1 marks an empty one. Just the layer that matches the cell
  // is tested, and a refusal leaves the map as it was.
  const int layer = CellBuilding(x, y) == 0 ? 0 : 1;
  if (CellObject(x, y, layer) != -1) return false;
  CellObject(x, y, layer) = 72;
  return true;
}

// The numbers of "g" and "h": cells of the hosted map only.
bool ReadCell(const std::string& text, int16_t* x, int16_t* y) {
  *x = Field(text, 2);
  *y = Field(text, 3);
  // Both outputs are written even when the answer is false, so callers must test it before using
  // them as indices.
  return Within(*x, 0, 127) && Within(*y, 0, 127);
}

// The cast keeps a negative char out of tolower, where it would be undefined. An index past the
// end gives 0, which matches no command.
char Tag(const std::string& text, size_t i) {
  return i < text.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) : 0;
}

}  // namespace

// The order must match the host's reading: looks and accessories are fields 2 to 8 and the
// download progress is field 9, as in "p1#3#2#5#0#0#0#0#50".
std::string LongProgressReport() {
  std::string s = "p" + std::to_string(OwnSlot);
  for (int v : {int(PlayerTorsoLook), int(PlayerLegsLook), int(PlayerHeadLook), int(PlayerAccessory[0]),
                int(PlayerAccessory[1]), int(PlayerAccessory[2]), int(PlayerAccessory[3]), int(MapDownload)})
    s += "#" + std::to_string(v);
  return s;
}

// Works in two halves: first the seat, the slot number, the tag and the index fields are checked,
// then the command is carried out. A message that fails a check is counted and changes nothing
// else, not even the sender's silence counter.
void ReceiveClientCommand(int32_t sender, const std::string& text) {
  if (text.size() < 2) {
    CountNetDrop(NetDrop::Tag);
    return;
  }
  // The seat is found by the connection, not by what the text claims. A free seat holds id 0, so a
  // sender of 0 must not be matched.
  int s = -1;
  for (int k = 0; k < 3 && s < 0; ++k)
    if (sender != 0 && ClientPlayerId[k] == sender) s = k;
  if (s < 0) {
    CountNetDrop(NetDrop::NotSeated);
    return;
  }
  const char tag = Tag(text, 0);
  // The number right behind the tag names the sender: its client slot, for "d" its player slot.
  // "g" carries none: its sender is the connection's.
  const std::string head = GetField(text, 1, "#");
  // The view points into head, which is why that string has a name and outlives the call. The tag
  // letter is skipped, except in an empty head, where a start of 1 would throw.
  const int16_t number = LeadingNumber(std::string_view(head).substr(head.empty() ? 0 : 1));
  // Client slots run from 0 and player slots from 1: "d2" and "s1#40" both come from client slot
  // 1.
  const int16_t c = tag == 'd' ? static_cast<int16_t>(number - 1) : tag == 'g' ? static_cast<int16_t>(s) : number;
  if (c != s) {
    CountNetDrop(NetDrop::WrongSlot);
    return;
  }
  switch (tag) {
    case 't': case 'g': case 'd': case 's': case 'p': case 'r': case 'k': case 'e': break;
    default:
      CountNetDrop(NetDrop::Tag);
      return;
  }
  // Fields with table indices are checked before anything changes.
  int16_t x = 0, y = 0, n = 0;
  if (tag == 'g' && !ReadCell(text, &x, &y)) {
    CountNetDrop(NetDrop::Range);
    return;
  }
  if (tag == 'k') {
    n = Field(text, 2);
    if (!Within(n, 0, 31)) {
      CountNetDrop(NetDrop::Range);
      return;
    }
  }
  std::array<int16_t, 7> looks{};
  if (tag == 'p') {
    for (int i = 0; i < 7; ++i) looks[i] = Field(text, i + 2);
    // torso, legs, head, then the four accessories
    if (!Within(looks[0], 0, 31) || !Within(looks[1], 0, 9) || !Within(looks[2], 0, 7) ||
        !Within(looks[3], 0, 44) || !Within(looks[4], 0, 44) || !Within(looks[5], 0, 44) || !Within(looks[6], 0, 44)) {
      CountNetDrop(NetDrop::Range);
      return;
    }
  }
  // Reached only by accepted commands, so a client that sends nothing but rejected ones still
  // counts as silent.
  ClientSilence[c] = 0;
  // The party tables keep entry 0 apart from the clients, so client slot 0 is party member 1.
  const int p = c + 1;
  switch (tag) {
    case 't':
      ServerSend(ClientName[c] + " dropped.", NetChat, 0);
      // Id 0 frees the seat. The connection is closed through sender, since the table no longer
      // holds its id.
      ClientPlayerId[c] = 0;
      PartyX[p] = PartyY[p] = 30;
      PartyState[p] = 0;
      PartyStateTimer[p] = 0;
      // A freed slot keeps no connection behind it.
      if (NetServer) NetServer->Disconnect(static_cast<uint32_t>(sender));
      break;
    case 'g':
      // The host places the object first and passes the cell on only if that worked, so a refused
      // placement is not sent out.
      if (!PlaceObject72(x, y)) {
        CountNetDrop(NetDrop::Occupied);
        break;
      }
      ServerSend("g#" + std::to_string(x) + "#" + std::to_string(y), NetCommand, 0);
      break;
    case 'd':
      BuildObituary(number);
      break;
    case 's':
    case 'p': {
      // Stays -1 when a long report carries no progress from 1 to 257, and then no map piece is
      // sent. Otherwise both report forms end in the same answer, so a long one can stand in for a
      // short one during the download.
      int16_t progress = -1;
      if (tag == 'p') {
        PartyTorsoLook[p] = looks[0];
        PartyLegsLook[p] = looks[1];
        PartyHeadLook[p] = looks[2];
        for (int a = 0; a < 4; ++a) PartyAccessory[p][a] = looks[3 + a];
        const int16_t f9 = Field(text, 9);
        if (f9 > 0 && f9 < 258) {
          progress = f9;
          ServerSend("l#" + PartyFirstName[0] + "#" + PartyFirstName[1] + "#" + PartyFirstName[2] + "#" +
                         PartyFirstName[3],
                     NetCommand, ClientPlayerId[c]);
        }
      } else {
        progress = Field(text, 2);
      }
      NpcHealth[p] = 100;
      if (progress >= 0) AnswerProgress(c, progress);
      break;
    }
    case 'r':
      ServerSend(ClientName[c] + " is ready.", NetChat, 0);
      break;
    case 'k':
      ServerSend(PartyFirstName[p] + " reached key point " + std::to_string(n), NetChat, 0);
      // The host marks the stage and advances the mission itself. Clients told by "k" just mark it
      // and redraw.
      StageReached[n] = plat::kTrue;
      AdvanceMissionStage(n, plat::kTrue);
      ServerSend("k#" + std::to_string(n), NetCommand, 0);
      DrawStageMarkers();
      break;
    // Has no effect beyond the silence reset above.
    case 'e':
      break;
  }
}

// Unlike the host's side, the silence counter is cleared before any check, so a dropped message
// also shows that the host is there.
void ReceiveHostCommand(const std::string& text) {
  HostSilence = 0;
  const char tag = Tag(text, 0);
  // On a score link just "x" and "y" are taken, and the return keeps game commands from reaching
  // the map.
  if (ScoreLink == plat::kTrue) {
    if (tag == 'x' || tag == 'y') ReceiveScoreCommand(text);
    else CountNetDrop(NetDrop::ScoreLink);
    return;
  }
  int16_t x = 0, y = 0;
  switch (tag) {
    case 'g':
      if (!ReadCell(text, &x, &y)) return CountNetDrop(NetDrop::Range);
      if (!PlaceObject72(x, y)) CountNetDrop(NetDrop::Occupied);
      break;
    case 'h':
      if (!ReadCell(text, &x, &y)) return CountNetDrop(NetDrop::Range);
      // Both layers are emptied, so it does not matter which one held the object.
      CellObject(x, y, 0) = -1;
      CellObject(x, y, 1) = -1;
      break;
    case 'i': {
      const int16_t slot = LeadingNumber(text.substr(1));
      if (!Within(slot, 0, 2)) return CountNetDrop(NetDrop::Range);
      OwnSlot = slot;
      PushConsoleLine("Client: " + std::to_string(OwnSlot));
      Connected = plat::kTrue;
      // The slot must be stored first, because these replies carry it and the host drops a number
      // that does not fit the connection. Progress 0 asks for the building table and rectangles.
      ClientSend("p" + std::to_string(OwnSlot), NetCommand);
      ClientSend("s" + std::to_string(OwnSlot) + "#0", NetCommand);
      MenuState = 12;
      PushConsoleLine("Connect successful: Press [enter] for menu.");
      PushConsoleLine("Use the [say] command to communicate.");
      ClearSkills();
      break;
    }
    case 'l':
      // Field 1 is the tag, so the four names are fields 2 to 5.
      for (int k = 0; k < 4; ++k) PartyFirstName[k] = GetField(text, static_cast<int16_t>(k + 2), "#");
      for (int k = 2; k < 4; ++k)
        if (PartyFirstName[k] == "#") PartyFirstName[k].clear();
      break;
    case 's':
      PushConsoleLine("Server Initialized Game.");
      PushConsoleLine("Downloading map...");
      // Progress 0 starts the download from its first piece.
      ClientSend("s" + std::to_string(OwnSlot) + "#0", NetCommand);
      MapDownload = 0;
      break;
    case 'b':
      // The host sends "b" right after the row for progress 20. Once that row is applied the
      // counter is 21 and the launch may go on, though the rest of the map is still to come.
      if (MapDownload <= 20) {
        PushConsoleLine("Server launched early.");
      } else if (DownloadedMapUsable()) {
        ScreenMode = ScreenModeGame;
        ResetPlayerArsenal(plat::kTrue);
        ClearSkills();
        plat::ScriptMark("netgame");
      }
      break;
    case 'k': {
      const int16_t n = Field(text, 2);
      if (!Within(n, 0, 31)) return CountNetDrop(NetDrop::Range);
      StageReached[n] = plat::kTrue;
      DrawStageMarkers();
      break;
    }
    case 'r':
      // The second letter picks the rally event, so the commands are "rb", "rf" and "rs".
      switch (Tag(text, 1)) {
        case 'b':
          PushConsoleLine("Rally at the next checkpoint to resupply!");
          RallyActive = plat::kTrue;
          break;
        case 'f':
          PushConsoleLine("Rally failed.");
          RallyActive = 0;
          break;
        case 's':
          RallyActive = 0;
          PushConsoleLine("Rally successful!");
          for (int i = 0; i < 6; ++i) FoundItemText[i] = "fat";
          GenerateLoot(0);
          HealthFlash = 59;
          PlayerHealth = 99;
          break;
        default:
          CountNetDrop(NetDrop::Tag);
          break;
      }
      break;
    default:
      CountNetDrop(NetDrop::Tag);
      break;
  }
}
