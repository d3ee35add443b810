/*
 * Builds and runs the small button strip the console shows while paused: a debug/output toggle, a
 * play/pause toggle for the engine and a single-step button. buildButtons attaches the five
 * bitmaps under _butRead and calls updateButtons once so they are placed and shown before the
 * first frame. updateButtons runs again later; it hit-tests the mouse against each button's bitmap
 * and acts on a press. stepFrame advances the engine by one update and render, then refreshes the
 * entity count, the entity lists and the overlay.
 */
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/debug/ConsoleShared.hpp"
#include "corvel/utils/Input.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

using plinth::display::Bitmap;
using plinth::geom::Rectangle;
using utils::Input;
using namespace console_shared;

// Debug/output, play/pause and step, shown while paused.
void Console::buildButtons() {
  addTo(_sprite, _butRead);
  addTo(_butRead, _butDebug);
  addTo(_butRead, _butOutput);
  addTo(_butRead, _butPlay);
  addTo(_butRead, _butPause);
  addTo(_butRead, _butStep);
  // Debug and Output share x 0, and Play and Pause share x 20, because updateButtons shows only
  // one of each pair at a time.
  _butDebug->x = 0;
  _butOutput->x = 0;
  _butPlay->x = 20;
  _butPause->x = 20;
  _butStep->x = 40;
  updateButtons();
  _butRead->graphics->clear();
  _butRead->graphics->beginFill(0, 0.75);
  // The rounded backdrop starts 20 pixels left of and above the strip's origin, so the buttons at
  // x 0 to 40 sit inside it.
  _butRead->graphics->drawRoundRect(-20, -20, 100, 40, 40, 40);
}

void Console::updateButtons() {
  if (!wide()) {
    _butRead->x = 180;
  } else {
    // When wide, the strip is centred in the gap between the right edge of the timings block and
    // the entity count. For example, _fpsInfo at 75 with two 60-wide fields gives r = 195; with
    // _entRead at 521, x = 195 + 163 - 30 = 328.
    double r = _fpsInfo->x + _fpsInfoText0->get_width() + _fpsInfoText1->get_width();
    _butRead->x = r + rt::toInt32((_entRead->x - r) * 0.5) - 30;
  }
  bool enginePaused = CV::engine && CV::engine->paused;
  _butDebug->visible = _paused && !_debug;
  _butOutput->visible = _paused && _debug;
  _butPlay->visible = enginePaused;
  _butPause->visible = !enginePaused;
  _butStep->visible = _paused;
  // The test works in the button's own coordinates against its bitmap's size; a button without
  // bitmap data is tested against an empty rectangle.
  auto inside = [](const Bitmap& button) {
    double w = button.bitmapData ? button.bitmapData->width() : 0;
    double h = button.bitmapData ? button.bitmapData->height() : 0;
    return Rectangle(0, 0, w, h).contains(button.mouseX(), button.mouseY());
  };
  // Debug and Output overlap, so one test on _butDebug covers whichever of them is showing, and a
  // press flips debug mode.
  if (inside(*_butDebug)) {
    _butDebug->alpha = _butOutput->alpha = 1;
    if (Input::mousePressed) set_debug(!_debug);
  } else {
    _butDebug->alpha = _butOutput->alpha = 0.5;
  }
  if (inside(*_butPlay)) {
    _butPlay->alpha = _butPause->alpha = 1;
    if (Input::mousePressed && CV::engine) {
      // This flips the engine's own paused flag, not the console's _paused, and then redraws the
      // overlay.
      CV::engine->paused = !CV::engine->paused;
      renderEntities();
    }
  } else {
    _butPlay->alpha = _butPause->alpha = 0.5;
  }
  if (inside(*_butStep)) {
    _butStep->alpha = 1;
    if (Input::mousePressed) stepFrame();
  } else {
    _butStep->alpha = 0.5;
  }
}

void Console::stepFrame() {
  if (!CV::engine) return;
  // The press on Step is the console's own: the stepped frame runs without it.
  const bool pressed = Input::mousePressed, down = Input::mouseDown;
  Input::mousePressed = Input::mouseDown = false;
  CV::engine->update();
  Input::mousePressed = pressed;
  Input::mouseDown = down;
  // Rendering happens after the mouse state is restored. The lists are refetched so that entities
  // created or removed by the stepped frame appear in the count, the lists and the overlay.
  CV::engine->render();
  updateEntityCount();
  updateEntityLists(true);
  renderEntities();
}

}  // namespace corvel::debug
