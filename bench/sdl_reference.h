// SDL's own software renderer drawing the same quads as our device, for speed comparisons in
// dredmoor-bench (not used by the game).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/surface.h"

namespace plat {

class SdlReference {
 public:
  enum class Blend { Opaque, Alpha, Additive };
  // A software renderer on a width x height 32-bit target.
  SdlReference(int width, int height);
  ~SdlReference();
  SdlReference(const SdlReference&) = delete;
  SdlReference& operator=(const SdlReference&) = delete;
  bool Ok() const;

  // Uploads a surface (its black key turned into transparency when it is keyed); returns its
  // handle for DrawQuad, or -1.
  int AddTexture(const Surface& surface, bool linear);
  void Clear();
  // One 4-vertex strip (triangles 0-1-2 and 1-2-3) with the vertices' diffuse colour and alpha.
  void DrawQuad(int texture, const TLVertex v[4], Blend blend);
  // Runs every queued draw.
  void Finish();
  // Reads the target back as 0x00RRGGBB.
  void ReadPixels(std::vector<uint32_t>* out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
