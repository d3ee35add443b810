#include "game/managers/Playground.hpp"

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "engine/KLib.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/SysConsole.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/layouts/Global.hpp"
#include "game/layouts/Intro.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/ScoreHub.hpp"
#include "rt/Int32.hpp"

namespace managers {

const rt::ClassInfo& Playground::staticClassInfo() {
  static const rt::ClassInfo info("managers.Playground", &engine::KScene::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("layout", rt::fieldMember(&Playground::layout));
                                    c.addMember("camTweening", rt::fieldMember(&Playground::camTweening));
                                    c.addMember("widerHarder", rt::fieldMember(&Playground::widerHarder));
                                    c.initStatics = &Playground::initStatics;
                                  });
  return info;
}

// Clears the static player diagonal so it reads as not laid out again.
void Playground::initStatics() { playerDiag.reset(); }

Playground::Playground(Bare) : engine::KScene(true) { buildCore(); }

Playground::Playground() : engine::KScene(true) {
  buildCore();
  global = std::make_shared<layouts::Global>(this);
  intro = std::make_shared<layouts::Intro>(this);
  accueil = std::make_shared<layouts::Accueil>(this);
  game = std::make_shared<layouts::Game>(this);
  gameover = std::make_shared<layouts::GameOver>(this);
  sysConsole = std::make_shared<entities::SysConsole>();
  player = std::make_shared<entities::Player>(this);
  timebar = std::make_shared<entities::TimeBar>(this);
  // The platforms are drawn with the drawing state current at their construction.
  Main::defaultStyle();
  // The pool holds Main::maxPlatforms platforms, built once; the screens reuse them and never
  // create more.
  for (int32_t i = 0; i < Main::maxPlatforms; ++i)
    plateformes.push_back(std::make_shared<entities::Platform>(this));
  add(sysConsole);
}

Playground::~Playground() = default;

void Playground::buildCore() {
  ctrl = std::make_shared<InputHub>(this);
  board = std::make_shared<ScoreHub>("Brimvex", "&limit=10");
  // The first entity of the scene: due timer actions run before anything else moves.
  add(std::make_shared<engine::KTimer>());
  // When the camera glide completes, the tween calls doneCam(), which clears camTweening.
  camTween = std::make_shared<corvel::tweens::misc::VarTween>([this](plinth::events::Event&) { doneCam(); });
  addTween(camTween, true);
}

void Playground::begin() {
  // The intro sets layout to "intro" and binds the action input before the base scene begins.
  intro->start();
  engine::KScene::begin();
  // Cabinet mode switches to full screen and hides the pointer once, at start.
  if (Main::arcadeCabMode) {
    engine::KLib::toggleFullscreen();
    engine::KLib::hideMouse();
  }
}

void Playground::update() {
  ctrl->checkPaused();
  if (!Main::isPaused) {
    engine::KScene::update();
    ctrl->update();
    debugKey();
  }
  // Runs outside the pause test, so the spread keeps growing while paused. For example, with a
  // step of 0.25 per frame, ten frames give 2.5, which rounds half up to 3 platforms wider.
  if (layout == "game") {
    widerHarder += Main::platformsWiderBy;
    Main::platformsWider = rt::roundHalfUp(widerHarder);
  }
}

// The base scene is resized first, then the input map and each screen, then the console and the
// bar are placed for the new size.
void Playground::resize() {
  engine::KScene::resize();
  ctrl->resize();
  global->resize();
  intro->resize();
  accueil->resize();
  game->resize();
  sysConsole->place();
  timebar->place();
}

void Playground::swapStyle(std::optional<int32_t> style) {
  // Both none and 0 fall through to the next style. A non-zero value selects that style.
  if (style && *style != 0)
    Main::getStyle(style);
  else
    Main::getNextStyle();
  // Each screen and the console recolour from the new style; the bar is given the new platform
  // colour directly.
  accueil->colorise();
  global->colorise();
  game->colorise();
  sysConsole->colorise();
  timebar->colorise(Main::platformColor);
}

void Playground::doneCam() { camTweening = false; }

void Playground::resetCam(std::optional<double> duration) {
  // The flag is set before the tween starts, so it reads true until doneCam(). With no duration
  // the glide is 0 seconds long.
  camTweening = true;
  camTween->tween(corvel::CV::camera, "x", 0, duration.value_or(0), &corvel::utils::Ease::quadInOut);
}

// Only the flag changes; update() acts on it from the next frame.
void Playground::togglePause() { Main::isPaused = !Main::isPaused; }

}  // namespace managers
