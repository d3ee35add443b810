#pragma once
// Every sound of the game: eight effects, two music tracks, the on/off switch
// and the current background track (the ambiance). Created once by Main::init
// and kept in Main::audio; the game plays sounds only through these cues.
#include <memory>
#include <string>

#include "rt/Object.hpp"

namespace engine {
class KSound;
}

namespace managers {

class SoundBank : public rt::Object {
  RT_CLASS
 public:
  SoundBank();

  bool soundOn = true;
  std::shared_ptr<engine::KSound> jump1;
  std::shared_ptr<engine::KSound> jump2;
  std::shared_ptr<engine::KSound> jump3;
  std::shared_ptr<engine::KSound> ground;
  std::shared_ptr<engine::KSound> revolution;
  std::shared_ptr<engine::KSound> gameover1;
  std::shared_ptr<engine::KSound> gameover2;
  std::shared_ptr<engine::KSound> newhiscore;
  std::shared_ptr<engine::KSound> accueil;
  std::shared_ptr<engine::KSound> game;
  double gameVol = 0.75;
  // The track of the last screen change; none until the first onAccueil.
  std::shared_ptr<engine::KSound> ambiance;

  // The random picks of onJump and onGameover draw from the engine's seeded
  // generator whether or not the sound is on.
  virtual void onJump();
  virtual void onGround();
  // Ducks the ambiance to half volume until the cue has finished.
  virtual void onRevolution();
  virtual void onGameover();
  virtual void onHiscore();
  virtual void onAccueil();
  virtual void onGame();
  virtual void stopAmbiance();
  virtual void startAmbiance();
  // The new state: true when the sound is now on.
  virtual bool toggle();
  // "on" or "off".
  virtual std::string getState();
};

}  // namespace managers
