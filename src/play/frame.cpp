// The game frame: the world rules, the NPCs, the effects and the street view, then the hand-offs
// of the frame's second half (episode ending, sector change, scripts, talk, loop sounds, radar,
// house menu, arcade round, death fade, network overlay).
#include <algorithm>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/frame_parts.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/frame.h"
#include "world/placement.h"
#include "world/state.h"
#include "world/world.h"

namespace {

// Byte positions in the chainsaw's run wave: two engine cycles the loop jumps to at random and
// the wind-down tail played once when the saw stops.
constexpr uint32_t kRumbleJumpA = 21735;
constexpr uint32_t kRumbleJumpB = 31406;
constexpr uint32_t kChainTail = 38874;
constexpr int kChainFrequency = 24000;
constexpr int kBikeVolume = -1000;

// The flags of the previous frame, which tell that a loop has just stopped.
int16_t g_prevChainRunning = 0;
int16_t g_prevChainIdle = 0;

// The loops are loaded past PlaySound's gate, so the Sound option is tested here.
bool LoopSoundReady(int16_t id) {
  if (SoundOn != plat::kTrue) return false;
  if (SoundLoaded[static_cast<size_t>(id)] <= 0) LoadSound(id);
  return SoundLoaded[static_cast<size_t>(id)] > 0;
}

bool LoopLoaded(int16_t id) {
  return SoundOn == plat::kTrue && SoundLoaded[static_cast<size_t>(id)] > 0;
}

plat::SoundRef Buffer(int16_t id) { return SoundBuffer[static_cast<size_t>(id)]; }

// A position past the wave's end is held at its last frame.
void SetLoopPosition(plat::SoundRef b, uint32_t bytes) {
  uint32_t len = plat::SoundLengthBytes(b);
  if (len == 0) return;
  plat::SoundSetPosition(b, std::min(bytes, len - 4));
}

void RestartLoopIfStopped(int16_t id) {
  plat::SoundRef b = Buffer(id);
  if (plat::SoundStatus(b) != 5) {
    uint32_t start = static_cast<uint32_t>(plat::Near(1000.0 * plat::Rnd()));
    SetLoopPosition(b, start);
    plat::SoundPlay(b, true);
  }
}

void RumbleJumps(int16_t id) {
  plat::SoundRef b = Buffer(id);
  if (plat::Rnd() < 0.1) SetLoopPosition(b, kRumbleJumpA);
  if (plat::Rnd() < 0.1) SetLoopPosition(b, kRumbleJumpB);
}

void BikeLoop() {
  if (!LoopSoundReady(SoundChainRun)) return;
  RestartLoopIfStopped(SoundChainRun);
  plat::SoundRef b = Buffer(SoundChainRun);
  float speed = Dist(0, 0, plat::N16(PlayerVelX), plat::N16(PlayerVelY));
  int16_t v = plat::N16(speed / 40.0f * 30000 + 5000);
  plat::SoundSetFrequency(b, plat::Near(v * 1.5));
  plat::SoundSetVolume(b, kBikeVolume);
  RumbleJumps(SoundChainRun);
}

void ChainsawLoops() {
  if (ChainsawIdle == plat::kTrue) {
    if (LoopSoundReady(SoundChainIdle)) RestartLoopIfStopped(SoundChainIdle);
  } else if (g_prevChainIdle == plat::kTrue && LoopLoaded(SoundChainIdle)) {
    plat::SoundPlay(Buffer(SoundChainIdle), false);
  }
  if (ChainsawRunning == plat::kTrue) {
    if (!LoopSoundReady(SoundChainRun)) return;
    RestartLoopIfStopped(SoundChainRun);
    RumbleJumps(SoundChainRun);
    plat::SoundRef b = Buffer(SoundChainRun);
    plat::SoundSetFrequency(b, kChainFrequency);
    plat::SoundSetVolume(b, SoundVolumeAt(ChainsawSoundX, ChainsawSoundY));
    plat::SoundSetPan(b, SoundPanAt(ChainsawSoundX, ChainsawSoundY));
  } else if (g_prevChainRunning == plat::kTrue && LoopLoaded(SoundChainRun)) {
    plat::SoundRef b = Buffer(SoundChainRun);
    plat::SoundPlay(b, false);
    SetLoopPosition(b, kChainTail);
  }
}


void PartyOntoPlayer() {
  if (OpenWorld != plat::kTrue) return;
  for (size_t m = 0; m < kPartySlots; ++m)
    if (PartyPresent[m] == plat::kTrue) {
      PartyX[m] = PlayerX;
      PartyY[m] = PlayerY;
    }
}

void PartySpeechBubbles() {
  if (OpenWorld != plat::kTrue || CityMapOpen != 0 || PartyTalkTimer <= 0) return;
  PartyTalkTimer = static_cast<int16_t>(PartyTalkTimer - 1);
  for (size_t m = 0; m < kPartySlots; ++m)
    if (PartyTopic[m] > 0) {
      ProjectToScreen(PartyX[m], PartyY[m]);
      BubbleOriginX = ProjX;
      BubbleOriginY = ProjY - 48;
      DrawSpeechBubble();
    }
}

void NetworkOverlay() {
  if (Joined != plat::kTrue && Hosting != plat::kTrue) return;
  if (NetActivity == 1) {
    NetActivity = 0;
    int16_t half = plat::N16(16.0 * plat::Rnd());
    DrawEffectSprite(630, 470, 0, half, 1, 1, 1, 0);
  }
  DrawChatLines();
}

}  // namespace

