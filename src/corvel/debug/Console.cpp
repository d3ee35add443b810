#include "corvel/debug/Console.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/Assets.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/system/System.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

using plinth::display::Bitmap;
using plinth::display::Sprite;
using plinth::geom::Rectangle;
using plinth::text::TextField;
using utils::Input;

namespace {

constexpr int32_t kShift = 16;
constexpr int32_t kControl = 17;
constexpr int32_t kKeyA = 65;
constexpr int32_t kLeft = 37;
constexpr int32_t kUp = 38;
constexpr int32_t kRight = 39;
constexpr int32_t kDown = 40;

std::string real(double value) { return rt::Value(value).toString(); }

// Rounded to hundredths the way the readout shows it.
double megabytes(double bytes) { return std::floor(bytes / 1024 / 1024 * 100 + 0.5) / 100; }

void drawTab(plinth::display::Graphics& g, double w0) {
  g.drawRect(0, 0, w0 - 20, 20);
  g.moveTo(w0, 20);
  g.lineTo(w0 - 20, 20);
  g.lineTo(w0 - 20, 0);
  g.curveTo(w0, 0, w0, 20);
}

void addTo(const std::shared_ptr<plinth::display::DisplayObjectContainer>& parent,
           const std::shared_ptr<plinth::display::DisplayObject>& child) {
  parent->addChild(child);
}

}  // namespace

const rt::ClassInfo& Console::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.debug.Console", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("toggleKey", rt::fieldMember(&Console::toggleKey));
        rt::Member debugDraw;
        debugDraw.get = [](rt::Object& o) { return rt::Value(static_cast<Console&>(o).debugDraw); };
        debugDraw.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<Console&>(o).set_debugDraw(v.toBool());
        };
        c.addMember("debugDraw", debugDraw);
        c.addMember("visible", rt::propertyMember<Console>(
                                   [](Console& k) { return k.get_visible(); },
                                   [](Console& k, const rt::Value& v) { k.set_visible(v.toBool()); }));
        c.addMember("paused", rt::propertyMember<Console>(
                                  [](Console& k) { return k.get_paused(); },
                                  [](Console& k, const rt::Value& v) { k.set_paused(v.toBool()); }));
        c.addMember("debug", rt::propertyMember<Console>(
                                 [](Console& k) { return k.get_debug(); },
                                 [](Console& k, const rt::Value& v) { k.set_debug(v.toBool()); }));
        rt::Member width;
        width.get = [](rt::Object& o) { return rt::Value(static_cast<Console&>(o).get_width()); };
        c.addMember("width", width);
        rt::Member height;
        height.get = [](rt::Object& o) { return rt::Value(static_cast<Console&>(o).get_height()); };
        c.addMember("height", height);
        c.addStatic("BIG_WIDTH_THRESHOLD", [] { return rt::Value(BIG_WIDTH_THRESHOLD); });
      });
  return info;
}

std::shared_ptr<Console> Console::create() {
  auto console = std::make_shared<Console>(Key());
  console->debugDraw = true;
  console->init();
  Input::define("_ARROWS", std::vector<int32_t>{kRight, kLeft, kDown, kUp});
  return console;
}

Console::Console(Key) {}

Console::~Console() {
  if (capturing_) rt::setTraceHandler(std::move(previousTrace_));
}

void Console::init() {
  _sprite = std::make_shared<Sprite>();
  _format = std::make_shared<plinth::text::TextFormat>(LayerList::consoleFont(), 8, 0xFFFFFF);
  _back = std::make_shared<Bitmap>();
  _fpsRead = std::make_shared<Sprite>();
  _fpsReadText = std::make_shared<TextField>();
  _fpsInfo = std::make_shared<Sprite>();
  _fpsInfoText0 = std::make_shared<TextField>();
  _fpsInfoText1 = std::make_shared<TextField>();
  _memReadText = std::make_shared<TextField>();
  _layerList = std::make_shared<LayerList>();
  _logRead = std::make_shared<Sprite>();
  _logReadText0 = std::make_shared<TextField>();
  _logReadText1 = std::make_shared<TextField>();
  _logBar = std::make_shared<Rectangle>();
  _logBarGlobal = std::make_shared<Rectangle>();
  _entRead = std::make_shared<Sprite>();
  _entReadText = std::make_shared<TextField>();
  _debRead = std::make_shared<Sprite>();
  _debReadText0 = std::make_shared<TextField>();
  _debReadText1 = std::make_shared<TextField>();
  _butRead = std::make_shared<Sprite>();
  _butDebug = std::make_shared<Bitmap>();
  _butOutput = std::make_shared<Bitmap>();
  _butPlay = std::make_shared<Bitmap>();
  _butPause = std::make_shared<Bitmap>();
  _butStep = std::make_shared<Bitmap>();
  _bmpLogo = std::make_shared<Bitmap>();
  _entScreen = std::make_shared<Sprite>();
  _entSelect = std::make_shared<Sprite>();
  _entRect = std::make_shared<Rectangle>(0, 0, 0, 0);
  _logScroll = 0;
  _logLines = 33;
  LOG.clear();
  LAYER_LIST.clear();
  ENTITY_LIST.clear();
  SCREEN_LIST.clear();
  SELECT_LIST.clear();
  WATCH_LIST = {"x", "y"};
}

