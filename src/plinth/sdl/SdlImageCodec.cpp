/*
 * Decodes an image file held in memory with SDL_image into a row-major ARGB pixel buffer, plus a
 * flag that says whether the picture can be see-through. Bytes that cannot be decoded give no
 * image, while a decoded image that cannot be converted ends through rt::fail.
 */
#include "plinth/sdl/SdlImageCodec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "rt/Error.hpp"

namespace plinth::sdl {

namespace {
// Frees the surface when its owner goes out of scope, so each return frees both the decoded and
// the converted surface.
struct DecodedSurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using DecodedSurface = std::unique_ptr<SDL_Surface, DecodedSurfaceDeleter>;

// A picture counts as transparent when it has a colour key, an alpha channel, or any palette entry
// that is not fully opaque.
bool hasTransparency(const SDL_Surface& s) {
  if (SDL_HasColorKey(const_cast<SDL_Surface*>(&s))) return true;
  if (s.format->Amask != 0) return true;
  if (const SDL_Palette* p = s.format->palette)
    for (int i = 0; i < p->ncolors; ++i)
      if (p->colors[i].a != 0xFF) return true;
  return false;
}
}  // namespace

std::optional<SdlImageCodec::Image> SdlImageCodec::decode(const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // IMG_Load_RW closes the stream itself (freesrc 1), whether or not decoding works.
  DecodedSurface decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) return std::nullopt;
  Image image;
  // This is read before conversion because the ARGB8888 copy always has an alpha mask and would
  // report every image as transparent.
  image.transparent = hasTransparency(*decoded);
  // The conversion turns a colour key and palette alpha into per-pixel alpha.
  DecodedSurface argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) rt::fail(std::string("Could not convert decoded image: ") + SDL_GetError());

  std::vector<uint32_t>& pixels = image.pixels.argb;
  pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  SDL_LockSurface(argb.get());
  // Rows are copied one at a time since the pitch may include padding past the width times four
  // bytes.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * argb->w],
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb.get());
  image.pixels.width = argb->w;
  image.pixels.height = argb->h;
  return image;
}

}  // namespace plinth::sdl
