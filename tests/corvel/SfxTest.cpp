/*
 * Tests Sfx against a stub asset library that holds a single silent sound, "sfx/beep". They cover
 * sound lookup and caching, clamping of volume and pan, per-type group values that alter what the
 * channel receives, stop and resume, and completion handling. Completions run only when
 * SoundChannel::dispatchCompletions delivers what reportFinished queued. The fixture registers the
 * stub as the "default" library and silences trace output. TearDown stops every Sfx made through
 * make() and puts the previous trace handler back.
 */
#include <gtest/gtest.h>

#include "corvel/Sfx.hpp"
#include "plinth/Assets.hpp"
#include "rt/Trace.hpp"
#include "support/ErrorText.hpp"
#include "support/SilentWav.hpp"

using corvel::Sfx;
using plinth::AssetLibrary;
using plinth::Assets;
using plinth::AssetType;
using plinth::media::Sound;
using plinth::media::SoundChannel;

namespace {

// Holds one sound, "sfx/beep"; counts the times it is asked for it.
class OneSoundLibrary : public AssetLibrary {
 public:
  std::shared_ptr<Sound> sound = testing_support::silentSound();
  int asked = 0;
  // Reports the sound as present only for "sfx/beep", and only when no type is asked for or the
  // type is SOUND.
  bool exists(const std::string& id, std::optional<AssetType> type) override {
    return id == "sfx/beep" && (!type || *type == AssetType::SOUND);
  }
  bool isLocal(const std::string&, std::optional<AssetType>) override { return true; }
  std::shared_ptr<Sound> getSound(const std::string&) override {
    // Counts each request so a test can tell a library fetch from a cache hit.
    ++asked;
    return sound;
  }
};

class SfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::getLibrary("default");
    Assets::registerLibrary("default", library);
    // The handler being replaced is kept so TearDown can reinstall it.
    previous = rt::setTraceHandler([](const std::string&, int, const std::string&) {});
  }
  void TearDown() override {
    // Stops every Sfx made here so no channel keeps playing into the next test.
    for (auto& s : made) s->stop();
    rt::setTraceHandler(previous);
  }

  std::shared_ptr<Sfx> make(Sfx::Complete complete = nullptr) {
    auto sfx = std::make_shared<Sfx>("sfx/beep", std::move(complete));
    made.push_back(sfx);
    return sfx;
  }
  // The mixer reaching the end of what the Sfx plays, delivered between frames.
  static void finish(const Sfx& sfx) {
    // Queues the end of this Sfx's current mixer channel, then dispatches it the way a frame
    // would.
    SoundChannel::reportFinished(sfx._channel->mixerChannel());
    SoundChannel::dispatchCompletions();
  }
  static double channelVolume(const Sfx& sfx) { return sfx._channel->get_soundTransform().volume; }
  static double channelPan(const Sfx& sfx) { return sfx._channel->get_soundTransform().pan; }
  // Counts how often this Sfx's address appears in the playing list for a type, or 0 when that
  // type has no list yet.
  static size_t listed(const std::string& type, const Sfx& sfx) {
    auto it = Sfx::_typePlaying.find(type);
    if (it == Sfx::_typePlaying.end()) return 0;
    return static_cast<size_t>(std::count(it->second.begin(), it->second.end(), &sfx));
  }

  std::shared_ptr<OneSoundLibrary> library = std::make_shared<OneSoundLibrary>();
  std::vector<std::shared_ptr<Sfx>> made;
  rt::TraceHandler previous;
};

