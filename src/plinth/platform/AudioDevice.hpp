#pragma once
// The sound output, for Sound and SoundChannel: decodes sounds into the
// device's own format and plays them on numbered channels. The device may
// run its own thread; what it shares with the model of a playing channel is
// in a ChannelTap.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plinth::platform {

// A sound decoded whole into samples in the device's format.
class AudioClip {
 public:
  virtual ~AudioClip() = default;
  virtual uint32_t byteLength() const = 0;
};

// Compressed sound data opened to be streamed; it keeps the data it reads.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
};

// One playing channel as the device's thread sees it.
struct ChannelTap {
  std::atomic<uint64_t> bytes{0};  // bytes the device has taken from the playback
  std::atomic<float> gain{1};      // amplification beyond the device's full volume
};

class AudioDevice {
 public:
  struct Format {
    int frequency = 0;   // sample frames a second
    int frameBytes = 0;  // bytes of one frame, every channel's sample
  };
  // Each from 0 to 1: the channel's volume, and the gains of the two sides.
  struct Levels {
    double volume = 1;
    double left = 1;
    double right = 1;
  };
  using FinishedCallback = void (*)(int channel);

  virtual ~AudioDevice() = default;
  // Opens the device, once: the system's output, or a silent one when there
  // is none, so that sounds still decode. False when none opens.
  virtual bool open() = 0;
  virtual bool isOpen() const = 0;
  // The open device's format; none when it is not open.
  virtual std::optional<Format> format() const = 0;

  // Decodes WAV or Ogg Vorbis data whole (the device must be open); none
  // when the data does not decode. It touches no channel: it may run on
  // another thread beside the caller's.
  virtual std::unique_ptr<AudioClip> decode(const uint8_t* data, size_t size) = 0;
  // Opens data to be streamed; none when it does not open.
  virtual std::unique_ptr<AudioStream> openStream(std::shared_ptr<const std::vector<uint8_t>> data) = 0;

  // Makes channels 0 to count - 1 exist; returns how many exist now.
  virtual int allocateChannels(int count) = 0;
  virtual bool isPlaying(int channel) = 0;
  // Plays the clip once on the channel, from a byte offset (a whole frame
  // inside the clip), at the levels; from now until the channel is halted,
  // the device counts the bytes it takes into the tap and amplifies them by
  // its gain. False when the playback does not start.
  virtual bool play(int channel, const AudioClip& clip, uint32_t offset, ChannelTap& tap,
                    const Levels& levels) = 0;
  virtual void setLevels(int channel, const Levels& levels) = 0;
  // Stops the channel and lets go of what it played.
  virtual void halt(int channel) = 0;
  // Hears of every channel's end: on the device's thread when a sound runs
  // out, on the caller's during halt().
  virtual void onFinished(FinishedCallback callback) = 0;
};

}  // namespace plinth::platform
