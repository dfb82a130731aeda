// The map download on the in-process hub: the host's answers to progress reports, the client's
// receivers and reports, and what a client refuses.
#include <map>

#include "client_fixture.h"
#include "world/generate.h"
#include "world/map_check.h"

namespace {

using net_test::NetSession;
using net_test::Peer;

// A hosted map of the multi list and the rows of its grids that travel.
struct MapCopy {
  std::vector<int16_t> building, ground0, ground1, object0, object1, wallX0, roof, entrance;
  static MapCopy Take() {
    MapCopy m;
    for (int y = 0; y < 127; ++y)
      for (int x = 0; x <= 128; ++x) {
        m.building.push_back(CellBuilding(x, y));
        m.ground0.push_back(Ground(x, y, 0));
        m.ground1.push_back(x == 0 ? int16_t{-1} : Ground(x, y, 1));
        m.object0.push_back(CellObject(x, y, 0));
        m.object1.push_back(CellObject(x, y, 1));
        m.wallX0.push_back(WallX(x, y, EdgeBuildingX(x, y) != 0 ? 1 : 0));
        m.roof.push_back(Roof(x, y));
        m.entrance.push_back(Entrance(x, y));
      }
    return m;
  }
  bool operator==(const MapCopy&) const = default;
};

class Download : public net_test::SeatableClient {
 protected:
  // Hosts mission 1 of the multi list with Bob seated in slot 0.
  Peer& HostWithBob() {
    const uint16_t port = Host();
    GenerateMap(1, -1, 0, 0, 0, 0);
    Peer& bob = Join("Bob", port);
    Tick(2);
    EXPECT_EQ(ClientPlayerId[0], 2);
    bob.got.clear();
    return bob;
  }
  // Bob's report n and the records it brought.
  std::vector<net_test::Got> Ask(Peer& bob, int n) {
    bob.got.clear();
    bob.Text(NetCommand, "s0#" + std::to_string(n));
    Tick();
    return bob.got;
  }
  static std::vector<uint8_t> Kinds(const std::vector<net_test::Got>& got) {
    std::vector<uint8_t> k;
    for (const auto& g : got) k.push_back(g.kind);
    return k;
  }
};

}  // namespace

TEST(DownloadOrder, RowsGoOutwardsFromTheStartRow) {
  struct Case { int16_t n, row; };
  for (Case c : {Case{2, 63}, {3, 62}, {4, 64}, {5, 61}, {127, 0}, {128, 126}})
    EXPECT_EQ(DownloadRowOrder(c.n), c.row) << c.n;
}

TEST_F(Download, TheHostAnswersEachReportWithItsPiece) {
  Peer& bob = HostWithBob();
  for (int twice = 0; twice < 2; ++twice)
    EXPECT_EQ(Kinds(Ask(bob, 0)), (std::vector<uint8_t>{NetBuildingTable, NetBuildingRects})) << "progress 0 each time";
  EXPECT_EQ(Kinds(Ask(bob, 1)), (std::vector<uint8_t>{NetMissionSetup}));
  auto row = Ask(bob, 3);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].kind, NetMapChunk);
  EXPECT_EQ(row[0].bytes[1 + 1], 62) << "the row number in payload byte 1";
  // Progress 20 starts the clients' games only while the host plays.
  ScreenMode = ScreenModeTerminal;
  EXPECT_FALSE(bob.HasText(NetCommand, "b"));
  Ask(bob, 20);
  EXPECT_FALSE(bob.HasText(NetCommand, "b"));
  ScreenMode = ScreenModeGame;
  Ask(bob, 20);
  EXPECT_TRUE(bob.HasText(NetCommand, "b"));
  ScreenMode = ScreenModeTerminal;
  for (int again = 0; again < 2; ++again) {
    Ask(bob, 129);
    EXPECT_TRUE(bob.HasText(NetChat, "Bob received map.")) << "announced per report";
  }
  EXPECT_TRUE(Ask(bob, 130).empty());
  EXPECT_TRUE(Ask(bob, -4).empty());
  // The long report asks only with a last field 1..257.
  for (const char* report : {"p0#1#2#3#0#0#0#0#0", "p0#1#2#3#0#0#0#0#", "p0#1#2#3#0#0#0#0#258"}) {
    bob.got.clear();
    bob.Text(NetCommand, report);
    Tick();
    EXPECT_EQ(bob.Count(NetMapChunk) + bob.Count(NetBuildingTable), 0) << report;
  }
}

