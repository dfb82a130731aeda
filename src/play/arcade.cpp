// The arcade game: its start from the terminal, and the round rules of every arcade frame
// (cheats, pickup drops, the round clock and its bonuses, the announcement, the boss, the
// street quotas, the power-ups' frame rules and the strip at the bottom of the screen).
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/hud.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/collision.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

// Indexed by Round, which counts from 0 while the screen shows Round + 1, so entry 0 goes with
// "Round 1". RoundTitle supplies a blank past entry 37.
constexpr const char* kRoundTitles[38] = {
    "Its Always Easy At First",
    "The Last Free Ride",
    "It Gets Interesting",
    "Kamikaze Sunrise",
    "Here Comes The Fear Again",
    "One Short Month Later",
    "Its Gettin' Hot In Here",
    "Gotta Keep On Movin'",
    "Kill! Kill! Kill!",
    "What Are You Made Of!?",
    "Scatter Brains!",
    "Is Help Arriving Soon?",
    "Killed By Death!",
    "Don't Stop Yet!",
    "The City Is Your Playground (Are You Having Fun?)",
    "Now We're On Fire!",
    "Bloodbath!",
    "You've Gotta Be Insane!",
    "Never Stop Running!",
    "Firing Into A Crowd!",
    "Zombie! Zombie! Zombie!",
    "Blood! Guts! Mayhem! Chaos!",
    "Are You Insane!?",
    "You Must Die! Alone I Am Best!",
    "Get Some!",
    "Go! Go! Go! Go! Go!",
    "Every Living Creature On Earth Dies Alone",
    "Its Time For A Little Ass Kicking!",
    "Give Them The Death Like Dragon!",
    "You're Crazy!",
    "One Small Step For Man...",
    "Danger: Flesh Eating Zombies Everywhere",
    "Horrible Mess!",
    "It Can't Get Much Worse Than This!",
    "Don't Forget To Blink!",
    "Death By Consumption!",
    "They Like Their Food Raw and Wriggling!",
    "Zombies Are Good For Your Health!",
};

// Indexed by Round modulo 10: Round 16 takes entry 6. AnnounceRound skips entry 0, so an ordinary
// round draws no bonus line.
constexpr const char* kBonusLines[10] = {
    "",
    "Dark Round!",
    "Triple Ammo Pickup Round!",
    "Cash Bonus Round!",
    "Pipe Bomb Special Round!",
    "Laser Tracers Round!",
    "Heavy Weapon Round!",
    "Triple Pickups Round!",
    "Double Cash Bonus Round!",
    "King Of The Hill Round!",
};

// Both words of a power-up's name, drawn one above the other. Kinds count from 1, so kind 9 is row
// 8.
constexpr const char* kPowerUpLines[12][2] = {
    {"Triple", "Points"},  {"Double", "Damage"},  {"Shot", "Multiplier"}, {"Vampire", "Damage"},
    {"Fire", "Wall"},      {"Freeze", "Frame"},   {"Energy", "Shield"},   {"Hand", "Of God"},
    {"Clone", "Satelite"}, {"Rapid", "Fire"},     {"Thunder", "Head"},    {"Shopping", "Cart"},
};

// The health paid at the change to a round.
int32_t HealthBonus(int32_t round) {
  // The round is the one being entered, because AdvanceRoundClock raises Round before it pays.
  if (round < 5) return 10;
  if (round < 10) return 15;
  if (round < 15) return 20;
  return 25;
}

// The boss point, 500 px right of and below the player, kept inside cells 2..253 so that a
// player near the far edges still meets a boss on the map.
void SpawnRoundBoss() {
  BossKind = 0;
  BossSheetsLoaded = 0;
  // The bounds are the first pixel of cell 2 (128) and the last of cell 253 (16255). With PlayerX
  // at 16000 the boss stands at 16255, not 16500.
  const int32_t lo = 2 * 64, hi = 254 * 64 - 1;
  const int16_t x = plat::S16(std::clamp<int32_t>(PlayerX + 500, lo, hi));
  const int16_t y = plat::S16(std::clamp<int32_t>(PlayerY + 500, lo, hi));
  SpawnNpc(x, y, KindBoss, 0, 0);
}

