// Sprite sheets: which bitmap fills which surface, in which kind and size, and when.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/rt.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "terminal/terminal.h"
#include "world/map.h"

namespace {

constexpr bool kPlain = false, kTexture = true;
constexpr bool kBlackKey = true, kNoKey = false;

std::string Num(int n) { return std::to_string(n); }

// A fresh random number 0..10000 in upper-case hexadecimal, for the boot text.
std::string BootHex() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(plat::Near(plat::Rnd() * 10000.0)));
  return buf;
}

void Boot(const std::string& text) { TerminalPrintForced(0, text); }

void Release(Sheet& s) { s.reset(); }
template <size_t N>
void Release(std::array<Sheet, N>& sheets) {
  for (Sheet& s : sheets) s.reset();
}

}  // namespace

// Both description setters overwrite the shared SheetDesc, so a description holds only until the
// next one is set; LoadSheet sets it and uses it at once.
void SetPlainDesc(int32_t width, int32_t height) {
  SheetDesc = SurfaceDesc{kSdCaps | kSdHeight | kSdWidth, height, width, kCapsOffscreenPlain, 0};
}

void SetTextureDesc(int32_t width, int32_t height, bool blackKey) {
  SheetDesc = SurfaceDesc{kSdCaps | kSdHeight | kSdWidth | (blackKey ? kSdSrcColorKey : 0u), height,
                          width, kCapsTexture, kCaps2TextureManage};
}

// Only the size and the colour-key flag of the description reach the platform; the caps values
// have no effect here.
Sheet CreateSurface(const SurfaceDesc& desc) {
  return plat::CreateSurface(desc.width, desc.height, (desc.flags & kSdSrcColorKey) != 0);
}

Sheet CreateSurfaceFromFile(const std::string& gamePath, const SurfaceDesc& desc) {
  std::string path = plat::ResolvePath(gamePath);
  // This text stands when ResolvePath gives an empty path, because LoadBmp, which is handed the
  // error string, is then not called.
  std::string error = "the path leaves the program folder";
  Sheet loaded;
  if (!path.empty()) loaded = plat::LoadBmp(path, (desc.flags & kSdSrcColorKey) != 0, &error);
  // The next line dereferences the surface, so the code depends on Fatal not returning.
  if (!loaded) plat::Fatal("Cannot load the bitmap " + gamePath + ": " + error);
  if (loaded->Width() == desc.width && loaded->Height() == desc.height) return loaded;
  // A bitmap of another size keeps its own pixels at the top left; the rest stays black.
  Sheet fitted = plat::CreateSurface(desc.width, desc.height, loaded->ColorKeyed());
  plat::BltFast(*fitted, 0, 0, *loaded, plat::Rect{0, 0, loaded->Width(), loaded->Height()}, false);
  return fitted;
}

// width and height are the size the surface must have, not a claim about the file:
// CreateSurfaceFromFile fits a bitmap of another size. The old surface is let go before the new
// file is read, so dst is empty while loading runs.
void LoadSheet(Sheet& dst, const std::string& gamePath, bool texture, int32_t width,
               int32_t height, bool blackKey) {
  if (texture) SetTextureDesc(width, height, blackKey);
  else SetPlainDesc(width, height);
  dst.reset();
  dst = CreateSurfaceFromFile(gamePath, SheetDesc);
  // A plain surface gets its key set after creation; a texture has it in its description.
  if (!texture && blackKey) dst->SetColorKeyed(true);
}