TEST_F(Download, AClientDownloadsTheWholeMapInOrder) {
  // The host's side first: every piece the reports ask for, in their order.
  Peer& bob = HostWithBob();
  std::vector<std::vector<uint8_t>> pieces;
  for (int n = 0; n <= 128; ++n)
    for (const auto& g : Ask(bob, n))
      if (g.kind >= NetMapChunk && g.kind != NetPlayerLooks) pieces.push_back(g.bytes);
  ASSERT_EQ(pieces.size(), 130u);
  const MapCopy hosted = MapCopy::Take();
  const int16_t startX = StartX, startY = StartY, stages = StageCount;
  StopServer();
  peers.clear();
  ClearMap();

  // Then this machine joins a bare host that plays the pieces back.
  Peer& host = BareHost(4000);
  const uint32_t me = Seat(host);
  host.got.clear();
  ClearConsole();
  std::vector<std::string> reports;
  auto play = [&](const std::vector<uint8_t>& piece) {
    host.Raw(piece, me);
    NetCycle = 0;  // no periodic report among the answers
    Tick();
    for (const std::string& t : host.Texts(NetCommand)) reports.push_back(t);
    host.got.clear();
  };
  play(pieces[0]);
  EXPECT_EQ(MapDownload, 1);
  play(pieces[1]);
  EXPECT_TRUE(Console("Received Layer Data."));
  play(pieces[2]);
  EXPECT_EQ(MapDownload, 2);
  EXPECT_EQ(PlayerX, startX);
  EXPECT_EQ(PlayerY, startY);
  EXPECT_EQ(StageCount, stages);
  EXPECT_EQ(EpisodeEndTimer, 1);
  for (size_t i = 3; i < pieces.size(); ++i) {
    play(pieces[i]);
    if (MapDownload == 25) {
      // A row that arrives twice is written again, neither counted nor answered, but its
      // percentage line shows again.
      const size_t before = reports.size();
      ClearConsole();
      play(pieces[i]);
      EXPECT_EQ(MapDownload, 25);
      EXPECT_EQ(reports.size(), before);
      EXPECT_TRUE(Console("5% completed."));
    }
  }
  EXPECT_EQ(MapDownload, 129);
  ASSERT_EQ(reports.size(), 130u);
  EXPECT_EQ(reports[0], "s0#1");
  EXPECT_EQ(reports[1], "s0#2");
  EXPECT_EQ(reports[2], "s0#3");
  // The 19th row (progress 20 to 21) is announced by the ready report first.
  EXPECT_EQ(reports[19], "s0#20");
  EXPECT_EQ(reports[20], "r0");
  EXPECT_EQ(reports[21], "s0#21");
  EXPECT_EQ(reports[50].rfind("p0#", 0), 0u) << reports[50];
  EXPECT_EQ(reports[50].substr(reports[50].size() - 3), "#50");
  EXPECT_EQ(reports[100].substr(reports[100].size() - 4), "#100");
  EXPECT_EQ(reports.back(), "s0#129");
  const MapCopy got = MapCopy::Take();
  EXPECT_EQ(got.building, hosted.building);
  EXPECT_EQ(got.ground0, hosted.ground0);
  EXPECT_EQ(got.ground1, hosted.ground1);
  EXPECT_EQ(got.object0, hosted.object0);
  EXPECT_EQ(got.object1, hosted.object1);
  EXPECT_EQ(got.wallX0, hosted.wallX0);
  EXPECT_EQ(got.roof, hosted.roof);
  EXPECT_EQ(got.entrance, hosted.entrance);
  EXPECT_TRUE(ValidateMap().empty());
  EXPECT_EQ(ChunkReceived[127], 0) << "row 127 is never asked for";
  // The host's "s" restarts the reports but keeps the marks of rows already here.
  host.Text(NetCommand, "s", me);
  Tick();
  EXPECT_EQ(MapDownload, 0);
  EXPECT_EQ(ChunkReceived[63], plat::kTrue);
  EXPECT_TRUE(host.HasText(NetCommand, "s0#0"));
}

