/*
 * Turns records into flat byte messages and back, with Writer and Reader as mirror images that
 * walk the fields in one fixed order. The fixed-size messages carry no field tags or lengths, so
 * an encoder and its decoder must list the same fields in the same order and add up to the size
 * constant of their kind. Those decoders compare the payload length with that constant before the
 * first read, because Reader checks no bounds. Values too wide for one byte are split over two or
 * reduced to fit. Player state is the one record whose values are also range-checked.
 */
#include "net/wire.h"

#include <algorithm>

#include "platform/rt.h"

// 255 is reserved for negatives, so the modulus is 255 and not 256: 254 stays 254, 255 becomes 0
// and 300 becomes 45. Only -1..254 survives the round trip; -7 comes back as -1.
int16_t EncodeByte(int32_t value) {
  if (value < 0) return 255;
  if (value > 254) return static_cast<int16_t>(value % 255);
  return static_cast<int16_t>(value);
}

int16_t DecodeByte(uint8_t byte) { return byte == 255 ? -1 : byte; }

// Two reductions bring ids up to 758 into 0..254: 300 gives 48, while 512 gives 260 and then 8.
// Reader has no inverse, so the receiver works with the reduced id, and 3 and 255 both arrive as
// 3.
int16_t WrapByteValue(int32_t value) {
  if (value > 254) value -= 252;
  if (value > 254) value -= 252;
  return plat::S16(value);
}

// One byte step is 1.44 degrees, so an angle can shift a little: 90 gives 62.46, travels as 62 and
// returns as 89. 359 gives 249, the highest byte DecodePlayerState takes; 360 would give 250 and
// be refused.
int16_t AngleToByte(int32_t degrees) { return plat::N16(degrees * 0.694); }
int16_t ByteToAngle(int16_t byte) { return plat::N16(byte * 1.44); }

