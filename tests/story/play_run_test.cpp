// The selection rings, the skills, C4 and an interrogation through the real frame loop, driven by
// the script harness: a fixture account (a world from BuildWorld on a fixed seed, the intro seen)
// with health 60, every skill, 9/9/9/3 resources, four weapons, medkits, two Duct Tapes and two
// Car Batteries, in Absolute + Mouse control. The panel is held open with the Menu key and
// worked with the turn, forward, backward and Attack keys and a click; the quick-special key
// repeats a skill; a house with street on its four sides is wired and brought down; two held
// leaders are questioned, one patiently until he talks, one fast until he dies; the city map
// opens from the ring. DM_RINGS_SHOTS=<folder> keeps the shots and dumps.
#include "story_run_fixture.h"
#include "play/loadout.h"
#include "world/map_image.h"

namespace {

using storyrun::Values;

constexpr int kMenu = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kAttack = 17, kQuick = 90;

// A street cell beside one wall of a building, and the wall edge that lets a charge stick.
struct Side {
  int x = 0, y = 0;
};

class RingsRun : public storyrun::StoryRun {
 protected:
  RingsRun() : StoryRun("dm_rings_run", "DM_RINGS_SHOTS") {}

  static bool Street(int x, int y) { return x >= 1 && x <= 254 && y >= 1 && y <= 254 && CellBuilding(x, y) == 0; }
  static bool Wall(int16_t w0, int16_t w1) { return w0 != -1 || w1 != -1; }

  // The house's four side cells (north, west, south, east) in the middle of each side, when all
  // are street cells against its walls.
  static bool SidesOf(int16_t house, std::array<Side, 4>& sides) {
    const int area = HouseBuilding[static_cast<size_t>(house)];
    if (!IsBuildingArea(area)) return false;
    const CellRect& r = AreaRect(area);
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    sides = {Side{mx, r.top - 1}, Side{r.left - 1, my}, Side{mx, r.bottom + 1}, Side{r.right + 1, my}};
    for (const Side& s : sides)
      if (!Street(s.x, s.y)) return false;
    return Wall(WallY(mx, r.top - 1, 0), WallY(mx, r.top - 1, 1)) && Wall(WallX(r.left - 1, my, 0), WallX(r.left - 1, my, 1)) &&
           Wall(WallY(mx, r.bottom, 0), WallY(mx, r.bottom, 1)) && Wall(WallX(r.right, my, 0), WallX(r.right, my, 1));
  }

