// The arcade rounds through the text and blit recorders: the announcements and their texts, the
// round change's bonuses, the boss, the quotas, the power-ups' frame rules, the strip, the
// pickup drops, the cheats; and the arcade start from the terminal.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "platform/files.h"
#include "fixture.h"
#include "play/hud.h"
#include "shell/shell.h"
#include "world/collision.h"

using namespace playtest;

namespace {

// Each test starts from a clean player in arcade mode with both recorders running, and sets
// RoundTimer itself before it runs a frame, because the timer decides what that frame does.
// Drawing is switched on here for the tests that read texts and blits, and TearDown switches it
// off again.
struct Arcade : ::testing::Test {
  void SetUp() override {
    CleanPlayer();
    ArcadeMode = plat::kTrue;
    MatrixMode = UnlimitedAmmo = 0;
    SpawnQuota = SpawnQuotaTable{};
    PickupTimer = 0;
    Score = 0;
    SkipDrawing = 0;
    RecordTexts(true);
    RecordBlits(true);
  }
  void TearDown() override {
    RecordTexts(false);
    RecordBlits(false);
    SkipDrawing = plat::kTrue;
    ArcadeMode = 0;
  }
  // Recording is restarted before the update, so the recorders hold just this one frame and a text
  // left from an earlier frame cannot satisfy a lookup.
  static std::vector<std::string> Frame() {
    RecordTexts(true);
    RecordBlits(true);
    UpdateArcadeRound();
    std::vector<std::string> out;
    for (const auto& t : RecordedTexts()) out.push_back(t.text);
    return out;
  }
  // Matches the whole text and gives the first record, or nullptr, which tests use to assert that
  // a line is absent. The pointer leads into the recorder's list, so look the text up again after
  // each Frame().
  static const TextRecord* Text(const std::string& text) {
    for (const auto& t : RecordedTexts())
      if (t.text == text) return &t;
    return nullptr;
  }
  static int Bosses() {
    int n = 0;
    // A slot counts only while active; a boss kind left behind in a freed slot does not.
    for (int i = 0; i < kNpcSlots; ++i) n += NpcActive[i] == plat::kTrue && NpcKind[i] == KindBoss;
    return n;
  }
};

// The texts as the game shows them, letter for letter.
TEST_F(Arcade, TheTextTables) {
  const std::vector<std::string> titles = {
      "Its Always Easy At First", "The Last Free Ride", "It Gets Interesting", "Kamikaze Sunrise",
      "Here Comes The Fear Again", "One Short Month Later", "Its Gettin' Hot In Here", "Gotta Keep On Movin'",
      "Kill! Kill! Kill!", "What Are You Made Of!?", "Scatter Brains!", "Is Help Arriving Soon?",
      "Killed By Death!", "Don't Stop Yet!", "The City Is Your Playground (Are You Having Fun?)",
      "Now We're On Fire!", "Bloodbath!", "You've Gotta Be Insane!", "Never Stop Running!",
      "Firing Into A Crowd!", "Zombie! Zombie! Zombie!", "Blood! Guts! Mayhem! Chaos!", "Are You Insane!?",
      "You Must Die! Alone I Am Best!", "Get Some!", "Go! Go! Go! Go! Go!",
      "Every Living Creature On Earth Dies Alone", "Its Time For A Little Ass Kicking!",
      "Give Them The Death Like Dragon!", "You're Crazy!", "One Small Step For Man...",
      "Danger: Flesh Eating Zombies Everywhere", "Horrible Mess!", "It Can't Get Much Worse Than This!",
      "Don't Forget To Blink!", "Death By Consumption!", "They Like Their Food Raw and Wriggling!",
      "Zombies Are Good For Your Health!"};
  for (size_t r = 0; r < titles.size(); ++r) EXPECT_EQ(RoundTitle(static_cast<int32_t>(r)), titles[r]) << r;
  // Rounds count from 0, so the 38 titles cover rounds 0 to 37. From 38 on the title is a single
  // space, not an empty text.
  for (int32_t r : {38, 39, 1000, 9999}) EXPECT_STREQ(RoundTitle(r), " ") << r;
  const std::vector<std::string> bonus = {"",
                                          "Dark Round!",
                                          "Triple Ammo Pickup Round!",
                                          "Cash Bonus Round!",
                                          "Pipe Bomb Special Round!",
                                          "Laser Tracers Round!",
                                          "Heavy Weapon Round!",
                                          "Triple Pickups Round!",
                                          "Double Cash Bonus Round!",
                                          "King Of The Hill Round!"};
  // The bonus lines repeat every ten rounds: 7 and 17 both give "Triple Pickups Round!", while 0
  // and 10 give an empty line.
  for (int r = 0; r < 20; ++r) EXPECT_EQ(BonusRoundLine(r), bonus[static_cast<size_t>(r % 10)]) << r;
  const std::vector<std::string> power = {"Triple", "Points", "Double", "Damage", "Shot", "Multiplier",
                                          "Vampire", "Damage", "Fire", "Wall", "Freeze", "Frame",
                                          "Energy", "Shield", "Hand", "Of God", "Clone", "Satelite",
                                          "Rapid", "Fire", "Thunder", "Head", "Shopping", "Cart"};
  // The table holds two lines per kind and kinds start at 1, so kind 12 reads entries 22 and 23,
  // "Shopping" and "Cart".
  for (int k = 1; k <= 12; ++k)
    for (int l = 0; l < 2; ++l) EXPECT_EQ(PowerUpLine(k, l), power[static_cast<size_t>(2 * (k - 1) + l)]) << k;
  EXPECT_STREQ(PowerUpLine(0, 0), "");
  struct H { int32_t round; const char* line; };
  // The samples sit around the steps of five rounds: 10 + 5 * (round / 5) in whole numbers gives
  // 10 for round 4, 15 for 5, 20 for 12 and 25 for 15.
  for (H h : {H{1, "+10 Health Bonus!"}, H{4, "+10 Health Bonus!"}, H{5, "+15 Health Bonus!"}, H{12, "+20 Health Bonus!"},
              H{15, "+25 Health Bonus!"}})
    EXPECT_STREQ(HealthBonusLine(h.round), h.line) << h.round;
}

TEST_F(Arcade, TheFirstAnnouncementComesAfter100Frames) {
  RoundTimer = -100;
  // Starting from -100, one hundred frames must stay silent; the frame after the loop is the first
  // to announce.
  for (int f = 1; f <= 100; ++f) {
    Frame();
    ASSERT_EQ(Text("Round 1"), nullptr) << f;
  }
  Frame();
  const TextRecord* round = Text("Round 1");
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->y, 50);
  EXPECT_EQ(round->centred, plat::kTrue);
  EXPECT_FLOAT_EQ(round->red, 0.01f);
  const TextRecord* title = Text("Its Always Easy At First");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->y, 70);
  EXPECT_FLOAT_EQ(title->green, 1);
  EXPECT_EQ(Text("+10 Health Bonus!"), nullptr) << "no bonus in the first round";
  // The exact total also shows that the empty bonus line of round 0 leaves no text record.
  EXPECT_EQ(RecordedTexts().size(), 2u + 5u) << "two announcement lines and the strip";
  EXPECT_EQ(SpawnQuota.Zombies, 10);
  EXPECT_EQ(SpawnQuota.Dogs + SpawnQuota.Infected + SpawnQuota.Zombie2 + SpawnQuota.Carl, 0);
}