TEST_F(SfxTest, SourcesAndTheirSounds) {
  // An empty value is rejected with the message "Invalid source Sound."
  EXPECT_EQ(testing_support::errorText([] { Sfx none{rt::Value()}; }), "Invalid source Sound.");

  auto byId = make();
  EXPECT_EQ(byId->_sound, library->sound);
  EXPECT_EQ(Sfx::_sounds["sfx/beep"], library->sound);
  make();
  // The second Sfx for the same id takes the sound from Sfx::_sounds, so the library is asked only
  // once.
  EXPECT_EQ(library->asked, 1);  // the second time from the asset cache

  Sfx missing("sfx/none");
  EXPECT_EQ(missing._sound, nullptr);
  // With no sound, play and loop do nothing and the length reads 0.
  missing.play();
  missing.loop();
  EXPECT_FALSE(missing.get_playing());
  EXPECT_EQ(missing.get_length(), 0);

  auto first = testing_support::silentSound(1);
  auto second = testing_support::silentSound(2);
  Sfx a{rt::Value(first)};
  Sfx b{rt::Value(second)};
  EXPECT_EQ(a._sound, first);
  // Built from Sound values, the class keeps the first sound it was given and ignores the second;
  // a value that is not a Sound leaves the sound null.
  EXPECT_EQ(b._sound, first);  // one sound per class: the first one seen
  Sfx notASound{rt::Value(std::make_shared<rt::Record>())};
  EXPECT_EQ(notASound._sound, nullptr);
}

TEST_F(SfxTest, PlayClampsPanButNotVolume) {
  auto sfx = make();
  // Volume 2 is kept as given while pan 3 clamps to 1. Below the range, volume -0.5 becomes 0 and
  // pan -7 becomes -1.
  sfx->play(2, 3);
  ASSERT_TRUE(sfx->get_playing());
  EXPECT_EQ(sfx->get_volume(), 2);
  EXPECT_EQ(sfx->get_pan(), 1);
  EXPECT_EQ(channelVolume(*sfx), 2);
  EXPECT_EQ(channelPan(*sfx), 1);
  sfx->play(-0.5, -7);
  EXPECT_EQ(sfx->get_volume(), 0);
  EXPECT_EQ(sfx->get_pan(), -1);
  EXPECT_EQ(channelVolume(*sfx), 0);
  EXPECT_EQ(listed("", *sfx), 1u);
}

TEST_F(SfxTest, VolumeAndPanOfAStoppedSoundAreNotKept) {
  auto sfx = make();
  // Values set while nothing plays are returned but not stored; play() then starts at volume 1 and
  // pan 0.
  EXPECT_EQ(sfx->set_volume(0.5), 0.5);
  EXPECT_EQ(sfx->set_pan(0.5), 0.5);
  sfx->play();
  EXPECT_EQ(sfx->get_volume(), 1);
  EXPECT_EQ(sfx->get_pan(), 0);
  EXPECT_EQ(sfx->set_volume(-3), 0);
  EXPECT_EQ(sfx->get_volume(), 0);
  EXPECT_EQ(channelVolume(*sfx), 0);
}

TEST_F(SfxTest, GroupValuesFilterWhatTheChannelGets) {
  auto sfx = make();
  sfx->set_type("fx");
  // Group pan is added to the sound's own pan and then clamped: 0.5 + 1 = 1.5 gives 1. Setting 0.8
  // would give 1.8, which also clamps to 1, so the channel would not change and get_pan stays 0.5.
  Sfx::setPan("fx", 1);
  sfx->play(1, 0.5);
  EXPECT_EQ(channelPan(*sfx), 1);
  sfx->set_pan(0.8);
  EXPECT_EQ(sfx->get_pan(), 0.5);  // the filtered pan stays 1, so nothing changes

  // Group volume multiplies the channel volume, so a group at 0 mutes the sound while its own
  // volume can still be set to 0.5.
  Sfx::setVolume("fx", 0);
  EXPECT_EQ(channelVolume(*sfx), 0);
  sfx->set_volume(0.5);
  EXPECT_EQ(sfx->get_volume(), 0.5);
  EXPECT_EQ(channelVolume(*sfx), 0);

  sfx->play(0.8);
  Sfx::setVolume("fx", 0.5);
  // 0.8 × 0.5 = 0.4. Unknown groups default to volume 1 and pan 0, and group values clamp too: -1
  // becomes 0 and -4 becomes -1.
  EXPECT_DOUBLE_EQ(channelVolume(*sfx), 0.4);
  EXPECT_EQ(Sfx::getVolume("fx"), 0.5);
  EXPECT_EQ(Sfx::getPan("fx"), 1);
  EXPECT_EQ(Sfx::getVolume("none"), 1);
  EXPECT_EQ(Sfx::getPan("none"), 0);
  Sfx::setVolume("fx", -1);
  Sfx::setPan("fx", -4);
  EXPECT_EQ(Sfx::getVolume("fx"), 0);
  EXPECT_EQ(Sfx::getPan("fx"), -1);
}

