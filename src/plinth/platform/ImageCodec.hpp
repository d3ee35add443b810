#pragma once
// Turns picture files (PNG) into pixels, for BitmapData.
#include <cstdint>
#include <optional>
#include <vector>

#include "plinth/platform/Pixels.hpp"

namespace plinth::platform {

class ImageCodec {
 public:
  struct Image {
    Pixels pixels;
    // The picture has alpha or a transparent colour: its pixels carry their
    // own alpha. Otherwise every pixel is meant opaque.
    bool transparent = false;
  };

  virtual ~ImageCodec() = default;
  // None when the bytes are not a picture the codec reads. An rt::Error
  // naming the cause when a decoded picture cannot be turned into pixels.
  virtual std::optional<Image> decode(const std::vector<uint8_t>& bytes) = 0;
};

}  // namespace plinth::platform
