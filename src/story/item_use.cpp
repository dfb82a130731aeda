// Item use from the HUD's inventory ring: potions, shots and food, the thrown bombs, masks,
// vials combined into potions, placed effects, the bike keys, and the two items and the drug a
// held house leader is given.
#include <cmath>
#include <string>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "platform/sound.h"
#include "story/items.h"
#include "story/say.h"
#include "story/script_text.h"
#include "story/state.h"
#include "world/state.h"

namespace {

constexpr int16_t kReserveCap = 20000;
constexpr int16_t kSoundUse = 34;

// The sum is taken in 32 bits and capped before it is narrowed: 19000 plus 3000 is held at 20000.
// There is no lower bound here.
void AddReserve(int16_t& reserve, int n) {
  const int32_t v = static_cast<int32_t>(reserve) + n;
  reserve = plat::S16(v > kReserveCap ? kReserveCap : v);
}

void Heal() {
  // Tops out at 99, so 80 becomes 99 and not 110.
  PlayerHealth = plat::S16(static_cast<int32_t>(PlayerHealth) + 30);
  if (PlayerHealth > 99) PlayerHealth = 99;
}

// The effect an item puts down where the player stands.
void PlaceEffect(int16_t kind, int16_t height) { SpawnEffect(PlayerX, PlayerY, height, 0, 0, 0, kind, 0, 0, plat::kTrue); }

// The potion two picks make, -1 when they do not combine.
int16_t Combination(int16_t a, int16_t b) {
  // Relies on the three vial codes being consecutive, as do the table indexes below.
  auto vial = [](int16_t c) { return c >= ItemRedVial && c <= ItemBlueVial; };
  if (a == ItemCatalyst && b == ItemCatalyst) return ItemNone;
  if (a == ItemCatalyst || b == ItemCatalyst) {
    const int16_t v = a == ItemCatalyst ? b : a;
    if (!vial(v)) return ItemNone;
    // The three catalyst products follow each other in the order of the vials: a Yellow Vial (9)
    // gives 33 + 1 = 34, Stimulyte.
    return static_cast<int16_t>(ItemPerceptol + (v - ItemRedVial));
  }
  if (!vial(a) || !vial(b)) return ItemNone;
  // The table is symmetric, so the order of the picks does not matter: red with blue is [0][2] and
  // blue with red is [2][0], both violet. Two vials of one colour give the potion of that colour.
  static constexpr int16_t kPotions[3][3] = {
      {ItemRedPotion, ItemOrangePotion, ItemVioletPotion},
      {ItemOrangePotion, ItemYellowPotion, ItemGreenPotion},
      {ItemVioletPotion, ItemGreenPotion, ItemBluePotion},
  };
  return kPotions[a - ItemRedVial][b - ItemRedVial];
}

// The house whose leader the player holds, -1 none: the exit and trap-door markers are no house.
int16_t HeldHouse() { return HeldLeaderHouse >= 0 && HeldLeaderHouse < kHouses ? HeldLeaderHouse : -1; }

// Within reach of the held leader, who stands at site 0.
bool AtLeader() {
  // Site 0 is read as the leader's place only while a real house is held. A tile becomes pixels as
  // 64 * tile + 48, so tile 10 lies at 688.
  if (HeldHouse() < 0) return false;
  const int16_t px = plat::S16(64 * static_cast<int32_t>(SiteX[0]) + 48);
  const int16_t py = plat::S16(64 * static_cast<int32_t>(SiteY[0]) + 48);
  return Dist(PlayerX, PlayerY, px, py) <= 45.0f;
}

// Ends a use once the slots have their final contents. Compacting shifts items to lower slots, so
// a waiting CombineSlot would point at another item and is dropped first. For the same reason a
// slot reference taken earlier must not be used after this call.
void Finish() {
  CombineSlot = -1;
  CompactInventory();
  PlayerPose = 4;
  PlayerPoseTimer = 0;
  PlaySound(kSoundUse, 0, 0, plat::kTrue);
}

// Adds in 64 bits, so the sum cannot overflow before plat::S32 brings it back to 32.
void AddCash(int32_t n) { Cash = plat::S32(static_cast<int64_t>(Cash) + n); }

// Stimulyte: the player's own dose, or a dose dealt to the held leader in a scripted scene.
void DealStimulyte(int16_t& slot) {
  // Without a held house, or out of the leader's reach, the player takes the dose himself. The
  // dealing below needs both.
  const int16_t h = HeldHouse();
  if (h < 0 || !AtLeader()) {
    StimulyteTimer = 2000;
    slot = ItemNone;
    Finish();
    return;
  }
  const auto i = static_cast<size_t>(h);
  // A strong leader refuses: the bottle stays in its slot, and Finish is not called, so there is
  // no use pose or sound.
  if (HouseStrength[i] >= 10) {
    PendingScript =
        "say/-2/What's this?;say/-3/Its a mood enhancer I've created.  Try it.;say/-2/Keep your drugs. I've gotta "
        "stay focused.;";
    StartScript(-1);
    ScriptDelay = 4;
    AttackHeld = 0;
    HudSlide = 0;
    return;
  }
  AttackHeld = 0;
  HudSlide = 0;
  if (HouseControl[i] >= 1) {
    PendingScript = "say/-2/Oh thank you.  Here's $500 for your trouble.";
    AddCash(500);
  } else if (StimulyteDealt == plat::kTrue) {
    PendingScript = "say/-2/I appreciate the offer... I don't need any stimulyte right now.;";
  } else {
    // Below 1, the control value doubles as a count of doses: starting from 0, the deals bring it
    // to -1, -2, -3 and -4, and each value picks its own scene. StimulyteDealt blocks a further
    // dose while it stays set. The slot is emptied here, before Finish closes the gap.
    HouseControl[i] = plat::S16(static_cast<int32_t>(HouseControl[i]) - 1);
    StimulyteDealt = plat::kTrue;
    slot = ItemNone;
    const int16_t control = HouseControl[i];
    if (control == -1) {
      PendingScript =
          "say/-2/What's this?;say/-3/Its a mood enhancer I've created.  Try it.;say/-2/Ok. *Gulp*;say/-2/...     "
          ";say/-2/......    ;say/-2/Ohhhh WOW Ahhhhh Eeee!!!  You've gotta get me more of this!  What's it "
          "called?;say/-3/Stimulyte.;";
    } else if (control == -2) {
      // The second dose is free half of the time and otherwise brings $50.
      if (plat::Rnd() < 0.5) {
        PendingScript =
            "say/-2/More stimulyte?  More?;say/-3/Yeah... but I'm gonna have to start charging soon.;say/-2/Fine "
            "fine fine.  I can pay.;";
      } else {
        PendingScript =
            "say/-2/I uh... I need some stimulyte.;say/-3/You're in luck, pal.  I'll give you this vial for... is "
            "$50 too much?;say/-2/Course not!;say/-3/Well there ya go.;";
        AddCash(50);
      }
    } else if (control == -3) {
      // The second draw is made only when the first fails, so the three prices are about equally
      // likely: 0.33 for $100, then half of the remaining 0.67 each for $200 and $300.
      if (plat::Rnd() < 0.33) {
        PendingScript =
            "say/-3/You look a little under the weather.;say/-3/Lucky for you, this doctor makes house "
            "calls.;say/-2/Yeahhh... uh... hey hey hey doc can I get my medicine?;say/-3/Sure... hey inflations "
            "been a bitch, I'm gonna have to charge $100 for this dose.;";
        AddCash(100);
      } else if (plat::Rnd() < 0.5) {
        PendingScript =
            "say/-2/Oh oh just the person I've been looking for.;say/-3/Listen... supplies are running "
            "low...;say/-2/I'll pay you anything I swear!;say/-3/Can you spring for two bills?;say/-2/Anything!;";
        AddCash(200);
      } else {
        PendingScript =
            "say/-3/Listen... my supplies on the stimulyte aren't holding up well...;say/-2/Alright, alright, ok ok "
            "ok... How about for $300? You'd hook me up for $300 right?;say/-3/Sure thing, pal.;";
        AddCash(300);
      }
    } else {
      // The fourth dose (or a control read as lower still) hands the house over.
      PendingScript =
          "say/-3/You want your medicine?;say/-2/Yeah yeah yeah need it I need it.;say/-3/How about I cut you a "
          "deal.;say/-3/You give me control over this building, and I make you a partner.;say/-2/And a dose for "
          "now, right?;say/-3/That's the deal.;say/-2/You got it.;"
          "say/-1/Takeover successful! You will now get funds, and a bottle of stimulyte, from " +
          ScriptSafeName(HouseName[i]) + " daily.;";
      // Replaces the negative dose count with positive control, so a later offer takes the branch
      // for a house with control of 1 or more.
      HouseControl[i] = 3;
    }
  }
  // Each branch that gets here has already put its scene into PendingScript.
  StartScript(-1);
  ScriptDelay = 4;
  Finish();
}

}  // namespace

