/*
 * Saves and loads a sector's map and an account's additions as flat streams of items, both opening
 * with the same house records. Loading takes two steps: a Read function fills a private record and
 * checks it, then an Apply function copies that record into the live tables. The map check borrows
 * the live tables for a moment and puts them back. The order of the items is the format, so a
 * writer and its reader must change together. Additions belong after the map, because they replace
 * its houses and collapse buildings in it.
 */
#include "terminal/mapfiles.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/map_check.h"
#include "world/placement.h"
#include "world/state.h"

// ---- Shared pieces ---------------------------------------------------------------------------

void ReportWriteFailure(const std::string& reason) {
  if (!reason.empty()) PushConsoleLine(reason);
  PushConsoleLine("Write failed -- disk may be write protected.");
}

void ReportUnusableFile(const std::string& gamePath, const std::string& reason) {
  // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
  // kept. "\saves\MAP32.DMD" becomes "MAP32.DMD".
  std::string name = gamePath.substr(gamePath.find_last_of('\\') + 1);
  PushConsoleLine("Save file " + name + " is unusable: " + reason);
}

// Legs and torso frames are look * 7 + pose on pages of 8 rows; head frames look * 3 + pose;
// each accessory page holds four ids.
bool ValidLegsLook(int v) { return v >= 0 && v < kLegsPages * 8 / 7; }
// Look v needs the frames v * 7 to v * 7 + 6, and the division drops a last look that would not
// fit. Three pages would hold 24 frames and so the looks 0 to 2; look 3 would need frames up to
// 27.
bool ValidTorsoLook(int v) { return v >= 0 && v < kTorsoPages * 8 / 7; }
// The page count comes from the type of HeadSheets, so the limit follows when that array grows.
// Two pages would give 16 frames and the looks 0 to 4.
bool ValidHeadLook(int v) {
  return v >= 0 && v < static_cast<int>(std::tuple_size<decltype(HeadSheets)>::value) * 8 / 3;
}
// The upper bound is inclusive, unlike the looks above: two pages would accept 0 to 8, one value
// more than their eight places.
bool ValidAccessory(int v) { return v >= 0 && v <= kAccessoryPages * 4; }

// Slot and sector are joined without a separator: slot 3 and sector 2 give MAP32.DMD. Names stay
// distinct as long as slots have one digit.
std::string MapGamePath(int slot, int sector) {
  return "\\saves\\MAP" + std::to_string(slot) + std::to_string(sector) + ".DMD";
}
std::string AdditionsGamePath(int slot) { return "\\saves\\ADD" + std::to_string(slot) + ".DMD"; }

