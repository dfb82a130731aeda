// The game's state as scripted runs and tests read it: "at N dump game FILE".
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/frame_parts.h"
#include "play/party.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/map_image.h"
#include "world/placement.h"
#include "world/state.h"

namespace {

void DumpGame(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::vector<std::pair<std::string, long long>> f;
  auto add = [&f](const std::string& name, long long v) { f.emplace_back(name, v); };
  add("ScreenMode", ScreenMode);
  add("MenuState", MenuState);
  add("ArcadeMode", ArcadeMode);
  add("OpenWorld", OpenWorld);
  add("SessionPaused", SessionPaused);
  add("ControlStyle", ControlStyle);
  add("GameFrames", GameFrames);
  add("Round", Round);
  add("RoundTimer", RoundTimer);
  add("Score", Score);
  add("StageKills", StageKills);
  add("PlayerX", PlayerX);
  add("PlayerY", PlayerY);
  add("PlayerAngle", PlayerAngle);
  add("PlayerHealth", PlayerHealth);
  add("PlayerPose", PlayerPose);
  add("ArmorHits", ArmorHits);
  add("PlayerWeapon", PlayerWeapon);
  add("PlayerWeaponRounds",
      PlayerWeapon >= 0 && PlayerWeapon < kAmmoSlots ? Ammo[static_cast<size_t>(PlayerWeapon)] : 0);
  add("AttackPose", AttackPose);
  add("AttackTimer", AttackTimer);
  add("PowerUpKind", PowerUpKind);
  add("PowerUpTimer", PowerUpTimer);
  add("PendingPowerUp", PendingPowerUp);
  add("SectorFade", SectorFade);
  add("ScreenFade", ScreenFade);
  add("DeathFadeTimer", DeathFadeTimer);
  long long active = 0;
  std::vector<long long> perKind(14, 0);
  for (int i = 0; i < kNpcSlots; ++i) {
    if (NpcActive[static_cast<size_t>(i)] == 0) continue;
    ++active;
    int k = NpcKind[static_cast<size_t>(i)];
    if (k >= 0 && k < 14) ++perKind[static_cast<size_t>(k)];
  }
  add("NpcActive", active);
  for (int k = 0; k < 14; ++k) add("NpcKind" + std::to_string(k), perKind[static_cast<size_t>(k)]);
  long long live = 0;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[static_cast<size_t>(i)] >= 1) ++live;
  add("EffectsLive", live);
  add("EffectUpper", EffectUpper);
  add("HudSlide", HudSlide);
  add("RingMode", RingMode);
  add("WeaponRingCursor", WeaponRingCursor);
  add("SkillCursor", SkillCursor);
  add("SelectedSkill", SelectedSkill);
  add("CityMapOpen", CityMapOpen);
  for (int i = 15; i <= 19; ++i) add("Ammo" + std::to_string(i), Ammo[static_cast<size_t>(i)]);
  add("GpsTimer", GpsTimer);
  long long charges = 0, bombed = 0;
  for (int16_t c : C4Placed) charges += c == plat::kTrue;
  for (int16_t b : BombedBuildings) bombed += b > -1;
  add("C4Charges", charges);
  add("C4Countdown", C4Countdown);
  add("C4Threat", C4Threat);
  add("BombedCount", bombed);
  add("HeldLeaderHouse", HeldLeaderHouse);
  add("LeaderTaped", LeaderTaped);
  add("InterrogationActive", InterrogationActive);
  add("InterrogationHealth", InterrogationHealth);
  add("InterrogationWill", InterrogationWill);
  add("SiteCount", SiteCount);
  add("RndDraws", static_cast<long long>(plat::RndDraws()));
  std::ofstream out(args[0], std::ios::trunc);
  for (const auto& [name, v] : f) out << name << ' ' << v << '\n';
}

// A number argument, or false when it is none.
bool Number(const std::string& text, int16_t& out) {
  try {
    size_t used = 0;
    const long v = std::stol(text, &used);
    if (used != text.size() || v < -32768 || v > 32767) return false;
    out = static_cast<int16_t>(v);
    return true;
  } catch (...) {
    return false;
  }
}

// "dump place X Y": the player placed at world pixels (X, Y) as a map entry places him.
void Place(const std::vector<std::string>& args) {
  int16_t x = 0, y = 0;
  if (args.size() < 2 || !Number(args[0], x) || !Number(args[1], y)) return;
  PlacePlayer(x, y, 1);
}

// "dump spawn KIND X Y": an NPC of the kind at world pixels (X, Y).
// A coordinate of "dump spawn": plain, with a sign an offset from the player's, or "Pk" and a
// signed offset from party slot k's (the other players of a network game).
bool Coordinate(const std::string& text, bool isX, int16_t& out) {
  std::string rest = text;
  int16_t base = isX ? PlayerX : PlayerY;
  if (rest.size() >= 3 && rest[0] == 'P' && rest[1] >= '0' && rest[1] <= '3') {
    const size_t k = static_cast<size_t>(rest[1] - '0');
    base = isX ? PartyX[k] : PartyY[k];
    rest = rest.substr(2);
  }
  const bool offset = !rest.empty() && (rest[0] == '+' || rest[0] == '-');
  if (rest.size() != text.size() && !offset) return false;
  int16_t v = 0;
  if (!Number(!rest.empty() && rest[0] == '+' ? rest.substr(1) : rest, v)) return false;
  out = offset ? plat::S16(base + v) : v;
  return true;
}

void Spawn(const std::vector<std::string>& args) {
  int16_t kind = 0, x = 0, y = 0, slot = -1;
  if (args.size() < 3 || !Number(args[0], kind) || !Coordinate(args[1], true, x) ||
      !Coordinate(args[2], false, y))
    return;
  if (args.size() > 3 && (!Number(args[3], slot) || slot < 0 || slot >= kNpcSlots)) return;
  if (slot < 0) {
    SpawnNpc(x, y, kind, 0, 0);
    return;
  }
  // A full street has no free slot: the named one is emptied and taken.
  NpcActive[static_cast<size_t>(slot)] = 0;
  SpawnNpc(x, y, kind, plat::S16(slot + 1), 0);
}

// "dump map FILE": the map's picture at four pixels a cell.
void MapPicture(const std::vector<std::string>& args) {
  if (!args.empty()) SaveMapPng(args[0], 4);
}

}  // namespace

void RegisterPlayScriptVerbs() {
  plat::RegisterScriptVerb("place", Place);
  plat::RegisterScriptVerb("spawn", Spawn);
  plat::RegisterScriptVerb("map", MapPicture);
  plat::RegisterScriptVerb("game", DumpGame);
  RegisterMusicScriptVerbs();
  plat::RegisterScriptVerb("ending", DumpEnding);
  RegisterPartyScriptVerbs();
}
