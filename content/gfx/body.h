// The posed figures of the people and the zombies, and the layer offsets the game draws them at.
#pragma once
#include "figure.h"

namespace gfx::body {

using fig::V3;

// Screen point of a figure's ground spot inside its legs cell.
constexpr float kHumanGroundX = 16, kHumanGroundY = 31.5f;
constexpr float kZombieGroundX = 16, kZombieGroundY = 29.5f;

// A figure's joints in world units (index 0 the right side, 1 the left).
struct Skeleton {
  V3 right, fwd, up{0, 0, 1};
  V3 ankle[2], toe[2], knee[2], hip[2];
  V3 pelvis, waist, chest, shoulder[2], elbow[2], hand[2];
  V3 neckBase, neckTop, head;
  V3 handDir;  // where the right hand points (the weapon's forward)
  bool lying = false;
};

// Facing column f as world directions.
V3 FacingFwd(int f);
V3 FacingRight(int f);

// Human poses: legs 0..6, torso 0..6 (the game's numbering). A torso pose carries its arms;
// the lean of the upper body follows the head offsets of the game's layer order.
Skeleton HumanStanding(int facing, int legsPose, int torsoPose);
// The lying body of direction g (0..3: head to the lower left, lower right, upper right, upper
// left), placed so that each layer fits the cell the game draws it in.
Skeleton HumanLying(int g);
// The right hand of a torso pose for the weapon rows (aim poses define the weapon cells).
V3 HumanHand(int facing, int torsoPose);

// Zombies: legs 0..4 (stand, two strides, falling, lying), arms reaching forward.
Skeleton ZombieStanding(int facing, int legsPose, bool falling);
Skeleton ZombieLying(int g);

// Where the game puts a layer cell relative to the legs cell.
struct Off {
  float x, y;
};
Off HumanTorsoOff(int torsoPose, int facing);   // x shift of the aim poses, y -26
Off HumanHeadOff(int torsoPose, int facing);    // y -56 plus the layer-order offsets
// The gun cell for weapon w in torso pose p (before the cell is cut: where its top left lies).
Off GunOff(int p, int facing, int w);
Off HumanLyingOff(int layer, int g);  // 0 legs, 1 torso, 2 head
Off ZombieLyingOff(int layer, int g);

}  // namespace gfx::body