namespace {

// LoadMap opens no file for this sector; ApplySectorMap generates it.
constexpr int kKeySector = 5;

// ---- House records ---------------------------------------------------------------------------

struct HouseRec {
  // The fields stand in file order, with reserveB before reserveA. WriteHouses and ReadHouses
  // spell that order out themselves, so moving a field here does not change the file.
  int16_t building = 0, faction = 0, priceHardware = 0, priceChemicals = 0, priceElectronics = 0,
          priceFood = 0, strength = 0, reserveB = 0, reserveA = 0;
  int16_t head = 0;
  std::array<int16_t, 4> acc{};
  int16_t legs = 0, torso = 0;
  std::string name;
};
using HouseTable = std::array<HouseRec, kHouses>;

// Each house takes two lines and 17 items: nine numbers, then head, four accessories, legs, torso
// and name. Nothing in the file labels an item, so ReadHouses must ask for them in exactly this
// order.
void WriteHouses(ItemWriter& w) {
  for (size_t h = 0; h < kHouses; ++h) {
    w.Int(HouseBuilding[h]).Int(HouseFaction[h]).Int(HousePriceHardware[h]).Int(HousePriceChemicals[h]);
    w.Int(HousePriceElectronics[h]).Int(HousePriceFood[h]).Int(HouseStrength[h]).Int(HouseReserveB[h]);
    w.Int(HouseReserveA[h]).EndLine();
    w.Int(LeaderHeadLook[h]);
    for (int16_t a : LeaderAccessory[h]) w.Int(a);
    w.Int(LeaderLegsLook[h]).Int(LeaderTorsoLook[h]).Str(HouseName[h]).EndLine();
  }
}

// `why` must be empty on entry, because the checks below take any text in it as a refusal. Nothing
// live is touched here.
bool ReadHouses(ItemReader& r, HouseTable& t, std::string& why) {
  for (HouseRec& h : t) {
    r.Int16(h.building), r.Int16(h.faction), r.Int16(h.priceHardware), r.Int16(h.priceChemicals);
    r.Int16(h.priceElectronics), r.Int16(h.priceFood), r.Int16(h.strength), r.Int16(h.reserveB);
    r.Int16(h.reserveA), r.Int16(h.head);
    for (int16_t& a : h.acc) r.Int16(a);
    r.Int16(h.legs), r.Int16(h.torso), r.Str(h.name);
  }
  // One test after the loop covers all houses, which relies on the reader remembering an earlier
  // failure. The values are not looked at before it.
  if (!r.ok()) {
    why = r.error();
    return false;
  }
  for (size_t i = 0; i < t.size(); ++i) {
    const HouseRec& h = t[i];
    const std::string house = "house " + std::to_string(i) + ": ";
    // 0 passes, and so do 2 to kMaxBuildings - 1; 1 and negative numbers are refused. The chain
    // stops at a house's first problem, and the first bad house ends the check.
    if (h.building != 0 && (h.building < 2 || h.building >= kMaxBuildings))
      why = house + "building " + std::to_string(h.building);
    else if (h.faction < FactionRebels || h.faction > FactionSwat)
      why = house + "faction " + std::to_string(h.faction);
    else if (!ValidHeadLook(h.head) || !ValidLegsLook(h.legs) || !ValidTorsoLook(h.torso) ||
             !std::all_of(h.acc.begin(), h.acc.end(), ValidAccessory))
      why = house + "leader's look";
    if (!why.empty()) return false;
  }
  return true;
}

// Copies without checking, so the table must have passed ReadHouses. Both Apply functions come
// through here, and the later one decides the houses.
void InstallHouses(const HouseTable& t) {
  for (size_t i = 0; i < kHouses; ++i) {
    const HouseRec& h = t[i];
    HouseBuilding[i] = h.building;
    HouseFaction[i] = h.faction;
    HousePriceHardware[i] = h.priceHardware;
    HousePriceChemicals[i] = h.priceChemicals;
    HousePriceElectronics[i] = h.priceElectronics;
    HousePriceFood[i] = h.priceFood;
    HouseStrength[i] = h.strength;
    HouseReserveB[i] = h.reserveB;
    HouseReserveA[i] = h.reserveA;
    LeaderHeadLook[i] = h.head;
    LeaderAccessory[i] = h.acc;
    LeaderLegsLook[i] = h.legs;
    LeaderTorsoLook[i] = h.torso;
    HouseName[i] = h.name;
  }
}

// ---- Map tables --------------------------------------------------------------------------------

// Everything a map file holds of the world's tables, in the tables' own form: the record read
// from a file, and the copy of the live tables kept while a record is checked.
struct MapTables {
  MapLayerGrid<int16_t> building, edgeY, edgeX, roof, roofHeight, wallHeightY, wallHeightX, entrance;
  MapTwoLayerGrid<int16_t> ground, wallY, wallX, object;
  std::array<CellRect, kMaxBuildings> rect{};
  std::array<float, kMaxBuildings> tintR{}, tintG{}, tintB{};
  // Install hands this vector to BuildingKind as it is, length included, so ReadSectorMap sizes it
  // to kMaxBuildings before filling it.
  std::vector<int16_t> kind;
  // Five entries, of which the file holds the first four.
  std::array<int16_t, 5> exits{};

