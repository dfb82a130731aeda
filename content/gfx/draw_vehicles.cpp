// The vehicles: the rescue helicopter of the episode ending, and the two delivery vehicles
// (the truck and the ambulance van), both seen from the street's isometric camera.
#include <cmath>
#include <vector>

#include "draw.h"
#include "paint.h"

namespace gfx {

namespace {

// Isometric box drawing around a ground point: X runs down-right, Y down-left, Z up; mirror -1
// swaps the two (X down-left), which turns a picture left for right with the same faces seen.
struct Iso {
  Canvas& cv;
  float cx, cy;
  float mirror = 1;
  Pt P(float X, float Y, float Z) const { return {cx + mirror * (X - Y) * 0.9f, cy + (X + Y) * 0.45f - Z}; }
  void Quad(Pt a, Pt b, Pt c, Pt d, Col col) const { cv.Poly({a, b, c, d}, Solid(col)); }
  // A box from (x0, y0, z0) to (x1, y1, z1): its top, its +X face and its +Y face (the three
  // the camera sees), shaded.
  void Box(float x0, float y0, float z0, float x1, float y1, float z1, Col c) const {
    Quad(P(x0, y0, z1), P(x1, y0, z1), P(x1, y1, z1), P(x0, y1, z1), Lighter(c, 0.15f));
    Quad(P(x1, y0, z0), P(x1, y1, z0), P(x1, y1, z1), P(x1, y0, z1), Darker(c, 0.1f));
    Quad(P(x0, y1, z0), P(x1, y1, z0), P(x1, y1, z1), P(x0, y1, z1), Darker(c, 0.3f));
  }
  // A panel on the +Y face (side), between X a..b and heights z0..z1.
  void Side(float y, float a, float b, float z0, float z1, Col c) const { Quad(P(a, y, z0), P(b, y, z0), P(b, y, z1), P(a, y, z1), c); }
  // A panel on the +X face (front), between Y a..b.
  void Front(float x, float a, float b, float z0, float z1, Col c) const { Quad(P(x, a, z0), P(x, b, z0), P(x, b, z1), P(x, a, z1), c); }
  void Wheel(float X, float Y, float r) const {
    Pt c = P(X, Y, r);
    cv.Ellipse(c.x, c.y, r * 0.75f, r, Solid(kBlack));
    cv.Ellipse(c.x, c.y, r * 0.38f, r * 0.5f, Solid(kSteel));
  }
};

// The ground point of the delivery picture lies at (100, 200) of the sheet. The vehicle drives
// toward world +y, the lower left of the screen: its length runs down-left, the cab in front.
void DeliveryVehicle(Canvas& cv, bool ambulance) {
  Iso iso{cv, 96, 196, -1};
  Col body = ambulance ? C(235, 235, 230) : C(200, 200, 190);
  Col cab = ambulance ? C(235, 235, 230) : C(190, 50, 40);
  const float W = 28;  // half width
  // shadow
  std::vector<Pt> sh = {iso.P(-78, -W - 4, 0), iso.P(66, -W - 4, 0), iso.P(66, W + 4, 0), iso.P(-78, W + 4, 0)};
  cv.Poly(sh, Solid(C(20, 20, 24)));
  // chassis and rear wheels, cargo box, cab and hood
  iso.Box(-76, -W, 8, 62, W, 18, C(60, 60, 66));
  iso.Wheel(-50, W, 11);
  iso.Wheel(-28, W, 11);
  if (ambulance) {
    iso.Box(-76, -W, 16, 22, W, 86, body);
    iso.Side(W, -74, 20, 44, 52, C(220, 40, 40));  // stripe
    // a red cross on the side
    Pt c = iso.P(-26, W, 62);
    cv.Poly({iso.P(-31, W, 74), iso.P(-21, W, 74), iso.P(-21, W, 50), iso.P(-31, W, 50)}, Solid(kRed));
    cv.Poly({iso.P(-38, W, 67), iso.P(-14, W, 67), iso.P(-14, W, 57), iso.P(-38, W, 57)}, Solid(kRed));
    (void)c;
    // roof lights
    iso.Box(8, -16, 86, 18, -4, 92, C(60, 120, 255));
    iso.Box(8, 4, 86, 18, 16, 92, C(255, 60, 60));
  } else {
    iso.Box(-76, -W, 16, 20, W, 92, body);
    iso.Side(W, -72, 16, 60, 72, C(40, 90, 160));  // company stripe
    TextStyle st;
    st.font = "DejaVuSans-Bold.ttf";
    st.size = 11;
    st.colour = C(240, 240, 230);
    st.slope = -0.5f;  // along the side of the box, read from the cab end up to the back
    Pt t = iso.P(-14, W, 61);
    DrawText(cv, t.x, t.y, "FOOD", st);
    for (int k = 0; k < 3; ++k) iso.Front(20, -W + 4 + k * 18, -W + 16 + k * 18, 22, 86, Darker(body, 0.2f));  // ribs
  }
  iso.Box(22, -W + 2, 16, 48, W - 2, 64, cab);  // cab
  iso.Box(48, -W + 2, 16, 62, W - 2, 40, cab);  // hood
  iso.Side(W - 2, 26, 44, 42, 60, C(90, 140, 180));   // side window
  iso.Front(48, -W + 6, W - 6, 44, 62, C(110, 160, 200));  // windscreen
  iso.Front(62, -W + 5, -W + 12, 26, 32, C(255, 240, 180));  // headlights
  iso.Front(62, W - 12, W - 5, 26, 32, C(255, 240, 180));
  iso.Front(62, -W + 14, W - 14, 20, 34, C(40, 40, 44));  // grille
  iso.Wheel(40, W, 11);
  cv.Outline(0, 25, 256, 256, kOutline);
}

}  // namespace

void DrawTruck(Canvas& cv) { DeliveryVehicle(cv, false); }
void DrawMedVan(Canvas& cv) { DeliveryVehicle(cv, true); }

void DrawChopper(Canvas& cv) {
  // The helicopter is 512 by 128 in side view, nose to the left, its main rotor's mast at
  // x 192 on the top edge (the rotor blades are drawn by the game). It is stored in two halves:
  // x 0 to 255 at the top of the sheet, x 256 to 511 (only 82 rows) below it. The passenger sits
  // behind an open cabin window around (112, 56), where the player is drawn before the body.
  Canvas h(512, 128);
  Pen p{h, 0, 0};
  Col olive = C(86, 100, 62), dark = C(50, 60, 38);
  // tail boom, fin and tail rotor
  p.PolyV({{250, 30}, {470, 34}, {470, 46}, {250, 66}}, 30, 66, olive);
  p.PolyV({{455, 34}, {478, 2}, {498, 2}, {486, 44}, {468, 46}}, 2, 46, olive);
  p.Ring(488, 26, 16, 2, C(120, 120, 120));
  p.Disc(488, 26, 3, kGunmetal);
  p.Line(250, 44, 460, 40, 2, C(230, 230, 220));  // stripe
  // skids
  p.Line(60, 120, 270, 120, 4, kGunmetal);
  p.Lines({{44, 112}, {60, 120}}, 4, kGunmetal);
  p.Line(100, 100, 96, 120, 3, kGunmetal);
  p.Line(220, 100, 226, 120, 3, kGunmetal);
  // body
  p.cv.RoundRect(40, 18, 290, 104, 34, Linear({0, 18}, Lighter(olive, 0.2f), {0, 104}, Darker(olive, 0.4f)));
  p.PolyV({{8, 70}, {44, 26}, {90, 26}, {90, 100}, {30, 100}}, 26, 100, olive);  // nose
  p.Rect(170, 6, 214, 20, dark);                                               // engine housing
  p.Rect(188, 0, 196, 8, kGunmetal);                                           // mast
  p.PolyV({{14, 68}, {46, 32}, {86, 32}, {86, 66}}, 32, 66, C(120, 170, 200));  // cockpit glass
  p.Line(60, 34, 56, 66, 1.5f, dark);
  p.Line(90, 100, 290, 100, 2, dark);
  p.Line(96, 30, 96, 100, 1.5f, dark);  // cabin door
  p.Line(160, 30, 160, 100, 1.5f, dark);
  p.Rect(200, 60, 260, 66, C(230, 230, 220));  // stripe
  TextStyle st;
  st.font = "DejaVuSans-Bold.ttf";
  st.size = 12;
  st.colour = C(230, 230, 220);
  DrawText(h, 206, 88, "RESCUE", st);
  // the open cabin window where the passenger shows
  h.RoundRect(98, 40, 152, 92, 6, Solid(dark));
  for (int y = 44; y < 88; ++y)
    for (int x = 102; x < 148; ++x) h.Set(x, y, Col{}, 0);
  h.Outline(0, 0, 512, 128, kOutline);
  cv.Paste(h, 0, 0, 256, 128, 0, 0);
  cv.Paste(h, 256, 0, 256, 82, 0, 128);
}

}  // namespace gfx
