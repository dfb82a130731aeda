// The two terminal mini-games through the draw and text recorders: the rock game's waves, hits,
// splits, lives and wrap; the gem game's landings, runs, level bonus, keys and flashes; Esc and
// the keys while a game lies paused under a mini-game; and pictures of full boards.
#include <algorithm>
#include <filesystem>
#include <string>

#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/time.h"
#include "shell/shell.h"
#include "terminal/minigame.h"
#include "typing.h"

namespace {

// Slot numbers are counted as int here, while the fixed arrays index by size_t.
size_t U(int i) { return static_cast<size_t>(i); }

// Fixture for both games. A test types the game's word in the terminal, sets the shared globals
// straight to the state it needs, runs single frames by hand, then reads the globals and the
// recorded texts and quads.
class MiniGames : public TypedLines {
 protected:
  // The held flags, bullets and blasts are globals that outlive a test, so they are zeroed here.
  // SkipDrawing must be off, or the recorders would have nothing to look at.
  void SetUp() override {
    TypedLines::SetUp();
    Locks({1, 2});
    ForwardHeld = BackwardHeld = TurnLeftHeld = TurnRightHeld = AttackHeld = 0;
    BulletLife.fill(0);
    BlastTime.fill(0);
    SkipDrawing = 0;
    plat::UseTestClock(true, 1000);
    RecordTexts(true);
    plat::D3D().Record(true);
  }
  // Puts back every global that could change how a later test runs, drawing off included, before
  // the base class tears down its own part.
  void TearDown() override {
    RecordTexts(false);
    plat::D3D().Record(false);
    plat::UseTestClock(false);
    SkipDrawing = plat::kTrue;
    Hosting = 0;
    ChatOpen = 0;
    HudSlide = 0;
    PlayerIsGhost = OpenWorld = 0;
    TypedLines::TearDown();
  }
  // One frame as the frame loop runs it: the recorders hold that frame alone.
  void Frame() {
    RecordTexts(true);
    plat::D3D().Record(true);
    if (GemGameSelected == plat::kTrue) RunGemGame();
    else RunAsteroidsGame();
    // The clock moves after the frame, so a Tick() read between two frames is the time at which
    // the next one will run.
    plat::AdvanceTestClock(24);
  }
  // Matches a whole recorded text, not a part of one: "Lives: 3" does not match "Lives: 30".
  static bool Shows(const std::string& text) {
    for (const auto& t : RecordedTexts())
      if (t.text == text) return true;
    return false;
  }
  // Untextured quads in one colour: the rocks' halves, the ship.
  static int PlainQuads(float r, float g, float b) {
    // Compares the packed colour of the first corner only, so the channels passed in must be
    // exactly those the game draws with.
    int n = 0;
    for (const auto& d : plat::D3D().Records()) n += !d.texture && d.v[0].diffuse == plat::PackColor(r, g, b, 1);
    return n;
  }
  // Size 0 marks a free slot; any size above it is a live rock.
  static int Alive() {
    int n = 0;
    for (int16_t s : RockSize) n += s > 0;
    return n;
  }
  // A still rock of size s in slot j, far from the ship.
  static void Rock(int j, int16_t s, int16_t x = 200, int16_t y = 200) {
    // Zero speed matters: the frame moves things, and a bullet laid on the same point must still
    // be on the rock afterwards.
    RockSize[U(j)] = s, RockX[U(j)] = x, RockY[U(j)] = y, RockVX[U(j)] = RockVY[U(j)] = 0;
  }
  // A still bullet on (x, y) with some life left.
  static void BulletAt(int16_t x, int16_t y) {
    BulletX[0] = x, BulletY[0] = y, BulletVX[0] = BulletVY[0] = 0, BulletLife[0] = 5;
  }
  // The halves of a split rock may drift, so a test that aims at a rock's present position stops
  // them all first.
  static void StopRocks() {
    RockVX.fill(0);
    RockVY.fill(0);
  }
};

// ---- The rock game -------------------------------------------------------------------------

TEST_F(MiniGames, TheFirstFrameMakesAWaveOnTheEdgesShownFromTheNext) {
  Enter("asteroids");
  ASSERT_EQ(MiniGameActive, -1);
  Frame();
  EXPECT_EQ(Alive(), 8);
  EXPECT_EQ(PlainQuads(1, 0.15f, 0.15f), 0) << "new rocks show from the next frame";
  // The first four slots cover the four edges in turn: left at x 0, right at 1280, top at y 0,
  // bottom at 960.
  EXPECT_EQ(RockX[0], 0);
  EXPECT_EQ(RockX[1], 1280);
  EXPECT_EQ(RockY[2], 0);
  EXPECT_EQ(RockY[3], 960);
  for (int j = 0; j < 8; ++j) {
    EXPECT_TRUE(RockSize[U(j)] == 3 || RockSize[U(j)] == 4);
    EXPECT_LE(std::abs(RockVX[U(j)]), 3);
    EXPECT_LE(std::abs(RockVY[U(j)]), 3);
  }
  EXPECT_TRUE(Shows("Score: 0") && Shows("Esc to Exit") && Shows("Lives: 3"));
  Frame();
  // Each rock is drawn as two quads, so eight rocks give sixteen.
  EXPECT_EQ(PlainQuads(1, 0.15f, 0.15f), 16);

  // The last rock dies: the next frame makes the next wave.
  RockSize.fill(0);
  // A size-1 rock has nothing left to split into, so a single hit empties the field. Slot 5 shows
  // that the wave does not depend on slot 0.
  Rock(5, 1);
  BulletAt(200, 200);
  Frame();
  EXPECT_EQ(Alive(), 0);
  EXPECT_EQ(RockGameScore, 100);
  Frame();
  EXPECT_EQ(Alive(), 8);
}

TEST_F(MiniGames, HitsShrinkAndSplitRocksWhileSlotsLast) {
  Enter("asteroids");
  // Far more safe frames than the test runs, so no rock can cost a life or move the ship to the
  // centre.
  ShipSafeTimer = 30000;
  // Size 4 becomes two rocks of size 3. Size 1 vanishes. With all 32 slots filled, a size-2 rock
  // shrinks to 1 but its second half finds no slot, so the count stays 32.
  struct Case {
    int16_t size;
    int filled;  // rock slots in use
    int alive;   // after the hit
  } cases[] = {{4, 1, 2}, {1, 1, 0}, {2, 32, 32}};
  for (const Case& c : cases) {
    RockSize.fill(0);
    // The fillers stand at (600, 100), away from the bullet. Slot 0 is then laid again at (200,
    // 200), so it is the only rock hit.
    for (int j = 0; j < c.filled; ++j) Rock(j, c.size, 600, 100);
    Rock(0, c.size);
    BulletAt(200, 200);
    int score = RockGameScore;
    Frame();
    EXPECT_EQ(Alive(), c.alive) << c.size;
    EXPECT_EQ(RockSize[0], c.size - 1);
    EXPECT_EQ(RockGameScore, score + 100);
    EXPECT_EQ(BulletLife[0], 0);
    EXPECT_EQ(BlastTime[0], 20);
    if (c.size == 4) {
      EXPECT_EQ(RockSize[1], 3) << "the half goes to the lowest free slot";
    }
  }

  // A size-4 rock takes fifteen hits.
  RockSize.fill(0);
  // A rock of size s needs one hit and then those of its two halves: 1, 3, 7 and 15 hits for sizes
  // 1 to 4. At 100 points a hit that makes 1500.
  Rock(0, 4);
  RockGameScore = 0;
  // The limit of 40 frames only keeps a failing test from looping forever. The loop ends as soon
  // as the field is empty, before another frame can make a new wave.
  for (int frame = 0; frame < 40 && Alive() > 0; ++frame) {
    StopRocks();
    // Aims the one bullet at the lowest live slot; the break keeps a later rock from taking it
    // over.
    for (int j = 0; j < kRockSlots; ++j)
      if (RockSize[U(j)] > 0) {
        BulletAt(RockX[U(j)], RockY[U(j)]);
        break;
      }
    Frame();
  }
  EXPECT_EQ(Alive(), 0);
  EXPECT_EQ(RockGameScore, 1500);

  // The score is 32-bit: past 327 hits it goes on counting.
  RockGameScore = 39900;
  // The hit takes 39900 to 40000, above the 32767 a 16-bit score could hold. The second frame is
  // needed because a frame draws its texts before it scores its hits.
  Rock(0, 1);
  BulletAt(200, 200);
  Frame();
  Frame();
  EXPECT_TRUE(Shows("Score: 40000"));
}

TEST_F(MiniGames, TheShipTurnsFiresOncePerPressAndWraps) {
  Enter("asteroids");
  // Left adds 5 degrees and right takes 5 away. 360 + 5 wraps to 5 and 0 - 5 to 355, but an
  // untouched 360 stays 360. Both keys together cancel out.
  struct Turn {
    int16_t from;
    bool left, right;
    int16_t to;
  } turns[] = {{360, true, false, 5}, {360, false, false, 360}, {0, false, true, 355}, {90, true, true, 90}};
  for (const Turn& t : turns) {
    ShipAngle = t.from;
    TurnLeftHeld = t.left ? plat::kTrue : int16_t{0};
    TurnRightHeld = t.right ? plat::kTrue : int16_t{0};
    Frame();
    EXPECT_EQ(ShipAngle, t.to) << t.from;
  }
  TurnLeftHeld = TurnRightHeld = 0;

  // A held attack fires once; another key down fires again.
  ShipAngle = 0;
  // The key sets AttackHeld and the game clears it on firing, so the second frame has no press
  // left to act on. At angle 0 the shot flies along +x at 15 a frame.
  Form_KeyDown(KeyAttack, 0);
  Frame();
  Frame();
  int alive = 0;
  for (int16_t life : BulletLife) alive += life > 0;
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(AttackHeld, 0);
  EXPECT_EQ(BulletVX[0], 15);
  EXPECT_EQ(BulletVY[0], 0);
  Form_KeyDown(KeyAttack, 0);
  Frame();
  // The bullet starts with 30 frames of life and has already spent one. It took slot 1 because the
  // first shot still holds slot 0.
  EXPECT_EQ(BulletLife[1], 29) << "fired and moved in the same frame";
  // Gives every slot a live bullet. The press must still be used up, or the shot would go off
  // later when a slot came free.
  BulletLife.fill(9);
  Form_KeyDown(KeyAttack, 0);
  Frame();
  EXPECT_EQ(AttackHeld, 0) << "no free slot: the shot is dropped";

  // Bullets wrap and live thirty frames.
  BulletLife.fill(0);
  RockSize.fill(0);
  // One rock is kept so that no new wave appears in the bullet's way. At y 900 it is far from the
  // bullet's path at y 100.
  Rock(20, 1, 640, 900);
  // 1275 + 15 = 1290, which wraps past 1280 to 10. The first frame leaves 29 of the 30 frames of
  // life, and the 29 after it use them up.
  BulletX[0] = 1275, BulletY[0] = 100, BulletVX[0] = 15, BulletVY[0] = 0, BulletLife[0] = 30;
  Frame();
  EXPECT_EQ(BulletX[0], 10);
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_EQ(BulletLife[0], 0);

  // At any speed the ship stays in the field.
  ShipVX = 3000, ShipVY = -2500;
  // The speeds exceed the size of the field, so one subtraction is not enough to wrap: 3000 - 1280
  // is still 1720.
  for (int i = 0; i < 5; ++i) {
    Frame();
    EXPECT_GE(MiniGameX, 0);
    EXPECT_LE(MiniGameX, 1280);
    EXPECT_GE(MiniGameY, 0);
    EXPECT_LE(MiniGameY, 960);
  }
}

TEST_F(MiniGames, LivesRunOutToGameOverAndTheTerminal) {
  Enter("asteroids");
  ShipVX = 1.5f;
  // A rock on the ship during the safe frames does no harm.
  Rock(0, 2, 640, 480);
  Frame();
  EXPECT_EQ(ShipLives, 3);
  // Three lives allow four hits, the count going 2, 1, 0 and -1; only -1 is game over. The safe
  // timer is zeroed each time, as the last hit has just set it.
  for (int hit = 1; hit <= 4; ++hit) {
    ShipSafeTimer = 0;
    Rock(0, 2, plat::N16(MiniGameX), plat::N16(MiniGameY));
    Frame();
    EXPECT_EQ(ShipLives, 3 - hit);
    // The hit starts 50 safe frames, and the same frame already counts one off.
    EXPECT_EQ(ShipSafeTimer, 49);
    // The ship is put at 640 and then moved by its speed of 1.5, both within the hit's own frame.
    EXPECT_EQ(MiniGameX, 640 + 1.5f) << "back at the centre, keeping its speed";
    // The texts come first in a frame: the lives lost show from the next.
    if (hit == 4) {
      EXPECT_TRUE(Shows("Lives: 0"));
    }
  }
  RockSize.fill(0);
  Frame();
  EXPECT_TRUE(Shows("GAME OVER"));
  EXPECT_FALSE(Shows("Lives: -1"));
  EXPECT_EQ(PlainQuads(1, 0.2f, 0.2f), 0) << "the ship is hidden";
  int glows = 0;
  // Counts by colour alone, without the untextured test of PlainQuads.
  for (const auto& d : plat::D3D().Records()) glows += d.v[0].diffuse == plat::PackColor(0.2f, 0, 0, 1);
  EXPECT_EQ(glows, 4) << "its glows still show";
  int frames = 0;
  while (MiniGameActive == plat::kTrue && frames < 100) Frame(), ++frames;
  // The timer was 49 after the hit and 48 after the GAME OVER frame, so 48 more frames bring it to
  // 0. The cap of 100 stops a game that never ends.
  EXPECT_EQ(frames, 48) << "50 frames from the last hit";
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
}

// ---- The gem game --------------------------------------------------------------------------

class Gems : public MiniGames {
 protected:
  // Puts the next fall far ahead, so the column moves down only when a test calls Fall or holds
  // the backward key.
  void SetUp() override {
    MiniGames::SetUp();
    Enter("gemgame");
    GemDropTime = plat::Tick() + 100000;
  }
  // The board is flat with ten cells to a row, row 23 at the bottom. A cell holds 0 when empty and
  // otherwise the gem's kind plus one.
  static int16_t& At(int c, int r) { return GemBoard[U(c + 10 * r)]; }
  // The next frame lets the column fall a row.
  void Fall() {
    GemDropTime = plat::Tick() - 1;
    Frame();
  }
  // The underscore keeps the name apart from the class's own, which C++ reserves for constructors.
  static int Gems_() {
    int n = 0;
    for (int16_t v : GemBoard) n += v > 0;
    return n;
  }
};

TEST_F(Gems, LandingsKeepWhatFitsAndAFullMiddleColumnEndsTheGame) {
  ASSERT_EQ(GemGameSelected, -1);
  // The values alternate between 1 and 3, so the stack holds no run that could clear and make
  // room.
  for (int r = 1; r <= 23; ++r) At(5, r) = static_cast<int16_t>(1 + r % 2 * 2);  // kinds 0 and 2 alternate
  // Kind 3 is stored as 4. The bottom gem lands in row 0; the other two would need rows -1 and -2
  // and are lost.
  GemPiece[0] = 3, GemPiece[1] = 3, GemPiece[2] = 3;
  Fall();
  EXPECT_EQ(At(5, 0), 4) << "only the bottom gem fits";
  EXPECT_EQ(Gems_(), 24);
  EXPECT_EQ(MiniGameX, 5);
  EXPECT_EQ(MiniGameY, 0);
  Frame();
  EXPECT_TRUE(Shows("Game Over"));
  // Frozen: no fall, no key.
  GemDropTime = plat::Tick() - 1;
  TurnLeftHeld = plat::kTrue;
  Frame();
  EXPECT_EQ(MiniGameY, 0);
  // In play the game clears this flag when it uses the press, so a flag still set shows that the
  // keys were not read.
  EXPECT_EQ(TurnLeftHeld, -1);
}

TEST_F(Gems, RunsScoreByEveryStartCell) {
  // The scores add up as two points a gem for the run from each start cell. Five in a row gives 10
  // + 8 + 6 = 24, and four give 8 + 6 = 14.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    // A rising diagonal that reaches row 0 does not count, not even its lower part: (1, 3), (2,
    // 2), (3, 1) scores 6 alone but 0 once (4, 0) is filled too.
    int score;
  } cases[] = {
      {"horizontal three", {{1, 23}, {2, 23}, {3, 23}}, 6},
      {"horizontal four", {{1, 23}, {2, 23}, {3, 23}, {4, 23}}, 14},
      {"horizontal five", {{1, 23}, {2, 23}, {3, 23}, {4, 23}, {5, 23}}, 24},
      {"vertical three", {{2, 21}, {2, 22}, {2, 23}}, 6},
      {"falling diagonal", {{1, 10}, {2, 11}, {3, 12}}, 6},
      {"rising diagonal ending in row 1", {{1, 3}, {2, 2}, {3, 1}}, 6},
      {"rising diagonal reaching row 0", {{1, 2}, {2, 1}, {3, 0}}, 0},
      {"rising diagonal of four reaching row 0", {{1, 3}, {2, 2}, {3, 1}, {4, 0}}, 0},
      {"two apart", {{1, 23}, {2, 23}, {4, 23}}, 0},
  };
  for (const Case& c : cases) {
    GemBoard.fill(0);
    GemScore = 0;
    for (auto [col, row] : c.cells) At(col, row) = 2;
    FindGemMatches();
    EXPECT_EQ(GemScore, c.score) << c.what;
    if (c.score > 0) {
      EXPECT_EQ(Gems_(), 0) << c.what;
      // A flash starts at 20 times the cell's value, here 20 * 2 = 40. No frame has run, so
      // nothing has been counted off yet.
      EXPECT_EQ(GemFlash[U(c.cells[0].first + 10 * c.cells[0].second)], 40) << c.what;
    } else {
      EXPECT_EQ(Gems_(), static_cast<int>(c.cells.size())) << c.what;
    }
  }
}

