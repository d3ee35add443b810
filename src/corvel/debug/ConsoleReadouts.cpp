/*
 * Builds and refreshes the console's text readouts: the entity count at top right, the frame rate
 * with its timings and memory on the top bar, and the DEBUG panel at bottom left. The build
 * functions attach, format and size the fields and place their backdrops. The update functions
 * rewrite the text on each call, reading the engine's timing values, the scene's entity count, the
 * mouse, the camera, and SELECT_LIST with WATCH_LIST.
 */
#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/debug/ConsoleShared.hpp"
#include "plinth/system/System.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

using namespace console_shared;

// The entity count, top right.
void Console::buildEntityCount(int32_t width) {
  addTo(_sprite, _entRead);
  addTo(_entRead, _entReadText);
  _entReadText->set_defaultTextFormat(*format(16, 0xFFFFFF, "right"));
  _entReadText->set_width(100);
  _entReadText->set_height(20);
  // The readout is right-aligned against the window: a width of 640 places it at x 540.
  _entRead->x = width - _entReadText->get_width();
  _entRead->graphics->clear();
  _entRead->graphics->beginFill(0, 0.5);
  // The backdrop is 20 pixels wider than the field and 40 high from y -20, with fully rounded
  // ends.
  _entRead->graphics->drawRoundRect(0, -20, _entReadText->get_width() + 20, 40, 40, 40);
}

// The frame rate, top left, on a bar wide enough for the timings when big.
void Console::buildFrameRate(bool big) {
  addTo(_sprite, _fpsRead);
  addTo(_fpsRead, _fpsReadText);
  _fpsReadText->set_defaultTextFormat(*format(16));
  _fpsReadText->set_width(70);
  _fpsReadText->set_height(20);
  _fpsReadText->x = 2;
  _fpsReadText->y = 1;
  _fpsRead->graphics->clear();
  _fpsRead->graphics->beginFill(0, 0.75);
  // The bar is 340 wide when big, to fit the timings, and 180 wide otherwise.
  _fpsRead->graphics->drawRoundRect(-20, -20, big ? 340 : 180, 40, 40, 40);
}

// The update, render, system and game times (shown only when big) and the
// memory read, after them on the frame-rate bar.
void Console::buildTimings(bool big) {
  // Narrow windows never add the timings block to the display, yet its fields are still built, so
  // updateFPSRead can write to them either way.
  if (big) addTo(_sprite, _fpsInfo);
  addTo(_fpsInfo, _fpsInfoText0);
  addTo(_fpsInfo, _fpsInfoText1);
  for (const auto& t : {_fpsInfoText0, _fpsInfoText1}) {
    t->set_defaultTextFormat(*format(8, 0xAAAAAA));
    t->set_width(60);
    t->set_height(20);
  }
  _fpsInfo->x = 75;
  _fpsInfoText1->x = 60;
  // The block's content is already as wide as its two fields (120): setting
  // the width would leave its scale at 1.

  addTo(_fpsRead, _memReadText);
  _memReadText->set_defaultTextFormat(*format(16));
  _memReadText->embedFonts = true;
  _memReadText->set_width(110);
  _memReadText->set_height(20);
  _memReadText->y = 1;
  // When big, the memory read follows the timings at 75 + 60 + 60 + 5 = 200. Otherwise it sits at
  // 84, where the hidden timings would begin.
  _memReadText->x =
      big ? _fpsInfo->x + _fpsInfoText0->get_width() + _fpsInfoText1->get_width() + 5 : _fpsInfo->x + 9;
}