const char* WireRefusalText(WireRefusal r) {
  switch (r) {
    case WireRefusal::None: return "none";
    case WireRefusal::Size: return "size";
    case WireRefusal::Malformed: return "string past the end";
    case WireRefusal::Trailing: return "bytes after the string";
    case WireRefusal::Range: return "range";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

namespace {

// Writes a value's codec byte; raw bytes and building ids have their own helpers.
struct Writer {
  std::vector<uint8_t> out;
  // `size` counts the payload alone, hence one more byte for the kind. It only reserves memory:
  // the message length comes from the pushes that follow, which must total `size` for the decoder
  // to accept it.
  explicit Writer(uint8_t kind, size_t size) {
    out.reserve(size + 1);
    out.push_back(kind);
  }
  void B(int32_t v) { out.push_back(static_cast<uint8_t>(EncodeByte(v))); }
  // Bypasses the codec so that 255 stays 255; the matching read is Reader::Raw, since Reader::B
  // would return -1.
  void Raw(uint8_t v) { out.push_back(v); }
  void Flag(bool v) { out.push_back(v ? 1 : 0); }
  // The mask turns -1 into 255, which Reader::B reads back as -1.
  void Id(int32_t v) { out.push_back(static_cast<uint8_t>(WrapByteValue(v) & 0xff)); }
  // A position as cell and pixel.
  void Pos(int32_t v) {
    // 130 goes out as cell 2, pixel 2 and returns as 2 * 64 + 2. The cell passes through B, so it
    // has to stay within 0..254 to survive.
    B(plat::IDiv(v, 64));
    B(v & 63);
  }
  // A split value: Mod 100, then \ 100.
  void Split(int32_t v) {
    // The low part goes first: 512 travels as 12, 5 and returns as 12 + 100 * 5, so ids above 254
    // keep their full value here.
    B(plat::Mod(v, 100));
    B(plat::IDiv(v, 100));
  }
};

// The cursor `at` advances one byte per read and is not tested against the span, so a decoder must
// settle the payload size before its first read. The span does not own the bytes; they must
// outlive the Reader.
struct Reader {
  std::span<const uint8_t> p;
  size_t at = 0;
  int16_t B() { return DecodeByte(p[at++]); }
  uint8_t Raw() { return p[at++]; }
  bool Flag() { return p[at++] == 1; }
  int16_t Pos() {
    // Two statements rather than one sum: C++ does not fix the order in which the operands of +
    // are evaluated, and the cell byte has to be read first.
    int16_t cell = B();
    int16_t pixel = B();
    return plat::S16(cell * 64 + pixel);
  }
  int16_t Split() {
    int16_t low = B();
    int16_t high = B();
    return plat::S16(low + 100 * high);
  }
};

}  // namespace

void PackString(std::vector<uint8_t>& out, const std::string& text) {
  // The length field has 16 bits, so longer text is silently cut to its first 65535 bytes. A
  // length of 300 is written as 44, 1.
  size_t n = std::min<size_t>(text.size(), 65535);
  out.push_back(static_cast<uint8_t>(n & 0xff));
  out.push_back(static_cast<uint8_t>(n >> 8));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

WireRefusal UnpackString(std::span<const uint8_t> bytes, size_t& pos, std::string* text) {
  // `pos` is compared first because the unsigned subtraction would wrap to a huge number if it lay
  // past the end.
  if (pos > bytes.size() || bytes.size() - pos < 2) return WireRefusal::Malformed;
  size_t n = bytes[pos] | (bytes[pos + 1] << 8);
  // At least two bytes remain here, so the subtraction cannot wrap. Both refusals return before
  // `text` or `pos` is changed.
  if (bytes.size() - pos - 2 < n) return WireRefusal::Malformed;
  text->assign(reinterpret_cast<const char*>(bytes.data() + pos + 2), n);
  pos += 2 + n;
  return WireRefusal::None;
}

std::vector<uint8_t> EncodeText(uint8_t kind, const std::string& text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() + 3);
  out.push_back(kind);
  PackString(out, text);
  return out;
}

// `text` is already filled when Trailing is returned, so use it only after None. An empty payload
// is Malformed, whereas two zero bytes are a valid empty string.
WireRefusal DecodeText(std::span<const uint8_t> payload, std::string* text) {
  size_t pos = 0;
  WireRefusal r = UnpackString(payload, pos, text);
  if (r != WireRefusal::None) return r;
  if (pos != payload.size()) return WireRefusal::Trailing;
  return WireRefusal::None;
}

// ---- Player state ------------------------------------------------------------------------------

std::vector<uint8_t> EncodePlayerState(const PlayerStateRecord& r) {
  Writer w(NetPlayerState, kPlayerStateSize);
  w.Pos(r.x);
  w.Pos(r.y);
  w.B(r.poseTimer);
  w.B(r.pose);
  w.B(r.attackPose);
  // Without this floor a negative count would travel as 255, the codec's -1.
  w.B(std::max<int32_t>(r.shots, 0));
  w.B(r.weapon);
  w.Raw(r.slot);
  w.B(AngleToByte(r.angle));
  return w.out;
}

WireRefusal DecodePlayerState(std::span<const uint8_t> payload, PlayerStateRecord* r) {
  if (payload.size() != kPlayerStateSize) return WireRefusal::Size;
  Reader in{payload};
  // Declarators are evaluated left to right, matching the two Pos calls of the encoder. Cell and
  // pixel stay apart so that each can be checked before they are joined.
  int16_t cx = in.B(), px = in.B(), cy = in.B(), py = in.B();
  // Decoding goes into a local record, so a Range refusal leaves the caller's record untouched.
  PlayerStateRecord v;
  v.poseTimer = in.B();
  v.pose = in.B();
  v.attackPose = in.B();
  v.shots = in.B();
  v.weapon = in.B();
  v.slot = in.Raw();
  int16_t angle = in.B();
  auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  if (!within(cx, 0, 127) || !within(cy, 0, 127) || !within(px, 0, 63) || !within(py, 0, 63))
    return WireRefusal::Range;
  if (!(within(v.pose, 0, 5) || v.pose == 99)) return WireRefusal::Range;
  if (v.pose == 99 && (cx != 0 || cy != 0)) return WireRefusal::Range;
  if (!within(v.attackPose, 0, 23) || !within(v.weapon, 0, 22) || !within(angle, 0, 249))
    return WireRefusal::Range;
  // Shot counts are corrected, not refused: byte 255 decodes to -1 and becomes 0, and 21..254
  // become 20.
  if (v.shots < 0) v.shots = 0;
  v.shots = std::min<int16_t>(v.shots, 20);
  v.x = static_cast<int16_t>(cx * 64 + px);
  v.y = static_cast<int16_t>(cy * 64 + py);
  v.angle = ByteToAngle(angle);
  *r = v;
  return WireRefusal::None;
}

// ---- Map row -----------------------------------------------------------------------------------

std::vector<uint8_t> EncodeMapChunk(const MapChunkRecord& r) {
  Writer w(NetMapChunk, kMapChunkSize);
  // Twelve bytes per cell, and 129 cells make the 1548 of kMapChunkSize.
  for (const MapChunkCell& c : r.cells) {
    w.B(c.ground);
    w.B(c.wallY);
    w.B(c.wallX);
    w.B(c.object);
    w.B(c.roof);
    w.Id(c.building);
    w.Id(c.edgeY);
    w.Id(c.edgeX);
    // The two halves of the entrance are not adjacent: the wall heights travel between them, so
    // Split cannot be used here.
    w.B(plat::Mod(c.entrance, 100));
    w.B(c.wallHeightY);
    w.B(c.wallHeightX);
    w.B(plat::IDiv(c.entrance, 100));
  }
  // out[0] is the kind and out[1] is cell 0's ground, so this replaces the byte written for cell
  // 0's wallY. It must follow the loop, which pushes that byte.
  w.out[1 + 1] = r.row;
  return w.out;
}

WireRefusal DecodeMapChunk(std::span<const uint8_t> payload, MapChunkRecord* r) {
  if (payload.size() != kMapChunkSize) return WireRefusal::Size;
  Reader in{payload};
  // Indexed directly, so the Reader still starts at byte 0. The loop then also decodes this byte
  // into cell 0's wallY, which therefore holds the row and not a wall value.
  r->row = payload[1];
  for (MapChunkCell& c : r->cells) {
    c.ground = in.B();
    c.wallY = in.B();
    c.wallX = in.B();
    c.object = in.B();
    c.roof = in.B();
    c.building = in.B();
    c.edgeY = in.B();
    c.edgeX = in.B();
    int16_t low = in.B();
    c.wallHeightY = in.B();
    c.wallHeightX = in.B();
    int16_t high = in.B();
    c.entrance = plat::S16(low + 100 * high);
  }
  return WireRefusal::None;
}

// ---- Building table and rectangles ----------------------------------------------------------------

std::vector<uint8_t> EncodeBuildingTable(const BuildingTableRecord& r) {
  Writer w(NetBuildingTable, kBuildingTableSize);
  for (const BuildingTableEntry& b : r.buildings) {
    w.B(b.doorX);
    w.B(b.doorY);
    w.B(b.kind);
    // Rounding matters: 0.35f times 100 lies just under 35, and truncation would send 34. As the
    // scaled value passes through B, tints up to 2.54 fit.
    w.B(plat::Near(b.tintR * 100.0));
    w.B(plat::Near(b.tintG * 100.0));
    w.B(plat::Near(b.tintB * 100.0));
    w.B(b.lockStage);
  }
  w.Flag(r.netGame);
  return w.out;
}

WireRefusal DecodeBuildingTable(std::span<const uint8_t> payload, BuildingTableRecord* r) {
  if (payload.size() != kBuildingTableSize) return WireRefusal::Size;
  Reader in{payload};
  for (BuildingTableEntry& b : r->buildings) {
    b.doorX = in.B();
    b.doorY = in.B();
    b.kind = in.B();
    b.tintR = static_cast<float>(in.B() / 100.0);
    b.tintG = static_cast<float>(in.B() / 100.0);
    b.tintB = static_cast<float>(in.B() / 100.0);
    b.lockStage = in.B();
  }
  // Any nonzero byte counts as true here, while Reader::Flag accepts only 1.
  r->netGame = in.B() != 0;
  return WireRefusal::None;
}

std::vector<uint8_t> EncodeBuildingRects(const BuildingRectsRecord& r) {
  Writer w(NetBuildingRects, kBuildingRectsSize);
  for (const RectWire& b : r.rects) {
    // Edges go through the plain codec, so they must lie within -1..254; 300 would arrive as 45.
    w.B(b.left);
    w.B(b.right);
    w.B(b.top);
    w.B(b.bottom);
  }
  return w.out;
}

WireRefusal DecodeBuildingRects(std::span<const uint8_t> payload, BuildingRectsRecord* r) {
  if (payload.size() != kBuildingRectsSize) return WireRefusal::Size;
  Reader in{payload};
  for (RectWire& b : r->rects) {
    b.left = in.B();
    b.right = in.B();
    b.top = in.B();
    b.bottom = in.B();
  }
  return WireRefusal::None;
}

// ---- Mission setup ------------------------------------------------------------------------------

std::vector<uint8_t> EncodeMissionSetup(const MissionSetupRecord& r) {
  Writer w(NetMissionSetup, kMissionSetupSize);
  for (const MissionStageWire& s : r.stages) {
    // The list order is the wire order, with kind 8 ahead of kind 7; the decoder's pointer list
    // must match it entry for entry.
    for (int16_t v : {s.quotaKind0, s.value0, s.quotaKind1, s.quotaHumans, s.quotaKind4, s.quotaKind5,
                      s.quotaKind6, s.quotaExtra, s.quotaKind8, s.quotaKind7, s.quotaKind9, s.type, s.quickStart})
      w.B(v);
    for (int16_t a : s.accessory) w.B(a);
    w.B(s.headLook);
    w.B(s.legsLook);
    w.B(s.torsoLook);
    w.B(s.killsNeeded);
  }
  // Both cells precede both pixels, unlike Writer::Pos: a start of (130, 70) travels as 2, 1, 2,
  // 6.
  w.B(plat::IDiv(r.startX, 64));
  w.B(plat::IDiv(r.startY, 64));
  w.B(r.startX & 63);
  w.B(r.startY & 63);
  w.B(r.mapStyle);
  w.B(r.missionGoal);
  w.B(r.exitMission);
  w.Flag(r.rain);
  w.Flag(r.fog);
  w.Flag(r.extraWeather);
  w.Flag(r.nightMission);
  w.Flag(r.overcast);
  for (bool owned : r.weaponsOwned) w.Flag(owned);
  w.Flag(r.missionSupplied);
  for (int s = 0; s < 32; ++s) {
    w.Split(r.stageSite[s]);
    w.Split(r.stageStartSite[s]);
  }
  for (const MissionSiteWire& s : r.sites) {
    w.B(s.x);
    w.B(s.y);
    w.B(s.state);
    w.B(s.kind);
    w.Split(s.building);
  }
  for (bool search : r.stageSearchArea) w.Flag(search);
  w.B(r.stageCount);
  return w.out;
}

WireRefusal DecodeMissionSetup(std::span<const uint8_t> payload, MissionSetupRecord* r) {
  if (payload.size() != kMissionSetupSize) return WireRefusal::Size;
  Reader in{payload};
  for (MissionStageWire& s : r->stages) {
    // Pointers are needed because a braced list holds constant copies, and assigning through them
    // reaches the record's own fields.
    for (int16_t* v : {&s.quotaKind0, &s.value0, &s.quotaKind1, &s.quotaHumans, &s.quotaKind4, &s.quotaKind5,
                       &s.quotaKind6, &s.quotaExtra, &s.quotaKind8, &s.quotaKind7, &s.quotaKind9, &s.type,
                       &s.quickStart})
      *v = in.B();
    for (int16_t& a : s.accessory) a = in.B();
    s.headLook = in.B();
    s.legsLook = in.B();
    s.torsoLook = in.B();
    s.killsNeeded = in.B();
  }
  int16_t cx = in.B(), cy = in.B(), px = in.B(), py = in.B();
  r->startX = plat::S16(cx * 64 + px);
  r->startY = plat::S16(cy * 64 + py);
  r->mapStyle = in.B();
  r->missionGoal = in.B();
  r->exitMission = in.B();
  r->rain = in.Flag();
  r->fog = in.Flag();
  r->extraWeather = in.Flag();
  r->nightMission = in.Flag();
  r->overcast = in.Flag();
  for (bool& owned : r->weaponsOwned) owned = in.Flag();
  r->missionSupplied = in.Flag();
  for (int s = 0; s < 32; ++s) {
    r->stageSite[s] = in.Split();
    r->stageStartSite[s] = in.Split();
  }
  for (MissionSiteWire& s : r->sites) {
    s.x = in.B();
    s.y = in.B();
    s.state = in.B();
    s.kind = in.B();
    s.building = in.Split();
  }
  for (bool& search : r->stageSearchArea) search = in.Flag();
  r->stageCount = in.B();
  return WireRefusal::None;
}

// ---- World state ----------------------------------------------------------------------------------

int16_t BurnModeByte(int32_t burn, int32_t mode) {
  // Modes 0..9 give 90..99, just below the burning range that starts at 100, so the receiver can
  // tell the two apart.
  if (burn < 1) return plat::S16(mode + 90);
  // Capping burn before the division keeps the result within 100..180: 50 gives 110, and 400 or
  // more gives 180.
  return plat::N16(std::min(burn, 400) / 5.0 + 100);
}

std::vector<uint8_t> EncodeWorldState(const WorldStateRecord& r) {
  Writer w(NetWorldState, kWorldStateSize);
  for (const WorldStatePlayer& p : r.players) {
    w.Pos(p.x);
    w.Pos(p.y);
    w.B(p.poseTimer);
    w.B(p.pose);
    w.B(p.attackPose);
    w.B(p.attackTimer);
    w.B(p.weapon);
    w.B(AngleToByte(p.angle));
  }
  for (const WorldStateNpc& n : r.npcs) {
    w.Pos(n.x);
    w.Pos(n.y);
    w.B(n.timer);
    w.B(n.state);
    w.B(AngleToByte(n.angle));
    // Written as it stands, so the caller must already have put BurnModeByte's result in the
    // record.
    w.B(n.burnMode);
    w.B(n.kind);
  }
  for (const WorldStateMarker& m : r.markers) {
    // 200 cannot clash with a real carrier, since the record has only 32 NPC slots. The decoder
    // turns it back into -1.
    w.B(m.carrier < 0 ? 200 : m.carrier);
    w.B(m.state);
    w.Pos(m.x);
    w.Pos(m.y);
  }
  return w.out;
}

WireRefusal DecodeWorldState(std::span<const uint8_t> payload, WorldStateRecord* r) {
  if (payload.size() != kWorldStateSize) return WireRefusal::Size;
  Reader in{payload};
  for (WorldStatePlayer& p : r->players) {
    p.x = in.Pos();
    p.y = in.Pos();
    p.poseTimer = in.B();
    p.pose = in.B();
    p.attackPose = in.B();
    p.attackTimer = in.B();
    p.weapon = in.B();
    p.angle = ByteToAngle(in.B());
  }
  for (WorldStateNpc& n : r->npcs) {
    n.x = in.Pos();
    n.y = in.Pos();
    n.timer = in.B();
    n.state = in.B();
    n.angle = ByteToAngle(in.B());
    n.burnMode = in.B();
    n.kind = in.B();
  }
  for (WorldStateMarker& m : r->markers) {
    int16_t carrier = in.B();
    m.carrier = carrier == 200 ? -1 : carrier;
    m.state = in.B();
    m.x = in.Pos();
    m.y = in.Pos();
  }
  return WireRefusal::None;
}

// ---- Player looks ---------------------------------------------------------------------------------

std::vector<uint8_t> EncodePlayerLooks(const PlayerLooksRecord& r) {
  Writer w(NetPlayerLooks, kPlayerLooksSize);
  // One block is seven bytes: three looks and four accessories. Four blocks plus three flags make
  // the 31 of kPlayerLooksSize.
  auto looks = [&](const LooksWire& l) {
    w.B(l.legs);
    w.B(l.torso);
    w.B(l.head);
    for (int16_t a : l.accessory) w.B(a);
  };
  looks(r.host);
  // Each client's flag directly follows that client's looks, and the host has none, so the flags
  // cannot be moved into a loop of their own without changing the format.
  for (int c = 0; c < 3; ++c) {
    looks(r.clients[c]);
    w.Flag(r.slotFree[c]);
  }
  return w.out;
}

WireRefusal DecodePlayerLooks(std::span<const uint8_t> payload, PlayerLooksRecord* r) {
  if (payload.size() != kPlayerLooksSize) return WireRefusal::Size;
  Reader in{payload};
  auto looks = [&](LooksWire& l) {
    l.legs = in.B();
    l.torso = in.B();
    l.head = in.B();
    for (int16_t& a : l.accessory) a = in.B();
  };
  looks(r->host);
  for (int c = 0; c < 3; ++c) {
    looks(r->clients[c]);
    r->slotFree[c] = in.Flag();
  }
  return WireRefusal::None;
}
