// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The account's next mission of the standard list.
inline int16_t ListMissionIndex = 0;

// ---- Read by the shell (declared here by the shell; the terminal's rules set them) ---------
// A terminal mini-game runs in ScreenMode 0, and which one.
inline int16_t MiniGameActive = 0;
inline int16_t GemGameSelected = 0;
inline int16_t AppearanceEditorOpen = 0;
// -1 while the start-up splash plays: it reads no keys.
inline int16_t SplashRunning = 0;
// Number of the terminal menu line under the mouse, 0 when none.
inline int16_t HoverMenuLine = 0;
// The logged-on account's name, "" when nobody is logged on.
inline std::string UserName;
// The "Sound" option.
inline int16_t SoundOn = 0;
// The "Noise" option: the adaptive music plays only while it is on.
inline int16_t NoiseOn = 0;
// The cheat view.
inline int16_t MatrixMode = 0;

// ---- Terminal screen ----------------------------------------------------------------------

// Frame counter of the terminal screen: blink phase of the cursor and the tremble of menu
// entries, and the gate of the ghost flicker. Menu 0 sets it back to 0.
inline int16_t TerminalBlink = 0;

// ---- Menus and the input state ------------------------------------------------------------

// The terminal's menu numbers, which are also the values of MenuState.
constexpr int16_t MenuMain = 0;
constexpr int16_t MenuLoginList = 1;
constexpr int16_t MenuMainLoggedOn = 2;
constexpr int16_t MenuNewUser = 3;
constexpr int16_t MenuDeleteList = 4;
constexpr int16_t MenuSettings = 5;
constexpr int16_t MenuAppearance = 6;
constexpr int16_t MenuSessionList = 7;
constexpr int16_t MenuHack = 8;
constexpr int16_t MenuHostSession = 9;
constexpr int16_t MenuJoinSession = 10;
constexpr int16_t MenuHostLobby = 11;
constexpr int16_t MenuClientLobby = 12;
constexpr int16_t MenuChooseClass = 13;
constexpr int16_t MenuSubmitScore = 14;
constexpr int16_t MenuArcade = 15;
constexpr int16_t MenuGraphics = 17;
constexpr int16_t MenuSound = 16;
constexpr int16_t MenuGameplay = 18;
constexpr int16_t MenuGender = 19;
constexpr int16_t MenuSkin = 20;
constexpr int16_t MenuOccupation = 21;
constexpr int16_t MenuAlliance = 22;
constexpr int16_t MenuVklGames = 23;
constexpr int16_t MenuEpisode = 24;
constexpr int16_t MenuDifficulty = 25;

// Which answer the terminal expects: one of the menu numbers above (or of the session menus).
inline int16_t MenuState = 0;
// -1 while an account is logged on.
inline int16_t LoggedOn = 0;
// The free account slot (0..9) that the new-user menu found.
inline int16_t NewAccountSlot = 0;
// The name typed for a new account, or the second word of a log-on by name.
inline std::string EnteredUserName;
// The names that the vkl list menu numbers, element 0 first.
inline std::vector<std::string> NameList;

// ---- Network menus ------------------------------------------------------------------------
// The class chosen in the class menu: 0 Tech, 1 Doctor, 2 Bartender.
inline int16_t NetClass = 0;
// What the lobby shows between the brackets of its class line; empty until a class is chosen.
inline std::string NetClassLabel;

// ---- Program unlocks ----------------------------------------------------------------------

constexpr int kPrograms = 8;
// -1 for each terminal program the arcade scores have unlocked (read from the saves folder
// before every use).
inline std::array<int16_t, kPrograms> ProgramUnlocked{};

// ---- Text adventures ----------------------------------------------------------------------

// The markup of the running adventure, every "]" already turned into ",".
inline std::string VklText;
// The page shown.
inline std::string VklPage;
// Key and target of the current page's options, in order (option 1 is element 0).
inline std::vector<std::string> VklOptionKeys;
inline std::vector<std::string> VklOptionTargets;
// -1 while an adventure runs: every typed line goes to it.
inline int16_t VklGameRunning = 0;

// ---- The logged-on account ----------------------------------------------------------------

// Slot 0..9 of the logged-on account; it names every save file.
inline int16_t AccountSlot = 0;
// The look chosen at character creation: four head accessories, the head (skin), the torso
// (body) and the legs (occupation).
inline std::array<int16_t, 4> AppearanceParts{};
inline int16_t AppearanceSkin = 0;
inline int16_t AppearanceBody = 0;
inline int16_t AppearanceOccupation = 0;
// The account's progress words; word 2 is 0 until the intro has played.
inline std::array<int16_t, 4> Progress{};
// The stored copies of the loadout.
inline std::array<int16_t, 16> SavedWeaponsOwned{};
inline std::array<int16_t, 20> SavedAmmo{};
inline std::array<int16_t, 32> SavedSkills{};

// ---- Appearance editor ---------------------------------------------------------------------
// The look part that the arrow keys change: 0..3 the head accessories, 4 the head, 5 the torso,
// 6 the legs. Kept between openings.
inline int16_t AppearanceArea = 0;

// ---- Rock-shooting game ----------------------------------------------------------------------
// The ship in field units (1280 x 960), its velocity and heading (90 up), lives, the frames of
// protection after a start or a hit, and the score.
inline float MiniGameX = 0, MiniGameY = 0;
inline float ShipVX = 0, ShipVY = 0;
inline int16_t ShipAngle = 0;
inline int16_t ShipLives = 0;
inline int16_t ShipSafeTimer = 0;
// 32-bit: at 16 bits a good player's score overflows in the fourth wave.
inline int32_t RockGameScore = 0;
// The rocks: size (0 an empty slot, else 1..4), position and velocity in field units.
constexpr int kRockSlots = 32;
inline std::array<int16_t, kRockSlots> RockSize{};
inline std::array<int16_t, kRockSlots> RockX{}, RockY{}, RockVX{}, RockVY{};
// The explosions: frames x 2 left (20 at the start); slot j is rock j's, slot 0 also the ship's.
inline std::array<int16_t, kRockSlots> BlastTime{}, BlastX{}, BlastY{};
// The bullets: position, velocity, frames left (0 a free slot).
constexpr int kBulletSlots = 8;
inline std::array<int16_t, kBulletSlots> BulletX{}, BulletY{}, BulletVX{}, BulletVY{}, BulletLife{};

// Whether a game was paused when a mini-game started: leaving the mini-game puts that back, so
// the paused game stays resumable.
inline int16_t MiniGamePausedGame = 0;

// ---- Gem game ------------------------------------------------------------------------------
// The well, cell (column c, row r) = c + 10 r: columns 1..7 and rows 0..23 are played, the rest
// stay empty as borders. Gem kind + 1, 0 empty.
constexpr int kGemCells = 501;
inline std::array<int16_t, kGemCells> GemBoard{};
// Pixels above its cell a gem is drawn while it slides into place.
inline std::array<int16_t, kGemCells> GemFall{};
// The flash of a cleared gem: (kind + 1) x 20, counting down.
inline std::array<int16_t, kGemCells> GemFlash{};
// 0..2 the falling column from the bottom, 3..5 the next one, 6 the special kind (0 at program
// start and kept between games).
inline std::array<int16_t, 7> GemPiece{};
inline int16_t GemPrevSpecial = 0;
// The program's millisecond tick at which the column next falls a row (compared modulo 2^32,
// so midnight and a long-running program change nothing).
inline uint32_t GemDropTime = 0;
// The gem game's own score: a game paused under it keeps its Score.
inline int32_t GemScore = 0;
