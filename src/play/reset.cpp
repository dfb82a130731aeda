#include "play/reset.h"

#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"

void ResetPlayMapState(int16_t keepParty) {
  MirrorTimer = 0;
  MirrorReturnScene = 0;
  RedCrystalTimer = 0;
  InterrogationActive = 0;
  LeaderTaped = 0;
  CigaretteTimer = 0;
  PowerUpKind = 0;
  PendingPowerUp = 0;
  DeathFadeTimer = 0;
  FoundItemsTimer = 0;
  ArmorHits = 0;
  LaserSightTimer = 0;
  SpeedTimer = 0;
  AdrenalineTimer = 0;
  GpsTimer = 0;
  // The menu and quick-special keys stay as they are: a key still held opens its ring.
  ForwardHeld = 0;
  BackwardHeld = 0;
  TurnLeftHeld = 0;
  TurnRightHeld = 0;
  AttackHeld = 0;
  PartyShots.fill(0);
  if (keepParty == 0) {
    RoundTimer = 0;
    Round = 0;
    PartyPresent.fill(0);
  }
}