TEST_F(Arcade, TheRoundChangePaysItsBonusUnannounced) {
  struct Case { int16_t round, health; int32_t score; int16_t wantHealth; int32_t wantScore; const char* line; };
  // Bonuses go by the round being entered. From round 11 the player enters 12: health 95 + 20
  // stops at 99, and score 7 + 12 * 1000 is 12007. In the last case 15000 more points would
  // overflow 32 bits, so the score stays at the largest value.
  for (Case c : {Case{0, 50, 0, 60, 1000, "+10 Health Bonus!"}, Case{11, 95, 7, 99, 12007, "+20 Health Bonus!"},
                 Case{4, 90, 0, 99, 5000, "+15 Health Bonus!"},
                 Case{14, 10, 2147483000, 35, 2147483647, "+25 Health Bonus!"}}) {
    Round = c.round;
    // At 1440 the next frame changes the round and sets the timer back to 0.
    RoundTimer = 1440;
    PlayerHealth = c.health;
    Score = c.score;
    Frame();
    EXPECT_EQ(Round, c.round + 1);
    EXPECT_EQ(RoundTimer, 0);
    EXPECT_EQ(PlayerHealth, c.wantHealth);
    EXPECT_EQ(Score, c.wantScore) << "saturates";
    EXPECT_EQ(HealthFlash, 59);
    // The frame that changes the round pays the bonus but draws no announcement; that begins one
    // frame later. The shown number is Round + 1 because rounds count from 0.
    EXPECT_EQ(Text("Round " + std::to_string(Round + 1)), nullptr);
    Frame();
    EXPECT_NE(Text("Round " + std::to_string(Round + 1)), nullptr);
    ASSERT_NE(Text(c.line), nullptr) << c.line;
    EXPECT_EQ(Text(c.line)->y, 100);
  }
}