TEST_F(SfxTest, ChangingTypeMovesTheSoundAndReappliesItsGroup) {
  Sfx::setVolume("music", 0.25);
  Sfx::setPan("music", -0.5);
  auto sfx = make();
  sfx->play(0.8, 0.25);
  // Changing the type moves the Sfx from the "" list to "music" and reapplies the group: volume
  // 0.8 × 0.25 = 0.2, pan 0.25 + (-0.5) = -0.25. The Sfx's own values stay unchanged.
  sfx->set_type("music");
  EXPECT_EQ(listed("", *sfx), 0u);
  EXPECT_EQ(listed("music", *sfx), 1u);
  EXPECT_DOUBLE_EQ(channelVolume(*sfx), 0.2);
  EXPECT_DOUBLE_EQ(channelPan(*sfx), -0.25);
  EXPECT_EQ(sfx->get_volume(), 0.8);
  EXPECT_EQ(sfx->get_pan(), 0.25);
  sfx->stop();
  EXPECT_EQ(listed("music", *sfx), 0u);
  EXPECT_EQ(Sfx::_typePlaying.count("music"), 1u);  // emptied lists stay
}

TEST_F(SfxTest, StopTwiceThenResumeWhereItHalted) {
  auto sfx = make();
  sfx->play();
  auto first = sfx->_channel;
  // stop returns true only when something was playing, so the second call returns false.
  EXPECT_TRUE(sfx->stop());
  EXPECT_FALSE(sfx->stop());
  EXPECT_FALSE(first->isPlaying());
  double halted = sfx->get_position();
  // The position is reported in seconds, while the channel counts milliseconds.
  EXPECT_DOUBLE_EQ(halted, first->get_position() / 1000);
  EXPECT_EQ(listed("", *sfx), 0u);

  sfx->resume();
  ASSERT_TRUE(sfx->get_playing());
  // resume starts a new channel from where the old one halted and then sets the stored _position
  // back to 0.
  EXPECT_NE(sfx->_channel, first);
  EXPECT_GE(sfx->get_position(), halted - 0.0001);
  EXPECT_EQ(sfx->_position, 0);
  EXPECT_EQ(listed("", *sfx), 1u);
}

// resume() while a channel plays changes nothing: no restart, no second channel.
// The 20-second sound plays on meanwhile; the positions compared are 15 s apart,
// so that however late this thread runs, one never passes for the other.
TEST_F(SfxTest, ResumeWhilePlayingDoesNothing) {
  auto sfx = make();
  // _position is in milliseconds, so 15000 means 15 s.
  sfx->_position = 15000;  // as if stop() had halted it 15 s in
  sfx->resume();
  auto first = sfx->_channel;
  ASSERT_TRUE(first && first->isPlaying());
  ASSERT_GE(sfx->get_position(), 15);
  sfx->resume();
  EXPECT_EQ(sfx->_channel, first);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_GE(sfx->get_position(), 15);  // a restart would play from 0 again
  EXPECT_EQ(listed("", *sfx), 1u);

  sfx->play();  // from 0, on a new channel
  auto second = sfx->_channel;
  sfx->resume();
  EXPECT_EQ(sfx->_channel, second);
  EXPECT_LT(sfx->get_position(), 15);
  EXPECT_EQ(listed("", *sfx), 1u);
}

