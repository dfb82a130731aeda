// The map download: the host answers each progress report of a client with the piece that
// belongs to it (the building tables, the mission setup, one map row), and the client applies
// the pieces and reports its new progress.
#include <algorithm>
#include <string>

#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/map.h"
#include "world/map_check.h"
#include "world/placement.h"
#include "world/state.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

void SendRecord(int32_t playerId, const std::vector<uint8_t>& message) {
  // Without a running server the message is dropped silently.
  if (NetServer) NetServer->Send(static_cast<uint32_t>(playerId), message, true);
}

void Report(const std::string& text) { ClientSend(text, NetCommand); }
std::string Slot() { return std::to_string(OwnSlot); }

// The grids hold 16-bit values; a layer's pair is selected by the cell's owner field.
int Layer(int16_t owner) { return owner != 0 ? 1 : 0; }

}  // namespace

// Sends the rows from the middle outwards, so the centre of the map arrives first: 2 gives row 63,
// 3 gives 62, 4 gives 64, and so on to 127 for row 0 and 128 for row 126. Steps 2 to 128 thus
// cover rows 0 to 126 once each.
int16_t DownloadRowOrder(int16_t n) {
  if (n % 2 == 0) return static_cast<int16_t>((n - 2) / 2 + 63);
  return static_cast<int16_t>(63 - (n - 1) / 2);
}

void TakeBuildingTable(BuildingTableRecord* r) {
  // The kind table can be shorter than the fixed wire record. Entries past its end go out as kind
  // 0 instead of being read out of bounds.
  const int lastKind = BuildingKind.Last();
  for (int n = 0; n < kWireBuildings; ++n) {
    BuildingTableEntry& e = r->buildings[static_cast<size_t>(n)];
    const BuildingNumber b(n);
    const AreaId a(n);
    e.doorX = BuildingDoorX[b];
    e.doorY = BuildingDoorY[b];
    e.kind = n <= lastKind ? BuildingKind[b] : int16_t{0};
    e.tintR = BuildingTintR[a];
    e.tintG = BuildingTintG[a];
    e.tintB = BuildingTintB[a];
    e.lockStage = BuildingLockStage[b];
  }
  r->netGame = NetGame == plat::kTrue;
}

void TakeBuildingRects(BuildingRectsRecord* r) {
  for (int n = 0; n < kWireBuildings; ++n) {
    const CellRect& c = BuildingRect[AreaId(n)];
    r->rects[static_cast<size_t>(n)] = RectWire{c.left, c.top, c.right, c.bottom};
  }
}

void TakeMapChunk(int16_t row, MapChunkRecord* r) {
  // The row travels as one byte, so it is clamped to what a byte can hold.
  const int y = std::clamp<int>(row, 0, 255);
  r->row = static_cast<uint8_t>(y);
  // 129 cells, one more than the 128 columns that the object commands accept.
  for (int x = 0; x <= 128; ++x) {
    MapChunkCell& c = r->cells[static_cast<size_t>(x)];
    c.building = CellBuilding(x, y);
    c.edgeY = EdgeBuildingY(x, y);
    c.edgeX = EdgeBuildingX(x, y);
    // One layer per cell is sent, chosen by its owner. Walls go by the owner of their own edge,
    // which can differ from the cell's.
    c.ground = Ground(x, y, Layer(c.building));
    c.wallY = WallY(x, y, Layer(c.edgeY));
    c.wallX = WallX(x, y, Layer(c.edgeX));
    c.object = CellObject(x, y, Layer(c.building));
    c.roof = Roof(x, y);
    c.entrance = Entrance(x, y);
    c.wallHeightY = WallHeightY(x, y);
    c.wallHeightX = WallHeightX(x, y);
  }
}

void SendBuildingTable(int32_t playerId) {
  auto r = std::make_unique<BuildingTableRecord>();
  TakeBuildingTable(r.get());
  SendRecord(playerId, EncodeBuildingTable(*r));
}

void SendBuildingRects(int32_t playerId) {
  auto r = std::make_unique<BuildingRectsRecord>();
  TakeBuildingRects(r.get());
  SendRecord(playerId, EncodeBuildingRects(*r));
}

void SendMapChunk(int16_t row, int32_t playerId) {
  MapChunkRecord r;
  TakeMapChunk(row, &r);
  SendRecord(playerId, EncodeMapChunk(r));
}

