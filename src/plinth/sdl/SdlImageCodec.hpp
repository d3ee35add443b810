#pragma once
// Pictures decoded by SDL2_image.
#include "plinth/platform/ImageCodec.hpp"

namespace plinth::sdl {

class SdlImageCodec : public platform::ImageCodec {
 public:
  std::optional<Image> decode(const std::vector<uint8_t>& bytes) override;
};

}  // namespace plinth::sdl