void DropPickup() {
  // Starting from at least 266, the timer needs at most 135 calls to pass 400, against about 400
  // after a low random restart in other rounds.
  if (plat::Mod(Round, 10) == 7 && PickupTimer < 266) PickupTimer = 266;
  PickupTimer = plat::S16(PickupTimer + 1);
  if (PickupTimer <= 400) return;
  PickupTimer = plat::N16(plat::Rnd() * 300);
  const double a = plat::Rnd() * 6.28;
  int16_t x = PlayerX, y = PlayerY;
  // Walks from the player in one random direction, up to 20 steps of 10 px. Each step starts from
  // the position MoveWithCollision left in nx and ny, so the drop point comes from the collision
  // walk and not from a straight 200 px offset.
  for (int step = 0; step < 20; ++step) {
    int16_t nx = plat::N16(x + 10 * std::cos(a)), ny = plat::N16(y + 10 * std::sin(a));
    MoveWithCollision(x, y, nx, ny, plat::kTrue, 0, plat::kTrue);
    x = nx;
    y = ny;
  }
  int16_t kind;
  // 45 % of drops are kinds 95 to 99, the rest 81 to 94. Kind 92 is never dropped: its share goes
  // to 93, which therefore comes up twice as often as, say, 85.
  if (plat::Rnd() < 0.45) {
    kind = static_cast<int16_t>(95 + static_cast<int32_t>(plat::Rnd() * 4.9));
  } else {
    kind = static_cast<int16_t>(81 + static_cast<int32_t>(plat::Rnd() * 13.9));
    if (kind == 92) kind = 93;
  }
  SpawnEffect(x, y, 0, 0, 0, 0, kind, 0, 0, 0);
}

void AdvanceRoundClock() {
  RoundTimer = plat::S16(RoundTimer + 1);
  // The change comes on the call that takes the timer to 1441, so a round counted from 0 lasts
  // 1441 calls.
  if (RoundTimer <= 1440) return;
  RoundTimer = 0;
  Round = static_cast<int16_t>(std::min<int32_t>(Round + 1, 9999));
  // Round is already the new one here: entering Round 3 pays 3000 points and, below,
  // HealthBonus(3) = 10 health.
  AddScore(1000 * static_cast<int64_t>(Round));
  // Health stops at 99, which the strip shows as 100 %: 90 plus 15 gives 99.
  PlayerHealth = static_cast<int16_t>(std::min<int32_t>(PlayerHealth + HealthBonus(Round), 99));
  HealthFlash = 59;
}

// Runs for timer values 1 to 100, with t rising from 0.01 to 1 to fade the text in.
void AnnounceRound() {
  if (RoundTimer < 1 || RoundTimer > 100) return;
  const float t = static_cast<float>(RoundTimer / 100.0);
  // The timer equals 20 on a single frame of a round, so one boss is spawned. Round 0 is excluded
  // because 0 % 7 is also 0; the first boss comes at Round 7, shown as 8.
  if (Round > 0 && RoundTimer == 20 && Round % 7 == 0) SpawnRoundBoss();
  DrawText(320, 50, "Round " + std::to_string(Round + 1), t, t, t, plat::kTrue);
  DrawText(320, 70, RoundTitle(Round), t, 1, 1, plat::kTrue);
  const int32_t kind = plat::Mod(Round, 10);
  if (kind != 0) DrawText(320, 130, BonusRoundLine(Round), t, t, 1, plat::kTrue);
  // Repeated on every announcement frame, so the count is back at 32 each time until the
  // announcement ends.
  if (kind == 6) {
    EquipWeapon(WeaponSmg, 0, 0);
    Ammo[WeaponSmg] = 32;
  }
  if (Round > 0) DrawText(320, 100, HealthBonusLine(Round), t, t, 1, plat::kTrue);
}

