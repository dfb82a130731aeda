// The account file as the game reads it: a refused file changes nothing, and saving what was
// loaded is a fixed point (load, save, load, save writes the same file twice).
#include "../fixtures/save_state.h"
#include "fuzz.h"
#include "play/state.h"
#include "terminal/accounts.h"
#include "terminal/files.h"
#include "terminal/state.h"

namespace {

constexpr int kSlot = 3, kBaseSlot = 4;

// A known state to start each input from: the account of a new player, loaded.
void LoadBase() {
  AccountSlot = kBaseSlot;
  fuzz::Check(LoadAccount(0), "the base account does not load");
  AccountSlot = kSlot;
  PlayerX = PlayerY = 8224;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder("account");
  ScreenMode = ScreenModeGame;
  fuzz::Check(WriteNewAccountFile(kBaseSlot, "Base"), "the base account was not written");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadBase();
  const std::string before = AccountDump();
  fuzz::Put("saves/KESTAV3.DMS", fuzz::Text(data, size));
  if (!LoadAccount(0)) {
    fuzz::Check(AccountDump() == before, "a refused account changed the game");
    return 0;
  }
  fuzz::Check(WriteAccountFile(), "a loaded account could not be saved");
  const std::string first = fuzz::Get("saves/KESTAV3.DMS");
  fuzz::Check(LoadAccount(0), "a saved account does not load");
  fuzz::Check(WriteAccountFile(), "a loaded account could not be saved again");
  fuzz::Check(fuzz::Get("saves/KESTAV3.DMS") == first, "saving what was loaded is no fixed point");
  return 0;
}
