// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// The player's position in world pixels.
inline int16_t PlayerX = 0;
inline int16_t PlayerY = 0;
// -1 while an arcade game runs.
inline int16_t ArcadeMode = 0;
// The arcade round number; every tenth round from 9 on is the King Of The Hill round.
inline int16_t Round = 0;

// ---- Read by the shell (declared here by the shell; the game frame's rules set them) -------
// Facing in degrees, clockwise on the screen.
inline int16_t PlayerAngle = 0;
inline int16_t PlayerHealth = 0;
inline int16_t PlayerHealthKept = 0;
// Above 2: dead, dying or busy.
inline int16_t PlayerPose = 0;
// The attack animation (the attack code's AttackPose and AttackTimer): its pose, 0 none, and
// its frame.
inline int16_t PlayerAttackPose = 0;
inline int16_t PlayerAttackFrame = 0;
// The weapon in hand (99 the placeable object of a mission).
inline int16_t PlayerWeapon = 0;
// The moving point of the episode ending that the camera follows (the helicopter's ChopperX/Y).
inline int16_t EndingFocusX = 0;
inline int16_t EndingFocusY = 0;
// The eight placed C4 charges: -1 placed, and their cells.
inline std::array<int16_t, 8> C4Placed{};
inline std::array<int16_t, 8> C4TileX{};
inline std::array<int16_t, 8> C4TileY{};
// -1 while an interrogation runs; frames the found-items window stays up.
inline int16_t InterrogationActive = 0;
inline int16_t FoundItemsTimer = 0;
// The HUD ring shown (-1 the inventory ring; the ring code's RingMode).
inline int16_t HudRing = 0;
inline int16_t PlayerRiding = 0;
// 0 while the HUD ring is hidden, 1..30 while it slides.
inline int16_t HudSlide = 0;
// Non-zero while a sector change fades the screen.
inline int16_t SectorFade = 0;

// ---- Account values shown by the terminal ------------------------------------------------
// The story episode 0..2.
inline int16_t Episode = 0;
// -1 for an account whose death is final.
inline int16_t Hardcore = 0;

// ---- Adaptive music ----------------------------------------------------------------------
// The current and the wanted level 0..100 of each of the nine music loops.
inline std::array<int16_t, 9> MusicLevel{};
inline std::array<int16_t, 9> MusicTarget{};

// ---- Player state kept with the account ---------------------------------------------------
// The player's last street position (pixels); kept while he is inside a building.
inline int16_t OutdoorX = 0;
inline int16_t OutdoorY = 0;
// Where the player was last placed (pixels).
inline int16_t StartX = 0;
inline int16_t StartY = 0;
// The persistent-world sector being played: 0..2 stored sectors, 5 the key sector.
inline int16_t CurrentSector = 0;
// Money (a new account starts with 100).
inline int32_t Cash = 0;
// Food and energy reserves (a new account starts with 3000 each).
inline int16_t Hunger = 0;
inline int16_t Fatigue = 0;
// 0 no mask, 1..4 the Demon, Ski, Hockey or Gas Mask.
inline int16_t WornMask = 0;
// The player's sprite looks and four head accessories (0 none).
inline int16_t PlayerLegsLook = 0;
inline int16_t PlayerTorsoLook = 0;
inline int16_t PlayerHeadLook = 0;
inline std::array<int16_t, 4> PlayerAccessory{};

// ---- Loadout ------------------------------------------------------------------------------
constexpr int kWeaponSlots = 16;
constexpr int kAmmoSlots = 20;
constexpr int kSkillSlots = 32;
// -1 for each owned weapon 0..15.
inline std::array<int16_t, kWeaponSlots> WeaponsOwned{};
// Rounds of weapons 0..14, medkits 15, the resources 16..19.
inline std::array<int16_t, kAmmoSlots> Ammo{};
// -1 for each learned skill 0..31.
inline std::array<int16_t, kSkillSlots> SkillsLearned{};