TEST_F(Arcade, RoundSevenBringsTheBossOnce) {
  Round = 7;
  // The frame run from timer 19 is the one that brings the boss, so setting 19 again below repeats
  // the attempt within the same round.
  RoundTimer = 19;
  PlayerX = PlayerY = 4000;
  Frame();
  EXPECT_NE(Text("Round 8"), nullptr);
  EXPECT_NE(Text("Gotta Keep On Movin'"), nullptr);
  ASSERT_NE(Text("Triple Pickups Round!"), nullptr);
  EXPECT_EQ(Text("Triple Pickups Round!")->y, 130);
  ASSERT_EQ(Bosses(), 1);
  for (int i = 0; i < kNpcSlots; ++i)
    if (NpcActive[i] == plat::kTrue && NpcKind[i] == KindBoss) {
      // The boss appears 500 units from the player on both axes.
      EXPECT_EQ(NpcX[i], 4500);
      EXPECT_EQ(NpcY[i], 4500);
    }
  RoundTimer = 19;
  Frame();
  EXPECT_EQ(Bosses(), 1) << "a second boss is refused";
  // Near the far corner the boss still lands on the map, inside cells 2..253.
  NpcActive.fill(0);
  // 16300 + 500 would be 16800, which is cell 262, so the position has to be limited. The slots
  // were emptied first because a living boss would block the new one.
  PlayerX = PlayerY = 16300;
  RoundTimer = 19;
  Frame();
  ASSERT_EQ(Bosses(), 1);
  for (int i = 0; i < kNpcSlots; ++i)
    if (NpcActive[i] == plat::kTrue && NpcKind[i] == KindBoss) {
      EXPECT_LE(NpcX[i] / 64, 253);
      EXPECT_LE(NpcY[i] / 64, 253);
    }
  EXPECT_EQ(BossKind, 0);
}

TEST_F(Arcade, QuotasByRound) {
  struct Case { int16_t round; int16_t zombies, dogs, carl, infected, zombie2; };
  // Zombies start at 10 and grow by 4 a round: round 13 gives 62, and round 14 would give 66 but
  // stops at 63. Dogs come in rounds 2 and 4 but no longer in 6, 12 or 14. Carl appears at the
  // multiples of three and Zombie2 at the multiples of four, while Infected equals the round
  // number from 6 on.
  for (Case c : {Case{0, 10, 0, 0, 0, 0}, Case{2, 18, 1, 0, 0, 0}, Case{3, 22, 0, 1, 0, 0}, Case{4, 26, 2, 0, 0, 1},
                 Case{6, 34, 0, 2, 6, 0}, Case{12, 58, 0, 4, 12, 3}, Case{13, 62, 0, 0, 13, 0},
                 Case{14, 63, 0, 0, 14, 0}}) {
    Round = c.round;
    // 500 lies well inside a round, away from the change at 1440, so the quotas are checked in an
    // ordinary frame.
    RoundTimer = 500;
    Frame();
    EXPECT_EQ(SpawnQuota.Zombies, c.zombies) << c.round;
    EXPECT_EQ(SpawnQuota.Dogs, c.dogs) << c.round;
    EXPECT_EQ(SpawnQuota.Carl, c.carl) << c.round;
    EXPECT_EQ(SpawnQuota.Infected, c.infected) << c.round;
    EXPECT_EQ(SpawnQuota.Zombie2, c.zombie2) << c.round;
  }
}

TEST_F(Arcade, PowerUpsRunDownAndShowTheirLines) {
  RoundTimer = 500;
  // For these two kinds a timer of 400 stands at 300 after a single frame, where a plain countdown
  // would leave 399.
  for (int16_t kind : {6, 7}) {
    PowerUpKind = kind;
    PowerUpTimer = 400;
    Frame();
    EXPECT_EQ(PowerUpTimer, 300) << kind;
  }
  PowerUpKind = 12;
  // With 2 left, the first frame shows the cart and the second brings the timer to 0. The third
  // must then clear both the riding flag and the text.
  PowerUpTimer = 2;
  Frame();
  EXPECT_EQ(PlayerRiding, plat::kTrue);
  ASSERT_NE(Text("Shopping"), nullptr);
  EXPECT_EQ(Text("Shopping")->y, 443);
  Frame();
  EXPECT_EQ(PowerUpTimer, 0);
  Frame();
  EXPECT_EQ(PlayerRiding, 0) << "the cart is gone with the power-up";
  EXPECT_EQ(Text("Shopping"), nullptr);
  // Clone Satelite: a short-lived flare circles the player.
  PowerUpKind = 9;
  PowerUpTimer = 10;
  Frame();
  EXPECT_EQ(LiveEffects(EffectFlare), 1);
  // A pending power-up is shown in red above the strip.
  PowerUpTimer = 0;
  PendingPowerUp = 11;
  Frame();
  ASSERT_NE(Text("Thunder"), nullptr);
  EXPECT_EQ(Text("Thunder")->y, 403);
  EXPECT_FLOAT_EQ(Text("Thunder")->green, 1);
}

