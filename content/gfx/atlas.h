// The shared sheets are read by many drawing routines, each cutting its own rectangles out of
// them. This table lists every rectangle that some routine reads, what it has to show and who
// reads it, so that the pictures are drawn where they are read and two uses never fight over
// the same pixels unless the cell is meant to serve both (regions that carry the same shared
// tag may overlap; the tag "*" marks a reader that takes whatever lies there).
// Header-only: the generator and the tests both include it.
#pragma once
#include <string>
#include <vector>

namespace gfx::atlas {

// One rectangle of one sheet together with its claim. BuildRegions fills it by position, and what,
// reader and shared are neighbouring strings, so swapping their order here would still compile and
// silently mix up the texts.
struct Region {
  std::string sheet;   // file name
  int x0, y0, x1, y1;  // right and bottom exclusive
  std::string what;    // what it must depict
  std::string reader;  // who reads it
  std::string shared;  // regions with the same non-empty tag may overlap
  // False marks a region that is listed but may be blank, such as the black television screen or
  // the half of a cart that a heading doesn't show.
  bool ink = true;     // it must hold visible pixels
};

// The position is the weapon code. BuildRegions reads 0 to 15 for the icons, 0 to 14 again for the
// ammunition (code minus 16) and 20 to 22 for the thrown weapons, so positions 16 to 19 are never
// read there, but they must stay to keep the last three in place.
inline const char* const kWeaponNames[23] = {
    "handgun", "handcannon", "flare gun", "revolver", "SMG", "combat shotgun", "flamethrower",
    "combat knife", "chainsaw", "hunting rifle", "crossbow", "laser gun", "silencer", "Tec-9",
    "Mini-SAW", "medkit", "", "", "", "", "Molotov cocktail", "pipe bomb", "EMP bomb"};

// The position is the item number that ItemX and ItemY turn into a cell. Inserting a name in the
// middle would shift the later pictures and also misplace the tags that BuildRegions gives to
// items 1, 27, 36 and 38.
inline const char* const kItemNames[41] = {
    "Duct Tape", "Car Battery", "Red Potion", "Orange Potion", "Yellow Potion", "Green Potion",
    "Blue Potion", "Violet Potion", "Red Vial", "Yellow Vial", "Blue Vial", "Molotov Cocktail",
    "EMP Bomb", "Pipe Bomb", "Demon Mask", "Ski Mask", "Hockey Mask", "Gas Mask", "Yellow Whistle",
    "Red Whistle", "Energy Bar", "Caffeine Pills", "Sentry Gun", "Tesla Generator", "Adrenaline Shot",
    "Amphetamine Shot", "Health Shot", "Filthy Meat", "GPS", "Ghost Crystal", "Cigarettes",
    "Dirtbike Keys", "Catalyst", "Perceptol", "Stimulyte", "Mercuronicum", "(empty)", "Red Mirror",
    "Severed Hand", "Red Crystal", "Broodwich"};

// The position is the skill number for SkillX and SkillY. Number 3 must stay the armour, because
// BuildRegions lets the HUD count read that same cell.
inline const char* const kSkillNames[24] = {
    "Laser Sight", "Health Boost", "Speed Boost", "Scrap Armor", "Molotov Cocktail", "Adrenaline Boost",
    "Pipe Bomb", "EMP Bomb", "Sentry Gun", "Tesla Generator", "Heavy Armor", "GPS", "Healthy Meal", "C4",
    "C4 Detonator", "Assemble", "Disassemble", "Heavy Weapons", "Storage", "Runner", "Regen", "Headhunter",
    "Pistol God", "Sharpshooter"};

inline const char* const kResourceNames[4] = {"Hardware", "Electronics", "Chemicals", "Food"};

// Cell positions shared by the drawing code and the table.
inline int ItemX(int n) { return (n % 12 + 8) * 32; }
// Twelve items to a row, starting at x 256, y 64. Item 38, for example, has 38 % 12 = 2 and 38 /
// 12 = 3, which gives x = 10 * 32 = 320 and y = 5 * 32 = 160.
inline int ItemY(int n) { return (n / 12 + 2) * 32; }
inline int IconX(int code) { return (code & 7) * 32; }  // weapon, gear and found-item codes
// Eight codes to a row, starting at y 128. Code 20 falls in column 4 of the third row, at x 128, y
// 192.
inline int IconY(int code) { return (code / 8 + 4) * 32; }
inline int PortraitX(int n) { return (n % 6 + 4) * 64; }
// Six portraits to a row, starting at x 256, so the 42 portraits that BuildRegions lists cover x
// 256 to 640 and y 0 to 448, lying over most of the sheet's right side.
inline int PortraitY(int n) { return (n / 6) * 64; }
inline int SkillX(int s) { return (s & 7) * 32; }
// The skills start at y 160, below the banshee's pictures on the same sheet. Skill 23 lands at x
// 224, y 224, so the grid ends at 256 both ways.
inline int SkillY(int s) { return (s / 8 + 5) * 32; }
// Portraits that the missions use for their speakers: the cells that no other reader needs
// (portrait 5 gives its last five columns to the boss bomb's fire column, a bar at its edge).
inline constexpr int kPeoplePortraits[] = {0, 1, 5};

// The scene-set files of each map style's prefix (the others are borrowed, see the loader).
struct SceneSet {
  // The prefix goes in front of the scene, doors, floor and wall file names. Scenes and walls are
  // lists of file numbers because they can start anywhere (the set "m" has only scene 8), while
  // floors is a count, with files 0 to floors - 1.
  const char* prefix;
  std::vector<int> scenes, walls;
  int floors;
};
// The list is built on the first call and kept, so references into it stay valid for later
// callers.
inline const std::vector<SceneSet>& SceneSets() {
  static const std::vector<SceneSet> v = {
      {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5}, 5},
      {"z", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4}, 4},
      {"c", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5}, 4},
      {"x", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5}, 4},
      {"m", {8}, {0, 1, 2, 3, 4}, 4},
  };
  return v;
}

