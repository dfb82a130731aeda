// The rasterizer: our own device in place of the Direct3D 7 device. It draws pre-transformed,
// lit quads as 4-vertex triangle strips into a target surface (the 640x480 back buffer), with
// render states that persist between calls exactly as a device's do.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace plat {

namespace raster {
struct DrawCtx;
enum class Shade;
enum class Blend;
}  // namespace raster

// Transformed-and-lit vertex: screen x, y, depth, reciprocal w, diffuse and specular ARGB, u, v.
struct TLVertex {
  float sx = 0, sy = 0, sz = 0, rhw = 1;
  uint32_t diffuse = 0xFFFFFFFF, specular = 0;
  float tu = 0, tv = 0;
};

// State numbers as the game's drawing routines set them.
enum RenderStateType : int {
  RS_SRCBLEND = 19,
  RS_DESTBLEND = 20,
  RS_ALPHABLENDENABLE = 27,
  RS_COLORKEYENABLE = 41,
  RS_TEXTUREFACTOR = 60,
  RS_COLORKEYBLENDENABLE = 144,
};
enum BlendValue : int { BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6 };
enum TextureStageStateType : int {
  TSS_COLOROP = 1,
  TSS_COLORARG1 = 2,
  TSS_COLORARG2 = 3,
  TSS_ALPHAOP = 4,
  TSS_ALPHAARG1 = 5,
  TSS_ALPHAARG2 = 6,
  TSS_ADDRESS = 12,
  TSS_MAGFILTER = 16,
  TSS_MINFILTER = 17,
  TSS_MIPFILTER = 18,
};
enum TextureArg : int { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3 };
enum FilterValue : int { FILTER_NONE = 0, FILTER_POINT = 1, FILTER_LINEAR = 2, MIPFILTER_LINEAR = 3 };
enum PrimitiveType : int { PT_TRIANGLESTRIP = 5 };
constexpr int kFvfTLVertex = 452;

// ARGB packed from four floats 0..1 (clamped; rounded to nearest), as the root object packs it.
uint32_t PackColor(float r, float g, float b, float a);

// What one draw call saw (for tests: switch the recorder on, draw, inspect).
struct DrawRecord {
  TLVertex v[4];
  const Surface* texture;
  bool alphaBlend, colorKey, additive, linear;
  int srcBlend, destBlend, alphaArg1;
  uint32_t textureFactor;
};

// What the device models of a device's states: blending on or off with the factors ZERO, ONE,
// source colour, source alpha and their inverses (and target colour; the target has no alpha,
// it counts as 1), ONE/ONE saturating; the colour key (COLORKEYENABLE; keyed texels drop out of
// a filtered sample, the other weights renormalised, and a sample of only keyed texels draws
// nothing); the texture factor; POINT or LINEAR filtering (MINFILTER when the texture is shrunk,
// MAGFILTER otherwise); stage 0's colour and alpha operations SELECTARG1, SELECTARG2, MODULATE
// and DISABLE over TEXTURE, DIFFUSE, CURRENT (the diffuse at stage 0) and TFACTOR. A texture
// has no alpha (texel alpha is 1); without a texture the texel is white, so the diffuse colour
// is drawn. Addressing always wraps; mipmaps do not exist (MIPFILTER is kept and ignored).
//
// Rasterization: pixel centres on integer coordinates, the top-left fill rule, texel centres at
// (i + 0.5) / size, colours interpolated per pixel across each triangle (Gouraud) and clamped
// to 0..255. A 1:1 quad from (x, y) to (x + w, y + h) with u, v from its texel rectangle / 256
// reproduces the texels exactly with point filtering, mirrored quads too (a sample on a texel
// border goes to the texel on the side the quad runs towards).
class Device {
 public:
  explicit Device(Surface* target);
  void SetTarget(Surface* target);
  Surface* Target() const { return target_; }

  // Begin and end scene nest; drawing outside a scene still draws (the game never does it).
  void BeginScene();
  void EndScene();
  int SceneDepth() const { return sceneDepth_; }

  void SetRenderState(int state, uint32_t value);
  uint32_t GetRenderState(int state) const;
  void SetTextureStageState(int stage, int state, uint32_t value);
  uint32_t GetTextureStageState(int stage, int state) const;
  void SetTexture(int stage, const Surface* texture);
  const Surface* GetTexture(int stage) const;

  // Draws a 4-vertex triangle strip (triangles 0-1-2 and 1-2-3). Other counts draw count-2
  // strip triangles; other primitive types draw nothing. Both windings draw (nothing is culled).
  // Degenerate, self-intersecting, huge and non-finite quads never crash: a strip with a
  // non-finite position or texture coordinate draws nothing, and coordinates beyond +-2^24 are
  // clamped. Depth, rhw and specular take no part (the game's vertices are all screen-space
  // with rhw 1). Only stage 0 exists; states of other stages are ignored.
  void DrawPrimitive(int primitiveType, int fvf, const TLVertex* vertices, int count, int flags = 0);

