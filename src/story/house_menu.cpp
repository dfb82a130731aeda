// The house menu: one frame of it per game frame while it is open. Each of its fifteen lists is
// a row of kStates below (title, rows, range, where each row leads); the rows that trade, take
// work, rest, bribe or start a takeover carry out their actions in house_rows.cpp.
#include "story/house_menu.h"

#include <array>
#include <string>

#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/house_rows.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

using plat::kTrue;

namespace {

constexpr int16_t kMenuX = 320;
constexpr int16_t kMenuY = 30;
constexpr int16_t kButtonWidth = 256;
constexpr int16_t kButtonHeight = 18;
constexpr int16_t kRowStep = 20;

// Where a row leads: a state, or one of these.
constexpr int16_t kClose = -1;  // the menu closes
constexpr int16_t kAct = -2;    // the row's own action (house_rows.cpp)
constexpr int16_t kPage = -3;   // the next page of the inventory
constexpr int16_t kNone = -4;   // the takeover confirmation's empty first row

struct StateRow {
  const char* text;  // nullptr: worked out by the row's rules
  int16_t to;
  int16_t choice = 1;   // the row highlighted in the state it leads to
  bool rings = false;   // the weapon and skill rings are rebuilt on the way
};

// title nullptr is the house's name; first..last the rows that can be chosen.
struct StateSpec {
  const char* title;
  int16_t first, last;
  std::array<StateRow, 18> rows;  // rows 1..18
};

constexpr StateRow Act{nullptr, kAct};

const std::array<StateSpec, kHouseMenuStates> kStates = {{
    // 0 the main menu; row 7 only while the leader runs the house (range 1..6 otherwise)
    {nullptr, 1, 7, {{{"Talk", kAct}, {"Trade Commodities", 1}, {"Trade Gear", 4}, Act, Act, Act, {"Cancel", kClose}}}},
    {"Trade Commodities", 1, 3, {{{"Buy", 2, 1, true}, {"Sell", 3, 1, true}, {"Cancel", 0}}}},
    {"Buy Commodities", 1, 5, {{Act, Act, Act, Act, {"Cancel", 1}}}},
    {"Sell Commodities", 1, 5, {{Act, Act, Act, Act, {"Cancel", 1}}}},
    {"Trade Gear",
     1,
     6,
     {{{"Buy Gear", 5, 1, true},
       {"Buy Ammo", 6, 1, true},
       {"Sell Gear", 7, 1, true},
       {"Buy Skill", 9, 1, true},
       {"Sell Inventory", 10, 1, true},
       {"Cancel", 0}}}},
    {"Buy Gear", 1, 15, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, {"Cancel", 4}}}},
    {"Buy Ammo", 1, 12, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, {"Cancel", 4}}}},
    {nullptr, 1, 13, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, {"Cancel", 4}}}},
    // 8 unwelcome: "Bribe" is drawn only in a house of a side
    {nullptr, 1, 3, {{{"Bribe", kAct}, {"Hostile Takeover", 14, 2}, {"Cancel", kClose}}}},
    {"Buy Skill", 1, 4, {{Act, Act, Act, {"Cancel", 4}}}},
    // 10..13 the four pages of the inventory
    {"Sell Inventory (", 1, 18, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act,
                                  {"Next", kPage}, {"Go Back", 4}}}},
    {"Sell Inventory (", 1, 18, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act,
                                  {"Next", kPage}, {"Go Back", 4}}}},
    {"Sell Inventory (", 1, 18, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act,
                                  {"Next", kPage}, {"Go Back", 4}}}},
    {"Sell Inventory (", 1, 18, {{Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act, Act,
                                  {"Next", kPage}, {"Go Back", 4}}}},
    // 14 the takeover's confirmation
    {"Take Over - Difficulty: ", 2, 3, {{{"", kNone}, {"OK", kAct}, {"Cancel", 0}}}},
}};

bool IsSellPage(int16_t s) { return s >= 10 && s <= 13; }

// The lists in which the HUD panel stays out, with its description box.
bool HoldsPanel(int16_t s) { return s == 2 || s == 3 || (s >= 5 && s <= 7) || s == 9 || IsSellPage(s); }

void Go(int16_t state, int16_t choice) {
  HouseMenuState = state;
  HouseMenuChoice = choice;
}

// Every confirmed row of the main menu stores the game first.
void SaveStep() {
  for (size_t i = 0; i < SavedWeaponsOwned.size(); ++i) SavedWeaponsOwned[i] = WeaponsOwned[i];
  for (size_t i = 0; i < SavedAmmo.size(); ++i) SavedAmmo[i] = Ammo[i];
  for (size_t i = 0; i < SavedSkills.size(); ++i) SavedSkills[i] = SkillsLearned[i];
  HouseMenuCalls.saveGame();
}

void Confirm(int16_t h, const HouseRowContext& c) {
  const int16_t s = HouseMenuState, row = HouseMenuChoice;
  const StateSpec& list = kStates[static_cast<size_t>(s)];
  if (row < 1 || row > static_cast<int16_t>(list.rows.size())) return;
  const StateRow& r = list.rows[static_cast<size_t>(row - 1)];
  if (s == 0) SaveStep();
  switch (r.to) {
    case kNone: break;
    case kClose: HouseMenuOpen = 0; break;
    case kAct: CarryOutRow(s, row, h, c); break;
    case kPage: HouseMenuState = s == 13 ? 10 : plat::S16(s + 1); break;
    default:
      Go(r.to, r.choice);
      if (r.rings) HouseMenuCalls.buildSelectionRings();
      break;
  }
  if (s == 5 || s == 6 || s == 9 || IsSellPage(s) || (s == 7 && row <= 12)) {
    HouseMenuCalls.buildSelectionRings();
    HudSlide = 11;
  }
}

