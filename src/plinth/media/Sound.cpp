#include "plinth/media/Sound.hpp"

#include <algorithm>

#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"

namespace plinth::media {

const rt::ClassInfo& Sound::staticClassInfo() {
  static const rt::ClassInfo info("plinth.media.Sound", &events::EventDispatcher::staticClassInfo(),
                                  [](const std::vector<rt::Value>&) { return std::make_shared<Sound>(); });
  return info;
}

Sound::~Sound() { release(); }

void Sound::release() {
  if (chunk_) SoundChannel::haltAllOf(*this);
  chunk_.reset();
  music_.reset();
}

void Sound::load(const std::string& path, bool forcePlayAsMusic) {
  auto bytes = utils::ByteArray::readFile(path);
  if (!bytes) return;
  try {
    loadCompressedDataFromByteArray(*bytes, bytes->get_length(), forcePlayAsMusic);
  } catch (const rt::Error&) {
    // A file that does not decode leaves an empty sound, like a missing one.
  }
}

void Sound::loadCompressedDataFromByteArray(const utils::ByteArray& bytes, int32_t length,
                                            bool forcePlayAsMusic) {
  auto failed = [length] { rt::fail("Could not load buffer with length: " + std::to_string(length)); };
  platform::AudioDevice& audio = *platform::current().audio;
  if (length <= 0 || !audio.open()) failed();
  const auto& data = bytes.bytes();
  auto count = std::min<size_t>(static_cast<size_t>(length), data.size());

  if (forcePlayAsMusic) {
    auto music =
        audio.openStream(std::make_shared<const std::vector<uint8_t>>(data.begin(), data.begin() + count));
    if (!music) failed();
    release();
    music_ = std::move(music);
  } else {
    auto chunk = audio.decode(data.data(), count);
    if (!chunk) failed();
    release();
    chunk_ = std::move(chunk);
  }
  bytesLoaded_ = length;
  bytesTotal_ = length;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops,
                                          const std::shared_ptr<SoundTransform>& transform) {
  auto self = std::static_pointer_cast<Sound>(weak_from_this().lock());
  return SoundChannel::start(self, *this, startTime, loops, transform ? *transform : SoundTransform());
}

double Sound::get_length() const {
  if (!chunk_) return 0;
  auto format = platform::current().audio->format();
  if (!format) return 0;
  double frameBytes = static_cast<double>(format->frameBytes);
  return chunk_->byteLength() / frameBytes / format->frequency * 1000.0;
}

}  // namespace plinth::media