TEST_F(Gems, ALandingResolvesAChainAndTheColumnsOwnThree) {
  // The column's own three gems in a line.
  GemPiece[0] = GemPiece[1] = GemPiece[2] = 1;
  // With the bottom gem already in the lowest row, the next fall lands the column.
  MiniGameY = 23;
  Fall();
  EXPECT_EQ(GemScore, 6);
  EXPECT_EQ(Gems_(), 0);

  // A vertical clear lets a row fall into place, whose clear lets another: A = 1, X = 2, Y = 3.
  GemScore = 0;
  // The three A in column 3 clear, and X and Y drop to rows 23 and 22. Row 23 then has X in
  // columns 2 to 4; once they clear, the Y above them drop beside the one in column 1. Three
  // clears of 6 make 18.
  At(1, 23) = 3;
  At(2, 23) = 2, At(2, 22) = 3;
  At(3, 23) = At(3, 22) = 1;
  At(4, 23) = 2;
  MiniGameX = 3, MiniGameY = 21;
  GemPiece[0] = 0, GemPiece[1] = 1, GemPiece[2] = 2;  // A, X, Y from the bottom
  Fall();
  EXPECT_EQ(GemScore, 18);
  EXPECT_EQ(Gems_(), 0);
}

TEST_F(Gems, PassingAHundredClearsTheSpecialKindUnscored) {
  // The run of three takes 98 to 104, which crosses 100 and sets off the special clear. The two
  // gems of kind 4 would have shown in the score had they counted.
  GemScore = 98;
  GemPiece[6] = 4;
  At(6, 10) = At(6, 11) = At(6, 12) = 1;  // a run of kind 0
  At(1, 23) = At(4, 23) = 5;               // two gems of the special kind
  // A gem of another kind, there to show that the special clear leaves the rest alone.
  At(2, 23) = 3;
  plat::ScriptRnd({0.99f});  // draws kind 4 again: the next kind, 0
  FindGemMatches();
  EXPECT_EQ(GemScore, 104);
  EXPECT_EQ(At(1, 23), 0);
  EXPECT_EQ(At(4, 23), 0);
  EXPECT_EQ(GemFlash[U(1 + 230)], 100);
  EXPECT_EQ(At(2, 23), 3);
  // The kind just cleared is kept here, while GemPiece[6] already holds the next one.
  EXPECT_EQ(GemPrevSpecial, 4);
  EXPECT_EQ(GemPiece[6], 0);
  Frame();
  EXPECT_TRUE(Shows("Level: 2"));

  // Each full hundred points shortens the interval to three quarters: 1.5, 1.5 * 0.75 = 1.125, and
  // 1.125 * 0.75 = 0.84375 at 250.
  for (auto [score, seconds] : {std::pair{0, 1.5}, {100, 1.125}, {250, 0.84375}})
    EXPECT_DOUBLE_EQ(GemFallInterval(score), seconds) << score;

  // The special kind survives a new game.
  InitGemGame();
  EXPECT_EQ(GemPiece[6], 0);
  // A value other than 0 rules out that the new game merely resets the kind to 0.
  GemPiece[6] = 3;
  InitGemGame();
  EXPECT_EQ(GemPiece[6], 3);
}