  // The draw-call recorder.
  void Record(bool on) { recording_ = on; if (on) records_.clear(); }
  const std::vector<DrawRecord>& Records() const { return records_; }

  // Back to the device defaults (no texture, blending off, point filter, ...).
  void ResetStates();

 private:
  Surface* target_;
  int sceneDepth_ = 0;
  uint32_t rs_[256] = {};
  uint32_t tss_[32] = {};
  const Surface* texture_ = nullptr;
  bool recording_ = false;
  std::vector<DrawRecord> records_;
  // What the states resolve to, kept while none of them changes (the game's quad routines set
  // the same states before every quad).
  struct Resolved {
    bool valid = false;
    // The states it was resolved from: a change that is undone before the next draw (the quad
    // routines switch blending off after every quad and on before the next) costs nothing.
    uint32_t from[14] = {};
    const Surface* fromTexture = nullptr;
    const Surface* texture = nullptr;  // the texture, when the colour operation takes it
    bool alphaBlend = false, keyed = false, linearMag = false, linearMin = false;
    bool diffuseRgb = false, diffuseAlpha = false;
    int blend = 0, srcBlend = 0, destBlend = 0;
    double factorRgb[3] = {1, 1, 1}, factorA = 1;
    // The constant colour of the last flat-coloured draw, for the next one of the same diffuse
    // (glyphs and sprites come in runs of one colour).
    bool flatValid = false, flatDraws = false;
    uint32_t flatDiffuse = 0, flatRgba[4] = {};
    int flatShade = 0, flatBlend = 0;
  };
  Resolved resolved_;
  void Resolve();
  void VertexColour(uint32_t diffuse, double out[4]) const;
  bool FlatColour(uint32_t diffuse, raster::DrawCtx* ctx, raster::Shade* shade, raster::Blend* blend);
  void DrawUprightQuad(const TLVertex* q);
  void StatesOf(uint32_t out[14]) const;
  static int RsSlot(int state);
  static int TssSlot(int state);
  void Track(int slot, uint32_t before, uint32_t after);
  int differing_ = 0;
};

// The state setters are inline: the game's quad routines call seven of them before every quad.

// Where a state sits in the resolved context's record of what it was made from; -1 for states
// that take no part in resolving.
inline int Device::RsSlot(int state) {
  switch (state) {
    case RS_ALPHABLENDENABLE: return 0;
    case RS_SRCBLEND: return 1;
    case RS_DESTBLEND: return 2;
    case RS_COLORKEYENABLE: return 3;
    case RS_TEXTUREFACTOR: return 4;
    default: return -1;
  }
}
inline int Device::TssSlot(int state) {
  switch (state) {
    case TSS_COLOROP: return 5;
    case TSS_COLORARG1: return 6;
    case TSS_COLORARG2: return 7;
    case TSS_ALPHAOP: return 8;
    case TSS_ALPHAARG1: return 9;
    case TSS_ALPHAARG2: return 10;
    case TSS_MAGFILTER: return 11;
    case TSS_MINFILTER: return 12;
    default: return -1;
  }
}

// Counts the states that differ from what the resolved context was made from, so a change that
// is undone before the next draw (the quad routines switch blending off after every quad and on
// again before the next) keeps the context.
inline void Device::Track(int slot, uint32_t before, uint32_t after) {
  if (slot < 0 || !resolved_.valid) return;
  differing_ += static_cast<int>(after != resolved_.from[slot]) - static_cast<int>(before != resolved_.from[slot]);
}

inline void Device::SetRenderState(int state, uint32_t value) {
  if (state >= 0 && state < 256 && rs_[state] != value) {
    Track(RsSlot(state), rs_[state], value);
    rs_[state] = value;
  }
}

inline void Device::SetTextureStageState(int stage, int state, uint32_t value) {
  if (stage == 0 && state >= 0 && state < 32 && tss_[state] != value) {
    Track(TssSlot(state), tss_[state], value);
    tss_[state] = value;
  }
}

inline void Device::SetTexture(int stage, const Surface* texture) {
  if (stage == 0 && texture_ != texture) {
    if (resolved_.valid)
      differing_ += static_cast<int>(texture != resolved_.fromTexture) - static_cast<int>(texture_ != resolved_.fromTexture);
    texture_ = texture;
  }
}

// The one device, on the back buffer (created by the display).
Device& D3D();

}  // namespace plat
