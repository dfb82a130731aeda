// State owned by the shell: the frame loop's flags, input, the loaded sheets, the sound bank,
// the console lines, the gamma ramps and the shared drawing scratch. Every subsystem reads and
// writes these directly.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/rt.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "platform/surface.h"

// ---- Frame loop ---------------------------------------------------------------------------

constexpr int16_t ScreenModeGame = 0;
constexpr int16_t ScreenModeTerminal = 1;
constexpr int16_t ScreenModeIntro = 3;
constexpr int16_t ScreenModeCredits = 4;

// What a frame shows: 0 game (or a terminal mini-game), 1 terminal, 3 intro, 4 credits.
inline int16_t ScreenMode = 0;
// Set once the first loading and the terminal's start are done; frames do nothing before.
inline int16_t GraphicsReady = 0;
inline int16_t MainLoopRunning = 0;
// The frame's own record that it had to wait for the display (window minimised).
inline int16_t DisplayLost = 0;
// -1 while a catch-up frame runs: every drawing primitive returns at once.
inline int16_t SkipDrawing = 0;
// The display has a gamma ramp (ours always has: it is applied when presenting).
inline int16_t GammaSupported = 0;

// ---- Party identities (one text per party slot) ------------------------------------------

inline std::array<std::string, 4> PartyFirstName;
inline std::array<std::string, 4> PartyJob;
inline std::array<std::string, 4> PartyHomeTown;

// ---- Input --------------------------------------------------------------------------------

// The seven configurable keys (virtual-key codes, stored with the account).
inline int16_t KeyForward = 38;
inline int16_t KeyBackward = 40;
inline int16_t KeyTurnLeft = 37;
inline int16_t KeyTurnRight = 39;
inline int16_t KeyAttack = 17;
inline int16_t KeyMenu = 32;
inline int16_t KeyQuickSpecial = 90;

// -1 while the configured key is down.
inline int16_t ForwardHeld = 0;
inline int16_t BackwardHeld = 0;
inline int16_t TurnLeftHeld = 0;
inline int16_t TurnRightHeld = 0;
inline int16_t AttackHeld = 0;
inline int16_t MenuHeld = 0;
inline int16_t QuickSpecialHeld = 0;

inline int16_t ShiftHeld = 0;
// Double tap of the backward key: 5 after a press, 105 after a quick release; the game frame
// counts it down (and drops it to 0 at 100).
inline int16_t BackTapTimer = 0;
inline int16_t& AboutFaceTimer = BackTapTimer;
// The key pressed while the HUD ring slides in: 1 left, 2 right, 3 attack, 4 forward, 5 back.
inline int16_t HudRingChoice = 0;
inline int16_t& RingInput = HudRingChoice;
// -1 while the chat line of a network game is being typed.
inline int16_t ChatOpen = 0;
inline int16_t& ChatInputOpen = ChatOpen;
// The line typed at the terminal or in the chat.
inline std::string InputLine;
// 0, or the step 1..7 of the key redefinition.
inline int16_t KeyCaptureStep = 0;
inline int16_t MouseX = 0;
inline int16_t MouseY = 0;
inline int16_t MouseHeld = 0;
// -1 once a mouse button went down; whoever waits for a click clears it first. A press and its
// release can arrive in one batch of events, which MouseHeld alone would miss.
inline int16_t MousePressed = 0;
// -1 while a game is suspended behind the terminal.
inline int16_t GamePaused = 0;
inline int16_t& SessionPaused = GamePaused;
inline int16_t& SessionResumable = GamePaused;
// 0 relative, 1 absolute, 2 absolute with mouse aim.
inline int16_t ControlStyle = 0;

// ---- Sheets -------------------------------------------------------------------------------

using Sheet = std::unique_ptr<plat::Surface>;

// The one surface description every loader fills before a creation.
constexpr uint32_t kSdCaps = 1, kSdHeight = 2, kSdWidth = 4, kSdSrcColorKey = 0x10000;
constexpr uint32_t kCapsOffscreenPlain = 0x40, kCapsTexture = 0x1000, kCaps2TextureManage = 0x10;
struct SurfaceDesc {
  uint32_t flags = 0;
  int32_t height = 0, width = 0;
  uint32_t caps = 0, caps2 = 0;
};
inline SurfaceDesc SheetDesc;

// Fixed sheets, loaded by LoadGraphics.
inline Sheet BackSheet;
inline Sheet TextSheet;
inline Sheet FxSheet;
inline Sheet SpriteSheet;
inline Sheet MiscSheet;
inline Sheet ChopperSheet;
inline Sheet DeliverySheet;
// The delivery vehicle not shown now; a delivery that changes vehicles swaps the two, so the
// game never reads the disk for it mid-game.
inline Sheet DeliverySheetOther;
inline Sheet MapSheet;
inline Sheet PickupSheet;
inline Sheet BikeSheet;
inline Sheet CarlSheet;
inline Sheet CBodySheet;
inline std::array<Sheet, 2> DogSheets;
inline std::array<Sheet, 4> ZombieLegsSheets;
inline std::array<Sheet, 7> ZombieTorsoSheets;
inline std::array<Sheet, 2> ZombieHeadSheets;
inline std::array<Sheet, 5> GunSheets;
inline std::array<Sheet, 3> HeadSheets;
inline Sheet BansheeSheet;
// 0 the truck, 1 the second delivery vehicle.
inline int16_t DeliverySheetKind = 0;

// The scene set of the current map style.
inline std::array<Sheet, 10> ScenePlain;
inline std::array<Sheet, 10> SceneTexture;
inline Sheet DoorSheet;
inline std::array<Sheet, 5> FloorSheets;
inline std::array<Sheet, 6> WallSheets;