  // Capture and Install must name the same tables. One that Install writes but Capture misses
  // would keep the values of a checked file in the live map, even when that file is refused.
  void Capture() {
    building = CellBuilding, edgeY = EdgeBuildingY, edgeX = EdgeBuildingX, roof = Roof;
    roofHeight = RoofHeight, wallHeightY = WallHeightY, wallHeightX = WallHeightX, entrance = Entrance;
    ground = Ground, wallY = WallY, wallX = WallX, object = CellObject;
    rect = BuildingRect.v, tintR = BuildingTintR.v, tintG = BuildingTintG.v, tintB = BuildingTintB.v;
    kind = BuildingKind.v;
    std::copy(std::begin(ExitBuildings), std::end(ExitBuildings), exits.begin());
  }
  void Install() const {
    CellBuilding = building, EdgeBuildingY = edgeY, EdgeBuildingX = edgeX, Roof = roof;
    RoofHeight = roofHeight, WallHeightY = wallHeightY, WallHeightX = wallHeightX, Entrance = entrance;
    Ground = ground, WallY = wallY, WallX = wallX, CellObject = object;
    BuildingRect.v = rect, BuildingTintR.v = tintR, BuildingTintG.v = tintG, BuildingTintB.v = tintB;
    BuildingKind.v = kind;
    std::copy(exits.begin(), exits.end(), std::begin(ExitBuildings));
  }
};

bool InGrid(int v) { return v >= 0 && v < kMapSize; }

}  // namespace

// The map file does not hold the door tables: each building's main door is the entrance cell
// the generators chose last, on its east side before its south, west and north sides.
void RebuildDoors() {
  // A building without an entrance cell keeps 0, 0 as its door.
  BuildingDoorX.v.fill(0);
  BuildingDoorY.v.fill(0);
  // Holds the best side found so far for each building. Starting at -1 lets an entrance on none of
  // the four sides (side 0) still serve as the door until a better one turns up.
  std::array<int, kMaxBuildings> rank{};
  rank.fill(-1);
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) {
      const int n = Entrance(x, y);
      // Skips cells without an entrance and numbers that have no building, before the value is
      // used as an index.
      if (n <= 0 || n > kLastBuildingNumber) continue;
      const CellRect& r = BuildingRect[AreaOf(BuildingNumber(n))];
      const bool alongX = x >= r.left && x <= r.right;
      const bool alongY = y >= r.top && y <= r.bottom;
      int side = 0;
      // East and south entrances lie on the rectangle's own right and bottom cells, west and north
      // ones a cell outside it. For left 10, top 20, right 15, bottom 25, the cell 15,22 ranks 4,
      // 12,25 ranks 3, 9,22 ranks 2 and 12,19 ranks 1. The corner 15,25 counts as east, since that
      // test comes first.
      if (x == r.right && alongY) side = 4;
      else if (y == r.bottom && alongX) side = 3;
      else if (x == r.left - 1 && alongY) side = 2;
      else if (y == r.top - 1 && alongX) side = 1;
      // Strictly greater, so of several entrances on the same side the first one scanned stays:
      // the lowest x, then the lowest y.
      if (side > rank[static_cast<size_t>(n)]) {
        rank[static_cast<size_t>(n)] = side;
        BuildingDoorX.v[static_cast<size_t>(n)] = static_cast<int16_t>(x);
        BuildingDoorY.v[static_cast<size_t>(n)] = static_cast<int16_t>(y);
      }
    }
}

struct SectorMapData {
  HouseTable houses;
  int16_t rebelHqX = 0, rebelHqY = 0, swatHqX = 0, swatHqY = 0;
  std::array<int16_t, 4> zombieX{}, zombieY{}, infectionX{}, infectionY{};
  MapTables tables;
};
struct AdditionsData {
  HouseTable houses;
  std::array<int16_t, kBombedSlots> bombed{};
  std::array<int16_t, kInventorySlots> inventory{};
};
// The header only declares the record types, so deleting them has to happen here, where they are
// complete and their destructors are known.
void SectorMapDataDeleter::operator()(SectorMapData* d) const { delete d; }
void AdditionsDataDeleter::operator()(AdditionsData* d) const { delete d; }

