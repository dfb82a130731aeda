// State owned by the city world: the map grids, the building and site tables, and the world
// variables kept beside them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Cell addressing --------------------------------------------------------------------------
// Every grid is 256 by 256 cells stored column-major (cell (x, y) is element x + 256*y); the
// two-layer grids put layer 1 (interiors and tunnels) 65536 elements further. Layer 0 is the
// outdoor level. Indexes are not tested: callers keep coordinates in 0..255.
constexpr int kMapSize = 256;
constexpr int kLayerCells = kMapSize * kMapSize;
constexpr int CellIndex(int x, int y) { return x + kMapSize * y; }
constexpr int CellIndex(int x, int y, int k) { return x + kMapSize * y + kLayerCells * k; }

// One-layer grid: g(x, y). The raw array is public for the map file and the network transfer,
// which serialise the grids cell by cell.
template <typename T>
struct MapLayerGrid {
  T cells[kLayerCells];
  T& operator()(int x, int y) { return cells[CellIndex(x, y)]; }
  const T& operator()(int x, int y) const { return cells[CellIndex(x, y)]; }
  void Fill(T v) {
    for (T& c : cells) c = v;
  }
};

// Two-layer grid: g(x, y, k) with k 0 (outdoors) or 1 (indoors).
template <typename T>
struct MapTwoLayerGrid {
  T cells[2 * kLayerCells];
  T& operator()(int x, int y, int k) { return cells[CellIndex(x, y, k)]; }
  const T& operator()(int x, int y, int k) const { return cells[CellIndex(x, y, k)]; }
  void Fill(T v) {
    for (T& c : cells) c = v;
  }
};

// ---- The two numbers of a building --------------------------------------------------------
// A building n (1, 2, 3, ... in creation order) is known by its building number n, held by
// Entrance and SiteBuilding and indexing the kind, door and lock tables, and by its area id
// n + 2, held by CellBuilding, EdgeBuildingX/Y and CurrentArea and indexing the rectangle and
// the tints. The tables below take only the matching type, so one cannot index the other.
struct BuildingNumber {
  int16_t n = 0;
  constexpr explicit BuildingNumber(int v = 0) : n(static_cast<int16_t>(v)) {}
  constexpr bool operator==(const BuildingNumber&) const = default;
};
struct AreaId {
  int16_t id = 0;
  constexpr explicit AreaId(int v = 0) : id(static_cast<int16_t>(v)) {}
  constexpr bool operator==(const AreaId&) const = default;
};
constexpr AreaId AreaOf(BuildingNumber b) { return AreaId(b.n + 2); }
constexpr BuildingNumber BuildingOf(AreaId a) { return BuildingNumber(a.id - 2); }
// Area ids without a building.
constexpr int16_t kAreaOpenGround = 0;
constexpr int16_t kAreaTunnel = 1;

constexpr int kMaxBuildings = 513;  // numbers and area ids 0..512
// The last building number whose area id still indexes the tables: building 510, area 512.
constexpr int kLastBuildingNumber = kMaxBuildings - 3;
// City maps stop making buildings at this number so the area id stays inside the tables.
constexpr int kLastCityBuilding = 509;

template <typename T>
struct AreaTable {
  std::array<T, kMaxBuildings> v{};
  T& operator[](AreaId a) { return v[static_cast<size_t>(a.id)]; }
  const T& operator[](AreaId a) const { return v[static_cast<size_t>(a.id)]; }
};
template <typename T>
struct NumberTable {
  std::array<T, kMaxBuildings> v{};
  T& operator[](BuildingNumber b) { return v[static_cast<size_t>(b.n)]; }
  const T& operator[](BuildingNumber b) const { return v[static_cast<size_t>(b.n)]; }
};
// BuildingKind is the one resizable building table: cut to one element by the game reset,
// grown to 0..n as building n is made, 0..512 when a map file is loaded.
struct KindList {
  std::vector<int16_t> v{0};
  int16_t& operator[](BuildingNumber b) { return v[static_cast<size_t>(b.n)]; }
  const int16_t& operator[](BuildingNumber b) const { return v[static_cast<size_t>(b.n)]; }
  // Grows (keeping the values) or cuts the list to the elements 0..last.
  void ResizeTo(int last) { v.resize(static_cast<size_t>(last + 1), 0); }
  int Last() const { return static_cast<int>(v.size()) - 1; }
};

struct CellRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive, in cells
};

