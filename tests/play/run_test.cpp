// The real frame loop on an arcade street, driven by the script harness: walking under each
// control style, turning to the pointer and firing with the mouse and the Attack key.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fixture.h"
#include "../fixtures/scripted_run.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/time.h"
#include "platform/window.h"
#include "shell/shell.h"

namespace fs = std::filesystem;
using namespace playtest;

namespace {

using Dump = std::map<std::string, long long>;

Dump ReadDump(const fs::path& p) {
  Dump d;
  std::ifstream in(p);
  std::string name;
  long long v;
  while (in >> name >> v) d[name] = v;
  return d;
}

// A new arcade game from one seed: every run of it starts from the same state.
void ArcadeRunRestart(uint32_t seed) {
  // The street generator reseeds from the environment: the seed picks the street too.
  setenv("DREDMOOR_SEED", std::to_string(seed).c_str(), 1);
  plat::SeedRnd(seed);
  AnimTick = 0;
  AmbientTimer = DeliveryTimer = 0;
  WorldCounter = 0;
  ForwardHeld = BackwardHeld = TurnLeftHeld = TurnRightHeld = AttackHeld = MenuHeld = 0;
  QuickSpecialHeld = 0;
  PlayerPose = PlayerPoseTimer = AttackPose = AttackTimer = 0;
  RunBoost = 0;
  ViewTurn = 0;
  CurrentArea = PlayerArea = 0;
  for (int i = 0; i < kSoundSlots; ++i) ReleaseSound(static_cast<int16_t>(i));
  StartArcadeGame();
  // What the arcade rounds will keep topped up.
  Ammo[WeaponHandgun] = 999;
  ResetFrameLoopFlags();
}

class ArcadeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DM_DIST_DIR) / "gfx" / "fx.bmp")) GTEST_SKIP() << "no generated content";
    old_ = plat::ProgramDir();
    dir_ = scripted::MakeProgramFolder("dm_play_run");
    setenv("DREDMOOR_SEED", "1919", 1);
    plat::SeedRnd(1919);
    plat::UseTestClock(true);
    std::string why;
    ASSERT_TRUE(plat::OpenWindow("Dredmoor", &why)) << why;
    InstallWindowHandlers([this] { closed_ = true; });
    RegisterPlayScriptVerbs();
    GammaSupported = plat::kTrue;
    InitGammaControl();
    SoundOn = 0;
    MousePressed = plat::kTrue;  // the splash skips to its end
    LoadGraphics();
    GraphicsReady = plat::kTrue;
    UserName.clear();
    ArcadeRunRestart(1919);
  }
  void TearDown() override {
    if (dir_.empty()) return;
    plat::CloseWindow();
    plat::UseTestClock(false);
    plat::SetProgramDir(old_);
    GraphicsReady = 0;
    ArcadeMode = 0;
    ScreenMode = ScreenModeTerminal;
    if (!std::getenv("DM_PLAY_KEEP")) fs::remove_all(dir_);
  }
  // Runs a script whose frame numbers count from now; returns when it has ended.
  void Run(const std::string& lines) { scripted::Run(dir_, lines, closed_); }
  fs::path D(const std::string& name) const { return dir_ / name; }
  fs::path dir_;
  std::string old_;
  bool closed_ = false;
};

