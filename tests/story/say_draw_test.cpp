// The say box and the speech balloons through the draw, blit and text recorders.
#include "platform/device.h"
#include "say_fixture.h"
#include "world/projection.h"

namespace {

using saytest::QuietGame;

struct Frame {
  std::vector<plat::DrawRecord> quads;
  std::vector<BlitRecord> blits;
  std::vector<TextRecord> texts;
};

template <typename F>
Frame Recorded(F draw) {
  plat::D3D().Record(true);
  RecordBlits(true);
  RecordTexts(true);
  draw();
  Frame f{plat::D3D().Records(), RecordedBlits(), RecordedTexts()};
  plat::D3D().Record(false);
  RecordBlits(false);
  RecordTexts(false);
  return f;
}

bool Same(const plat::Rect& a, const plat::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The screen rectangle a recorded upright quad covers.
plat::Rect Covered(const plat::DrawRecord& q) {
  return plat::Rect{static_cast<int32_t>(q.v[1].sx), static_cast<int32_t>(q.v[1].sy), static_cast<int32_t>(q.v[2].sx),
                    static_cast<int32_t>(q.v[2].sy)};
}

class SayDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    QuietGame();
    if (saytest::HaveContent()) {
      LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
      LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
    }
  }
  void TearDown() override { SkipDrawing = 0; }
};

TEST_F(SayDrawing, ATwoCharacterSayOpensStandsAndClosesOverItsNineteenFrames) {
  PendingScript = "say/1/hi;";
  StartScript(-1);
  ScriptDelay = 0;
  RunScriptStep();
  ASSERT_EQ(ScriptDelay, 19);
  std::vector<int> bands;  // the band's half-width in 63 px steps, -1 for the full box
  std::vector<Frame> frames;
  for (int i = 0; i < 19; ++i) {
    plat::ScriptRnd({0.0f, 1.0f});  // the noise piece's corner: x 64, y 96
    frames.push_back(Recorded([] { RunScriptStep(); }));
    const Frame& f = frames.back();
    if (f.blits.empty()) {
      ASSERT_EQ(f.quads.size(), 1u) << i;
      const plat::Rect r = Covered(f.quads[0]);
      EXPECT_EQ(r.top, 5);
      EXPECT_EQ(r.bottom, 77);
      EXPECT_EQ(r.left + r.right, 640) << i;  // centred
      EXPECT_EQ((r.right - r.left) % 126, 0) << i;
      bands.push_back((r.right - r.left) / 126);
      EXPECT_TRUE(f.quads[0].additive);
      EXPECT_EQ(f.quads[0].texture, FxSheet.get());
      EXPECT_FLOAT_EQ(f.quads[0].v[1].tu * 256, 64);
      EXPECT_FLOAT_EQ(f.quads[0].v[1].tv * 256, 96);
      EXPECT_FLOAT_EQ(f.quads[0].v[2].tu * 256, 96);
      EXPECT_TRUE(f.texts.empty());
    } else {
      bands.push_back(-1);
    }
  }
  EXPECT_EQ(bands, (std::vector<int>{1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 3, 2, 1, 0}));
  EXPECT_EQ(SayFramesLeft, 0);
  EXPECT_EQ(ScriptDelay, 0);

  // The full box: 32 tiles (the last column 30 px wide, the second row 32 px high), the
  // portrait copied without the key, four green lines at x 74 and four glow bands.
  const Frame& box = frames[4];
  ASSERT_EQ(box.blits.size(), 33u);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 16; ++i) {
      const BlitRecord& b = box.blits[static_cast<size_t>(16 * j + i)];
      EXPECT_EQ(b.x, 5 + 40 * i);
      EXPECT_EQ(b.y, 5 + 40 * j);
      EXPECT_EQ(b.flags, 1);
      EXPECT_TRUE(Same(b.rect, plat::Rect{600, 216, i == 15 ? 630 : 640, j == 1 ? 248 : 256})) << i << " " << j;
    }
  const BlitRecord& face = box.blits[32];
  EXPECT_EQ(face.x, 7);
  EXPECT_EQ(face.y, 7);
  EXPECT_EQ(face.flags, 0);
  EXPECT_TRUE(Same(face.rect, plat::Rect{320, 0, 384, 64}));  // portrait 1
  ASSERT_EQ(box.texts.size(), 4u);
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(box.texts[static_cast<size_t>(line)].x, 74);
    EXPECT_EQ(box.texts[static_cast<size_t>(line)].y, 5 + 18 * line);
    EXPECT_FLOAT_EQ(box.texts[static_cast<size_t>(line)].green, 0.3f);
  }
  EXPECT_EQ(box.texts[0].text, "hi");
  std::vector<plat::DrawRecord> glows;
  for (const plat::DrawRecord& q : box.quads)
    if (q.texture == FxSheet.get()) glows.push_back(q);
  ASSERT_EQ(glows.size(), 4u);
  for (int line = 0; line < 4; ++line) {
    EXPECT_TRUE(Same(Covered(glows[static_cast<size_t>(line)]), plat::Rect{5, 5 + 18 * line, 635, 25 + 18 * line}));
    EXPECT_EQ(glows[static_cast<size_t>(line)].v[0].diffuse, plat::PackColor(0.1f, 0.2f, 0.1f, 1));
  }
}

