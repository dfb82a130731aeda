#include "world/map.h"

#include "actors/reset.h"
#include "effects/reset.h"
#include "net/reset.h"
#include "play/reset.h"
#include "shell/reset.h"
#include "story/reset.h"
#include "story/state.h"
#include "world/state.h"

void ClearMap() {
  const int16_t outdoor = MapStyle == MapStyleCompound ? -1 : 2;
  for (int i = 0; i < kLayerCells; ++i) {
    Ground.cells[i] = outdoor;
    Ground.cells[i + kLayerCells] = -1;
  }
  CellObject.Fill(-1);
  WallX.Fill(-1);
  WallY.Fill(-1);
  Roof.Fill(-1);
  RoofHeight.Fill(0);
  WallHeightX.Fill(0);
  WallHeightY.Fill(0);
  Entrance.Fill(0);
  CellBuilding.Fill(0);
  EdgeBuildingX.Fill(0);
  EdgeBuildingY.Fill(0);
  QuietMode = 0;
  PendingMapStyle = 0;
}

void ResetWorldMapState() {
  // A new or loaded map starts on the street: a map left open by Esc, a log-off or the last
  // game would otherwise open the next one on the city map.
  CityMapOpen = 0;
  PlayerIsGhost = 0;
  PerceptolTimer = 0;
  StimulyteTimer = 0;
  DestinationShown = 0;
  PendingMapStyle = 0;
  BodyCount = 0;
  BuildingKind.ResizeTo(0);
  SpriteList.assign(1, 0);
  DrawList.assign(1, 0);
  for (int i = 0; i < kTrailPoints; ++i) {
    TrailX[i] = -1;
    TrailY[i] = -1;
  }
}

// The one list of per-map state: every subsystem's share, in the order of their owners.
void ResetGameState(int16_t keepParty) {
  ResetPlayMapState(keepParty);
  ResetWorldMapState();
  ResetEffectsMapState();
  ResetStoryMapState();
  ResetActorsMapState();
  ResetShellMapState();
  ResetNetMapState();
}
