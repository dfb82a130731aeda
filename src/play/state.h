// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
// The firing cycle: the pose of the weapon in use while a cycle runs (0 none), and its frame
// (the shot leaves at 1).
inline int16_t AttackPose = 0;
inline int16_t& PlayerAttackPose = AttackPose;
inline int16_t AttackTimer = 0;
inline int16_t& PlayerAttackTimer = AttackTimer;
inline int16_t& PlayerAttackFrame = AttackTimer;
// The weapon in hand (99 the placeable object of a mission).
inline int16_t PlayerWeapon = 0;
// The helicopter of the episode ending: the moving point that the camera follows.
inline int16_t ChopperX = 0;
inline int16_t ChopperY = 0;
inline int16_t& EndingFocusX = ChopperX;
inline int16_t& EndingFocusY = ChopperY;
// The eight placed C4 charges: -1 placed, and their cells.
inline std::array<int16_t, 8> C4Placed{};
inline std::array<int16_t, 8> C4TileX{};
inline std::array<int16_t, 8> C4TileY{};
// -1 when the last threat test found a charge on every side of the house's building.
inline int16_t C4Threat = 0;
// -1 while an interrogation runs.
inline int16_t InterrogationActive = 0;
// The HUD ring shown (-1 the inventory ring, 0, 1).
inline int16_t RingMode = 0;
inline int16_t& HudRing = RingMode;
inline int16_t PlayerRiding = 0;
// 0 while the HUD panel is closed, 1..29 while it is up (1..9 opening, 10..20 open, 21..29
// closing).
inline int16_t HudSlide = 0;
// +1 per drawn HUD frame, 0..19: the health ring's running light and the infection flash.
inline int16_t HudBlink = 0;
// The inventory arc's horizontal scroll in pixels.
inline int16_t InventoryScroll = 0;
// The weapon ring's gear codes in ring order; the lone -1 until the rings are first built (the
// panel draws nothing before that).
inline std::vector<int16_t> WeaponRing{-1};
// The learned skills in skill order; the lone -1 when none is learned (or before the first build).
inline std::vector<int16_t> SkillRing{-1};
// The highlighted entries of the two rings (indexes; kept between openings, clamped before use).
inline int16_t WeaponRingCursor = 0;
inline int16_t SkillCursor = 0;
// The weapon ring's turn in degrees 0..360, the skill drum's scroll in pixels, and the y of the
// row markers (0 before the first use).
inline int16_t RingAngle = 0;
inline int16_t SkillScroll = 0;
inline int16_t RowMarkerY = 0;
// The skill the drum shows selected; the quick-special key repeats it.
inline int16_t SelectedSkill = 0;
// 0 when no sector change runs; 1..30 while one fades (one step per frame).
inline int16_t SectorFade = 0;
// The sector to enter (0..2 stored sectors, 5 the key sector; -1 fades without a switch) and
// the index 0..4 of the exit building of the new sector where the player is placed.
inline int16_t NextSector = 0;
inline int16_t NextSectorEntry = 0;

// ---- Account values shown by the terminal ------------------------------------------------
// The story episode 0..2.
inline int16_t Episode = 0;
// -1 for an account whose death is final.
inline int16_t Hardcore = 0;

// ---- Adaptive music ----------------------------------------------------------------------
// The current and the wanted level 0..100 of each of the nine music loops.
inline std::array<int16_t, 9> MusicLevel{};
inline std::array<int16_t, 9> MusicTarget{};
// Calls of the music mixer until it next rates the danger (0 at start: the first call rates),
// and the last danger score it found.
inline int16_t MusicRateCountdown = 0;
inline int16_t MusicDanger = 0;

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
inline int16_t& MissionScientists = ScientistMission;
inline int16_t& ScientistsMission = ScientistMission;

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

// ---- Position and motion ------------------------------------------------------------------
// Velocity in pixels per frame while riding; 0 otherwise.
inline float PlayerVelX = 0;
inline float PlayerVelY = 0;
// The area id of the player's cell, written with CurrentArea; the view rules read it.
inline int16_t PlayerArea = 0;
// 0..500: frames of uninterrupted walking; RunBoost \ 150 pixels are added to the step.
inline int16_t RunBoost = 0;

// ---- Health and life ----------------------------------------------------------------------
// Hits the armour still absorbs; 0 no armour.
inline int16_t ArmorHits = 0;

// ---- Pose and firing cycle ----------------------------------------------------------------
// Network client: shots fired since the last player-state message, 0..20.
inline int16_t PendingShots = 0;