TEST_F(Arcade, TheStrip) {
  RoundTimer = 500;
  struct Case { int16_t weapon, rounds, powerUp; const char* ammo; };
  // A dash replaces the count for the handgun, and for the SMG while power-up 10, Rapid Fire,
  // runs. The handgun is armed with 0 rounds here, and the frame puts its count back to 1.
  for (Case c : {Case{WeaponHandgun, 0, 0, "-"}, Case{WeaponSmg, 30, 0, "30"}, Case{WeaponSmg, 30, 10, "-"}}) {
    Arm(c.weapon, c.rounds);
    PowerUpKind = c.powerUp;
    PowerUpTimer = c.powerUp ? 50 : 0;
    Frame();
    ASSERT_NE(Text(c.ammo), nullptr) << c.weapon;
    EXPECT_EQ(Text(c.ammo)->y, 460);
    EXPECT_EQ(Ammo[WeaponHandgun], 1) << "the handgun never runs dry";
  }
  ASSERT_FALSE(RecordedBlits().empty());
  // The icon has to be the last blit of the frame; anything blitted after it would be picked up
  // here instead.
  const BlitRecord& icon = RecordedBlits().back();
  EXPECT_EQ(icon.x, 320);
  EXPECT_EQ(icon.y, 445);
  EXPECT_EQ(icon.rect.left, 4 * 32);
  EXPECT_EQ(icon.rect.top, 4 * 32);
  struct H { int16_t health; const char* text; };
  // Health ends at 99 but is shown as a percentage: 50 * 100 / 99 is 50.5 and rounds to 51, while
  // 1 stays 1.
  for (H h : {H{99, "Health: 100%"}, H{50, "Health: 51%"}, H{1, "Health: 1%"}, H{0, "Health: 0%"}, H{-5, "Health: 0%"}}) {
    PlayerHealth = h.health;
    Frame();
    ASSERT_NE(Text(h.text), nullptr) << h.health;
    EXPECT_EQ(Text(h.text)->x, 15);
  }
  EXPECT_EQ(PlayerHealth, 0) << "a negative health is raised to 0";
  EXPECT_NE(Text("Score:"), nullptr);
}

TEST_F(Arcade, CheatsAreOffInEveryFrame) {
  RoundTimer = 500;
  GodMode = UnlimitedAmmo = NoClip = FastRunning = MatrixMode = plat::kTrue;
  Frame();
  // The combined value is 0 only if the frame cleared each of the five flags.
  EXPECT_EQ(GodMode | UnlimitedAmmo | NoClip | FastRunning | MatrixMode, 0);
}

TEST_F(Arcade, PickupDrops) {
  SkipDrawing = plat::kTrue;
  RoundTimer = 500;
  std::set<int16_t> kinds;
  for (int drop = 0; drop < 400; ++drop) {
    // Emptying the pool before each drop means that a live effect found afterwards belongs to this
    // drop, so exactly one is expected.
    ResetEffectPool();
    // 400 is high enough to force a drop in this very frame, after which the count has to be back
    // at 300 or less.
    PickupTimer = 400;
    UpdateArcadeRound();
    ASSERT_LE(PickupTimer, 300);
    int found = 0;
    for (int i = 0; i <= EffectUpper; ++i) {
      if (EffectLife[static_cast<size_t>(i)] <= 0) continue;
      ++found;
      kinds.insert(EffectKind[static_cast<size_t>(i)]);
      // Twenty steps of 10 make 200. Rounding both coordinates can add about 0.71 a step, 14.2 in
      // all, hence the limit of 215.
      EXPECT_LE(Dist(EffectX[static_cast<size_t>(i)], EffectY[static_cast<size_t>(i)], PlayerX, PlayerY), 215) << "20 rounded steps of 10";
    }
    ASSERT_EQ(found, 1);
  }
  EXPECT_EQ(kinds.count(92), 0u) << "92 is never dropped";
  EXPECT_EQ(*kinds.begin(), 81);
  EXPECT_EQ(*kinds.rbegin(), 99);
  // 81 to 99 are 19 numbers, and 18 remain without 92. Lowest, highest and count together prove
  // that each of the others fell at least once.
  EXPECT_EQ(kinds.size(), 18u);
  // A Triple Pickups round starts the count at 266.
  Round = 7;
  PickupTimer = 10;
  UpdateArcadeRound();
  // The count is lifted from 10 to 266 and then advanced by the same frame, which makes 267.
  EXPECT_EQ(PickupTimer, 267);
}

