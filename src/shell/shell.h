// The shell's routines: start-up, the frame loop and shutdown, input, loading, sound, console
// lines, gamma tints, the drawing primitives and the small shared functions.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/graphics.h"
#include "shell/state.h"

// ---- Start-up, frame loop, shutdown -------------------------------------------------------

// The main window's load event: runs Init, which runs the frame loop for the program's life.
void Form_Load();
void Init();
// One frame: dispatch by ScreenMode, the scene, the network tick and the pacing.
void RunFrame();
// -1 while the display can be drawn to (the window is not minimised).
int16_t DisplayReady();
// Shutdown; ends the program.
[[noreturn]] void EndIt();

// The frame pacing, apart so that its arithmetic can be checked on its own: given the
// milliseconds a frame took and whether catch-up frames apply, how many catch-up game frames
// run and how many milliseconds after the frame's start the next frame may begin.
struct FramePacing {
  int catchUpFrames;
  uint32_t target;
};
FramePacing PaceFrame(uint32_t elapsed, bool catchUp);

// ---- Input --------------------------------------------------------------------------------

void Form_KeyDown(int16_t keyCode, int16_t shift);
void Form_KeyUp(int16_t keyCode, int16_t shift);
void Form_KeyPress(int16_t ascii);
void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
void Form_MouseUp(int16_t button, int16_t shift, float x, float y);
void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
// Hooks the handlers above (and the close box, which runs EndIt) to the window's events.
// A test that runs frames itself may end its run on the close event instead of the program.
void InstallWindowHandlers(std::function<void()> onClose = nullptr);
void SetDefaultKeys();
// The text of a key: the character it types or its name. Lower -1 gives small letters and the
// unshifted signs while Shift is up.
std::string KeyCodeText(int16_t keyCode, int16_t lower);
inline std::string KeyText(int16_t keyCode, int16_t lower) { return KeyCodeText(keyCode, lower); }

// ---- Loading ------------------------------------------------------------------------------

// Creates a surface from a bitmap of the program folder ("\gfx\back.bmp") as SheetDesc
// describes it (size, colour key). A missing or unreadable bitmap ends the program with a
// report that names the file.
Sheet CreateSurfaceFromFile(const std::string& gamePath, const SurfaceDesc& desc);
// A blank (black) surface as SheetDesc describes it.
Sheet CreateSurface(const SurfaceDesc& desc);
// Fills SheetDesc for a plain surface, or a managed texture with or without the black colour
// key (a plain surface gets its key after creation: SetColorKeyed).
void SetPlainDesc(int32_t width, int32_t height);
void SetTextureDesc(int32_t width, int32_t height, bool blackKey);
// Replaces dst by a plain surface or a texture from a bitmap, with or without the black key.
void LoadSheet(Sheet& dst, const std::string& gamePath, bool texture, int32_t width,
               int32_t height, bool blackKey);
// The file of scene set picture `stem` ("scene", "doors", "floor", "wall") number n (-1 for
// none) in a map style, after the fixed substitutions; "" for a style outside 0..4.
std::string SceneFileName(int16_t style, const std::string& stem, int n);

void LoadGraphics();
// Ends the program, naming the file, when a body page or a boss sheet is missing.
void CheckOnDemandPages();
// Style 0..4 (MapStyle); other values load nothing.
void LoadSceneGraphics(int16_t style);
// Variant 0..7; variant 3 uses the pictures of 0 and is written back as 0. Other values load
// nothing.
void LoadBossSheets(int16_t& kind);
// Part 0 legs (pages 0..8), 1 torso (0..27), 2 head accessories (0..10).
void LoadBodySheet(int16_t page, int16_t part);
// Lets go of every loaded body page and clears its mark (done at every map reset).
void ReleaseBodyPages();
void ReleaseGraphics();

// ---- Sound --------------------------------------------------------------------------------

void LoadMusicLoops();
// Loads the sound of an id (-1, 0..82, 99) into its buffer and ages the bank.
void LoadSound(int16_t soundId);
void PlaySound(int16_t soundId, int32_t volume, int32_t pan, int16_t force);
void StopAllSounds();
// The sound recorder, for tests: while on, every PlaySound request is kept with its arguments
// as passed, whether or not it is heard. Switching it on empties the list.
struct SoundRecord {
  int16_t id;
  int32_t volume, pan;
  int16_t force;
};
void RecordSounds(bool on);
const std::vector<SoundRecord>& RecordedSounds();
// Releases every loaded sound and the music loops (shutdown).
void ReleaseAllSounds();
// The buffer that holds an id's sound: the bank slot for 0..82, the static's buffer for -1, the
// credits music's for 99; 0 for anything else or when it is not loaded.
plat::SoundRef SoundBufferOf(int16_t soundId);
// Stops and releases the buffer of an id; for a bank id it also clears the mark, so that the
// next PlaySound loads it again.
void ReleaseSound(int16_t soundId);
// The wave file of an id ("\sfx\step1.Wav"), "" for ids without a file.
std::string SoundFileName(int16_t soundId);

// ---- Console ------------------------------------------------------------------------------

void PushConsoleLine(const std::string& text);
void TerminalPrint(const std::string& text);
void TerminalPrintForced(int16_t step, const std::string& text);

// ---- Gamma --------------------------------------------------------------------------------

void InitGammaControl();
void SetGammaTint(int16_t& redPct, int16_t& greenPct, int16_t& bluePct, int16_t& firstEntry,
                  int16_t& stride);
