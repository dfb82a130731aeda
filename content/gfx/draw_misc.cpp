// blah.bmp: the 640 by 480 sheet of blitted pieces. Where each piece lies, and who reads it,
// is the table in atlas.h; this file draws them.
#include <algorithm>
#include <cmath>
#include <string>

#include "atlas.h"
#include "draw.h"
#include "icons.h"
#include "paint.h"

namespace gfx {

namespace {

constexpr float kPi = 3.14159265f;

void BloodDroplets(Canvas& cv, Rng& rng) {
  // Eight little droplets for the flying splash, then six trail dots shrinking away.
  for (int i = 0; i < 8; ++i) {
    Pen p{cv, i * 8.f, 0};
    float r = 1.8f + (i % 3) * 0.5f;
    p.Dot(4, 4.3f, r, C(170, 10, 14));
    p.Dot(3.2f, 3.4f, r * 0.35f, C(230, 90, 90));
    if (i % 2) p.Dot(4 + rng.Range(-2, 2), 6.5f, 0.8f, C(150, 8, 10));
  }
  for (int k = 0; k < 6; ++k) {
    Pen p{cv, 64.f + k * 8, 0};
    p.Dot(4, 4, 2.2f - k * 0.28f, C(150 - k * 12, 10, 12));
  }
}

void AutomapPalette(Canvas& cv) {
  // One pixel per kind of cell, copied straight into the automap picture.
  cv.Set(224, 0, C(200, 200, 190));  // walls (four shades picked at random)
  cv.Set(225, 0, C(180, 180, 172));
  cv.Set(224, 1, C(190, 190, 182));
  cv.Set(225, 1, C(210, 210, 200));
  cv.Set(226, 0, C(58, 110, 52));  // verge
  cv.Set(226, 1, C(52, 98, 46));
  cv.Set(227, 0, C(92, 92, 96));  // parking, rubble, open ground
  cv.Set(227, 1, C(84, 84, 90));
  cv.Set(228, 0, C(250, 220, 60));  // entrance
  cv.Set(229, 0, C(120, 92, 70));   // building floor
  // The 4 by 4 dot that marks a used place.
  for (int y = 2; y < 6; ++y)
    for (int x = 224; x < 228; ++x) cv.Set(x, y, (x == 224 || x == 227) && (y == 2 || y == 5) ? C(160, 220, 255) : C(255, 255, 255));
  // Stage dots: an open stage, and one whose next point is reached too.
  Pen a{cv, 232, 0}, b{cv, 240, 0};
  a.Dot(4, 4, 3.6f, C(255, 60, 40));
  a.Dot(4, 4, 1.6f, C(255, 220, 200));
  b.Dot(4, 4, 3.6f, C(60, 230, 80));
  b.Dot(4, 4, 1.6f, C(220, 255, 220));
}

// Ground marks: five variants (soot and blood), each in three stages of strength.
void ScorchMarks(Canvas& cv) {
  for (int f = 0; f < 15; ++f) {
    int variant = f / 3, stage = f % 3;
    int x0 = (f % 8) * 32, y0 = (f / 8) * 32 + 8;
    cv.Clip(x0, y0, x0 + 32, y0 + 24);
    Rng rng(1000 + variant);
    float scale = stage == 0 ? 0.45f : stage == 1 ? 0.72f : 1.f;
    bool blood = variant >= 2;
    Col base = blood ? (variant == 4 ? C(70, 20, 16) : C(110, 12, 14)) : C(40, 34, 30);
    Col core = blood ? C(150, 20, 20) : C(22, 18, 18);
    float cx = x0 + 16, cy = y0 + 12;
    // a flat splat: an ellipse plus random lobes, squashed to the ground's perspective
    cv.Ellipse(cx, cy, 11 * scale, 6.5f * scale, Solid(base));
    for (int k = 0; k < 7; ++k) {
      float a = rng.Range(0, 2 * kPi), d = rng.Range(6, 13) * scale;
      float r = rng.Range(1.2f, 3.2f) * scale;
      cv.Ellipse(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.55f, r * 1.4f, r, Solid(base));
    }
    cv.Ellipse(cx, cy, 6 * scale, 3.2f * scale, Solid(core));
    if (!blood && stage == 2)
      for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4 + 0.3f;
        cv.Line(cx, cy, cx + std::cos(a) * 14, cy + std::sin(a) * 8, 1, Solid(C(30, 26, 24)));
      }
    cv.NoClip();
  }
  // The intro's drip canvas copies a 2 by 4 piece out of the strongest blood mark: keep it a
  // bright, even red there so the running drips read as blood.
  cv.Rect(14, 48, 16, 52, Solid(C(210, 16, 20)));
}

void HeadMarkers(Canvas& cv) {
  // Disturbed mode hangs one of four marks over each zombie head (the head cell's centre lies
  // at (22, 44) of the 48 by 64 cell).
  for (int v = 0; v < 4; ++v) {
    Pen p{cv, (v + 8) * 48.f, 0};
    cv.Clip(static_cast<int>(p.ox), 0, static_cast<int>(p.ox) + 48, 64);
    switch (v) {
      case 0:  // crosshairs
        p.Ring(22, 44, 17, 1.5f, C(255, 50, 50));
        p.Line(22, 24, 22, 32, 1.5f, C(255, 50, 50));
        p.Line(22, 56, 22, 63, 1.5f, C(255, 50, 50));
        p.Line(2, 44, 9, 44, 1.5f, C(255, 50, 50));
        p.Line(35, 44, 42, 44, 1.5f, C(255, 50, 50));
        break;
      case 1:  // a halo
        p.Ring(22, 20, 10, 2.5f, C(255, 230, 90));
        p.Glow(22, 20, 14, C(255, 220, 90), 0.4f);
        break;
      case 2:  // horns
        p.PolyV({{10, 34}, {4, 14}, {16, 30}}, 14, 34, C(200, 40, 40));
        p.PolyV({{34, 34}, {40, 14}, {28, 30}}, 14, 34, C(200, 40, 40));
        break;
      default:  // a question mark
      {
        TextStyle st;
        st.font = "DejaVuSans-Bold.ttf";
        st.size = 24;
        st.colour = C(120, 230, 255);
        DrawText(cv, p.ox + 15, 24, "?", st);
        break;
      }
    }
    cv.Outline(static_cast<int>(p.ox), 0, static_cast<int>(p.ox) + 48, 64, kOutline);
    cv.NoClip();
  }
}

void BossBombColumn(Canvas& cv) {
  // Five pixels wide, 64 tall, read from the top down: a pillar of fire.
  for (int y = 0; y < 64; ++y)
    for (int x = 635; x < 640; ++x) {
      float e = 1 - std::fabs(x - 637.f) / 3.f;
      float t = y / 63.f;
      Col c = Mix(C(255, 250, 210), C(255, 90, 20), t);
      cv.Set(x, y, Mix(C(200, 40, 10), c, e));
    }
}

void BloodDrops(Canvas& cv) {
  // Six frames of a drop hitting the ground: round drop, squash, gobbet (frame 2, also the
  // biter's flying gobbet), splash, spread, flat stain.
  for (int c = 0; c < 6; ++c) {
    Pen p{cv, c * 32.f, 64};
    cv.Clip(c * 32, 64, c * 32 + 32, 96);
    Rng rng(77 + c);
    switch (c) {
      case 0:
        p.Oval(16, 16, 3, 4, C(180, 12, 16));
        p.Poly({{14, 13}, {18, 13}, {16, 8}}, C(180, 12, 16));
        break;
      case 1: p.Oval(16, 17, 5, 4, C(170, 12, 16)); break;
      case 2:  // gobbet: a chunk of flesh
        p.Oval(16, 16, 9, 7, C(150, 14, 18));
        p.Oval(13, 14, 5, 4, C(200, 70, 70));
        p.Oval(19, 18, 3, 2.5f, C(100, 8, 10));
        p.Dot(12, 13, 1.3f, C(240, 150, 140));
        break;
      case 3:
        p.Oval(16, 20, 7, 3, C(150, 10, 14));
        for (int k = 0; k < 6; ++k) {
          float a = -kPi * (0.1f + 0.8f * k / 5.f);
          p.Dot(16 + std::cos(a) * 9, 18 + std::sin(a) * 7, 1.4f, C(170, 14, 18));
        }
        break;
      case 4:
        p.Oval(16, 21, 10, 3.5f, C(130, 10, 12));
        for (int k = 0; k < 8; ++k)
          p.Dot(16 + rng.Range(-13, 13), 21 + rng.Range(-4, 4), 1.2f, C(140, 12, 14));
        break;
      default: p.Oval(16, 22, 11, 3.5f, C(100, 8, 10)); break;
    }
    cv.Outline(c * 32, 64, c * 32 + 32, 96, C(40, 4, 8));
    cv.NoClip();
  }
}

void WallSplatters(Canvas& cv) {
  // Eight looks of the blood a hit throws onto the wall behind the victim: a blot with lobes
  // and spray, and runs trickling down the upright wall, each ending in a bead.
  for (int c = 0; c < 8; ++c) {
    Pen p{cv, c * 32.f, 96};
    cv.Clip(c * 32, 96, c * 32 + 32, 128);
    Rng rng(300 + c);
    const Col dark = C(110, 6, 10), wet = C(168, 14, 18), shine = C(214, 60, 60);
    const float bx = 16 + rng.Range(-3, 3), by = 10 + rng.Range(-2, 3);
    const float size = 4.5f + (c % 3) * 1.2f;
    p.Oval(bx, by, size * 1.1f, size * 0.9f, wet);
    for (int k = 0; k < 6 + c % 3; ++k) {
      float a = rng.Range(0, 2 * kPi), d = rng.Range(size * 0.6f, size * 1.6f);
      float r = rng.Range(1.f, 2.4f);
      p.Dot(bx + std::cos(a) * d, by + std::sin(a) * d * 0.8f, r, k % 2 ? dark : wet);
    }
    for (int k = 0; k < 10; ++k) {
      float a = rng.Range(0, 2 * kPi), d = rng.Range(size * 1.6f, 14.f);
      p.Dot(bx + std::cos(a) * d, by + std::sin(a) * d * 0.8f, rng.Range(0.4f, 0.9f), dark);
    }
    const int runs = 2 + c % 3;
    for (int k = 0; k < runs; ++k) {
      float rx = bx + rng.Range(-size, size), len = rng.Range(6.f, 18.f - k * 2.f);
      float w = rng.Range(0.8f, 1.6f);
      p.Line(rx, by + 1, rx + rng.Range(-0.6f, 0.6f), by + len, w, k % 2 ? dark : wet);
      p.Dot(rx, by + len + 0.6f, w * 0.9f + 0.3f, dark);
    }
    p.Dot(bx - size * 0.35f, by - size * 0.3f, 1.1f, shine);
    cv.NoClip();
  }
}

void LootBag(Canvas& cv) {
  Pen p{cv, 0, 288};
  cv.Clip(0, 288, 64, 352);
  Col sack = C(150, 120, 80);
  p.Oval(32, 42, 22, 18, sack);
  p.PolyV({{22, 28}, {42, 28}, {38, 18}, {26, 18}}, 18, 28, Darker(sack, 0.1f));
  p.Line(24, 26, 40, 26, 3, C(90, 60, 30));  // tie
  p.Poly({{26, 18}, {32, 10}, {38, 18}}, Darker(sack, 0.2f));
  p.Lines({{18, 40}, {26, 46}, {22, 52}}, 1, Darker(sack));
  TextStyle st;
  st.font = "DejaVuSans-Bold.ttf";
  st.size = 16;
  st.colour = C(60, 110, 40);
  DrawText(cv, 26, 288 + 50, "$", st);
  cv.Outline(0, 288, 64, 352, kOutline);
  cv.NoClip();
}

void BonusMarkers(Canvas& cv) {
  // A gold star turning on its vertical axis (four widths), and the open world's fixed one.
  auto star = [&](float x, float y, float wscale, Col c) {
    std::vector<Pt> pts;
    for (int k = 0; k < 10; ++k) {
      float a = -kPi / 2 + k * kPi / 5, r = (k % 2) ? 5.f : 12.f;
      pts.push_back({x + 16 + std::cos(a) * r * wscale, y + 16 + std::sin(a) * r});
    }
    cv.Poly(pts, Linear({x, y}, Lighter(c, 0.5f), {x, y + 32}, Darker(c, 0.3f)));
  };
  const float widths[4] = {1.f, 0.7f, 0.35f, 0.12f};
  for (int n = 0; n < 4; ++n) {
    star(n * 32.f, 352, widths[n], C(250, 200, 40));
    cv.Outline(n * 32, 352, n * 32 + 32, 384, kOutline);
  }
  star(64, 320, 1.f, C(120, 220, 255));
  cv.Outline(64, 320, 96, 352, kOutline);
}

void TumbleFrames(Canvas& cv) {
  // The thrown pipe bomb and EMP bomb turning over in flight, one eighth of a turn a frame.
  Canvas pipe(32, 32), emp(32, 32);
  WeaponIcon(pipe, 0, 0, 21);
  WeaponIcon(emp, 0, 0, 22);
  for (int f = 0; f < 8; ++f) {
    cv.PasteRotated(emp, 0, 0, 32, 32, f * 32, 384, f * kPi / 4);
    cv.PasteRotated(pipe, 0, 0, 32, 32, f * 32, 416, f * kPi / 4);
  }
  WeaponIcon(cv, 0, 448, 20);  // the thrown Molotov
}

void PowerUpPickups(Canvas& cv) {
  for (int k = 0; k < 2; ++k) {
    Pen p{cv, 64.f + 32 * k, 448};
    cv.Clip(64 + 32 * k, 448, 96 + 32 * k, 480);
    Col c = k ? C(255, 120, 220) : C(140, 120, 255);
    p.Disc(16, 16, 12, c);
    p.Ring(16, 16, 12, 1.5f, Lighter(c, 0.6f));
    TextStyle st;
    st.font = "DejaVuSans-Bold.ttf";
    st.size = 17;
    st.colour = kWhite;
    DrawText(cv, p.ox + 11, 448 + 22, "?", st);
    cv.Outline(64 + 32 * k, 448, 96 + 32 * k, 480, kOutline);
    cv.NoClip();
  }
}

void Crawler(Canvas& cv) {
  // Crawling gore, 8 by 8: a torn lump with a pale fleck of bone, pulling itself along on
  // stringy feelers. Four headings on the screen (left edges 256 up and down, 280 along "/",
  // 304 left and right, 328 along "\"), three crawl frames each.
  const float heading[4][2] = {{0, 1}, {0.894f, -0.447f}, {1, 0}, {0.894f, 0.447f}};
  for (int d = 0; d < 4; ++d)
    for (int f = 0; f < 3; ++f) {
      float x = 256.f + d * 24 + f * 8, y = 248;
      cv.Clip(static_cast<int>(x), 248, static_cast<int>(x) + 8, 256);
      const float hx = heading[d][0], hy = heading[d][1];
      const float nx = -hy, ny = hx;  // across the heading
      const float cx = x + 4, cy = y + 4;
      const float reach = f == 0 ? 3.4f : f == 1 ? 2.6f : 3.8f;
      const float spread = f == 1 ? 1.8f : 1.1f;
      for (int s = -1; s <= 1; s += 2) {
        // feelers at both ends, stretched and gathered in turn
        cv.Line(cx, cy, cx + hx * reach + nx * s * spread, cy + hy * reach + ny * s * spread, 0.6f, Solid(C(120, 20, 24)));
        cv.Line(cx, cy, cx - hx * (reach - 0.8f) + nx * s * (2.6f - spread), cy - hy * (reach - 0.8f) + ny * s * (2.6f - spread),
                0.6f, Solid(C(96, 14, 18)));
      }
      const float squash = f == 1 ? 0.85f : 1.f;
      cv.Ellipse(cx, cy, 2.5f * squash + std::fabs(hx) * 0.3f, 2.1f / squash, Solid(C(118, 16, 20)));
      cv.Circle(cx - 0.6f, cy - 0.6f, 1.2f, Solid(C(170, 40, 42)));
      cv.Circle(cx + hx * 1.2f + 0.3f, cy + hy * 1.2f - 0.3f, 0.7f, Solid(C(226, 206, 180)));
      cv.NoClip();
    }
}

void SmallMarkers(Canvas& cv) {
  // The marker above a taped leader: a bouncing green arrow, 20 by 32.
  Pen m{cv, 352, 224};
  cv.Clip(352, 224, 372, 256);
  m.PolyV({{4, 4}, {16, 4}, {16, 16}, {19, 16}, {10, 28}, {1, 16}, {4, 16}}, 4, 28, C(80, 230, 90));
  cv.Outline(352, 224, 372, 256, kOutline);
  // The clamp of the interrogation: a small steel jaw with a red lead, 7 by 7.
  cv.Clip(377, 249, 384, 256);
  cv.Rect(377, 249, 384, 256, Solid(kOutline));
  cv.Rect(378, 250, 383, 252, Solid(kSteel));
  cv.Rect(378, 253, 383, 255, Solid(kSteel));
  cv.Rect(382, 250, 383, 255, Solid(kRed));
  cv.NoClip();
}

void ParkedBike(Canvas& cv) {
  // The dirt bike standing on the street, seen from the isometric camera, 64 by 64.
  Pen p{cv, 416, 192};
  cv.Clip(416, 192, 480, 256);
  Col frame = C(230, 90, 20);
  p.Disc(14, 46, 9, kBlack);
  p.Dot(14, 46, 4, kGunmetal);
  p.Disc(48, 38, 9, kBlack);
  p.Dot(48, 38, 4, kGunmetal);
  p.Lines({{14, 46}, {26, 34}, {40, 30}, {48, 38}}, 3, frame);
  p.PolyV({{22, 26}, {38, 22}, {42, 28}, {26, 34}}, 22, 34, frame);  // tank and body
  p.Line(18, 28, 30, 25, 4, kBlack);                                // seat
  p.Lines({{44, 22}, {48, 38}}, 2, kSteel);                         // fork
  p.Line(40, 20, 50, 17, 2, kBlack);                                // handlebar
  p.Round(20, 34, 32, 40, 1.5f, kSteel);                            // engine
  cv.Outline(416, 192, 480, 256, kOutline);
  cv.NoClip();
}

void RouteMarker(Canvas& cv) {
  // 32 by 96: a pole with a flag and a beacon light, standing on the ground.
  Pen p{cv, 480, 160};
  cv.Clip(480, 160, 512, 256);
  p.Oval(16, 90, 10, 4, C(60, 60, 70));
  p.RectH(14.5f, 10, 17.5f, 90, kSteel);
  p.PolyV({{17, 12}, {31, 18}, {17, 26}}, 12, 26, C(250, 220, 40));
  p.Disc(16, 8, 5, C(255, 80, 60));
  p.Glow(16, 8, 8, C(255, 120, 80), 0.8f);
  cv.Outline(480, 160, 512, 256, kOutline);
  cv.NoClip();
}

void CityMapLegend(Canvas& cv) {
  // Beside the two population bars and the two standings: zombie, infected, SWAT, rebels.
  for (int k = 0; k < 4; ++k) {
    Pen p{cv, 512.f + 32 * k, 160};
    cv.Clip(512 + 32 * k, 160, 544 + 32 * k, 192);
    switch (k) {
      case 0:
      case 1: {
        Col skin = k == 0 ? C(110, 160, 90) : C(190, 150, 110);
        p.Oval(16, 15, 10, 11, skin);
        p.Dot(12, 13, 2.4f, k == 0 ? C(255, 240, 120) : C(240, 40, 40));
        p.Dot(20, 13, 2.4f, k == 0 ? C(255, 240, 120) : C(240, 40, 40));
        p.Poly({{10, 21}, {22, 21}, {16, 25}}, C(60, 10, 10));
        if (k == 1) {
          p.Dot(9, 19, 1.5f, C(150, 30, 30));
          p.Dot(22, 8, 1.3f, C(150, 30, 30));
        }
        break;
      }
      case 2:  // SWAT: a blue shield badge
        p.PolyV({{6, 5}, {26, 5}, {26, 16}, {16, 28}, {6, 16}}, 5, 28, C(40, 80, 200));
        p.PolyV({{16, 8}, {18, 13}, {23, 13}, {19, 16}, {21, 21}, {16, 18}, {11, 21}, {13, 16}, {9, 13}, {14, 13}}, 8, 21, kBrass);
        break;
      default:  // rebels: a raised red fist on a black flag
        p.Rect(5, 5, 27, 23, C(50, 50, 56));
        p.Line(5, 5, 5, 30, 2, kSteel);
        p.Round(11, 8, 21, 17, 2, C(220, 40, 40));
        p.Rect(13, 16, 19, 21, C(220, 40, 40));
        break;
    }
    cv.Outline(512 + 32 * k, 160, 544 + 32 * k, 192, kOutline);
    cv.NoClip();
  }
}

void HouseIcons(Canvas& cv) {
  // 10 by 12 house marks: SWAT (512), rebels (523), civilians (534), owned (544), owned with
  // supplies due (555); four frames downwards (192, 204, 216, 228) of a waving roof flag.
  const int lefts[5] = {512, 523, 534, 544, 555};
  const Col cols[5] = {C(60, 110, 240), C(230, 50, 40), C(220, 220, 210), C(250, 200, 40), C(120, 255, 120)};
  for (int k = 0; k < 5; ++k)
    for (int f = 0; f < 4; ++f) {
      float x = static_cast<float>(lefts[k]), y = 192.f + 12 * f;
      cv.Clip(lefts[k], 192 + 12 * f, lefts[k] + (k == 3 ? 11 : 10), 204 + 12 * f);
      Col c = cols[k];
      if (k == 4 && f % 2) c = C(255, 255, 255);
      cv.Poly({{x + 0.5f, y + 6}, {x + 5, y + 1.5f}, {x + 9.5f, y + 6}}, Solid(Darker(c, 0.2f)));
      cv.Rect(x + 1.5f, y + 6, x + 8.5f, y + 11.5f, Solid(c));
      cv.Rect(x + 4, y + 8, x + 6, y + 11.5f, Solid(kOutline));
      float wave = std::sin(f * kPi / 2) * 1.0f;
      cv.Rect(x + 7, y + 0.5f + wave * 0.5f, x + 9.5f, y + 2.5f + wave * 0.5f, Solid(Lighter(c, 0.4f)));
      cv.NoClip();
    }
}

void SayBoxPieces(Canvas& cv) {
  // The say box is tiled from one 40 by 40 piece: a dark green screen with faint scan lines,
  // opaque everywhere so the tiles close up; the balloon tail is the same ground.
  for (int y = 216; y < 256; ++y)
    for (int x = 600; x < 640; ++x) {
      float v = (y % 2) ? 0.85f : 1.f;
      cv.Set(x, y, Scale(C(14, 40, 20), v));
    }
  // The tail hangs from the balloon's bottom edge with its point at the lower right, where
  // the balloon's outline closes it.
  for (int y = 0; y < 8; ++y)
    for (int x = std::max(0, y - 1); x < 7; ++x) cv.Set(593 + x, 216 + y, C(14, 40, 20));
}

// The shopping cart that the player pushes, in eight facings; the back cell is drawn before the
// pusher and the front cell, 12 pixels lower, after him.
void ShoppingCarts(Canvas& cv) {
  for (int f = 0; f < 8; ++f) {
    float a = f * kPi / 4;  // screen direction of the facing, clockwise from the right
    float dx = std::cos(a), dy = std::sin(a) * 0.5f;
    float px = -dy * 2, py = dx * 0.5f;  // perpendicular on the ground (normalised below)
    float pl = std::sqrt(px * px + py * py);
    px /= pl;
    py /= pl;
    py *= 0.5f;
    auto corner = [&](float u, float v, float h, float fx, float fy) {
      return Pt{fx + 32 + dx * u + px * v, fy + 56 + dy * u + py * v - h};
    };
    bool inFront = dy > 0.01f;   // the cart lies below the pusher on screen
    bool side = std::fabs(dy) <= 0.01f;
    for (int half = 0; half < 2; ++half) {
      float fx = 128.f + 64 * f, fy = half == 0 ? 256.f : 320.f - 12.f;
      cv.Clip(128 + 64 * f, half == 0 ? 256 : 320, 192 + 64 * f, half == 0 ? 320 : 384);
      bool draw = half == 0 ? (!inFront) : (inFront || side);
      if (draw) {
        float u0 = 8, u1 = 34, w = 9, h0 = 6, h1 = 20;
        Col wire = C(190, 195, 205), dark = C(110, 115, 125);
        auto C3 = [&](float u, float v, float h) { return corner(u, v, h, fx, fy); };
        bool onlyNear = half == 1 && side;
        // wheels
        for (float u : {u0 + 2, u1 - 2})
          for (float v : {-w + 1, w - 1}) {
            Pt q = C3(u, v, 0);
            cv.Circle(q.x, q.y, 2, Solid(kBlack));
          }
        // basket: bottom and top rims, uprights and a wire mesh on the sides
        auto edge = [&](Pt p0, Pt p1, Col c, float wd = 1.2f) { cv.Line(p0.x, p0.y, p1.x, p1.y, wd, Solid(c)); };
        for (float v : {-w, w}) {
          if (onlyNear && v < 0) continue;
          for (int k = 0; k <= 6; ++k) {
            float u = u0 + (u1 - u0) * k / 6;
            edge(C3(u, v, h0), C3(u, v, h1), dark, 0.8f);
          }
          edge(C3(u0, v, h1), C3(u1, v, h1), wire);
          edge(C3(u0, v, h0), C3(u1, v, h0), wire);
          edge(C3(u0 + 1, v, 2), C3(u1 - 1, v, 2), dark);
        }
        if (!onlyNear) {
          for (float u : {u0, u1}) {
            edge(C3(u, -w, h1), C3(u, w, h1), wire);
            edge(C3(u, -w, h0), C3(u, w, h0), wire);
            for (int k = 0; k <= 4; ++k) edge(C3(u, -w + 2 * w * k / 4, h0), C3(u, -w + 2 * w * k / 4, h1), dark, 0.8f);
          }
          // handle at the pusher's end
          edge(C3(u0 - 4, -w, h1 + 3), C3(u0 - 4, w, h1 + 3), C(220, 40, 40), 2);
          edge(C3(u0 - 4, -w, h1 + 3), C3(u0, -w, h1), wire);
          edge(C3(u0 - 4, w, h1 + 3), C3(u0, w, h1), wire);
        }
      }
      cv.NoClip();
    }
  }
}

void SentryGuns(Canvas& cv) {
  // The turret head in eight octants: 0 left, then clockwise on screen down to 2, right at 4,
  // up at 6 (the muzzle flash points of the gun match these).
  for (int o = 0; o < 8; ++o) {
    float x = 256.f + 32 * o, y = 384;
    cv.Clip(256 + 32 * o, 384, 288 + 32 * o, 416);
    float a = (180.f - 45.f * o) * kPi / 180.f;
    // Screen y grows downward: octant 2 (a = 90 degrees) points down the screen.
    float dx = std::cos(a), dy = std::sin(a) * 0.6f;
    float cx = x + 16, cy = y + 22;
    bool behind = dy < -0.05f;  // barrel pointing away: draw it before the body
    auto barrel = [&] {
      cv.Line(cx + dx * 3, cy - 2 + dy * 3, cx + dx * 15, cy - 2 + dy * 15, 3, Solid(kBlack));
      cv.Line(cx + dx * 3, cy - 3 + dy * 3, cx + dx * 14, cy - 3 + dy * 14, 1, Solid(kGunmetal));
    };
    if (behind) barrel();
    cv.RoundRect(cx - 7, cy - 7, cx + 7, cy + 4, 2, Linear({cx, cy - 7}, C(140, 150, 110), {cx, cy + 4}, C(70, 80, 60)));
    cv.Rect(cx - 2, cy + 4, cx + 2, cy + 10, Solid(kGunmetal));
    cv.Circle(cx + dx * 4, cy - 2 + dy * 4, 1.5f, Solid(C(255, 60, 40)));
    if (!behind) barrel();
    cv.Outline(256 + 32 * o, 384, 288 + 32 * o, 416, kOutline);
    cv.NoClip();
  }
}

void DevicesAndMarkers(Canvas& cv) {
  // The base that the sentry gun turns on and the network marker stands on; the Tesla coil is
  // a coil tower built on the same base (its lower half is this cell).
  Pen base{cv, 256, 448};
  cv.Clip(256, 416, 288, 480);
  base.Lines({{6, 30}, {16, 14}, {26, 30}}, 2.5f, kGunmetal);
  base.Line(16, 14, 16, 30, 2.5f, kGunmetal);
  base.Round(9, 6, 23, 14, 2, kSteel);
  base.Rect(14, 0, 18, 7, kGunmetal);
  Pen coil{cv, 256, 416};
  coil.RectV(12, 6, 20, 32, C(200, 130, 60));
  for (int i = 0; i < 8; ++i) coil.Line(11, 8 + i * 3, 21, 9 + i * 3, 1, C(150, 80, 30));
  coil.Disc(16, 6, 6, kSteel);
  coil.Dot(14, 4, 1.5f, kWhite);
  cv.Outline(256, 416, 288, 480, kOutline);
  // C4: one 16 by 32 cell per wall side the charge is fixed to (0 north, 1 west, 2 south,
  // 3 east). On the screen the north and south walls run along "\", the west and east walls
  // along "/": the brick lies along its wall, taped, with a detonator and its wires.
  for (int k = 0; k < 4; ++k) {
    Pen p{cv, 512.f + 16 * k, 384};
    cv.Clip(512 + 16 * k, 384, 528 + 16 * k, 416);
    const float slope = (k % 2 == 0) ? 0.5f : -0.5f;  // y per x along the wall
    const bool shade = k >= 2;                          // the far sides lie in the wall's shadow
    const Col putty = shade ? C(170, 160, 124) : C(214, 204, 164);
    auto y = [&](float x, float top) { return top + (x - 8) * slope; };
    // the brick: a parallelogram on the wall, 12 wide and 12 high
    p.PolyV({{2, y(2, 12)}, {14, y(14, 12)}, {14, y(14, 24)}, {2, y(2, 24)}}, 6, 30, putty);
    // tape bands and the detonator box with its light
    for (float tx : {4.5f, 11.5f}) p.Line(tx, y(tx, 12), tx, y(tx, 24), 1.6f, C(50, 50, 54));
    p.Poly({{6, y(6, 15)}, {10, y(10, 15)}, {10, y(10, 20)}, {6, y(6, 20)}}, kBlack);
    p.Dot(8, y(8, 17.5f), 1.2f, C(60, 255, 60));
    // wires up the wall to the fuse cap
    p.Lines({{7, y(7, 15)}, {6, y(6, 8)}, {9, y(9, 4)}}, 0.8f, kRed);
    p.Lines({{9, y(9, 15)}, {10, y(10, 9)}, {9, y(9, 4)}}, 0.8f, C(60, 90, 220));
    p.Dot(9, y(9, 4), 1.3f, kSteel);
    cv.Outline(512 + 16 * k, 384, 528 + 16 * k, 416, kOutline);
  }
  // Network marker icons: a flag to capture, and the same flag when one's own side carries it.
  for (int k = 0; k < 2; ++k) {
    Pen p{cv, 288, 416.f + 32 * k};
    cv.Clip(288, 416 + 32 * k, 320, 448 + 32 * k);
    p.RectH(7, 3, 9, 31, kSteel);
    Col c = k ? C(60, 220, 90) : C(230, 50, 40);
    p.PolyV({{9, 4}, {29, 9}, {9, 17}}, 4, 17, c);
    p.Dot(8, 3, 2, kBrass);
    cv.Outline(288, 416 + 32 * k, 320, 448 + 32 * k, kOutline);
  }
  cv.NoClip();
}

void Critters(Canvas& cv) {
  // Crows that gather at a body: on the ground (32 by 8 strips: two looks, two frames each)
  // and flying (16 by 24 banking, 8 by 24 wings edge-on).
  for (int look = 0; look < 2; ++look)
    for (int fr = 0; fr < 2; ++fr) {
      float y = (look == 0 ? 416.f : 424.f) + fr * 16;
      cv.Clip(320, static_cast<int>(y), 352, static_cast<int>(y) + 8);
      Col c = look == 0 ? C(40, 40, 52) : C(90, 70, 50);
      float hx = fr ? 23 : 20, hy = fr ? y + 5 : y + 3;  // pecking lowers the head
      cv.Ellipse(320 + 14, y + 5, 6, 2.6f, Solid(c));
      cv.Circle(320 + hx, hy, 2, Solid(c));
      cv.Poly({{320 + hx + 1.5f, hy - 0.5f}, {320 + hx + 4.5f, hy + 0.5f}, {320 + hx + 1.5f, hy + 1.2f}}, Solid(C(220, 180, 60)));
      cv.Poly({{320 + 8, y + 4}, {320 + 4, y + 3}, {320 + 8, y + 6.5f}}, Solid(c));
      cv.Line(320 + 13, y + 7, 320 + 13, y + 8, 0.8f, Solid(C(200, 160, 60)));
      cv.Line(320 + 16, y + 7, 320 + 16, y + 8, 0.8f, Solid(C(200, 160, 60)));
      cv.NoClip();
    }
  auto flyer = [&](float x, float w, bool spread, Col c) {
    cv.Clip(static_cast<int>(x), 416, static_cast<int>(x + w), 440);
    float cx = x + w / 2;
    if (spread) {
      cv.Poly({{cx, 428}, {x, 420}, {x + 2, 426}}, Solid(c));
      cv.Poly({{cx, 428}, {x + w, 420}, {x + w - 2, 426}}, Solid(c));
    } else {
      cv.Line(cx, 420, cx, 432, 1.5f, Solid(c));
    }
    cv.Ellipse(cx, 429, 2.2f, 4, Solid(c));
    cv.Circle(cx, 425, 1.6f, Solid(c));
    cv.NoClip();
  };
  flyer(352, 16, true, C(40, 40, 52));
  flyer(368, 8, false, C(40, 40, 52));
  flyer(376, 8, false, C(90, 70, 50));
  flyer(384, 16, true, C(90, 70, 50));
}

void SearchCircle(Canvas& cv) {
  // Drawn onto the automap around a search area: a dashed yellow ring. Its upper-left arc is
  // left open where a flying crow lies in the same cell.
  for (int k = 0; k < 24; ++k) {
    if (k % 2) continue;
    float a0 = k * kPi / 12, a1 = (k + 1) * kPi / 12;
    float cxa = 416 + std::cos(a0) * 29, cya = 448 + std::sin(a0) * 29;
    float cxb = 416 + std::cos(a1) * 29, cyb = 448 + std::sin(a1) * 29;
    float mx = (cxa + cxb) / 2, my = (cya + cyb) / 2;
    if (mx < 402 && my < 442) continue;
    cv.Line(cxa, cya, cxb, cyb, 2.5f, Solid(C(255, 230, 60)));
  }
}

void BansheeAnchors(Canvas& cv) {
  // The banshee's anchor: a glass lantern holding a pale light, 32 by 64; whole (576, 608),
  // broken (512, 544) and shattered (448, 480), two looks each.
  for (int k = 0; k < 6; ++k) {
    int state = k / 2;  // 0 shattered, 1 broken, 2 whole
    int look = k % 2;
    Pen p{cv, 448.f + 32 * k, 416};
    cv.Clip(448 + 32 * k, 416, 480 + 32 * k, 480);
    Col metal = look ? C(140, 120, 80) : C(110, 110, 120);
    p.RectV(6, 54, 26, 62, metal);  // pedestal
    p.RectV(10, 50, 22, 54, metal);
    if (state == 0) {
      Rng rng(900 + k);
      for (int s = 0; s < 6; ++s) {
        float sx = rng.Range(3, 29), sy = rng.Range(50, 62);
        p.Poly({{sx, sy}, {sx + 3, sy + 1}, {sx + 1, sy - 3}}, C(180, 220, 230));
      }
    } else {
      Col glass = C(150, 200, 210);
      float top = 12;
      p.cv.RoundRect(p.ox + 7, p.oy + top, p.ox + 25, p.oy + 50, 7, Solid(Scale(glass, 0.55f)));
      Col light = look ? C(200, 255, 220) : C(220, 200, 255);
      if (state == 2) p.Glow(16, 31, 12, light, 1.3f);
      else p.Glow(16, 36, 7, light, 0.7f);
      p.cv.RoundRect(p.ox + 7, p.oy + top, p.ox + 25, p.oy + 50, 7, Solid(glass), 0.25f);
      p.Line(9, 20, 9, 44, 1, Lighter(glass, 0.6f));
      p.Rect(8, top - 4, 24, top, metal);
      p.Ring(16, top - 7, 3.5f, 1.5f, metal);
      if (state == 1) {
        p.Lines({{18, 14}, {14, 24}, {20, 30}, {15, 40}}, 1.2f, kOutline);
        p.Poly({{21, 18}, {25, 22}, {25, 14}}, kOutline);
      }
    }
    cv.Outline(448 + 32 * k, 416, 480 + 32 * k, 480, kOutline);
    cv.NoClip();
  }
}

void Portrait(Canvas& cv, int n) {
  // A speaker's face, 64 by 64, on a dark panel.
  int x0 = atlas::PortraitX(n), y0 = atlas::PortraitY(n);
  int x1 = n == 5 ? 635 : x0 + 64;  // the boss bomb's column keeps the last columns of 5
  Pen p{cv, static_cast<float>(x0), static_cast<float>(y0)};
  cv.Clip(x0, y0, x1, y0 + 64);
  cv.Rect(x0, y0, x0 + 64, y0 + 64, Linear({0, static_cast<float>(y0)}, C(40, 60, 50), {0, y0 + 64.f}, C(14, 22, 18)));
  bool woman = n == 1;
  bool old = n == 5;  // an older man with grey hair
  Col skin = woman ? C(225, 180, 150) : old ? C(215, 170, 140) : C(190, 140, 100);
  Col hair = woman ? C(150, 60, 30) : old ? C(190, 190, 195) : C(60, 45, 35);
  Col shirt = woman ? C(60, 90, 160) : old ? C(120, 60, 50) : C(90, 110, 70);
  p.Poly({{8, 64}, {12, 50}, {24, 45}, {40, 45}, {52, 50}, {56, 64}}, shirt);  // shoulders
  p.Rect(27, 38, 37, 48, Darker(skin, 0.15f));  // neck
  if (woman) p.Oval(32, 30, 17, 22, hair);      // long hair behind
  p.Oval(32, 27, 12, 15, skin);
  if (woman) {
    p.Poly({{19, 22}, {24, 11}, {36, 9}, {45, 16}, {45, 24}, {36, 16}, {26, 18}}, hair);
  } else {
    p.Poly({{20, 22}, {21, 12}, {32, 9}, {43, 12}, {44, 22}, {40, 16}, {24, 16}}, hair);
    p.Oval(32, 38, 9, 4, Darker(skin, 0.2f));  // stubble
  }
  p.Oval(27, 26, 2.4f, 1.6f, kWhite);
  p.Oval(37, 26, 2.4f, 1.6f, kWhite);
  p.Dot(27, 26, 1.2f, C(50, 70, 60));
  p.Dot(37, 26, 1.2f, C(50, 70, 60));
  p.Line(24, 22, 29, 22, 1.2f, Darker(hair, 0.2f));
  p.Line(35, 22, 40, 22, 1.2f, Darker(hair, 0.2f));
  p.Line(32, 27, 31, 32, 1, Darker(skin, 0.3f));
  p.Line(28, 35.5f, 36, 35.5f, 1.2f, woman ? C(180, 60, 70) : Darker(skin, 0.4f));
  if (old) {  // glasses
    p.Ring(27, 26, 3.6f, 1, kBlack);
    p.Ring(37, 26, 3.6f, 1, kBlack);
    p.Line(30.6f, 26, 33.4f, 26, 1, kBlack);
  }
  cv.RectOutline(x0, y0, x1, y0 + 64, 1, Solid(C(90, 160, 110)));
  cv.NoClip();
}

}  // namespace

