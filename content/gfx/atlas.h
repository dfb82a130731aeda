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

struct Region {
  std::string sheet;   // file name
  int x0, y0, x1, y1;  // right and bottom exclusive
  std::string what;    // what it must depict
  std::string reader;  // who reads it
  std::string shared;  // regions with the same non-empty tag may overlap
  bool ink = true;     // it must hold visible pixels
};

inline const char* const kWeaponNames[23] = {
    "handgun", "handcannon", "flare gun", "revolver", "SMG", "combat shotgun", "flamethrower",
    "combat knife", "chainsaw", "hunting rifle", "crossbow", "laser gun", "silencer", "Tec-9",
    "Mini-SAW", "medkit", "", "", "", "", "Molotov cocktail", "pipe bomb", "EMP bomb"};

inline const char* const kItemNames[41] = {
    "Duct Tape", "Car Battery", "Red Potion", "Orange Potion", "Yellow Potion", "Green Potion",
    "Blue Potion", "Violet Potion", "Red Vial", "Yellow Vial", "Blue Vial", "Molotov Cocktail",
    "EMP Bomb", "Pipe Bomb", "Demon Mask", "Ski Mask", "Hockey Mask", "Gas Mask", "Yellow Whistle",
    "Red Whistle", "Energy Bar", "Caffeine Pills", "Sentry Gun", "Tesla Generator", "Adrenaline Shot",
    "Amphetamine Shot", "Health Shot", "Filthy Meat", "GPS", "Ghost Crystal", "Cigarettes",
    "Dirtbike Keys", "Catalyst", "Perceptol", "Stimulyte", "Mercuronicum", "(empty)", "Red Mirror",
    "Severed Hand", "Red Crystal", "Broodwich"};

inline const char* const kSkillNames[24] = {
    "Laser Sight", "Health Boost", "Speed Boost", "Scrap Armor", "Molotov Cocktail", "Adrenaline Boost",
    "Pipe Bomb", "EMP Bomb", "Sentry Gun", "Tesla Generator", "Heavy Armor", "GPS", "Healthy Meal", "C4",
    "C4 Detonator", "Assemble", "Disassemble", "Heavy Weapons", "Storage", "Runner", "Regen", "Headhunter",
    "Pistol God", "Sharpshooter"};

inline const char* const kResourceNames[4] = {"Hardware", "Electronics", "Chemicals", "Food"};

// Cell positions shared by the drawing code and the table.
inline int ItemX(int n) { return (n % 12 + 8) * 32; }
inline int ItemY(int n) { return (n / 12 + 2) * 32; }
inline int IconX(int code) { return (code & 7) * 32; }  // weapon, gear and found-item codes
inline int IconY(int code) { return (code / 8 + 4) * 32; }
inline int PortraitX(int n) { return (n % 6 + 4) * 64; }
inline int PortraitY(int n) { return (n / 6) * 64; }
inline int SkillX(int s) { return (s & 7) * 32; }
inline int SkillY(int s) { return (s / 8 + 5) * 32; }
// Portraits that the missions use for their speakers: the cells that no other reader needs
// (portrait 5 gives its last five columns to the boss bomb's fire column, a bar at its edge).
inline constexpr int kPeoplePortraits[] = {0, 1, 5};