void Console::traceLog(const std::string& message, const std::string& className, int lineNumber) {
  std::string line = className + "(" + std::to_string(lineNumber) + "): " + message;
  LOG.push_back(line);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (_enabled && _sprite->visible) updateLog();
}

void Console::log(const std::vector<rt::Value>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ' ';
    text += values[i].toString();
  }
  size_t start = 0;
  for (;;) {
    size_t feed = text.find('\n', start);
    if (feed == std::string::npos) {
      LOG.push_back(text.substr(start));
      break;
    }
    LOG.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  if (_enabled && _sprite->visible) updateLog();
}

void Console::watch(const std::vector<std::optional<std::string>>& names) {
  if (names.size() > 1)
    WATCH_LIST.insert(WATCH_LIST.end(), names.begin(), names.end());
  else
    WATCH_LIST.push_back(names.empty() ? std::nullopt : names.front());
}

void Console::watch(const std::vector<std::string>& names) {
  watch(std::vector<std::optional<std::string>>(names.begin(), names.end()));
}

std::vector<std::string> Console::watchList() const {
  std::vector<std::string> names;
  for (const auto& name : WATCH_LIST) names.push_back(name.value_or("null"));
  return names;
}

void Console::show() {
  if (_visible || !CV::stage) return;
  CV::stage->addChild(_sprite);
  _visible = true;
}

void Console::hide() {
  if (!_visible) return;
  if (auto* parent = _sprite->parent()) parent->removeChild(_sprite);
  _visible = false;
}

