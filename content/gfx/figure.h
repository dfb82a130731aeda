// A small offline renderer of posed figures for the body, zombie and gun sheets: parts are
// capsules (two points, a radius at each) in world units, seen orthographically from the game's
// camera (looking down at 30 degrees, so the ground is squashed to one half), shaded, and cut
// into the 32 by 32 cells of a layer at the game's own layer offsets, so that the layers the
// game stacks reassemble the figure as it was rendered.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas.h"

namespace gfx::fig {

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Len(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Norm(V3 a) {
  float l = Len(a);
  return l > 1e-6f ? a * (1 / l) : V3{0, 0, 1};
}
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline V3 Lerp(V3 a, V3 b, float t) { return a + (b - a) * t; }

// The layers a part belongs to (the game's sheets).
enum Layer : uint8_t { kLegs = 1, kClothes = 2, kSkin = 4, kHead = 8, kAcc = 16, kGun = 32 };

// A local frame for surface decoration (faces, hair lines): the surface point is handed over in
// these axes, relative to the centre and divided by the radius.
struct Frame {
  V3 centre, right{1, 0, 0}, fwd{0, 1, 0}, up{0, 0, 1};
  float radius = 1;
};

struct Prim {
  V3 a, b;
  float ra = 1, rb = 1;
  Col col;
  uint8_t layer = 0;
  // Writes depth only: hides what lies behind it in its cell without drawing (the head behind
  // the hair of an accessory cell).
  bool occluder = false;
  float shine = 0;
  // Decoration: may recolour the surface point or reject it (false: no surface there).
  std::function<bool(V3 local, Col& c)> surf;
  Frame frame;
};

// Camera: world x is screen right, y points away from the viewer along the ground, z up.
constexpr float kCosE = 0.8660254f, kSinE = 0.5f;
inline Pt Project(V3 w) { return {w.x, -(w.z * kCosE + w.y * kSinE)}; }
// A screen displacement as a world displacement in the picture plane.
inline V3 Unproject(float dx, float dy) { return {dx, 0, -dy / kCosE}; }
// The world point on the view ray through screen point s that lies nearest to p.
V3 OnRayNear(Pt s, V3 p);
// A world direction on the ground that looks like screen direction (dx, dy).
inline V3 GroundDir(float dx, float dy) { return Norm(V3{dx, -dy / kSinE, 0}); }

// Renders the parts of `layers` (others occlude only when marked so, or when `occludeAll`) into
// the cell at (cellX, cellY) of the canvas; the cell's top left shows screen point (ox, oy)
// relative to the world origin's screen point (gx, gy). The cell is size pixels wide and
// height (0: size) high.
void RenderCell(Canvas& cv, int cellX, int cellY, const std::vector<Prim>& prims, uint8_t layers,
                float gx, float gy, float ox, float oy, int size = 32, int height = 0);

// Two-bone reach: the elbow of an arm (or knee of a leg) from root to tip with the two lengths,
// bent toward `pole`.
V3 Elbow(V3 root, V3 tip, float l1, float l2, V3 pole);

}  // namespace gfx::fig