TEST_F(Arcade, ADropWalkStopsAtAWall) {
  SkipDrawing = plat::kTrue;
  RoundTimer = 500;
  // Walls all round the player's cell: every walk ends inside it.
  const int cx = PlayerX / 64, cy = PlayerY / 64;
  // A cell stores two of its four walls; the other two belong to the neighbours at cx - 1 and cy -
  // 1. A value of 0 here stands for a wall that blocks.
  WallX(cx, cy, 0) = WallX(cx - 1, cy, 0) = 0;
  WallY(cx, cy, 0) = WallY(cx, cy - 1, 0) = 0;
  for (int drop = 0; drop < 20; ++drop) {
    ResetEffectPool();
    PickupTimer = 400;
    UpdateArcadeRound();
    for (int i = 0; i <= EffectUpper; ++i) {
      if (EffectLife[static_cast<size_t>(i)] <= 0) continue;
      EXPECT_EQ(EffectX[static_cast<size_t>(i)] / 64, cx);
      EXPECT_EQ(EffectY[static_cast<size_t>(i)] / 64, cy);
    }
  }
}

TEST_F(Arcade, AHeavyWeaponRoundHandsOutTheSmg) {
  Round = 6;
  // The weapon is handed out in a frame at the start of the round. The player holds the handgun
  // beforehand so that the switch is visible.
  RoundTimer = 0;
  Arm(WeaponHandgun, 1);
  Frame();
  EXPECT_EQ(PlayerWeapon, WeaponSmg);
  EXPECT_EQ(Ammo[WeaponSmg], 32);
  EXPECT_NE(Text("Heavy Weapon Round!"), nullptr);
}

TEST_F(Arcade, AnswerTwoResumesAPausedGameElseStartsANewOne) {
  const std::string old = plat::ProgramDir();
  // Starting a game needs the program directory to point at the game's files. The old path is put
  // back at the end, and since this test uses only EXPECT checks, a failed one still gets there.
  plat::SetProgramDir(DM_DIST_DIR);
  SkipDrawing = plat::kTrue;
  SessionPaused = plat::kTrue;
  ArcadeMode = plat::kTrue;
  ScreenMode = ScreenModeTerminal;
  Score = 777;
  RoundTimer = 300;
  ArcadeAnswer();
  EXPECT_EQ(ScreenMode, ScreenModeGame);
  EXPECT_EQ(Score, 777) << "resumed where it was left";
  EXPECT_EQ(RoundTimer, 300);
  // Resuming needs a paused session and arcade mode together. The first pass has arcade mode
  // without a pause, the second a pause without arcade mode, and both must start afresh.
  for (int16_t paused : {0, -1}) {
    SessionPaused = paused;
    ArcadeMode = paused ? 0 : -1;  // no arcade game to resume, or not paused
    ScreenMode = ScreenModeTerminal;
    // The night mission and the score of 777 are leftovers that a new game has to wipe.
    NightMission = plat::kTrue;
    Score = 777;
    ArcadeAnswer();
    EXPECT_EQ(ScreenMode, ScreenModeGame);
    EXPECT_EQ(ArcadeMode, plat::kTrue);
    EXPECT_EQ(OpenWorld, 0);
    EXPECT_EQ(Score, 0);
    // This is the same starting value that gives the first announcement its 100 silent frames.
    EXPECT_EQ(RoundTimer, -100);
    EXPECT_EQ(ScreenFade, 100);
    EXPECT_EQ(NightMission, 0);
    EXPECT_EQ(Round, 0);
    EXPECT_EQ(WeaponsOwned[WeaponHandgun], plat::kTrue);
    // rfind with position 0 can match only at the start, so this tests that the console line
    // begins with the text.
    EXPECT_EQ(ConsoleLines[0].rfind("UPLOADING...", 0), 0u);
  }
  // TearDown does not reset the pause flag, the screen mode or the program directory, so the test
  // does it here.
  SessionPaused = 0;
  ScreenMode = ScreenModeTerminal;
  plat::SetProgramDir(old);
}

}  // namespace
