// Work jobs: a package or a survivor to bring to another house of the same side before a time
// of the day clock, for a pay that grows with the way. The deadline itself is the day clock's
// (world/frame.cpp).
#include <string>
#include <vector>

#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/area.h"
#include "story/house_menu.h"
#include "story/house_rows.h"
#include "story/houses.h"
#include "story/script_text.h"
#include "story/state.h"
#include "story/story_calls.h"
#include "world/state.h"

using plat::kTrue;

namespace {

// A draw loop that finds none of the side's houses this often gives up on chance.
constexpr int kTargetDraws = 10000;
constexpr int16_t kEscortSlot = 3;

float CentreDistance(int16_t from, int16_t to) {
  const CellRect& a = AreaRect(HouseBuilding[static_cast<size_t>(from)]);
  const CellRect& b = AreaRect(HouseBuilding[static_cast<size_t>(to)]);
  return Dist(CentreCellX(a), CentreCellY(a), CentreCellX(b), CentreCellY(b));
}

// Minutes of the day a clock tick shows.
int32_t MinuteOfDay(int32_t ticks) { return plat::Mod(plat::Near(ticks * 0.288 + 1300), 1440); }

// The other houses of the side that stand in a building; -1 when there is none.
int16_t DrawTarget(int16_t house) {
  const Faction side = HouseFaction[static_cast<size_t>(house)];
  auto candidate = [house, side](int t) {
    const auto i = static_cast<size_t>(t);
    return t != house && HouseFaction[i] == side && IsBuildingArea(HouseBuilding[i]);
  };
  int16_t first = -1;
  for (int t = kHouses - 1; t >= 0; --t)
    if (candidate(t)) first = static_cast<int16_t>(t);
  if (first < 0) return -1;
  for (int n = 0; n < kTargetDraws; ++n) {
    const auto t = static_cast<int16_t>(plat::Floor(plat::Rnd() * 31.9));
    if (candidate(t)) return t;
  }
  return first;
}

}  // namespace

void OfferWork(int16_t house) {
  if (house < 0 || house >= kHouses) return;
  const int16_t t = DrawTarget(house);
  if (t < 0) {
    // Nobody of the side to work for: no offer, and the menu stays.
    HouseMenuOpen = kTrue;
    return;
  }
  JobTarget = t;
  JobActive = kTrue;
  const float d = CentreDistance(house, t);
  int32_t deadline = plat::Near(d * 14.0f + static_cast<float>(Clock) + 1000.0f);
  if (deadline >= 5000) deadline = plat::Mod(deadline, 5000);
  JobDeadline = static_cast<int16_t>(deadline);
  JobPay = plat::S16(plat::Near(2.0f * d));
  const std::string day = MinuteOfDay(JobDeadline) < MinuteOfDay(Clock) ? " tomorrow.;" : " today.;";
  const std::string due = FormatClock(JobDeadline);
  const std::string target = ScriptSafeName(HouseName[static_cast<size_t>(t)]);
  JobIsEscort = 0;
  if (plat::Rnd() < 0.6 && PartyPresent[kEscortSlot] == 0) {
    StoryCalls.createSurvivor(0, kTrue, kEscortSlot);
    // A survivor who did not come cannot be escorted: the job is a delivery then.
    if (PartyPresent[kEscortSlot] != 0) {
      JobIsEscort = 1;
      PartyX[kEscortSlot] = plat::S16(SiteX[0] * 64 + 12);
      PartyY[kEscortSlot] = plat::S16(SiteY[0] * 64 + 12);
      JobPay = plat::S16(plat::Near(JobPay * 0.9));
      PendingScript = "say/-2/I need you to escort " + ScriptSafeName(PartyFirstName[kEscortSlot]) + " to " + target +
                      " by " + due + day;
    }
  }
  if (JobIsEscort == 0) PendingScript = "say/-2/I need a package delivered to " + target + " by " + due + day;
  PendingScript += "say/-2/I'll pay you $" + std::to_string(JobPay) + ".;";
  StoryCalls.startScript(-1);
  ScriptDelay = 4;
}

void CompleteJob() {
  if (JobTarget < 0 || JobTarget >= kHouses) return;
  const auto t = static_cast<size_t>(JobTarget);
  if (HouseFaction[t] == FactionSwat) SwatStanding = plat::S16(SwatStanding + 5);
  if (HouseFaction[t] == FactionRebels) RebelStanding = plat::S16(RebelStanding + 5);
  const std::string pay = std::to_string(JobPay);
  const float r = plat::Rnd();
  if (JobIsEscort == 1) {
    const std::string name = ScriptSafeName(PartyFirstName[kEscortSlot]);
    if (r < 0.5)
      PendingScript = "say/-2/You brought " + name + "!;say/-3/Yep.;say/-2/Excellent.  Here is your payment.;";
    else
      PendingScript = "say/-2/" + name + "!;say/-3/Delivered as promised.;say/-2/Fantastic.  Here is $" + pay + ".;";
    PartyPresent[kEscortSlot] = 0;
    PartyX[kEscortSlot] = 0;
    PartyY[kEscortSlot] = 0;
  } else {
    const std::string target = ScriptSafeName(HouseName[t]);
    const std::vector<std::string> lines = {
        "say/-2/Thank you.  Here is your payment.;",
        "say/-2/Excellent.  Here's $" + pay + " as promised.;",
        "say/-2/Great.  What do I owe you?;say/-3/$" + pay + ".;say/-2/Ok. There ya go.;",
        "say/-2/Fantastic!  Its so hard finding someone who can deliver packages without getting killed these days.;",
        "say/-2/You're here!;say/-3/I've got a delivery for " + target + ".;say/-2/That's me!  Here's $" + pay + ".;",
        "say/-2/Great.  How much did they say?;say/-3/$" + pay + ".;say/-2/Fair enough.;",
        "say/-3/Package for " + target + ".;say/-2/Thank you.  Here is your payment.;",
        "say/-3/Delivery for " + target + ".;say/-2/Excellent.  Here's $" + pay + " as promised.;",
        "say/-3/I've got a package for " + target + ".;say/-2/Great.  What do I owe you?;say/-3/$" + pay +
            ".;say/-2/Ok. There ya go.;",
        "say/-2/Great.  Here's the $" + pay + " we owe you.;",
    };
    size_t row = 0;
    while (row + 1 < lines.size() && !(r < (row + 1) / 10.0)) ++row;
    PendingScript = lines[row];
  }
  Cash = AddCash(JobPay);
  JobActive = 0;
  StoryCalls.startScript(-1);
  ScriptDelay = 4;
  HouseMenuOpen = 0;
  ReturnToHouseMenu = kTrue;
  HouseMenuState = 0;
  HouseMenuChoice = 1;
  StimulyteDealt = kTrue;
}