// ---- Codes ------------------------------------------------------------------------------------
enum : int16_t {
  BuildingHouse = 0,
  BuildingWarehouse = 1,
  BuildingClinic = 2,
  BuildingBar = 3,
  BuildingStore = 4,
  BuildingChurch = 5,
  BuildingLocked = 6,
};
enum : int16_t {
  MapStyleSurface = 0,
  MapStyleSewers = 1,
  MapStyleCompound = 2,
  MapStyleX = 3,
  MapStyleM = 4,
};
constexpr int16_t kObjectBlocked = 31;  // the blocking fill, never drawn

// ---- MapGrid ----------------------------------------------------------------------------------
inline MapLayerGrid<int16_t> CellBuilding;   // area id of the cell
inline MapLayerGrid<int16_t> EdgeBuildingY;  // area id owning the cell's south wall for drawing
inline MapLayerGrid<int16_t> EdgeBuildingX;  // area id owning the cell's east wall for drawing
inline MapTwoLayerGrid<int16_t> Ground;      // layer 0 ground, layer 1 floor; -1 nothing
inline MapTwoLayerGrid<int16_t> WallY;       // wall on the south edge, -1 none
inline MapTwoLayerGrid<int16_t> WallX;       // wall on the east edge, -1 none
inline MapTwoLayerGrid<int16_t> CellObject;  // -1 none
inline MapLayerGrid<int16_t> Roof;           // -1 none, 0 plain roof
inline MapLayerGrid<int16_t> RoofHeight;
inline MapLayerGrid<int16_t> WallHeightY;
inline MapLayerGrid<int16_t> WallHeightX;
inline MapLayerGrid<int16_t> Entrance;  // building number whose door is this cell's wall edge
inline MapLayerGrid<uint8_t> DoorOpen;  // 0 closed, counts up from 1 while open

// ---- Buildings --------------------------------------------------------------------------------
inline AreaTable<CellRect> BuildingRect;
inline AreaTable<float> BuildingTintR;
inline AreaTable<float> BuildingTintG;
inline AreaTable<float> BuildingTintB;
inline KindList BuildingKind;
inline NumberTable<int16_t> BuildingDoorX;
inline NumberTable<int16_t> BuildingDoorY;
inline NumberTable<int16_t> BuildingLock;       // 2 while the mission route keeps it shut
inline NumberTable<int16_t> BuildingLockStage;  // -1 none
// The kind chosen by the last BuildBuilding.
inline int16_t NewBuildingKind = 0;

// ---- Sites ------------------------------------------------------------------------------------
constexpr int kMaxSites = 256;
inline int16_t SiteState[kMaxSites] = {};  // -1 dropped, 2 full, 0 emptied
inline int16_t SiteX[kMaxSites] = {};
inline int16_t SiteY[kMaxSites] = {};
inline int16_t SiteKind[kMaxSites] = {};
inline int16_t SiteBuilding[kMaxSites] = {};  // building number, 0 outside buildings
inline int16_t SiteCount = -1;                // index of the last used entry

// ---- World state ------------------------------------------------------------------------------
inline int16_t MapStyle = 0;
inline int16_t PendingMapStyle = 0;  // MapStyle + 1 to apply at the next area change, 0 none
inline int16_t CurrentArea = 0;      // area id the player stands in
inline int16_t OpenWorld = 0;        // -1 in a sector of the persistent world
inline int16_t ExitBuildings[5] = {};  // area ids, -1 none
inline int16_t Clock = 0;              // day clock ticks 0..4999
inline int16_t Day = 0;
inline int16_t ResumeX = 0, ResumeY = 0;  // where a resumed game places the player (pixels)

// Per-map player state of the world rules.
inline int16_t PlayerIsGhost = 0;
inline int16_t PerceptolTimer = 0;
inline int16_t StimulyteTimer = 0;
inline int16_t DestinationShown = 0;
inline int16_t BodyCount = 0;
constexpr int kTrailPoints = 64;
inline int16_t TrailX[kTrailPoints] = {};  // the player's trail, entry 0 newest
inline int16_t TrailY[kTrailPoints] = {};

// Key sector.
inline int16_t Keys = 0;
constexpr int kInhabitedAreas = 70;
inline int16_t AreaInhabitants[kInhabitedAreas] = {};  // by area id: category*100 + count
inline int16_t KeyBuilding[10] = {};                   // area ids
inline int16_t KeyBuildingState[10] = {};              // 2 occupied, 1 cleared, 0 taken
inline int16_t RewardBuilding = -1;

// ---- Read by the shell (declared here by the shell; the world's own rules set them) --------
// -1 while the strategic city map is shown.
inline int16_t CityMapOpen = 0;
// Step 0..63 of the cheat view's scrolling strip.
inline int16_t MatrixPhase = 0;
// View coordinates of the screen's top-left pixel, and the result of IsoUnproject.
inline int32_t CameraX = 0;
inline int32_t CameraY = 0;
inline int32_t UnprojX = 0;
inline int32_t UnprojY = 0;

