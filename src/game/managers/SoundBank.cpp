/*
 * Loads every effect and both music tracks at construction and plays them through named cues. Only
 * the cues respect the on/off switch. The current background track is kept in ambiance, so
 * toggle() can stop and resume it. Each screen cue stops the previous track before starting its
 * own.
 */
#include "game/managers/SoundBank.hpp"

#include "corvel/CV.hpp"
#include "engine/KSound.hpp"

namespace managers {

const rt::ClassInfo& SoundBank::staticClassInfo() {
  static const rt::ClassInfo info("managers.SoundBank", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("soundOn", rt::fieldMember(&SoundBank::soundOn));
                                    c.addMember("gameVol", rt::fieldMember(&SoundBank::gameVol));
                                  });
  return info;
}

SoundBank::SoundBank() {
  using engine::KSound;
  jump1 = std::make_shared<KSound>("audio/piou6-propre-yeaaaah");
  jump2 = std::make_shared<KSound>("audio/piou6-bas1");
  jump3 = std::make_shared<KSound>("audio/piou6-haut1");
  ground = std::make_shared<KSound>("audio/piou4b-down");
  revolution = std::make_shared<KSound>("audio/wave-up");
  gameover1 = std::make_shared<KSound>("audio/wave-down-after-piou5");
  gameover2 = std::make_shared<KSound>("audio/wave-down-after-badam1");
  newhiscore = std::make_shared<KSound>("audio/the-end");
  // The two music tracks load as ogg at volume 1.0; the effects load with the default arguments.
  accueil = std::make_shared<KSound>("audio/ambiance-IN-part2", 1.0, "ogg");
  game = std::make_shared<KSound>("audio/ambiance-PropyleneV2-minimod", 1.0, "ogg");
}

void SoundBank::onJump() {
  auto sound = corvel::CV::choose(jump1, jump2, jump3);
  if (soundOn) sound->play();
}

void SoundBank::onGround() {
  if (soundOn) ground->play();
}

void SoundBank::onRevolution() {
  if (soundOn) revolution->play();
  // With the sound off or no track running, the ambiance is neither ducked nor restored.
  if (!soundOn || !ambiance) return;
  ambiance->setVol(0.5);
  // The completion handler restores the volume, for example from 0.5 back to 0.75, then replaces
  // itself with a no-op. A later cue that ends without ducking therefore changes nothing.
  revolution->complete = [this] {
    if (ambiance) ambiance->setVol(gameVol);
    revolution->complete = [] {};
  };
}

void SoundBank::onGameover() {
  auto sound = corvel::CV::choose(gameover1, gameover2);
  if (soundOn) sound->play();
  // The track is stopped but stays in ambiance, so turning the sound on again loops it.
  stopAmbiance();
}

void SoundBank::onHiscore() {
  if (soundOn) newhiscore->play();
}

void SoundBank::onAccueil() {
  stopAmbiance();
  // The track is recorded as the ambiance even while muted, so toggle() can start it later.
  if (soundOn) accueil->loop();
  ambiance = accueil;
  ambiance->setVol(gameVol);
}

void SoundBank::onGame() {
  stopAmbiance();
  if (soundOn) game->loop();
  // The volume is set whether or not the track plays.
  game->setVol(gameVol);
  ambiance = game;
}

void SoundBank::stopAmbiance() {
  if (ambiance) ambiance->stop();
}

void SoundBank::startAmbiance() {
  if (ambiance) ambiance->loop();
}

bool SoundBank::toggle() {
  // Stops the track before clearing the flag; turning on loops the recorded track before setting
  // the flag.
  if (soundOn) {
    stopAmbiance();
    soundOn = false;
    return false;
  }
  startAmbiance();
  soundOn = true;
  return true;
}

std::string SoundBank::getState() { return soundOn ? "on" : "off"; }

}  // namespace managers