// ---- Weapon in hand (written only by EquipWeapon) -----------------------------------------
inline int16_t PlayerGunPose = 0;
inline int16_t PlayerFireSound = 0;
inline int16_t PlayerFireDelay = 0;
inline int16_t PlayerGunRange = 0;
inline int16_t PlayerGunDamage = 0;
inline int16_t PlayerGunHitStun = 0;
inline int16_t PlayerGunProjectile = 0;
inline int16_t PlayerGunProjectileSpeed = 0;
inline int16_t PlayerGunHitsAll = 0;
inline int16_t PlayerGunIgnites = 0;
// The last weapon below 20 put into the player's hands; a throw gives it back.
inline int16_t LastHeldWeapon = 0;

// ---- Timers (frames; 0 off) ---------------------------------------------------------------
inline int16_t LaserSightTimer = 0;
inline int16_t SpeedTimer = 0;
inline int16_t CigaretteTimer = 0;
inline int16_t MirrorTimer = 0;
// Scene style + 1 that the Red Mirror's end queues again.
inline int16_t MirrorReturnScene = 0;

// ---- Arcade rounds and power-ups ----------------------------------------------------------
// The frames into the arcade round.
inline int16_t RoundTimer = 0;
// The power-up picked up and held for the Menu key.
inline int16_t PendingPowerUp = 0;
// Frames toward the next arcade pickup drop; kept from one arcade game to the next.
inline int16_t PickupTimer = 0;

// ---- Interrogation of a held leader -------------------------------------------------------
inline int16_t LeaderTaped = 0;

// ---- Screen fade, death and the episode ending --------------------------------------------
// 0 no death fade; 3 when it starts, +3 per frame.
inline int16_t DeathFadeTimer = 0;
// Frames until a respawned network player re-enters (the network tick counts it down).
inline int16_t RespawnTimer = 0;
// The helicopter's hover phase 0..359.
inline int16_t ChopperBob = 0;
// -1 from an episode's end step until the next story start: a resume then loads the new
// episode's files instead of going on with the ended game.
inline int16_t EpisodeEnded = 0;

// ---- The game frame -----------------------------------------------------------------------
// Raised by the actor drawer while this frame is drawn: a chainsaw cutting (at the sound
// source ChainsawSoundX/Y) or the player holding one idle.
inline int16_t ChainsawRunning = 0;
inline int16_t ChainsawIdle = 0;
inline int16_t ChainsawSoundX = 0;
inline int16_t ChainsawSoundY = 0;
inline int16_t& ChainsawX = ChainsawSoundX;
inline int16_t& ChainsawY = ChainsawSoundY;
// RunGameFrame calls since the program started, catch-up frames included.
inline int32_t GameFrames = 0;

// ---- Party talk and the party's weapons ---------------------------------------------------
// Frames the party's current talk still shows.
inline int16_t PartyTalkTimer = 0;
// The running conversation: the slot that spoke last, the topic of that line and the slot it
// was said to (-1 the player), who answers next.
inline int16_t TalkSpeaker = 0;
inline int16_t TalkTopic = 0;
inline int16_t TalkListener = 0;
// FireWeapon calls of each member since the map was loaded.
inline std::array<int32_t, kPartySlots> PartyShots{};
// The statistics of the weapon each member holds (EquipWeapon writes them).
inline std::array<int16_t, kPartySlots> PartyGunPose{};
inline std::array<int16_t, kPartySlots> PartyFireSound{};
inline std::array<int16_t, kPartySlots> PartyFireDelay{};
inline std::array<int16_t, kPartySlots> PartyGunRange{};
inline std::array<int16_t, kPartySlots> PartyGunDamage{};
inline std::array<int16_t, kPartySlots> PartyGunHitStun{};
inline std::array<int16_t, kPartySlots> PartyGunProjectile{};
inline std::array<int16_t, kPartySlots> PartyGunProjectileSpeed{};
inline std::array<int16_t, kPartySlots> PartyGunHitsAll{};
inline std::array<int16_t, kPartySlots> PartyGunIgnites{};

// ---- Read by the effect update (declared here by it; the skills own it) ----------------------
// Frames until the placed C4 charges go off after the detonator, 0 none.
inline int16_t C4Countdown = 0;

// ---- Read and written by the actor drawing (declared here by the actors; the game frame's
// rules own them) ---------------------------------------------------------------------------
// Frames of the interrogation's shock being shown.
inline int16_t ShockActive = 0;
// A party member's attack counter is the one the drawer reads as its mode.
inline std::array<int16_t, kPartySlots>& PartyMode = PartyAttackTimer;
