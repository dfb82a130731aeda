// Painter's order within one row: sprites sorted by x, cells threaded in between.
#include "world/sprites.h"

#include "actors/state.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/state.h"
#include "world/state.h"

namespace {

// A list with nothing in it still holds one 0, so a loop over it runs once and sees code 0; Append
// overwrites that 0 with the first real code.
bool IsEmpty(const std::vector<int16_t>& list) { return list.size() == 1 && list[0] == 0; }

void Append(std::vector<int16_t>& list, int16_t code) {
  if (IsEmpty(list)) list[0] = code;
  else list.push_back(code);
}

// The west bound is exclusive: a sprite at exactly x = xlo * 64 is left out, while y = row * 64
// still belongs to the row.
bool InRow(int32_t x, int32_t y, int row, int xlo, int xhi) {
  return row * 64 <= y && y < (row + 1) * 64 && xlo * 64 < x && x < (xhi + 1) * 64;
}

// The plain x of an entry already in the list.
int32_t EntryX(int16_t code) {
  if (code >= 1 && code <= 4) return PartyX[static_cast<size_t>(code - 1)];
  if (code == 5) return PlayerX;
  if (code < 74) return NpcX[static_cast<size_t>(code - 10)];
  return EffectX[static_cast<size_t>(code - 100)];
}

}  // namespace

// The key is compared with the plain x of the entries, not with their keys. Callers give actors x
// + 2, so an actor at x 100 (key 102) still lands after an entry at 101 and is drawn later.
void InsertSprite(int16_t code, int16_t key) {
  if (IsEmpty(SpriteList)) {
    SpriteList[0] = code;
    return;
  }
  SpriteList.push_back(0);
  const size_t n = SpriteList.size() - 1;
  // The code is written at j on every shift, so if each entry is larger the loop runs out with the
  // new code already at the front.
  for (size_t j = n; j-- > 0;) {
    if (EntryX(SpriteList[j]) > key) {
      SpriteList[j + 1] = SpriteList[j];
      SpriteList[j] = code;
    } else {
      SpriteList[j + 1] = code;
      return;
    }
  }
}

void BuildSpriteList(int16_t row, int16_t xlo, int16_t xhi) {
  SpriteList.assign(1, 0);
  for (int slot = 0; slot < kNpcSlots; ++slot) {
    if (NpcActive[slot] == 0) continue;
    const int cx = plat::IDiv(NpcX[slot], 64), cy = plat::IDiv(NpcY[slot], 64);
    // Keeps the CellBuilding lookup below inside the grid, which does not test its indexes.
    if (cx < 0 || cx > 255 || cy < 0 || cy > 255) continue;
    if (CellBuilding(cx, cy) != CurrentArea && !(PerceptolTimer > 0)) continue;
    if (!InRow(NpcX[slot], NpcY[slot], row, xlo, xhi)) continue;
    // Lying bodies are drawn with the ground, under every wall and standing actor.
    if (NpcState[slot] == 3 && NpcStateTimer[slot] >= 20 && NpcKind[slot] != 13) continue;
    InsertSprite(static_cast<int16_t>(10 + slot), plat::S16(NpcX[slot] + 2));
  }
  if (InRow(PlayerX, PlayerY, row, xlo, xhi)) InsertSprite(5, plat::S16(PlayerX + 2));
  if (Joined == -1 || Hosting == -1 || OpenWorld == -1) {
    for (int i = 0; i < kPartySlots; ++i) {
      if (PartyX[i] <= 0 || PartyY[i] <= 0 || !InRow(PartyX[i], PartyY[i], row, xlo, xhi)) continue;
      if (OpenWorld == -1) {
        InsertSprite(static_cast<int16_t>(i + 1), plat::S16(PartyX[i] + 2));
        continue;
      }
      // A network game: the party slots hold the other players.
      if (i == 0) {
        // The host leaves out slot 0 and a client slot OwnSlot + 1; the player has draw code 5 for
        // itself.
        if (Hosting == -1) continue;
      } else {
        if (PartyX[i] <= 60 || PartyY[i] <= 60) continue;
        if (Hosting != -1 && i == OwnSlot + 1) continue;
      }
      InsertSprite(static_cast<int16_t>(i + 1), plat::S16(PartyX[i] + 2));
    }
  }
  const int upper = EffectUpper;
  for (int slot = 0; slot <= upper && slot < kEffectSlots; ++slot) {
    if (EffectLife[slot] > 0 && InRow(EffectX[slot], EffectY[slot], row, xlo, xhi))
      InsertSprite(static_cast<int16_t>(100 + slot), EffectX[slot]);
  }
}

void MergeCellsIntoList(int16_t row, int16_t xlo, int16_t xhi) {
  DrawList.assign(1, 0);
  int c = xlo;
  int32_t sx = 0, sy = 0;
  for (int16_t e : SpriteList) {
    if (e == 0) {
      // The empty list: an x at the far edge makes the loop below emit the columns up to xhi - 1.
      // The 0 is then appended too, and DrawDepthPass skips it.
      sx = (xhi + 1) * 64;
    } else if (e >= 356) {
      // Pool slots from 256 on are not drawn by the street view.
      sy = -1;
    } else if (e <= 4) {
      sx = PartyX[static_cast<size_t>(e - 1)];
      sy = PartyY[static_cast<size_t>(e - 1)];
    } else if (e == 5) {
      sx = PlayerX;
      sy = PlayerY;
    } else if (e < 74) {
      sx = NpcX[static_cast<size_t>(e - 10)];
      sy = NpcY[static_cast<size_t>(e - 10)];
    } else {
      sx = EffectX[static_cast<size_t>(e - 100)];
      sy = EffectY[static_cast<size_t>(e - 100)];
    }
    // A column goes before the sprite if its east edge lies strictly west of it. With xlo 0 and x
    // 200, columns 0, 1 and 2 (edge 192) come first, and column 3 is drawn after the sprite.
    while (c <= xhi && (c + 1) * 64 < sx) {
      Append(DrawList, static_cast<int16_t>(1000 + c));
      ++c;
    }
    if (sy != -1) Append(DrawList, e);
  }
  while (c < xhi) {
    Append(DrawList, static_cast<int16_t>(1000 + c));
    ++c;
  }
  (void)row;
}
