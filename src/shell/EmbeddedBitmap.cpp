/*
 * Builds an image asset instance from optional arguments, then loads the class's embedded PNG
 * bytes into it.
 */
#include "shell/EmbeddedBitmap.hpp"

#include "plinth/utils/ByteArray.hpp"
#include "shell/EmbeddedAssets.hpp"

std::shared_ptr<EmbeddedBitmap> EmbeddedBitmap::create(const rt::ClassInfo& assetClass,
                                                       const std::vector<rt::Value>& args) {
  // Missing arguments read as null, so create(c, {}) starts at 0×0, transparent, with fill
  // 0xFFFFFFFF.
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
  bool transparent = arg(2).isNull() ? true : arg(2).toBool();
  uint32_t fill = arg(3).isNull() ? 0xFFFFFFFFu : static_cast<uint32_t>(arg(3).toInt());
  auto bitmap =
      std::make_shared<EmbeddedBitmap>(Key(), assetClass, arg(0).toInt(), arg(1).toInt(), transparent, fill);
  bitmap->loadFromBytes(*plinth::utils::ByteArray::fromBytes(embeddedBytes(assetClass)));
  return bitmap;
}
