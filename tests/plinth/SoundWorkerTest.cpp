// Ogg Vorbis sounds decode on a worker thread beside the caller. These tests
// run that worker against the main thread loading and playing other sounds,
// dropping sounds and quitting mid-decoding (./dev test also runs them under
// ThreadSanitizer), and check what a worker that fails or cannot start leaves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "plinth/Lib.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/platform/AudioDevice.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Trace.hpp"
#include "support/ErrorText.hpp"
#include "support/FakePlatform.hpp"
#include "support/SilentWav.hpp"
#include "support/SoundPump.hpp"

using plinth::events::Event;
using plinth::media::Sound;
using plinth::media::SoundChannel;
using plinth::utils::ByteArray;

namespace {

using testing_support::pumpUntil;
using testing_support::soundFrom;

// A 32-second music track of the game's.
ByteArray oggTrack() {
  auto path = std::filesystem::path(__FILE__).parent_path() / "../../assets/audio/ambiance-IN-part2.ogg";
  auto bytes = ByteArray::readFile(path.string());
  if (!bytes) throw std::runtime_error("cannot read " + path.string());
  return *bytes;
}

TEST(SoundWorkerTest, OggDecodesBesideTheMainThreadLoadingAndPlayingOtherSounds) {
  ByteArray ogg = oggTrack();
  ByteArray wav(testing_support::silentWav(441));  // 10 ms
  auto music = soundFrom(ogg);
  auto second = soundFrom(ogg);  // two workers at once
  int completions = 0;
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < 8; ++i) {
    auto effect = soundFrom(wav);
    auto channel = effect->play(0, i % 2);
    if (!channel) GTEST_SKIP() << "no audio device, not even the dummy one";
    channel->addEventListener(Event::SOUND_COMPLETE, [&completions](Event&) { ++completions; });
    channels.push_back(channel);
  }
  pumpUntil([&] { return completions == 8; });
  EXPECT_EQ(completions, 8);
  EXPECT_NEAR(music->get_length(), 32000, 1);
  auto channel = second->play(1000);
  ASSERT_NE(channel, nullptr);
  channel->stop();
}

TEST(SoundWorkerTest, ASoundDroppedOrReloadedWhileDecodingEndsCleanly) {
  ByteArray ogg = oggTrack();
  ByteArray wav(testing_support::silentWav(4410));
  soundFrom(ogg).reset();  // dropped at once
  auto reloaded = soundFrom(ogg);
  reloaded->loadCompressedDataFromByteArray(wav, wav.get_length());
  EXPECT_NEAR(reloaded->get_length(), 100, 1);
  auto again = soundFrom(ogg);
  again->loadCompressedDataFromByteArray(ogg, ogg.get_length());  // a second decoding replaces the first
  EXPECT_NEAR(again->get_length(), 32000, 1);
}

