/*
 * Moves the account and the party between their save files and the game's global variables.
 * Loading fills a plain record, checks its values and only then copies it into the globals; saving
 * builds the complete text in memory before the old file is replaced. Both files are bare
 * sequences of items without labels, so ReadAccount must keep the item order of AccountText, and
 * ReadPartyFile that of SaveParty. AccountSlot selects the files to load and must be set first.
 * LoadParty builds on CurrentSector, which LoadAccount sets, and on the player's position, where
 * it places the members.
 */
#include "terminal/accounts.h"

#include <algorithm>
#include <array>

#include "actors/actors.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/files.h"
#include "terminal/itemstream.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/state.h"

std::string PartyGamePath(int slot) { return "\\saves\\PARTY" + std::to_string(slot) + ".ONN"; }

namespace {

constexpr int kLastEpisode = 2;
constexpr int kLastKeyCode = 255;
constexpr int kLastWeapon = 22;
constexpr int kLastClock = 4999;
constexpr int kLastControlStyle = 2;
// The highest sector number an account may hold; LoadParty reads no sector map for it.
constexpr int kKeySector = 5;
// The last pixel of the map, where a resume point may lie.
constexpr int kLastMapPixel = kMapSize * 64 - 1;

// The party file keeps a member's names as one "first#job#town" item; any of them may be empty.
std::string NameField(const std::string& names, int n) {
  // n counts from 1. For "Ann#Clerk#Rome" and n = 2 the loop runs once and moves start to 4, just
  // past the first '#'; the next '#' is at 9, so the result is the 5 characters "Clerk". With too
  // few separators the result is empty.
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    start = names.find('#', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const size_t end = names.find('#', start);
  // The last field has no '#' after it, so it takes the rest of the string.
  return names.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The account file as read, before anything live changes.
struct AccountRecord {
  std::string userName;
  int16_t episode = 0, hardcore = 0;
  std::array<int16_t, 7> keys{};
  std::array<int16_t, 4> parts{};
  // These three are looks, whatever their names say: skin is the head, body the torso and
  // occupation the legs, as Commit copies them to the player.
  int16_t skin = 0, body = 0, occupation = 0;
  int16_t listMission = 0, outdoorX = 0, outdoorY = 0, health = 0, clock = 0, day = 0;
  std::array<int16_t, kHouses> houseControl{};
  // The standings at the moment of saving, which may be those of a worn mask. Commit does not use
  // them: it takes the live standings from entry 0 of the two arrays below.
  int16_t swat = 0, rebel = 0;
  std::array<int16_t, 5> maskSwat{}, maskRebel{};
  std::array<int16_t, kWeaponSlots> weapons{};
  std::array<int16_t, kAmmoSlots> ammo{};
  int32_t cash = 0;
  std::array<int16_t, kSkillSlots> skills{};
  int16_t noise = 0, sound = 0, controlStyle = 0;
  std::array<int16_t, 4> progress{};
  int16_t hunger = 0, fatigue = 0, sector = 0;
};

// The order here is the order of the key codes in the file. Commit writes through these pointers
// and WriteAccountFile reads through them, so a new order would swap the keys of existing
// accounts.
std::array<int16_t*, 7> KeyVariables() {
  return {&KeyForward, &KeyBackward, &KeyTurnLeft, &KeyTurnRight, &KeyAttack, &KeyMenu, &KeyQuickSpecial};
}

// `why` must come in empty, because the result is whether it still is at the end. On false the
// record may be partly filled and must not be committed.
bool ReadAccount(ItemReader& r, AccountRecord& a, std::string& why) {
  r.Str(a.userName), r.Int16(a.episode), r.Bool(a.hardcore);
  for (int16_t& k : a.keys) r.Int16(k);
  for (int16_t& p : a.parts) r.Int16(p);
  r.Int16(a.skin), r.Int16(a.body), r.Int16(a.occupation);
  r.Int16(a.listMission), r.Int16(a.outdoorX), r.Int16(a.outdoorY), r.Int16(a.health);
  r.Int16(a.clock), r.Int16(a.day);
  for (int16_t& c : a.houseControl) r.Int16(c);
  r.Int16(a.swat), r.Int16(a.rebel);
  for (size_t i = 0; i < 5; ++i) r.Int16(a.maskSwat[i]), r.Int16(a.maskRebel[i]);
  for (int16_t& w : a.weapons) r.Bool(w);
  for (int16_t& n : a.ammo) r.Int16(n);
  r.Int32(a.cash);
  for (int16_t& s : a.skills) r.Bool(s);
  r.Bool(a.noise), r.Bool(a.sound), r.Int16(a.controlStyle);
  for (int16_t& p : a.progress) r.Int16(p);
  r.Int16(a.hunger), r.Int16(a.fatigue), r.Int16(a.sector);
  // One test after the last item covers all the reads above; the range checks then run only on a
  // record that was read completely.
  if (!r.ok()) {
    why = r.error();
    return false;
  }
  // The checks do not stop at the first bad value, and a later one overwrites `why`: with clock
  // 5000 and sector 6 the console names only the sector.
  if (a.episode < 0 || a.episode > kLastEpisode) why = "episode " + std::to_string(a.episode);
  for (int16_t k : a.keys)
    if (k < 0 || k > kLastKeyCode) why = "key code " + std::to_string(k);
  // A ghost that took over a charred body (torso -1) or a torso-less one (head 8) saved that
  // look; the account must still load.
  const bool head = ValidHeadLook(a.skin) || a.skin == 8;
  const bool torso = ValidTorsoLook(a.body) || a.body == -1;
  if (!std::all_of(a.parts.begin(), a.parts.end(), ValidAccessory) || !head || !torso ||
      !ValidLegsLook(a.occupation))
    why = "the character's look";
  // Later code takes these as indexes and map cells.
  if (a.listMission < 0) why = "mission index " + std::to_string(a.listMission);
  if (a.outdoorX < 0 || a.outdoorX > kLastMapPixel || a.outdoorY < 0 || a.outdoorY > kLastMapPixel)
    why = "position " + std::to_string(a.outdoorX) + "," + std::to_string(a.outdoorY);
  if (a.clock < 0 || a.clock > kLastClock) why = "clock " + std::to_string(a.clock);
  if (a.controlStyle < 0 || a.controlStyle > kLastControlStyle)
    why = "control style " + std::to_string(a.controlStyle);
  if (a.sector < 0 || a.sector > kKeySector) why = "sector " + std::to_string(a.sector);
  // No rule stores another control; the menus and the Stimulyte doses count on the range.
  for (int16_t c : a.houseControl)
    if (c < -3 || c > 3) why = "house control " + std::to_string(c);
  return why.empty();
}

// Expects a record that ReadAccount accepted, since nothing is checked again here.
void Commit(const AccountRecord& a, int16_t preview) {
  UserName = a.userName;
  Episode = a.episode;
  Hardcore = a.hardcore;
  auto keys = KeyVariables();
  for (size_t i = 0; i < keys.size(); ++i) *keys[i] = a.keys[i];
  AppearanceParts = a.parts;
  AppearanceSkin = a.skin, AppearanceBody = a.body, AppearanceOccupation = a.occupation;
  ListMissionIndex = a.listMission;
  ResumeX = a.outdoorX, ResumeY = a.outdoorY;
  PlayerHealthKept = a.health;
  Clock = a.clock, Day = a.day;
  PlayerHealth = PlayerHealthKept;
  HouseControl = a.houseControl;
  MaskSwatStanding = a.maskSwat, MaskRebelStanding = a.maskRebel;
  // No mask is worn after a load: the live standings are those of the player's own face.
  SwatStanding = MaskSwatStanding[0];
  RebelStanding = MaskRebelStanding[0];
  // The Saved arrays are filled whatever preview is, because WriteAccountFile writes them and not
  // the live loadout. A load that leaves the live weapons alone therefore still saves the
  // account's own ones back.
  SavedWeaponsOwned = a.weapons;
  SavedAmmo = a.ammo;
  if (preview == 0) {
    WeaponsOwned = a.weapons;
    Ammo = a.ammo;
  }
  Cash = a.cash;
  SavedSkills = a.skills;
  // Only the live skills are cleared for -1; SavedSkills above keeps the learned ones for the next
  // save.
  for (size_t i = 0; i < kSkillSlots; ++i) SkillsLearned[i] = preview == -1 ? int16_t{0} : a.skills[i];
  NoiseOn = a.noise, SoundOn = a.sound, ControlStyle = a.controlStyle;
  // Sounds already playing would otherwise go on after an account with sound off is loaded.
  if (SoundOn == 0) StopAllSounds();
  Progress = a.progress;
  Hunger = a.hunger, Fatigue = a.fatigue, CurrentSector = a.sector;
  PlayerAccessory = AppearanceParts;
  PlayerTorsoLook = AppearanceBody;
  PlayerLegsLook = AppearanceOccupation;
  PlayerHeadLook = AppearanceSkin;
}

// ---- Party file ----------------------------------------------------------------------------

struct MemberRecord {
  int16_t present = 0, legs = 0, torso = 0, head = 0;
  std::array<int16_t, 4> acc{};
  // food is the value that the game holds in PartyAmmo.
  int16_t weapon = 0, food = 0;
  std::string firstName, job, homeTown;
  int16_t courage = 0, reaction = 0, chatInterval = 0;
  std::array<int16_t, kPartySlots> affinity{};
};
using PartyRecord = std::array<MemberRecord, kPartySlots>;

// Reports its own failures, so LoadParty only has to pass the false on.
bool ReadPartyFile(PartyRecord& party) {
  const std::string gamePath = PartyGamePath(AccountSlot);
  std::string why;
  auto reader = ItemReader::Open(plat::ResolvePath(gamePath), &why);
  if (!reader) {
    ReportUnusableFile(gamePath, why);
    return false;
  }
  ItemReader& r = *reader;
  for (MemberRecord& m : party) {
    std::string names;
    r.Bool(m.present), r.Int16(m.legs), r.Int16(m.torso), r.Int16(m.head);
    for (int16_t& a : m.acc) r.Int16(a);
    r.Int16(m.weapon), r.Int16(m.food), r.Str(names);
    r.Int16(m.courage), r.Int16(m.reaction), r.Int16(m.chatInterval);
    for (int16_t& a : m.affinity) r.Int16(a);
    m.firstName = NameField(names, 1);
    m.job = NameField(names, 2);
    m.homeTown = NameField(names, 3);
  }
  if (!r.ok()) {
    ReportUnusableFile(gamePath, r.error());
    return false;
  }
  for (size_t i = 0; i < party.size(); ++i) {
    const MemberRecord& m = party[i];
    const std::string member = "member " + std::to_string(i) + ": ";
    // Absent members are checked too, so a bad look or weapon in an empty slot also refuses the
    // file.
    if (!ValidLegsLook(m.legs) || !ValidTorsoLook(m.torso) || !ValidHeadLook(m.head) ||
        !std::all_of(m.acc.begin(), m.acc.end(), ValidAccessory))
      why = member + "look";
    else if (m.weapon < 0 || m.weapon > kLastWeapon)
      why = member + "weapon " + std::to_string(m.weapon);
    if (!why.empty()) {
      ReportUnusableFile(gamePath, why);
      return false;
    }
  }
  return true;
}

}  // namespace

// ---- Account -------------------------------------------------------------------------------

namespace {

// ReadAccount reads item by item and never asks for a line end, so the order of the items matters
// here and the division into lines does not.
std::string AccountText(const AccountRecord& a) {
  ItemWriter w;
  w.Str(a.userName).EndLine();
  w.Int(a.episode).EndLine();
  w.Bool(a.hardcore).EndLine();
  for (int16_t k : a.keys) w.Int(k);
  w.EndLine();
  for (int16_t p : a.parts) w.Int(p);
  w.Int(a.skin).Int(a.body).Int(a.occupation).EndLine();
  w.Int(a.listMission).EndLine();
  w.Int(a.outdoorX).Int(a.outdoorY).EndLine();
  w.Int(a.health).EndLine();
  w.Int(a.clock).Int(a.day).EndLine();
  for (int16_t c : a.houseControl) w.Int(c).EndLine();
  w.Int(a.swat).Int(a.rebel).EndLine();
  for (size_t i = 0; i < 5; ++i) w.Int(a.maskSwat[i]).Int(a.maskRebel[i]).EndLine();
  for (int16_t v : a.weapons) w.Bool(v).EndLine();
  for (int16_t v : a.ammo) w.Int(v).EndLine();
  w.Int(a.cash).EndLine();
  for (int16_t v : a.skills) w.Bool(v).EndLine();
  w.Bool(a.noise).Bool(a.sound).Int(a.controlStyle).EndLine();
  for (int16_t p : a.progress) w.Int(p);
  // An account always resumes on the city surface.
  w.Int(a.hunger).Int(a.fatigue).Int(0).EndLine();
  return w.Text();
}

bool SaveAccountText(int slot, const std::string& text) {
  std::string error;
  if (!plat::WriteFileAtomic(plat::ResolvePath(AccountGamePath(slot)), text, &error)) {
    ReportWriteFailure(error);
    return false;
  }
  return true;
}

}  // namespace

// Saves the live account into AccountSlot. The globals that mark the saved spot and health are
// updated after the write, at the end.
bool WriteAccountFile() {
  if (ScreenMode == ScreenModeTerminal) {
    // Saved from the paused terminal: the spot and the health of the moment play stopped.
    PlayerHealth = PlayerHealthKept;
    // These assignments come before the write, so the player keeps the resume spot and health even
    // when the save fails.
    PlayerX = ResumeX;
    PlayerY = ResumeY;
  }
  AccountRecord a;
  a.userName = UserName;
  a.episode = Episode, a.hardcore = Hardcore;
  auto keys = KeyVariables();
  for (size_t i = 0; i < keys.size(); ++i) a.keys[i] = *keys[i];
  a.parts = AppearanceParts;
  a.skin = AppearanceSkin, a.body = AppearanceBody, a.occupation = AppearanceOccupation;
  a.listMission = ListMissionIndex;
  // The surface position and the start, resume and health marks move with the save only
  // when the file could be written; a refused save leaves them as they were.
  const bool outdoorUnset = OutdoorX == 0 || OutdoorY == 0;
  // A zero in either coordinate counts as no surface position, and then both are replaced: with
  // OutdoorX 0, OutdoorY 900 and the player at 500,700 the file gets 500,700.
  a.outdoorX = outdoorUnset ? PlayerX : OutdoorX;
  a.outdoorY = outdoorUnset ? PlayerY : OutdoorY;
  a.health = PlayerHealth;
  a.clock = Clock, a.day = Day;
  a.houseControl = HouseControl;
  a.swat = SwatStanding, a.rebel = RebelStanding;
  a.maskSwat = MaskSwatStanding, a.maskRebel = MaskRebelStanding;
  // Changes to the live WeaponsOwned and Ammo reach the file only once they have been copied into
  // the Saved arrays; the same holds for SkillsLearned and SavedSkills.
  a.weapons = SavedWeaponsOwned;
  a.ammo = SavedAmmo;
  a.cash = Cash;
  a.skills = SavedSkills;
  a.noise = NoiseOn, a.sound = SoundOn, a.controlStyle = ControlStyle;
  a.progress = Progress;
  a.hunger = Hunger, a.fatigue = Fatigue;
  if (!SaveAccountText(AccountSlot, AccountText(a))) return false;
  OutdoorX = a.outdoorX;
  OutdoorY = a.outdoorY;
  StartX = ResumeX = PlayerX;
  StartY = ResumeY = PlayerY;
  PlayerHealthKept = PlayerHealth;
  return true;
}

// Works on a record alone and leaves the live game untouched. Fields not set here keep the
// record's zeros, such as episode 0, no skills and the head, torso and legs looks 0.
bool WriteNewAccountFile(int slot, const std::string& name) {
  AccountRecord a;
  a.userName = name;
  // In the order of KeyVariables: forward, backward, turn left, turn right, attack, menu, quick
  // special.
  a.keys = {38, 40, 37, 39, 17, 32, 90};
  a.parts = {1, 0, 0, 0};
  // 8224 is 128 * 64 + 32, the middle of map cell 128 on both axes.
  a.outdoorX = a.outdoorY = 8224;
  a.health = 99;
  a.clock = 3000, a.day = 1;
  a.swat = a.rebel = 5;
  a.maskSwat.fill(5), a.maskRebel.fill(5);
  // Weapon 7 with 8 rounds must agree with FreshLiveState, which gives the live game the same
  // start.
  a.weapons[7] = plat::kTrue;
  a.ammo[7] = 8;
  a.cash = 100;
  a.noise = a.sound = plat::kTrue;
  a.hunger = a.fatigue = 3000;
  return SaveAccountText(slot, AccountText(a));
}

// The login and delete lists take the name "nil" as an empty slot. LoadAccount refuses such a
// file, because the items after the name are missing.
bool WriteDeletedAccountFile(int slot) { return SaveAccountText(slot, ItemWriter().Str("nil").EndLine().Text()); }

// Drops the result: a failed write has already been reported on the console.
void SaveAccount() { WriteAccountFile(); }

bool LoadAccount(int16_t preview, int16_t /*unused*/) {
  // Overrides even a requested 0, so that in a network game the file changes neither the live
  // weapons nor the live rounds.
  if (Hosting != 0 || Joined != 0) preview = -1;
  const std::string gamePath = AccountGamePath(AccountSlot);
  std::string why;
  auto reader = ItemReader::Open(plat::ResolvePath(gamePath), &why);
  AccountRecord a;
  if (!reader || !ReadAccount(*reader, a, why)) {
    ReportUnusableFile(gamePath, why);
    return false;
  }
  // Cleared only once the file is accepted, and in step with Commit, which makes the standings of
  // mask 0 the live ones.
  WornMask = 0;
  Commit(a, preview);
  return true;
}

// ---- Party ---------------------------------------------------------------------------------

bool SaveParty() {
  ItemWriter w;
  for (size_t m = 0; m < kPartySlots; ++m) {
    // A running escort is written as absent, so that it does not come back on load.
    const bool escort = m == 3 && JobActive == plat::kTrue && JobIsEscort == 1;
    // Only the written flag changes for the escort: the other items are still stored, and the live
    // PartyPresent stays set.
    w.Bool(escort ? 0 : PartyPresent[m]).Int(PartyLegsLook[m]).Int(PartyTorsoLook[m]).Int(PartyHeadLook[m]);
    for (int16_t a : PartyAccessory[m]) w.Int(a);
    w.Int(PartyWeapon[m]).Int(PartyAmmo[m]);
    // NameField splits this again on load, so a '#' inside a first name would shift the job and
    // the home town.
    w.Str(PartyFirstName[m] + "#" + PartyJob[m] + "#" + PartyHomeTown[m]);
    w.Int(PartyCourage[m]).Int(PartyReaction[m]).Int(PartyChatInterval[m]).EndLine();
    for (int16_t a : PartyAffinity[m]) w.Int(a);
    w.EndLine();
  }
  std::string error;
  if (!w.SaveTo(plat::ResolvePath(PartyGamePath(AccountSlot)), &error)) {
    ReportWriteFailure(error);
    return false;
  }
  // Reached only when the party file was written. False from here means that the party file is
  // already the new one while the additions were not saved.
  return SaveAdd();
}

bool LoadParty() {
  PartyRecord party;
  if (!ReadPartyFile(party)) return false;
  const int16_t sector = CurrentSector;
  SectorMapPtr map;
  // Sector 5 has no map file to read, so map stays null and ApplySectorMap gets the null together
  // with the sector number.
  if (sector != 5) {
    map = ReadSectorMap(sector);
    if (!map) return false;
  }
  AdditionsPtr additions = ReadAdditions();
  if (!additions) return false;

  // Keeps the flags aside, because ApplySectorMap below clears PartyPresent.
  std::array<int16_t, kPartySlots> present{};
  for (size_t m = 0; m < kPartySlots; ++m) {
    const MemberRecord& r = party[m];
    PartyPresent[m] = r.present;
    PartyLegsLook[m] = r.legs, PartyTorsoLook[m] = r.torso, PartyHeadLook[m] = r.head;
    PartyAccessory[m] = r.acc;
    PartyWeapon[m] = r.weapon;
    PartyAmmo[m] = r.food;
    PartyFirstName[m] = r.firstName, PartyJob[m] = r.job, PartyHomeTown[m] = r.homeTown;
    PartyCourage[m] = r.courage, PartyReaction[m] = r.reaction, PartyChatInterval[m] = r.chatInterval;
    PartyAffinity[m] = r.affinity;
    present[m] = r.present;
    if (r.present != 0) {
      // Health and infection are not in the party file, so each present member comes back with 99
      // and 0.
      PartyHealth[m] = 99;
      PartyInfection[m] = 0;
      PartyX[m] = PlayerX;
      PartyY[m] = PlayerY;
      // Refills the whole table, not just this member's row, so one present member is enough to
      // reset it to 2.
      for (auto& row : PartyAcquaintance) row.fill(2);
      // EquipWeapon gets members numbered from 1: slot 0 goes in as 1 and slot 3 as 4.
      EquipWeapon(PartyWeapon[m], static_cast<int16_t>(m + 1), 0);
    } else {
      PartyX[m] = 0;
      PartyY[m] = 0;
    }
  }
  // The map goes in before the additions, and both were read above, so a bad file has already
  // ended the call before any party variable changed.
  ApplySectorMap(map.get(), sector);
  ApplyAdditions(*additions);
  // The map load emptied the party with the rest of the per-map state.
  PartyPresent = present;
  // Points to stand at round a player who has not moved since he was placed.
  PlaceFormationPoints();
  CreateSurvivor(plat::kTrue, 0, 0);
  return true;
}