// The "DEBUG:" panel, bottom left: the mouse, the camera and the watched
// fields of the one selected entity.
void Console::buildDebugRead(int32_t height) {
  addTo(_sprite, _debRead);
  addTo(_debRead, _debReadText0);
  addTo(_debRead, _debReadText1);
  _debReadText0->set_defaultTextFormat(*format(16, 0xFFFFFF));
  _debReadText0->selectable = false;
  _debReadText0->set_width(80);
  _debReadText0->set_height(20);
  _debReadText0->x = 2;
  _debReadText0->y = 3;
  _debReadText0->set_text("DEBUG:");
  _debReadText1->set_defaultTextFormat(*format(8, 0xFFFFFF));
  _debReadText1->set_width(160);
  // The height starts at a quarter of the window; updateDebugRead later resizes the field to fit
  // its text.
  _debReadText1->set_height(rt::toInt32(height * 0.25));
  _debReadText1->x = 2;
  _debReadText1->y = 24;
  // The panel is anchored to the bottom. For example, height 400 gives a field height of 100, so
  // the panel sits at y 400 - 124 = 276.
  _debRead->y = height - (_debReadText1->y + _debReadText1->get_height());
}

void Console::updateFPSRead() {
  _fpsReadText->set_text("FPS: " + std::to_string(rt::toInt32(CV::frameRate)));
  _fpsInfoText0->set_text("Update: " + real(CV::_updateTime) + "ms\nRender: " + real(CV::_renderTime) + "ms");
  _fpsInfoText1->set_text("System: " + real(CV::_systemTime) + "ms\nGame: " + real(CV::_gameTime) + "ms");
  // The "Mem: " prefix appears only in a wide window.
  _memReadText->set_text(std::string(wide() ? "Mem: " : "") +
                         real(megabytes(plinth::system::System::get_totalMemory())) + "MB");
}

void Console::updateEntityCount() {
  _entReadText->set_text(std::to_string(CV::get_scene()->get_count()) + " Entities");
}

void Console::updateDebugRead() {
  int32_t height = get_height();
  auto scene = CV::get_scene();
  // The mouse is shown in world coordinates, as its screen position plus the scene camera.
  std::string text = "Mouse: " + std::to_string(rt::toInt32(CV::screen->get_mouseX() + scene->camera->x)) +
                     ", " + std::to_string(rt::toInt32(CV::screen->get_mouseY() + scene->camera->y)) +
                     "\nCamera: " + real(CV::camera->x) + ", " + real(CV::camera->y);
  // Watched fields appear only when exactly one entity is selected. A none entry and a field that
  // reads as null are skipped, and a larger selection shows only its count.
  if (SELECT_LIST.size() == 1) {
    std::shared_ptr<Entity> e = SELECT_LIST.front();
    text += "\n\n- " + e->classInfo().name() + " -\n";
    for (const auto& name : WATCH_LIST) {
      if (!name) continue;
      rt::Value value = rt::getField(*e, *name);
      if (value.isNull()) continue;
      text += "\n" + *name + ": " + value.toString();
    }
  } else if (SELECT_LIST.size() > 1) {
    text += "\n\nSelected: " + std::to_string(SELECT_LIST.size());
  }
  _debReadText1->set_text(text);
  _debReadText1->setTextFormat(*format(wide() ? 16 : 8));
  // The field is at least as wide as the DEBUG label. Its height also includes its own y offset of
  // 24, plus 4.
  _debReadText1->set_width(std::max(_debReadText1->get_textWidth() + 4, _debReadText0->get_width()));
  _debReadText1->set_height(_debReadText1->y + _debReadText1->get_textHeight() + 4);
  // This keeps the panel's bottom at the window's bottom as the text grows or shrinks.
  _debRead->y = rt::toInt32(height - _debReadText1->get_height());
  double w0 = _debReadText0->get_width();
  auto& g = *_debRead->graphics;
  g.clear();
  g.beginFill(0, 0.75);
  drawTab(g, w0);
  // The backdrop runs from the label tab down to the window bottom and is 40 pixels wider than the
  // text.
  g.drawRoundRect(-20, 20, _debReadText1->get_width() + 40, height - _debRead->y, 40, 40);
}

}  // namespace corvel::debug