void Console::enable(std::optional<TraceCapture> capture, std::optional<int32_t> key) {
  toggleKey = key.value_or(192);
  if (_enabled) return;
  // Without a stage there is nowhere to show the overlay: stay disabled.
  if (!CV::stage) return;
  std::shared_ptr<plinth::display::BitmapData> images[6];
  const char* ids[6] = {"graphics/debug/console_logo.png",   "graphics/debug/console_debug.png",
                        "graphics/debug/console_output.png", "graphics/debug/console_play.png",
                        "graphics/debug/console_pause.png",  "graphics/debug/console_step.png"};
  try {
    for (int i = 0; i < 6; ++i) {
      images[i] = plinth::Assets::getBitmapData(ids[i]);
      // A missing image counts as a failed load.
      if (!images[i]) return;
    }
  } catch (const rt::Error&) {
    return;
  }
  _bmpLogo->bitmapData = images[0];
  _butDebug->bitmapData = images[1];
  _butOutput->bitmapData = images[2];
  _butPlay->bitmapData = images[3];
  _butPause->bitmapData = images[4];
  _butStep->bitmapData = images[5];

  _enabled = true;
  _visible = true;
  CV::stage->addChild(_sprite);
  int32_t width = get_width();
  int32_t height = get_height();
  wideLayout_ = width >= BIG_WIDTH_THRESHOLD;
  bool big = wideLayout_;

  addTo(_sprite, _back);
  addTo(_sprite, _entScreen);
  addTo(_entScreen, _entSelect);
  addTo(_sprite, _entRead);
  addTo(_entRead, _entReadText);

  _entReadText->set_defaultTextFormat(*format(16, 0xFFFFFF, "right"));
  _entReadText->set_width(100);
  _entReadText->set_height(20);
  _entRead->x = width - _entReadText->get_width();
  _entRead->graphics->clear();
  _entRead->graphics->beginFill(0, 0.5);
  _entRead->graphics->drawRoundRect(0, -20, _entReadText->get_width() + 20, 40, 40, 40);

  addTo(_sprite, _fpsRead);
  addTo(_fpsRead, _fpsReadText);
  _fpsReadText->set_defaultTextFormat(*format(16));
  _fpsReadText->set_width(70);
  _fpsReadText->set_height(20);
  _fpsReadText->x = 2;
  _fpsReadText->y = 1;
  _fpsRead->graphics->clear();
  _fpsRead->graphics->beginFill(0, 0.75);
  _fpsRead->graphics->drawRoundRect(-20, -20, big ? 340 : 180, 40, 40, 40);

  addTo(_sprite, _layerList);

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
  _memReadText->x =
      big ? _fpsInfo->x + _fpsInfoText0->get_width() + _fpsInfoText1->get_width() + 5 : _fpsInfo->x + 9;

  addTo(_sprite, _logRead);
  addTo(_logRead, _logReadText0);
  addTo(_logRead, _logReadText1);
  _logReadText0->set_defaultTextFormat(*format(16, 0xFFFFFF));
  _logReadText1->set_defaultTextFormat(*format(big ? 16 : 8, 0xFFFFFF));
  _logReadText0->selectable = false;
  _logReadText0->set_width(80);
  _logReadText0->set_height(20);
  _logReadText0->x = 2;
  _logReadText0->y = 3;
  _logReadText0->set_text("OUTPUT:");
  _logReadText1->set_width(width);

  _logHeight = height - 60;
  _logBar->setTo(8, 24, 16, height - 68);
  _logBarGlobal->setTo(_logBar->x, _logBar->y + 40, _logBar->width, _logBar->height);
  // A window under 60 pixels high has no room for lines: none rather than a
  // negative count.
  _logLines = std::max(0, rt::toInt32(_logHeight / (big ? 16.5 : 8.5)));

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
  _debReadText1->set_height(rt::toInt32(height * 0.25));
  _debReadText1->x = 2;
  _debReadText1->y = 24;
  _debRead->y = height - (_debReadText1->y + _debReadText1->get_height());

  addTo(_sprite, _butRead);
  addTo(_butRead, _butDebug);
  addTo(_butRead, _butOutput);
  addTo(_butRead, _butPlay);
  addTo(_butRead, _butPause);
  addTo(_butRead, _butStep);
  _butDebug->x = 0;
  _butOutput->x = 0;
  _butPlay->x = 20;
  _butPause->x = 20;
  _butStep->x = 40;
  updateButtons();
  _butRead->graphics->clear();
  _butRead->graphics->beginFill(0, 0.75);
  _butRead->graphics->drawRoundRect(-20, -20, 100, 40, 40, 40);

  set_debug(true);

  std::weak_ptr<rt::Object> self = weak_from_this();
  resizeListener_ =
      CV::stage->addEventListener(plinth::events::Event::RESIZE, [self](plinth::events::Event&) {
        if (auto console = std::static_pointer_cast<Console>(self.lock())) console->onResize();
      });
  onResize();

  set_paused(false);

  if (capture.value_or(TraceCapture::No) == TraceCapture::Yes) {
    auto previous =
        rt::setTraceHandler([self](const std::string& file, int line, const std::string& message) {
          if (auto console = std::static_pointer_cast<Console>(self.lock()))
            console->traceLog(message, file, line);
          else
            std::printf("%s:%d: %s\n", file.c_str(), line, message.c_str());
        });
    if (!capturing_) previousTrace_ = std::move(previous);
    capturing_ = true;
  }

  LOG.push_back(kBanner);
  if (_enabled && _sprite->visible) updateLog();
}

void Console::onResize() {
  if (_back->bitmapData) _back->bitmapData->dispose();
  int32_t width = get_width();
  int32_t height = get_height();
  auto image = CV::createBitmap(width, height, true, static_cast<int32_t>(0xFFFFFFFFu));
  _back->bitmapData = image;
  // An empty window leaves an empty backdrop: there is nothing to draw into.
  if (image->width() > 0 && image->height() > 0 && _bmpLogo->bitmapData) {
    auto& m = *CV::matrix;
    m.identity();
    double logoW = _bmpLogo->bitmapData->width();
    double logoH = _bmpLogo->bitmapData->height();
    m.tx = std::max(0.0, (image->width() - logoW) * 0.5);
    m.ty = std::max(0.0, (image->height() - logoH) * 0.5);
    m.scale(std::min(width / static_cast<double>(image->width()), 1.0),
            std::min(height / static_cast<double>(image->height()), 1.0));
    auto multiply = plinth::display::BlendMode::MULTIPLY;
    image->draw(*_bmpLogo, &m, nullptr, &multiply);
    // The image drawn into itself with the invert blend: every pixel is
    // opaque, so this inverts each colour channel.
    image->colorTransform(*image->get_rect(), plinth::geom::ColorTransform(-1, -1, -1, 1, 255, 255, 255, 0));
    image->colorTransform(*image->get_rect(), plinth::geom::ColorTransform(1, 1, 1, 0.5));
  }
  updateLog();
}

