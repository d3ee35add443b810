/*
 * Loads font files from memory with SDL_ttf and wraps each open font in a face that measures and
 * renders UTF-8 text as ARGB pixels. Both engine calls first start SDL_ttf, then open the bytes
 * through a memory stream. describe only reads the family name and style flags, then closes the
 * font again. open keeps the font in a face together with the byte handle, so the memory the font
 * reads stays alive until the face closes the font.
 */
#include "plinth/sdl/SdlFontEngine.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string>

#include "rt/Error.hpp"

namespace plinth::sdl {

namespace {

// SDL_ttf is started only once, because later calls see TTF_WasInit and skip the start; a failed
// start ends through rt::fail.
void startFontEngine() {
  if (!TTF_WasInit() && TTF_Init() != 0)
    rt::fail(std::string("Could not start the font engine: ") + TTF_GetError());
}

// SDL_ttf reads the memory a font was opened from for as long as the font lives.
TTF_Font* openFontData(const platform::FontEngine::Bytes& bytes, int size) {
  // The stream's size is cast to an int, and freesrc 1 hands the stream to the font, which closes
  // it along with itself.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

class SdlFontFace : public platform::FontFace {
 public:
  SdlFontFace(TTF_Font* font, platform::FontEngine::Bytes bytes) : font_(font), bytes_(std::move(bytes)) {}
  ~SdlFontFace() override { TTF_CloseFont(font_); }
  // Copies are deleted because two faces would close the same font twice.
  SdlFontFace(const SdlFontFace&) = delete;
  SdlFontFace& operator=(const SdlFontFace&) = delete;

  double ascent() const override { return TTF_FontAscent(font_); }
  // SDL_ttf gives the descent as a negative offset below the baseline; negating it makes it a
  // positive distance.
  double descent() const override { return -TTF_FontDescent(font_); }

  double width(const std::string& utf8) const override {
    int w = 0, h = 0;
    // A text that SDL_ttf cannot measure counts as zero wide.
    if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  platform::Pixels render(const std::string& utf8, uint32_t rgb) const override {
    // The colour is 0xRRGGBB and always fully opaque: 0xFF8000 gives red 255, green 128 and blue
    // 0.
    SDL_Color c{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                static_cast<Uint8>(rgb & 0xFF), 0xFF};
    platform::Pixels out;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font_, utf8.c_str(), c);
    // Blended rendering gives smooth alpha edges, and converting to ARGB8888 lets each row copy
    // straight into the 32-bit pixels. If the render or the conversion fails, the result is empty
    // pixels.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) {
      out.width = s->w;
      out.height = s->h;
      out.argb.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
      SDL_LockSurface(s);
      // Rows are copied one at a time because a surface's pitch can be wider than its width times
      // four bytes.
      for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * static_cast<size_t>(s->w)],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
    }
    if (raw) SDL_FreeSurface(raw);
    return out;
  }

 private:
  TTF_Font* font_;
  // Keeps the font's source memory alive for as long as font_ reads it.
  platform::FontEngine::Bytes bytes_;
};

}  // namespace

std::optional<SdlFontEngine::Description> SdlFontEngine::describe(const Bytes& bytes) {
  startFontEngine();
  // The font is opened at 12 points only to read its family name and style flags, and it is closed
  // again before returning.
  TTF_Font* face = openFontData(bytes, 12);
  if (!face) return std::nullopt;
  Description d;
  const char* family = TTF_FontFaceFamilyName(face);
  d.family = family ? family : "";
  int flags = TTF_GetFontStyle(face);
  d.bold = flags & TTF_STYLE_BOLD;
  d.italic = flags & TTF_STYLE_ITALIC;
  TTF_CloseFont(face);
  return d;
}

std::unique_ptr<platform::FontFace> SdlFontEngine::open(const Bytes& bytes, int32_t size,
                                                        const Style& style) {
  startFontEngine();
  TTF_Font* font = openFontData(bytes, size);
  if (!font) return nullptr;
  // Bold, italic and underline combine as SDL_ttf style bits; a style with none of them set gives
  // the plain style.
  TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0) |
                             (style.underline ? TTF_STYLE_UNDERLINE : 0));
  return std::make_unique<SdlFontFace>(font, bytes);
}

}  // namespace plinth::sdl