// ---- Party table: four member slots -------------------------------------------------------
constexpr int kPartySlots = 4;
inline std::array<int16_t, kPartySlots> PartyPresent{};
inline std::array<int16_t, kPartySlots> PartyX{};
inline std::array<int16_t, kPartySlots> PartyY{};
inline std::array<int16_t, kPartySlots> PartyLegsLook{};
inline std::array<int16_t, kPartySlots> PartyTorsoLook{};
inline std::array<int16_t, kPartySlots> PartyHeadLook{};
inline std::array<std::array<int16_t, 4>, kPartySlots> PartyAccessory{};
inline std::array<int16_t, kPartySlots> PartyHealth{};
// Ammunition reserve in frames of gunfire (the party file calls it the member's food).
inline std::array<int16_t, kPartySlots> PartyAmmo{};
inline std::array<int16_t, kPartySlots> PartyInfection{};
inline std::array<int16_t, kPartySlots> PartyWeapon{};
// Frames of hesitation before the member starts fighting.
inline std::array<int16_t, kPartySlots> PartyReaction{};
inline std::array<int16_t, kPartySlots> PartyCourage{};
// Base of the small-talk interval in frames.
inline std::array<int16_t, kPartySlots> PartyChatInterval{};
// Element [a][b]: how much member a likes member b.
inline std::array<std::array<int16_t, kPartySlots>, kPartySlots> PartyAffinity{};
// Element [a][b]: how far member a has introduced himself to member b (b = 4: the player).
inline std::array<std::array<int16_t, 5>, kPartySlots> PartyAcquaintance{};

// ---- Read and written by the NPC rules (declared here by the actors; the game frame's rules
// own them) ---------------------------------------------------------------------------------
// Frames in the current PlayerPose.
inline int16_t PlayerPoseTimer = 0;
// Points of the running game.
inline int32_t Score = 0;
// Cheat flag: while -1 no bite lands.
inline int16_t GodMode = 0;
// While non-zero a bite is thrown off.
inline int16_t AdrenalineTimer = 0;
// Frames of the episode sequence: 1..199 the opening phase after a placement, 0 idle; from
// 1512 on (the ending) no bite lands.
inline int16_t EpisodeEndTimer = 0;
// Frames of the HUD's flash: 59 heal, 29 hurt.
inline int16_t HealthFlash = 0;
// Frames of the red crystal item.
inline int16_t RedCrystalTimer = 0;
// Frames the GPS radar stays on.
inline int16_t GpsTimer = 0;
// The running power-up (1 Triple Points, 2 Double Damage, 5 Fire Wall, 6 Freeze Frame,
// 7 Energy Shield) and its frames left.
inline int16_t PowerUpKind = 0;
inline int16_t PowerUpTimer = 0;
// The slow world counter whose beats drive the street population.
inline int16_t WorldCounter = 0;
inline std::array<int16_t, kPartySlots> PartyAngle{};
// 3 = knocked down.
inline std::array<int16_t, kPartySlots> PartyState{};
inline std::array<int16_t, kPartySlots> PartyStateTimer{};
// The weapon's pose while an attack runs, else 0; the attack cycle's frame counter.
inline std::array<int16_t, kPartySlots> PartyAttackPose{};
inline std::array<int16_t, kPartySlots> PartyAttackTimer{};
// 0 follow the player, 1 fight PartyTarget, 2 hold back from it.
inline std::array<int16_t, kPartySlots> PartyCombat{};
// NPC slot of the enemy the member fights.
inline std::array<int16_t, kPartySlots> PartyTarget{};
// Countdown loaded from PartyReaction when a fight begins.
inline std::array<int16_t, kPartySlots> PartyReactionTimer{};
// Topic of the line being said (0 silent), whom it is said to (-1 the player), and the line.
inline std::array<int16_t, kPartySlots> PartyTopic{};
inline std::array<int16_t, kPartySlots> PartyAddressee{};
inline std::array<std::string, kPartySlots> PartySpeech;
// Frames to the member's next small talk.
inline std::array<int16_t, kPartySlots> PartyChatTimer{};

// Houses the player owns, the strongest one's strength and the party size they support, as the
// last survivor roll found them.
inline int16_t HousesOwnedCount = 0;
inline int16_t PartyWeaponLevel = 0;
inline float PartySizeRating = 0;
// -1 for each area id (0..514) whose building has produced its survivor.
constexpr int kSurvivorAreas = 515;
inline std::array<int16_t, kSurvivorAreas> SurvivorRolled{};
// -1 while a scientists mission runs: every new survivor is a scientist.
inline int16_t ScientistMission = 0;

// ---- Screen effects of the game frame --------------------------------------------------------
// 100 fades the game screen in over the next frames.
inline int16_t ScreenFade = 0;
// Frames of camera shake left.
inline int16_t ScreenShake = 0;

// ---- Cheats (set at the terminal, not saved) -------------------------------------------------
inline int16_t MolotovCheat = 0;
inline int16_t NoClip = 0;
inline int16_t FastRunning = 0;
inline int16_t UnlimitedResources = 0;
inline int16_t UnlimitedAmmo = 0;

// ---- Hardcore death ------------------------------------------------------------------------
// -1 after a hardcore death until the terminal's revive undoes it; the dead account's name and
// slot.
inline int16_t HardcoreDead = 0;
inline std::string HardcoreDeadName;
inline int16_t HardcoreDeadSlot = 0;
