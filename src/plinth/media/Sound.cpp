#include "plinth/media/Sound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "plinth/media/MixerDevice.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"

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

// Whether the data opens as a stream: its headers are read, nothing is decoded.
bool opensAsStream(const uint8_t* data, size_t count) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(count));
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) return false;
  Mix_FreeMusic(music);
  return true;
}

}  // namespace

Sound::~Sound() { release(); }

Mix_Chunk* Sound::chunk() const {
  if (decoding_.valid()) chunk_ = decoding_.get();
  return chunk_;
}

void Sound::release() {
  chunk();  // a decoding under way ends first
  if (chunk_) SoundChannel::haltAllOf(*this);
  if (chunk_) Mix_FreeChunk(chunk_);
  if (music_) Mix_FreeMusic(music_);
  chunk_ = nullptr;
  music_ = nullptr;
  musicBytes_.reset();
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
  if (length <= 0 || !MixerDevice::ensureOpen()) failed();
  const auto& data = bytes.bytes();
  auto count = std::min<size_t>(static_cast<size_t>(length), data.size());

  if (forcePlayAsMusic) {
    auto kept = std::make_shared<std::vector<uint8_t>>(data.begin(), data.begin() + count);
    SDL_RWops* rw = SDL_RWFromConstMem(kept->data(), static_cast<int>(kept->size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) failed();
    release();
    music_ = music;
    musicBytes_ = std::move(kept);
  } else if (isOggData(data, count) && opensAsStream(data.data(), count)) {
    // Decoding a music track whole takes a good part of a second; the mixer's
    // loader touches no channel, so it runs beside the caller. Data that
    // does not even open is decoded here, to fail here.
    auto kept = std::make_shared<std::vector<uint8_t>>(data.begin(), data.begin() + count);
    release();
    decoding_ = std::async(std::launch::async, [kept]() -> Mix_Chunk* {
      SDL_RWops* rw = SDL_RWFromConstMem(kept->data(), static_cast<int>(kept->size()));
      return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    });
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(count));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) failed();
    release();
    chunk_ = chunk;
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
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  if (!chunk() || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  return chunk_->alen / frameBytes / frequency * 1000.0;
}

}  // namespace plinth::media
