/*
 * Implements the paused console's entity tools: rectangle selection, dragging selected entities,
 * panning the camera with the mouse or arrow keys, and the overlay that outlines on-screen
 * entities. updateInspection turns input into start and update calls, which keep their state in
 * _selecting, _dragging and _panning and share _entRect as the gesture's anchor. updateEntityLists
 * fills ENTITY_LIST from the scene, fills SCREEN_LIST with the entities that are on camera in
 * visible layers, and keeps the per-layer counts for the layer panel. Selection works on
 * SCREEN_LIST and renderEntities draws it; any step that moves entities or the camera re-renders
 * the engine and rebuilds the lists.
 */
#include <algorithm>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/debug/ConsoleShared.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

using plinth::geom::Rectangle;
using utils::Input;
using namespace console_shared;

// While paused in debug mode with the engine stopped: the mouse selects,
// drags and pans, A selects everything, shift and the arrows move or pan.
void Console::updateInspection() {
  int32_t sx = Input::get_mouseStageX();
  int32_t sy = Input::get_mouseStageY();
  if (Input::mousePressed) {
    // The debug corner lies left of the DEBUG text's right edge and below the panel's top; a press
    // there is left to that readout.
    bool inDebugCorner = !(sx > _debReadText1->get_width() || sy < _debRead->y);
    // A press on the layer panel is meant for its lines, not the scene.
    bool onLayerList = false;
    if (_layerList->visible && CV::stage) {
      plinth::geom::Point local =
          _layerList->globalToLocal(plinth::geom::Point(CV::stage->mouseStageX, CV::stage->mouseStageY));
      onLayerList =
          Rectangle(0, 0, _layerList->get_width(), _layerList->get_height()).contains(local.x, local.y);
    }
    // A press in the top 20 pixels, where the frame-rate bar and the buttons sit, starts no
    // gesture.
    if (sy > 20 && !inDebugCorner && !onLayerList) {
      // A plain press selects. Shift with nothing selected pans the camera, and shift with a
      // selection drags it.
      if (!Input::check(kShift))
        startSelection();
      else if (SELECT_LIST.empty())
        startPanning();
      else
        startDragging();
    }
  }
  // A press and release within one frame ends its gesture in that frame
  // too; otherwise the release would be missed.
  if (!Input::mousePressed || Input::mouseReleased) {
    if (_selecting) updateSelection();
    if (_dragging) updateDragging();
    if (_panning) updatePanning();
  }
  if (Input::pressed(kKeyA)) selectAll();
  // Held arrows pan by one pixel per frame, because updateKeyPanning uses check. With a selection,
  // each arrow press moves it by one pixel, because updateKeyMoving uses pressed.
  if (Input::check(kShift)) {
    if (SELECT_LIST.empty()) {
      if (Input::check("_ARROWS")) updateKeyPanning();
    } else if (Input::pressed("_ARROWS")) {
      updateKeyMoving();
    }
  }
}

void Console::startDragging() {
  _dragging = true;
  // Dragging and panning anchor on Input's mouseX/mouseY, while selection uses stage coordinates
  // so that it can be compared with the markers drawn on screen.
  _entRect->x = Input::get_mouseX();
  _entRect->y = Input::get_mouseY();
}

void Console::updateDragging() {
  // The move is the mouse motion since the last frame, and then the anchor is reset. For example,
  // anchor 100 and mouse 104 move the entities by 4, and the anchor becomes 104.
  moveSelected(rt::toInt32(Input::get_mouseX() - _entRect->x),
               rt::toInt32(Input::get_mouseY() - _entRect->y));
  _entRect->x = Input::get_mouseX();
  _entRect->y = Input::get_mouseY();
  // The motion of the release frame is applied before the drag ends.
  if (Input::mouseReleased) _dragging = false;
}

void Console::moveSelected(int32_t dx, int32_t dy) {
  for (size_t i = 0; i < SELECT_LIST.size(); ++i) {
    std::shared_ptr<Entity> e = SELECT_LIST[i];
    // The stored position: the getters add the camera for an entity that
    // follows it, which would move it by the camera as well.
    e->set_x(e->x + dx);
    e->set_y(e->y + dy);
  }
  // Whether an entity is on camera can change after a move, so the lists are refetched along with
  // the redraw.
  if (CV::engine) CV::engine->render();
  renderEntities();
  updateEntityLists(true);
}

