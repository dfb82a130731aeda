// The strategic city map through the real frame loop, driven by the script harness: a fixture
// account (a world from BuildWorld on a fixed seed, the intro seen) with two houses owned, under
// control 1 and 2, and standings 3 and -2. The map opens from the weapon ring's last entry, on
// the street, beside a SWAT, a rebel and an owned house, and in the sewers; Attack closes it the
// first time, Menu afterwards. DM_CITYMAP_RUN_SHOTS=<folder> keeps the shots and dumps.
#include "story_run_fixture.h"

namespace {

using storyrun::Values;

constexpr int kMenu = 32, kLeft = 37, kRight = 39, kAttack = 17;

class CityMapRun : public storyrun::StoryRun {
 protected:
  CityMapRun() : StoryRun("dm_citymap_run", "DM_CITYMAP_RUN_SHOTS") {}

  void MakeAccount() {
    // The sewers and the compound first (the account's surface is built again below, on the
    // same seed).
    ASSERT_TRUE(EnsureSaveFiles());
    AccountSlot = 0;
    plat::SeedRnd(3030);
    ASSERT_TRUE(BuildWorld(1));
    BuildAccount();
    int owned = 0;
    for (size_t h = 0; h < kHouses && owned < 2; ++h)
      if (HouseFaction[h] == FactionCivilians && IsBuildingArea(HouseBuilding[h]))
        HouseControl[h] = static_cast<int16_t>(++owned);
    ASSERT_EQ(owned, 2);
    MaskSwatStanding.fill(3);
    MaskRebelStanding.fill(-2);
    SwatStanding = 3;
    RebelStanding = -2;
    // A street cell a little off the first exit.
    const CellRect& r = AreaRect(ExitBuildings[0]);
    int cx = r.right + 3, cy = (r.top + r.bottom) / 2;
    while (CellBuilding(cx, cy) != 0 && cx < 250) ++cx;
    SaveAt(cx, cy);
  }
  void Map(const std::string& name) { Dump("citymap", name); }
  // The panel held open, the cursor moved round to the map (the ring: knife, medkit, map, the
  // cursor on the knife), Attack on it, the Menu key let go.
  void OpenFromRing(int turns, int key) {
    At("down " + std::to_string(kMenu));
    Wait(14);
    Keys(key, turns);
    Press(kAttack);
    At("up " + std::to_string(kMenu));
    Wait(2);
  }
  // One opening: the map dumped before, twice while open (30 frames apart) and after closing
  // with the key.
  void Opening(const std::string& tag, int closeKey, const std::string& shot, int turns = 1, int key = kLeft) {
    Map(tag + "-before.txt");
    OpenFromRing(turns, key);
    Map(tag + "-open.txt");
    Shot(shot);
    Wait(30);
    Map(tag + "-later.txt");
    if (tag == "street") Shot("story-map-later.png");
    Press(closeKey);
    Wait(2);
    Map(tag + "-after.txt");
  }
};

TEST_F(CityMapRun, OpensFromTheRingHoldsTheWorldAndClosesWithAttackOrMenu) {
  MakeAccount();
  AtTheTerminal();
  StartStory();
  Wait(30);
  Opening("street", kAttack, "story-map-open.png");
  Wait(2);
  Shot("story-map-closed.png");
  // A walk along the street, then beside three houses in turn.
  At("down 39");
  Wait(30);
  At("up 39");
  Wait(4);
  Map("walked.txt");
  const std::pair<const char*, const char*> houses[] = {
      {"swat", "story-map-swat.png"}, {"rebel", "story-map-rebel.png"}, {"owned", "story-map-owned.png"}};
  for (const auto& [which, shot] : houses) {
    At(std::string("dump goto door house ") + which);
    Wait(6);
    At("dump row health 99");
    Wait(1);
    Opening(which, kMenu, shot);
  }
  // Down the trap door of the first exit into the sewers, and the map there.
  At("dump goto door exit 0");
  Wait(6);
  At("dump goto exit 0");
  Wait(45);
  At("dump goto site0");  // the trap door
  Wait(4);
  At("dump row health 99");
  Wait(1);
  At("down 17");
  Wait(3);
  At("up 17");
  Wait(2);
  Wait(58);
  At("dump row health 99");
  Wait(1);
  Opening("sewers", kMenu, "story-map-sewers.png");
  Run();

  for (const char* tag : {"street", "swat", "rebel", "owned", "sewers"}) {
    const std::string t = tag;
    const Values before = D(t + "-before.txt"), open = D(t + "-open.txt"), later = D(t + "-later.txt"),
                 after = D(t + "-after.txt");
    EXPECT_EQ(before.at("CityMapOpen"), 0) << t;
    EXPECT_EQ(open.at("CityMapOpen"), -1) << t;
    EXPECT_EQ(later.at("CityMapOpen"), -1) << t;
    EXPECT_EQ(after.at("CityMapOpen"), 0) << t;
    EXPECT_NE(later.at("AnimTick"), open.at("AnimTick")) << t << ": the figures step on";
    for (const char* still : {"Clock", "Fatigue", "Hunger", "PlayerX", "PlayerY", "NpcActive"})
      EXPECT_EQ(later.at(still), open.at(still)) << t << ": " << still << " while open";
    EXPECT_EQ(open.at("SwatStanding"), 3) << t;
    EXPECT_EQ(open.at("RebelStanding"), -2) << t;
    EXPECT_EQ(open.at("HousesOwnedCount"), 2) << t;
  }
  EXPECT_EQ(D("street-open.txt").at("MapStyle"), MapStyleSurface);
  EXPECT_GT(D("street-open.txt").at("HousesShown"), 20) << "the city's leaders";
  EXPECT_GT(D("street-after.txt").at("Clock") + D("walked.txt").at("Clock"), 0);
  EXPECT_NE(D("walked.txt").at("PlayerX"), D("street-after.txt").at("PlayerX")) << "walked";
  const Values sewers = D("sewers-open.txt");
  EXPECT_EQ(sewers.at("MapStyle"), MapStyleSewers);
  EXPECT_EQ(sewers.at("HousesShown"), 0) << "no house figures below the city";
}

}  // namespace