TEST_F(Gems, KeysMoveCycleAndDropTheColumn) {
  // The walls stop the column at 1 and 7, and a gem beside the bottom gem stops it on either side.
  // The press is used up even when the column cannot move.
  struct Move {
    float x;
    int blockColumn;  // a gem beside the bottom gem, -1 none
    bool left;
    float to;
  } moves[] = {{1, -1, true, 1}, {4, -1, true, 3}, {4, 3, true, 4}, {7, -1, false, 7}, {4, 5, false, 4}, {4, -1, false, 5}};
  for (const Move& m : moves) {
    GemBoard.fill(0);
    MiniGameX = m.x, MiniGameY = 10;
    if (m.blockColumn >= 0) At(m.blockColumn, 10) = 1;
    (m.left ? TurnLeftHeld : TurnRightHeld) = plat::kTrue;
    Frame();
    EXPECT_EQ(MiniGameX, m.to) << m.x << " " << m.left;
    EXPECT_EQ(m.left ? TurnLeftHeld : TurnRightHeld, 0) << "one step per press";
  }
  // Only the cell beside the bottom gem counts.
  GemBoard.fill(0);
  MiniGameX = 4, MiniGameY = 10;
  At(3, 9) = At(3, 8) = 1;
  TurnLeftHeld = plat::kTrue;
  Frame();
  EXPECT_EQ(MiniGameX, 3);

  // Forward turns the column round by one: the bottom gem goes to the top and the other two move
  // down.
  GemPiece[0] = 0, GemPiece[1] = 1, GemPiece[2] = 2;
  ForwardHeld = plat::kTrue;
  Frame();
  EXPECT_EQ(GemPiece[0], 1);
  EXPECT_EQ(GemPiece[1], 2);
  EXPECT_EQ(GemPiece[2], 0);

  // Held backward: every frame falls a row.
  BackwardHeld = plat::kTrue;
  // Two held frames give one row and three give two: the key takes a frame to come into effect.
  float y = MiniGameY;
  Frame();
  Frame();
  EXPECT_EQ(MiniGameY, y + 1);
  Frame();
  EXPECT_EQ(MiniGameY, y + 2);
}