// Where the cell drawing cuts an object's sprite: left and width on its sheet, and the
// column of the cell's near corner in it.
struct ObjectSpan {
  // The anchor counts from the sprite's own left edge, not from the sheet's.
  int left, width, anchor;
};
// Gives the horizontal extent only; the row comes from the code in BuildRegions. A picture wider
// than 64 runs over neighbouring codes' cells, so a change of width here needs the matching change
// in ObjectCovered.
inline ObjectSpan ObjectSpanOf(int o) {
  int left = (o % 4) * 64;
  switch (o) {
    // Three cells wide, with the code's own cell in the middle, hence the step back by 64. Object
    // 10 has left 128, so its picture spans 64 to 256 and takes in cells 9 and 11; anchor 96 is
    // the middle of its own cell. The step stays on the sheet because none of these codes is in
    // column 0.
    case 10: case 14: case 21: case 25: return {left - 64, 192, 96};
    case 30: case 32: case 34: case 48: case 50: case 58: case 70: return {left, 128, 64};
    case 37: case 40: case 42: case 44: case 52: case 54: case 62: case 66: return {left, 128, 76};
    case 56: case 60: case 64: return {left, 128, 50};
    default: return {left, 64, 32};
  }
}
// Codes whose cell lies inside a wider neighbour's picture (the generators never place them).
inline bool ObjectCovered(int o) {
  // Must mirror ObjectSpanOf: 9 and 11 belong to object 10, 31 to object 30, and so on. A
  // neighbour left out here would get a region of its own in BuildRegions, and Collisions would
  // report it against the wide picture.
  switch (o) {
    case 9: case 11: case 13: case 15: case 20: case 22: case 24: case 26: case 31: case 33: case 35: case 38:
    case 41: case 43: case 45: case 49: case 51: case 53: case 55: case 57: case 59: case 61: case 63: case 65:
    case 67: case 71:
      return true;
    default:
      return false;
  }
}
// Several codes share a name, so BuildRegions puts the number in front to keep the descriptions
// apart. The default isn't reached from there: the codes from 0 to 71 that aren't covered are all
// named.
inline std::string ObjectName(int o) {
  switch (o) {
    case 0: return "street prop beside a road east";
    case 1: return "street prop beside a road south";
    case 2: return "lamp post (tunnel lamp, dim; object 3's flicker frame)";
    case 3: return "crossing-corner prop, sewer start mark, tunnel lamp";
    case 4: case 5: case 7: return "thin corner post";
    case 6: return "bollard";
    case 8: case 12: return "sidewalk prop";
    case 10: case 14: return "large furniture filling a cell";
    case 16: case 17: case 18: case 19: case 23: return "house scatter";
    case 21: return "furniture along a west wall";
    case 25: return "furniture along a north wall";
    case 27: return "survival kit";
    case 28: case 39: return "crate";
    case 29: case 46: case 47: return "small scatter";
    case 30: return "crate pile";
    case 32: case 34: return "crate stack";
    case 36: return "supply box";
    case 37: case 42: return "bed east-west";
    case 40: case 44: return "bed north-south";
    case 48: case 50: return "table";
    case 52: return "bar counter north-south";
    case 54: return "bar counter east-west";
    case 56: return "store counter";
    case 58: return "cooler";
    case 60: return "shelf north-south";
    case 62: return "shelf east-west";
    case 64: return "pew north-south (corridor fittings)";
    case 66: return "pew east-west (corridor fittings)";
    case 68: return "altar at a west end";
    case 69: return "altar at a north end";
    case 70: return "debris heap";
    default: return "object";
  }
}