TEST_F(ArcadeRun, WalksTurnsToThePointerAndFires) {
  ASSERT_EQ(ScreenMode, ScreenModeGame);
  ASSERT_EQ(ArcadeMode, plat::kTrue);
  const std::string d = dir_.string() + "/";

  // Relative control: forward along the facing, a turn, then the Attack key held.
  ControlStyle = 0;
  Run("at 1 dump game " + d + "r0.txt\n"
      "at 2 down 38\n"
      "at 30 down 39\n"
      "at 40 up 39\n"
      "at 60 up 38\n"
      "at 61 dump game " + d + "r1.txt\n"
      "at 62 down 17\n"
      "at 64 dump game " + d + "r2.txt\n"
      "at 90 up 17\n"
      "at 91 shot " + d + "frame-walk.png\n");
  const Dump r0 = ReadDump(D("r0.txt")), r1 = ReadDump(D("r1.txt")), r2 = ReadDump(D("r2.txt"));
  EXPECT_EQ(r0.at("ArcadeMode"), -1);
  EXPECT_EQ(r0.at("ControlStyle"), 0);
  EXPECT_GT(r1.at("GameFrames"), r0.at("GameFrames"));
  EXPECT_NE(std::make_pair(r1.at("PlayerX"), r1.at("PlayerY")),
            std::make_pair(r0.at("PlayerX"), r0.at("PlayerY")));
  EXPECT_NE(r1.at("PlayerAngle"), r0.at("PlayerAngle"));
  EXPECT_EQ(r2.at("AttackPose"), 1) << "the handgun's cycle runs while Attack is held";
  EXPECT_EQ(r2.at("PlayerWeapon"), WeaponHandgun);

  // Absolute control: the facing follows the walk.
  ControlStyle = 1;
  Run("at 1 dump game " + d + "a0.txt\n"
      "at 2 down 40\n"
      "at 40 up 40\n"
      "at 41 dump game " + d + "a1.txt\n");
  const Dump a0 = ReadDump(D("a0.txt")), a1 = ReadDump(D("a1.txt"));
  EXPECT_GT(a1.at("PlayerY"), a0.at("PlayerY")) << "Backward walks down the map";
  EXPECT_LE(std::abs(a1.at("PlayerAngle") - 90), 2) << "the facing turns to the walk";

  // Absolute + Mouse: the pointer turns the player; the held button fires.
  ControlStyle = 2;
  Run("at 1 move 600 240\n"
      "at 2 dump game " + d + "m0.txt\n"
      "at 3 move 40 240\n"
      "at 4 dump game " + d + "m1.txt\n"
      "at 5 shot " + d + "frame-mouse.png\n"
      "at 6 mdown 40 240\n"
      "at 9 dump game " + d + "m2.txt\n"
      "at 20 dump game " + d + "m3.txt\n"
      "at 21 shot " + d + "frame-fire.png\n"
      "at 22 mup 40 240\n"
      "at 40 dump game " + d + "m4.txt\n");
  const Dump m0 = ReadDump(D("m0.txt")), m1 = ReadDump(D("m1.txt")), m2 = ReadDump(D("m2.txt")),
             m3 = ReadDump(D("m3.txt")), m4 = ReadDump(D("m4.txt"));
  EXPECT_NE(m0.at("PlayerAngle"), m1.at("PlayerAngle"));
  EXPECT_GT(m2.at("AttackPose"), 0);
  EXPECT_GT(m3.at("AttackPose") + m3.at("AttackTimer"), 0) << "the cycle runs while held";
  EXPECT_EQ(m4.at("AttackPose"), 0) << "released, the cycle runs out";
  EXPECT_GT(m4.at("EffectsLive"), 0) << "the street has live effects";
  EXPECT_GT(m4.at("GameFrames"), m0.at("GameFrames"));
  for (const char* shot : {"frame-walk.png", "frame-mouse.png", "frame-fire.png"})
    EXPECT_TRUE(fs::exists(D(shot))) << shot;
  if (const char* keep = std::getenv("DM_PLAY_SHOTS"))
    for (const char* shot : {"frame-walk.png", "frame-mouse.png", "frame-fire.png"})
      fs::copy_file(D(shot), fs::path(keep) / shot, fs::copy_options::overwrite_existing);
}

// Everything the rules decide: the player, the NPC table, the pool, the sounds asked for and the
// draws taken.
std::vector<long long> RuleState() {
  std::vector<long long> v = {PlayerX, PlayerY, PlayerAngle, PlayerHealth, PlayerPose,
                              PlayerPoseTimer, AttackPose, AttackTimer, PlayerWeapon, RunBoost,
                              Ammo[0], WorldCounter, AnimTick, CurrentArea,
                              static_cast<long long>(plat::RndDraws()), EffectUpper};
  for (int i = 0; i < kNpcSlots; ++i)
    for (const auto* f : {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind, &NpcState,
                          &NpcStateTimer, &NpcTarget})
      v.push_back((*f)[static_cast<size_t>(i)]);
  for (int i = 0; i <= EffectUpper; ++i)
    for (const auto* f : {&EffectLife, &EffectX, &EffectY, &EffectHeight, &EffectKind, &EffectP9})
      v.push_back((*f)[static_cast<size_t>(i)]);
  for (int i = 0; i < kSoundSlots; ++i) {
    v.push_back(SoundLoaded[static_cast<size_t>(i)] > 0);
    v.push_back(plat::SoundStatus(SoundBuffer[static_cast<size_t>(i)]));
  }
  return v;
}

// What the catch-up runs play: 0 walking, turning and firing; 1 the HUD panel, skills, C4
// charges and an interrogation's shocks.
int g_catchUpPlay = 0;

