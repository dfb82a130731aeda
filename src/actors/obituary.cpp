// The host's line of how a network player died.
#include <string>

#include "actors/combat.h"
#include "actors/state.h"
#include "net/send.h"
#include "shell/state.h"

// Chooses a death message from the victim's last recorded hitter and weapon, then hands it to
// ServerSend. An invalid victim index ends the call before any name is read or message sent. The
// weapon matters only when the hitter is a valid party index.
void BuildObituary(int16_t player) {
  if (player < 0 || player > 3) return;
  const std::string& victim = PartyFirstName[player];
  const int16_t k = LastHitBy[player];
  std::string text;
  // A hitter outside 0..3 names no party member, so this test also keeps the name lookup below in
  // range.
  if (k < 0 || k > 3) {
    text = victim + " died.";
  } else {
    const std::string& killer = PartyFirstName[k];
    switch (LastHitWeapon[player]) {
      case 0: text = victim + " got owned by " + killer + "'s 9."; break;
      case 1: text = killer + " blasted " + victim + "'s face off with his handcannon."; break;
      case 2: text = victim + " ate " + killer + "'s flaming phosphors."; break;
      case 3: text = killer + " killed " + victim + " cemetery man style."; break;
      case 4: text = killer + " perforated " + victim + " with the SMG."; break;
      case 5: text = killer + " introduced " + victim + " to his boomstick."; break;
      case 6: text = killer + " flamed " + victim + "."; break;
      case 7: text = killer + " carved " + victim + "'s face open."; break;
      case 8: text = killer + " went chainsaw massacre style on " + victim + "."; break;
      case 9: text = killer + " hunted for " + victim + "...and won!"; break;
      case 10: text = killer + " impaled " + victim + " with a pound of steel."; break;
      case 11: text = killer + " lasergunned " + victim + "."; break;
      case 12: text = killer + " assassinated " + victim + " with a silenced 9."; break;
      case 13: text = killer + " killed " + victim + " a hundred times with the Tec-9."; break;
      // Weapon values outside 0..13, negative ones included, still credit the killer.
      default: text = killer + " killed " + victim + "."; break;
    }
  }
  // Each path through the choices above has filled the text by now.
  ServerSend(text, 0, 0);
}
