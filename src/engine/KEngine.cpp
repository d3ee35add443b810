/*
 * Implements the scale modes. onStage fills a natural size of 0 from the stage, fixes the natural
 * ratio and hooks the stage's resize. init, doResize, setScaleMode, updateScaleMode and that
 * listener all end in onResize. onResize picks a scale for the mode, then sets the engine's
 * logical width and height, the screen scale, this engine's offset and em. Finally it asks the
 * scene to resize, which only happens once init has finished.
 */
#include "engine/KEngine.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "engine/KScene.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace engine {

using plinth::events::Event;

namespace {
// List order is the cycle order of updateScaleMode.
const char* const kModes[] = {"noscale", "showall", "noborder", "showallrounded"};
}

const rt::ClassInfo& KEngine::staticClassInfo() {
  static const rt::ClassInfo info("engine.KEngine", &corvel::Engine::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("em", rt::fieldMember(&KEngine::em));
                                    c.addStatic(
                                        "naturalWidth", [] { return rt::Value(naturalWidth); },
                                        [](const rt::Value& v) { naturalWidth = v.toInt(); });
                                    c.addStatic(
                                        "naturalHeight", [] { return rt::Value(naturalHeight); },
                                        [](const rt::Value& v) { naturalHeight = v.toInt(); });
                                    c.addStatic(
                                        "naturalRatio", [] { return rt::Value(naturalRatio); },
                                        [](const rt::Value& v) { naturalRatio = v.toReal(); });
                                    c.addStatic(
                                        "scaleMode", [] { return rt::Value(scaleMode); },
                                        [](const rt::Value& v) { scaleMode = v.str(); });
                                    c.addStatic(
                                        "initiated", [] { return rt::Value(initiated); },
                                        [](const rt::Value& v) { initiated = v.toBool(); });
                                    c.initStatics = &KEngine::initStatics;
                                  });
  return info;
}

void KEngine::initStatics() {
  naturalWidth = 0;
  naturalHeight = 0;
  naturalRatio = 0;
  scaleMode.clear();
  initiated = false;
}

KEngine::KEngine(Key key, int width, int height, const std::string& mode) : corvel::Engine(key) {
  em = 10;
  naturalWidth = width;
  naturalHeight = height;
  scaleMode = mode;
}

void KEngine::onStage(Event& event) {
  corvel::Engine::onStage(event);
  plinth::display::Stage* stage = corvel::CV::stage;
  if (naturalWidth == 0) naturalWidth = stage->stageWidth();
  if (naturalHeight == 0) naturalHeight = stage->stageHeight();
  // Computed only here, so natural sizes set later leave the ratio as it was.
  naturalRatio = static_cast<double>(naturalWidth) / naturalHeight;
  stage->addEventListener(Event::RESIZE, [this](Event& e) { onResize(e); });
}

void KEngine::init() {
  Event resize(Event::RESIZE);
  onResize(resize);
  // Set after the first resize, so that first pass does not call the scene's resize.
  initiated = true;
}

void KEngine::doResize() {
  Event resize(Event::RESIZE);
  onResize(resize);
}

void KEngine::setScaleMode(const std::string& mode) {
  scaleMode = mode;
  Event resize(Event::RESIZE);
  onResize(resize);
}

std::string KEngine::updateScaleMode() {
  constexpr size_t n = std::size(kModes);
  size_t index = 0;
  // Keeps the matching index; a mode outside the list stays at 0. For example, "noborder" (2) goes
  // to "showallrounded" (3), and that one wraps to "noscale" (0).
  for (size_t i = 0; i < n; ++i)
    if (scaleMode == kModes[i]) index = i;
  scaleMode = kModes[(index + 1) % n];
  Event resize(Event::RESIZE);
  onResize(resize);
  return scaleMode;
}

void KEngine::onResize(Event&) {
  plinth::display::Stage* stage = corvel::CV::stage;
  double sw = stage->stageWidth(), sh = stage->stageHeight();
  double nw = naturalWidth, nh = naturalHeight, nr = naturalRatio;
  double r = sw / sh;
  if (scaleMode == "noscale") {
    resizeNoScale();
  } else if (scaleMode == "showall" || scaleMode == "showallrounded") {
    em = 10;
    // Fits the whole natural area: a window wider than the natural ratio fits the height. For
    // natural 800×600 (ratio 1.33) in a 1600×900 window (1.78), s = 900 / 600 = 1.5. The scaled
    // width is 1200, and x = (1600 − 1200) × 0.5 = 200.
    double s = r > nr ? sh / nh : sw / nw;
    if (scaleMode == "showallrounded") {
      int32_t whole = rt::toInt32(std::floor(s));
      // Whole factors only, never below 1: 1.5 gives 1 and 0.7 gives 1.
      s = whole > 0 ? whole : 1;
    }
    applyScale(s);
  } else if (scaleMode == "noborder") {
    em = 10;
    // The opposite choice fills the window and crops. In the same 1600×900 window, s = 1600 / 800
    // = 2. The scaled height is 1200, and y = (900 − 1200) × 0.5 = −150.
    applyScale(nr > r ? sh / nh : sw / nw);
  }
  // Runs for any mode, including one that matches none of the names and so changes nothing above.
  resizeScene();
}

void KEngine::applyScale(double s) {
  plinth::display::Stage* stage = corvel::CV::stage;
  double sw = stage->stageWidth(), sh = stage->stageHeight();
  // In the scaled modes the logical size stays the natural size; the screen scale does the
  // fitting.
  corvel::CV::width = naturalWidth;
  corvel::CV::height = naturalHeight;
  corvel::CV::screen->set_scaleY(s);
  corvel::CV::screen->set_scaleX(s);
  // The offset is halved after truncation: one pixel left over gives 0.5.
  x = rt::toInt32(sw - naturalWidth * s) * 0.5;
  y = rt::toInt32(sh - naturalHeight * s) * 0.5;
}

void KEngine::resizeNoScale() {
  plinth::display::Stage* stage = corvel::CV::stage;
  // Logical size equals the window, with no scale or offset; layout grows through em instead.
  corvel::CV::width = stage->stageWidth();
  corvel::CV::height = stage->stageHeight();
  corvel::CV::screen->set_scaleY(1);
  corvel::CV::screen->set_scaleX(1);
  x = 0;
  y = 0;
  // Whole tenths of the smaller window-to-natural ratio. A natural size of 0
  // gives no finite ratio; the conversion keeps that defined.
  int32_t ex = rt::toInt32(std::floor(10.0 * corvel::CV::width / naturalWidth));
  int32_t ey = rt::toInt32(std::floor(10.0 * corvel::CV::height / naturalHeight));
  // Natural 800×600 in a 1200×900 window gives ex = 15 and ey = 15, so em is 15. In a 1000×600
  // window it gives ex = 12 and ey = 10, so em is 10.
  em = std::min(ex, ey);
}

void KEngine::resizeScene() {
  if (!initiated) return;
  auto scene = rt::cast<KScene>(corvel::CV::get_scene());
  if (scene) scene->resize();
}

}  // namespace engine