// The progress number is a request for the next piece: 0 for the building tables, 1 for the
// mission setup, 2 to 128 for one row each, and 129 to say that the map is complete. Higher
// numbers and bad slots get no answer.
void AnswerProgress(int16_t c, int16_t n) {
  if (c < 0 || c > 2 || n < 0) return;
  const int32_t id = ClientPlayerId[static_cast<size_t>(c)];
  if (n == 0) {
    SendBuildingTable(id);
    SendBuildingRects(id);
  } else if (n == 1) {
    SendMissionSetup(id);
  } else if (n <= 128) {
    SendMapChunk(DownloadRowOrder(n), id);
    // With the host already in the game, the client is launched after this row and receives the
    // others while playing.
    if (n == 20 && ScreenMode == ScreenModeGame) ServerSend("b", NetCommand, 0);
  } else if (n == 129) {
    ServerSend(PartyFirstName[static_cast<size_t>(c) + 1] + " received map.", NetChat, 0);
    // Two scripted machines meet here: the host's lines after the client's download count from it.
    plat::ScriptMark("netmap");
  }
}

// ---- The client -----------------------------------------------------------------------------

void RefuseMap(const std::string& problem) {
  PushConsoleLine("Map data refused: " + problem);
  // The map is cleared before the session ends, so no part of the refused data stays behind in the
  // menu.
  ClearMap();
  StopClient();
  MenuState = MenuMainLoggedOn;
  // A client never plays on a map it refused.
  if (ScreenMode == ScreenModeGame) ScreenMode = ScreenModeTerminal;
}

// More than a question: on a problem it reports the first one, clears the map and ends the
// session. Callers must not go on with the map after false.
bool DownloadedMapUsable() {
  const std::vector<std::string> problems = ValidateMap();
  if (problems.empty()) return true;
  RefuseMap(problems.front());
  return false;
}

namespace {

// Returns the first problem found, or an empty text when the record can be applied. The two checks
// below follow the same convention.
std::string BuildingTableProblem(const BuildingTableRecord& r) {
  for (int n = 0; n < kWireBuildings; ++n) {
    const BuildingTableEntry& e = r.buildings[static_cast<size_t>(n)];
    const std::string which = "building " + std::to_string(n);
    if (!In(e.kind, BuildingHouse, BuildingLocked)) return which + ": kind " + std::to_string(e.kind);
    if (!In(e.lockStage, -1, 31)) return which + ": lock stage " + std::to_string(e.lockStage);
  }
  return "";
}

std::string RectsProblem(const BuildingRectsRecord& r) {
  for (int n = 0; n < kWireBuildings; ++n) {
    const RectWire& w = r.rects[static_cast<size_t>(n)];
    if (w.left < 0 || w.top < 0 || w.right < 0 || w.bottom < 0)
      return "rectangle of area " + std::to_string(n) + " without an edge";
  }
  return "";
}

std::string ChunkProblem(const MapChunkRecord& r) {
  // Row 126 is the last one that the download order yields.
  if (r.row > 126) return "row " + std::to_string(r.row);
  for (int x = 0; x <= 128; ++x) {
    const MapChunkCell& c = r.cells[static_cast<size_t>(x)];
    const std::string at = " at (" + std::to_string(x) + "," + std::to_string(r.row) + ")";
    // Cell 0's y-edge byte carries the row number: its wall is not the host's and not checked.
    const int16_t wallY = x == 0 ? int16_t{0} : c.wallY;
    if (!In(c.ground, -1, 63) || !In(wallY, -1, 63) || !In(c.wallX, -1, 63) || !In(c.object, -1, 127) ||
        !In(c.roof, -1, 63))
      return "cell code out of range" + at;
    // A negative owner has to be caught here, because the layer choice would take it for a
    // building like any other nonzero value.
    if (c.building < 0 || c.edgeY < 0 || c.edgeX < 0) return "area id -1" + at;
    // Tested against the current length of the kind table as well as the fixed limit. The building
    // table, which sets that length, therefore has to arrive before the rows.
    if (c.entrance < 0 || c.entrance > BuildingKind.Last() || c.entrance > kLastBuildingNumber)
      return "entrance " + std::to_string(c.entrance) + " names no building" + at;
  }
  return "";
}

// A row or the rectangles reaching a client already in the game change the map it plays on (the
// rows after an early "b" do so by design): that map is checked again at once.
void RecheckMapWhilePlaying() {
  if (Joined == plat::kTrue && ScreenMode == ScreenModeGame) DownloadedMapUsable();
}

}  // namespace

