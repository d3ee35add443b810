#pragma once
// Sound through SDL2_mixer, one device for the process. Decoding needs it
// open (the mixer converts every sound to the device's format when loading
// it), so it opens on the first decode rather than at start-up.
#include "plinth/platform/AudioDevice.hpp"

namespace plinth::sdl {

class SdlAudioDevice : public platform::AudioDevice {
 public:
  static constexpr int kMaxChannels = 64;

  bool open() override;
  bool isOpen() const override;
  std::optional<Format> format() const override;
  std::unique_ptr<platform::AudioClip> decode(const uint8_t* data, size_t size) override;
  std::unique_ptr<platform::AudioStream> openStream(
      std::shared_ptr<const std::vector<uint8_t>> data) override;
  int allocateChannels(int count) override;
  bool isPlaying(int channel) override;
  bool play(int channel, const platform::AudioClip& clip, uint32_t offset, platform::ChannelTap& tap,
            const Levels& levels) override;
  void setLevels(int channel, const Levels& levels) override;
  void halt(int channel) override;
  void onFinished(FinishedCallback callback) override;
};

}  // namespace plinth::sdl