// The same for values that need not be written back (literals, expressions).
void SetGammaTint(int redPct, int greenPct, int bluePct, int firstEntry, int stride);
void ResetGamma();
void SetNightVisionRamp();
void UpdateScreenGamma(int16_t& firstEntry, int16_t& stride);
void UpdateScreenGamma(int firstEntry, int stride);
// The tint of one ramp entry by a percent -100..100.
int32_t TintEntry(int32_t original, int32_t pct);

// ---- Shared small functions ---------------------------------------------------------------

float Dist(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Field n (from 1) of text split at the one-character delimiter; an empty delimiter means ","
// and is written back into the caller's variable.
std::string GetField(const std::string& text, int16_t n, std::string& delim);
std::string GetField(const std::string& text, int16_t n, const std::string& delim = ",");
// A newly created GUID in its braced text form, "{8-4-4-4-12}" upper-case hexadecimal digits:
// the generator of the root graphics object that the terminal's "guid" command prints from.
std::string CreateNewGuid();

// ---- Textured quads -----------------------------------------------------------------------

// A surface argument: a sheet variable, a surface pointer or nullptr.
struct SurfaceArg {
  const plat::Surface* surface;
  SurfaceArg(const Sheet& s) : surface(s.get()) {}
  SurfaceArg(const plat::Surface* s) : surface(s) {}
  SurfaceArg(std::nullptr_t) : surface(nullptr) {}
};

using QuadArray = std::array<plat::TLVertex, 4>;

// Corners in strip order: bottom-left, top-left, bottom-right, top-right of the picture.
// additive -1 adds to the screen; any other value blends by alpha.
void DrawSpriteQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source,
                    int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                    int16_t x4, int16_t y4, float red, float green, float blue, float alpha,
                    int16_t additive);
// In the cheat view both take the matrix strip: they write it into the caller's source
// rectangle and, when the flag is a variable, -1 into it (the quad is then additive).
void DrawShadedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source,
                    int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                    int16_t x4, int16_t y4, float alpha, float bright1, float bright2,
                    float bright3, float bright4, int16_t& additive);
void DrawShadedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source,
                    int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                    int16_t x4, int16_t y4, float alpha, float bright1, float bright2,
                    float bright3, float bright4, int additive);
void DrawTintedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source,
                    int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                    int16_t x4, int16_t y4, float alpha, float bright1, float bright2,
                    float bright3, float bright4, int16_t& additive);
void DrawTintedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source,
                    int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                    int16_t x4, int16_t y4, float alpha, float bright1, float bright2,
                    float bright3, float bright4, int additive);
// A strip of FxSheet from point 1 to point 2; width2 0 means width1, -1 a point.
void DrawBeam(QuadArray& vertices, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float width1,
              float red, float green, float blue, float alpha, int16_t additive, float opacity,
              float width2, int16_t cell);
void DrawSpriteRect(QuadArray& vertices, SurfaceArg texture, const plat::Rect& source,
                    const plat::Rect& destination, float red, float green, float blue, float alpha,
                    int16_t additive, float opacity, int16_t mirrorX, int16_t mirrorY);
// Direction from point 1 to point 2: radians counter-clockwise with y down, pi taken as 3.14.
float GetAngle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
float SineRamp(float start, float end, float t);
// The day factor of the street view's shading (0.7 at night, 1 by day).
float DayFactor();

// ---- Blits and effect sprites -------------------------------------------------------------

void ClipSourceRect(int16_t& x, int16_t& y);
// flags 1: skip the source's colour-keyed pixels.
void BltSprite(int16_t x, int16_t y, SurfaceArg surface, const plat::Rect& rect,
               int32_t flags);
void MarkAutomapDot(int16_t x, int16_t y);
// The blit recorder, beside the device's draw recorder, for tests: while on, every BltSprite
// that reaches the back buffer (not in catch-up frames) is kept, with the rectangle as passed
// (after the caller's clipping). Switching it on empties the list.
struct BlitRecord {
  int16_t x, y;
  const plat::Surface* surface;
  plat::Rect rect;
  int32_t flags;
};
void RecordBlits(bool on);
const std::vector<BlitRecord>& RecordedBlits();
void DrawEffectSprite(int16_t x, int16_t y, int16_t frame, int16_t halfSize, float red,
                      float green, float blue, int16_t asQuad);
void DrawSpinningEffect(int16_t x, int16_t y, int16_t size, float red, float green, float blue);

// ---- Text ---------------------------------------------------------------------------------

// Draws in the complement of the colour given (0, 0, 0 is white), in the look of the screen
// mode; centred -1 centres the text on x.
void DrawText(int16_t x, int16_t y, const std::string& text, float red, float green, float blue,
              int16_t centred);
// The text recorder, beside the blit recorder, for tests: while on, every DrawText of a drawn
// frame (not of a catch-up frame) is kept with its arguments as passed. Switching it on empties
// the list.
struct TextRecord {
  int16_t x, y;
  std::string text;
  float red, green, blue;
  int16_t centred;
};
void RecordTexts(bool on);
const std::vector<TextRecord>& RecordedTexts();
int16_t TextWidth(const std::string& text);
int16_t CharAdvance(char c);
int16_t CharAdvance(const std::string& ch);
int16_t GlyphIndex(char c);
int16_t GlyphIndex(const std::string& ch);