TEST_F(SayDrawing, PortraitsOnlyForSpeakersZeroToFortyOne) {
  struct Case {
    int16_t speaker;
    bool face;
    int16_t textX;
    plat::Rect cell;
  };
  const Case cases[] = {
      {-1, false, 10, {}},           {0, true, 74, {256, 0, 320, 64}},   {5, true, 74, {576, 0, 640, 64}},
      {6, true, 74, {256, 64, 320, 128}}, {41, true, 74, {576, 384, 640, 448}}, {42, false, 10, {}},
      {-4, false, 10, {}},           {32767, false, 10, {}},
  };
  for (const Case& c : cases) {
    Speaker = c.speaker;
    SayDuration = 30;
    SayFramesLeft = 20;
    const Frame f = Recorded([] { DrawScriptText(); });
    ASSERT_EQ(f.blits.size(), c.face ? 33u : 32u) << c.speaker;
    if (c.face) EXPECT_TRUE(Same(f.blits[32].rect, c.cell)) << c.speaker;
    ASSERT_EQ(f.texts.size(), 4u);
    EXPECT_EQ(f.texts[0].x, c.textX) << c.speaker;
  }
}

TEST_F(SayDrawing, TheBalloonStandsAboveItsOriginWithItsTailAndOutline) {
  Speaker = -2;
  CameraX = 1000;
  CameraY = 2000;
  BubbleOriginX = 1000 + 300;
  BubbleOriginY = 2000 + 330;  // L 200, T 200
  SayLines = {"one", "two", "three", "four"};
  const Frame f = Recorded([] { DrawSpeechBubble(); });
  ASSERT_EQ(f.blits.size(), 19u);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 9; ++i) {
      const BlitRecord& b = f.blits[static_cast<size_t>(9 * j + i)];
      EXPECT_EQ(b.x, 200 + 40 * i);
      EXPECT_EQ(b.y, 200 + 40 * j);
      EXPECT_TRUE(Same(b.rect, plat::Rect{600, 216, 640, 256}));
      EXPECT_EQ(b.flags, 1);
    }
  EXPECT_EQ(f.blits[18].x, 264);
  EXPECT_EQ(f.blits[18].y, 280);
  EXPECT_TRUE(Same(f.blits[18].rect, plat::Rect{593, 216, 600, 224}));
  // Seven beams: the box's edges with a gap in the bottom for the tail, whose sides meet below.
  const int ends[7][4] = {{200, 200, 560, 200}, {200, 200, 200, 280}, {560, 200, 560, 280}, {200, 280, 264, 280},
                          {272, 280, 560, 280}, {264, 280, 272, 288}, {272, 280, 272, 288}};
  std::vector<plat::DrawRecord> beams;
  for (const plat::DrawRecord& q : f.quads)
    if (q.texture == FxSheet.get()) beams.push_back(q);
  ASSERT_EQ(beams.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    const plat::DrawRecord& q = beams[static_cast<size_t>(k)];
    EXPECT_NEAR((q.v[0].sx + q.v[2].sx) / 2, ends[k][0], 0.01) << k;
    EXPECT_NEAR((q.v[0].sy + q.v[2].sy) / 2, ends[k][1], 0.01) << k;
    EXPECT_NEAR((q.v[1].sx + q.v[3].sx) / 2, ends[k][2], 0.01) << k;
    EXPECT_NEAR((q.v[1].sy + q.v[3].sy) / 2, ends[k][3], 0.01) << k;
    EXPECT_TRUE(q.additive);
    EXPECT_EQ(q.v[0].diffuse, plat::PackColor(0, 0.5f, 0, 1));
  }
  ASSERT_EQ(f.texts.size(), 4u);
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(f.texts[static_cast<size_t>(line)].x, 205);
    EXPECT_EQ(f.texts[static_cast<size_t>(line)].y, 205 + 18 * line);
    EXPECT_EQ(f.texts[static_cast<size_t>(line)].text, SayLines[static_cast<size_t>(line)]);
  }
  // DrawScriptText hands speakers -2 and -3 to the balloon and counts no frame of the box.
  SayFramesLeft = 10;
  EXPECT_EQ(Recorded([] { DrawScriptText(); }).blits.size(), 19u);
  EXPECT_EQ(SayFramesLeft, 10);
}

