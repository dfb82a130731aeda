// A party on an open street (or a small walled fixture) for the party's tests: members made to
// measure, NPCs placed by hand, and a frame that counts the talk timer down as the game frame does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actors.h"
#include "fixture.h"
#include "platform/sound.h"
#include "play/party.h"
#include "shell/shell.h"

namespace partytest {

inline void ClearNpcs() {
  for (auto* f : {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind, &NpcState, &NpcStateTimer,
                  &NpcTarget, &NpcMode, &NpcBurn, &NpcInfection, &NpcWeapon, &NpcLegsLook, &NpcTorsoLook,
                  &NpcHeadLook})
    f->fill(0);
  for (auto& a : NpcAccessory) a = {0, 0, 0, 0};
  SpawnQuota = SpawnQuotaTable{};
}

inline void ClearParty() {
  for (auto* f : {&PartyPresent, &PartyX, &PartyY, &PartyAngle, &PartyState, &PartyStateTimer, &PartyHealth,
                  &PartyAmmo, &PartyInfection, &PartyCombat, &PartyTarget, &PartyReaction, &PartyReactionTimer,
                  &PartyCourage, &PartyTopic, &PartyAddressee, &PartyChatInterval, &PartyChatTimer,
                  &PartyAttackPose, &PartyAttackTimer, &PartyLegsLook, &PartyTorsoLook, &PartyHeadLook})
    f->fill(0);
  for (auto& row : PartyAffinity) row.fill(0);
  for (auto& row : PartyAcquaintance) row.fill(2);
  for (auto& a : PartyAccessory) a = {0, 0, 0, 0};
  for (auto& s : PartySpeech) s.clear();
  for (size_t m = 0; m < kPartySlots; ++m) {
    PartyFirstName[m] = "Member" + std::to_string(m);
    PartyJob[m] = "cook";
    PartyHomeTown[m] = "Troy";
  }
  PartyShots.fill(0);
  PartyTalkTimer = 0;
  TalkSpeaker = TalkTopic = 0;
  TalkListener = -1;
}

// The player standing at (4128, 4128) on an open street of the persistent world.
inline void OpenStreet() {
  playtest::CleanPlayer();
  OpenWorld = plat::kTrue;
  ClearNpcs();
  ClearParty();
  for (int i = 0; i < kTrailPoints; ++i) TrailX[i] = TrailY[i] = -1;
  FormationX.fill(0);
  FormationY.fill(0);
  UserName = "Nell";
  Progress[1] = kTutorialLines;
  QuietMode = 0;
  SwatStanding = RebelStanding = 5;
  JobActive = JobIsEscort = 0;
  StageCount = CurrentStage = 0;
  SuppliedMission = ScientistMission = 0;
  EpisodeEndTimer = 0;
  Speaker = 0;
}

// A member who follows quietly: full health, no small talk due, introduced to everyone.
inline void Member(size_t m, int16_t x, int16_t y, int16_t weapon = WeaponHandgun) {
  PartyPresent[m] = plat::kTrue;
  PartyX[m] = x;
  PartyY[m] = y;
  PartyHealth[m] = 99;
  PartyAmmo[m] = 500;
  PartyCourage[m] = 40;
  PartyChatInterval[m] = 1000;
  PartyChatTimer[m] = 30000;
  PartyAddressee[m] = -1;
  EquipWeapon(weapon, static_cast<int16_t>(m + 1), 0);
  // Where he would walk to while the player stands: his own spot.
  FormationX[m] = x;
  FormationY[m] = y;
}

// A zombie (or another kind) standing in slot n, hard to kill.
inline void Npc(size_t n, int16_t x, int16_t y, int16_t kind = KindZombie) {
  NpcActive[n] = plat::kTrue;
  NpcX[n] = x;
  NpcY[n] = y;
  NpcKind[n] = kind;
  NpcHealth[n] = 30000;
  NpcState[n] = StateIdle;
  NpcWeapon[n] = -1;
}

// One game frame of the party: its update, then the talk timer as the frame counts it down.
inline void Frame() {
  UpdatePartyMember();
  if (OpenWorld == plat::kTrue && CityMapOpen == 0 && PartyTalkTimer > 0) --PartyTalkTimer;
}

// A wall on the east edges of cells x, rows y0..y1 (both layers' street one).
inline void WallEast(int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) WallX(x, y, 0) = 0;
}
inline void WallSouth(int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x) WallY(x, y, 0) = 0;
}

inline void FakeSound(int id) {
  static const std::vector<int16_t> pcm(2 * 44100, 0);
  SoundOn = plat::kTrue;
  ScreenMode = 0;
  if (SoundBuffer[id] == 0) SoundBuffer[id] = plat::CreateSoundFromPcm(pcm.data(), 44100, 22050);
  plat::SoundStop(SoundBuffer[id]);
  SoundLoaded[id] = 1;
}
inline bool Playing(int id) {
  return SoundBuffer[id] != 0 && plat::SoundStatus(SoundBuffer[id]) != plat::kStatusStopped;
}

inline int CountEffects(int16_t kind) {
  int n = 0;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[static_cast<size_t>(i)] > 0 && EffectKind[static_cast<size_t>(i)] == kind) ++n;
  return n;
}

}  // namespace partytest
