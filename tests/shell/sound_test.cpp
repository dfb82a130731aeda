// The sound bank: loading on first use, ageing, the gates of PlaySound and its drop rule.
#include "fixture.h"

namespace shelltest {
namespace {

using SoundTest = ShellTest;

// A frame is two 16-bit samples, left and right, hence 4 bytes.
uint32_t FramesIn(plat::SoundRef s) { return plat::SoundLengthBytes(s) / 4; }

// Lets the mixer play a little, so that positions move.
void Play(size_t frames) {
  // Two samples for each frame. Positions move on when audio is rendered, so a test decides how
  // far a sound has played.
  std::vector<int16_t> out(frames * 2);
  plat::RenderAudio(out.data(), frames, 22050);
}

TEST_F(SoundTest, GatesOfPlaySound) {
  struct Case {
    const char* name;
    int16_t soundOn, mode, hud, cityMap, force;
    bool plays;
  } cases[] = {
      {"in the game", -1, 0, 0, 0, 0, true},
      {"Sound off", 0, 0, 0, 0, 0, false},
      {"Sound off, forced", 0, 0, 0, 0, -1, false},
      {"terminal", -1, 1, 0, 0, 0, false},
      {"terminal, forced", -1, 1, 0, 0, -1, true},
      {"HUD sliding", -1, 0, 4, 0, 0, false},
      {"HUD sliding, forced", -1, 0, 4, 0, -1, true},
      {"city map, forced", -1, 0, 0, -1, -1, false},
  };
  // Forcing overrides the screen mode and the sliding HUD, but neither Sound off nor the open city
  // map.
  for (const Case& c : cases) {
    // Drops the copy started by the previous row, which would otherwise still count as playing.
    StopAllSounds();
    SoundOn = c.soundOn;
    ScreenMode = c.mode;
    HudSlide = c.hud;
    CityMapOpen = c.cityMap;
    PlaySound(SoundUzi, 0, 0, c.force);
    bool playing = plat::SoundStatus(SoundBuffer[SoundUzi]) == plat::kStatusPlaying;
    EXPECT_EQ(playing, c.plays) << c.name;
  }
}

TEST_F(SoundTest, AQuieterCopyDoesNotCutOffALouderOne) {
  PlaySound(SoundShotgun, 0, 0, 0);
  plat::SoundRef s = SoundBuffer[SoundShotgun];
  Play(500);
  uint32_t pos = plat::SoundGetPosition(s);
  // At position 0 a dropped request and a restart would look alike, so the test stops here if
  // nothing has moved.
  ASSERT_GT(pos, 0u);
  // A dropped request must leave the volume alone as well as the position, or a distant shot would
  // turn down the near one.
  PlaySound(SoundShotgun, -2000, 300, 0);
  EXPECT_EQ(plat::SoundGetPosition(s), pos);
  EXPECT_EQ(plat::SoundGetVolume(s), 0);
  PlaySound(SoundShotgun, 0, 300, 0);  // full volume always restarts
  // Nothing has been rendered since the call, so a restarted copy stands at exactly 0.
  EXPECT_EQ(plat::SoundGetPosition(s), 0u);
  EXPECT_EQ(plat::SoundGetPan(s), 300);

  // Against a quiet copy a somewhat quieter one still restarts: 0.75 * 7000 < 8000.
  plat::SoundStop(s);
  // The stop before this keeps the request from being weighed against the full-volume copy, which
  // would win and drop it.
  PlaySound(SoundShotgun, -3000, 0, 0);
  Play(500);
  PlaySound(SoundShotgun, -2000, 0, 0);
  EXPECT_EQ(plat::SoundGetPosition(s), 0u);
  EXPECT_EQ(plat::SoundGetVolume(s), -2000);

  // A request below silence is weighed as the caller gave it: against a silent copy it is the
  // quieter one (0.75 * 0 > -2000) and is dropped, though the buffer could only take -10000.
  plat::SoundStop(s);
  PlaySound(SoundShotgun, -10000, 0, 0);
  Play(500);
  pos = plat::SoundGetPosition(s);
  ASSERT_GT(pos, 0u);
  PlaySound(SoundShotgun, -12000, 0, 0);
  EXPECT_EQ(plat::SoundGetPosition(s), pos);
  // Both sides of the comparison are 0 now, and 0.75 * 0 is not greater than 0, so the request
  // goes through.
  PlaySound(SoundShotgun, -10000, 0, 0);  // as loud as the playing copy: restarts
  EXPECT_EQ(plat::SoundGetPosition(s), 0u);
}

TEST_F(SoundTest, AnIdleSoundIsReleasedByThe46thLoadAfterIt) {
  LoadSound(SoundStep);
  int16_t others[46];
  // Ids 10 to 55 are 46 different sounds, so each call loads a new one instead of finding it in
  // the bank.
  for (int i = 0; i < 46; ++i) others[i] = static_cast<int16_t>(10 + i);
  for (int i = 0; i < 45; ++i) LoadSound(others[i]);
  EXPECT_GT(SoundLoaded[SoundStep], 0);
  LoadSound(others[45]);
  EXPECT_EQ(SoundLoaded[SoundStep], 0);
  // The handle is cleared together with the age, so nothing can go on using a released buffer
  // through the table.
  EXPECT_EQ(SoundBuffer[SoundStep], 0u);
}

TEST_F(SoundTest, APlayingSoundOutlivesItsAgeUntilItStops) {
  SoundLoaded.fill(0);
  PlaySound(SoundStep, 0, 0, 0);
  for (int i = 0; i < 50; ++i) LoadSound(static_cast<int16_t>(10 + i));
  // The age keeps counting past the point where an idle sound is released; playing only holds the
  // release back.
  EXPECT_GT(SoundLoaded[SoundStep], 47);
  Play(WaveFrames("step1") + 100);  // the step has played out
  // Ageing is part of loading, so it takes a load of some other sound to release the finished
  // step.
  LoadSound(SoundUzi);
  EXPECT_EQ(SoundLoaded[SoundStep], 0);
}

TEST_F(SoundTest, TheRainIsDarkInStyle3UntilReloaded) {
  MapStyle = 3;
  LoadSound(SoundRain);
  EXPECT_EQ(FramesIn(SoundBuffer[SoundRain]), WaveFrames("dark"));
  MapStyle = 0;
  // The rain is already in the bank, so its buffer is used again. The map style matters only when
  // the file is loaded, which is why the release below brings the ordinary rain back.
  PlaySound(SoundRain, 0, 0, 0);
  EXPECT_EQ(FramesIn(SoundBuffer[SoundRain]), WaveFrames("dark"));
  ReleaseSound(SoundRain);
  PlaySound(SoundRain, 0, 0, 0);
  EXPECT_EQ(FramesIn(SoundBuffer[SoundRain]), WaveFrames("rain1"));
}

TEST_F(SoundTest, SirensHaveTwoBuffersOfOneFile) {
  PlaySound(75, 0, 0, 0);
  PlaySound(76, 0, 0, 0);
  // Two handles let both sirens sound at once, each with its own position.
  ASSERT_NE(SoundBuffer[75], SoundBuffer[76]);
  EXPECT_EQ(FramesIn(SoundBuffer[75]), WaveFrames("siren"));
  EXPECT_EQ(FramesIn(SoundBuffer[76]), WaveFrames("siren"));
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[75]), plat::kStatusPlaying);
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[76]), plat::kStatusPlaying);
}