  void MakeAccount() {
    BuildAccount();
    ControlStyle = 2;
    for (int w : {WeaponKnife, WeaponHandgun, WeaponRifle, WeaponShotgun}) SavedWeaponsOwned[static_cast<size_t>(w)] = plat::kTrue;
    SavedAmmo[WeaponHandgun] = 40;
    SavedAmmo[WeaponRifle] = 15;
    SavedAmmo[WeaponShotgun] = 20;
    SavedAmmo[AmmoMedkits] = 3;
    SavedAmmo[AmmoHardware] = SavedAmmo[AmmoElectronics] = SavedAmmo[AmmoChemicals] = 9;
    SavedAmmo[AmmoFood] = 3;
    for (int s = 0; s <= 23; ++s) SavedSkills[static_cast<size_t>(s)] = plat::kTrue;
    PlayerHealth = PlayerHealthKept = 60;
    Inventory.fill(ItemNone);
    Inventory[0] = Inventory[1] = ItemDuctTape;
    Inventory[2] = Inventory[3] = ItemCarBattery;
    for (int16_t h = 0; h < kHouses && bomb_ < 0; ++h)
      if (SidesOf(h, sides_)) bomb_ = h;
    ASSERT_GE(bomb_, 0) << "no house with street on its four sides";
    for (int16_t h = 0; h < kHouses; ++h) {
      if (h == bomb_ || !IsBuildingArea(HouseBuilding[static_cast<size_t>(h)])) continue;
      if (patient_ < 0) patient_ = h;
      else if (fast_ < 0) fast_ = h;
    }
    ASSERT_GE(fast_, 0);
    // The start, seven cells east of the house's east side: the detonator's spot.
    start_ = {sides_[3].x + 7, sides_[3].y};
    while (!Street(start_.x, start_.y) && start_.x < 250) ++start_.x;
    SaveAt(start_.x, start_.y);
  }
  void Game(const std::string& name) { Dump("game", name); }
  void Hold() {
    At("dump row health 99");
    Wait(1);
  }
  void Place(const Side& s) {
    At("dump place " + std::to_string(s.x * 64 + 32) + " " + std::to_string(s.y * 64 + 32));
    Wait(3);
  }
  void HoldPanel() {
    At("down " + std::to_string(kMenu));
    Wait(14);
  }
  void LetPanelGo() {
    At("up " + std::to_string(kMenu));
    Wait(30);
  }
  // The item in the selected slot used: the Menu key let go and Attack in the same frame, so the
  // panel is still open for the use but not held open after it.
  void UseItemAndLetGo() {
    At("up " + std::to_string(kMenu));
    At("down " + std::to_string(kAttack));
    Wait(1);
    At("up " + std::to_string(kAttack));
    Wait(3);
  }
  // A held leader: the player at his spot, the panel on the inventory row, the tape and the
  // battery.
  void Question(int16_t house, const std::string& tag, int ups, int rights) {
    At("dump goto house " + std::to_string(house));
    Wait(8);
    At("dump goto site0");
    Wait(4);
    Game(tag + "-held.txt");
    HoldPanel();
    Keys(kUp, ups);  // up to the inventory row
    Press(kLeft), Press(kLeft);
    Press(kAttack);  // the Duct Tape of slot 0
    Game(tag + "-taped.txt");
    Keys(kRight, rights);
    UseItemAndLetGo();  // the Car Battery, once the tape's slot closed up
    Game(tag + "-started.txt");
  }