TEST_F(Gems, GemsSlideIntoPlaceAndFlashInTheirColour) {
  At(2, 23) = 3;
  // The numbers fit three quarters of the offset each frame, halves rounded to even: 6 gives 4.5
  // and so 4, and 2 gives 1.5 and so 2, where it rests.
  GemFall[U(2 + 230)] = 8;
  std::vector<int> falls;
  for (int i = 0; i < 5; ++i) {
    Frame();
    falls.push_back(GemFall[U(2 + 230)]);
  }
  EXPECT_EQ(falls, (std::vector<int>{6, 4, 3, 2, 2}));

  // A green gem's flash: counted down from 60.
  GemBoard.fill(0);
  // A flash changes its size every frame but not its centre, so its quad is found by the centre:
  // the edges must sum to 2 * 305 and 2 * 100. Returns colour and width.
  auto flashes = [] {
    std::vector<std::pair<uint32_t, float>> out;
    for (const auto& d : plat::D3D().Records()) {
      float x0 = d.v[0].sx, x1 = d.v[0].sx, y0 = d.v[0].sy, y1 = d.v[0].sy;
      for (const auto& v : d.v) x0 = std::min(x0, v.sx), x1 = std::max(x1, v.sx), y0 = std::min(y0, v.sy), y1 = std::max(y1, v.sy);
      if (x0 + x1 == 610 && y0 + y1 == 200) out.emplace_back(d.v[0].diffuse, x1 - x0);
    }
    return out;
  };
  const int cell = 4 + 10 * 5;  // drawn at (305, 100)
  // Each frame counts down first. After n of 20 steps the width is 12 * n and the green 1 - n /
  // 20: 60 becomes 59, giving 12 and 0.95, and 42 becomes 41, giving 228 and 0.05. 41 would reach
  // 40, where another kind's range begins, so the flash is cleared to 0.
  struct Case {
    int16_t before;
    float size;  // full width, 0 for none
    float green;
  } cases[] = {{60, 12, 0.95f}, {42, 228, 0.05f}, {41, 0, 0}};
  for (const Case& c : cases) {
    GemFlash[U(cell)] = c.before;
    Frame();
    auto drawn = flashes();
    if (c.size == 0) {
      EXPECT_TRUE(drawn.empty()) << c.before;
      EXPECT_EQ(GemFlash[U(cell)], 0);
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u) << c.before;
    EXPECT_EQ(drawn[0].first, plat::PackColor(0, c.green, 0, 1)) << c.before;
    EXPECT_FLOAT_EQ(drawn[0].second, c.size) << c.before;
  }
}