TEST_F(SayDrawing, ABalloonFarOffToTheLeftOrAboveIsNotDrawnAndTilesAreClipped) {
  Speaker = -2;
  CameraX = CameraY = 0;
  struct Case {
    int32_t left, top;
    bool drawn;
  };
  for (const Case& c : {Case{-1001, 100, false}, Case{-1000, 100, true}, Case{100, -1001, false},
                        Case{100, -1000, true}, Case{40000, 100, false}, Case{-2000000000, 0, false}}) {
    BubbleOriginX = c.left + 100;
    BubbleOriginY = c.top + 130;
    const Frame f = Recorded([] { DrawSpeechBubble(); });
    EXPECT_EQ(!f.texts.empty(), c.drawn) << c.left << " " << c.top;
  }
  // A tile half off the left edge is cut to its visible part.
  BubbleOriginX = -20 + 100;
  BubbleOriginY = 100 + 130;
  const Frame f = Recorded([] { DrawSpeechBubble(); });
  EXPECT_EQ(f.blits[0].x, 0);
  EXPECT_TRUE(Same(f.blits[0].rect, plat::Rect{620, 216, 640, 256}));
}

TEST_F(SayDrawing, ThePlayersBalloonStandsAboveHim) {
  Speaker = -3;
  Zoom = 1.5f;
  PlayerX = 5000;
  PlayerY = 6000;
  for (int16_t skip : {int16_t{-1}, int16_t{0}}) {  // a catch-up frame still places it
    SkipDrawing = skip;
    ProjectToScreen(PlayerX, PlayerY);
    const int32_t px = ProjX, py = ProjY;
    BubbleOriginX = BubbleOriginY = 0;
    DrawSpeechBubble();
    EXPECT_EQ(BubbleOriginX, px) << skip;
    EXPECT_EQ(BubbleOriginY, py - 48) << skip;
    CameraX = px - 320;
    CameraY = py - 320;
  }
  const Frame f = Recorded([] { DrawSpeechBubble(); });
  ASSERT_FALSE(f.blits.empty());
  EXPECT_EQ(f.blits[0].x, BubbleOriginX - CameraX - 100);
  EXPECT_EQ(f.blits[0].y, BubbleOriginY - CameraY - 130);
}

}  // namespace

namespace {

struct RunResult {
  std::vector<int> counters;  // the script state after each frame
  uint64_t draws;
};

RunResult Conversation(bool catchUpEveryOther) {
  QuietGame();
  Zoom = 1.5f;
  PlayerX = 4000;
  PlayerY = 4100;
  plat::SeedRnd(5);
  const uint64_t before = plat::RndDraws();
  PendingScript = "say/-1/Night falls.;say/1/Stay close.;say/-2/Who goes there?;say/-3/A friend.;lock;stop";
  StartScript(-1);
  ScriptDelay = 4;
  RunResult r;
  for (int frame = 0; ScriptRunning == -1 && frame < 500; ++frame) {
    SkipDrawing = catchUpEveryOther && frame % 2 == 1 ? -1 : 0;
    RunScriptStep();
    r.counters.insert(r.counters.end(), {ScriptCounter, ScriptDelay, SayFramesLeft, ScriptLock});
  }
  SkipDrawing = 0;
  r.draws = plat::RndDraws() - before;
  return r;
}

TEST_F(SayDrawing, CatchUpFramesRunTheConversationAsDrawnFramesDo) {
  const RunResult drawn = Conversation(false);
  const RunResult mixed = Conversation(true);
  EXPECT_EQ(drawn.counters, mixed.counters);
  EXPECT_EQ(drawn.draws, mixed.draws);
  EXPECT_GT(drawn.draws, 0u);  // the opening and closing noise draws
  EXPECT_EQ(ScriptRunning, 0);
}

}  // namespace