  int16_t bomb_ = -1, patient_ = -1, fast_ = -1;
  std::array<Side, 4> sides_{};
  Side start_{};
};

TEST_F(RingsRun, TheRingsSkillsChargesAndAnInterrogation) {
  MakeAccount();
  AtTheTerminal();
  StartStory();
  Wait(30);
  Game("start.txt");

  // ---- The panel: the ring turns, a weapon, the silencer, a medkit, then the drum.
  HoldPanel();
  Shot("rings-open.png");
  Game("open.txt");
  Press(kRight);
  Shot("rings-turning.png");
  Game("turned.txt");
  Press(kLeft), Press(kLeft), Press(kLeft);  // the handgun
  Press(kAttack);
  Game("handgun.txt");
  Press(kAttack);
  Game("silencer.txt");
  Keys(kRight, 3);  // the medkit
  Press(kAttack);
  Game("medkit.txt");
  Press(kDown);  // the skills
  Wait(8);
  Shot("rings-drum.png");
  Press(kAttack);  // Laser Sight
  Game("laser.txt");
  Keys(kRight, 3), Press(kAttack);  // Scrap Armor
  Game("armor.txt");
  Press(kLeft), Press(kAttack);  // Speed Boost
  Game("speed.txt");
  Keys(kRight, 9), Press(kAttack);  // GPS
  Game("gps.txt");
  Keys(kLeft, 3), Press(kAttack);  // Sentry Gun
  Game("sentry.txt");
  Keys(kLeft, 4), Press(kAttack);  // Molotov Cocktail
  Game("molotov.txt");
  Keys(kUp, 2);
  Wait(6);
  Shot("rings-inventory.png");
  Game("inventory.txt");
  Keys(kDown, 2);  // back to the drum, on the Molotov
  LetPanelGo();
  // The Molotov thrown at the pointer.
  At("move 420 240");
  Wait(2);
  Press(kAttack);
  Wait(30);
  Game("thrown.txt");
  // Zombies for the sentry and the radar: some close, four far beyond the radar's edges.
  const int px = start_.x * 64 + 32, py = start_.y * 64 + 32;
  for (auto [dx, dy] : std::vector<std::pair<int, int>>{{-200, 150}, {-250, -120}, {180, 200}, {2400, 0},
                                                      {-2400, 300}, {0, 2400}, {500, -2400}, {600, 600}})
    At("dump spawn 0 " + std::to_string(px + dx) + " " + std::to_string(py + dy));
  Wait(40);
  Shot("skill-sentry.png");
  // The quick-special key repeats the Molotov; the click uses the drum's GPS.
  Press(kQuick);
  Game("quick.txt");
  Wait(12);  // the use's pose ends before the Menu key opens the panel again
  HoldPanel();
  Keys(kRight, 7);  // the GPS
  At("click 320 240");
  Wait(3);
  Game("click.txt");
  LetPanelGo();
  Wait(10);
  Shot("radar.png");

  // ---- C4 on the four sides, one picked up and put back, the detonator from the start.
  At("dump map " + P("c4-before.png"));
  Wait(1);
  const char* names[4] = {"north", "west", "south", "east"};
  Place(sides_[0]);
  HoldPanel();
  Keys(kRight, 2);  // from the GPS to C4
  Press(kAttack);
  LetPanelGo();
  Shot("c4-north.png");
  Game("c4-north.txt");
  for (int k = 1; k < 4; ++k) {
    Place(sides_[static_cast<size_t>(k)]);
    Press(kQuick);
    Wait(12);
    Shot(std::string("c4-") + names[k] + ".png");
    Game(std::string("c4-") + names[k] + ".txt");
  }
  Press(kQuick);
  Wait(12);
  Game("c4-picked.txt");
  Press(kQuick);
  Wait(12);
  Game("c4-replaced.txt");
  Place(start_);
  HoldPanel();
  Press(kRight), Press(kAttack);  // the detonator
  Game("c4-detonator.txt");
  LetPanelGo();
  Shot("c4-countdown.png");
  Wait(60);
  Game("c4-blast-game.txt");
  Shot("c4-blast.png");
  Wait(90);
  Place(sides_[3]);
  Wait(20);
  Shot("c4-ruin.png");
  Game("c4-ruin.txt");
  At("dump map " + P("c4-after.png"));
  Wait(1);

  // ---- A leader questioned patiently, one shock a second, until he talks.
  Question(patient_, "patient", 2, 1);  // from the skills; tape, tape, battery, battery, Molotov
  Shot("interrogation.png");
  // The house's people may not like it: the run holds the player's health, as a fight would not.
  for (int n = 0; n < 18; ++n) {
    Wait(56);
    Hold();
    Press(kAttack);
    if (n == 8) Shot("interrogation-shock.png");
  }
  Wait(2);
  Game("patient-end.txt");
  Dump("story", "patient-story.txt");
  Wait(10);
  Shot("interrogation-confess.png");
  for (int n = 0; n < 20; ++n) {
    Wait(19);
    Hold();
  }

  // ---- Another questioned fast until he dies.
  Hold();
  Question(fast_, "fast", 0, 0);  // the inventory row still; tape, battery, Molotov
  for (int n = 0; n < 4; ++n) {
    Wait(9);
    Hold();
    Press(kAttack);
  }
  Wait(3);
  Game("fast-end.txt");
  Shot("interrogation-death.png");
  Wait(30);

  // ---- The city map from the ring's last entry, and Attack closes it.
  HoldPanel();
  Press(kDown);  // the weapons
  Keys(kRight, 2);  // from the shotgun in hand past the medkit to the map
  Game("map-cursor.txt");
  Press(kAttack);
  Game("map-open.txt");
  LetPanelGo();
  Shot("rings-citymap.png");
  Press(kAttack);
  Wait(2);
  Game("map-closed.txt");
  Run();

  // The panel and the weapons.
  const Values start = D("start.txt"), open = D("open.txt");
  EXPECT_EQ(start.at("PlayerHealth"), 60);
  EXPECT_EQ(start.at("PlayerWeapon"), WeaponShotgun);
  EXPECT_EQ(open.at("HudSlide"), 16) << "held open";
  EXPECT_EQ(open.at("WeaponRingCursor"), 3) << "knife, handgun, rifle, shotgun, medkit, map";
  EXPECT_EQ(D("turned.txt").at("WeaponRingCursor"), 4);
  EXPECT_EQ(D("handgun.txt").at("PlayerWeapon"), WeaponHandgun);
  EXPECT_EQ(D("silencer.txt").at("PlayerWeapon"), WeaponSilencer);
  const Values medkit = D("medkit.txt");
  EXPECT_EQ(medkit.at("PlayerHealth"), 90);
  EXPECT_EQ(medkit.at("Ammo15"), 2);
  // The skills, each spending what it needs.
  const Values laser = D("laser.txt"), armor = D("armor.txt"), speed = D("speed.txt"), gps = D("gps.txt"),
               sentry = D("sentry.txt"), molotov = D("molotov.txt");
  EXPECT_EQ(laser.at("RingMode"), 1);
  EXPECT_EQ(laser.at("Ammo17"), 8);
  EXPECT_EQ(armor.at("ArmorHits"), 5);
  EXPECT_EQ(armor.at("Ammo16"), 8);
  EXPECT_EQ(speed.at("Ammo18"), 8);
  EXPECT_GE(gps.at("GpsTimer"), 1990);
  EXPECT_EQ(gps.at("Ammo17"), 7);
  EXPECT_EQ(sentry.at("Ammo16"), 6);
  EXPECT_EQ(sentry.at("Ammo17"), 6);
  EXPECT_EQ(sentry.at("SelectedSkill"), SkillSentryGun);
  EXPECT_EQ(molotov.at("PlayerWeapon"), WeaponMolotov);
  EXPECT_EQ(molotov.at("Ammo18"), 7);
  EXPECT_EQ(D("inventory.txt").at("RingMode"), -1);
  EXPECT_NE(D("thrown.txt").at("PlayerWeapon"), WeaponMolotov) << "thrown";
  const Values quick = D("quick.txt"), click = D("click.txt");
  EXPECT_EQ(quick.at("PlayerWeapon"), WeaponMolotov) << "the quick-special key repeats the Molotov";
  EXPECT_EQ(quick.at("Ammo18"), 6);
  EXPECT_EQ(click.at("SelectedSkill"), SkillGps);
  EXPECT_EQ(click.at("Ammo17"), 5) << "the click used the GPS";
  // The charges: one on each side, one picked up and put back, then the blast.
  EXPECT_EQ(D("c4-north.txt").at("C4Charges"), 1);
  EXPECT_EQ(D("c4-east.txt").at("C4Charges"), 4);
  EXPECT_EQ(D("c4-picked.txt").at("C4Charges"), 3);
  EXPECT_EQ(D("c4-picked.txt").at("Ammo18"), D("c4-east.txt").at("Ammo18") + 1);
  EXPECT_EQ(D("c4-replaced.txt").at("C4Charges"), 4);
  EXPECT_EQ(D("c4-detonator.txt").at("C4Countdown"), 99);
  const Values blast = D("c4-blast-game.txt"), ruin = D("c4-ruin.txt");
  EXPECT_EQ(ruin.at("C4Charges"), 0);
  EXPECT_EQ(ruin.at("BombedCount"), 1);
  EXPECT_EQ(ruin.at("C4Countdown"), 0);
  EXPECT_GT(blast.at("C4Countdown"), 0) << "still counting 60 frames in";
  // The patient questioning: taped, started, and he talked.
  EXPECT_EQ(D("patient-held.txt").at("HeldLeaderHouse"), patient_);
  EXPECT_EQ(D("patient-taped.txt").at("LeaderTaped"), -1);
  const Values started = D("patient-started.txt");
  EXPECT_EQ(started.at("InterrogationActive"), -1);
  const Values talked = D("patient-end.txt");
  EXPECT_EQ(talked.at("InterrogationActive"), 0);
  EXPECT_GT(talked.at("InterrogationHealth"), 0);
  EXPECT_LE(talked.at("InterrogationWill"), 0);
  EXPECT_EQ(talked.at("LeaderTaped"), 0);
  EXPECT_EQ(talked.at("SiteCount"), 1) << "the stash";
  const Values died = D("fast-end.txt");
  EXPECT_EQ(died.at("InterrogationActive"), 0);
  EXPECT_LE(died.at("InterrogationHealth"), 0);
  // The map.
  EXPECT_EQ(D("map-open.txt").at("CityMapOpen"), -1);
  EXPECT_EQ(D("map-closed.txt").at("CityMapOpen"), 0);
}

}  // namespace
