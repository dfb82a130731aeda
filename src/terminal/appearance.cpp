// R_EDIT.EXE: the character's look changed with the arrow keys, on the terminal screen.
#include <array>

#include "actors/actors.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/answers.h"
#include "terminal/state.h"

namespace {

// Areas 0..3 are the four accessories, 4 is the head, 5 the torso and 6 the legs. StepLook and
// LookPart must agree on this numbering.
constexpr int16_t kAreas = 7;

// One step of a look part up (+1) or down (-1) within the range of area `area`.
int16_t StepLook(int16_t area, int16_t v, int dir) {
  if (area < 4) return static_cast<int16_t>(v + dir > 44 ? 0 : v + dir < 0 ? 44 : v + dir);
  if (area == 4) return static_cast<int16_t>(v + dir > 6 ? 0 : v + dir < 0 ? 6 : v + dir);
  if (area == 6) return static_cast<int16_t>(v + dir > 9 ? 0 : v + dir < 0 ? 9 : v + dir);
  // The torso pages 14 and 18..21 are not bodies a character can wear.
  int w = v + dir;
  // The step is taken first, then carried past the gaps in the direction of travel: up from 13
  // gives 15 and from 17 gives 22, down from 22 gives 17 and from 0 gives 29.
  if (dir > 0) {
    if (w == 14) w = 15;
    if (w >= 18 && w <= 21) w = 22;
    if (w > 29) w = 0;
  } else {
    if (w < 0) w = 29;
    if (w == 14) w = 13;
    if (w >= 18 && w <= 21) w = 17;
  }
  return static_cast<int16_t>(w);
}

// Returns a reference, so an assignment by the caller changes the look itself. The area must not
// be negative, since it would index the accessories; the editor resets a bad AppearanceArea before
// it calls this.
int16_t& LookPart(int16_t area) {
  if (area < 4) return PlayerAccessory[static_cast<size_t>(area)];
  if (area == 4) return PlayerHeadLook;
  if (area == 5) return PlayerTorsoLook;
  return PlayerLegsLook;
}

void DrawTexelRect(const plat::Rect& dest, float r, float g, float b) {
  const plat::Rect texel{30, 30, 31, 31};
  DrawSpriteRect(QuadVertices, FxSheet, texel, dest, r, g, b, 1.0f, plat::kTrue, 1.0f, 0, 0);
}

}  // namespace

// Works on the Player look variables: the stored look is copied in first, and the copy back at the
// end is what keeps an edit for the next frame.
void DrawAppearanceEditor() {
  PlayerAccessory = AppearanceParts;
  PlayerTorsoLook = AppearanceBody;
  PlayerLegsLook = AppearanceOccupation;
  PlayerHeadLook = AppearanceSkin;

  if (AppearanceArea < 0 || AppearanceArea >= kAreas) AppearanceArea = 0;
  if (InputLine == "Up" || InputLine == "Down") {
    int16_t& part = LookPart(AppearanceArea);
    part = StepLook(AppearanceArea, part, InputLine == "Up" ? 1 : -1);
  } else if (InputLine == "Left") {
    AppearanceArea = static_cast<int16_t>(AppearanceArea == 0 ? kAreas - 1 : AppearanceArea - 1);
  } else if (InputLine == "Right") {
    AppearanceArea = static_cast<int16_t>(AppearanceArea == kAreas - 1 ? 0 : AppearanceArea + 1);
  }
  // Every key is the editor's: typed letters vanish at the next frame.
  InputLine.clear();

  PlayerAngle = 0;
  PlayerPose = 0;
  PlayerPoseTimer = 0;
  PlayerAttackPose = 0;
  DrawHuman(0, 430, 150, 0);

  // Each bar ends at 202 and grows by two pixels a step: value 0 starts at 200, value 44 at 112.
  for (int16_t i = 0; i < kAreas; ++i) {
    const int16_t v = LookPart(i);
    const bool selected = i == AppearanceArea;
    DrawTexelRect(plat::Rect{420 + 8 * i, (100 - v) * 2, 424 + 8 * i, 202}, selected ? 1.0f : 0.4f,
                  selected ? 0.55f : 0.25f, selected ? 0.55f : 0.25f);
  }
  DrawTexelRect(plat::Rect{400, 60, 488, 220}, 0.2f, 0.1f, 0.1f);
  DrawText(405, 62, "R_EDIT.EXE", 0.6f, 0.8f, 0.8f, 0);

  AppearanceParts = PlayerAccessory;
  AppearanceBody = PlayerTorsoLook;
  AppearanceOccupation = PlayerLegsLook;
  AppearanceSkin = PlayerHeadLook;
}