// Rewritten every frame from Round alone. Round 4 gives 26 zombies, 2 dogs and 1 Zombie2; Round 12
// gives 58 zombies, 4 Carl, 12 infected and 3 Zombie2. The zombie cap of 63 takes hold from Round
// 14.
void SetRoundQuotas() {
  const int32_t r = Round;
  SpawnQuota.Zombies = static_cast<int16_t>(std::min<int32_t>(4 * r + 10, 63));
  SpawnQuota.Dogs = static_cast<int16_t>(r < 5 && r % 2 == 0 ? r / 2 : 0);
  SpawnQuota.Carl = static_cast<int16_t>(r % 3 == 0 ? r / 3 : 0);
  SpawnQuota.Infected = static_cast<int16_t>(r > 4 ? r : 0);
  SpawnQuota.Zombie2 = static_cast<int16_t>(r % 4 == 0 ? r / 4 : 0);
}

// The frame rule of the running power-up.
void RunPowerUp() {
  switch (PowerUpKind) {
    case 6:
    case 7:
      // Cuts these two kinds to 300 frames, however long the timer was set.
      if (PowerUpTimer > 300) PowerUpTimer = 300;
      break;
    case 9: {
      // About 10 degrees per frame, so the flare circles the player at 80 px in some 36 frames.
      const double b = PowerUpTimer * 0.1744;
      SpawnEffect(plat::N16(PlayerX + 80 * std::cos(b)), plat::N16(PlayerY + 80 * std::sin(b)), 48, 0,
                  0, 0, EffectFlare, 3, 0, 0);
      break;
    }
    case 11:
      if (PowerUpTimer % 2 == 0) {
        int16_t strong = 0;
        SpawnChainLightning(plat::S16(PlayerX - 48), plat::S16(PlayerY - 48), strong);
      }
      break;
    case 12:
      // DrawStrip clears this flag before each call, so riding ends by itself once the timer has
      // run out.
      PlayerRiding = plat::kTrue;
      break;
    default:
      break;
  }
}

// Besides drawing, this clamps health and counts the power-up down, so skipping it would freeze
// the running power-up.
void DrawStrip() {
  if (PlayerWeapon >= 0 && PlayerWeapon <= 22) {
    // Icons are 32 px squares, eight to a row from row 4 of the sheet: weapon 10 is column 2, row
    // 5.
    const int32_t col = PlayerWeapon % 8, row = PlayerWeapon / 8 + 4;
    BltSprite(320, 445, MiscSheet, plat::Rect{col * 32, row * 32, col * 32 + 32, row * 32 + 32}, 1);
  }
  DrawText(380, 443, "Ammo:", 0, 0, 0, plat::kTrue);
  const bool rapid = PowerUpKind == 10 && PowerUpTimer >= 1;
  // Only weapons 1 to 14 show a count, which also keeps the Ammo index in that range.
  const bool counted = PlayerWeapon > 0 && PlayerWeapon < 15 && !rapid;
  DrawText(380, 460, counted ? std::to_string(Ammo[static_cast<size_t>(PlayerWeapon)]) : "-", 0, 0, 0,
           plat::kTrue);
  if (PlayerHealth < 0) PlayerHealth = 0;
  DrawText(240, 443, "Score:", 0, 0, 0, plat::kTrue);
  DrawText(240, 460, std::to_string(Score), 0, 0, 0, plat::kTrue);
  PlayerRiding = 0;
  if (PowerUpTimer > 0) {
    // Counted down before the rule runs, so the last frame runs with a timer of 0.
    PowerUpTimer = plat::S16(PowerUpTimer - 1);
    RunPowerUp();
    DrawText(520, 443, PowerUpLine(PowerUpKind, 0), 0, 0, 0, plat::kTrue);
    DrawText(520, 460, PowerUpLine(PowerUpKind, 1), 0, 0, 0, plat::kTrue);
  }
  if (PendingPowerUp > 0) {
    DrawText(520, 403, PowerUpLine(PendingPowerUp, 0), 0, 1, 1, plat::kTrue);
    DrawText(520, 420, PowerUpLine(PendingPowerUp, 1), 0, 1, 1, plat::kTrue);
  }
  // A whole percentage: 99 health is 100 %.
  DrawText(15, 450, "Health: " + std::to_string(plat::Near(PlayerHealth * 100 / 99.0)) + "%", 0, 0, 0,
           0);
  if (PlayerHealth > 0) {
    // Two pixels per health point: 99 health reaches from x 5 to 203.
    DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{31, 31, 32, 32},
                   plat::Rect{5, 445, 5 + 2 * PlayerHealth, 475}, 1, 0, 0, 1, plat::kTrue, 1, 0, 0);
  }
  DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{31, 31, 32, 32}, plat::Rect{0, 440, 640, 480}, 0.1f,
                 0.1f, 0.1f, 1, plat::kTrue, 1, 0, 0);
}

}  // namespace

