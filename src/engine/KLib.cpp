/*
 * Implements KLib's class-level utilities by handing each call to the platform layer: cursor
 * visibility, opening an address, exiting, switching the engine stage's display state, random
 * numbers and mapping the screen's DPI to a density. The full-screen calls do nothing while the
 * engine has no stage.
 */
#include "engine/KLib.hpp"

#include "corvel/CV.hpp"
#include "plinth/Capabilities.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/net/URLRequest.hpp"
#include "plinth/ui/Mouse.hpp"
#include "rt/Int32.hpp"
#include "rt/StdRandom.hpp"

namespace engine {

using plinth::display::StageDisplayState;

const rt::ClassInfo& KLib::staticClassInfo() {
  static const rt::ClassInfo info("engine.KLib", &rt::Object::staticClassInfo());
  return info;
}

void KLib::hideMouse() { plinth::ui::Mouse::hide(); }

void KLib::showMouse() { plinth::ui::Mouse::show(); }

bool KLib::getURL(const std::string& url, const std::string& window) {
  return plinth::Lib::getURL(plinth::net::URLRequest(url), window);
}

void KLib::quit() { plinth::Lib::exit(); }

void KLib::toggleFullscreen() {
  // Only NORMAL counts as windowed, so every other display state leads to quitFullScreen.
  if (!corvel::CV::stage) return;
  if (corvel::CV::stage->displayState() == StageDisplayState::NORMAL)
    goFullScreen();
  else
    quitFullScreen();
}

void KLib::goFullScreen() {
  if (corvel::CV::stage) corvel::CV::stage->setDisplayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
}

void KLib::quitFullScreen() {
  if (corvel::CV::stage) corvel::CV::stage->setDisplayState(StageDisplayState::NORMAL);
}

double KLib::randFloat(double a, double b) { return rt::StdRandom::next() * (b - a) + a; }

int32_t KLib::randInt(double a, double b) {
  // The span is truncated before scaling, so with a = 2, b = 5 the span is 3, and a draw of 0.7
  // gives toInt32(2.1) = 2, plus 2 = 4.
  double n = rt::toInt32(b - a);
  double r = corvel::CV::random();
  return rt::toInt32(rt::toInt32(n * r) + a);
}

int32_t KLib::randColor() { return rt::toInt32(rt::StdRandom::next() * 16777215.0); }

double KLib::getScreenDPI() { return plinth::Capabilities::screenDPI(); }

double KLib::getScreenDensity() { return densityOf(getScreenDPI()); }

// The bounds are exclusive: exactly 200 DPI gives 1.5 and exactly 300 gives 2.
double KLib::densityOf(double dpi) {
  if (dpi < 200) return 1;
  if (dpi < 300) return 1.5;
  return 2;
}

}  // namespace engine