// Pages loaded on first use.
inline Sheet BossLegsSheet;
inline Sheet BossTorsoSheet;
inline int16_t BossSheetsLoaded = 0;
constexpr int kLegsPages = 9, kTorsoPages = 28, kAccessoryPages = 11;
inline std::array<Sheet, kLegsPages> LegsSheet;
inline std::array<Sheet, kTorsoPages> TorsoSheet;
inline std::array<Sheet, kAccessoryPages> AccessorySheet;
inline auto& LegsSheets = LegsSheet;
inline auto& TorsoSheets = TorsoSheet;
inline auto& AccessorySheets = AccessorySheet;
inline std::array<int16_t, kLegsPages> LegsSheetLoaded{};
inline std::array<int16_t, kTorsoPages> TorsoSheetLoaded{};
inline std::array<int16_t, kAccessoryPages> AccessorySheetLoaded{};

// ---- Sound bank ---------------------------------------------------------------------------

constexpr int16_t SoundStatic = -1;
constexpr int16_t SoundStep = 0;
constexpr int16_t SoundUzi = 1;
constexpr int16_t SoundHandCannon = 2;
constexpr int16_t SoundFlare = 3;
constexpr int16_t SoundRevolver = 4;
constexpr int16_t SoundMp5 = 5;
constexpr int16_t SoundZombieVoice = 6;  // 6..13
constexpr int16_t SoundDog = 14;         // 14, 15
constexpr int16_t SoundZombieDie3 = 16;
constexpr int16_t SoundBite1 = 17;
constexpr int16_t SoundBite2 = 18;
constexpr int16_t SoundSprite = 19;      // 19..21
constexpr int16_t SoundCasing = 22;
constexpr int16_t SoundShell = 23;
constexpr int16_t SoundSwatVoice = 24;   // 24..27
constexpr int16_t SoundParaFire = 28;
constexpr int16_t SoundShotgun = 29;
constexpr int16_t SoundFire = 30;
constexpr int16_t SoundZombieDie = 31;
constexpr int16_t SoundBodyHit = 32;
constexpr int16_t SoundInventory = 33;
constexpr int16_t SoundChoose = 34;
constexpr int16_t SoundRicochet = 35;
constexpr int16_t SoundGlass = 36;
constexpr int16_t SoundExplode = 37;
constexpr int16_t SoundChopper = 38;
constexpr int16_t SoundRain = 39;
constexpr int16_t SoundStab = 40;
constexpr int16_t SoundGhost = 41;
constexpr int16_t SoundBanshee = 42;
constexpr int16_t SoundSwing = 43;
constexpr int16_t SoundHit = 44;         // 44..46
constexpr int16_t SoundSnap = 47;
constexpr int16_t SoundDie = 48;         // 48..51
constexpr int16_t SoundChainIdle = 52;
constexpr int16_t SoundChainRun = 53;
constexpr int16_t SoundRifle = 54;
constexpr int16_t SoundCross = 55;
constexpr int16_t SoundEnter = 56;
constexpr int16_t SoundHiss = 57;
constexpr int16_t SoundBoot = 58;
constexpr int16_t SoundType = 59;
constexpr int16_t SoundInfect = 60;      // 60..62
constexpr int16_t SoundNews = 63;        // 63, 64
constexpr int16_t SoundFdie = 65;        // 65, 66
constexpr int16_t SoundFciv = 67;
constexpr int16_t SoundRail = 68;
constexpr int16_t SoundSilen = 69;
constexpr int16_t SoundZombies = 70;     // 70, 71
constexpr int16_t SoundTec9Fire = 72;
constexpr int16_t SoundPhone = 73;
constexpr int16_t SoundZombieDie2 = 74;
constexpr int16_t SoundSiren = 75;       // 75, 76
constexpr int16_t SoundTruck = 77;
constexpr int16_t SoundIdie = 78;        // 78..82
constexpr int16_t SoundCreditsMusic = 99;
constexpr int kSoundSlots = 83;

// Slot per sound id 0..82: the buffer (0 = none) and its age (0 = not loaded, else 1 at its
// load and one more at every later load of any sound).
inline std::array<plat::SoundRef, kSoundSlots> SoundBuffer{};
inline std::array<int16_t, kSoundSlots> SoundLoaded{};
// The static of the start-up splash and the credits music have buffers of their own, so that
// neither replaces a bank sound.
inline plat::SoundRef StaticSoundBuffer = 0;
inline plat::SoundRef CreditsMusicBuffer = 0;
// The nine layers of the adaptive music (beat1..beat9).
inline std::array<plat::SoundRef, 9> MusicLoops{};

// ---- Console ------------------------------------------------------------------------------

constexpr int kConsoleLines = 33;
// Newest first.
inline std::array<std::string, kConsoleLines> ConsoleLines;
inline int16_t ConsoleLineTimer = 0;

// ---- Gamma --------------------------------------------------------------------------------

// The display's ramp as read at start-up (the base of every tint) and the working ramp.
inline plat::GammaRamp GammaOriginal = plat::IdentityRamp();
inline plat::GammaRamp GammaRamp = plat::IdentityRamp();

// ---- Drawing scratch ----------------------------------------------------------------------

// The one four-vertex quad every textured draw fills.
inline std::array<plat::TLVertex, 4> QuadVertices{};
// The one shared source rectangle (right and bottom exclusive), filled right before a blit or
// quad call; drawing routines overwrite it.
inline plat::Rect SrcRect;
inline int32_t& SrcLeft = SrcRect.left;
inline int32_t& SrcTop = SrcRect.top;
inline int32_t& SrcRight = SrcRect.right;
inline int32_t& SrcBottom = SrcRect.bottom;