// ---- Sector map file ---------------------------------------------------------------------------

bool SaveSectorMap(int16_t sector, const std::function<void(int)>& beforeColumn) {
  ItemWriter w;
  WriteHouses(w);
  w.Int(RebelHqX).Int(RebelHqY).Int(SwatHqX).Int(SwatHqY).EndLine();
  // The fifth exit is not written; ReadSectorMap fills it from the live table.
  for (size_t i = 0; i < 4; ++i)
    w.Int(ZombieSourceX[i]).Int(ZombieSourceY[i]).Int(InfectionSourceX[i]).Int(InfectionSourceY[i])
        .Int(ExitBuildings[i]).EndLine();
  for (int x = 0; x < kMapSize; ++x) {
    // An empty std::function throws when called, hence the test.
    if (beforeColumn) beforeColumn(x);
    for (int y = 0; y < kMapSize; ++y) {
      // Sixteen numbers per cell, nine on the first line and seven on the second. Walls and edge
      // buildings go Y before X, but the wall heights go X before Y; ReadSectorMap follows the
      // same order.
      w.Int(CellBuilding(x, y)).Int(Ground(x, y, 0)).Int(Ground(x, y, 1)).Int(CellObject(x, y, 0));
      w.Int(CellObject(x, y, 1)).Int(WallY(x, y, 0)).Int(WallY(x, y, 1)).Int(WallX(x, y, 0));
      w.Int(WallX(x, y, 1)).EndLine();
      w.Int(Roof(x, y)).Int(WallHeightX(x, y)).Int(WallHeightY(x, y)).Int(Entrance(x, y));
      w.Int(RoofHeight(x, y)).Int(EdgeBuildingY(x, y)).Int(EdgeBuildingX(x, y)).EndLine();
    }
  }
  for (int n = 0; n < kMaxBuildings; ++n) {
    const AreaId a(n);
    const CellRect& r = BuildingRect[a];
    // BuildingKind may end before kMaxBuildings. The numbers past its end are written as 0, so the
    // file has a fixed count of building lines.
    const int16_t kind = n <= BuildingKind.Last() ? BuildingKind[BuildingNumber(n)] : int16_t{0};
    w.Float(BuildingTintR[a]).Float(BuildingTintG[a]).Float(BuildingTintB[a]).Int(kind);
    w.Int(plat::S16(r.left)).Int(plat::S16(r.top)).Int(plat::S16(r.right)).Int(plat::S16(r.bottom)).EndLine();
  }
  std::string error;
  if (!w.SaveTo(plat::ResolvePath(MapGamePath(AccountSlot, sector)), &error)) {
    ReportWriteFailure(error);
    return false;
  }
  return true;
}

// Both the sector map and the additions file open with the house records: opens the file and
// reads them, or reports the file unusable.
std::optional<ItemReader> OpenHouseFile(const std::string& gamePath, HouseTable& houses, std::string& why) {
  auto reader = ItemReader::Open(plat::ResolvePath(gamePath), &why);
  // The reader is tested before it is dereferenced. Either failure is reported here, so callers
  // just return. On success the reader stands right after the last house, ready for the rest of
  // the file.
  if (!reader || !ReadHouses(*reader, houses, why)) {
    ReportUnusableFile(gamePath, why);
    return std::nullopt;
  }
  return reader;
}