void Console::startPanning() {
  _panning = true;
  _entRect->x = Input::get_mouseX();
  _entRect->y = Input::get_mouseY();
}

void Console::updatePanning() {
  // The delta is anchor minus mouse: moving the mouse 5 right moves the camera 5 left, so the
  // scene follows the cursor. The release frame's motion is still applied.
  if (Input::mouseReleased) _panning = false;
  panCamera(rt::toInt32(_entRect->x - Input::get_mouseX()), rt::toInt32(_entRect->y - Input::get_mouseY()));
  _entRect->x = Input::get_mouseX();
  _entRect->y = Input::get_mouseY();
}

void Console::panCamera(int32_t dx, int32_t dy) {
  CV::camera->x += dx;
  CV::camera->y += dy;
  if (CV::engine) CV::engine->render();
  updateEntityLists(true);
  renderEntities();
}

void Console::setCamera(int32_t x, int32_t y) {
  // This sets an absolute position, unlike panCamera, and then redraws the same way.
  CV::camera->x = x;
  CV::camera->y = y;
  if (CV::engine) CV::engine->render();
  updateEntityLists(true);
  renderEntities();
}

void Console::startSelection() {
  _selecting = true;
  // The rectangle starts with zero size at the stage mouse. updateSelection can give it a negative
  // width or height when the mouse is dragged up or left.
  _entRect->setTo(Input::get_mouseStageX(), Input::get_mouseStageY(), 0, 0);
}

void Console::updateSelection() {
  _entRect->width = Input::get_mouseStageX() - _entRect->x;
  _entRect->height = Input::get_mouseStageY() - _entRect->y;
  if (!Input::mouseReleased) {
    _entSelect->graphics->clear();
    _entSelect->graphics->lineStyle(1, 0xFFFFFF);
    _entSelect->graphics->drawRect(_entRect->x, _entRect->y, _entRect->width, _entRect->height);
  } else {
    // selectEntities normalises _entRect in place, because it takes the rectangle by reference.
    selectEntities(*_entRect);
    renderEntities();
    _selecting = false;
    _entSelect->graphics->clear();
  }
}

void Console::selectEntities(Rectangle& rect) {
  // A negative extent is flipped, so x 100 with width -30 becomes x 70 with width 30. A zero
  // extent becomes 1, so a plain click can still hit a marker.
  if (rect.width < 0) {
    rect.x += rect.width;
    rect.width = -rect.width;
  } else if (rect.width == 0) {
    rect.width = 1;
  }
  if (rect.height < 0) {
    rect.y += rect.height;
    rect.height = -rect.height;
  } else if (rect.height == 0) {
    rect.height = 1;
  }
  // CV::rect is reused as a 6×6 marker centred on each entity's screen position, the same spot as
  // the dot that renderEntities draws.
  Rectangle& marker = *CV::rect;
  marker.width = 6;
  marker.height = 6;
  // Without Control the previous selection is dropped; with Control, each entity that is hit
  // toggles in or out.
  if (!Input::check(kControl)) SELECT_LIST.clear();
  double sx = CV::screen->fullScaleX, sy = CV::screen->fullScaleY;
  double cx = CV::camera->x, cy = CV::camera->y;
  for (size_t i = 0; i < SCREEN_LIST.size(); ++i) {
    std::shared_ptr<Entity> e = SCREEN_LIST[i];
    // For example, entity x 150, camera x 100 and scale 2 give a screen x of 100, so the marker
    // starts at 97.
    marker.x = (e->get_x() - cx) * sx - 3;
    marker.y = (e->get_y() - cy) * sy - 3;
    if (!rect.intersects(marker)) continue;
    auto at = std::find(SELECT_LIST.begin(), SELECT_LIST.end(), e);
    if (at != SELECT_LIST.end())
      SELECT_LIST.erase(at);
    else
      SELECT_LIST.push_back(e);
  }
}

void Console::selectAll() {
  size_t n = SELECT_LIST.size();
  SELECT_LIST.clear();
  // This works as a toggle: if the selection already held as many entities as are on screen, it
  // ends empty; otherwise it becomes all of SCREEN_LIST.
  if (n != SCREEN_LIST.size()) SELECT_LIST = SCREEN_LIST;
  renderEntities();
}

