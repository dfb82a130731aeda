// One frame of the street view: the world state of the frame, then its passes in order, from
// the floor to the city map drawn over everything.
#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/frame.h"
#include "world/sites.h"
#include "world/sprites.h"
#include "world/state.h"
#include "world/street_view.h"

using plat::kTrue;

void DrawDepthPass() {
  for (int d = 0; d < kDepthRows; ++d) {
    const int16_t row = DepthRowY[d], xlo = DepthRowXlo[d], xhi = DepthRowXhi[d];
    BuildSpriteList(row, xlo, xhi);
    MergeCellsIntoList(row, xlo, xhi);
    // The list is rebuilt for the next row only after this one is drawn.
    for (size_t i = 0; i < DrawList.size(); ++i) {
      const int16_t code = DrawList[i];
      if (code <= 0) continue;
      if (code <= 4) DrawHuman(static_cast<int16_t>(code + 99), 0, 0, 0);
      else if (code == 5) DrawPlayerWithLight();
      else if (code <= 73) DrawActor(static_cast<int16_t>(code - 10));
      else if (code <= 355) DrawEffect(static_cast<int16_t>(code - 100));
      else DrawMapCell(static_cast<int16_t>(code - 1000), row);
    }
  }
}

namespace {

// The burnt city's mirror shows the middle of the screen, renewed every third frame while the
// player is inside a house.
bool MirrorDue() {
  if (MapStyle != MapStyleX || SkipDrawing == kTrue || CurrentArea <= 1) return false;
  if (CurrentArea > BuildingKind.Last() - 2) return false;
  return BuildingKind[BuildingNumber(CurrentArea - 2)] == BuildingHouse && AnimTick % 3 == 0;
}

}  // namespace

void DrawWorldFrame() {
  UpdateWorldFrameState();
  const bool inside = CurrentArea > 0;
  DrawFloorPass(inside);
  ClearSiteLabels();
  DrawScorchMarks();
  DrawLyingCorpses();
  if (inside) DrawMapSites();
  if (!inside && Rain == kTrue) DrawRainSplashes();
  DrawDepthPass();
  DrawObjectPlacing();
  if (!inside || MapStyle == MapStyleCompound) {
    if (OpenWorld == kTrue && ArcadeMode == 0 && MapStyle == MapStyleSurface && Clock > 2000 && Clock < 2200 &&
        Rain != kTrue && !inside)
      DrawSunRays();
    if (Fog == kTrue && MatrixMode == 0) DrawFog(inside);
    if (Rain == kTrue) DrawRainStreaks();
  }
  UpdateTracers();
  if (ControlStyle == 2) DrawLightTrail();
  if (InterrogationActive == kTrue) DrawInterrogationReadout();
  if (HudSlide > 0) DrawHud();
  DrawSiteLabels();
  if (FoundItemsTimer > 0) DrawFoundItemsPopup();
  DrawScreenFlashes();
  if (StimulyteTimer > 0) DrawStimulyteTint();
  if (MapStyle == MapStyleX) {
    Clock = 483;
    if (MirrorDue()) CaptureMirrorTexture();
  }
  if (CityMapOpen == kTrue) DrawCityMap();
}
