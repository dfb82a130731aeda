/*
 * Draws textured quads with SDL's software renderer into a 32-bit surface in memory. AddTexture
 * hands out indexes that DrawQuad takes, Finish flushes the draws so their cost falls inside a
 * measured frame, and ReadPixels copies the picture out. All of them share one renderer, and when
 * it could not be created they do nothing or return -1.
 */
#include "sdl_reference.h"

#include <SDL.h>

namespace plat {

struct SdlReference::Impl {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
};

SdlReference::SdlReference(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (impl_->target) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->target);
}

// Textures go before the renderer that owns them, and the surface goes last because the renderer
// draws into it.
SdlReference::~SdlReference() {
  for (SDL_Texture* t : impl_->textures) SDL_DestroyTexture(t);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->target) SDL_FreeSurface(impl_->target);
}

bool SdlReference::Ok() const { return impl_->renderer != nullptr; }

int SdlReference::AddTexture(const Surface& surface, bool linear) {
  if (!impl_->renderer) return -1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, surface.Width(), surface.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return -1;
  SDL_LockSurface(s);
  for (int y = 0; y < surface.Height(); ++y) {
    // Rows are stepped by the pitch in bytes, which may exceed four times the width.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < surface.Width(); ++x) {
      const uint32_t c = surface.GetPixel(x, y);
      // Keyed texels become zero with no alpha; the others are made fully opaque, so 0x00FFFFFF is
      // stored as 0xFFFFFFFF.
      row[x] = (surface.ColorKeyed() && IsKeyed(c)) ? 0u : (0xFF000000u | c);
    }
  }
  SDL_UnlockSurface(s);
  SDL_Texture* t = SDL_CreateTextureFromSurface(impl_->renderer, s);
  SDL_FreeSurface(s);
  if (!t) return -1;
  SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  impl_->textures.push_back(t);
  return static_cast<int>(impl_->textures.size()) - 1;
}

void SdlReference::Clear() {
  if (!impl_->renderer) return;
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
}

void SdlReference::DrawQuad(int texture, const TLVertex v[4], Blend blend) {
  if (!impl_->renderer) return;
  // A handle out of range, -1 included, gives an untextured quad in the vertex colours, which is
  // why the blend mode is then set on the renderer.
  SDL_Texture* t = texture >= 0 && texture < static_cast<int>(impl_->textures.size()) ? impl_->textures[texture] : nullptr;
  const SDL_BlendMode mode =
      blend == Blend::Opaque ? SDL_BLENDMODE_NONE : blend == Blend::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
  if (t) SDL_SetTextureBlendMode(t, mode);
  else SDL_SetRenderDrawBlendMode(impl_->renderer, mode);
  SDL_Vertex sv[4];
  for (int i = 0; i < 4; ++i) {
    sv[i].position = {v[i].sx, v[i].sy};
    const uint32_t d = v[i].diffuse;
    // Diffuse is packed as ARGB: 0x80FF4020 gives red 0xFF, green 0x40, blue 0x20 and alpha 0x80.
    sv[i].color = {static_cast<Uint8>(d >> 16), static_cast<Uint8>(d >> 8), static_cast<Uint8>(d), static_cast<Uint8>(d >> 24)};
    sv[i].tex_coord = {v[i].tu, v[i].tv};
  }
  static const int kIndices[6] = {0, 1, 2, 1, 2, 3};
  SDL_RenderGeometry(impl_->renderer, t, sv, 4, kIndices, 6);
}

void SdlReference::Finish() {
  if (impl_->renderer) SDL_RenderFlush(impl_->renderer);
}

void SdlReference::ReadPixels(std::vector<uint32_t>* out) const {
  if (!impl_->renderer || !out) return;
  SDL_RenderFlush(impl_->renderer);
  SDL_Surface* s = impl_->target;
  // The output is packed without row padding, so pixel (x, y) lands at y * width + x.
  out->resize(static_cast<size_t>(s->w) * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) (*out)[static_cast<size_t>(y) * s->w + x] = row[x] & 0xFFFFFFu;
  }
  SDL_UnlockSurface(s);
}

}  // namespace plat