SectorMapPtr ReadSectorMap(int16_t sector) {
  const std::string gamePath = MapGamePath(AccountSlot, sector);
  std::string why;
  // The sector becomes the map's style.
  if (sector < MapStyleSurface || sector > MapStyleM) {
    ReportUnusableFile(gamePath, "sector " + std::to_string(sector));
    return nullptr;
  }
  SectorMapPtr d(new SectorMapData);
  auto reader = OpenHouseFile(gamePath, d->houses, why);
  if (!reader) return nullptr;
  ItemReader& r = *reader;
  r.Int16(d->rebelHqX), r.Int16(d->rebelHqY), r.Int16(d->swatHqX), r.Int16(d->swatHqY);
  MapTables& t = d->tables;
  for (size_t i = 0; i < 4; ++i) {
    r.Int16(d->zombieX[i]), r.Int16(d->zombieY[i]), r.Int16(d->infectionX[i]), r.Int16(d->infectionY[i]);
    r.Int16(t.exits[i]);
  }
  // Takes the live value, so that installing the record leaves this exit as it was.
  t.exits[4] = ExitBuildings[4];
  // The reader is asked once per column, so a short file ends the loop at the next column instead
  // of running through the whole grid.
  for (int x = 0; x < kMapSize && r.ok(); ++x)
    for (int y = 0; y < kMapSize; ++y) {
      r.Int16(t.building(x, y)), r.Int16(t.ground(x, y, 0)), r.Int16(t.ground(x, y, 1));
      r.Int16(t.object(x, y, 0)), r.Int16(t.object(x, y, 1)), r.Int16(t.wallY(x, y, 0));
      r.Int16(t.wallY(x, y, 1)), r.Int16(t.wallX(x, y, 0)), r.Int16(t.wallX(x, y, 1));
      r.Int16(t.roof(x, y)), r.Int16(t.wallHeightX(x, y)), r.Int16(t.wallHeightY(x, y));
      r.Int16(t.entrance(x, y)), r.Int16(t.roofHeight(x, y)), r.Int16(t.edgeY(x, y));
      r.Int16(t.edgeX(x, y));
    }
  t.kind.assign(kMaxBuildings, 0);
  for (size_t n = 0; n < kMaxBuildings && r.ok(); ++n) {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    r.Float(t.tintR[n]), r.Float(t.tintG[n]), r.Float(t.tintB[n]), r.Int16(t.kind[n]);
    r.Int16(left), r.Int16(top), r.Int16(right), r.Int16(bottom);
    t.rect[n] = CellRect{left, top, right, bottom};
  }
  // Has to come before the checks below, which would otherwise judge values that were never read.
  if (!r.ok()) {
    ReportUnusableFile(gamePath, r.error());
    return nullptr;
  }
  // The headquarters and the sources are cells that later code looks up in the grids.
  std::vector<std::pair<int16_t, int16_t>> places = {{d->rebelHqX, d->rebelHqY}, {d->swatHqX, d->swatHqY}};
  // With the two headquarters this makes ten cells to check.
  for (size_t i = 0; i < 4; ++i) {
    places.emplace_back(d->zombieX[i], d->zombieY[i]);
    places.emplace_back(d->infectionX[i], d->infectionY[i]);
  }
  for (auto [x, y] : places)
    if (!InGrid(x) || !InGrid(y)) {
      ReportUnusableFile(gamePath, "cell " + std::to_string(x) + "," + std::to_string(y) + " off the map");
      return nullptr;
    }

  // The world's own checks look at the live tables: the record stands in for them while they
  // run, and the live map comes back whatever they find.
  auto live = std::make_unique<MapTables>();
  live->Capture();
  // SiteCount is not part of MapTables and has to be kept and restored by hand.
  const int16_t liveSites = SiteCount;
  t.Install();
  // The same value ApplySectorMap sets, so the check sees the count the map will be used with.
  SiteCount = -1;
  // No return may come between installing the record and restoring the live tables, or an
  // unapplied map would stay in play. The result is therefore judged after the restore.
  std::vector<std::string> problems = ValidateMap();
  live->Install();
  SiteCount = liveSites;
  if (!problems.empty()) {
    ReportUnusableFile(gamePath, problems.front());
    return nullptr;
  }
  return d;
}