// ---- Esc and the keys over a paused game ---------------------------------------------------

TEST_F(MiniGames, EscLeavesAMiniGameAndKeepsAPausedGameResumable) {
  // Each game is left once with nothing paused and once over a paused game, whose pause flag,
  // effects and score must come through.
  struct Case {
    const char* word;
    int16_t paused;
  } cases[] = {{"gemgame", 0}, {"gemgame", -1}, {"asteroids", 0}, {"asteroids", -1}};
  for (const Case& c : cases) {
    ResetEffectPool();
    SpawnEffect(100, 100, 0, 0, 0, 0, 5, 40, 0, 0);
    SessionPaused = c.paused;
    Score = 500;
    Enter(c.word);
    GemScore = 120;
    Form_KeyPress(27);
    EXPECT_EQ(ScreenMode, ScreenModeTerminal) << c.word;
    EXPECT_EQ(MiniGameActive, 0);
    EXPECT_EQ(SessionPaused, c.paused) << c.word;
    int live = 0;
    for (int i = 0; i <= EffectUpper; ++i) live += EffectLife[U(i)] >= 1;
    // Without a paused game the effect spawned above has to be gone; with one it has to be alive
    // still.
    EXPECT_EQ(live > 0, c.paused == -1) << c.word << ": the paused game's effects";
    EXPECT_EQ(Score, 500);
  }

  // The rock game's own end leaves the paused game paused too.
  SessionPaused = -1;
  Enter("asteroids");
  // The last frame of a lost game: the timer runs from 1 to 0, and the game closes without Esc.
  ShipLives = -1, ShipSafeTimer = 1;
  Frame();
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(SessionPaused, -1);
  SessionPaused = 0;
}

