#pragma once
// The base of the atlas kinds: one atlas data, plus the smoothing default of
// every tile drawn without an explicit choice.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvel/graphics/atlas/AtlasDataType.hpp"
#include "rt/Object.hpp"

namespace corvel::graphics::atlas {

class AtlasData;
class AtlasRegion;

class Atlas : public rt::Object {
  RT_CLASS
 public:
  static constexpr const char* kNoAtlasData = "cannot make an atlas: its source names no image";

  // Smoothing for tiles whose drawing leaves it out; the screen's smoothing
  // writes it in hardware mode.
  static inline bool smooth = false;
  static void initStatics();

  // Raises kNoAtlasData when the source holds no atlas data.
  explicit Atlas(const AtlasDataType& source);

  std::shared_ptr<AtlasData> _data;

  virtual int32_t get_width() const;
  virtual int32_t get_height() const;
  virtual void destroy();
  virtual void prepareTile(int32_t tile, double x, double y, int32_t layer, double scaleX, double scaleY,
                           double angle, double red, double green, double blue, double alpha,
                           std::optional<bool> smooth = std::nullopt);

  // A region over the whole texture, under a new tile index on every call.
  static std::shared_ptr<AtlasRegion> loadImageAsRegion(const std::shared_ptr<AtlasData>& data);
};

}  // namespace corvel::graphics::atlas