// Lists the regions sheet by sheet. The order matters only to Find, which returns the first match,
// and to the order of the messages from Collisions. A cell with several readers is entered once
// for each use, with a common tag.
inline std::vector<Region> BuildRegions() {
  std::vector<Region> r;
  // Leaving out the tag means the pixels are exclusive: an overlap with anything but a "*" region
  // is then reported.
  auto add = [&](const std::string& sheet, int x0, int y0, int x1, int y1, const std::string& what,
                 const std::string& reader, const std::string& shared = "", bool ink = true) {
    r.push_back({sheet, x0, y0, x1, y1, what, reader, shared, ink});
  };
  const std::string M = "blah.bmp";

  // ---- blah.bmp: the 640 by 480 sheet of blitted pieces ----
  add(M, 0, 0, 64, 8, "blood droplets (8 cells of 8 by 8)", "the blood splash effect");
  add(M, 64, 0, 112, 8, "blood trail dots (6 cells of 8 by 8)", "the blood splash effect");
  add(M, 224, 0, 230, 2, "automap palette pixels", "the automap builder");
  add(M, 224, 2, 228, 6, "automap used-place dot", "the automap dot stamp");
  add(M, 232, 0, 240, 8, "stage dot, open", "the mission stage markers");
  add(M, 240, 0, 248, 8, "stage dot, next also reached", "the mission stage markers");
  // Frames are 32 by 24 on a pitch of 32, leaving the 8 rows above each line of frames; the top
  // gap holds the droplets and dots. Frame 8 sits at x 0, y 40 to 64 and contains the drip piece
  // at (14, 48), so only that frame carries the "drip" tag.
  for (int f = 0; f < 15; ++f) {
    int x = (f % 8) * 32, y = (f / 8) * 32 + 8;
    add(M, x, y, x + 32, y + 24, "scorch mark frame " + std::to_string(f), "the ground pass",
        f == 8 ? "drip" : "");
  }
  add(M, 14, 48, 16, 52, "blood drip piece", "the intro's drip canvas", "drip");
  // The four markers of 48 fill x 384 to 576, exactly the cells of portraits 2 to 4. Those
  // portraits can't become people without a collision here.
  for (int v = 0; v < 4; ++v)
    add(M, (v + 8) * 48, 0, (v + 9) * 48, 64, "head marker " + std::to_string(v), "the zombie head drawer (disturbed mode)");
  // Portrait 5 spans x 576 to 640, so this bar lies inside it and both carry "p5".
  add(M, 635, 0, 640, 64, "boss bomb column", "the boss bomb effect", "p5");
  for (int c = 0; c < 6; ++c)
    add(M, 32 * c, 64, 32 * c + 32, 96, "blood drop frame " + std::to_string(c), "the small particles",
        c == 2 ? "gobbet" : "");
  // This is the cell of blood drop frame 2 (32 * 2 = 64), claimed again for its second reader.
  add(M, 64, 64, 96, 96, "gobbet", "the biter", "gobbet");
  for (int c = 0; c < 8; ++c)
    add(M, 32 * c, 96, 32 * c + 32, 128, "wall splatter " + std::to_string(c) + " (blood with runs on an upright wall)",
        "the small particles");
  add(M, 224, 64, 256, 96, "combine frame / in-hand mark", "the inventory arc, the weapon ring", "");
  // Weapon, gear and found-item icons: code c at column c And 7, row c \ 8 + 4.
  for (int code = 0; code < 32; ++code) {
    // Codes 0 to 15 are the weapons themselves, 16 to 30 the ammunition of weapon code - 16, and
    // 31 the map. Codes 20 to 22 do double duty: cell 20 is listed both as ammunition for weapon 4
    // and as the icon of thrown weapon 20, which is why they need a tag.
    std::string what, reader = "the found-items popup", tag;
    if (code < 16) {
      what = std::string(kWeaponNames[code]) + " icon";
      reader = "the weapon ring, the HUD strip, the found-items popup, dropped items, arcade pickups";
    } else if (code < 31) {
      what = std::string(kWeaponNames[code - 16]) + " ammunition";
      if (code >= 20 && code <= 22) tag = "thrown" + std::to_string(code);
      if (code == 24) tag = "fuel";
    } else {
      what = "map / mission item";
      reader = "the weapon ring, the found-items popup";
    }
    // Cell 15 is also the arcade health pickup, added below with the same rectangle.
    if (code == 15) tag = "medkit";
    add(M, IconX(code), IconY(code), IconX(code) + 32, IconY(code) + 32, what, reader, tag);
  }
  for (int w = 20; w <= 22; ++w)
    add(M, IconX(w), IconY(w), IconX(w) + 32, IconY(w) + 32, std::string(kWeaponNames[w]) + " icon",
        "the HUD strip (thrown weapon in hand)", "thrown" + std::to_string(w));
  add(M, IconX(15), IconY(15), IconX(15) + 32, IconY(15) + 32, "health pickup", "arcade pickups 87 and 88", "medkit");
  add(M, 0, 224, 32, 256, "Molotov pickup", "arcade pickup 95", "fuel");
  for (int i = 0; i < 4; ++i)
    add(M, 32 * i, 256, 32 * i + 32, 288, std::string(kResourceNames[i]) + " resource",
        "the HUD resources, dropped items, the found-items popup");
  add(M, 0, 288, 64, 352, "loot bag", "the loot bag effect");
  add(M, 64, 320, 96, 352, "bonus marker (open world)", "the bonus marker effect");
  for (int n = 0; n < 4; ++n)
    add(M, 32 * n, 352, 32 * n + 32, 384, "bonus marker frame " + std::to_string(n), "the bonus marker effect");
  for (int f = 0; f < 8; ++f) {
    add(M, 32 * f, 384, 32 * f + 32, 416, "EMP bomb tumble " + std::to_string(f), "the thrown EMP bomb");
    add(M, 32 * f, 416, 32 * f + 32, 448, "pipe bomb tumble " + std::to_string(f), "the thrown pipe bomb");
  }
  add(M, 0, 448, 32, 480, "thrown Molotov", "the thrown Molotov");
  add(M, 64, 448, 128, 480, "power-up pickup (two frames)", "arcade pickups 96 to 99");
  // Items: n at ((n Mod 12) + 8) × 32, (n \ 12 + 2) × 32.
  for (int n = 0; n < 41; ++n) {
    // These four cells are read a second time under another description further down: the chair at
    // (288, 64) is item 1, the lure item 27, the selection frame item 36 and the homing device
    // item 38. Moving the item grid means moving those entries too.
    std::string tag;
    if (n == 1) tag = "battery";
    if (n == 27) tag = "meat";
    if (n == 36) tag = "frame";
    if (n == 38) tag = "hand";
    add(M, ItemX(n), ItemY(n), ItemX(n) + 32, ItemY(n) + 32, std::string(kItemNames[n]) + " item",
        "the inventory arc, the found-items popup, the trade lists", tag);
  }
  add(M, 256, 160, 288, 192, "selection frame / ring cursor", "the inventory arc, the weapon ring", "frame");
  add(M, 288, 64, 320, 96, "interrogation chair", "the human drawer", "battery");
  add(M, 352, 128, 384, 160, "lure", "the lure light effect", "meat");
  add(M, 320, 160, 352, 192, "homing device", "the seeker effect", "hand");
  add(M, 256, 192, 288, 224, "cash", "the found-items popup");
  add(M, 256, 248, 352, 256, "crawling gore (headings 256 up/down, 280 along /, 304 left/right, 328 along \\; frames +0, +8, +16; 8 by 8)", "the crawler effect");
  add(M, 352, 224, 372, 256, "marker above a head", "the human drawer");
  add(M, 377, 249, 384, 256, "interrogation clamp", "the human drawer");
  add(M, 416, 192, 480, 256, "parked dirt bike", "the bike effects");
  add(M, 480, 160, 512, 256, "route marker", "the site markers");
  // The std::string around the literal is needed: a plain literal plus the character "0123"[k]
  // would be pointer arithmetic and not append the digit.
  for (int k = 0; k < 4; ++k)
    add(M, 512 + 32 * k, 160, 544 + 32 * k, 192, std::string("city map legend ") + "0123"[k], "the city map");
  add(M, 512, 192, 565, 240, "house icons (5 kinds by 4 frames, 10 by 12)", "the city map");
  add(M, 593, 216, 600, 224, "balloon tail", "the speech balloon");
  add(M, 600, 216, 640, 256, "say box tile", "the say box, the speech balloon");
  // The cart's back half is drawn before its pusher and its front half after him: a cart
  // that points down the screen is all front, one that points up all back.
  for (int f = 0; f < 8; ++f) {
    // Ink is required for headings 0 and 4 to 7 here and for 0 to 4 in the front half below, so 0
    // and 4 need both halves and the others just one.
    add(M, 128 + 64 * f, 256, 192 + 64 * f, 320, "shopping cart back " + std::to_string(f), "the human drawer", "",
        f < 1 || f > 3);
    add(M, 128 + 64 * f, 320, 192 + 64 * f, 384, "shopping cart front " + std::to_string(f), "the human drawer", "",
        f < 5);
  }
  for (int o = 0; o < 8; ++o)
    add(M, 256 + 32 * o, 384, 288 + 32 * o, 416,
        "sentry gun facing " + std::to_string(o) + " (0 left, 2 down, 4 right, 6 up, clockwise on the screen)",
        "the sentry gun");
  for (int k = 0; k < 4; ++k)
    add(M, 512 + 16 * k, 384, 528 + 16 * k, 416,
        std::string("C4 charge on the ") + (k == 0 ? "north" : k == 1 ? "west" : k == 2 ? "south" : "east") + " wall",
        "the C4 charge effect");
  // The coil is 64 high and its lower half, from y 448, is the device base listed next, so both
  // carry "base".
  add(M, 256, 416, 288, 480, "Tesla coil", "the Tesla coil effect", "base");
  add(M, 256, 448, 288, 480, "device base / marker post", "the sentry gun, the network markers", "base");
  add(M, 288, 416, 320, 448, "network marker icon", "the network markers");
  add(M, 288, 448, 320, 480, "network marker icon, own carrier", "the network markers");
  add(M, 320, 416, 352, 448, "critter on the ground (two looks, two frames)", "the critter effect");
  add(M, 352, 416, 384, 440, "critter flying", "the critter effect");
  // Lies inside the search circle's square, x 384 to 448, and so takes its tag; the first look at
  // x 352 stays outside.
  add(M, 384, 416, 400, 440, "critter flying, second look", "the critter effect", "circle");
  add(M, 384, 416, 448, 480, "search circle", "the mission stage markers", "circle");
  for (int k = 0; k < 6; ++k)
    add(M, 448 + 32 * k, 416, 480 + 32 * k, 480,
        std::string("banshee anchor ") + (k < 2 ? "shattered" : k < 4 ? "broken" : "whole"), "the banshee anchor");
  // Speaker portraits: the cells of the missions' speakers are people; every other portrait
  // number shows whatever its cell holds for its other reader.
  for (int n = 0; n < 42; ++n) {
    // A portrait that isn't a person gets "*" and no ink demand, since its cell belongs to other
    // readers. Adding a number to kPeoplePortraits drops the "*", and overlaps with those readers
    // are then reported unless a tag is shared, as portrait 5 does.
    bool person = false;
    for (int p : kPeoplePortraits) person |= p == n;
    add(M, PortraitX(n), PortraitY(n), PortraitX(n) + 64, PortraitY(n) + 64, "portrait " + std::to_string(n),
        "the say box", person ? (n == 5 ? "p5" : "") : "*", person);
  }

  // ---- fx.bmp: the additive effects texture, 4 by 4 cells of 64 ----
  const std::string F = "fx.bmp";
  add(F, 0, 0, 64, 64, "soft white glow (flares, flashes, gem red)", "effect sprites, the HUD ring, the gem game", "c0");
  add(F, 28, 0, 37, 64, "rain streak strip", "the sky pass", "c0");
  add(F, 30, 30, 34, 34, "bright centre texels", "debris, health bar, target marker, editor bars", "c0");
  add(F, 64, 0, 128, 64, "spark (gem yellow)", "effect sprites, the gem game", "c1");
  add(F, 65, 1, 127, 63, "muzzle glow quad", "the rotated glow quads", "c1");
  add(F, 93, 27, 99, 35, "solid white texels", "beams, row markers, menu boxes", "c1");
  add(F, 128, 0, 192, 64, "fire glow, beam body (gem green)", "effect sprites, beams, the gem game", "c2");
  // Reaches 4 texels past its cell into the splash ring, so the ring has to carry "c2" as well.
  add(F, 128, 0, 196, 64, "flash glow cluster source", "the flash glow", "c2");
  add(F, 192, 0, 256, 64, "splash ring (gem blue)", "rain splashes, bursts, the gem game", "c2");
  add(F, 0, 64, 64, 128, "static noise (gem magenta)", "static, say box, the gem game, the rotor", "c4");
  // Covers two cells side by side, which puts the roll bar and the opening noise under the same
  // tag as the static.
  add(F, 0, 64, 128, 126, "static noise field", "the terminal's noise overlay, the splash noise, the gem game border", "c4");
  add(F, 64, 64, 128, 96, "roll bar", "the screen fade's roll", "c4");
  add(F, 64, 64, 128, 128, "opening noise", "the say box opening", "c4");
  // The city map's glows stretch the puff to the sheet's edge with the linear filter: column 0
  // of rows 64..127 (by wrap) and row 128 of columns 192..255 are key black so that they drop
  // out of the sample.
  add(F, 192, 64, 256, 128, "puff (flames, smoke, fog)", "effect sprites, flame columns, fog, city map glow", "c7");
  add(F, 0, 128, 128, 256, "blast streaks", "the blast flash");
  add(F, 128, 128, 256, 256, "even near-white field", "the full-screen flash");

  // ---- sprite.bmp: 64 by 64 cells ----
  const std::string S = "sprite.bmp";
  for (int c = 0; c < 8; ++c)
    add(S, (c % 4) * 64, (c / 4) * 64, (c % 4) * 64 + 64, (c / 4) * 64 + 64, "apparition " + std::to_string(c),
        "the drifter effect");
  for (int c = 0; c < 8; ++c)
    add(S, (c % 4) * 64, (c / 4 + 2) * 64, (c % 4) * 64 + 64, (c / 4 + 2) * 64 + 64,
        "zombie clip frame " + std::to_string(c), "the start-up splash");

  // ---- banshee.bmp ----
  const std::string B = "banshee.bmp";
  for (int f = 0; f < 8; ++f) {
    add(B, 32 * f, 0, 32 * f + 32, 96, "banshee facing " + std::to_string(f), "the banshee");
    // Ends at row 159, one short of the first skill row at 160.
    add(B, 32 * f, 96, 32 * f + 32, 159, "scream wave " + std::to_string(f), "the banshee scream, the boss shot");
  }
  for (int s = 0; s < 24; ++s)
    add(B, SkillX(s), SkillY(s), SkillX(s) + 32, SkillY(s) + 32, std::string(kSkillNames[s]) + " skill",
        "the skill drum", s == 3 ? "armour" : "");
  add(B, 96, 160, 128, 192, "armour", "the HUD armour count", "armour");

  // ---- text.bmp ----
  add("text.bmp", 0, 0, 256, 96, "proportional font, glyphs 0 to 82", "the game's text");
  add("text.bmp", 0, 128, 256, 224, "fixed-pitch font, glyphs 0 to 82", "the terminal and mini-games");

  // ---- pickups.bmp: site icons, 64 by 64 ----
  const char* sites[7] = {"corpse", "backpack", "corpse", "briefcase", "gym bag", "hidden stash", "leather bag"};
  // Two sites are called "corpse", so Find returns cell 0 for that description; reach the one in
  // cell 2 through On.
  for (int k = 0; k < 7; ++k)
    add("pickups.bmp", (k % 4) * 64, (k / 4) * 64, (k % 4) * 64 + 64, (k / 4) * 64 + 64,
        std::string(sites[k]) + " site", "the sites pass");

  // ---- news.bmp: 64 by 64 cells ----
  for (int v = 0; v < 7; ++v)
    add("news.bmp", (v % 4) * 64, (v / 4) * 64, (v % 4) * 64 + 64, (v / 4) * 64 + 64,
        (v < 4 ? "second broadcast " : "first broadcast ") + std::to_string(v), "the start-up splash");
  // The number is the cell in the sheet's 4 by 4 grid: 11 is column 3, row 2. The television set
  // takes the other three columns of the lower half.
  add("news.bmp", 192, 128, 256, 192, "static 11", "the start-up splash");
  add("news.bmp", 192, 192, 256, 256, "static 15", "the start-up splash");
  add("news.bmp", 0, 128, 192, 256, "television set", "the start-up splash", "tv");
  // Lies within the television set, hence the common tag. It is meant to be black, so no ink is
  // demanded.
  add("news.bmp", 13, 141, 143, 240, "television screen (black)", "the start-up splash", "tv", false);

  // ---- the scene sets ----
  for (const SceneSet& set : SceneSets()) {
    const std::string p = set.prefix;
    for (int n : set.scenes) {
      const std::string f = p + "scene" + std::to_string(n) + ".bmp";
      // Sheet 9 isn't cut by object code: it holds four pictures of 128 by 128, one for each
      // state, so ObjectSpanOf doesn't apply.
      if (n == 9) {
        const char* states[4] = {"intact", "damaged", "badly damaged", "nearly gone"};
        for (int k = 0; k < 4; ++k)
          add(f, (k % 2) * 128, (k / 2) * 128, (k % 2) * 128 + 128, (k / 2) * 128 + 128,
              std::string("barricade, ") + states[k], "the cell drawing (objects 72 and up)");
        continue;
      }
      for (int o = n * 8; o < n * 8 + 8; ++o) {
        if (ObjectCovered(o)) continue;
        ObjectSpan sp = ObjectSpanOf(o);
        // Each sheet holds eight codes in two rows of four, 128 high. Object 37 is on sheet 4: 37
        // / 4 = 9 is odd, so top is 128, and its span runs from x 64 to 192.
        int top = ((o / 4) % 2) * 128;
        add(f, sp.left, top, sp.left + sp.width, top + 128, "object " + std::to_string(o) + ": " + ObjectName(o),
            "the cell drawing");
      }
    }
    const std::string d = p + "doors.bmp";
    const char* doors[7] = {"house", "warehouse", "clinic", "bar", "store", "church", "locked key-sector"};
    // The first column of each door cell is left out, so a region is 63 wide; the walls below are
    // cut the same way.
    for (int k = 0; k < 7; ++k)
      add(d, (k % 4) * 64 + 1, (k / 4) * 128, (k % 4) * 64 + 64, (k / 4) * 128 + 128,
          std::string(doors[k]) + " door", "the cell drawing's doors");
    // Tile numbers run on across the sheets, 16 to each: tile 37 is cell 5 of sheet 2. All tiles
    // carry "tiles" because the beam, the water and the bank strip are cut from the same pixels.
    for (int n = 0; n < set.floors; ++n) {
      const std::string f = p + "floor" + std::to_string(n) + ".bmp";
      for (int k = 0; k < 16; ++k)
        add(f, (k % 4) * 64, (k / 4) * 64, (k % 4) * 64 + 64, (k / 4) * 64 + 64,
            "floor tile " + std::to_string(n * 16 + k), "the floor pass", "tiles");
      if (n == 0)
        add(f, 0, 0, 16, 16, "an even stretch of the first tile, drawn additively as the flashlight's beam",
            "the light cone", "tiles");
      // Only the "z" set has water. The column covers tiles 0, 4 and 8, stacked in the first
      // column, and the bank strip is the top 15 rows of tile 1.
      if (p == "z" && n == 0) {
        add(f, 0, 0, 64, 192, "the water column (codes 0, 4, 8, any 64 rows)", "the floor pass's water", "tiles");
        add(f, 64, 0, 128, 15, "the canal bank strip", "the floor pass's banks", "tiles");
      }
    }
    for (int n : set.walls) {
      const std::string f = p + "wall" + std::to_string(n) + ".bmp";
      for (int k = 0; k < 8; ++k) {
        int w = n * 8 + k;
        int x0 = (k % 4) * 64, y0 = (k / 4) * 128;
        // Wall code 0 is a roof, read as a 64 by 64 square from the sheet's edge, not as an
        // upright wall of 63 by 128.
        if (w == 0) {
          add(f, 0, 0, 64, 64, "the roof seen from above", "the roof rim");
          continue;
        }
        // The ghost wall takes the whole upper row of this sheet and has no tag, so listing walls
        // 40 to 43 as well would make them collide with it.
        if (n == 5 && k < 4) continue;
        add(f, x0 + 1, y0, x0 + 64, y0 + 128, "wall " + std::to_string(w), "the cell drawing's walls", "walls");
      }
      if (n == 5) add(f, 0, 0, 256, 128, "the ghost wall, in 32-texel strips", "the cell drawing while the ghost vision runs");
      // The mirror lies within wall 8 and shares its tag. Visible pixels are demanded only in the
      // "x" set.
      if (n == 1)
        add(f, 0, 32, 64, 96, "the mirror (a live picture in the burnt set)", "the mirror capture", "walls", p == "x");
    }
  }
  add("floor4.bmp", 0, 0, 256, 256, "the ghost floor (one picture over 8 by 8 cells)", "the floor pass while the ghost vision runs", "tiles");
  // The object loop skips code 9 because object 10's picture covers it, so this second use is
  // entered by hand. The "*" lets it lie inside object 10.
  add("scene1.bmp", 64, 0, 128, 128, "object 9 (the second complex's flame base: part of object 10)",
      "the cell drawing in the second complex", "*", false);

  // ---- the vehicles ----
  add("chopper.bmp", 0, 0, 256, 128, "helicopter, left half", "the episode ending");
  add("chopper.bmp", 0, 128, 256, 210, "helicopter, right half", "the episode ending");
  add("truck.bmp", 0, 25, 256, 256, "delivery truck driving to the lower left, ground point (100, 200)",
      "the delivery effect");
  add("med.bmp", 0, 25, 256, 256, "second delivery vehicle driving to the lower left, ground point (100, 200)",
      "the delivery effect");
  return r;
}