// The whole record is checked before the reset, and the reset comes before the copy, so it cannot
// wipe what was just received.
void ReceiveBuildingTable(const BuildingTableRecord& r) {
  const std::string problem = BuildingTableProblem(r);
  if (!problem.empty()) return RefuseMap(problem);
  ResetGameState(0);
  ResetPlayerArsenal(0);
  // Takes the last index, not the count, and makes room for each building in the record.
  BuildingKind.ResizeTo(kWireBuildings - 1);
  for (int n = 0; n < kWireBuildings; ++n) {
    const BuildingTableEntry& e = r.buildings[static_cast<size_t>(n)];
    const BuildingNumber b(n);
    const AreaId a(n);
    BuildingDoorX[b] = e.doorX;
    BuildingDoorY[b] = e.doorY;
    BuildingKind[b] = e.kind;
    BuildingTintR[a] = e.tintR;
    BuildingTintG[a] = e.tintG;
    BuildingTintB[a] = e.tintB;
    BuildingLockStage[b] = e.lockStage;
  }
  NetGame = r.netGame ? plat::kTrue : int16_t{0};
  // Progress 1 asks the host for the mission setup.
  Report("s" + Slot() + "#1");
  MapDownload = 1;
}

// Sends no progress report: the rectangles come with the building table as the answer to the same
// request, and a second report would ask for a piece twice.
void ReceiveBuildingRects(const BuildingRectsRecord& r) {
  const std::string problem = RectsProblem(r);
  if (!problem.empty()) return RefuseMap(problem);
  for (int n = 0; n < kWireBuildings; ++n) {
    const RectWire& w = r.rects[static_cast<size_t>(n)];
    BuildingRect[AreaId(n)] = CellRect{w.left, w.top, w.right, w.bottom};
  }
  PushConsoleLine("Received Layer Data.");
  RecheckMapWhilePlaying();
}

// The row is checked as a whole, written to the map, then counted if it is new. The report of the
// new count is what makes the host send the next row.
void ReceiveMapChunk(const MapChunkRecord& r) {
  const std::string problem = ChunkProblem(r);
  if (!problem.empty()) return RefuseMap(problem);
  const int y = r.row;
  for (int x = 0; x <= 128; ++x) {
    const MapChunkCell& c = r.cells[static_cast<size_t>(x)];
    CellBuilding(x, y) = c.building;
    const int in = Layer(c.building);
    Ground(x, y, in) = c.ground;
    CellObject(x, y, in) = c.object;
    // Just one layer came over the wire, so the other is emptied to keep nothing from an earlier
    // map.
    Ground(x, y, 1 - in) = -1;
    CellObject(x, y, 1 - in) = -1;
    // The row number stands in cell 0's y-edge byte: that wall arrives as none.
    const int16_t wallY = x == 0 ? int16_t{-1} : c.wallY;
    EdgeBuildingY(x, y) = c.edgeY;
    WallY(x, y, Layer(c.edgeY)) = wallY;
    // The layer that was not sent still has to know whether a wall stands there: code 12 on an
    // owned edge gives 12 in layer 1 and 0 in layer 0, while no wall gives -1 in both.
    WallY(x, y, 1 - Layer(c.edgeY)) = wallY >= 0 ? int16_t{0} : int16_t{-1};
    EdgeBuildingX(x, y) = c.edgeX;
    WallX(x, y, Layer(c.edgeX)) = c.wallX;
    WallX(x, y, 1 - Layer(c.edgeX)) = c.wallX >= 0 ? int16_t{0} : int16_t{-1};
    Roof(x, y) = c.roof;
    Entrance(x, y) = c.entrance;
    WallHeightY(x, y) = c.wallHeightY;
    WallHeightX(x, y) = c.wallHeightX;
  }
  Ground(0, y, 1) = -1;
  // A repeated row is written again but neither counted nor reported, otherwise progress would run
  // ahead of the rows that really arrived.
  if (ChunkReceived[static_cast<size_t>(y)] == 0) {
    // Tested before the count goes up, so the client calls itself ready on the row that takes it
    // from 20 to 21.
    if (MapDownload == 20) Report("r" + Slot());
    ChunkReceived[static_cast<size_t>(y)] = plat::kTrue;
    MapDownload = plat::S16(MapDownload + 1);
    // At 50 and 100 the long report takes the place of the short one. It also carries the player's
    // looks, and the host answers its progress field in the same way.
    if (MapDownload % 50 == 0) {
      ClientSend(LongProgressReport(), NetCommand);
    } else {
      Report("s" + Slot() + "#" + std::to_string(MapDownload));
    }
    BuildAutomap(static_cast<int16_t>(y + 1), 0);
    // The automap's paint lets the window's events run; one of them may have ended the session.
    if (Joined != plat::kTrue) return;
  }
  if (MapDownload % 25 == 0) PushConsoleLine(std::to_string(MapDownload / 25 * 10 - 5) + "% completed.");
  // At 129 the map is complete and is checked whether or not play has begun. Before that, an
  // incomplete map is checked only if the client is already playing on it.
  if (MapDownload == 129) {
    if (DownloadedMapUsable()) plat::ScriptMark("netmap");
  } else {
    RecheckMapWhilePlaying();
  }
}
