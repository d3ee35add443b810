/*
 * Builds an EmbeddedSound for an asset class and decodes that class's embedded bytes immediately.
 * A third constructor argument, when present and true, forces music playback.
 */
#include "shell/EmbeddedSound.hpp"

#include "plinth/utils/ByteArray.hpp"
#include "shell/EmbeddedAssets.hpp"

std::shared_ptr<EmbeddedSound> EmbeddedSound::create(const rt::ClassInfo& assetClass,
                                                     const std::vector<rt::Value>& args) {
  bool forcePlayAsMusic = args.size() > 2 && args[2].toBool();
  auto sound = std::make_shared<EmbeddedSound>(Key(), assetClass);
  auto bytes = plinth::utils::ByteArray::fromBytes(embeddedBytes(assetClass));
  sound->loadCompressedDataFromByteArray(*bytes, bytes->get_length(), forcePlayAsMusic);
  return sound;
}
