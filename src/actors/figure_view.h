// The one record view the human drawer reads its figure through: the player, an NPC slot, a
// party slot or a private figure record, as references into their own tables.
#pragma once
#include <array>
#include <cstdint>

struct FigureView {
  enum Role : int16_t { Player, Npc, Party, Private };
  Role role = Private;
  int16_t index = 0;  // the NPC slot or the party slot
  int16_t *x, *y, *angle, *pose, *timer, *weapon;
  int16_t *legsLook, *torsoLook, *headLook;
  std::array<int16_t, 4>* accessory;
  // The NPC-like fields (a player or party figure has none of its own: they point at spares).
  int16_t *kind, *mode, *burn;
};

// The figure being drawn, for the held-weapon drawer's private records.
inline FigureView* DrawnFigure = nullptr;
