// The byte forms of every network message: the one-byte number codec, the string packing and,
// per kind and direction, a record with its encoder and decoder. Pure: no game table is read or
// written here, so every other file reads a message only through these.
//
// Encoders give the whole message (kind byte first). Decoders take the payload (the bytes after
// the kind byte) and either fill the record or give the reason they refuse it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// ---- The number codec -----------------------------------------------------------------------
// 0..254 as themselves, larger values modulo 255, negative values as 255.
int16_t EncodeByte(int32_t value);
// 255 is -1, every other byte itself.
int16_t DecodeByte(uint8_t byte);
// Building ids: above 254 reduced by 252, and once more when still above 254 (the caller keeps
// the low byte).
int16_t WrapByteValue(int32_t value);
// Angles in degrees travel as degrees x 0.694 and come back as byte x 1.44, both rounded.
int16_t AngleToByte(int32_t degrees);
int16_t ByteToAngle(int16_t byte);

// The message kinds.
constexpr uint8_t NetChat = 0;
constexpr uint8_t NetCommand = 1;
constexpr uint8_t NetPlayerState = 2;   // client to host
constexpr uint8_t NetMapChunk = 2;      // host to client
constexpr uint8_t NetBuildingTable = 3;
constexpr uint8_t NetMissionSetup = 4;
constexpr uint8_t NetWorldState = 5;
constexpr uint8_t NetPlayerLooks = 6;
constexpr uint8_t NetBuildingRects = 7;

// Payload sizes of the binary records.
constexpr size_t kPlayerStateSize = 11;
constexpr size_t kMapChunkSize = 1548;
constexpr size_t kBuildingTableSize = 3592;
constexpr size_t kMissionSetupSize = 2398;
constexpr size_t kWorldStateSize = 376;
constexpr size_t kPlayerLooksSize = 31;
constexpr size_t kBuildingRectsSize = 2052;

enum class WireRefusal { None, Size, Malformed, Trailing, Range };
const char* WireRefusalText(WireRefusal r);

// ---- Strings: a u16 little-endian byte count, then the 8-bit text -----------------------------
void PackString(std::vector<uint8_t>& out, const std::string& text);
// Reads one packed string at `pos` and moves `pos` behind it; Malformed when it runs past the end.
WireRefusal UnpackString(std::span<const uint8_t> bytes, size_t& pos, std::string* text);

// A chat line (kind 0) or a text command (kind 1): one packed string filling the payload.
std::vector<uint8_t> EncodeText(uint8_t kind, const std::string& text);
WireRefusal DecodeText(std::span<const uint8_t> payload, std::string* text);

// ---- Player state, client to host (kind 2) ----------------------------------------------------
struct PlayerStateRecord {
  int16_t x = 0, y = 0;           // pixels: cell x 64 + pixel
  int16_t poseTimer = 0, pose = 0, attackPose = 0;
  int16_t shots = 0;              // shots to replay (the decoder cuts more than 20 to 20)
  int16_t weapon = 0;
  uint8_t slot = 0;               // the sender's client slot, a raw byte
  int16_t angle = 0;              // degrees
};
// The record as the client writes it: cells x \ 64, pixels x And 63, the angle scaled.
std::vector<uint8_t> EncodePlayerState(const PlayerStateRecord& r);
// Checks what a host takes: cells 0..127, pixels 0..63, pose 0..5 or 99 (then in cell 0),
// attack pose 0..23, weapon 0..22, angle byte 0..249.
WireRefusal DecodePlayerState(std::span<const uint8_t> payload, PlayerStateRecord* r);

// ---- Map row, host to client (kind 2) -------------------------------------------------------
struct MapChunkCell {
  int16_t ground = 0, wallY = 0, wallX = 0, object = 0, roof = 0;
  int16_t building = 0, edgeY = 0, edgeX = 0;   // ids: WrapByteValue on the way out
  int16_t entrance = 0;                          // travels as Mod 100 and \ 100
  int16_t wallHeightY = 0, wallHeightX = 0;
};
struct MapChunkRecord {
  uint8_t row = 0;                               // raw, in payload byte 1 (cell 0's wallY)
  std::array<MapChunkCell, 129> cells{};
};
std::vector<uint8_t> EncodeMapChunk(const MapChunkRecord& r);
WireRefusal DecodeMapChunk(std::span<const uint8_t> payload, MapChunkRecord* r);

