#pragma once
// Fonts read, measured and drawn by SDL2_ttf, started on first use.
#include "plinth/platform/FontEngine.hpp"

namespace plinth::sdl {

class SdlFontEngine : public platform::FontEngine {
 public:
  std::optional<Description> describe(const Bytes& bytes) override;
  std::unique_ptr<platform::FontFace> open(const Bytes& bytes, int32_t size, const Style& style) override;
};

}  // namespace plinth::sdl
