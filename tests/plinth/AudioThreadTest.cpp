// Sounds that the mixer itself plays to their end: the end is reported from
// the audio thread while the main thread restarts, re-tunes and stops
// channels. ./dev test also runs these under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "plinth/media/Sound.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "support/SilentWav.hpp"
#include "support/SoundPump.hpp"

using plinth::events::Event;
using plinth::media::Sound;
using plinth::media::SoundChannel;
using plinth::media::SoundTransform;

namespace {

std::shared_ptr<Sound> shortSound(uint32_t frames) {
  return testing_support::soundFrom(plinth::utils::ByteArray(testing_support::silentWav(frames)));
}

using testing_support::pumpUntil;

TEST(AudioThreadTest, SoundsTheMixerEndsCompleteOnTheMainThreadOncePerPlayback) {
  auto sound = shortSound(441);  // 10 ms
  std::vector<std::shared_ptr<SoundChannel>> channels;
  std::vector<int> completions(6, 0);
  for (size_t i = 0; i < completions.size(); ++i) {
    auto channel = sound->play(0, static_cast<int32_t>(i % 3));  // some play again from the main thread
    if (!channel) GTEST_SKIP() << "no audio device, not even the dummy one";
    channel->addEventListener(Event::SOUND_COMPLETE, [&completions, i](Event&) { ++completions[i]; });
    channel->set_soundTransform(SoundTransform(0.5, i % 2 ? -0.5 : 0.5));
    channels.push_back(channel);
  }
  pumpUntil([&] {
    for (auto& c : channels)
      if (c->isPlaying()) return false;
    return true;
  });
  EXPECT_EQ(completions, std::vector<int>(completions.size(), 1));
  for (auto& c : channels) EXPECT_GE(c->get_position(), sound->get_length() - 1);
}

TEST(AudioThreadTest, StoppingWhileTheMixerPlaysReportsNothing) {
  auto sound = shortSound(4410);  // 100 ms
  auto keep = shortSound(441);
  int stoppedCompletions = 0;
  auto stopped = sound->play(0, -1);
  if (!stopped) GTEST_SKIP() << "no audio device, not even the dummy one";
  stopped->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++stoppedCompletions; });
  // Another sound runs to its end meanwhile, so the pump sees the mixer at work.
  bool otherDone = false;
  auto other = keep->play();
  ASSERT_TRUE(other);
  other->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { otherDone = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stopped->stop();
  pumpUntil([&] { return otherDone; });
  EXPECT_TRUE(otherDone);
  EXPECT_EQ(stoppedCompletions, 0);
  EXPECT_FALSE(stopped->isPlaying());
}

}  // namespace