// ---- Building table (kind 3) and rectangles (kind 7) ------------------------------------------
constexpr int kWireBuildings = 513;
struct BuildingTableEntry {
  int16_t doorX = 0, doorY = 0, kind = 0;
  float tintR = 0, tintG = 0, tintB = 0;         // two decimals travel
  int16_t lockStage = 0;
};
struct BuildingTableRecord {
  std::array<BuildingTableEntry, kWireBuildings> buildings{};
  bool netGame = false;                          // raw 1 / 0
};
std::vector<uint8_t> EncodeBuildingTable(const BuildingTableRecord& r);
WireRefusal DecodeBuildingTable(std::span<const uint8_t> payload, BuildingTableRecord* r);

struct RectWire {
  int32_t left = 0, top = 0, right = 0, bottom = 0;   // carried as left, right, top, bottom
};
struct BuildingRectsRecord {
  std::array<RectWire, kWireBuildings> rects{};
};
std::vector<uint8_t> EncodeBuildingRects(const BuildingRectsRecord& r);
WireRefusal DecodeBuildingRects(std::span<const uint8_t> payload, BuildingRectsRecord* r);

// ---- Mission setup (kind 4) ------------------------------------------------------------------
struct MissionStageWire {
  int16_t quotaKind0 = 0, value0 = 0, quotaKind1 = 0, quotaHumans = 0, quotaKind4 = 0, quotaKind5 = 0,
          quotaKind6 = 0, quotaExtra = 0, quotaKind8 = 0, quotaKind7 = 0, quotaKind9 = 0;
  int16_t type = 0, quickStart = 0;
  std::array<int16_t, 4> accessory{};
  int16_t headLook = 0, legsLook = 0, torsoLook = 0, killsNeeded = 0;
};
struct MissionSiteWire {
  int16_t x = 0, y = 0, state = 0, kind = 0;
  int16_t building = 0;                           // travels as Mod 100 and \ 100
};
struct MissionSetupRecord {
  std::array<MissionStageWire, 32> stages{};
  int16_t startX = 0, startY = 0;                 // pixels: cell and pixel bytes
  int16_t mapStyle = 0, missionGoal = 0, exitMission = 0;
  bool rain = false, fog = false, extraWeather = false, nightMission = false, overcast = false;
  std::array<bool, 16> weaponsOwned{};
  bool missionSupplied = false;
  std::array<int16_t, 32> stageSite{}, stageStartSite{};   // Mod 100 and \ 100 each
  std::array<MissionSiteWire, 256> sites{};
  std::array<bool, 32> stageSearchArea{};
  int16_t stageCount = 0;
};
std::vector<uint8_t> EncodeMissionSetup(const MissionSetupRecord& r);
WireRefusal DecodeMissionSetup(std::span<const uint8_t> payload, MissionSetupRecord* r);

// ---- World state (kind 5) --------------------------------------------------------------------
struct WorldStatePlayer {
  int16_t x = 0, y = 0;                           // pixels: cell and pixel bytes
  int16_t poseTimer = 0, pose = 0, attackPose = 0, attackTimer = 0, weapon = 0;
  int16_t angle = 0;                              // degrees
};
struct WorldStateNpc {
  int16_t x = 0, y = 0;
  int16_t timer = 0;       // the state timer, or for a player's proxy in a shared game its health
  int16_t state = 0;
  int16_t angle = 0;       // degrees
  int16_t burnMode = 0;    // the byte: mode + 90, or burn / 5 + 100 (BurnModeByte)
  int16_t kind = 0;
};
struct WorldStateMarker {
  int16_t carrier = -1;    // an NPC slot, -1 none (travels as 200)
  int16_t state = 0, x = 0, y = 0;
};
struct WorldStateRecord {
  std::array<WorldStatePlayer, 4> players{};
  std::array<WorldStateNpc, 32> npcs{};
  std::array<WorldStateMarker, 8> markers{};
};
// The NPC's burn-or-mode byte: mode + 90 while not burning, else burn (at most 400) / 5 + 100.
int16_t BurnModeByte(int32_t burn, int32_t mode);
std::vector<uint8_t> EncodeWorldState(const WorldStateRecord& r);
WireRefusal DecodeWorldState(std::span<const uint8_t> payload, WorldStateRecord* r);

// ---- Player looks (kind 6) -------------------------------------------------------------------
struct LooksWire {
  int16_t legs = 0, torso = 0, head = 0;
  std::array<int16_t, 4> accessory{};
};
struct PlayerLooksRecord {
  LooksWire host;
  std::array<LooksWire, 3> clients{};
  std::array<bool, 3> slotFree{};                 // raw 1 when the client slot is free
};
std::vector<uint8_t> EncodePlayerLooks(const PlayerLooksRecord& r);
WireRefusal DecodePlayerLooks(std::span<const uint8_t> payload, PlayerLooksRecord* r);
