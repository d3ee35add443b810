// The SDL mixer behind sound channels: what a channel's transform sets on the
// mixer's channel, read back from the mixer.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <limits>

#include "plinth/media/Sound.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "support/SilentWav.hpp"

using plinth::media::SoundChannel;
using plinth::media::SoundTransform;

namespace {

// Volumes are scaled onto the mixer's 0 to 128 range: 0.5 gives 64, 0.7 gives 90 (89.6 rounded),
// and anything above 1 is held at 128. Negative values and NaN give 0.
TEST(SdlAudioDeviceTest, AChannelsVolumeReachesTheMixerUpToFull) {
  auto sound = testing_support::silentSound();
  struct Case {
    double volume;
    int mixer;
  } const cases[] = {
      {0.5, 64},
      {0.7, 90},
      {1, 128},
      {2.5, 128},
      {0, 0},
      {-1, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    auto channel = sound->play(0, 0, std::make_shared<SoundTransform>(c.volume, 0));
    ASSERT_TRUE(channel);
    // Passing -1 to Mix_Volume reads the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(channel->mixerChannel(), -1), c.mixer) << "started at " << c.volume;
    // Resetting to full first means the next set must actually change the mixer's value. The 0.5
    // pan set next leaves the volume alone.
    channel->set_soundTransform(SoundTransform(1, 0));
    EXPECT_EQ(Mix_Volume(channel->mixerChannel(), -1), 128);
    channel->set_soundTransform(SoundTransform(c.volume, 0.5));
    EXPECT_EQ(Mix_Volume(channel->mixerChannel(), -1), c.mixer) << "set to " << c.volume;
    channel->stop();
  }
  SoundChannel::dispatchCompletions();
}

}  // namespace
