#pragma once
// Reads font data, and measures and draws runs of text with it, for Font and
// TextField.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plinth/platform/Pixels.hpp"

namespace plinth::platform {

// One font opened at one pixel size and style.
class FontFace {
 public:
  virtual ~FontFace() = default;
  // Pixels above and below the baseline, both positive.
  virtual double ascent() const = 0;
  virtual double descent() const = 0;
  // The advance of a run of UTF-8 text, in pixels; 0 when it cannot be measured.
  virtual double width(const std::string& utf8) const = 0;
  // The run's glyphs in colour 0xRRGGBB, smoothed, as straight-alpha pixels
  // whose top is the face's ascent above the baseline; 0 × 0 when nothing
  // can be drawn.
  virtual Pixels render(const std::string& utf8, uint32_t rgb) const = 0;
};

class FontEngine {
 public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
  };
  // What font data says of itself.
  struct Description {
    std::string family;
    bool bold = false;
    bool italic = false;
  };

  virtual ~FontEngine() = default;
  // None when the bytes are not font data the engine reads.
  virtual std::optional<Description> describe(const Bytes& bytes) = 0;
  // The font opened at a size in pixels and drawn in a style; none when the
  // data cannot be opened. The face keeps the bytes: the engine may read
  // them for as long as the face lives.
  virtual std::unique_ptr<FontFace> open(const Bytes& bytes, int32_t size, const Style& style) = 0;
  // Both raise an rt::Error naming the cause when the engine cannot start.
};

}  // namespace plinth::platform
