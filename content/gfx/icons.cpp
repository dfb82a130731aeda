/*
 * Draws the game's icons, each in a 32 by 32 cell of a larger canvas. The entry points take the
 * cell's top left corner and, for a set of pictures, a number; they put a Pen at that corner, clip
 * to the cell, and hand over to small routines that paint in cell coordinates from 0 to 32. Those
 * routines keep no state and paint from back to front, so the order of their lines decides what
 * covers what. They neither clip nor outline, which lets one picture serve several sets: skills
 * borrow weapon and item pictures. The entry point then outlines the finished picture and lifts
 * the clip.
 */
#include "icons.h"

#include <cmath>

#include "paint.h"

namespace gfx {

namespace {

constexpr float kPi = 3.14159265f;

// ---- weapons (side views, muzzle to the right) ----

void Pistol(const Pen& p, Col body, float len, float h, bool grip = true) {
  // slide and frame
  p.RectV(7, 10, 7 + len, 10 + h, body);
  // A light strip on the top row of the slide's last 2 columns. It follows len: the handgun's 17
  // puts it at x 22 to 24.
  p.Rect(7 + len - 2, 10, 7 + len, 11, Lighter(body, 0.5f));
  // The grip hangs from the slide's underside but its foot stays at y 25, so a larger h shortens
  // the grip instead of moving it: h 5 gives a grip from y 15 to 25. The two numbers after the
  // points repeat the shape's top and bottom and must be changed with them.
  if (grip) p.PolyV({{8, 10 + h}, {14, 10 + h}, {12, 25}, {6, 25}}, 10 + h, 25, kBlack);
  // The centre lies one radius below the slide's underside, so the ring just touches it: for h 5
  // the centre is at y 17.5 and the ring's top at 15.
  p.Ring(15.5f, 10 + h + 2.5f, 2.5f, 1.2f, kBlack);  // trigger guard
}

void Handgun(const Pen& p) { Pistol(p, kGunmetal, 17, 5); }

void Handcannon(const Pen& p) {
  p.RectV(5, 9, 28, 15, kSteel);
  p.Rect(5, 9, 28, 10, kWhite);
  p.Rect(24, 8, 26, 9, kSteel);
  p.PolyV({{6, 15}, {13, 15}, {11, 27}, {4, 27}}, 15, 27, kBlack);
  p.Ring(15.5f, 17.5f, 2.8f, 1.3f, kBlack);
}

void FlareGun(const Pen& p) {
  Col o = C(240, 120, 20);
  p.Round(8, 9, 28, 16, 2, o);
  p.Disc(27, 12.5f, 3.5f, C(255, 170, 60));
  p.Dot(27.5f, 12.5f, 1.6f, kBlack);
  p.PolyV({{9, 15}, {16, 15}, {14, 27}, {7, 27}}, 15, 27, o);
  p.Ring(17.5f, 18, 2.5f, 1.2f, kBlack);
}

void Revolver(const Pen& p) {
  p.RectV(14, 10, 30, 13, kSteel);
  p.Round(9, 8, 17, 17, 2, kSteel);
  // Flutes at y 10.5, 13 and 15.5, all inside the cylinder, which spans y 8 to 17.
  for (int i = 0; i < 3; ++i) p.Line(10, 10.5f + i * 2.5f, 16, 10.5f + i * 2.5f, 0.8f, kGunmetal);
  p.PolyV({{5, 11}, {10, 12}, {9, 26}, {3, 25}}, 11, 26, kWood);
  p.Ring(12.5f, 19.5f, 2.5f, 1.2f, kBlack);
  p.Line(7, 9, 9, 7, 1.5f, kGunmetal);  // hammer
}

void Smg(const Pen& p) {
  p.RectV(6, 9, 26, 15, kGunmetal);
  p.Rect(26, 11, 31, 13, kBlack);
  p.RectV(14, 15, 18, 28, kBlack);  // magazine
  p.PolyV({{7, 15}, {11, 15}, {10, 22}, {6, 22}}, 15, 22, kBlack);
  p.Lines({{6, 11}, {1, 11}, {1, 15}}, 1.4f, kGunmetal);  // folding stock
}

void Shotgun(const Pen& p) {
  p.RectV(12, 11, 31, 13, kGunmetal);  // barrel
  p.RectV(16, 13.5f, 26, 16.5f, kWood);  // pump
  p.RectV(9, 11, 15, 16, kGunmetal);   // receiver
  p.PolyV({{1, 13}, {10, 11.5f}, {10, 16}, {2, 20}}, 11, 20, kWood);
}

void Flamethrower(const Pen& p) {
  p.Round(2, 6, 11, 26, 4, C(190, 40, 30));  // tank
  p.Rect(3, 11, 10, 12, kBrass);
  p.Lines({{10, 22}, {14, 24}, {16, 20}}, 1.5f, kBlack);  // hose
  p.RectV(13, 15, 26, 19, kGunmetal);
  p.PolyV({{14, 19}, {18, 19}, {17, 25}, {13, 25}}, 19, 25, kBlack);
  // The canvas works in its own coordinates, not the cell's, so the Pen's origin is added by hand
  // here. Without it the flame would land near the canvas's top left corner, and for any other
  // cell the clip would cut it away.
  p.cv.Ellipse(p.ox + 29, p.oy + 17, 3, 2.5f, Radial(p.P(29, 17), 3, C(255, 240, 120), C(255, 110, 20)));
}

void Knife(const Pen& p) {
  p.PolyV({{12, 14}, {26, 11}, {31, 13}, {26, 17}, {12, 17}}, 11, 17, kSteel);
  p.Line(13, 15.5f, 27, 13.5f, 0.7f, kWhite);
  p.Rect(10, 11, 12, 20, kBrass);
  p.RectV(2, 13, 10, 18, kBlack);
  p.Rect(3, 14, 4, 17, kGunmetal);
}

void Chainsaw(const Pen& p) {
  p.cv.RoundRect(p.ox + 14, p.oy + 12, p.ox + 31, p.oy + 19, 3.5f, Solid(kSteel));
  // Teeth one pixel wide with one pixel between them, from x 15 to 30. This row sits right on the
  // bar's upper edge at y 12, the next one right under its lower edge at y 19.
  for (int i = 0; i < 8; ++i) p.Rect(15 + i * 2, 11, 16 + i * 2, 12, kBlack);
  for (int i = 0; i < 8; ++i) p.Rect(15 + i * 2, 19, 16 + i * 2, 20, kBlack);
  // Painted after the bar and the teeth, so the motor housing covers the bar's rear end and the
  // first tooth of each row (x 15 to 16).
  p.Round(3, 9, 16, 22, 3, C(230, 150, 20));
  p.Lines({{5, 9}, {7, 4}, {13, 4}, {14, 9}}, 1.6f, kBlack);  // handle
  p.Rect(6, 13, 12, 15, kBlack);
}

void Rifle(const Pen& p) {
  p.RectV(13, 13, 31, 15, kGunmetal);
  p.PolyV({{1, 15}, {14, 13}, {18, 17}, {13, 18}, {4, 20}}, 13, 20, kWood);
  p.RectV(11, 8, 22, 11, kBlack);  // scope
  p.Rect(12, 11, 13, 13, kBlack);
  p.Rect(20, 11, 21, 13, kBlack);
  p.Disc(22, 9.5f, 1.8f, C(120, 180, 230));
}

void Crossbow(const Pen& p) {
  p.RectV(4, 14, 28, 17, kWood);
  p.Lines({{22, 4}, {25, 10}, {26, 15.5f}, {25, 21}, {22, 27}}, 2, kGunmetal);
  // The string runs from one limb tip back to x 14 and out to the other tip, which shows the bow
  // drawn. Its ends repeat the first and last points of the limbs above and have to move with
  // them.
  p.Lines({{22, 4}, {14, 15.5f}, {22, 27}}, 0.8f, kWhite);
  p.Line(10, 15.5f, 31, 15.5f, 1, kSteel);
  p.Poly({{29, 13.5f}, {32, 15.5f}, {29, 17.5f}}, kSteel);
}

void LaserGun(const Pen& p) {
  p.Round(6, 9, 24, 17, 3, C(80, 90, 120));
  for (int i = 0; i < 3; ++i) p.Rect(10 + i * 4, 10, 12 + i * 4, 16, C(90, 230, 255));
  p.RectV(24, 11, 30, 15, kSteel);
  p.Glow(30, 13, 4, C(120, 240, 255));
  p.PolyV({{8, 17}, {13, 17}, {11, 26}, {6, 26}}, 17, 26, kBlack);
}

void Silencer(const Pen& p) {
  // A length of 12 ends the slide at x 19, exactly where the silencer's tube begins on the next
  // line. Change one and the other must follow, or a gap opens between them.
  Pistol(p, kGunmetal, 12, 5);
  p.RectV(19, 10.5f, 31, 14.5f, kBlack);
  p.Rect(20, 11, 30, 12, kGunmetal);
}

void Tec9(const Pen& p) {
  p.RectV(8, 10, 24, 15, kBlack);
  // The holes lie at x 17, 19.2, 21.4 and 23.6. The last one reaches a little past the body's end
  // at x 24, and the barrel painted next covers that part.
  for (int i = 0; i < 4; ++i) p.Dot(17 + i * 2.2f, 12.5f, 0.7f, kGunmetal);  // vented shroud
  p.Rect(24, 11.5f, 29, 13.5f, kGunmetal);
  p.RectV(13, 15, 17, 28, kGunmetal);  // magazine ahead of the trigger
  p.PolyV({{8, 15}, {12, 15}, {11, 24}, {7, 24}}, 15, 24, kBlack);
  p.Ring(19.5f, 17.5f, 2.3f, 1.1f, kBlack);
}

void MiniSaw(const Pen& p) {
  p.RectV(6, 10, 24, 16, C(70, 80, 60));
  p.Rect(24, 12, 31, 14, kBlack);
  p.Lines({{28, 14}, {26, 22}}, 1, kBlack);
  p.Lines({{28, 14}, {30, 22}}, 1, kBlack);  // bipod
  p.RectV(11, 16, 19, 23, C(60, 70, 50));   // box magazine
  p.PolyV({{1, 11}, {7, 11}, {7, 16}, {2, 19}}, 11, 19, kBlack);
  p.Rect(11, 8, 20, 10, kBlack);  // carry handle
}

void Medkit(const Pen& p) {
  p.Round(4, 8, 28, 27, 3, kWhite);
  p.Rect(12, 5, 20, 8, kGunmetal);
  p.Rect(14, 11, 18, 24, kRed);
  p.Rect(9.5f, 15.5f, 22.5f, 19.5f, kRed);
}

void Molotov(const Pen& p) {
  p.Round(10, 12, 22, 29, 4, C(60, 140, 70));
  p.Rect(11, 18, 21, 24, C(230, 210, 150));  // label
  p.Rect(14, 6, 18, 12, C(60, 140, 70));
  p.Lines({{16, 7}, {15, 3}, {18, 1}}, 2, C(240, 230, 210));  // rag
  p.Glow(18, 2, 6, C(255, 160, 40), 1.2f);
}

void PipeBomb(const Pen& p) {
  p.RectV(6, 11, 26, 21, C(130, 130, 125));
  p.RectV(4, 10, 8, 22, kGunmetal);
  p.RectV(24, 10, 28, 22, kGunmetal);
  p.Lines({{26, 16}, {29, 12}, {27, 7}}, 1.2f, kBlack);  // fuse
  p.Glow(27, 7, 4, C(255, 220, 90));
}

void EmpBomb(const Pen& p) {
  p.Disc(16, 17, 10, C(60, 80, 140));
  p.Ring(16, 17, 6, 1.5f, C(110, 210, 255));
  p.Dot(16, 17, 2.5f, C(180, 240, 255));
  p.Rect(13, 4, 19, 8, kGunmetal);
  p.Lines({{19, 5}, {24, 3}}, 1.2f, kSteel);
}

// ---- ammunition ----

void Rounds(const Pen& p, int n, float w, float h, Col tip, Col casing) {
  // The row's width: n rounds with a gap of 1.5 after each, less the gap after the last. Four
  // rounds of width 4 make 4 * 5.5 - 1.5 = 20.5, so the row starts at 16 - 10.25 = 5.75 and is
  // centred in the cell.
  float total = n * (w + 1.5f) - 1.5f;
  float x = 16 - total / 2;
  for (int i = 0; i < n; ++i) {
    float bx = x + i * (w + 1.5f);
    // The casing is the lower 65 percent of the height and stands on y 28. For h 12 it reaches
    // from y 20.2 to 28.
    p.RectH(bx, 28 - h * 0.65f, bx + w, 28, casing);
    // The bullet is an ellipse centred on the casing's top edge; its lower half overlaps the
    // casing. Its upper half adds the other 35 percent, so the round is exactly h high: for h 12
    // the centre is at 20.2, the half height 4.2 and the point at y 16.
    p.cv.Ellipse(p.ox + bx + w / 2, p.oy + 28 - h * 0.65f, w / 2, h * 0.35f, Solid(tip));
  }
}

// w is a weapon number, the same that WeaponIcon takes. A number without a case of its own, such
// as 4 or 5, gets the default, which is the same row of rounds as case 0.
void Ammo(const Pen& p, int w) {
  switch (w) {
    case 0: Rounds(p, 4, 4, 12, C(180, 110, 60), kBrass); break;
    case 1: Rounds(p, 3, 6, 18, C(190, 120, 70), kBrass); break;
    case 2:  // flare shells
      for (int i = 0; i < 3; ++i) {
        // Shells 6 wide at a step of 8, at x 5, 13 and 21. The last ends at 27, so the group is
        // centred on x 16.
        p.RectV(5 + i * 8, 10, 11 + i * 8, 28, C(230, 100, 30));
        p.Rect(5 + i * 8, 24, 11 + i * 8, 28, kBrass);
      }
      break;
    case 3:  // speed loader
      p.Disc(16, 18, 11, kGunmetal);
      for (int i = 0; i < 6; ++i) {
        // Six steps of 60 degrees. Round 0 sits at the right, (22.5, 18), and as y grows downward
        // the rest follow clockwise. Neighbours' centres are 6.5 apart and each round is 5.2
        // across, so they stay separate, and 6.5 + 2.6 = 9.1 keeps them inside the loader's radius
        // of 11.
        float a = i * kPi / 3;
        p.Disc(16 + std::cos(a) * 6.5f, 18 + std::sin(a) * 6.5f, 2.6f, kBrass);
      }
      break;
    case 7:  // throwing knives
      for (int i = 0; i < 3; ++i) {
        float x = 6 + i * 8;
        p.PolyV({{x, 26}, {x + 4, 26}, {x + 2, 4}}, 4, 26, kSteel);
        p.Rect(x, 24, x + 4, 29, kBlack);
      }
      break;
    case 9: Rounds(p, 3, 4, 22, C(170, 100, 50), kBrass); break;
    case 10:  // bolts
      for (int i = 0; i < 3; ++i) {
        float y = 8 + i * 7;
        p.Line(3, y + 3, 26, y, 1.5f, kWood);
        p.Poly({{26, y - 2}, {31, y - 0.5f}, {26.5f, y + 2}}, kSteel);
        p.Poly({{3, y + 3}, {7, y + 0.5f}, {7, y + 4.5f}}, kRed);
      }
      break;
    case 11:  // power cell
      p.Round(8, 6, 24, 29, 3, C(60, 70, 90));
      p.Rect(13, 3, 19, 6, kSteel);
      p.Rect(11, 10, 21, 26, C(60, 220, 255));
      p.Glow(16, 18, 10, C(80, 200, 255), 0.6f);
      break;
    case 12:  // the silencer shoots the handgun's rounds: a magazine
    case 13:
      p.PolyV({{10, 4}, {20, 4}, {23, 29}, {13, 29}}, 4, 29, w == 13 ? kBlack : kGunmetal);
      p.Rect(12, 4, 18, 7, kBrass);
      break;
    case 14:  // belt
      for (int i = 0; i < 6; ++i) {
        // The sine makes the belt sag and rise: the tops start at y 10, drop to about 13.9 at the
        // third round and climb to about 6.1 at the sixth. The step of 4.6 is a little more than
        // the 4.4 width of a black link, so the links stay apart.
        float x = 3 + i * 4.6f, y = 10 + std::sin(i * 0.9f) * 4;
        p.RectV(x, y, x + 3.4f, y + 12, kBrass);
        p.Rect(x - 0.5f, y + 10, x + 3.9f, y + 14, kBlack);
      }
      break;
    case 15:  // the map and mission papers
      // Paints nothing. The case is still needed, because without it number 15 would fall to the
      // default and show rounds.
      break;
    default: Rounds(p, 4, 4, 12, C(180, 110, 60), kBrass); break;
  }
}

// ---- items ----

void Potion(const Pen& p, Col c) {
  p.Disc(16, 20, 9, c);
  p.RectV(13, 6, 19, 13, Lighter(c, 0.2f));
  p.Rect(12, 4, 20, 7, kWood);
  p.Dot(13, 17, 2, Lighter(c, 0.7f));
}

// The liquid is painted inside the glass, one pixel in from each side and only from y 14 down, so
// the upper part of the tube looks empty.
void Vial(const Pen& p, Col c) {
  p.Round(12, 6, 20, 29, 4, C(200, 210, 220));
  p.Round(13, 14, 19, 28, 3, c);
  p.Rect(11, 4, 21, 7, kGunmetal);
}

// The face is common to every kind; kinds 0, 1 and 2 add their features and return. Any other
// value falls through to the gas mask at the end, so a new kind needs its own block with a return
// before that point.
void Mask(const Pen& p, Col c, int kind) {
  p.Oval(16, 16, 11, 13, c);
  Col eye = kBlack;
  if (kind == 0) {  // demon: horns and a grin
    // The demon's features are mirrored about the cell's middle: each x on the left becomes 32 - x
    // on the right, as 3 becomes 29 for the horn's tip. Change both halves together.
    p.Poly({{6, 8}, {3, 1}, {10, 5}}, C(220, 200, 160));
    p.Poly({{26, 8}, {29, 1}, {22, 5}}, C(220, 200, 160));
    p.Poly({{8, 12}, {14, 15}, {9, 16}}, C(255, 220, 40));
    p.Poly({{24, 12}, {18, 15}, {23, 16}}, C(255, 220, 40));
    p.Poly({{9, 21}, {23, 21}, {16, 27}}, kBlack);
    return;
  }
  if (kind == 1) {  // ski mask: eye and mouth holes
    p.Rect(8, 11, 24, 17, C(230, 190, 150));
    p.Dot(12, 14, 2, eye);
    p.Dot(20, 14, 2, eye);
    p.Oval(16, 23, 3.5f, 2.5f, C(200, 90, 90));
    return;
  }
  if (kind == 2) {  // hockey mask: holes and red marks
    p.Oval(11, 13, 2.8f, 2, eye);
    p.Oval(21, 13, 2.8f, 2, eye);
    // Six holes in three columns and two rows: i % 3 picks x 10, 16 or 22, and i / 3, a
    // whole-number division, picks y 20 or 24. Hole 4 lands at (16, 24).
    for (int i = 0; i < 6; ++i) p.Dot(10 + (i % 3) * 6, 20 + (i / 3) * 4, 0.9f, eye);
    p.Poly({{6, 9}, {10, 7}, {9, 11}}, kRed);
    p.Poly({{26, 9}, {22, 7}, {23, 11}}, kRed);
    return;
  }
  // gas mask
  p.Disc(10.5f, 13, 4, C(150, 200, 210));
  p.Disc(21.5f, 13, 4, C(150, 200, 210));
  p.Disc(16, 24, 5, kGunmetal);
  p.Ring(16, 24, 3, 1, kBlack);
}

void Whistle(const Pen& p, Col c) {
  p.Round(4, 13, 22, 23, 5, c);
  p.Round(20, 14, 30, 19, 1, Darker(c, 0.2f));
  p.Dot(10, 16, 2.5f, kBlack);
  p.Ring(6, 10, 4, 1.2f, kSteel);
}

void Syringe(const Pen& p, Col c) {
  p.Line(4, 28, 9, 23, 1, kSteel);                    // needle
  // This goes straight to the canvas, so the corners pass through p.Pts first. The liquid on the
  // next line shares the barrel's lower right edge and is shorter and narrower than it, which
  // leaves clear glass around the rest.
  p.cv.Poly(p.Pts({{8, 22}, {20, 10}, {24, 14}, {12, 26}}), Solid(C(220, 230, 235)));
  p.cv.Poly(p.Pts({{10, 22}, {17, 15}, {20, 18}, {13, 25}}), Solid(c));
  p.Line(22, 12, 27, 7, 2.5f, kGunmetal);              // plunger
  p.Line(24, 4, 30, 10, 2, kGunmetal);
}

void Crystal(const Pen& p, Col c) {
  p.PolyV({{16, 2}, {25, 12}, {21, 29}, {11, 29}, {7, 12}}, 2, 29, c);
  // The left half again in a lighter tone, which makes the middle line read as an edge between two
  // facets. Its points repeat the left side of the outline above.
  p.Poly({{16, 2}, {16, 29}, {11, 29}, {7, 12}}, Lighter(c, 0.25f));
  p.Line(16, 2, 16, 29, 0.8f, Lighter(c, 0.6f));
  p.Glow(16, 14, 12, c, 0.35f);
}

// Paints item n into a cell that the caller has already clipped, and leaves the outline to the
// caller. SkillIcon also uses items 22, 23 and 28, so a change to one of these shows on its skill
// badge too. An unknown number paints nothing.
void Item(const Pen& p, int n) {
  switch (n) {
    case 0:  // duct tape
      p.Disc(16, 16, 12, C(170, 175, 180));
      p.Disc(16, 16, 5.5f, C(90, 70, 50));
      p.Dot(16, 16, 4, kOutline);
      // The loose end of the tape. Its lower edge at y 28 is the roll's lowest point (16 + 12), so
      // the strip seems to run off the roll.
      p.Rect(16, 26, 30, 28, C(170, 175, 180));
      break;
    case 1:  // car battery, strapped to a chair: the interrogation seat shows the same cell
      p.Line(6, 2, 6, 16, 2.5f, kWood);
      p.Line(26, 2, 26, 16, 2.5f, kWood);
      p.Line(6, 4, 26, 4, 2.5f, kWood);
      p.Line(6, 9, 26, 9, 1.5f, kWood);
      p.RectV(4, 14, 28, 30, C(40, 44, 52));
      p.Rect(4, 14, 28, 17, C(200, 60, 40));
      p.RectV(7, 11, 11, 14, kRed);
      p.RectV(21, 11, 25, 14, kGunmetal);
      p.Line(13, 23, 19, 23, 2, kWhite);
      p.Line(16, 20, 16, 26, 2, kWhite);
      p.Lines({{9, 11}, {8, 7}, {12, 6}}, 1, kRed);
      break;
    case 2: Potion(p, C(220, 30, 30)); break;
    case 3: Potion(p, C(240, 130, 20)); break;
    case 4: Potion(p, C(240, 220, 40)); break;
    case 5: Potion(p, C(50, 200, 60)); break;
    case 6: Potion(p, C(50, 90, 230)); break;
    case 7: Potion(p, C(160, 60, 210)); break;
    case 8: Vial(p, C(220, 30, 30)); break;
    case 9: Vial(p, C(240, 220, 40)); break;
    case 10: Vial(p, C(50, 90, 230)); break;
    case 11: Molotov(p); break;
    case 12: EmpBomb(p); break;
    case 13: PipeBomb(p); break;
    case 14: Mask(p, C(190, 30, 30), 0); break;
    case 15: Mask(p, C(40, 40, 48), 1); break;
    case 16: Mask(p, C(235, 230, 215), 2); break;
    case 17: Mask(p, C(80, 100, 70), 3); break;
    case 18: Whistle(p, C(240, 210, 40)); break;
    case 19: Whistle(p, C(220, 40, 40)); break;
    case 20:  // energy bar
      p.cv.Poly(p.Pts({{3, 20}, {24, 7}, {29, 13}, {8, 26}}), Solid(C(40, 120, 200)));
      p.cv.Poly(p.Pts({{9, 18}, {20, 11}, {22, 14}, {11, 21}}), Solid(C(250, 200, 40)));
      break;
    case 21:  // caffeine pills
      p.Round(9, 4, 23, 28, 3, C(240, 240, 240));
      p.Rect(9, 4, 23, 9, C(120, 70, 30));
      p.Rect(11, 13, 21, 22, C(150, 90, 40));
      p.Oval(27, 26, 3, 2, kWhite);
      break;
    case 22:  // sentry gun
      p.Lines({{8, 29}, {16, 19}, {24, 29}}, 2, kGunmetal);
      p.Line(16, 19, 16, 29, 2, kGunmetal);
      p.Round(8, 10, 22, 19, 2, C(100, 110, 80));
      p.RectV(21, 12, 31, 15, kBlack);
      break;
    case 23:  // Tesla generator
      p.RectV(8, 22, 24, 29, kGunmetal);
      p.RectV(13, 8, 19, 22, kBrass);
      for (int i = 0; i < 4; ++i) p.Rect(12, 10 + i * 3, 20, 11 + i * 3, C(180, 100, 40));
      p.Disc(16, 6, 4, kSteel);
      p.Lines({{19, 5}, {24, 2}, {22, 6}, {28, 4}}, 1, C(150, 220, 255));
      break;
    case 24: Syringe(p, C(240, 40, 40)); break;
    case 25: Syringe(p, C(60, 220, 60)); break;
    case 26: Syringe(p, C(80, 140, 255)); break;
    case 27:  // filthy meat (also the lure laid on the street)
      p.Oval(15, 18, 12, 9, C(170, 60, 60));
      p.Oval(13, 17, 7, 5, C(200, 110, 110));
      p.Disc(25, 10, 3, C(230, 225, 210));
      p.Line(20, 14, 25, 10, 2.5f, C(230, 225, 210));
      for (int i = 0; i < 4; ++i) p.Dot(6 + i * 6, 21 + (i % 2) * 3, 0.9f, C(80, 120, 40));
      break;
    case 28:  // GPS
      p.Round(7, 3, 25, 29, 3, C(60, 60, 70));
      p.Rect(10, 7, 22, 19, C(80, 200, 120));
      p.Dot(16, 13, 1.8f, kRed);
      p.Ring(16, 13, 4, 0.8f, C(20, 90, 40));
      for (int i = 0; i < 3; ++i) p.Dot(11 + i * 5, 24, 1.5f, kSteel);
      break;
    case 29: Crystal(p, C(150, 220, 255)); break;
    case 30:  // cigarettes
      p.RectV(7, 8, 25, 29, C(200, 30, 30));
      p.Rect(7, 8, 25, 13, kWhite);
      p.Rect(10, 3, 13, 8, C(240, 240, 230));
      p.Rect(15, 4, 18, 8, C(240, 240, 230));
      p.Rect(10, 3, 13, 4, C(220, 150, 60));
      break;
    case 31:  // dirt-bike keys
      p.Ring(9, 10, 6, 2.2f, kBrass);
      p.Line(13, 14, 27, 28, 2.5f, kSteel);
      p.Line(22, 23, 25, 20, 2, kSteel);
      p.Line(25, 26, 28, 23, 2, kSteel);
      p.Round(1, 21, 11, 29, 2, C(220, 40, 30));
      break;
    case 32:  // catalyst
      p.Poly({{12, 4}, {20, 4}, {20, 12}, {27, 27}, {5, 27}, {12, 12}}, C(200, 210, 220));
      // The liquid's upper corners are set on the flask's slanted walls: between (20, 12) and (27,
      // 27) the wall is at about x 23 when y is 19. Another filling height needs new x values, or
      // the liquid leaves the glass or falls short of it.
      p.Poly({{9, 19}, {23, 19}, {27, 27}, {5, 27}}, C(240, 240, 90));
      p.Rect(11, 3, 21, 5, kGunmetal);
      break;
    case 33:  // Perceptol: eye drops for the night
      p.Round(10, 9, 22, 29, 3, C(40, 60, 120));
      p.PolyV({{13, 9}, {19, 9}, {16, 2}}, 2, 9, kWhite);
      p.Oval(16, 19, 4.5f, 2.8f, kWhite);
      p.Dot(16, 19, 1.8f, C(40, 200, 80));
      break;
    case 34:  // Stimulyte
      p.Round(8, 6, 24, 29, 4, C(240, 240, 245));
      p.Rect(8, 13, 24, 22, C(240, 120, 20));
      p.Rect(10, 3, 22, 7, kGunmetal);
      p.Line(12, 17.5f, 20, 17.5f, 1.5f, kWhite);
      break;
    case 35:  // Mercuronicum
      p.Round(9, 8, 23, 29, 6, C(200, 205, 215));
      p.Oval(16, 21, 5, 5, C(160, 170, 190));
      p.Dot(14, 19, 1.6f, kWhite);
      p.Rect(12, 4, 20, 9, kGunmetal);
      break;
    // FrameIcon takes the cell's corner on the canvas, so the Pen's origin is turned back into
    // whole numbers. It sets the clip itself and lifts it before returning, so nothing that relies
    // on the clip may be painted after this call.
    case 36: FrameIcon(p.cv, static_cast<int>(p.ox), static_cast<int>(p.oy), C(250, 240, 120)); break;
    case 37:  // red mirror
      p.Oval(16, 13, 10, 11, C(150, 110, 40));
      p.Oval(16, 13, 7.5f, 8.5f, C(200, 30, 50));
      p.Line(10, 9, 14, 6, 1.5f, C(255, 160, 170));
      p.RectV(14, 23, 18, 31, C(150, 110, 40));
      break;
    case 38:  // severed hand (also the homing device it leaves)
      p.Round(8, 12, 22, 26, 4, C(200, 160, 130));
      // Four fingers at a step of 3.6. The comparison counts as 1 for the first and last finger,
      // which start 3 lower: the tops are at y 6, 3, 3 and 6. They all end at y 14, inside the
      // palm that begins at 12.
      for (int i = 0; i < 4; ++i) p.Round(8 + i * 3.6f, 3 + (i == 0 || i == 3) * 3, 11 + i * 3.6f, 14, 1.5f, C(200, 160, 130));
      p.Round(20, 14, 27, 18, 2, C(200, 160, 130));
      p.Round(9, 25, 21, 29, 1, C(170, 20, 20));
      break;
    case 39: Crystal(p, C(240, 40, 60)); break;
    case 40:  // Broodwich
      p.Oval(16, 14, 13, 5, C(220, 170, 100));
      p.Rect(4, 16, 28, 19, C(90, 160, 50));
      p.Rect(4, 19, 28, 22, C(150, 60, 110));
      p.Oval(16, 24, 13, 4, C(210, 160, 90));
      for (int i = 0; i < 3; ++i) p.Dot(9 + i * 7, 19, 1.4f, C(250, 250, 230));
      break;
    default: break;
  }
}

}  // namespace

// Paints one weapon's picture; a number without a case, such as 16 to 19, paints nothing. The
// numbers of the thrown weapons do not run parallel to the items: the pipe bomb is weapon 21 but
// item 13, the EMP bomb weapon 22 but item 12.
void WeaponIcon(Canvas& cv, int x, int y, int weapon) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  switch (weapon) {
    case 0: Handgun(p); break;
    case 1: Handcannon(p); break;
    case 2: FlareGun(p); break;
    case 3: Revolver(p); break;
    case 4: Smg(p); break;
    case 5: Shotgun(p); break;
    case 6: Flamethrower(p); break;
    case 7: Knife(p); break;
    case 8: Chainsaw(p); break;
    case 9: Rifle(p); break;
    case 10: Crossbow(p); break;
    case 11: LaserGun(p); break;
    case 12: Silencer(p); break;
    case 13: Tec9(p); break;
    case 14: MiniSaw(p); break;
    case 15: Medkit(p); break;
    case 20: Molotov(p); break;
    case 21: PipeBomb(p); break;
    case 22: EmpBomb(p); break;
    default: break;
  }
  // The outline has to follow the last shape, because it is drawn around the picture as it stands
  // at that moment. NoClip must come after it on every path, or the clip stays set for whatever is
  // painted on the canvas next.
  cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

void AmmoIcon(Canvas& cv, int x, int y, int weapon) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  Ammo(p, weapon);
  cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

void ResourceIcon(Canvas& cv, int x, int y, int i) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  switch (i) {
    case 0:  // hardware: a wrench over a nut
      p.Disc(21, 21, 7, kSteel);
      p.Dot(21, 21, 3, kOutline);
      p.Line(6, 6, 20, 20, 4, C(190, 195, 205));
      p.Ring(6, 6, 4, 2.5f, C(190, 195, 205));
      break;
    case 1:  // electronics: a chip on a board
      p.Rect(3, 5, 29, 27, C(30, 120, 60));
      for (int k = 0; k < 4; ++k) p.Line(5, 8 + k * 5, 27, 8 + k * 5, 0.8f, C(200, 180, 80));
      p.Rect(10, 10, 22, 22, kBlack);
      // Four pairs of pins at y 11, 14, 17 and 20. They end at x 10 on the left and begin at x 22
      // on the right, flush with the sides of the chip.
      for (int k = 0; k < 4; ++k) {
        p.Rect(8, 11 + k * 3, 10, 12 + k * 3, kSteel);
        p.Rect(22, 11 + k * 3, 24, 12 + k * 3, kSteel);
      }
      break;
    case 2:  // chemicals: a flask
      p.Poly({{12, 3}, {20, 3}, {20, 12}, {28, 28}, {4, 28}, {12, 12}}, C(200, 210, 220));
      // At y 20 the flask's walls, which run from (20, 12) to (28, 28), have gone half their way
      // out, to x 24 and its mirror 8. These are the liquid's upper corners, so it fills the glass
      // from wall to wall.
      p.Poly({{8, 20}, {24, 20}, {28, 28}, {4, 28}}, C(120, 230, 60));
      p.Dot(14, 24, 1.5f, kWhite);
      p.Dot(19, 22, 1, kWhite);
      break;
    case 3:  // food: a tin can
      p.RectH(7, 8, 25, 28, C(190, 190, 195));
      p.Rect(7, 13, 25, 23, C(200, 60, 40));
      p.Oval(16, 8, 9, 2.5f, C(220, 220, 225));
      p.Oval(16, 18, 4, 3, C(250, 220, 120));
      break;
    default: break;
  }
  cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

void ItemIcon(Canvas& cv, int x, int y, int item) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  Item(p, item);
  // Item 36 is the bracket frame, which stays without the dark rim. FrameIcon has also lifted the
  // clip by now.
  if (item != 36) cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

void CashIcon(Canvas& cv, int x, int y) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  // Three notes, each 3 pixels further right and down. Every note gets its border before the next
  // is painted, so the nearer one covers the border of the one behind it. The border goes to the
  // canvas directly and therefore adds x and y itself.
  for (int i = 0; i < 3; ++i) {
    float o = i * 3;
    p.Rect(2 + o, 7 + o, 24 + o, 19 + o, C(70, 140, 70));
    cv.RectOutline(x + 2 + o, y + 7 + o, x + 24 + o, y + 19 + o, 1, Solid(C(30, 80, 30)));
  }
  // The centre of the front note, which spans (8, 13) to (30, 25). The dollar sign is placed
  // relative to this spot, so both must move if the notes do.
  p.Dot(19, 19, 3.5f, C(150, 210, 150));
  TextStyle st;
  st.font = "DejaVuSans-Bold.ttf";
  st.size = 9;
  st.colour = C(20, 70, 20);
  DrawText(cv, x + 16.5f, y + 22.5f, "$", st);
  cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

void MapIcon(Canvas& cv, int x, int y) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  // a folded map: three panels, alternately shaded
  p.Poly({{2, 7}, {11, 4}, {11, 26}, {2, 29}}, C(220, 210, 170));
  // Neighbouring panels share their edges at x 11 and x 21, and the top edge goes from y 7 to 4 to
  // 7 to 4. That zigzag with the change of tone makes the folds.
  p.Poly({{11, 4}, {21, 7}, {21, 29}, {11, 26}}, C(190, 180, 140));
  p.Poly({{21, 7}, {30, 4}, {30, 26}, {21, 29}}, C(220, 210, 170));
  // The route; its last point, (26, 13), is where the red dot marks the goal below.
  p.Lines({{4, 22}, {9, 15}, {15, 18}, {19, 11}, {26, 13}}, 1.2f, C(200, 40, 40));
  p.Line(5, 10, 9, 9, 1, C(60, 120, 200));
  p.Line(23, 22, 28, 19, 1, C(60, 150, 60));
  p.Dot(26, 13, 1.8f, kRed);
  cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

void FrameIcon(Canvas& cv, int x, int y, Col c) {
  // Four corner brackets: a frame that marks a cell without hiding what is drawn in it.
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  // Paints two strokes of 8 pixels from a corner; dx and dy are 1 or -1 and point into the cell.
  // For (30, 2) with -1 and 1 they run to x 22 and to y 10, so the middle of every side stays
  // open.
  auto corner = [&](float cx, float cy, float dx, float dy) {
    p.Line(cx, cy, cx + 8 * dx, cy, 2, c);
    p.Line(cx, cy, cx, cy + 8 * dy, 2, c);
  };
  corner(2, 2, 1, 1);
  corner(30, 2, -1, 1);
  corner(2, 30, 1, -1);
  corner(30, 30, -1, -1);
  cv.NoClip();
}

void SkillIcon(Canvas& cv, int x, int y, int s) {
  Pen p{cv, static_cast<float>(x), static_cast<float>(y)};
  cv.Clip(x, y, x + 32, y + 32);
  // A round badge behind every skill so the drum reads as one set.
  bool passive = s >= 17;
  // Skills from 17 on get the violet badge, those below it the blue one. The limit depends on the
  // numbering of the cases below, so renumbering skills means changing it too. A number without a
  // case still gets its badge, just with nothing on it.
  p.Disc(16, 16, 15, passive ? C(70, 60, 110) : C(50, 80, 110));
  p.Ring(16, 16, 14.5f, 1.2f, passive ? C(190, 170, 250) : C(150, 200, 240));
  auto arrowUp = [&](Col c) {
    p.Poly({{16, 5}, {24, 14}, {19, 14}, {19, 24}, {13, 24}, {13, 14}, {8, 14}}, c);
  };
  switch (s) {
    case 0:  // laser sight
      p.Ring(16, 16, 7, 1.5f, kWhite);
      p.Line(16, 5, 16, 27, 1.2f, kWhite);
      p.Line(5, 16, 27, 16, 1.2f, kWhite);
      p.Dot(16, 16, 2.2f, C(255, 40, 40));
      break;
    case 1:  // health boost
      p.Rect(13, 7, 19, 25, kRed);
      p.Rect(7, 13, 25, 19, kRed);
      break;
    case 2:  // speed boost: a winged boot-like chevron
      p.Poly({{5, 10}, {13, 16}, {5, 22}, {9, 16}}, kWhite);
      p.Poly({{13, 10}, {21, 16}, {13, 22}, {17, 16}}, kWhite);
      p.Poly({{21, 10}, {29, 16}, {21, 22}, {25, 16}}, kWhite);
      break;
    case 3:  // scrap armour: a riveted shield (the HUD's armour count shows this cell)
      p.PolyV({{7, 6}, {25, 6}, {25, 16}, {16, 28}, {7, 16}}, 6, 28, C(170, 175, 185));
      p.Line(16, 7, 16, 26, 1, C(100, 100, 110));
      for (int i = 0; i < 3; ++i) p.Dot(10 + i * 6, 9, 1, C(90, 90, 100));
      break;
    case 4: Molotov(p); break;
    case 5:  // adrenaline: a heart with a pulse
      p.Disc(11.5f, 13, 5.5f, kRed);
      p.Disc(20.5f, 13, 5.5f, kRed);
      p.Poly({{6.5f, 15}, {25.5f, 15}, {16, 26}}, kRed);
      p.Lines({{5, 16}, {11, 16}, {13, 11}, {16, 21}, {18, 15}, {27, 15}}, 1.3f, kWhite);
      break;
    case 6: PipeBomb(p); break;
    case 7: EmpBomb(p); break;
    // Calls Item and not ItemIcon, which would outline the picture by itself and lift the clip
    // before the badge is finished.
    case 8: Item(p, 22); break;
    case 9: Item(p, 23); break;
    case 10:  // heavy armour: a breastplate
      p.PolyV({{7, 7}, {12, 5}, {16, 8}, {20, 5}, {25, 7}, {25, 20}, {16, 27}, {7, 20}}, 5, 27, C(120, 125, 140));
      p.Line(16, 8, 16, 26, 1.2f, C(70, 70, 80));
      break;
    case 11: Item(p, 28); break;
    case 12:  // healthy meal: an apple
      p.Disc(16, 18, 9, C(210, 40, 40));
      p.Line(16, 9, 17, 5, 1.5f, kWood);
      p.Oval(21, 7, 3.5f, 2, kGreen);
      break;
    case 13:  // C4: a brick with a timer
      p.RectV(5, 10, 27, 24, C(210, 200, 160));
      p.Rect(12, 12, 20, 17, kBlack);
      p.Rect(13, 13, 19, 16, C(255, 40, 40));
      p.Lines({{7, 10}, {9, 5}, {14, 6}}, 1, kRed);
      p.Lines({{25, 10}, {24, 5}, {19, 6}}, 1, C(60, 120, 255));
      break;
    case 14:  // detonator: a box with a plunger
      p.RectV(7, 16, 25, 27, C(200, 60, 40));
      p.Rect(15, 6, 17, 16, kSteel);
      p.Rect(9, 5, 23, 8, kGunmetal);
      p.Lines({{25, 22}, {29, 20}}, 1.2f, kBlack);
      break;
    case 15:  // assemble: bolts joined
      p.Line(8, 24, 24, 8, 3.5f, kSteel);
      p.Disc(8, 24, 4, kSteel);
      p.Disc(24, 8, 4, kSteel);
      p.Dot(16, 16, 3, kBrass);
      break;
    case 16:  // disassemble: a broken part
      // The halves lie on parallel lines, x + y = 30 and x + y = 32, with a gap between x 14 and
      // 18, so the rod looks snapped and shifted.
      p.Line(6, 24, 14, 16, 3.5f, kSteel);
      p.Line(18, 14, 26, 6, 3.5f, kSteel);
      p.Dot(10, 9, 1.5f, kBrass);
      p.Dot(22, 22, 1.5f, kBrass);
      p.Dot(16, 24, 1.2f, kBrass);
      break;
    case 17:  // heavy weapons: a shell
      p.RectV(11, 10, 21, 27, kBrass);
      p.PolyV({{11, 10}, {21, 10}, {16, 3}}, 3, 10, C(170, 80, 60));
      break;
    case 18:  // storage: a crate
      p.RectV(6, 9, 26, 26, kWood);
      p.Line(6, 9, 26, 26, 1.5f, Darker(kWood));
      p.Line(26, 9, 6, 26, 1.5f, Darker(kWood));
      // Painted after the two diagonal boards so that the frame covers their ends at the crate's
      // corners.
      cv.RectOutline(x + 6, y + 9, x + 26, y + 26, 1.5f, Solid(Darker(kWood)));
      break;
    case 19: arrowUp(C(120, 230, 120)); p.Line(8, 27, 24, 27, 2, kWhite); break;  // runner
    case 20:  // regen: a cross in a ring of arrows
      p.Ring(16, 16, 9, 2, C(120, 230, 120));
      p.Poly({{23, 7}, {27, 12}, {21, 12}}, C(120, 230, 120));
      p.Rect(14, 11, 18, 21, kWhite);
      p.Rect(11, 14, 21, 18, kWhite);
      break;
    case 21:  // headhunter: a skull in the crosshairs
      p.Disc(16, 15, 7, C(230, 225, 210));
      p.Rect(12, 19, 20, 24, C(230, 225, 210));
      p.Dot(13, 15, 1.8f, kBlack);
      p.Dot(19, 15, 1.8f, kBlack);
      p.Ring(16, 16, 11, 1, C(255, 80, 80));
      break;
    case 22: Handgun(p); p.Poly({{20, 3}, {22, 7}, {26, 7}, {23, 9}, {24, 13}, {20, 10}, {17, 13}, {18, 9}, {15, 7}, {19, 7}}, kBrass); break;
    case 23: Rifle(p); p.Ring(25, 23, 5, 1, C(255, 80, 80)); break;  // sharpshooter
    default: break;
  }
  cv.Outline(x, y, x + 32, y + 32, kOutline);
  cv.NoClip();
}

}  // namespace gfx
