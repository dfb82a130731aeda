// A seeded headless run of the street: a generated city sector, the population on the world
// counter's beats, the ambient events and breaches, the player walking a loop and standing by
// turns; the table's invariants after every frame, and the same table from the same seed.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "actors/check_sum.h"
#include "effects/effects.h"
#include "fixture.h"
#include "platform/display.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/time.h"
#include "shell/shell.h"
#include "world/frame.h"
#include "world/collision.h"
#include "world/generate.h"

namespace npc_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 1200;
#else
constexpr int kFrames = 6000;
#endif

// A scratch program folder that sees the built graphics, removed when the test program ends.
struct SimFolder {
  std::string path;
  ~SimFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

const std::string& SimDir() {
  static SimFolder folder{[] {
    auto p = std::filesystem::temp_directory_path() / ("dm_actors_sim_" + std::to_string(getpid()));
    // A folder left by an earlier process of the same number may hold links to a build that is gone.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "gfx", p / "gfx", ec);
    return p.string();
  }()};
  return folder.path;
}

void GenerateSector(uint64_t seed) {
  ClearGame();
  plat::SetProgramDir(SimDir());
  setenv("DREDMOOR_SEED", std::to_string(seed).c_str(), 1);
  plat::SeedRnd(seed);
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, 0, 0, -1);
  DoorOpen.Fill(0);  // door states outlive a map; a run starts with every door shut
}

enum class Role { Single, Host, Client };

bool IsHumanSideKind(int16_t k) { return k == KindCivilian || k == KindRebel || k == KindSwat; }

// The world rules' share of a frame that drives the street (the ambient counter, breaches and
// the population waves on the world counter's beats).
void WorldBeats() {
  if (BreachTimer > 0) UpdateDoorBreach();
  if (Hosting != -1 && Joined != -1) {
    AmbientTimer = static_cast<int16_t>(AmbientTimer + 1);
    if (AmbientTimer > 50) RunAmbientEvents(0);
  }
  if (NetGame == 0 && (CurrentArea <= 1 || Hosting == -1)) {
    WorldCounter = static_cast<int16_t>(WorldCounter + 1);
    if (WorldCounter > 1000) WorldCounter = 500;
    if (WorldCounter == 250) RespawnNpc(-1, 0);
    if (WorldCounter == 500) RespawnNpc(0, 0);
  }
  if (NetGame == -1 && Hosting == -1) SpawnQuotaNpc();
}

// The player walks a loop on the street: 120 frames ahead, a quarter turn, 60 frames standing.
// A bite knocks him down for 40 frames; he gets up healed and is left alone for 60 frames.
void PlayerStep(int frame) {
  int phase = frame % 180;
  if (PlayerPose == 3) {
    if (++PlayerPoseTimer > 40) {
      PlayerPose = 0;
      PlayerPoseTimer = 0;
      PlayerHealth = 99;
      GodMode = -1;
    }
    return;
  }
  if (PlayerPoseTimer > 60) GodMode = 0;
  ++PlayerPoseTimer;
  if (phase == 0) PlayerAngle = static_cast<int16_t>((PlayerAngle + 90) % 360);
  if (phase < 120) {
    int16_t nx = plat::N16(PlayerX + 3 * std::cos(PlayerAngle * 3.14 / 180));
    int16_t ny = plat::N16(PlayerY + 3 * std::sin(PlayerAngle * 3.14 / 180));
    MoveWithCollision(PlayerX, PlayerY, nx, ny, 0, 0, -1);  // he keeps to the street
    if (nx == PlayerX && ny == PlayerY) PlayerAngle = static_cast<int16_t>((PlayerAngle + 90) % 360);
    PlayerX = nx;
    PlayerY = ny;
    PlayerPose = 1;
  } else {
    PlayerPose = 0;
  }
  CurrentArea = CellBuilding(PlayerX / 64, PlayerY / 64);
}