TEST_F(Download, RefusedRecordsLeaveNoMapToPlayOn) {
  Peer& host = BareHost(4000);
  struct Case {
    const char* what;
    std::vector<uint8_t> message;
  };
  BuildingTableRecord badKind;
  badKind.buildings[7].kind = 9;
  BuildingRectsRecord noEdge;
  noEdge.rects[3].right = -1;
  MapChunkRecord badRow;
  badRow.row = 127;
  MapChunkRecord badCell;
  badCell.row = 10;
  badCell.cells[5].object = 200;
  MapChunkRecord badDoor;
  badDoor.row = 10;
  badDoor.cells[6].entrance = 600;
  MissionSetupRecord badStyle;
  badStyle.stageCount = 3;
  badStyle.mapStyle = 7;
  MissionSetupRecord badCount;
  badCount.stageCount = 31;
  MissionSetupRecord badSite;
  badSite.stageCount = 3;
  badSite.sites[4].state = 1;
  std::vector<Case> cases = {
      {"building 7: kind 9", EncodeBuildingTable(badKind)},
      {"rectangle of area 3 without an edge", EncodeBuildingRects(noEdge)},
      {"row 127", EncodeMapChunk(badRow)},
      {"cell code out of range at (5,10)", EncodeMapChunk(badCell)},
      {"entrance 600 names no building at (6,10)", EncodeMapChunk(badDoor)},
      {"map style 7", EncodeMissionSetup(badStyle)},
      {"stage count 31", EncodeMissionSetup(badCount)},
      {"site 4: state 1", EncodeMissionSetup(badSite)},
  };
  for (const Case& c : cases) {
    PendingConsoleLine.clear();
    const uint32_t me = Seat(host);
    ScreenMode = ScreenModeGame;
    ClearConsole();
    host.Raw(c.message, me);
    Tick();
    EXPECT_TRUE(Console(std::string("Map data refused: ") + c.what)) << c.what;
    EXPECT_EQ(Joined, 0) << c.what;
    EXPECT_EQ(MenuState, MenuMainLoggedOn) << c.what;
    EXPECT_EQ(ScreenMode, ScreenModeTerminal) << c.what;
    EXPECT_EQ(CellBuilding(5, 10), 0) << c.what;
  }
}

TEST_F(Download, HostedMapsKeepTheirAreaIdsInOneByte) {
  // The row record carries area ids in one byte: above 254 they would fold into others.
  Host();
  int highest = 0;
  for (int seed = 1; seed <= 50; ++seed) {
    plat::SeedRnd(static_cast<uint64_t>(seed));
    GenerateMap(static_cast<int16_t>(1 + seed % 6), -1, 0, 0, 0, 0);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x <= 128; ++x) {
        highest = std::max<int>(highest, CellBuilding(x, y));
        highest = std::max<int>(highest, EdgeBuildingX(x, y));
        highest = std::max<int>(highest, EdgeBuildingY(x, y));
      }
  }
  EXPECT_LE(highest, 254);
}

TEST_F(Download, TheBeginOnABrokenMapIsRefused) {
  Peer& host = BareHost(4000);
  const uint32_t me = Seat(host);
  MapDownload = 30;
  CellBuilding(3, 3) = 0;
  Ground(3, 3, 1) = 5;  // a floor outside any building
  host.Text(NetCommand, "b", me);
  Tick();
  EXPECT_TRUE(Console("Map data refused: indoor floor outside any area at (3,3)"));
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(Joined, 0);
  EXPECT_EQ(Ground(3, 3, 1), -1) << "the map is cleared";
}