void SummonBrood() {
  // Each free slot gets a single try. A spot off the map or on an object leaves that slot empty,
  // so the size of the brood depends on the surroundings.
  for (int s = 0; s <= 58; ++s) {
    if (NpcActive[static_cast<size_t>(s)] != 0) continue;
    const double a = plat::Rnd() * 6.28;
    // The distance is 300 plus up to 200, so a draw of 0.5 gives 400 pixels. The angle covers
    // almost the full circle.
    const int32_t d = plat::Floor(plat::Rnd() * 200.0 + 300.0);
    const int32_t x = plat::Floor(d * std::cos(a) + PlayerX);
    const int32_t y = plat::Floor(d * std::sin(a) + PlayerY);
    const int32_t cx = plat::IDiv(x, 64), cy = plat::IDiv(y, 64);
    // Keeps to cells 1..254 and is tested before the cell's objects are looked up.
    if (cx < 1 || cx > 254 || cy < 1 || cy > 254) continue;
    // Both object layers of the cell must be empty (-1).
    if (CellObject(cx, cy, 0) != -1 || CellObject(cx, cy, 1) != -1) continue;
    SpawnNpc(plat::S16(x), plat::S16(y), 5, plat::S16(s + 1), 0);
  }
}

void UseSelectedItem() {
  // A selection or a first pick outside the table names no slot.
  if (CombineSlot < 0 || CombineSlot >= kInventorySlots) CombineSlot = -1;
  if (SelectedItemSlot < 0 || SelectedItemSlot >= kInventorySlots) return;
  // Picking the waiting slot again calls the combination off. It also ensures that the two slots
  // combined below are different ones.
  if (CombineSlot == SelectedItemSlot) {
    CombineSlot = -1;
    return;
  }
  // A reference into the inventory: the cases empty or replace the item by writing to it, while
  // the code being switched on is kept in a copy.
  int16_t& slot = Inventory[static_cast<size_t>(SelectedItemSlot)];
  const int16_t item = slot;
  bool done = false;
  // Cases call this only once their conditions hold. Where done stays false, nothing is spent,
  // Finish is skipped and a waiting CombineSlot survives.
  auto useUp = [&] {
    slot = ItemNone;
    done = true;
  };
  switch (item) {
    case ItemDuctTape:
      if (AtLeader()) {
        LeaderTaped = plat::kTrue;
        useUp();
      }
      break;
    case ItemCarBattery:
      // The battery works only on a leader already taped, so Duct Tape has to be used first.
      if (AtLeader() && LeaderTaped == plat::kTrue) {
        MenuHeld = AttackHeld = HudSlide = ShockActive = 0;
        InterrogationActive = plat::kTrue;
        InterrogationHealth = InterrogationWill = 10000;
        useUp();
      }
      break;
    case ItemRedPotion:
    case ItemHealthShot:
      // At full health the item is kept instead of being wasted.
      if (PlayerHealth < 99) {
        Heal();
        HealthFlash = 59;
        useUp();
      }
      break;
    case ItemOrangePotion:
      AddReserve(Hunger, 3000);
      useUp();
      break;
    case ItemYellowPotion:
      AddReserve(Fatigue, 3000);
      useUp();
      break;
    case ItemGreenPotion:
    case ItemAmphetamineShot:
      SpeedTimer = 2000;
      useUp();
      break;
    case ItemBluePotion:
      // Armor is set, not added to. At 10 or more hits the potion is kept, so it cannot lower the
      // 25 that Mercuronicum gives.
      if (ArmorHits < 10) {
        ArmorHits = 10;
        useUp();
      }
      break;
    case ItemVioletPotion:
      HealthFlash = 59;
      Heal();
      AddReserve(Hunger, 500);
      AddReserve(Fatigue, 500);
      // The potion turns into a Red Potion in the same slot, so useUp, which would empty it, is
      // not called. Health is not tested first, unlike for the Red Potion.
      slot = ItemRedPotion;
      done = true;
      break;
    case ItemRedVial:
    case ItemYellowVial:
    case ItemBlueVial:
    case ItemCatalyst:
      // The first pick only waits. done stays false because Finish would clear CombineSlot at
      // once.
      if (CombineSlot == -1) {
        CombineSlot = SelectedItemSlot;
      } else {
        int16_t& first = Inventory[static_cast<size_t>(CombineSlot)];
        const int16_t result = Combination(first, item);
        if (result != ItemNone) {
          // The product takes the second pick's slot and the first is emptied, leaving one gap for
          // Finish to close. When the pair makes nothing, both items stay and the first keeps
          // waiting.
          slot = result;
          first = ItemNone;
          done = true;
        }
      }
      break;
    case ItemMolotov:
      // With this bomb already in hand, another is not used up. The other two bombs follow the
      // same rule.
      if (PlayerWeapon != WeaponMolotov) {
        EquipWeapon(WeaponMolotov, 0, 0);
        useUp();
      }
      break;
    case ItemEmpBomb:
      if (PlayerWeapon != WeaponEmpBomb) {
        EquipWeapon(WeaponEmpBomb, 0, 0);
        useUp();
      }
      break;
    case ItemPipeBomb:
      if (PlayerWeapon != WeaponPipeBomb) {
        EquipWeapon(WeaponPipeBomb, 0, 0);
        useUp();
      }
      break;
    case ItemDemonMask:
    case ItemSkiMask:
    case ItemHockeyMask:
    case ItemGasMask: {
      // Item codes 14..17 become masks 1..4, which also index the standing tables. Entry 0 holds
      // the standings for no mask.
      const int16_t m = static_cast<int16_t>(item - 13);
      if (WornMask == m) {
        WornMask = 0;
        SwatStanding = MaskSwatStanding[0];
        RebelStanding = MaskRebelStanding[0];
        // The ski mask is thrown away once taken off.
        if (item == ItemSkiMask) slot = ItemNone;
      } else {
        WornMask = m;
        SwatStanding = MaskSwatStanding[static_cast<size_t>(m)];
        RebelStanding = MaskRebelStanding[static_cast<size_t>(m)];
      }
      done = true;
      break;
    }
    case ItemYellowWhistle:
    case ItemRedWhistle:
      // The whistle is spent only when a companion really joins.
      if (AddSpiritCompanion(item == ItemRedWhistle ? plat::kTrue : 0) == plat::kTrue) useUp();
      break;
    case ItemEnergyBar:
      AddReserve(Hunger, 1000);
      useUp();
      break;
    case ItemCaffeinePills:
      AddReserve(Fatigue, 1000);
      useUp();
      break;
    case ItemSentryGun:
      PlaceEffect(24, 32);
      useUp();
      break;
    case ItemTeslaGenerator:
      PlaceEffect(25, 32);
      useUp();
      break;
    case ItemAdrenalineShot:
      AdrenalineTimer = 500;
      useUp();
      break;
    case ItemFilthyMeat:
      PlaceEffect(47, 10);
      useUp();
      break;
    case ItemGps:
      GpsTimer = 2000;
      useUp();
      break;
    case ItemCigarettes:
      CigaretteTimer = 3000;
      useUp();
      break;
    case ItemDirtbikeKeys:
      // The keys stay, and neither the bike's mounting nor its parking counts as a use.
      if (PlayerRiding == plat::kTrue) {
        // Using the keys while riding gets the player off and puts effect 49 down where he stands.
        PlayerRiding = 0;
        PlaceEffect(49, 20);
        if (SoundLoaded[SoundChainRun] > 0) plat::SoundStop(SoundBuffer[SoundChainRun]);
      } else if (MapStyle == MapStyleSurface && CurrentArea > 1) {
        // The centre of the bike's tile in pixels: tile 10 gives 672. The player must be within 30
        // pixels of it to mount, and mounting clears the tile.
        const int16_t bx = plat::S16(64 * static_cast<int32_t>(BikeTileX) + 32);
        const int16_t by = plat::S16(64 * static_cast<int32_t>(BikeTileY) + 32);
        if (Dist(PlayerX, PlayerY, bx, by) <= 30.0f) {
          BikeTileX = BikeTileY = 0;
          PlayerRiding = plat::kTrue;
        }
      }
      break;
    case ItemPerceptol:
      PerceptolTimer = 2000;
      UpdateScreenGamma(0, 0);
      useUp();
      break;
    case ItemStimulyte:
      // DealStimulyte decides for itself whether the bottle is spent and calls Finish where
      // needed, so the shared ending is skipped. Running Finish twice could move the selection
      // back twice.
      DealStimulyte(slot);
      return;
    case ItemMercuronicum:
      if (ArmorHits < 25) {
        ArmorHits = 25;
        useUp();
      }
      break;
    case ItemRedMirror:
      if (MapStyle < MapStyleX) {
        MirrorTimer = 2000;
        // Notes the current map style, one higher than its value, before the change to style 4 is
        // requested.
        MirrorReturnScene = plat::S16(MapStyle + 1);
        PendingMapStyle = 4;
        useUp();
      }
      break;
    case ItemSeveredHand:
      PlaceEffect(51, 32);
      useUp();
      break;
    case ItemRedCrystal:
      RedCrystalTimer = 500;
      useUp();
      break;
    case ItemBroodwich:
      // With hunger already at the cap the item is kept and no brood comes. Otherwise hunger goes
      // straight to the cap, however low it was.
      if (Hunger < kReserveCap) {
        Hunger = kReserveCap;
        SummonBrood();
        useUp();
      }
      break;
    default:
      // The Ghost Crystal, the blank item, an empty slot and codes outside the table.
      break;
  }
  if (done) Finish();
}