void SetUpStreet(Role role) {
  ClearGame();
  PlaceOnStreet(role == Role::Single ? 128 : 64);  // networked games move in cells 1..126
  Hosting = role == Role::Host ? -1 : 0;
  Joined = role == Role::Client ? -1 : 0;
  NetGame = role == Role::Single ? 0 : -1;
  OwnSlot = role == Role::Host ? -1 : 0;
  if (role != Role::Single) {
    ClientPlayerId = {1234, 0, 0};
    PartyX[0] = PartyX[1] = PlayerX;
    PartyY[0] = PartyY[1] = static_cast<int16_t>(PlayerY + 40);
  }
  // The persistent city by day: the street pass wants half of each quota.
  OpenWorld = -1;
  Day = 10;
  SwatHqX = SwatHqY = role == Role::Single ? 120 : 60;
  RebelHqX = RebelHqY = 250;
  SpawnQuota.Zombies = 60;
  SpawnQuota.Dogs = 8;
  SpawnQuota.Infected = 8;
  SpawnQuota.Zombie2 = 8;
  SpawnQuota.Humans = 16;
  SpawnQuota.Soldiers = 5;
  SwatStanding = -1;  // officers fire at the player too
  RebelStanding = 0;
  Clock = 3500;       // deliveries run
  WorldCounter = 0;
  if (role == Role::Client) {
    // A client spawns nothing itself: the host's world state has filled its table.
    SyncPlayerProxies();
    const int16_t kinds[] = {KindZombie, KindZombie, KindInfected, KindZombie2, KindDog,
                             KindCivilian, KindRebel, KindSwat};
    for (int i = 0; i < 40; ++i) {
      SpawnNpc(static_cast<int16_t>(PlayerX - 300 + (i % 8) * 80),
               static_cast<int16_t>(PlayerY - 300 + (i / 8) * 120), kinds[i % 8], 0, 0);
    }
  } else {
    RespawnNpc(0, 0);
    RespawnNpc(-1, 0);
  }
}

// With DM_SIM_PNG=dir, a picture of the street around the player: 40 by 40 cells at 12 px,
// buildings grey, walls white, the player white, NPCs by kind (zombies green, infected
// yellow-green, dogs brown, civilians blue, rebels red, SWAT cyan), bodies dark.
void SaveStreetPicture(const std::string& name) {
  const char* dir = std::getenv("DM_SIM_PNG");
  if (!dir) return;
  constexpr int kCells = 40, kPx = 12, kSize = kCells * kPx;
  std::vector<uint32_t> px(kSize * kSize, 0x202020);
  const int cx0 = PlayerX / 64 - kCells / 2, cy0 = PlayerY / 64 - kCells / 2;
  auto put = [&](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[y * kSize + x] = c;
  };
  for (int cy = 0; cy < kCells; ++cy) {
    for (int cx = 0; cx < kCells; ++cx) {
      int mx = cx0 + cx, my = cy0 + cy;
      if (mx < 0 || my < 0 || mx > 255 || my > 255) continue;
      uint32_t c = CellBuilding(mx, my) >= 2 ? 0x555555 : 0x303030;
      if (CellObject(mx, my, 0) != -1) c = 0x704020;
      for (int y = 0; y < kPx; ++y) {
        for (int x = 0; x < kPx; ++x) put(cx * kPx + x, cy * kPx + y, c);
      }
      if (WallX(mx, my, 0) != -1) {
        for (int y = 0; y < kPx; ++y) put(cx * kPx + kPx - 1, cy * kPx + y, 0xe0e0e0);
      }
      if (WallY(mx, my, 0) != -1) {
        for (int x = 0; x < kPx; ++x) put(cx * kPx + x, cy * kPx + kPx - 1, 0xe0e0e0);
      }
    }
  }
  auto dot = [&](int16_t wx, int16_t wy, uint32_t c, int r) {
    int x = (wx - cx0 * 64) * kPx / 64, y = (wy - cy0 * 64) * kPx / 64;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) put(x + dx, y + dy, c);
    }
  };
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] == 0) continue;
    uint32_t c = 0xff00ff;
    switch (NpcKind[s]) {
      case KindZombie: case KindZombie2: c = 0x20c020; break;
      case KindInfected: case KindInfected2: c = 0xa0e020; break;
      case KindDog: c = 0x906030; break;
      case KindCivilian: c = 0x4070ff; break;
      case KindRebel: c = 0xff3030; break;
      case KindSwat: c = 0x30e0e0; break;
      default: break;
    }
    if (NpcState[s] == StateDying) c = (c >> 2) & 0x3f3f3f;
    dot(NpcX[s], NpcY[s], c, 2);
  }
  dot(PlayerX, PlayerY, 0xffffff, 3);
  plat::SavePng(std::string(dir) + "/" + name + ".png", px.data(), kSize, kSize);
}

struct RunResult {
  uint64_t checksum = 0;
  int violations = 0;
  int maxActive = 0;
  std::vector<int> kindsSeen = std::vector<int>(14, 0);
  int deaths = 0, bites = 0, infections = 0;
};

