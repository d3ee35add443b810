#include "plinth/media/Sound.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>

#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Trace.hpp"

namespace plinth::media {

const rt::ClassInfo& Sound::staticClassInfo() {
  static const rt::ClassInfo info("plinth.media.Sound", &events::EventDispatcher::staticClassInfo(),
                                  [](const std::vector<rt::Value>&) { return std::make_shared<Sound>(); });
  return info;
}

namespace {

bool isOggData(const std::vector<uint8_t>& data, size_t count) {
  return count >= 4 && std::memcmp(data.data(), "OggS", 4) == 0;
}

// A copy of Ogg Vorbis data that opens as a stream (its headers are read,
// nothing is decoded); none for other data.
std::shared_ptr<const std::vector<uint8_t>> openingOggData(platform::AudioDevice& audio,
                                                           const std::vector<uint8_t>& data, size_t count) {
  if (!isOggData(data, count)) return nullptr;
  auto kept = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.begin() + count);
  return audio.openStream(kept) ? kept : nullptr;
}

}  // namespace

Sound::~Sound() { release(); }

bool Sound::endDecoding() const {
  if (!decoding_.valid()) return false;
  std::string why = "the data does not decode";
  try {
    chunk_ = decoding_.get();
  } catch (const std::exception& error) {
    why = error.what();
  }
  if (chunk_) return false;
  rt::trace("Sound.cpp", __LINE__,
            "Decoding " + std::to_string(bytesTotal_) + " bytes of sound failed: " + why);
  return true;
}

const platform::AudioClip* Sound::chunk() const {
  if (endDecoding()) loadFailed(bytesTotal_);
  return chunk_.get();
}

void Sound::release() {
  endDecoding();  // a decoding under way ends first; a failed one leaves nothing to release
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

void Sound::loadFailed(int32_t length) {
  rt::fail("Could not load buffer with length: " + std::to_string(length));
}

void Sound::loadCompressedDataFromByteArray(const utils::ByteArray& bytes, int32_t length,
                                            bool forcePlayAsMusic) {
  auto failed = [length] { loadFailed(length); };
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
  } else if (auto kept = openingOggData(audio, data, count)) {
    // Decoding a music track whole takes a good part of a second; the device's
    // decoding touches no channel, so it runs beside the caller. Data that
    // does not even open is decoded here, to fail here; so is all of it when
    // no thread can be started for it.
    release();
    std::shared_ptr<platform::AudioDevice> device = platform::current().audio;
    try {
      decoding_ = std::async(std::launch::async, [device, kept]() -> std::unique_ptr<platform::AudioClip> {
        return device->decode(kept->data(), kept->size());
      });
    } catch (const std::system_error&) {
      chunk_ = audio.decode(kept->data(), kept->size());
      if (!chunk_) failed();
    }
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
  if (!chunk()) return 0;
  auto format = platform::current().audio->format();
  if (!format) return 0;
  double frameBytes = static_cast<double>(format->frameBytes);
  return chunk_->byteLength() / frameBytes / format->frequency * 1000.0;
}

}  // namespace plinth::media