// One frame's keys of the panel run: the panel held open and its input, the quick-special key,
// and from frame 200 the Attack key that shocks the held leader.
void PanelKeys(int f) {
  const int c = f % 100;
  MenuHeld = c < 40 && f < 200 ? plat::kTrue : 0;
  if (HudSlide > 0) {
    if (c == 14 || c == 24) RingInput = 2;
    if (c == 16) RingInput = 5;
    if (c == 18 || c == 28) RingInput = 3;
    if (c == 20) RingInput = 1;
    if (c == 26) RingInput = 4;
  }
  QuickSpecialHeld = c == 60 ? plat::kTrue : 0;
  AttackHeld = f >= 200 && f % 7 == 0 ? plat::kTrue : 0;
  if (f == 200) {
    SiteX[0] = static_cast<int16_t>(PlayerX / 64);
    SiteY[0] = static_cast<int16_t>(PlayerY / 64 - 1);
    HeldLeaderHouse = 0;
    LeaderTaped = plat::kTrue;
    InterrogationActive = plat::kTrue;
    InterrogationHealth = InterrogationWill = 10000;
    ShockActive = 0;
  }
}

// 300 frames of walking round, turning and firing while the NPCs come (or of the panel run).
std::vector<long long> PlayFrames(int16_t skip, int frames) {
  SoundOn = plat::kTrue;
  ControlStyle = 0;
  RecordSounds(true);
  for (int f = 0; f < frames; ++f) {
    if (g_catchUpPlay == 1) {
      PanelKeys(f);
    } else {
      ForwardHeld = f % 100 < 70 ? plat::kTrue : 0;
      TurnLeftHeld = f % 50 < 8 ? plat::kTrue : 0;
      AttackHeld = f % 40 >= 25 ? plat::kTrue : 0;
    }
    SkipDrawing = skip;
    RunGameFrame();
    SkipDrawing = 0;
  }
  std::vector<long long> state = RuleState();
  for (const SoundRecord& r : RecordedSounds()) {
    state.push_back(r.id);
    state.push_back(r.force);
  }
  RecordSounds(false);
  SoundOn = 0;
  return state;
}

// Where item i of RuleState lies, for a message a person can follow.
std::string RuleItem(size_t i) {
  static const char* const kHead[] = {"PlayerX", "PlayerY", "PlayerAngle", "PlayerHealth", "PlayerPose",
                                      "PlayerPoseTimer", "AttackPose", "AttackTimer", "PlayerWeapon", "RunBoost",
                                      "Ammo[0]", "WorldCounter", "AnimTick", "CurrentArea", "RndDraws",
                                      "EffectUpper"};
  static const char* const kNpc[] = {"Active", "X", "Y", "Angle", "Health", "Kind", "State", "StateTimer", "Target"};
  constexpr size_t head = std::size(kHead), npcs = kNpcSlots * std::size(kNpc);
  if (i < head) return kHead[i];
  if (i < head + npcs)
    return "Npc" + std::string(kNpc[(i - head) % std::size(kNpc)]) + "[" + std::to_string((i - head) / std::size(kNpc)) + "]";
  return "effect, sound or sound request item " + std::to_string(i - head - npcs);
}

// The panel run's loadout: every skill, resources for the skills, charges round the player and
// a countdown that sets them off, a house to hold the leader of.
void PanelRunStart() {
  for (int sk = 0; sk <= 23; ++sk) SkillsLearned[static_cast<size_t>(sk)] = plat::kTrue;
  for (int w : {WeaponKnife, WeaponHandgun, WeaponShotgun}) WeaponsOwned[static_cast<size_t>(w)] = plat::kTrue;
  Ammo[WeaponShotgun] = 30;
  Ammo[AmmoMedkits] = 3;
  for (int i = AmmoHardware; i <= AmmoFood; ++i) Ammo[static_cast<size_t>(i)] = 9;
  PlayerHealth = 60;
  for (int k = 0; k < 3; ++k) {
    C4Placed[static_cast<size_t>(k)] = plat::kTrue;
    C4TileX[static_cast<size_t>(k)] = static_cast<int16_t>(PlayerX / 64 + 3 + k);
    C4TileY[static_cast<size_t>(k)] = static_cast<int16_t>(PlayerY / 64 + 2);
  }
  C4Countdown = 140;
  LeaderTorsoLook[0] = 16;
  SkillCursor = 8;
  RingMode = 1;
}