RunResult RunStreet(uint64_t seed, Role role, int frames) {
  GenerateSector(seed);
  SetUpStreet(role);
  RunResult result;
  NpcField lastKind = NpcKind;
  for (int frame = 0; frame < frames; ++frame) {
    lastKind = NpcKind;
    PlayerStep(frame);
    WorldBeats();
    UpdateNpcs();
    if (frame % 64 == 0) ResetEffectPool();  // the effects update is not part of this run
    auto problems = CheckNpcTables();
    if (!problems.empty() && result.violations < 5) {
      ADD_FAILURE() << "seed " << seed << " frame " << frame << ": " << problems.front();
    }
    result.violations += static_cast<int>(problems.size());
    int active = 0;
    for (int s = 0; s < kNpcSlots; ++s) {
      if (NpcActive[s] == 0) continue;
      ++active;
      if (NpcKind[s] >= 0 && NpcKind[s] < 14) result.kindsSeen[NpcKind[s]] = 1;
      if (NpcState[s] == StateDying && NpcStateTimer[s] == 1) ++result.deaths;
      if (NpcState[s] == StateBite && NpcStateTimer[s] == 1) ++result.bites;
      if (NpcKind[s] == KindInfected && IsHumanSideKind(lastKind[s])) ++result.infections;
    }
    result.maxActive = std::max(result.maxActive, active);
    if (frame == 600 || frame == frames - 1) {
      SaveStreetPicture("street_" + std::to_string(seed) + "_" + std::to_string(int(role)) + "_" +
                        std::to_string(frame));
    }
  }
  result.checksum = NpcTableChecksum();
  if (std::getenv("DM_SIM_VERBOSE")) {
    printf("seed %d role %d active %d deaths %d bites %d turned %d\n", int(seed), int(role),
           result.maxActive, result.deaths, result.bites, result.infections);
  }
  return result;
}

TEST(StreetSimulation, ThreeSeedsKeepTheTableSoundAndRepeat) {
  for (uint64_t seed : {11u, 22u, 33u}) {
    RunResult a = RunStreet(seed, Role::Single, kFrames);
    EXPECT_EQ(a.violations, 0) << "seed " << seed;
    EXPECT_GE(a.maxActive, 30) << "seed " << seed;
    for (int16_t kind : {KindZombie, KindDog, KindCivilian, KindRebel, KindSwat, KindInfected, KindZombie2}) {
      EXPECT_TRUE(a.kindsSeen[kind]) << "seed " << seed << " kind " << kind;
    }
    EXPECT_GT(a.deaths, 0) << "seed " << seed;
    EXPECT_GT(a.bites, 0) << "seed " << seed;
    EXPECT_GT(a.infections, 0) << "seed " << seed;
    if (seed == 11u) {
      RunResult b = RunStreet(seed, Role::Single, kFrames);
      EXPECT_EQ(a.checksum, b.checksum);
    }
  }
}

TEST(StreetSimulation, NetworkHostAndClient) {
  for (Role role : {Role::Host, Role::Client}) {
    RunResult a = RunStreet(44, role, kFrames / 4);
    EXPECT_EQ(a.violations, 0) << (role == Role::Host ? "host" : "client");
    EXPECT_GE(a.maxActive, 10);
    RunResult b = RunStreet(44, role, kFrames / 4);
    EXPECT_EQ(a.checksum, b.checksum);
  }
}

}  // namespace
}  // namespace npc_test

namespace npc_test {
namespace {

// With DM_SIM_SHOT=dir: the street drawn as the player sees it after 300 and 900 frames of
// the simulation, by day and by night, over the real pictures (for looking at, not checked).
TEST(StreetSimulation, PicturesOnRequest) {
  const char* dir = std::getenv("DM_SIM_SHOT");
  if (!dir) GTEST_SKIP() << "set DM_SIM_SHOT to a folder to get the pictures";
  plat::SetProgramDir(DM_DIST_DIR);
  plat::UseTestClock(true, 1000);
  MouseHeld = -1;  // skips the start-up splash
  LoadGraphics();
  for (int16_t night : {0, -1}) {
    ClearGame();
    setenv("DREDMOOR_SEED", "22", 1);
    plat::SeedRnd(22);
    MapStyle = MapStyleSurface;
    GenerateMap(0, 0, 0, 0, 0, 0);
    DoorOpen.Fill(0);
    SetUpStreet(Role::Single);
    ScreenMode = 0;
    IsNight = night;
    for (int frame = 0; frame <= 900; ++frame) {
      PlayerStep(frame);
      WorldBeats();
      UpdateNpcs();
      if (frame % 64 == 0) ResetEffectPool();
      ViewAngle = static_cast<float>(ViewTurn / 150.0 + 3.925);
      HealthFlash = 0;
      const bool shot = frame == 300 || frame == 900;
      SkipDrawing = shot ? 0 : -1;  // the camera follows in catch-up frames
      if (!shot) {
        DrawWorldFrame();
      } else {
        ResetGamma();
        plat::ColorFill(plat::BackBuffer(), nullptr, 0);
        plat::D3D().BeginScene();
        DrawWorldFrame();
        plat::D3D().EndScene();
        plat::Flip();
        plat::SaveScreenshot(std::string(dir) + "/street_" + (night ? "night_" : "day_") +
                             std::to_string(frame) + ".png");
      }
      SkipDrawing = 0;
    }
  }
  plat::UseTestClock(false);
}

}  // namespace
}  // namespace npc_test