bool Console::get_visible() const { return _sprite->visible; }

bool Console::set_visible(bool value) {
  _sprite->visible = value;
  if (_enabled && value) updateLog();
  return _sprite->visible;
}

bool Console::set_debugDraw(bool value) {
  debugDraw = value;
  updateEntityLists(false);
  renderEntities();
  return value;
}

void Console::update() {
  if (!_enabled || !_visible) return;
  int32_t width = get_width();
  int32_t height = get_height();
  _entRead->x = width - _entReadText->get_width();
  _layerList->x = width - _layerList->get_width() - 20;
  _layerList->y = (height - _layerList->get_height()) * 0.5;
  bool enginePaused = CV::engine && CV::engine->paused;
  _layerList->visible = enginePaused && _debug;
  if (_butRead->visible) updateButtons();
  if (!_paused) {
    updateFPSRead();
    updateEntityCount();
  } else if (!_debug) {
    if (_scrolling)
      updateScrolling();
    else if (Input::mousePressed)
      startScrolling();
  } else {
    updateEntityLists(CV::get_scene()->get_count() != static_cast<int32_t>(ENTITY_LIST.size()));
    enginePaused = CV::engine && CV::engine->paused;
    if (!enginePaused) {
      renderEntities();
      updateFPSRead();
      updateEntityCount();
    } else {
      int32_t sx = Input::get_mouseStageX();
      int32_t sy = Input::get_mouseStageY();
      if (Input::mousePressed) {
        bool inDebugCorner = !(sx > _debReadText1->get_width() || sy < _debRead->y);
        // A press on the layer panel is meant for its lines, not the scene.
        bool onLayerList = false;
        if (_layerList->visible && CV::stage) {
          plinth::geom::Point local =
              _layerList->globalToLocal(plinth::geom::Point(CV::stage->mouseStageX, CV::stage->mouseStageY));
          onLayerList =
              Rectangle(0, 0, _layerList->get_width(), _layerList->get_height()).contains(local.x, local.y);
        }
        if (sy > 20 && !inDebugCorner && !onLayerList) {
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
      if (Input::check(kShift)) {
        if (SELECT_LIST.empty()) {
          if (Input::check("_ARROWS")) updateKeyPanning();
        } else if (Input::pressed("_ARROWS")) {
          updateKeyMoving();
        }
      }
    }
    updateDebugRead();
  }
  if (Input::pressed(toggleKey)) set_paused(!_paused);
}

bool Console::set_paused(bool value) {
  if (!_enabled) return false;
  _paused = value;
  if (CV::engine) CV::engine->paused = value;
  _back->visible = value;
  _entScreen->visible = value;
  _butRead->visible = value;
  if (!value) {
    _debRead->visible = false;
    _logRead->visible = true;
    updateLog();
    ENTITY_LIST.clear();
    SCREEN_LIST.clear();
    SELECT_LIST.clear();
  } else if (_debug) {
    set_debug(true);
  } else {
    updateLog();
  }
  return _paused;
}

bool Console::set_debug(bool value) {
  if (!_enabled) return false;
  _debug = value;
  _debRead->visible = value;
  _logRead->visible = !value;
  if (value)
    updateEntityLists(true);
  else
    updateLog();
  renderEntities();
  return _debug;
}

void Console::stepFrame() {
  if (!CV::engine) return;
  // The press on Step is the console's own: the stepped frame runs without it.
  const bool pressed = Input::mousePressed, down = Input::mouseDown;
  Input::mousePressed = Input::mouseDown = false;
  CV::engine->update();
  Input::mousePressed = pressed;
  Input::mouseDown = down;
  CV::engine->render();
  updateEntityCount();
  updateEntityLists(true);
  renderEntities();
}

void Console::startDragging() {
  _dragging = true;
  _entRect->x = Input::get_mouseX();
  _entRect->y = Input::get_mouseY();
}

void Console::updateDragging() {
  moveSelected(rt::toInt32(Input::get_mouseX() - _entRect->x),
               rt::toInt32(Input::get_mouseY() - _entRect->y));
  _entRect->x = Input::get_mouseX();
  _entRect->y = Input::get_mouseY();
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
  CV::camera->x = x;
  CV::camera->y = y;
  if (CV::engine) CV::engine->render();
  updateEntityLists(true);
  renderEntities();
}

void Console::startSelection() {
  _selecting = true;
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
    selectEntities(*_entRect);
    renderEntities();
    _selecting = false;
    _entSelect->graphics->clear();
  }
}

void Console::selectEntities(Rectangle& rect) {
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
  Rectangle& marker = *CV::rect;
  marker.width = 6;
  marker.height = 6;
  if (!Input::check(kControl)) SELECT_LIST.clear();
  double sx = CV::screen->fullScaleX, sy = CV::screen->fullScaleY;
  double cx = CV::camera->x, cy = CV::camera->y;
  for (size_t i = 0; i < SCREEN_LIST.size(); ++i) {
    std::shared_ptr<Entity> e = SCREEN_LIST[i];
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
  if (n != SCREEN_LIST.size()) SELECT_LIST = SCREEN_LIST;
  renderEntities();
}

void Console::startScrolling() {
  if (static_cast<int64_t>(LOG.size()) > _logLines)
    _scrolling = _logBarGlobal->contains(Input::get_mouseStageX(), Input::get_mouseStageY());
}

void Console::updateScrolling() {
  _scrolling = Input::mouseDown;
  _logScroll = CV::scaleClamp(Input::get_mouseStageY(), _logBarGlobal->y, _logBarGlobal->bottom(), 0, 1);
  updateLog();
}

void Console::updateKeyMoving() {
  int32_t dx = (Input::pressed(kRight) ? 1 : 0) - (Input::pressed(kLeft) ? 1 : 0);
  int32_t dy = (Input::pressed(kDown) ? 1 : 0) - (Input::pressed(kUp) ? 1 : 0);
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
  bool refetch = refetchArg.value_or(true);
  auto scene = CV::get_scene();
  if (refetch) {
    ENTITY_LIST.clear();
    scene->getAll(ENTITY_LIST);
    for (auto& [layer, count] : LAYER_LIST) count = 0;
  }
  SCREEN_LIST.clear();
  for (size_t i = 0; i < ENTITY_LIST.size(); ++i) {
    std::shared_ptr<Entity> e = ENTITY_LIST[i];
    int32_t layer = e->get_layer();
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
    double gx = 1, gy = 1;
    if (auto graphic = e->get_graphic()) {
      gx = graphic->scrollX;
      gy = graphic->scrollY;
    }
    bool selected = isSelected(e.get());
    double x = e->get_x(), y = e->get_y();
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
    g.drawCircle((x - gx * cx) * sx, (y - gy * cy) * sy, 3);
  }
}

void Console::updateLog() {
  int32_t width = get_width();
  int32_t height = get_height();
  _logHeight = height - 60;
  _logBar->height = height - 68;
  // The mouse tests use the window-space bar: keep it where the bar is drawn.
  _logBarGlobal->setTo(_logBar->x, _logBar->y + 40, _logBar->width, _logBar->height);
  double w0 = _logReadText0->get_width();
  auto& g = *_logRead->graphics;
  if (!_paused) {
    _logRead->y = height - 40;
    _logReadText1->set_height(20);
    g.clear();
    g.beginFill(0, 0.75);
    drawTab(g, w0);
    g.drawRect(0, 20, width, 20);
    _logReadText1->set_text(LOG.empty() ? std::string() : LOG.back());
    _logReadText1->x = 2;
    _logReadText1->y = 21;
    for (const auto& t : {_logReadText1, _fpsReadText, _fpsInfoText0, _fpsInfoText1, _memReadText,
                          _entReadText, _debReadText0, _debReadText1})
      t->selectable = false;
    return;
  }
  _logRead->y = 40;
  g.clear();
  g.beginFill(0, 0.75);
  drawTab(g, w0);
  g.drawRect(0, 20, width, _logHeight);
  g.beginFill(0x202020, 1);
  g.drawRoundRect(_logBar->x, _logBar->y, _logBar->width, _logBar->height, 16, 16);
  int64_t entries = static_cast<int64_t>(LOG.size());
  bool overflow = entries > _logLines;
  if (overflow) {
    g.beginFill(0xFFFFFF, 1);
    g.drawRoundRect(_logBar->x + 2, rt::toInt32(_logBar->y + 2 + (_logBar->height - 16) * _logScroll), 12, 12,
                    12, 12);
  }
  std::string text;
  if (entries > 0) {
    int64_t lines = std::max<int64_t>(0, _logLines);
    int64_t first = 0;
    if (overflow) {
      // Clamped into the log: a scroll position outside 0..1 (or none at
      // all) must not reach past either end.
      first = rt::toInt32(std::floor((entries - lines) * _logScroll + 0.5));
      first = std::clamp<int64_t>(first, 0, entries - lines);
    }
    int64_t last = first + std::min(lines, entries);
    for (int64_t i = first; i < last; ++i) text += LOG[static_cast<size_t>(i)] + "\n";
  }
  _logReadText1->set_text(text);
  _logReadText1->set_height(_logHeight);
  _logReadText1->x = 32;
  _logReadText1->y = 24;
  for (const auto& t :
       {_fpsReadText, _fpsInfoText0, _fpsInfoText1, _memReadText, _entReadText, _debReadText1})
    t->selectable = true;
}

void Console::updateFPSRead() {
  _fpsReadText->set_text("FPS: " + std::to_string(rt::toInt32(CV::frameRate)));
  _fpsInfoText0->set_text("Update: " + real(CV::_updateTime) + "ms\nRender: " + real(CV::_renderTime) + "ms");
  _fpsInfoText1->set_text("System: " + real(CV::_systemTime) + "ms\nGame: " + real(CV::_gameTime) + "ms");
  _memReadText->set_text(std::string(wide() ? "Mem: " : "") +
                         real(megabytes(plinth::system::System::get_totalMemory())) + "MB");
}

void Console::updateEntityCount() {
  _entReadText->set_text(std::to_string(CV::get_scene()->get_count()) + " Entities");
}

void Console::updateDebugRead() {
  int32_t height = get_height();
  auto scene = CV::get_scene();
  std::string text = "Mouse: " + std::to_string(rt::toInt32(CV::screen->get_mouseX() + scene->camera->x)) +
                     ", " + std::to_string(rt::toInt32(CV::screen->get_mouseY() + scene->camera->y)) +
                     "\nCamera: " + real(CV::camera->x) + ", " + real(CV::camera->y);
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
  _debReadText1->set_width(std::max(_debReadText1->get_textWidth() + 4, _debReadText0->get_width()));
  _debReadText1->set_height(_debReadText1->y + _debReadText1->get_textHeight() + 4);
  _debRead->y = rt::toInt32(height - _debReadText1->get_height());
  double w0 = _debReadText0->get_width();
  auto& g = *_debRead->graphics;
  g.clear();
  g.beginFill(0, 0.75);
  drawTab(g, w0);
  g.drawRoundRect(-20, 20, _debReadText1->get_width() + 40, height - _debRead->y, 40, 40);
}

void Console::updateButtons() {
  if (!wide()) {
    _butRead->x = 180;
  } else {
    double r = _fpsInfo->x + _fpsInfoText0->get_width() + _fpsInfoText1->get_width();
    _butRead->x = r + rt::toInt32((_entRead->x - r) * 0.5) - 30;
  }
  bool enginePaused = CV::engine && CV::engine->paused;
  _butDebug->visible = _paused && !_debug;
  _butOutput->visible = _paused && _debug;
  _butPlay->visible = enginePaused;
  _butPause->visible = !enginePaused;
  _butStep->visible = _paused;
  auto inside = [](const Bitmap& button) {
    double w = button.bitmapData ? button.bitmapData->width() : 0;
    double h = button.bitmapData ? button.bitmapData->height() : 0;
    return Rectangle(0, 0, w, h).contains(button.mouseX(), button.mouseY());
  };
  if (inside(*_butDebug)) {
    _butDebug->alpha = _butOutput->alpha = 1;
    if (Input::mousePressed) set_debug(!_debug);
  } else {
    _butDebug->alpha = _butOutput->alpha = 0.5;
  }
  if (inside(*_butPlay)) {
    _butPlay->alpha = _butPause->alpha = 1;
    if (Input::mousePressed && CV::engine) {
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

std::shared_ptr<plinth::text::TextFormat> Console::format(int32_t size, int32_t color,
                                                          const std::string& align) {
  _format->size = size;
  _format->color = color;
  if (align == "left" || align == "right" || align == "center" || align == "justify") _format->align = align;
  return _format;
}

int32_t Console::get_width() const { return CV::windowWidth; }

int32_t Console::get_height() const { return CV::windowHeight; }

}  // namespace corvel::debug