TEST_F(MiniGames, KeysReachAMiniGameOnlyAsHeldFlags) {
  Enter("asteroids");
  // Sets up the states in which these keys would otherwise open the map, move the ring, turn the
  // player or start the chat, so that each check below could fail.
  OpenWorld = PlayerIsGhost = plat::kTrue;
  CityMapOpen = 0;
  HudSlide = 5;
  HudRingChoice = 0;
  ControlStyle = 0;
  BackTapTimer = 103;
  PlayerAngle = 40;
  Hosting = plat::kTrue;
  Form_KeyDown(KeyAttack, 0);
  Form_KeyDown(KeyBackward, 0);
  Form_KeyDown(13, 0);
  EXPECT_EQ(AttackHeld, -1);
  EXPECT_EQ(BackwardHeld, -1);
  EXPECT_EQ(CityMapOpen, 0) << "the ghost's map";
  EXPECT_EQ(HudRingChoice, 0) << "the ring";
  EXPECT_EQ(PlayerAngle, 40) << "the double tap";
  EXPECT_EQ(BackTapTimer, 103);
  EXPECT_EQ(ChatOpen, 0) << "the chat";
  // Cleared so that the mouse button has to set it anew.
  AttackHeld = 0;
  ControlStyle = 2;
  Form_MouseDown(1, 0, 10, 10);
  EXPECT_EQ(AttackHeld, -1);
  EXPECT_EQ(HudRingChoice, 0);
  Form_MouseUp(1, 0, 10, 10);
  ControlStyle = 0;
}

