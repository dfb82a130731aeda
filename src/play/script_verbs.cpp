// The game's state as scripted runs and tests read it: "at N dump game FILE".
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
  add("RndDraws", static_cast<long long>(plat::RndDraws()));
  std::ofstream out(args[0], std::ios::trunc);
  for (const auto& [name, v] : f) out << name << ' ' << v << '\n';
}

}  // namespace

void RegisterPlayScriptVerbs() {
  plat::RegisterScriptVerb("game", DumpGame);
  RegisterMusicScriptVerbs();
  plat::RegisterScriptVerb("ending", DumpEnding);
  RegisterPartyScriptVerbs();
}