void SectorFadeStep() {
  const int16_t c = SectorFade;
  int16_t tint = 0;
  if (c <= 9) tint = static_cast<int16_t>(-10 * c);
  else if (c <= 19) tint = -100;
  else if (c <= 29) tint = static_cast<int16_t>(10 * c - 300);
  SetGammaTint(tint, tint, tint, 0, 0);
  if (c == 10 && NextSector != -1) SwitchSector();
  if (c >= 11) {
    PartyOntoPlayer();
    NpcActive.fill(0);
  }
  SectorFade = static_cast<int16_t>(c + 1 > 30 ? 0 : c + 1);
}

bool SectorChangeAllowed() {
  if (NextSector != 5) {
    if (!ReadSectorMap(NextSector)) return false;
  }
  return ReadAdditions() != nullptr;
}

namespace {

// The area id of the exit building where the new sector places the player, or 0 when the map
// has none there. A building of the map owns the centre cell of its rectangle.
int16_t ExitBuildingOf(int16_t entry) {
  auto isBuilding = [](int16_t id) {
    if (id < 2 || id >= kMaxBuildings) return false;
    const CellRect& r = BuildingRect[AreaId(id)];
    const int32_t cx = r.left + plat::IDiv(r.right - r.left, 2);
    const int32_t cy = r.top + plat::IDiv(r.bottom - r.top, 2);
    return cx >= 0 && cx < kMapSize && cy >= 0 && cy < kMapSize && CellBuilding(cx, cy) == id;
  };
  int16_t b = entry >= 0 && entry <= 4 ? ExitBuildings[entry] : -1;
  if (!isBuilding(b)) b = 3;
  return isBuilding(b) ? b : 0;
}

}  // namespace