void Console::updateKeyMoving() {
  // Opposite keys cancel each other, so left and right pressed together give dx 0 and move
  // nothing.
  int32_t dx = (Input::pressed(kRight) ? 1 : 0) - (Input::pressed(kLeft) ? 1 : 0);
  int32_t dy = (Input::pressed(kDown) ? 1 : 0) - (Input::pressed(kUp) ? 1 : 0);
  // CV::point is left holding the last key direction, even when that direction is zero.
  CV::point->x = dx;
  CV::point->y = dy;
  if (dx != 0 || dy != 0) moveSelected(dx, dy);
}

void Console::updateKeyPanning() {
  int32_t dx = (Input::check(kRight) ? 1 : 0) - (Input::check(kLeft) ? 1 : 0);
  int32_t dy = (Input::check(kDown) ? 1 : 0) - (Input::check(kUp) ? 1 : 0);
  CV::point->x = dx;
  CV::point->y = dy;
  if (dx != 0 || dy != 0) panCamera(dx, dy);
}

void Console::updateEntityLists(std::optional<bool> refetchArg) {
  // An empty optional counts as a refetch.
  bool refetch = refetchArg.value_or(true);
  auto scene = CV::get_scene();
  if (refetch) {
    ENTITY_LIST.clear();
    scene->getAll(ENTITY_LIST);
    // Counts are zeroed rather than erased, so a layer that becomes empty still reaches the layer
    // panel with 0.
    for (auto& [layer, count] : LAYER_LIST) count = 0;
  }
  SCREEN_LIST.clear();
  for (size_t i = 0; i < ENTITY_LIST.size(); ++i) {
    std::shared_ptr<Entity> e = ENTITY_LIST[i];
    int32_t layer = e->get_layer();
    // SCREEN_LIST is rebuilt even without a refetch, since the camera or the layer visibility may
    // have changed.
    if (e->get_onCamera() && scene->layerVisible(layer)) SCREEN_LIST.push_back(e);
    if (refetch) LAYER_LIST[layer] = rt::addWrap(LAYER_LIST[layer], 1);
  }
  if (refetch) _layerList->set(LAYER_LIST);
}

bool Console::isSelected(const Entity* entity) const {
  return std::any_of(SELECT_LIST.begin(), SELECT_LIST.end(),
                     [entity](const auto& e) { return e.get() == entity; });
}

void Console::renderEntities() {
  // The overlay is shown only in debug mode, and it follows the screen's offset even while hidden.
  _entScreen->visible = _debug;
  _entScreen->x = CV::screen->x;
  _entScreen->y = CV::screen->y;
  if (!_debug) return;
  double sx = CV::screen->fullScaleX, sy = CV::screen->fullScaleY;
  double cx = CV::camera->x, cy = CV::camera->y;
  auto& g = *_entScreen->graphics;
  g.clear();
  for (size_t i = 0; i < SCREEN_LIST.size(); ++i) {
    std::shared_ptr<Entity> e = SCREEN_LIST[i];
    // An entity without a graphic uses scroll factors of 1; a graphic with scroll 0 ignores the
    // camera entirely.
    double gx = 1, gy = 1;
    if (auto graphic = e->get_graphic()) {
      gx = graphic->scrollX;
      gy = graphic->scrollY;
    }
    bool selected = isSelected(e.get());
    double x = e->get_x(), y = e->get_y();
    // An entity with zero width or height gets only the dot. Otherwise its box is drawn white when
    // selected and red when not, and its mask outline is drawn blue when debugDraw is set.
    if (e->width != 0 && e->height != 0) {
      g.lineStyle(1, selected ? 0xFFFFFF : 0xFF0000);
      g.drawRect((x - e->originX - cx * gx) * sx, (y - e->originY - cy * gy) * sy, e->width * sx,
                 e->height * sy);
      if (debugDraw) {
        if (auto mask = e->get_mask()) {
          g.lineStyle(1, 0x0000FF);
          mask->debugDraw(g, sx, sy);
        }
      }
    }
    g.lineStyle(1, selected ? 0xFFFFFF : 0x00FF00);
    // The 3-pixel dot marks the entity's position, green or white, after the same camera and
    // scroll shift as its box.
    g.drawCircle((x - gx * cx) * sx, (y - gy * cy) * sy, 3);
  }
}

}  // namespace corvel::debug