// "$" and the price, flush with the bar's right end.
std::string PriceTag(int32_t price) { return "$" + std::to_string(price); }

void DrawPointer() {
  DrawSpriteQuad(QuadVertices, nullptr, SrcRect, plat::S16(MouseX + 4), plat::S16(MouseY + 16), MouseX, MouseY,
                 plat::S16(MouseX + 12), plat::S16(MouseY + 12), MouseX, MouseY, 1, 1, 1, 1, kTrue);
}

}  // namespace

void DrawMenuButton(int16_t x, int16_t y, int16_t row, const std::string& text, int32_t price,
                    int16_t priceCheck) {
  const int32_t top = y + kRowStep * row;
  const plat::Rect bar{x, top, x + kButtonWidth, top + kButtonHeight};
  if (row > 0) {
    if (ControlStyle == 2 && x < MouseX && MouseX < x + kButtonWidth && top < MouseY && MouseY < top + kButtonHeight)
      HouseMenuChoice = row;
    DrawSpriteRect(QuadVertices, nullptr, SrcRect, bar, 0, 0, 0, 1, 0, 0.5f, 0, 0);
  }
  const int16_t ty = plat::S16(top);
  if (priceCheck == kTrue && price > Cash) DrawText(x, ty, text, 0.2f, 1, 1, 0);
  else DrawText(x, ty, text, 0.2f, 0.2f, 0.2f, 0);
  if (price > 0) {
    const std::string tag = PriceTag(price);
    DrawText(plat::S16(x + kButtonWidth - TextWidth(tag)), ty, tag, 0.2f, 0.2f, 0.2f, 0);
  }
  if (HouseMenuChoice == row) DrawSpriteRect(QuadVertices, nullptr, SrcRect, bar, 0.4f, 0.4f, 0.4f, 1, kTrue, 1, 0, 0);
}

void HouseMenuRows(int16_t state, int16_t house, MenuRow (&rows)[19], int16_t& first, int16_t& last) {
  for (MenuRow& r : rows) r = MenuRow{};
  first = 1;
  last = 0;
  if (state < 0 || state >= kHouseMenuStates || house < 0 || house >= kHouses) return;
  const auto h = static_cast<size_t>(house);
  const StateSpec& list = kStates[static_cast<size_t>(state)];
  first = list.first;
  last = list.last;
  if (state == 0 && HouseControl[h] != 0) last = 6;
  rows[0].drawn = true;
  if (list.title == nullptr) rows[0].text = HouseName[h];
  else if (IsSellPage(state)) rows[0].text = std::string(list.title) + std::to_string(state - 9) + "/4)";
  else if (state == 14) rows[0].text = list.title + std::to_string(HouseStrength[h]);
  else rows[0].text = list.title;
  const HouseRowContext c = HouseRowContextNow(house);
  for (int16_t row = 1; row <= last; ++row) {
    MenuRow& r = rows[row];
    const StateRow& sr = list.rows[static_cast<size_t>(row - 1)];
    r.drawn = sr.to != kNone;
    if (sr.text != nullptr) r.text = sr.text;
    if (sr.to == kAct || sr.text == nullptr) DescribeRow(state, row, house, c, r);
  }
}

void RunHouseMenu() {
  SiteState[0] = 2;
  if (HeldLeaderHouse < 0 || HeldLeaderHouse >= kHouses || LeaderTaped == kTrue) {
    HouseMenuOpen = 0;
    return;
  }
  const int16_t house = HeldLeaderHouse;
  const auto h = static_cast<size_t>(house);
  PlayerPose = 0;
  PlayerPoseTimer = 0;
  for (std::string& line : DescriptionLines) line.clear();
  const HouseRowContext c = HouseRowContextNow(house);
  if (ForwardHeld == kTrue) {
    HouseMenuChoice = plat::S16(HouseMenuChoice - 1);
    ForwardHeld = 0;
  }
  if (BackwardHeld == kTrue) {
    HouseMenuChoice = plat::S16(HouseMenuChoice + 1);
    BackwardHeld = 0;
  }
  if (HouseMenuState == 0 && HouseControl[h] == 0 &&
      ((HouseFaction[h] == FactionRebels && RebelStanding < 0) || (HouseFaction[h] == FactionSwat && SwatStanding < 0)))
    Go(8, 1);
  if (HouseFaction[h] != FactionCivilians) StimulyteDealt = 0;

  const int16_t s = HouseMenuState;
  if (s >= 0 && s < kHouseMenuStates) {
    MenuRow rows[19];
    int16_t first = 1, last = 0;
    HouseMenuRows(s, house, rows, first, last);
    if (HouseMenuChoice < first) HouseMenuChoice = last;
    if (HouseMenuChoice > last) HouseMenuChoice = first;
    if (HoldsPanel(s)) HudSlide = 10;
    for (int16_t row = 0; row <= last; ++row)
      if (rows[row].drawn) DrawMenuButton(kMenuX, kMenuY, row, rows[row].text, rows[row].price, rows[row].priceCheck);
    DescribeHighlightedRow(s, HouseMenuChoice, house);
    if (AttackHeld == kTrue) {
      AttackHeld = 0;
      Confirm(house, c);
    }
  }
  if (ControlStyle == 2) DrawPointer();
}

HouseMenuServices RealHouseMenuCalls() {
  return {[] {
            SaveAccount();
            SaveParty();
          },
          TellLeaderStory,
          LoadStoryMission,
          StartBuildingAssault,
          OfferWork,
          BuildSelectionRings,
          ShowItemDescription};
}

HouseMenuServices HouseMenuCalls = RealHouseMenuCalls();