void DrawMiscSheet(Canvas& cv) {
  Rng rng(4242);
  BloodDroplets(cv, rng);
  AutomapPalette(cv);
  ScorchMarks(cv);
  HeadMarkers(cv);
  BossBombColumn(cv);
  BloodDrops(cv);
  WallSplatters(cv);
  FrameIcon(cv, 224, 64, C(90, 230, 110));  // the combine frame, also the weapon ring's in-hand mark
  for (int code = 0; code < 16; ++code) WeaponIcon(cv, atlas::IconX(code), atlas::IconY(code), code);
  for (int w = 0; w < 16; ++w) {
    int code = 16 + w;
    if (code >= 20 && code <= 22) {
      // The thrown weapons' icons lie on the rounds of weapons 4 to 6 (the HUD shows them
      // while one is in hand); the found-items popup shows the same cells for those rounds.
      WeaponIcon(cv, atlas::IconX(code), atlas::IconY(code), code);
    } else if (code == 24) {
      // The arcade's Molotov pickup shares the chainsaw's fuel: a bottle of fuel serves both.
      WeaponIcon(cv, atlas::IconX(code), atlas::IconY(code), 20);
    } else if (code == 31) {
      MapIcon(cv, atlas::IconX(code), atlas::IconY(code));
    } else {
      AmmoIcon(cv, atlas::IconX(code), atlas::IconY(code), w);
    }
  }
  for (int i = 0; i < 4; ++i) ResourceIcon(cv, 32 * i, 256, i);
  LootBag(cv);
  BonusMarkers(cv);
  TumbleFrames(cv);
  PowerUpPickups(cv);
  for (int n = 0; n < 41; ++n) ItemIcon(cv, atlas::ItemX(n), atlas::ItemY(n), n);
  CashIcon(cv, 256, 192);
  Crawler(cv);
  SmallMarkers(cv);
  ParkedBike(cv);
  RouteMarker(cv);
  CityMapLegend(cv);
  HouseIcons(cv);
  SayBoxPieces(cv);
  ShoppingCarts(cv);
  SentryGuns(cv);
  DevicesAndMarkers(cv);
  Critters(cv);
  SearchCircle(cv);
  BansheeAnchors(cv);
  for (int n : atlas::kPeoplePortraits) Portrait(cv, n);
}

}  // namespace gfx