void SwitchSector() {
  // The new sector's files are read and checked before anything is saved: a refused file leaves
  // the player where he is with his account unchanged, and the fade runs out.
  if (!SectorChangeAllowed()) return;
  const int16_t oldSector = CurrentSector;
  const int16_t keptMission = MissionRunning;
  const auto keptInventory = Inventory;
  const int16_t keptArmor = ArmorHits;
  const auto keptPartyHealth = PartyHealth;
  const auto keptPartyAmmo = PartyAmmo;
  const int16_t keptWeapon = PlayerWeapon;
  const int16_t keptHealth = PlayerHealth;
  PlayerHealthKept = PlayerHealth;
  CurrentSector = NextSector;
  SavedWeaponsOwned = WeaponsOwned;
  SavedAmmo = Ammo;
  SavedSkills = SkillsLearned;
  SaveAccount();
  SaveParty();
  CurrentSector = NextSector;
  if (!LoadParty()) {
    CurrentSector = oldSector;
    SaveAccount();
    return;
  }
  int16_t b = ExitBuildingOf(NextSectorEntry);
  if (b != 0) {
    const CellRect& r = BuildingRect[AreaId(b)];
    ResumeX = plat::S16((r.left + plat::IDiv(r.right - r.left, 2)) * 64 + 32);
    ResumeY = plat::S16((r.top + plat::IDiv(r.bottom - r.top, 2)) * 64 + 32);
  } else {
    ResumeX = 8192;
    ResumeY = 8192;
  }
  PlacePlayer(ResumeX, ResumeY, 0);
  SaveAccount();
  MissionRunning = keptMission;
  if (MissionRunning == plat::kTrue) {
    if (Objective - 1000 == NextSector) {
      CurrentStage = static_cast<int16_t>(CurrentStage + 1);
      AdvanceMissionStage(CurrentStage, 0);
    } else {
      MissionRunning = 0;
    }
  }
  EnterArea(-1, 0);
  if (NextSector == 5) {
    NextSector = 1;
    CurrentSector = 5;
  } else {
    CurrentSector = NextSector;
  }
  EquipWeapon(keptWeapon, 0, 0);
  Inventory = keptInventory;
  MapStyle = NextSector;
  ArmorHits = keptArmor;
  PlayerHealth = keptHealth;
  PlayerHealthKept = keptHealth;
  PartyHealth = keptPartyHealth;
  PartyAmmo = keptPartyAmmo;
}

void RunGameFrame() {
  GameFrames = plat::S32(static_cast<int64_t>(GameFrames) + 1);
  LatchLoopFlags();
  if (SkipDrawing != plat::kTrue) plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  ChainsawRunning = 0;
  ChainsawIdle = 0;
  UpdateWorld();
  UpdateNpcs();
  UpdateEffects();
  DrawWorldFrame();
  if (EpisodeEndTimer > 0) RunEpisodeEnding();
  if (ArcadeMode == plat::kTrue || Hosting == plat::kTrue || Joined == plat::kTrue) SectorFade = 0;
  if (SectorFade > 0) SectorFadeStep();
  if (ScriptRunning == plat::kTrue) {
    RunScriptStep();
  } else if (ReturnToHouseMenu == plat::kTrue) {
    ReturnToHouseMenuTimer = static_cast<int16_t>(ReturnToHouseMenuTimer - 1);
    if (ReturnToHouseMenuTimer <= 0) {
      ReturnToHouseMenu = 0;
      HouseMenuOpen = plat::kTrue;
    }
  }
  PartySpeechBubbles();
  UpdateLoopSounds();
  if (GpsTimer > 0 || NetGame == plat::kTrue) {
    DrawGpsRadar();
    if (GpsTimer > 0) GpsTimer = static_cast<int16_t>(GpsTimer - 1);
  }
  if (HouseMenuOpen == plat::kTrue) RunHouseMenu();
  if (ArcadeMode == plat::kTrue) UpdateArcadeRound();
  if (ScreenFade > 0) HandlePlayerDeath();
  NetworkOverlay();
}

void ResetFrameLoopFlags() {
  g_prevChainRunning = 0;
  g_prevChainIdle = 0;
}

void LatchLoopFlags() {
  g_prevChainRunning = ChainsawRunning;
  g_prevChainIdle = ChainsawIdle;
}

void UpdateLoopSounds() {
  if (OpenWorld == plat::kTrue && PlayerRiding == plat::kTrue) BikeLoop();
  else ChainsawLoops();
}
