#pragma once
// The one scene of the game, built once by Main::init and kept for the whole
// process. Its constructor creates every controller and entity of the game;
// the screens add them to the scene and remove them, and nothing is ever
// discarded. The scene owns the frame order, the pause, the spread counter
// that widens platform waves during a run, the camera glide, the recolouring
// on a style change and the re-layout on a window resize.
//
// Screens and entities take the scene as a raw back-link (Playground*): the
// scene outlives all of them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/KScene.hpp"

namespace corvel::tweens::misc {
class VarTween;
}
namespace layouts {
class Global;
class Intro;
class Accueil;
class Game;
class GameOver;
}  // namespace layouts
namespace entities {
class SysConsole;
class Player;
class Platform;
class TimeBar;
}  // namespace entities

namespace managers {

class InputHub;
class ScoreHub;

class Playground : public engine::KScene {
  RT_CLASS
 public:
  Playground();
  ~Playground() override;

  std::shared_ptr<InputHub> ctrl;
  std::shared_ptr<ScoreHub> board;
  std::shared_ptr<layouts::Global> global;
  std::shared_ptr<layouts::Intro> intro;
  std::shared_ptr<layouts::Accueil> accueil;
  std::shared_ptr<layouts::Game> game;
  std::shared_ptr<layouts::GameOver> gameover;
  std::shared_ptr<entities::SysConsole> sysConsole;
  std::shared_ptr<entities::Player> player;
  // Index 0 is the first platform of a run.
  std::vector<std::shared_ptr<entities::Platform>> plateformes;
  std::shared_ptr<entities::TimeBar> timebar;
  // "", then "intro", "accueil" or "game" (the game-over sequence keeps "game").
  std::string layout;
  std::shared_ptr<corvel::tweens::misc::VarTween> camTween;
  bool camTweening = false;
  // Grows by Main::platformsWiderBy every frame while layout is "game", paused or not.
  double widerHarder = 0.0;

  // Diagonal of the player's collider in scaled pixels; none until the player is laid out.
  static inline std::optional<double> playerDiag;
  static void initStatics();

  void begin() override;
  // Pause check; unless paused: entities (the timer entity first), the input map, debugKey;
  // then the spread counter.
  void update() override;
  void resize() override;
  // None or 0: the next style.
  virtual void swapStyle(std::optional<int32_t> style = std::nullopt);
  virtual void doneCam();
  // Glides the camera's x to 0 over `duration` seconds; 0 or none completes at once.
  virtual void resetCam(std::optional<double> duration = std::nullopt);
  virtual void togglePause();

 protected:
  // Only the controllers, the timer entity and the camera tween: for scenes
  // that stand in for the play scene without the game's screens.
  struct Bare {};
  explicit Playground(Bare);

 private:
  void buildCore();
};

}  // namespace managers