const char* RoundTitle(int32_t round) {
  return round >= 0 && round < 38 ? kRoundTitles[round] : " ";
}

// A negative remainder falls back to the empty entry 0.
const char* BonusRoundLine(int32_t round) { return kBonusLines[plat::Mod(round, 10) < 0 ? 0 : plat::Mod(round, 10)]; }

const char* PowerUpLine(int32_t kind, int line) {
  if (kind < 1 || kind > 12 || line < 0 || line > 1) return "";
  return kPowerUpLines[kind - 1][line];
}

// Switches on the amount HealthBonus pays, so text and payment agree. A new amount there needs its
// own case here, or it is announced as +25.
const char* HealthBonusLine(int32_t round) {
  switch (HealthBonus(round)) {
    case 10: return "+10 Health Bonus!";
    case 15: return "+15 Health Bonus!";
    case 20: return "+20 Health Bonus!";
    default: return "+25 Health Bonus!";
  }
}

void AddScore(int64_t points) {
  // Summed in 64 bits so the addition itself cannot overflow before S32 narrows it.
  Score = plat::S32(int64_t{Score} + points);
}

// The order matters: the clock moves before the announcement reads Round and RoundTimer, and the
// strip comes last, so it shows this frame's score, health and ammo. The cheat flags are cleared
// and the handgun's count restored every frame.
void UpdateArcadeRound() {
  GodMode = UnlimitedAmmo = NoClip = FastRunning = MatrixMode = 0;
  Ammo[WeaponHandgun] = 1;
  DropPickup();
  AdvanceRoundClock();
  AnnounceRound();
  SetRoundQuotas();
  DrawStrip();
}

void ArcadeAnswer() {
  // A paused arcade session resumes by switching the screen alone, keeping its round and score;
  // anything else starts a new game.
  if (SessionPaused == plat::kTrue && ArcadeMode == plat::kTrue) {
    ScreenMode = ScreenModeGame;
    return;
  }
  StartArcadeGame();
}

void StartArcadeGame() {
  TerminalPrintForced(0, "UPLOADING...");
  ArcadeMode = plat::kTrue;
  OpenWorld = 0;
  GenerateMap(0, 0, plat::kTrue, 0, plat::kTrue, 0);
  // Set again so that both modes hold whatever GenerateMap leaves in them.
  ArcadeMode = plat::kTrue;
  OpenWorld = 0;
  Score = 0;
  ResetPlayerArsenal(0);
  ScreenMode = ScreenModeGame;
  NightMission = 0;
  // Starting below zero gives 100 frames of play before the first announcement begins at 1.
  RoundTimer = -100;
  ScreenFade = 100;
}