TEST_F(SoundTest, StaticAndCreditsMusicKeepBuffersOfTheirOwn) {
  LoadSound(SoundStep);
  LoadSound(63);
  // Noted before the next two loads, so that a load landing in one of these slots would show as a
  // changed handle.
  plat::SoundRef step = SoundBuffer[SoundStep], news = SoundBuffer[63];
  LoadSound(SoundStatic);
  LoadSound(SoundCreditsMusic);
  EXPECT_EQ(SoundBuffer[SoundStep], step);
  EXPECT_EQ(SoundBuffer[63], news);
  EXPECT_EQ(FramesIn(SoundBufferOf(SoundStatic)), WaveFrames("statk"));
  EXPECT_EQ(FramesIn(SoundBufferOf(SoundCreditsMusic)), WaveFrames("vorn"));
  // The credits release their music; id 63 still plays its own sound.
  ReleaseSound(SoundCreditsMusic);
  EXPECT_EQ(SoundBufferOf(SoundCreditsMusic), 0u);
  PlaySound(63, 0, 0, 0);
  EXPECT_EQ(FramesIn(SoundBuffer[63]), WaveFrames("news1"));
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[63]), plat::kStatusPlaying);
}

TEST_F(SoundTest, IdsWithoutAFilePlayNothing) {
  for (int16_t id : {-1, 99}) PlaySound(id, 0, 0, -1);  // their users play them themselves
  // Besides unused ids these include both limits of int16_t, so an id must be range-checked before
  // it indexes a table. Forcing the calls rules out the screen mode and the HUD as the reason for
  // silence.
  for (int16_t id : {-2, 83, 98, 100, 32767, -32768}) {
    PlaySound(id, 0, 0, -1);
    LoadSound(id);
  }
  EXPECT_EQ(SoundBufferOf(SoundStatic), 0u);
  EXPECT_EQ(SoundBufferOf(SoundCreditsMusic), 0u);
  EXPECT_EQ(SoundBufferOf(83), 0u);
  EXPECT_EQ(SoundFileName(83), "");
}

TEST_F(SoundTest, AMissingFileIsReportedOnTheConsoleAndRetried) {
  std::filesystem::rename(dir_ + "/sfx/glass.Wav", dir_ + "/sfx/glass.bak");
  PlaySound(SoundGlass, 0, 0, 0);
  // A failed load leaves the entry at 0, and that is what makes the next PlaySound try the file
  // again.
  EXPECT_EQ(SoundLoaded[SoundGlass], 0);
  EXPECT_NE(ConsoleLines[0].find("glass.Wav"), std::string::npos) << ConsoleLines[0];
  std::filesystem::rename(dir_ + "/sfx/glass.bak", dir_ + "/sfx/glass.Wav");
  PlaySound(SoundGlass, 0, 0, 0);
  EXPECT_GT(SoundLoaded[SoundGlass], 0);
}

TEST_F(SoundTest, StopAllSoundsReleasesTheBankAndKeepsTheMusic) {
  LoadMusicLoops();
  // Started as a loop so that it cannot simply run out; if it is stopped below, StopAllSounds did
  // it.
  plat::SoundPlay(MusicLoops[2], true);
  PlaySound(SoundFire, 0, 0, 0);
  StopAllSounds();
  EXPECT_EQ(SoundLoaded[SoundFire], 0);
  EXPECT_EQ(SoundBuffer[SoundFire], 0u);
  // The music is stopped but keeps its handle, so it can be played again without another load.
  EXPECT_NE(MusicLoops[2], 0u);
  EXPECT_EQ(plat::SoundStatus(MusicLoops[2]), plat::kStatusStopped);
}

}  // namespace
}  // namespace shelltest
