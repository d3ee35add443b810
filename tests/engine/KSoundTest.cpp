/*
 * Tests for the sound wrapper, which builds an asset id from a source path and an extension, loads
 * that id through the default asset library, and scales its volume by a reference volume. The
 * fixture registers a library that claims any sound id, hands back one silent sound and records
 * every id it is asked for, so tests can check which id each KSound requested. TearDown stops
 * every sound made, so none keeps playing into later tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/KSound.hpp"
#include "plinth/Assets.hpp"
#include "rt/Trace.hpp"
#include "support/SilentWav.hpp"

namespace engine {
namespace {

using plinth::Assets;
using plinth::media::SoundChannel;

// Serves one silent sound under every id it is asked for; remembers the ids.
class AnySoundLibrary : public plinth::AssetLibrary {
 public:
  std::shared_ptr<plinth::media::Sound> sound = testing_support::silentSound();
  std::set<std::string> asked;
  bool exists(const std::string&, std::optional<plinth::AssetType> type) override {
    // Claims any id when no type is given or the type is SOUND, so every source path resolves.
    return !type || *type == plinth::AssetType::SOUND;
  }
  bool isLocal(const std::string&, std::optional<plinth::AssetType>) override { return true; }
  std::shared_ptr<plinth::media::Sound> getSound(const std::string& id) override {
    asked.insert(id);
    return sound;
  }
};

class KSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::getLibrary("default");
    // Registering under "default" makes each KSound load through this library.
    Assets::registerLibrary("default", library);
  }
  void TearDown() override {
    for (auto& s : made) s->stop();
  }
  std::shared_ptr<KSound> make(const std::string& source, std::optional<double> refVolume = std::nullopt,
                               std::optional<std::string> ext = std::nullopt) {
    auto s = std::make_shared<KSound>(source, refVolume, ext);
    made.push_back(s);
    return s;
  }

  std::shared_ptr<AnySoundLibrary> library = std::make_shared<AnySoundLibrary>();
  std::vector<std::shared_ptr<KSound>> made;
};

TEST_F(KSoundTest, AssetIdFromSourceAndExtension) {
  // No extension, or an empty one, falls back to wav; the requested id is the source, a dot and
  // the extension. Without a reference volume it is 1.
  EXPECT_EQ(make("audio/the-end")->ext, "wav");
  EXPECT_EQ(make("audio/ambiance", 0.75, "ogg")->ext, "ogg");
  EXPECT_EQ(make("audio/wave-up", 1, "")->ext, "wav");
  EXPECT_EQ(library->asked,
            (std::set<std::string>{"audio/the-end.wav", "audio/ambiance.ogg", "audio/wave-up.wav"}));
  EXPECT_EQ(made[0]->refVolume, 1);
  EXPECT_EQ(made[1]->refVolume, 0.75);
}

TEST_F(KSoundTest, VolumesRelativeToTheReference) {
  auto s = make("audio/wave-up", 0.75);
  s->setVol(0.5);  // not playing: the engine sound keeps its volume
  EXPECT_EQ(s->get_volume(), 1);

  s->play();
  EXPECT_EQ(s->get_volume(), 1);  // play ignores the reference
  // Once playing, setVol multiplies by the reference, 0.5 × 0.75 = 0.375 on the engine sound,
  // while getVol reports the 0.5 that was set.
  s->setVol(0.5);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.375);
  EXPECT_DOUBLE_EQ(s->getVol(), 0.5);
}

TEST_F(KSoundTest, MadeByName) {
  // The class info builds a KSound from a positional list in constructor order: source, reference
  // volume, extension.
  auto s = rt::cast<KSound>(KSound::staticClassInfo().create({"audio/x", 0.5, "ogg"}));
  EXPECT_EQ(s->ext, "ogg");
  EXPECT_EQ(s->refVolume, 0.5);
  EXPECT_TRUE(library->asked.count("audio/x.ogg"));
}

}  // namespace
}  // namespace engine