// ---- Projection and camera ----------------------------------------------------------------
// The last result of IsoProject / ProjectToScreen, in view coordinates.
inline int32_t ProjX = 0;
inline int32_t ProjY = 0;
// Scale of the plain projection: 1.5 from the first street-view frame on, 0 before it.
inline float Zoom = 0.0f;
// Turn of the street view in radians (rest angle 3.925), and the turn offset -40..40 the
// player's rules keep it by.
inline float ViewAngle = 0.0f;
inline float ViewTurn = 0;
// cos a * 1.8, sin a * 0.9, cos(a + 1.57) * 1.8, sin(a + 1.57) * 0.9 of the view angle.
inline float ViewMatrix[4] = {};

// ---- Light, weather and the day clock's companions ----------------------------------------
// The flashlight's position, 60 pixels behind the player.
inline int16_t LightOriginX = 0;
inline int16_t LightOriginY = 0;
// The eight roaming light spots.
constexpr int kLightSpots = 8;
inline int16_t LightSpotX[kLightSpots] = {};
inline int16_t LightSpotY[kLightSpots] = {};
// -1 while the light spots are active this frame.
inline int16_t SpotLightsOn = 0;
// 0 off, else frames into a blackout (1..1000), a rain spell (1..2000), a fog spell (1..999).
inline int16_t BlackoutTimer = 0;
inline int16_t RainTimer = 0;
inline int16_t FogTimer = 0;
// Frames until a flickering building light switches back.
inline int16_t FlickerTimer = 0;
// Wave counter 0..29 of the sewer water; a random 0..20 drawn anew each frame.
inline int16_t WaterPhase = 0;
inline int16_t TileFlicker = 0;
// Shared weather flags (truth values).
inline int16_t IsNight = 0;
inline int16_t Rain = 0;
inline int16_t Fog = 0;
// How far (0..10) the walls of each cell column and row are lowered near the player.
inline int16_t WallFadeX[kMapSize] = {};
inline int16_t WallFadeY[kMapSize] = {};

// ---- Depth-sorted sprite lists of the street view's rows ----------------------------------
// Draw codes: 0 nothing, 1..4 party member code - 1, 5 the player, 10..73 NPC slot code - 10,
// 100..355 effect slot code - 100, 1000 + x the cell in column x of the row. The empty list is
// the single element 0.
inline std::vector<int16_t> SpriteList = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> DrawList = std::vector<int16_t>(1, 0);

// ---- The street view's visible range, renewed every frame ------------------------------------
// The cell at the screen's top-left corner, moved three columns west.
inline int16_t ViewCellX0 = 0;
inline int16_t ViewCellY0 = 0;
// The cells the floor, fog and other cell passes visit, one screen row after another (left to
// right), those off the grid left out.
constexpr int kFloorCells = 189;
inline int16_t FloorCellX[kFloorCells] = {};
inline int16_t FloorCellY[kFloorCells] = {};
inline int16_t FloorCellCount = 0;
// The 25 world rows of the depth pass, north to south, with their first and last cell column.
constexpr int kDepthRows = 25;
inline int16_t DepthRowY[kDepthRows] = {};
inline int16_t DepthRowXlo[kDepthRows] = {};
inline int16_t DepthRowXhi[kDepthRows] = {};

// ---- Labels of the map sites -------------------------------------------------------------
// Four label slots of one frame ("fat" free) with their screen centre and top.
constexpr int kLabelSlots = 4;
inline std::string LabelText[kLabelSlots] = {"fat", "fat", "fat", "fat"};
inline int16_t LabelX[kLabelSlots] = {};
inline int16_t LabelY[kLabelSlots] = {};
// ---- Missions and talk on the street ------------------------------------------------------
// The mission destination that rings while the player is near.
inline int16_t DestinationX = 0;
inline int16_t DestinationY = 0;

// ---- Ground and weather of the street view ------------------------------------------------
// 32 rain splashes (world pixels, -1 hidden), half of them renewed each frame as RainPhase
// alternates. The sun rays keep their x and age in the same two tables (they never run
// together).
constexpr int kRainSplashes = 32;
inline int16_t RainSplashX[kRainSplashes] = {};
inline int16_t RainSplashY[kRainSplashes] = {};
inline int16_t RainPhase = 0;
// 0..63: the fog's eastward drift in pixels, moved on frames that draw fog.
inline int16_t FogDrift = 0;