// Built once and never changed afterwards, so the pointers that On and Find hand out stay valid.
inline const std::vector<Region>& Regions() {
  static const std::vector<Region> r = BuildRegions();
  return r;
}

// Keeps the table's order and returns an empty list for a sheet that has no regions.
inline std::vector<const Region*> On(const std::string& sheet) {
  std::vector<const Region*> out;
  // The loop variable must be a reference: with a copy, the stored addresses would point at a
  // variable that is gone after each step.
  for (const auto& g : Regions())
    if (sheet == g.sheet) out.push_back(&g);
  return out;
}

// Both strings must match exactly, so rewording a description in BuildRegions breaks callers that
// look it up. Returns null when nothing matches.
inline const Region* Find(const std::string& sheet, const std::string& what) {
  for (const auto& g : Regions())
    if (sheet == g.sheet && what == g.what) return &g;
  return nullptr;
}

// Two regions collide when they overlap and are not declared shared.
inline std::vector<std::string> Collisions(const std::vector<Region>& r = Regions()) {
  // Collects one message for each problem and returns an empty list if there is none. The
  // parameter lets a caller check a table of its own.
  std::vector<std::string> out;
  for (size_t i = 0; i < r.size(); ++i) {
    const Region& a = r[i];
    // A rectangle with no width or height is reported by itself, because it may escape the overlap
    // test below.
    if (a.x0 >= a.x1 || a.y0 >= a.y1) out.push_back(a.sheet + ": empty region " + a.what);
    // Starting at i + 1 looks at each pair once and never compares a region with itself.
    for (size_t j = i + 1; j < r.size(); ++j) {
      const Region& b = r[j];
      if (a.sheet != b.sheet) continue;
      // The strict comparisons fit the exclusive right and bottom edges: the palette pixels at y 0
      // to 2 and the used-place dot at y 2 to 6 only touch, since 2 < 2 is false.
      bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      if (!overlap) continue;
      // A "*" on either side is enough. The test for a non-empty tag is needed because two
      // untagged regions would otherwise compare equal and pass as shared.
      bool shared = a.shared == "*" || b.shared == "*" || (!a.shared.empty() && a.shared == b.shared);
      if (!shared)
        out.push_back(a.sheet + ": \"" + a.what + "\" (" + a.reader + ") overlaps \"" + b.what + "\" (" + b.reader + ")");
    }
  }
  return out;
}

}  // namespace gfx::atlas