// The body pages and the boss sheets are read when an actor first needs them, in the middle of
// a game; one that is missing ends start-up here, by its name, instead of the game later.
void CheckOnDemandPages() {
  std::vector<std::string> names;
  // Kind 3 has no files of its own: LoadBossSheets turns it into 0 before it builds a name. The
  // names built here must stay in step with those in LoadBossSheets and LoadBodySheet, or the
  // check passes while a later load fails.
  for (int k : {0, 1, 2, 4, 5, 6, 7}) {
    names.push_back("\\gfx\\blegs" + Num(k) + ".bmp");
    names.push_back("\\gfx\\btorso" + Num(k) + ".bmp");
  }
  for (int n = 0; n < kLegsPages; ++n) names.push_back("\\gfx\\legs" + Num(n) + ".bmp");
  for (int n = 0; n < kTorsoPages; ++n) names.push_back("\\gfx\\torso" + Num(n) + ".bmp");
  for (int n = 0; n < kAccessoryPages; ++n) names.push_back("\\gfx\\haccs" + Num(n) + ".bmp");
  // Only the presence of a regular file is checked, and nothing is decoded, so a damaged bitmap
  // still stops the program when its sheet is loaded.
  for (const std::string& name : names) {
    std::string path = plat::ResolvePath(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
      plat::Fatal("Cannot load the bitmap " + name + ": the file is missing");
  }
}

void LoadGraphics() {
  ResetGameState(0);
  SetDefaultKeys();
  // The ramp has to be read before the first tint, because TintEntry works from GammaOriginal and
  // ResetGamma writes those values back.
  if (GammaSupported == plat::kTrue) InitGammaControl();
  LoadSheet(BackSheet, "\\gfx\\back.bmp", kPlain, 640, 480, kNoKey);
  plat::PumpEvents();
  PlayStartupSplash();
  // Form_KeyDown sorts keys by ScreenMode, so from here on they go to the terminal, where the boot
  // text is printed.
  ScreenMode = ScreenModeTerminal;

  LoadSheet(TextSheet, "\\gfx\\text.bmp", kTexture, 256, 256, kBlackKey);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", kTexture, 256, 256, kBlackKey);
  LoadSheet(SpriteSheet, "\\gfx\\sprite.bmp", kTexture, 256, 256, kBlackKey);
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", kPlain, 640, 480, kBlackKey);
  Boot("### SYSTEM INITIALIZED ###");
  LoadSheet(ChopperSheet, "\\gfx\\chopper.bmp", kPlain, 256, 256, kBlackKey);
  LoadSheet(DeliverySheet, "\\gfx\\truck.bmp", kPlain, 256, 256, kBlackKey);
  LoadSheet(DeliverySheetOther, "\\gfx\\med.bmp", kPlain, 256, 256, kBlackKey);
  DeliverySheetKind = 0;
  Boot("INITIALIZING MEMBUFF.DLL");
  LoadSheet(MapSheet, "\\gfx\\map.bmp", kPlain, 256, 256, kNoKey);
  Boot("REORGANIZING MEMORY BUFFERS");
  LoadSheet(PickupSheet, "\\gfx\\pickups.bmp", kPlain, 256, 256, kBlackKey);
  Boot("SYSTEM STABLE");
  LoadSheet(BikeSheet, "\\gfx\\bike.bmp", kPlain, 512, 384, kBlackKey);
  Boot("CMOS BIOS SETUP BYPASS");
  LoadSheet(CarlSheet, "\\gfx\\carl.bmp", kPlain, 384, 480, kBlackKey);
  Boot("ECHO BOUNCE V.92");
  LoadSheet(CBodySheet, "\\gfx\\cbody.bmp", kPlain, 256, 256, kBlackKey);
  Boot(". . . . . . . . . . . . . . .");
  for (int n = 0; n < 2; ++n) {
    LoadSheet(DogSheets[n], "\\gfx\\dog" + Num(n) + ".bmp", kPlain, 256, 256, kBlackKey);
    Boot("MODULAR INPUT [" + BootHex() + "]");
  }
  for (int n = 0; n < 4; ++n)
    LoadSheet(ZombieLegsSheets[n], "\\gfx\\zlegs" + Num(n) + ".bmp", kPlain, 256, 256, kBlackKey);
  Boot("PATCH REWRITE [" + BootHex() + "]");
  for (int n = 0; n < 7; ++n)
    LoadSheet(ZombieTorsoSheets[n], "\\gfx\\ztorso" + Num(n) + ".bmp", kPlain, 256, 256, kBlackKey);
  Boot("PATCH REWRITE [" + BootHex() + "]");
  for (int n = 0; n < 2; ++n)
    LoadSheet(ZombieHeadSheets[n], "\\gfx\\zheads" + Num(n) + ".bmp", kPlain, 256, 256, kBlackKey);
  Boot("PATCH REWRITE [" + BootHex() + "]");
  for (int n = 0; n < 5; ++n) {
    LoadSheet(GunSheets[n], "\\gfx\\guns" + Num(n) + ".bmp", kPlain, 256, 256, kBlackKey);
    Boot("LOADING ZBREAK [" + BootHex() + "]");
  }
  Boot("TERMINATING BUFFERS");
  Boot("ACCESSING MODULAR EXPORT");
  for (int n = 0; n < 3; ++n) {
    LoadSheet(HeadSheets[n], "\\gfx\\heads" + Num(n) + ".bmp", kPlain, 256, 256, kBlackKey);
    Boot("REDEFINED SOURCE [" + BootHex() + "]");
  }
  LoadSheet(BansheeSheet, "\\gfx\\banshee.bmp", kTexture, 256, 256, kBlackKey);
  Boot("ENCRYPTION COMPLETE");
  CheckOnDemandPages();
  Boot("BUILDING [" + BootHex() + "]");
  ScreenMode = ScreenModeTerminal;
}

// The style chooses a one-letter prefix, and the tests below replace it for sheets that styles
// share. A negative n leaves the number out: style 1 with "doors" and -1 gives \gfx\zdoors.bmp. A
// style outside 0..4 gives an empty name.
std::string SceneFileName(int16_t style, const std::string& stem, int n) {
  static const char* const kPrefix[5] = {"", "z", "c", "x", "m"};
  if (style < 0 || style > 4) return "";
  std::string p = kPrefix[style];
  if (stem == "scene") {
    // Scene 9 is one unprefixed file for all five styles, and style 2 also takes the unprefixed
    // scene 8.
    if (n == 9) p = "";
    if (style == 2 && n == 8) p = "";
    // Style 4 has a single scene sheet of its own, number 8. Sheets 0, 4 and 5 come from style 2,
    // so n = 4 gives cscene4.bmp, and the rest are unprefixed, so n = 3 gives scene3.bmp.
    if (style == 4) {
      if (n == 0 || n == 4 || n == 5) p = "c";
      else if (n != 8) p = "";
    }
  } else if (stem == "floor") {
    if (n == 4) p = "";
  } else if (stem == "wall") {
    // Wall 5 of styles 1 and 4 is the file of style 2, cwall5.bmp; styles 0 and 3 keep their own.
    if (n == 5 && (style == 1 || style == 4)) p = "c";
  }
  return "\\gfx\\" + p + stem + (n >= 0 ? Num(n) : std::string()) + ".bmp";
}

void LoadSceneGraphics(int16_t style) {
  // The same range as in SceneFileName, which has no name to give outside it. The sheets of the
  // previous style then stay loaded.
  if (style < 0 || style > 4) return;
  for (int n = 0; n < 10; ++n) {
    std::string file = SceneFileName(style, "scene", n);
    // Each scene bitmap is read twice, because kind and colour key belong to the surface: a keyed
    // plain one and a texture without a key, from the same pixels.
    LoadSheet(ScenePlain[n], file, kPlain, 256, 256, kBlackKey);
    LoadSheet(SceneTexture[n], file, kTexture, 256, 256, kNoKey);
  }
  LoadSheet(DoorSheet, SceneFileName(style, "doors", -1), kTexture, 256, 256, kNoKey);
  for (int n = 0; n < 5; ++n)
    LoadSheet(FloorSheets[n], SceneFileName(style, "floor", n), kTexture, 256, 256, kNoKey);
  for (int n = 0; n < 6; ++n)
    LoadSheet(WallSheets[n], SceneFileName(style, "wall", n), kTexture, 256, 256, kNoKey);
}

// kind is a reference, so a caller that passes 3 finds 0 in its variable afterwards. Kinds outside
// 0..7 load nothing and leave BossSheetsLoaded as it was.
void LoadBossSheets(int16_t& kind) {
  if (kind == 3) kind = 0;
  if (kind < 0 || kind > 7) return;
  LoadSheet(BossLegsSheet, "\\gfx\\blegs" + Num(kind) + ".bmp", kPlain, 384, 384, kBlackKey);
  LoadSheet(BossTorsoSheet, "\\gfx\\btorso" + Num(kind) + ".bmp", kPlain, 384, 384, kBlackKey);
  BossSheetsLoaded = plat::kTrue;
}

// part chooses the array: 0 legs, 1 torso, 2 accessory. The loaded flag is set only after
// LoadSheet returns. An unknown part or page changes nothing, and a page that is already loaded is
// read again, so callers test the flag if they want to avoid that.
void LoadBodySheet(int16_t page, int16_t part) {
  if (part == 0 && page >= 0 && page < kLegsPages) {
    LoadSheet(LegsSheet[page], "\\gfx\\legs" + Num(page) + ".bmp", kPlain, 256, 256, kBlackKey);
    LegsSheetLoaded[page] = plat::kTrue;
  } else if (part == 1 && page >= 0 && page < kTorsoPages) {
    LoadSheet(TorsoSheet[page], "\\gfx\\torso" + Num(page) + ".bmp", kPlain, 256, 256, kBlackKey);
    TorsoSheetLoaded[page] = plat::kTrue;
  } else if (part == 2 && page >= 0 && page < kAccessoryPages) {
    LoadSheet(AccessorySheet[page], "\\gfx\\haccs" + Num(page) + ".bmp", kPlain, 256, 256,
              kBlackKey);
    AccessorySheetLoaded[page] = plat::kTrue;
  }
}

void ReleaseGraphics() {
  // Single sheets are released through this list and arrays one by one below; a new sheet has to
  // be added to one or the other to be released here.
  for (Sheet* s : {&BackSheet, &MiscSheet, &TextSheet, &FxSheet, &SpriteSheet, &DoorSheet,
                   &MapSheet, &ChopperSheet, &DeliverySheet, &DeliverySheetOther, &CBodySheet, &CarlSheet,
                   &BansheeSheet, &PickupSheet, &BikeSheet})
    Release(*s);
  if (BossSheetsLoaded == plat::kTrue) {
    Release(BossLegsSheet);
    Release(BossTorsoSheet);
    BossSheetsLoaded = 0;
  }
  Release(AccessorySheet);
  Release(LegsSheet);
  Release(TorsoSheet);
  // The flags are cleared together with the surfaces. One left set would claim a page whose
  // surface is gone, and code that trusts the flag would not load it again.
  AccessorySheetLoaded.fill(0);
  LegsSheetLoaded.fill(0);
  TorsoSheetLoaded.fill(0);
  Release(DogSheets);
  Release(FloorSheets);
  Release(WallSheets);
  Release(ScenePlain);
  Release(SceneTexture);
  Release(HeadSheets);
  Release(GunSheets);
  Release(ZombieLegsSheets);
  Release(ZombieTorsoSheets);
  Release(ZombieHeadSheets);
  ReleaseAllSounds();
}
