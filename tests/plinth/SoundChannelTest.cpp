/*
 * Tests how a SoundChannel reports the end of playback. The fixture plays a silent test sound and
 * records each SOUND_COMPLETE listener call in `completed`. `end()` stands in for the mixer by
 * reporting the channel's mixer channel as finished. Those reports reach listeners only when
 * dispatchCompletions drains them, so most tests call end(), then dispatchCompletions(), then
 * check `completed` and isPlaying(). TearDown stops every channel the fixture started, so nothing
 * plays on into the next test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plinth/Lib.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "support/SilentWav.hpp"

using plinth::events::Event;
using plinth::media::Sound;
using plinth::media::SoundChannel;
using plinth::media::SoundTransform;

namespace {

class SoundChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { sound = testing_support::silentSound(); }
  void TearDown() override {
    for (auto& c : started) c->stop();
  }

  // Returns whatever Sound::play gives; the fixture tracks a channel and listens on it only when
  // that is non-null.
  std::shared_ptr<SoundChannel> play(double start = 0, int32_t loops = 0) {
    auto channel = sound->play(start, loops);
    if (channel) {
      started.push_back(channel);
      // Captures a raw pointer rather than the shared_ptr, so the listener holds no ownership of
      // its own channel.
      channel->addEventListener(Event::SOUND_COMPLETE,
                                [this, raw = channel.get()](Event&) { completed.push_back(raw); });
    }
    return channel;
  }
  // What the mixer does when the sound reaches its end.
  static void end(const std::shared_ptr<SoundChannel>& channel) {
    SoundChannel::reportFinished(channel->mixerChannel());
  }

  // Each test gets a fresh silent sound, made in SetUp.
  std::shared_ptr<Sound> sound;
  std::vector<std::shared_ptr<SoundChannel>> started;
  std::vector<SoundChannel*> completed;
};

TEST_F(SoundChannelTest, CompletionArrivesOnlyThroughTheQueue) {
  auto channel = play();
  ASSERT_TRUE(channel);
  EXPECT_TRUE(channel->isPlaying());
  end(channel);
  // The report is only queued here, so no listener has run yet.
  EXPECT_TRUE(completed.empty());
  SoundChannel::dispatchCompletions();
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_FALSE(channel->isPlaying());
  // A second drain finds the queue empty and adds nothing.
  SoundChannel::dispatchCompletions();
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SoundChannelTest, StopFreezesThePositionAndReportsNothing) {
  auto channel = play(1500);
  ASSERT_TRUE(channel);
  // Allows the reported position to fall a little short of the requested 1500 ms start.
  EXPECT_GE(channel->get_position(), 1500 - 0.05);
  channel->stop();
  double at = channel->get_position();
  EXPECT_GE(at, 1500 - 0.05);
  EXPECT_LT(at, sound->get_length());
  SoundChannel::dispatchCompletions();
  EXPECT_TRUE(completed.empty());
  // Once stopped, the position no longer advances.
  EXPECT_EQ(channel->get_position(), at);
  // Stopping twice is allowed and leaves the channel stopped.
  channel->stop();
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(SoundChannelTest, AReportAboutAnEarlierUseOfTheMixerChannelIsDropped) {
  auto first = play();
  ASSERT_TRUE(first);
  int mixerChannel = first->mixerChannel();
  end(first);  // the end races with the stop below
  first->stop();
  auto second = play();
  ASSERT_TRUE(second);
  // The second play reuses the mixer channel number, so the queued report must be told apart from
  // the second channel's own playback.
  ASSERT_EQ(second->mixerChannel(), mixerChannel);
  SoundChannel::dispatchCompletions();
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(second->isPlaying());
}

TEST_F(SoundChannelTest, RepeatCountsPlayAgainBeforeOneCompletion) {
  // With loops = 1, the first end restarts playback and only the second end completes, once.
  auto channel = play(0, 1);
  ASSERT_TRUE(channel);
  end(channel);
  SoundChannel::dispatchCompletions();
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(channel->isPlaying());
  end(channel);
  SoundChannel::dispatchCompletions();
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(SoundChannelTest, EndlessRepeatReportsEveryPass) {
  // With loops = -1 the channel never stops: each pass fires SOUND_COMPLETE while isPlaying stays
  // true.
  auto channel = play(0, -1);
  ASSERT_TRUE(channel);
  for (size_t pass = 1; pass <= 3; ++pass) {
    end(channel);
    SoundChannel::dispatchCompletions();
    EXPECT_EQ(completed.size(), pass);
    EXPECT_TRUE(channel->isPlaying());
  }
}

TEST_F(SoundChannelTest, StartingAtOrPastTheEndCompletesAtOnce) {
  // Covers a start exactly at the length and one 1000 ms past it.
  for (double start : {sound->get_length(), sound->get_length() + 1000}) {
    completed.clear();
    auto channel = play(start);
    ASSERT_TRUE(channel);
    SoundChannel::dispatchCompletions();
    EXPECT_EQ(completed.size(), 1u);
  }
}

// The mixer plays on meanwhile: however late this thread runs, the position
// stays far short of the middle of the 20-second sound, which a start taken
// from the end or from a wrapped offset is past.
TEST_F(SoundChannelTest, UnplayableStartTimesStartAtZero) {
  // Covers a negative start and NaN.
  for (double start : {-5.0, std::nan("")}) {
    auto channel = play(start);
    ASSERT_TRUE(channel);
    EXPECT_LT(channel->get_position(), sound->get_length() / 2);
  }
}

TEST_F(SoundChannelTest, TransformIsKeptAndEmptySoundsGiveNoChannel) {
  auto transform = std::make_shared<SoundTransform>(2.5, -0.25);
  // Plays the sound directly, so the fixture's listener is not added; pushing to `started` still
  // gets it stopped in TearDown.
  auto channel = sound->play(0, 0, transform);
  ASSERT_TRUE(channel);
  started.push_back(channel);
  EXPECT_EQ(channel->get_soundTransform().volume, 2.5);
  EXPECT_EQ(channel->get_soundTransform().pan, -0.25);
  channel->set_soundTransform(SoundTransform(0.5, 1));
  EXPECT_EQ(channel->get_soundTransform().volume, 0.5);
  EXPECT_EQ(channel->get_soundTransform().pan, 1);
  // A Sound with nothing loaded yields no channel.
  EXPECT_EQ(Sound().play(), nullptr);
}

TEST_F(SoundChannelTest, PanGivesTheGainOfEachSide) {
  struct Case {
    double pan, left, right;
  } cases[] = {{0, 1, 1}, {1, 0, 1}, {-1, 1, 0}, {0.25, 0.75, 1}, {-0.5, 1, 0.5}, {3, 0, 1}, {-3, 1, 0}};
  for (auto c : cases) {
    SoundTransform t(1, c.pan);
    EXPECT_EQ(t.leftGain(), c.left) << c.pan;
    EXPECT_EQ(t.rightGain(), c.right) << c.pan;
  }
}

TEST_F(SoundChannelTest, PlaybackKeepsASharedSoundAndStopsWithAnOwnedOne) {
  auto shared = testing_support::silentSound(1);
  auto kept = shared->play();
  ASSERT_TRUE(kept);
  // Dropping the last outside reference to the Sound leaves the channel playing.
  shared.reset();
  EXPECT_TRUE(kept->isPlaying());
  kept->stop();

  std::shared_ptr<SoundChannel> orphan;
  {
    plinth::utils::ByteArray bytes(testing_support::silentWav(44100));
    Sound local;
    local.loadCompressedDataFromByteArray(bytes, bytes.get_length());
    orphan = local.play();
    ASSERT_TRUE(orphan);
    end(orphan);
  }
  EXPECT_FALSE(orphan->isPlaying());
  SoundChannel::dispatchCompletions();
  EXPECT_TRUE(completed.empty());
}

TEST_F(SoundChannelTest, TheWindowLoopDeliversCompletionsBetweenFrames) {
  std::vector<size_t> seen;
  plinth::Lib::create(
      [&] {
        auto frame = std::make_shared<int>(0);
        plinth::Lib::stage()->addEventListener(Event::ENTER_FRAME, [&, frame](Event&) {
          seen.push_back(completed.size());
          // The first frame starts a channel and ends it at once. The loop dispatches that
          // completion before the second frame, which records 1 and exits, so `seen` becomes {0,
          // 1}.
          if (++*frame == 1) end(play());
          if (*frame == 2) plinth::Lib::exit();
        });
      },
      64, 64);
  EXPECT_EQ(seen, (std::vector<size_t>{0, 1}));
}

}  // namespace
