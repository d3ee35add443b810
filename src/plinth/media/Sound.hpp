#pragma once
// A sound decoded in memory. Effects are decoded whole into PCM in the audio
// device's format; a sound forced to play as music keeps its compressed bytes and is
// streamed from them. Ogg Vorbis effects (long music tracks played as sounds)
// are decoded on a worker thread once their headers have been read, so that
// loading them costs the caller next to nothing; the PCM is waited for where
// it is first needed. Where no thread starts, they decode on the caller.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "plinth/events/EventDispatcher.hpp"
#include "plinth/platform/AudioDevice.hpp"

namespace plinth::utils {
class ByteArray;
}

namespace plinth::media {

class SoundChannel;
class SoundTransform;

class Sound : public events::EventDispatcher {
  RT_CLASS
 public:
  // An empty sound: nothing is loaded yet.
  Sound() = default;
  ~Sound() override;

  // Reads and decodes a file; an unreadable or undecodable file leaves the sound empty.
  void load(const std::string& path, bool forcePlayAsMusic = false);

  // Decodes WAV or Ogg Vorbis data from the first `length` bytes and records
  // `length` as bytes loaded and total. Data that does not decode raises
  // "Could not load buffer with length: <length>".
  void loadCompressedDataFromByteArray(const utils::ByteArray& bytes, int32_t length,
                                       bool forcePlayAsMusic = false);

  int32_t get_bytesLoaded() const { return bytesLoaded_; }
  int32_t get_bytesTotal() const { return bytesTotal_; }
  bool isMusic() const { return music_ != nullptr; }
  bool isLoaded() const { return chunk_ != nullptr || music_ != nullptr || decoding_.valid(); }

  // The decoded data, for playback: a PCM chunk for an effect (waiting for
  // its decoding to end), a stream for music. A decoding that failed beside
  // the caller is traced and raises the load error here, once; the sound is
  // then empty.
  const platform::AudioClip* chunk() const;
  const platform::AudioStream* music() const { return music_.get(); }
  // Length of the decoded PCM in milliseconds (0 for music and empty sounds).
  double get_length() const;

  // Starts a new playback at startTime milliseconds with the transform's
  // volume and pan (full volume, centred, without one). loops > 0 plays that
  // many more passes before the one "soundComplete"; loops < 0 repeats for
  // ever, with a "soundComplete" at the end of every pass. None for an empty
  // sound, a streamed (music) sound, or when every mixer channel is busy.
  std::shared_ptr<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                     const std::shared_ptr<SoundTransform>& transform = nullptr);

 private:
  void release();
  // Waits for a decoding under way and keeps its PCM; true when it failed
  // (traced), leaving the sound empty.
  bool endDecoding() const;
  [[noreturn]] static void loadFailed(int32_t length);

  // Set once the decoding ends (see chunk()).
  mutable std::unique_ptr<platform::AudioClip> chunk_;
  mutable std::future<std::unique_ptr<platform::AudioClip>> decoding_;
  std::unique_ptr<platform::AudioStream> music_;
  int32_t bytesLoaded_ = 0;
  int32_t bytesTotal_ = 0;
};

}  // namespace plinth::media