// ---- Pictures ------------------------------------------------------------------------------

TEST_F(MiniGames, PicturesOfFullBoards) {
  const std::string dist = DM_DIST_DIR;
  if (!std::filesystem::exists(dist + "/gfx/fx.bmp")) GTEST_SKIP() << "no generated pictures";
  // The sheets load from the built pictures' folder; the test's own folder is put back straight
  // after.
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(dist);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
  plat::SetProgramDir(old);
  const std::string dir = dist + "/../tests/terminal/minigames";
  std::filesystem::create_directories(dir);
  // Clears the picture to black, since the buffer keeps what was drawn before, then runs one real
  // frame, so things move a step. The ASSERT leaves only this lambda, not the test.
  auto shot = [&](const std::string& name) {
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    Frame();
    plat::D3D().EndScene();
    ASSERT_TRUE(plat::SavePng(dir + "/" + name, plat::BackBuffer().Pixels(), 640, 480)) << name;
  };

  Enter("asteroids");
  ShipSafeTimer = 0;
  MiniGameX = 300, MiniGameY = 900, ShipAngle = 60;
  // Fills all slots in rows of eight, with sizes 1 to 4 in turn; the last rock stands at (1130,
  // 690), above the ship.
  for (int j = 0; j < kRockSlots; ++j)
    Rock(j, static_cast<int16_t>(1 + j % 4), static_cast<int16_t>(80 + (j % 8) * 150), static_cast<int16_t>(90 + (j / 8) * 200));
  for (int k = 0; k < kBulletSlots; ++k)
    BulletX[U(k)] = static_cast<int16_t>(400 + 40 * k), BulletY[U(k)] = 880, BulletVX[U(k)] = BulletVY[U(k)] = 0,
    BulletLife[U(k)] = 20;
  for (int j = 0; j < 10; ++j)
    BlastTime[U(j)] = static_cast<int16_t>(2 + 2 * j), BlastX[U(j)] = static_cast<int16_t>(100 + 110 * j), BlastY[U(j)] = 860;
  shot("rocks-full.png");

  Enter("gemgame");
  GemDropTime = plat::Tick() + 100000;
  // Neighbouring values differ by 1 across, 2 down and 3 or 1 along the diagonals, modulo 5, so no
  // two touching gems are alike.
  for (int c = 1; c <= 7; ++c)
    for (int r = 10; r <= 23; ++r) GemBoard[U(c + 10 * r)] = static_cast<int16_t>(1 + (c + 2 * r) % 5);  // no run anywhere
  // One flash of each kind, caught eight steps in: 12, 32, 52, 72 and 92.
  for (int k = 0; k < 5; ++k) GemFlash[U(2 + k + 10 * (4 + 2 * k))] = static_cast<int16_t>(20 * k + 12);
  GemPiece = {0, 1, 2, 3, 4, 0, 4};
  MiniGameX = 3, MiniGameY = 6;
  shot("gems-full.png");

  // A clear crossing 100 points: the special kind's gems flash.
  GemScore = 98;
  GemPiece[6] = 2;
  GemBoard[U(6 + 10 * 9)] = GemBoard[U(6 + 10 * 8)] = GemBoard[U(6 + 10 * 7)] = 5;
  FindGemMatches();
  // Lets the flashes grow a few steps, as they start small.
  for (int i = 0; i < 6; ++i) Frame();
  shot("gems-levelup.png");
  EXPECT_TRUE(Shows("Level: 2"));
}

}  // namespace