TEST_F(SfxTest, CompletionStopsAndCallsBackOnce) {
  int calls = 0;
  auto sfx = make([&calls] { ++calls; });
  sfx->play();
  auto channel = sfx->_channel;
  SoundChannel::reportFinished(channel->mixerChannel());
  // A reported finish changes nothing until dispatch runs. Dispatch then calls back once, stops
  // the sound, sets its position to 0 and takes it off the list; a second dispatch finds nothing
  // to deliver.
  EXPECT_EQ(calls, 0);  // nothing happens outside the dispatch
  SoundChannel::dispatchCompletions();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sfx->get_playing());
  EXPECT_EQ(sfx->get_position(), 0);
  EXPECT_EQ(listed("", *sfx), 0u);
  SoundChannel::dispatchCompletions();
  EXPECT_EQ(calls, 1);
}

TEST_F(SfxTest, LoopRestartsAtEveryCompletionWithTheGroupReadAfresh) {
  int calls = 0;
  auto sfx = make([&calls] { ++calls; });
  sfx->set_type("amb");
  sfx->loop(0.5, -0.25);
  for (int pass = 1; pass <= 3; ++pass) {
    auto before = sfx->_channel;
    // The group volume is changed before each finish, so the restarted channel shows whether the
    // group was read again: 0.5 × pass.
    Sfx::setVolume("amb", pass);
    finish(*sfx);
    // A looping Sfx still calls back on each completion, then restarts on a new channel with its
    // own volume and pan unchanged.
    EXPECT_EQ(calls, pass);
    ASSERT_TRUE(sfx->get_playing());
    EXPECT_NE(sfx->_channel, before);
    EXPECT_FALSE(before->isPlaying());
    EXPECT_EQ(sfx->get_volume(), 0.5);
    EXPECT_EQ(sfx->get_pan(), -0.25);
    EXPECT_DOUBLE_EQ(channelVolume(*sfx), 0.5 * pass);
    EXPECT_EQ(listed("amb", *sfx), 1u);
  }
}

TEST_F(SfxTest, CompletionOfAReplacedChannelIsDropped) {
  int calls = 0;
  auto sfx = make([&calls] { ++calls; });
  sfx->play();
  // The finish is queued for the first channel, but play() has moved the Sfx to a new one, so
  // dispatch drops it and no callback runs.
  SoundChannel::reportFinished(sfx->_channel->mixerChannel());  // ends while the game replays it
  sfx->play();
  SoundChannel::dispatchCompletions();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(sfx->get_playing());
}

TEST_F(SfxTest, MembersByName) {
  auto sfx = make();
  sfx->play();
  // Members set by name go through the setters: volume reaches _volume, and a type change moves
  // the Sfx between lists.
  rt::setField(*sfx, "volume", 0.25);
  EXPECT_EQ(sfx->_volume, 0.25);
  rt::setField(*sfx, "type", "ui");
  EXPECT_EQ(listed("ui", *sfx), 1u);
  EXPECT_EQ(rt::getField(*sfx, "playing"), rt::Value(true));
  EXPECT_EQ(rt::getField(*sfx, "length"), rt::Value(sfx->get_length()));
  // The private _transform is reachable by name as an object whose own volume field reflects the
  // 0.25 just set.
  EXPECT_EQ(rt::getField(*sfx, "_transform").object(), sfx->_transform);
  EXPECT_EQ(rt::getField(*rt::getField(*sfx, "_transform").object(), "volume"), rt::Value(0.25));
}

TEST_F(SfxTest, APlayingSfxOutlivesItsOwnerUntilItEnds) {
  int calls = 0;
  auto sfx = std::make_shared<Sfx>("sfx/beep", [&calls] { ++calls; });
  sfx->play();
  std::weak_ptr<Sfx> weak = sfx;
  int mixerChannel = sfx->_channel->mixerChannel();
  // After its owner lets go, something still holds the playing Sfx; the hold ends once its
  // completion is dispatched and the callback has run.
  sfx.reset();
  ASSERT_FALSE(weak.expired());
  SoundChannel::reportFinished(mixerChannel);
  SoundChannel::dispatchCompletions();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
