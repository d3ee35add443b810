/*
 * Tests the sound bank against an asset library that answers every sound id with the same silent
 * sound, so playback state can be checked without audio files. The checks cover switching sound on
 * and off, effects that still draw from the seeded generator while off, the music track changing
 * between menu and run, and the music being lowered while the wave cue plays. A sound's end is
 * simulated by reporting its mixer channel finished and then dispatching completions.
 */
#include <gtest/gtest.h>

#include "corvel/CV.hpp"
#include "engine/KSound.hpp"
#include "game/managers/SoundBank.hpp"
#include "plinth/Assets.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "support/SilentWav.hpp"

namespace {

using managers::SoundBank;
using plinth::media::SoundChannel;

// Every sound id answers with one silent sound.
class AnySoundLibrary : public plinth::AssetLibrary {
 public:
  std::shared_ptr<plinth::media::Sound> sound = testing_support::silentSound();
  bool exists(const std::string&, std::optional<plinth::AssetType> type) override {
    // A sound is found for any id when no type is asked for or the type asked for is SOUND.
    return !type || *type == plinth::AssetType::SOUND;
  }
  bool isLocal(const std::string&, std::optional<plinth::AssetType>) override { return true; }
  std::shared_ptr<plinth::media::Sound> getSound(const std::string&) override { return sound; }
};

class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plinth::Assets::getLibrary("default");
    plinth::Assets::registerLibrary("default", std::make_shared<AnySoundLibrary>());
    bank = std::make_shared<SoundBank>();
  }
  void TearDown() override {
    for (auto* s : sounds()) s->stop();
    bank.reset();
  }
  std::vector<engine::KSound*> sounds() {
    return {bank->jump1.get(),      bank->jump2.get(),     bank->jump3.get(),     bank->ground.get(),
            bank->revolution.get(), bank->gameover1.get(), bank->gameover2.get(), bank->newhiscore.get(),
            bank->accueil.get(),    bank->game.get()};
  }
  int playing() {
    int n = 0;
    for (auto* s : sounds()) n += s->get_playing();
    return n;
  }
  static void finish(const corvel::Sfx& sfx) {
    // Reports the channel finished first; the sound's end handling only runs when completions are
    // dispatched.
    SoundChannel::reportFinished(sfx._channel->mixerChannel());
    SoundChannel::dispatchCompletions();
  }
  // The seeded generator's state after `steps` draws from a known seed.
  static int32_t seedAfter(int steps) {
    // Draws `steps` values from seed 99 and returns the state left, for comparison with the state
    // the bank leaves.
    corvel::CV::set_randomSeed(99);
    for (int i = 0; i < steps; ++i) corvel::CV::get_random();
    return corvel::CV::_seed;
  }

  std::shared_ptr<SoundBank> bank;
};

TEST_F(SoundBankTest, SoundOffPlaysNothingYetTheRandomPicksStillDraw) {
  EXPECT_FALSE(bank->toggle());
  EXPECT_EQ(bank->getState(), "off");
  corvel::CV::set_randomSeed(99);
  bank->onJump();
  bank->onGround();
  bank->onRevolution();
  bank->onGameover();
  bank->onHiscore();
  EXPECT_EQ(playing(), 0);
  int32_t after = corvel::CV::_seed;
  // With sound off, the five calls still advance the generator exactly as two draws from seed 99
  // do.
  EXPECT_EQ(after, seedAfter(2));
}

TEST_F(SoundBankTest, EffectsPlayWhenOn) {
  EXPECT_EQ(bank->getState(), "on");
  bank->onJump();
  bank->onGround();
  bank->onHiscore();
  // The three calls leave three sounds playing, among them the ground and new-best sounds.
  EXPECT_EQ(playing(), 3);
  EXPECT_TRUE(bank->ground->get_playing());
  EXPECT_TRUE(bank->newhiscore->get_playing());
}

TEST_F(SoundBankTest, ScreenChangesSwitchTheTrackAndGameOverSilencesIt) {
  bank->onAccueil();
  EXPECT_EQ(bank->ambiance, bank->accueil);
  EXPECT_TRUE(bank->accueil->get_playing());
  EXPECT_DOUBLE_EQ(bank->accueil->getVol(), 0.75);
  bank->onGame();
  EXPECT_EQ(bank->ambiance, bank->game);
  EXPECT_FALSE(bank->accueil->get_playing());
  EXPECT_TRUE(bank->game->get_playing());
  bank->onGameover();
  EXPECT_FALSE(bank->game->get_playing());
  // Game over stops the run track and plays one of the two game-over sounds.
  EXPECT_TRUE(bank->gameover1->get_playing() || bank->gameover2->get_playing());
}

TEST_F(SoundBankTest, TrackRecordedWhileOffStartsWhenSwitchedOn) {
  bank->toggle();
  bank->onGame();
  EXPECT_EQ(bank->ambiance, bank->game);
  EXPECT_FALSE(bank->game->get_playing());
  // Switching sound back on starts the track recorded while it was off.
  EXPECT_TRUE(bank->toggle());
  EXPECT_TRUE(bank->game->get_playing());
  // loop() restarts at volume 1 until the next change sets the music volume.
  EXPECT_DOUBLE_EQ(bank->game->getVol(), 1.0);
  EXPECT_FALSE(bank->toggle());
  EXPECT_FALSE(bank->game->get_playing());
}

TEST_F(SoundBankTest, WaveCueDucksTheMusicUntilItEndsOnce) {
  bank->onAccueil();
  bank->onRevolution();
  // The cue lowers the menu track from 0.75 to 0.5, and its end puts it back to 0.75.
  EXPECT_DOUBLE_EQ(bank->accueil->getVol(), 0.5);
  finish(*bank->revolution);
  EXPECT_DOUBLE_EQ(bank->accueil->getVol(), 0.75);

  // The restoration is spent: a later end of the cue leaves the volume alone.
  bank->revolution->play();
  bank->accueil->setVol(0.2);
  finish(*bank->revolution);
  EXPECT_DOUBLE_EQ(bank->accueil->getVol(), 0.2);
}

TEST_F(SoundBankTest, WaveCueWithoutMusicDucksNothing) {
  bank->onRevolution();
  EXPECT_TRUE(bank->revolution->get_playing());
  // With no music track set, the cue still plays and is not complete.
  EXPECT_FALSE(bank->revolution->complete);
}

}  // namespace