void ApplySectorMap(const SectorMapData* data, int16_t sector) {
  // The clearing comes first, so that it cannot wipe what is installed from the record.
  ClearMap();
  ResetGameState(0);
  // Missing data leads to the generated sector too, whatever `sector` says. This path returns
  // before the door, player and graphics steps below.
  if (sector == kKeySector || data == nullptr) {
    CurrentSector = 0;
    GenerateKeySector();
    return;
  }
  SiteCount = -1;
  InstallHouses(data->houses);
  RebelHqX = data->rebelHqX, RebelHqY = data->rebelHqY, SwatHqX = data->swatHqX, SwatHqY = data->swatHqY;
  ZombieSourceX = data->zombieX, ZombieSourceY = data->zombieY;
  InfectionSourceX = data->infectionX, InfectionSourceY = data->infectionY;
  data->tables.Install();
  // The file holds no locks, so every building starts with lock 0.
  BuildingLock.v.fill(0);
  // Reads the entrances and building rectangles, so it must follow the installing of the tables.
  RebuildDoors();

  MapStyle = sector;
  BuildAutomap(0, 0);
  // Both object layers of this cell are overwritten, whatever the file held there.
  CellObject(128, 128, 0) = -1;
  CellObject(128, 128, 1) = -1;
  PlacePlayer(ResumeX, ResumeY, -1);
  EnterArea(-1, 0);
  MissionRunning = 0;
  // Set a second time so that the style is the sector's, whatever the calls in between did to it.
  MapStyle = sector;
  LoadSceneGraphics(sector);
}

bool LoadMap() {
  // A copy, because ApplySectorMap may set CurrentSector to 0.
  const int16_t sector = CurrentSector;
  if (sector == kKeySector) {
    ApplySectorMap(nullptr, sector);
    return true;
  }
  SectorMapPtr data = ReadSectorMap(sector);
  if (!data) return false;
  ApplySectorMap(data.get(), sector);
  return true;
}

// ---- Additions file ----------------------------------------------------------------------------

bool SaveAdd() {
  if (MapStyle != MapStyleSurface) return true;
  ItemWriter w;
  WriteHouses(w);
  for (int16_t b : BombedBuildings) w.Int(b).EndLine();
  for (int16_t item : Inventory) w.Int(item).EndLine();
  std::string error;
  if (!w.SaveTo(plat::ResolvePath(AdditionsGamePath(AccountSlot)), &error)) {
    ReportWriteFailure(error);
    return false;
  }
  return true;
}

AdditionsPtr ReadAdditions() {
  const std::string gamePath = AdditionsGamePath(AccountSlot);
  std::string why;
  AdditionsPtr d(new AdditionsData);
  auto reader = OpenHouseFile(gamePath, d->houses, why);
  if (!reader) return nullptr;
  ItemReader& r = *reader;
  for (int16_t& b : d->bombed) r.Int16(b);
  for (int16_t& item : d->inventory) r.Int16(item);
  if (!r.ok()) {
    ReportUnusableFile(gamePath, r.error());
    return nullptr;
  }
  // The loops do not stop at a bad entry, so the last one found is the one reported, and an
  // inventory item takes precedence over a building.
  for (int16_t b : d->bombed)
    if (b < -1 || b >= kMaxBuildings) why = "bombed building " + std::to_string(b);
  for (int16_t item : d->inventory)
    if (item < ItemNone || item > kLastItem) why = "inventory item " + std::to_string(item);
  if (!why.empty()) {
    ReportUnusableFile(gamePath, why);
    return nullptr;
  }
  return d;
}

namespace {

}  // namespace

void ApplyAdditions(const AdditionsData& data) {
  InstallHouses(data.houses);
  for (size_t i = 0; i < kBombedSlots; ++i) {
    BombedBuildings[i] = data.bombed[i];
    // Building numbers start at 2, so -1, 0 and 1 are stored but collapse nothing: of 7, -1 and 0
    // only 7 turns to rubble. MapStyle must already be that of the loaded map.
    if (data.bombed[i] > 1 && MapStyle == MapStyleSurface) CollapseBuilding(data.bombed[i]);
  }
  Inventory = data.inventory;
}

bool LoadAdditions() {
  AdditionsPtr data = ReadAdditions();
  if (!data) return false;
  ApplyAdditions(*data);
  return true;
}

// The result can be dropped because ReadAdditions has already put its line on the console.
void LoadAdd() { LoadAdditions(); }
