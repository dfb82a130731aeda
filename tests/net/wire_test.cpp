// The byte forms: the number codec, string packing and every record both ways.
#include <gtest/gtest.h>

#include "net/wire.h"

namespace {

// Drops the leading type byte, since the decoders take only the record behind it. The span borrows
// the vector's bytes; passing a temporary works in the calls below because it lives until the
// decode call has returned. A message needs at least one byte here, or subspan(1) is out of range.
std::span<const uint8_t> Payload(const std::vector<uint8_t>& m) { return std::span<const uint8_t>(m).subspan(1); }

TEST(Codec, Bytes) {
  // The negative cases all collapse to 255, and the others are taken modulo 255, which leaves 0 to
  // 254 for numbers: 300 goes as 300 - 255 = 45, 510 as 0, 32767 as 32767 - 128 * 255 = 127. A
  // value above 254 thus comes back as a different number.
  struct Case { int32_t value; int16_t encoded; };
  for (Case c : {Case{-1, 255}, {-5, 255}, {-32768, 255}, {0, 0}, {254, 254}, {255, 0}, {300, 45}, {509, 254},
                 {510, 0}, {32767, 127}})
    EXPECT_EQ(EncodeByte(c.value), c.encoded) << c.value;
  EXPECT_EQ(DecodeByte(255), -1);
  EXPECT_EQ(DecodeByte(0), 0);
  EXPECT_EQ(DecodeByte(254), 254);
  // This wrap steps down by 252, not 255, until the value is at most 254. 507 becomes 255, still
  // too large, and then 3; 600 - 504 gives 96. A wrapped value therefore lands on 3 or higher and
  // cannot be taken for 0, 1 or 2.
  struct Wrap { int32_t value; int16_t wrapped; };
  for (Wrap w : {Wrap{0, 0}, {254, 254}, {255, 3}, {300, 48}, {506, 254}, {507, 3}, {600, 96}})
    EXPECT_EQ(WrapByteValue(w.value), w.wrapped) << w.value;
  // One step of the byte is about 1.44 degrees, so the way back is not exact: 90 goes as 62 and
  // returns as 89. 359 must survive as 359, as the player record below relies on it.
  struct Angle { int32_t degrees; int16_t byte; int16_t back; };
  for (Angle a : {Angle{359, 249, 359}, {180, 125, 180}, {0, 0, 0}, {90, 62, 89}}) {
    EXPECT_EQ(AngleToByte(a.degrees), a.byte) << a.degrees;
    EXPECT_EQ(ByteToAngle(a.byte), a.back) << a.degrees;
  }
}

TEST(Codec, Strings) {
  std::vector<uint8_t> m = EncodeText(NetChat, "");
  // The extra parentheses keep the commas inside the braces from being read as further macro
  // arguments.
  EXPECT_EQ(m, (std::vector<uint8_t>{0, 0, 0}));
  // Starts out non-empty, so that decoding an empty string is seen to overwrite the old text.
  std::string text = "x";
  EXPECT_EQ(DecodeText(Payload(m), &text), WireRefusal::None);
  EXPECT_EQ(text, "");
  m = EncodeText(NetCommand, "i0");
  // Type byte, then a 16-bit count with its low byte first, then the characters without a
  // terminator.
  EXPECT_EQ(m, (std::vector<uint8_t>{1, 2, 0, 'i', '0'}));
  EXPECT_EQ(DecodeText(Payload(m), &text), WireRefusal::None);
  EXPECT_EQ(text, "i0");
  // A count past the end, a count cut short, a byte after the string.
  EXPECT_EQ(DecodeText(std::vector<uint8_t>{3, 0, 'a', 'b'}, &text), WireRefusal::Malformed);
  EXPECT_EQ(DecodeText(std::vector<uint8_t>{1}, &text), WireRefusal::Malformed);
  EXPECT_EQ(DecodeText(std::vector<uint8_t>{}, &text), WireRefusal::Malformed);
  // The count of 1 takes only the 'a'. The 'b' left over has a refusal of its own, apart from a
  // string that is too short.
  EXPECT_EQ(DecodeText(std::vector<uint8_t>{1, 0, 'a', 'b'}, &text), WireRefusal::Trailing);
  // 8-bit text goes as it is.
  m = EncodeText(NetChat, "\xe9t\xe9");
  EXPECT_EQ(DecodeText(Payload(m), &text), WireRefusal::None);
  EXPECT_EQ(text, "\xe9t\xe9");
}

TEST(Records, PlayerState) {
  PlayerStateRecord r;
  // A position splits into cell and pixel at 64 pixels to the cell: 645 travels as 10 and 5, and
  // 64 * 127 + 63 as 127 and 63, the last pixel of the last cell the decoder takes.
  r.x = 64 * 10 + 5;
  r.y = 64 * 127 + 63;
  r.poseTimer = 7;
  r.pose = 1;
  r.attackPose = 4;
  r.shots = 3;
  r.weapon = 3;
  r.slot = 2;
  r.angle = 359;
  std::vector<uint8_t> m = EncodePlayerState(r);
  ASSERT_EQ(m.size(), 1 + kPlayerStateSize);
  // Fixes the byte order of the whole record: type, x cell and pixel, y cell and pixel, pose
  // timer, pose, attack pose, shots, weapon, slot, angle. The offsets of the refusal cases further
  // down count along this list, starting behind the type.
  EXPECT_EQ(m, (std::vector<uint8_t>{2, 10, 5, 127, 63, 7, 1, 4, 3, 3, 2, 249}));
  PlayerStateRecord back;
  ASSERT_EQ(DecodePlayerState(Payload(m), &back), WireRefusal::None);
  EXPECT_EQ(back.x, r.x);
  EXPECT_EQ(back.y, r.y);
  EXPECT_EQ(back.angle, 359);
  EXPECT_EQ(back.shots, 3);
  EXPECT_EQ(back.slot, 2);
  // Shots above 20 arrive as 20; the respawn form sits in cell 0 with pose 99.
  r.shots = 25;
  ASSERT_EQ(DecodePlayerState(Payload(EncodePlayerState(r)), &back), WireRefusal::None);
  EXPECT_EQ(back.shots, 20);
  // Both positions are below 64, so both cells are 0, which pose 99 depends on.
  r.x = 12;
  r.y = 40;
  r.pose = 99;
  ASSERT_EQ(DecodePlayerState(Payload(EncodePlayerState(r)), &back), WireRefusal::None);
  EXPECT_EQ(back.pose, 99);
  // What a host refuses.
  struct Bad { const char* what; int at; uint8_t value; };
  // Each case changes one byte of a default record, so a refusal can be laid to that byte alone.
  // The 255 cases are the codec's -1, which is refused for a cell or a weapon although the codec
  // itself can carry it.
  const std::vector<uint8_t> good = EncodePlayerState(PlayerStateRecord{});
  for (Bad b : {Bad{"cell x 128", 0, 128}, {"cell x -1", 0, 255}, {"pixel 64", 1, 64}, {"cell y 200", 2, 200},
                {"pixel y 64", 3, 64}, {"pose 6", 5, 6}, {"pose 98", 5, 98}, {"attack pose 24", 6, 24},
                {"weapon 23", 8, 23}, {"weapon -1", 8, 255}, {"angle 250", 10, 250}}) {
    std::vector<uint8_t> m2 = good;
    m2[1 + b.at] = b.value;
    EXPECT_EQ(DecodePlayerState(Payload(m2), &back), WireRefusal::Range) << b.what;
  }
  // Pose 99 and cell 3 are each in range; it is the pair that is refused.
  std::vector<uint8_t> respawnAway = good;
  respawnAway[1 + 5] = 99;
  respawnAway[1 + 0] = 3;
  EXPECT_EQ(DecodePlayerState(Payload(respawnAway), &back), WireRefusal::Range) << "pose 99 away from cell 0";
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(DecodePlayerState(Payload(longer), &back), WireRefusal::Size);
  // Skips the type and the first record byte, leaving one byte too few. Size has to match exactly
  // in both directions.
  EXPECT_EQ(DecodePlayerState(std::span<const uint8_t>(good).subspan(2), &back), WireRefusal::Size);
}

TEST(Records, MapChunk) {
  MapChunkRecord r;
  // The row has no byte of its own: it takes the place of cell 0's wall value, so wallY is checked
  // on cell 7 after decoding and not on cell 0.
  r.row = 63;
  for (int x = 0; x < 129; ++x) {
    r.cells[x].ground = static_cast<int16_t>(x);
    r.cells[x].wallY = -1;
    r.cells[x].object = 300;     // 45 after the codec
    r.cells[x].building = 300;   // 48 after the id wrap
  }
  // Too large for one byte, so it is split into its last two digits and its hundreds: 212 travels
  // as 12 at offset 8 and 2 at offset 11 of the cell's 12 bytes.
  r.cells[5].entrance = 212;
  std::vector<uint8_t> m = EncodeMapChunk(r);
  ASSERT_EQ(m.size(), 1 + kMapChunkSize);
  EXPECT_EQ(m[0], NetMapChunk);
  EXPECT_EQ(m[1 + 1], 63) << "the row rides in cell 0's wall byte";
  EXPECT_EQ(m[1 + 12 * 5 + 8], 12);
  EXPECT_EQ(m[1 + 12 * 5 + 11], 2);
  MapChunkRecord back;
  ASSERT_EQ(DecodeMapChunk(Payload(m), &back), WireRefusal::None);
  EXPECT_EQ(back.row, 63);
  EXPECT_EQ(back.cells[5].entrance, 212);
  EXPECT_EQ(back.cells[7].ground, 7);
  EXPECT_EQ(back.cells[7].wallY, -1);
  EXPECT_EQ(back.cells[7].object, 45);
  EXPECT_EQ(back.cells[7].building, 48);
  m.pop_back();
  EXPECT_EQ(DecodeMapChunk(Payload(m), &back), WireRefusal::Size);
}

TEST(Records, BuildingTableAndRects) {
  auto table = std::make_unique<BuildingTableRecord>();
  table->buildings[3].tintR = 0.85f;
  table->buildings[3].tintG = 1.0f;
  table->buildings[3].doorX = 17;
  table->buildings[3].lockStage = -1;
  table->netGame = true;
  std::vector<uint8_t> m = EncodeBuildingTable(*table);
  ASSERT_EQ(m.size(), 1 + kBuildingTableSize);
  // Tints travel in hundredths, so 0.85 becomes 85, and the lock stage of -1 becomes 255. Each
  // building takes 7 bytes.
  EXPECT_EQ(m[1 + 7 * 3 + 3], 85);
  EXPECT_EQ(m[1 + 7 * 3 + 6], 255);
  EXPECT_EQ(m[1 + 3591], 1);
  auto back = std::make_unique<BuildingTableRecord>();
  ASSERT_EQ(DecodeBuildingTable(Payload(m), back.get()), WireRefusal::None);
  EXPECT_FLOAT_EQ(back->buildings[3].tintR, 0.85f);
  EXPECT_FLOAT_EQ(back->buildings[3].tintG, 1.0f);
  EXPECT_EQ(back->buildings[3].doorX, 17);
  EXPECT_EQ(back->buildings[3].lockStage, -1);
  EXPECT_TRUE(back->netGame);
  m.push_back(0);
  EXPECT_EQ(DecodeBuildingTable(Payload(m), back.get()), WireRefusal::Size);

  auto rects = std::make_unique<BuildingRectsRecord>();
  rects->rects[2] = {10, 20, 30, 40};
  m = EncodeBuildingRects(*rects);
  ASSERT_EQ(m.size(), 1 + kBuildingRectsSize);
  // The struct is filled as left, top, right, bottom, but the wire puts right before top, so 20
  // and 30 change places. Four distinct numbers make a mixed-up order show. At 4 bytes each,
  // rectangle 2 starts at 8.
  EXPECT_EQ((std::vector<uint8_t>(m.begin() + 1 + 8, m.begin() + 1 + 12)), (std::vector<uint8_t>{10, 30, 20, 40}))
      << "left, right, top, bottom";
  auto rectsBack = std::make_unique<BuildingRectsRecord>();
  ASSERT_EQ(DecodeBuildingRects(Payload(m), rectsBack.get()), WireRefusal::None);
  EXPECT_EQ(rectsBack->rects[2].right, 30);
  EXPECT_EQ(rectsBack->rects[2].top, 20);
  EXPECT_EQ(DecodeBuildingRects(std::vector<uint8_t>(10), rectsBack.get()), WireRefusal::Size);
}

TEST(Records, MissionSetup) {
  auto r = std::make_unique<MissionSetupRecord>();
  r->stages[1].type = 3;
  r->stages[1].accessory[2] = 44;
  r->stages[1].killsNeeded = 12;
  r->startX = 64 * 63 + 32;
  r->startY = 64 * 62 + 1;
  r->fog = true;
  r->nightMission = true;
  r->weaponsOwned[0] = r->weaponsOwned[12] = true;
  r->stageSite[0] = 999;
  r->stageStartSite[0] = -1;
  r->sites[200].building = 412;
  r->sites[200].state = 2;
  r->stageCount = 4;
  std::vector<uint8_t> m = EncodeMissionSetup(*r);
  ASSERT_EQ(m.size(), 1 + kMissionSetupSize);
  EXPECT_EQ(m[1 + 21 + 11], 3);
  // The cell and the pixel of startX lie two bytes apart here, while the player record has them
  // side by side.
  EXPECT_EQ(m[1 + 672], 63);
  EXPECT_EQ(m[1 + 674], 32);
  EXPECT_EQ(m[1 + 680], 1) << "fog";
  // Only nightMission and fog are set, so the 0 in the next byte shows that the two neighbouring
  // options have not been swapped.
  EXPECT_EQ(m[1 + 682], 1) << "the fifth option before the fourth";
  EXPECT_EQ(m[1 + 683], 0);
  // Site numbers are split at 100 as well: 999 is 99 + 9 * 100. Through the plain codec it would
  // have arrived as 234.
  EXPECT_EQ(m[1 + 701], 99);
  EXPECT_EQ(m[1 + 702], 9);
  EXPECT_EQ(m[1 + 703], 255) << "a start site of -1 travels as 255 and 0";
  EXPECT_EQ(m[1 + 704], 0);
  EXPECT_EQ(m[1 + 829 + 6 * 200 + 4], 12);
  EXPECT_EQ(m[1 + 829 + 6 * 200 + 5], 4);
  EXPECT_EQ(m[1 + 2397], 4);
  auto back = std::make_unique<MissionSetupRecord>();
  ASSERT_EQ(DecodeMissionSetup(Payload(m), back.get()), WireRefusal::None);
  EXPECT_EQ(back->stages[1].accessory[2], 44);
  EXPECT_EQ(back->stages[1].killsNeeded, 12);
  EXPECT_EQ(back->startX, r->startX);
  EXPECT_EQ(back->startY, r->startY);
  EXPECT_TRUE(back->fog);
  EXPECT_TRUE(back->nightMission);
  EXPECT_FALSE(back->overcast);
  EXPECT_TRUE(back->weaponsOwned[12]);
  EXPECT_FALSE(back->weaponsOwned[11]);
  EXPECT_EQ(back->stageSite[0], 999);
  EXPECT_EQ(back->stageStartSite[0], -1);
  EXPECT_EQ(back->sites[200].building, 412);
  EXPECT_EQ(back->stageCount, 4);
  m.pop_back();
  EXPECT_EQ(DecodeMissionSetup(Payload(m), back.get()), WireRefusal::Size);
}

TEST(Records, WorldState) {
  WorldStateRecord r;
  r.players[0].x = 64 * 80 + 10;
  r.players[0].angle = 180;
  r.players[2].weapon = 14;
  r.npcs[4].x = 64 * 2 + 3;
  // Burn time and mode share one byte. A burn goes as 100 plus a fifth of it, so 400 gives 180;
  // without a burn, mode 2 goes as 90 + 2 = 92. A receiver can thus tell them apart at 100.
  r.npcs[4].burnMode = BurnModeByte(400, 0);
  r.npcs[5].burnMode = BurnModeByte(3, 0);
  r.npcs[6].burnMode = BurnModeByte(0, 2);
  r.npcs[31].kind = 13;
  r.markers[0].carrier = -1;
  r.markers[1].carrier = 5;
  r.markers[1].x = 64 * 9 + 9;
  std::vector<uint8_t> m = EncodeWorldState(r);
  ASSERT_EQ(m.size(), 1 + kWorldStateSize);
  EXPECT_EQ(m[1 + 9], 125) << "180 degrees";
  EXPECT_EQ(m[1 + 40 + 9 * 4 + 7], 180) << "burn 400";
  EXPECT_EQ(m[1 + 40 + 9 * 5 + 7], 101) << "burn 3";
  EXPECT_EQ(m[1 + 40 + 9 * 6 + 7], 92) << "mode 2";
  // A marker uses 200 for no carrier, not the codec's 255, and the decoder has to turn it back
  // into -1.
  EXPECT_EQ(m[1 + 328], 200) << "no carrier";
  WorldStateRecord back;
  ASSERT_EQ(DecodeWorldState(Payload(m), &back), WireRefusal::None);
  EXPECT_EQ(back.players[0].x, r.players[0].x);
  EXPECT_EQ(back.players[0].angle, 180);
  EXPECT_EQ(back.players[2].weapon, 14);
  EXPECT_EQ(back.npcs[4].x, r.npcs[4].x);
  EXPECT_EQ(back.npcs[4].burnMode * 5 - 500, 400);
  // The step of 5 loses detail: a burn of 3 went as 101 and reads back as 5. It must not become
  // 100, which would read back as no burn left.
  EXPECT_EQ(back.npcs[5].burnMode * 5 - 500, 5);
  EXPECT_EQ(back.npcs[31].kind, 13);
  EXPECT_EQ(back.markers[0].carrier, -1);
  EXPECT_EQ(back.markers[1].carrier, 5);
  EXPECT_EQ(back.markers[1].x, r.markers[1].x);
  EXPECT_EQ(DecodeWorldState(std::vector<uint8_t>(375), &back), WireRefusal::Size);
}

TEST(Records, PlayerLooks) {
  PlayerLooksRecord r;
  r.host = {3, 17, 5, {1, 2, 3, 44}};
  r.clients[1] = {9, 31, 7, {0, 0, 0, 1}};
  r.slotFree = {false, false, true};
  std::vector<uint8_t> m = EncodePlayerLooks(r);
  ASSERT_EQ(m.size(), 1 + kPlayerLooksSize);
  EXPECT_EQ((std::vector<uint8_t>(m.begin() + 1, m.begin() + 8)), (std::vector<uint8_t>{3, 17, 5, 1, 2, 3, 44}))
      << "legs, torso, head, accessories";
  // The host takes 7 bytes and each client 8, the eighth telling whether its slot is free. Client
  // 2's flag is therefore at 7 + 16 + 7 = 30.
  EXPECT_EQ(m[1 + 7 + 8 * 2 + 7], 1) << "a free slot";
  PlayerLooksRecord back;
  ASSERT_EQ(DecodePlayerLooks(Payload(m), &back), WireRefusal::None);
  EXPECT_EQ(back.clients[1].torso, 31);
  EXPECT_EQ(back.clients[1].accessory[3], 1);
  EXPECT_TRUE(back.slotFree[2]);
  EXPECT_FALSE(back.slotFree[0]);
  EXPECT_EQ(DecodePlayerLooks(std::vector<uint8_t>(32), &back), WireRefusal::Size);
}

}  // namespace