TEST_F(Download, RowsAndRectanglesReachingAPlayingClientAreCheckedAtOnce) {
  // The pieces of a hosted map, as the host takes them.
  Host();
  GenerateMap(1, -1, 0, 0, 0, 0);
  auto rects = std::make_unique<BuildingRectsRecord>();
  TakeBuildingRects(rects.get());
  std::vector<std::vector<uint8_t>> pieces;
  {
    auto table = std::make_unique<BuildingTableRecord>();
    auto setup = std::make_unique<MissionSetupRecord>();
    TakeBuildingTable(table.get());
    TakeMissionSetup(setup.get());
    pieces = {EncodeBuildingTable(*table), EncodeBuildingRects(*rects), EncodeMissionSetup(*setup)};
  }
  for (int n = 2; n <= 128; ++n) {
    MapChunkRecord row;
    TakeMapChunk(DownloadRowOrder(static_cast<int16_t>(n)), &row);
    pieces.push_back(EncodeMapChunk(row));
  }
  // A building in one of the last rows to come.
  int16_t late = 0;
  int area = 0;
  for (int n = 100; n <= 128 && area == 0; ++n) {
    late = DownloadRowOrder(static_cast<int16_t>(n));
    for (int x = 0; x <= 128 && area == 0; ++x)
      if (CellBuilding(x, late) >= 2) area = CellBuilding(x, late);
  }
  ASSERT_NE(area, 0);
  StopServer();
  peers.clear();
  ClearMap();

  // The client starts at "b" after the 25th piece, as a host in its game sends it at 20, and
  // plays while the rest arrives; then one more piece, made to break the map (or not).
  struct Case {
    const char* what;
    std::vector<uint8_t> spoiled;   // empty: the rows as they are
    size_t at;                      // sent before this piece (after the last one: the whole map)
    bool refused;
  };
  MapChunkRecord strayRow;
  TakeMapChunk(late, &strayRow);
  for (auto& c : strayRow.cells) c.building = 0;
  BuildingRectsRecord shrunk = *rects;
  shrunk.rects[static_cast<size_t>(area)].right = shrunk.rects[static_cast<size_t>(area)].left;
  MapChunkRecord foreign;
  TakeMapChunk(late, &foreign);
  foreign.cells[5].building = 300;  // an area without a rectangle
  const std::vector<Case> cases = {
      {"the rows after an early begin", {}, 0, false},
      {"a row again, now without its buildings", EncodeMapChunk(strayRow), 90, false},
      {"a row with a cell of an area without a rectangle", EncodeMapChunk(foreign), 90, true},
      {"rectangles that no longer hold their cells", EncodeBuildingRects(shrunk), pieces.size(), true},
  };
  for (const Case& c : cases) {
    Peer& host = BareHost(4000);
    const uint32_t me = Seat(host);
    ClearConsole();
    for (size_t i = 0; i <= pieces.size() && Joined == plat::kTrue; ++i) {
      if (i == c.at && !c.spoiled.empty()) host.Raw(c.spoiled, me);
      if (i < pieces.size()) host.Raw(pieces[i], me);
      if (i == 24) host.Text(NetCommand, "b", me);
      NetCycle = 0;
      Tick();
    }
    if (c.refused) {
      EXPECT_EQ(Joined, 0) << c.what;
      EXPECT_EQ(ScreenMode, ScreenModeTerminal) << c.what;
      EXPECT_EQ(MenuState, MenuMainLoggedOn) << c.what;
      bool said = false;
      for (const auto& l : ConsoleLines) said = said || l.rfind("Map data refused: ", 0) == 0;
      EXPECT_TRUE(said) << c.what;
    } else {
      EXPECT_EQ(Joined, plat::kTrue) << c.what;
      EXPECT_EQ(ScreenMode, ScreenModeGame) << c.what;
      EXPECT_EQ(MapDownload, 129) << c.what;
      EXPECT_TRUE(ValidateMap().empty()) << c.what;
    }
    StopClient();
    peers.clear();
    ClearMap();
    ScreenMode = ScreenModeTerminal;
  }
}
