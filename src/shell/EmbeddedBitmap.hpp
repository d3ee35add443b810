#pragma once
// The instances of the image asset classes: a bitmap decoded from the class's
// embedded PNG, at the PNG's own size whatever size was asked for.
#include "plinth/display/BitmapData.hpp"

class EmbeddedBitmap : public plinth::display::BitmapData {
  // Only create() can name it: the object is never left without its data.
  struct Key {
    explicit Key() = default;
  };

 public:
  // Arguments: width, height, transparency flag (default true), fill colour
  // (default -1, opaque white); absent sizes read as 0.
  static std::shared_ptr<EmbeddedBitmap> create(const rt::ClassInfo& assetClass,
                                                const std::vector<rt::Value>& args);

  EmbeddedBitmap(Key, const rt::ClassInfo& assetClass, int32_t width, int32_t height, bool transparent,
                 uint32_t fill)
      : BitmapData(width, height, transparent, fill), class_(assetClass) {}
  const rt::ClassInfo& classInfo() const override { return class_; }

 private:
  const rt::ClassInfo& class_;
};