struct CatchUpCase {
  uint32_t seed;  // also picks the street
  int16_t round, powerUp, health;
};
// The same frames played drawn and as catch-up frames from one state (the drawn run in a forked
// copy of the process); the first item in which they part, or "" when they agree.
std::string CompareCatchUp(const CatchUpCase& k, int frames) {
  ArcadeRunRestart(k.seed);
  // Straight into a later round, its announcement (and boss) due just after the fade-in.
  if (k.round > 0) {
    Round = k.round;
    RoundTimer = -10;
  }
  PowerUpKind = k.powerUp;
  PowerUpTimer = k.powerUp ? 250 : 0;
  PlayerHealth = k.health;
  if (g_catchUpPlay == 1) PanelRunStart();
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(fds[0]);
    const std::vector<long long> drawn = PlayFrames(0, frames);
    const size_t n = drawn.size();
    bool ok = ::write(fds[1], &n, sizeof n) == static_cast<ssize_t>(sizeof n);
    ok = ok && ::write(fds[1], drawn.data(), n * sizeof(long long)) ==
                   static_cast<ssize_t>(n * sizeof(long long));
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  const std::vector<long long> caughtUp = PlayFrames(plat::kTrue, frames);
  std::vector<long long> drawn;
  size_t n = 0;
  if (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n) && n < 1000000) {
    drawn.resize(n);
    size_t got = 0;
    while (got < n * sizeof(long long)) {
      ssize_t r = ::read(fds[0], reinterpret_cast<char*>(drawn.data()) + got, n * sizeof(long long) - got);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the drawn run failed";
  if (drawn.size() != caughtUp.size())
    return "state sizes " + std::to_string(drawn.size()) + " drawn, " + std::to_string(caughtUp.size()) + " caught up";
  for (size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i] != caughtUp[i])
      return RuleItem(i) + ": " + std::to_string(drawn[i]) + " drawn, " + std::to_string(caughtUp[i]) + " caught up";
  return "";
}

// Each street, round and power-up draws in its own way (the static of the fade, the announcement,
// the boss, fire, arcs, a dying player): catch-up frames must take the same draws and decide the
// same. DM_CATCHUP_CASES="seed:round:power-up:health ..." and DM_CATCHUP_FRAMES try others.
TEST_F(ArcadeRun, CatchUpFramesRunTheSameRulesAsDrawnFrames) {
  std::vector<CatchUpCase> cases = {
      {1919, 0, 0, 100},  // the fade-in's static, round 1's zombies
      {21, 2, 4, 100},    // dogs; Vampire Damage
      {34, 3, 5, 100},    // a creature; Fire Wall
      {47, 5, 9, 100},    // infected; Clone Satelite
      {58, 7, 11, 100},   // the boss at timer 20; Thunder Head's arcs
      {306, 7, 0, 3},     // bitten to death: the death fade and the session's end
  };
  if (const char* list = std::getenv("DM_CATCHUP_CASES")) {
    cases.clear();
    std::istringstream in(list);
    char sep;
    for (int seed, r, p, h; in >> seed >> sep >> r >> sep >> p >> sep >> h;)
      cases.push_back({static_cast<uint32_t>(seed), static_cast<int16_t>(r), static_cast<int16_t>(p),
                       static_cast<int16_t>(h)});
  }
  const char* frames = std::getenv("DM_CATCHUP_FRAMES");
  for (const CatchUpCase& k : cases) {
    const std::string where = "seed " + std::to_string(k.seed) + ", round " + std::to_string(k.round) +
                              ", power-up " + std::to_string(k.powerUp) + ", health " + std::to_string(k.health);
    EXPECT_EQ(CompareCatchUp(k, frames ? std::atoi(frames) : 300), "") << where;
    // The run had a street to show for it: NPCs in their slots and a firing cycle run.
    int active = 0;
    for (int16_t a : NpcActive) active += a != 0;
    EXPECT_GT(active, 0) << where;
    EXPECT_GT(plat::RndDraws(), 0u) << where;
  }
  PowerUpKind = PowerUpTimer = 0;
  Round = 0;
}

// The HUD panel's rules (its slide, the rings' input, the skills they use), the C4 countdown and
// blast and an interrogation's shocks all run in catch-up frames as in drawn ones.
TEST_F(ArcadeRun, CatchUpFramesRunThePanelSkillsChargesAndShocksAlike) {
  g_catchUpPlay = 1;
  EXPECT_EQ(CompareCatchUp({1919, 0, 0, 60}, 300), "");
  EXPECT_EQ(C4Countdown, 0) << "the charges went off";
  EXPECT_EQ(InterrogationActive, 0) << "the leader broke or died";
  EXPECT_LT(Ammo[AmmoHardware] + Ammo[AmmoElectronics], 18) << "the rings used skills";
  g_catchUpPlay = 0;
  InterrogationActive = 0;
  HeldLeaderHouse = -1;
  LeaderTaped = 0;
  SkillsLearned.fill(0);
  MenuHeld = AttackHeld = 0;
  HudSlide = 0;
}

}  // namespace