// The window is closed while sounds held to the end of the process decode:
// the process's own teardown waits for them.
TEST(SoundWorkerTest, QuittingWhileDecodingEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::vector<std::shared_ptr<Sound>> kept;
        ByteArray ogg = oggTrack();
        plinth::Lib::create(
            [&] {
              kept = {soundFrom(ogg), soundFrom(ogg)};
              plinth::Lib::exit();
            },
            64, 48);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Opens for "OggS" data and decodes it, on whichever thread, as its fifth
// byte says (a Decoding).
class FakeAudio : public plinth::platform::AudioDevice {
 public:
  enum Decoding : uint8_t { kClip, kNothing, kThrows };
  struct Clip : plinth::platform::AudioClip {
    uint32_t byteLength() const override { return 176400; }  // a second
  };
  struct Stream : plinth::platform::AudioStream {};

  std::thread::id decodedOn;  // of the last decoding

  bool open() override { return true; }
  bool isOpen() const override { return true; }
  std::optional<Format> format() const override { return Format{44100, 4}; }
  std::unique_ptr<plinth::platform::AudioClip> decode(const uint8_t* data, size_t) override {
    decodedOn = std::this_thread::get_id();
    if (data[4] == kThrows) throw std::bad_alloc();
    if (data[4] == kNothing) return nullptr;
    return std::make_unique<Clip>();
  }
  std::unique_ptr<plinth::platform::AudioStream> openStream(
      std::shared_ptr<const std::vector<uint8_t>> data) override {
    if (data->size() < 4 || std::string(data->begin(), data->begin() + 4) != "OggS") return nullptr;
    return std::make_unique<Stream>();
  }
  int allocateChannels(int count) override { return count; }
  bool isPlaying(int) override { return false; }
  bool play(int, const plinth::platform::AudioClip&, uint32_t, plinth::platform::ChannelTap&,
            const Levels&) override {
    return true;
  }
  void setLevels(int, const Levels&) override {}
  void halt(int) override {}
  void onFinished(FinishedCallback) override {}
};

struct FakeWorkerTest : ::testing::Test {
  std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
  testing_support::ScopedPlatform platform{[this](plinth::platform::Platform& p) { p.audio = audio; }};
  // Ten bytes of "Ogg" data the fake decodes as told.
  static ByteArray ogg(FakeAudio::Decoding decoding = FakeAudio::kClip) {
    return ByteArray(std::vector<uint8_t>{'O', 'g', 'g', 'S', decoding, 0, 0, 0, 0, 0});
  }
};

// A decoding that fails on the worker is traced, raises the load error where
// the sound is first used and leaves an empty sound; it never passes for an
// empty sound in silence.
TEST_F(FakeWorkerTest, AFailedDecodingIsTracedAndRaisesTheLoadErrorWhereTheSoundIsFirstUsed) {
  for (auto decoding : {FakeAudio::kNothing, FakeAudio::kThrows}) {
    for (bool byPlaying : {true, false}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(decoding)) + (byPlaying ? " play" : " length"));
      std::vector<std::string> traced;
      rt::setTraceHandler([&](const std::string&, int, const std::string& line) { traced.push_back(line); });
      Sound sound;
      sound.loadCompressedDataFromByteArray(ogg(decoding), 10);
      EXPECT_TRUE(sound.isLoaded());
      std::string error = testing_support::errorText([&] {
        if (byPlaying)
          sound.play();
        else
          sound.get_length();
      });
      rt::setTraceHandler(nullptr);
      EXPECT_EQ(error, "Could not load buffer with length: 10");
      ASSERT_EQ(traced.size(), 1u);
      EXPECT_NE(traced[0].find("10 bytes"), std::string::npos) << traced[0];
      EXPECT_NE(traced[0].find(decoding == FakeAudio::kThrows ? "std::bad_alloc" : "does not decode"),
                std::string::npos)
          << traced[0];
      EXPECT_FALSE(sound.isLoaded());
      EXPECT_EQ(testing_support::errorText([&] { EXPECT_EQ(sound.play(), nullptr); }), "");
      EXPECT_EQ(sound.get_length(), 0);
    }
  }
}

// Dropped or reloaded before it is used, a failed decoding raises nothing: it
// is only traced.
TEST_F(FakeWorkerTest, AFailedDecodingDroppedOrReplacedUnusedIsOnlyTraced) {
  int traced = 0;
  rt::setTraceHandler([&](const std::string&, int, const std::string&) { ++traced; });
  EXPECT_EQ(testing_support::errorText([&] {
              { soundFrom(ogg(FakeAudio::kNothing)); }
              auto replaced = soundFrom(ogg(FakeAudio::kNothing));
              replaced->loadCompressedDataFromByteArray(ogg(), 10);
              EXPECT_NEAR(replaced->get_length(), 1000, 1);
            }),
            "");
  rt::setTraceHandler(nullptr);
  EXPECT_EQ(traced, 2);
}

TEST_F(FakeWorkerTest, OggDecodesOnAnotherThread) {
  auto sound = soundFrom(ogg());
  EXPECT_NEAR(sound->get_length(), 1000, 1);
  EXPECT_NE(audio->decodedOn, std::this_thread::get_id());
}

// Where no thread can be started (the process is out of them), the sound
// decodes on the caller, and fails there if it does not decode.
TEST_F(FakeWorkerTest, WhenNoThreadStartsOggDecodesOnTheCaller) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The limit binds only a process without the privilege to pass it.
        if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(3);
        rlimit none{};  // no process or thread more
        if (setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(4);
        try {
          std::thread([] {}).join();
          std::_Exit(5);  // the limit does not hold here
        } catch (const std::system_error&) {
        }
        auto sound = soundFrom(ogg());
        bool onCaller = audio->decodedOn == std::this_thread::get_id();
        bool whole = sound->chunk() != nullptr && sound->get_length() > 999;
        std::string error = testing_support::errorText([] { soundFrom(ogg(FakeAudio::kNothing)); });
        // Left without running the exit handlers: the leak checker would need a thread.
        std::_Exit(onCaller && whole && error == "Could not load buffer with length: 10" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