inline std::vector<Region> BuildRegions() {
  std::vector<Region> r;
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
  for (int f = 0; f < 15; ++f) {
    int x = (f % 8) * 32, y = (f / 8) * 32 + 8;
    add(M, x, y, x + 32, y + 24, "scorch mark frame " + std::to_string(f), "the ground pass",
        f == 8 ? "drip" : "");
  }
  add(M, 14, 48, 16, 52, "blood drip piece", "the intro's drip canvas", "drip");
  for (int v = 0; v < 4; ++v)
    add(M, (v + 8) * 48, 0, (v + 9) * 48, 64, "head marker " + std::to_string(v), "the zombie head drawer (disturbed mode)");
  add(M, 635, 0, 640, 64, "boss bomb column", "the boss bomb effect", "p5");
  for (int c = 0; c < 6; ++c)
    add(M, 32 * c, 64, 32 * c + 32, 96, "blood drop frame " + std::to_string(c), "the small particles",
        c == 2 ? "gobbet" : "");
  add(M, 64, 64, 96, 96, "gobbet", "the biter", "gobbet");
  for (int c = 0; c < 8; ++c)
    add(M, 32 * c, 96, 32 * c + 32, 128, "wall splatter " + std::to_string(c), "the small particles");
  add(M, 224, 64, 256, 96, "combine frame / in-hand mark", "the inventory arc, the weapon ring", "");
  // Weapon, gear and found-item icons: code c at column c And 7, row c \ 8 + 4.
  for (int code = 0; code < 32; ++code) {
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
  add(M, 256, 248, 352, 256, "crawler (4 directions by 3 frames, 8 by 8)", "the crawler effect");
  add(M, 352, 224, 372, 256, "marker above a head", "the human drawer");
  add(M, 377, 249, 384, 256, "interrogation clamp", "the human drawer");
  add(M, 416, 192, 480, 256, "parked dirt bike", "the bike effects");
  add(M, 480, 160, 512, 256, "route marker", "the site markers");
  for (int k = 0; k < 4; ++k)
    add(M, 512 + 32 * k, 160, 544 + 32 * k, 192, std::string("city map legend ") + "0123"[k], "the city map");
  add(M, 512, 192, 565, 240, "house icons (5 kinds by 4 frames, 10 by 12)", "the city map");
  add(M, 593, 216, 600, 224, "balloon tail", "the speech balloon");
  add(M, 600, 216, 640, 256, "say box tile", "the say box, the speech balloon");
  // The cart's back half is drawn before its pusher and its front half after him: a cart
  // that points down the screen is all front, one that points up all back.
  for (int f = 0; f < 8; ++f) {
    add(M, 128 + 64 * f, 256, 192 + 64 * f, 320, "shopping cart back " + std::to_string(f), "the human drawer", "",
        f < 1 || f > 3);
    add(M, 128 + 64 * f, 320, 192 + 64 * f, 384, "shopping cart front " + std::to_string(f), "the human drawer", "",
        f < 5);
  }
  for (int o = 0; o < 8; ++o)
    add(M, 256 + 32 * o, 384, 288 + 32 * o, 416, "sentry gun facing " + std::to_string(o), "the sentry gun");
  add(M, 512, 384, 544, 416, "C4 charge (two 16 by 32 cells)", "the C4 charge effect");
  add(M, 256, 416, 288, 480, "Tesla coil", "the Tesla coil effect", "base");
  add(M, 256, 448, 288, 480, "device base / marker post", "the sentry gun, the network markers", "base");
  add(M, 288, 416, 320, 448, "network marker icon", "the network markers");
  add(M, 288, 448, 320, 480, "network marker icon, own carrier", "the network markers");
  add(M, 320, 416, 352, 448, "critter on the ground (two looks, two frames)", "the critter effect");
  add(M, 352, 416, 384, 440, "critter flying", "the critter effect");
  add(M, 384, 416, 400, 440, "critter flying, second look", "the critter effect", "circle");
  add(M, 384, 416, 448, 480, "search circle", "the mission stage markers", "circle");
  for (int k = 0; k < 6; ++k)
    add(M, 448 + 32 * k, 416, 480 + 32 * k, 480,
        std::string("banshee anchor ") + (k < 2 ? "shattered" : k < 4 ? "broken" : "whole"), "the banshee anchor");
  // Speaker portraits: the cells of the missions' speakers are people; every other portrait
  // number shows whatever its cell holds for its other reader.
  for (int n = 0; n < 42; ++n) {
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
  add(F, 128, 0, 196, 64, "flash glow cluster source", "the flash glow", "c2");
  add(F, 192, 0, 256, 64, "splash ring (gem blue)", "rain splashes, bursts, the gem game", "c2");
  add(F, 0, 64, 64, 128, "static noise (gem magenta)", "static, say box, the gem game, the rotor", "c4");
  add(F, 0, 64, 128, 126, "static noise field", "the terminal's noise overlay, the splash noise, the gem game border", "c4");
  add(F, 64, 64, 128, 96, "roll bar", "the screen fade's roll", "c4");
  add(F, 64, 64, 128, 128, "opening noise", "the say box opening", "c4");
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
  for (int k = 0; k < 7; ++k)
    add("pickups.bmp", (k % 4) * 64, (k / 4) * 64, (k % 4) * 64 + 64, (k / 4) * 64 + 64,
        std::string(sites[k]) + " site", "the sites pass");

  // ---- news.bmp: 64 by 64 cells ----
  for (int v = 0; v < 7; ++v)
    add("news.bmp", (v % 4) * 64, (v / 4) * 64, (v % 4) * 64 + 64, (v / 4) * 64 + 64,
        (v < 4 ? "second broadcast " : "first broadcast ") + std::to_string(v), "the start-up splash");
  add("news.bmp", 192, 128, 256, 192, "static 11", "the start-up splash");
  add("news.bmp", 192, 192, 256, 256, "static 15", "the start-up splash");
  add("news.bmp", 0, 128, 192, 256, "television set", "the start-up splash", "tv");
  add("news.bmp", 13, 141, 143, 240, "television screen (black)", "the start-up splash", "tv", false);

  // ---- the vehicles ----
  add("chopper.bmp", 0, 0, 256, 128, "helicopter, left half", "the episode ending");
  add("chopper.bmp", 0, 128, 256, 210, "helicopter, right half", "the episode ending");
  add("truck.bmp", 0, 25, 256, 256, "delivery truck", "the delivery effect");
  add("med.bmp", 0, 25, 256, 256, "second delivery vehicle", "the delivery effect");
  return r;
}

inline const std::vector<Region>& Regions() {
  static const std::vector<Region> r = BuildRegions();
  return r;
}

inline std::vector<const Region*> On(const std::string& sheet) {
  std::vector<const Region*> out;
  for (const auto& g : Regions())
    if (sheet == g.sheet) out.push_back(&g);
  return out;
}

inline const Region* Find(const std::string& sheet, const std::string& what) {
  for (const auto& g : Regions())
    if (sheet == g.sheet && what == g.what) return &g;
  return nullptr;
}

// Two regions collide when they overlap and are not declared shared.
inline std::vector<std::string> Collisions(const std::vector<Region>& r = Regions()) {
  std::vector<std::string> out;
  for (size_t i = 0; i < r.size(); ++i) {
    const Region& a = r[i];
    if (a.x0 >= a.x1 || a.y0 >= a.y1) out.push_back(a.sheet + ": empty region " + a.what);
    for (size_t j = i + 1; j < r.size(); ++j) {
      const Region& b = r[j];
      if (a.sheet != b.sheet) continue;
      bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      if (!overlap) continue;
      bool shared = a.shared == "*" || b.shared == "*" || (!a.shared.empty() && a.shared == b.shared);
      if (!shared)
        out.push_back(a.sheet + ": \"" + a.what + "\" (" + a.reader + ") overlaps \"" + b.what + "\" (" + b.reader + ")");
    }
  }
  return out;
}

}  // namespace gfx::atlas
