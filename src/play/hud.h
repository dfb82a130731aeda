// The HUD panel's pieces that tests and the ring steps share.
#pragma once
#include <cstdint>

// The panel's slide offset 0..75 for HudSlide h (75 fully open).
int16_t HudSlideOffset(int16_t h);
// The ring steps of the panel, at slide offset s: the row markers, the skill drum, the weapon
// ring with the panel's input.
void DrawRowMarkers(int16_t s);
void DrawSkillDrum(int16_t s);
void DrawWeaponRingAndInput(int16_t s);
// The weapon ring's turn at the end of a panel frame: spinning while the panel slides, easing the
// cursor entry round to the bottom while it is open.
void TurnWeaponRing();
// Adds to Score, held at 2^31 - 1.
void AddScore(int64_t points);
// The arcade texts: the title of a round (" " from 38), the bonus-round line of Round Mod 10
// ("" for 0), the two lines of power-up 1..12 ("" otherwise), the health-bonus line of a round.
const char* RoundTitle(int32_t round);
const char* BonusRoundLine(int32_t round);
const char* PowerUpLine(int32_t kind, int line);
const char* HealthBonusLine(int32_t round);
