/*
 * A debug overlay. create() makes a shared Console and allocates its display objects, and enable()
 * then builds the panels on the stage. After that, toggleKey switches between running, which shows
 * frame-rate and entity readouts, and paused, which shows either a scrollable log or an entity
 * inspector, depending on `_debug`. The log, entity, screen, selection and watch lists are shared
 * and are reset by init(). The stage-resize and trace listeners hold the console weakly, and trace
 * capture saves the previous handler, which the destructor puts back.
 */
#include "corvel/debug/Console.hpp"

#include <algorithm>
#include <cstdio>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"
#include "corvel/debug/ConsoleShared.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/Assets.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

using plinth::display::Bitmap;
using plinth::display::Sprite;
using plinth::geom::Rectangle;
using plinth::text::TextField;
using utils::Input;
using namespace console_shared;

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
  // Construction takes a Key, so create() is the way to obtain a console; it also runs init()
  // before returning.
  auto console = std::make_shared<Console>(Key());
  console->debugDraw = true;
  console->init();
  // The four direction keys are grouped under one input name.
  Input::define("_ARROWS", std::vector<int32_t>{kRight, kLeft, kDown, kUp});
  return console;
}

Console::Console(Key) {}

Console::~Console() {
  // Puts back the handler that was active before the first capture.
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

// One name, or an empty list, appends a single entry, the empty case giving a null entry that
// watchList() shows as "null"; two or more names are appended in order.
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
  // Without a stage there is nothing to attach to, so this is a no-op.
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
  // The key is updated even when the console is already enabled or enabling fails; the default is
  // 192.
  toggleKey = key.value_or(192);
  if (_enabled) return;
  // Without a stage there is nowhere to show the overlay: stay disabled.
  if (!CV::stage) return;
  // If any button image fails, the console stays disabled with nothing attached.
  if (!loadButtonImages()) return;

  _enabled = true;
  _visible = true;
  CV::stage->addChild(_sprite);
  int32_t width = get_width();
  int32_t height = get_height();
  // Width decides the layout once, at enable time.
  wideLayout_ = width >= BIG_WIDTH_THRESHOLD;
  bool big = wideLayout_;

  // The panels, bottom of the stack first.
  buildBackdrop();
  buildEntityCount(width);
  buildFrameRate(big);
  addTo(_sprite, _layerList);
  buildTimings(big);
  buildLog(width, height, big);
  buildDebugRead(height);
  buildButtons();

  // set_debug() needs `_enabled` to be set already. set_paused(false) then hides the debug
  // readout, shows the log and empties the entity lists, so the console starts running with
  // `_debug` still true.
  set_debug(true);
  listenForResize();
  onResize();
  set_paused(false);
  captureTrace(capture);

  LOG.push_back(kBanner);
  if (_enabled && _sprite->visible) updateLog();
}

bool Console::loadButtonImages() {
  std::shared_ptr<plinth::display::BitmapData> images[6];
  const char* ids[6] = {"graphics/debug/console_logo.png",   "graphics/debug/console_debug.png",
                        "graphics/debug/console_output.png", "graphics/debug/console_play.png",
                        "graphics/debug/console_pause.png",  "graphics/debug/console_step.png"};
  try {
    // The images are assigned only after all six load, so a failure leaves no bitmap half set.
    for (int i = 0; i < 6; ++i) {
      images[i] = plinth::Assets::getBitmapData(ids[i]);
      // A missing image counts as a failed load.
      if (!images[i]) return false;
    }
  } catch (const rt::Error&) {
    return false;
  }
  _bmpLogo->bitmapData = images[0];
  _butDebug->bitmapData = images[1];
  _butOutput->bitmapData = images[2];
  _butPlay->bitmapData = images[3];
  _butPause->bitmapData = images[4];
  _butStep->bitmapData = images[5];
  return true;
}

// The backdrop (drawn by onResize) and the layer the entity markers are drawn on.
void Console::buildBackdrop() {
  addTo(_sprite, _back);
  addTo(_sprite, _entScreen);
  addTo(_entScreen, _entSelect);
}

void Console::listenForResize() {
  // A weak reference, so the stage listener neither keeps the console alive nor reaches a
  // destroyed one.
  std::weak_ptr<rt::Object> self = weak_from_this();
  resizeListener_ =
      CV::stage->addEventListener(plinth::events::Event::RESIZE, [self](plinth::events::Event&) {
        if (auto console = std::static_pointer_cast<Console>(self.lock())) console->onResize();
      });
}

void Console::captureTrace(std::optional<TraceCapture> capture) {
  // Only an explicit Yes captures; an empty option counts as No.
  if (capture.value_or(TraceCapture::No) != TraceCapture::Yes) return;
  std::weak_ptr<rt::Object> self = weak_from_this();
  // Once the console is gone, traces fall back to standard output.
  auto previous = rt::setTraceHandler([self](const std::string& file, int line, const std::string& message) {
    if (auto console = std::static_pointer_cast<Console>(self.lock()))
      console->traceLog(message, file, line);
    else
      std::printf("%s:%d: %s\n", file.c_str(), line, message.c_str());
  });
  // Only the first capture saves the previous handler, so enabling twice does not save the
  // console's own handler as the one to restore.
  if (!capturing_) previousTrace_ = std::move(previous);
  capturing_ = true;
}

void Console::onResize() {
  // The old backdrop bitmap is disposed before being replaced.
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
    // The logo is centred and never placed at a negative offset: a window 640 wide and a logo 100
    // wide give tx 270.
    m.tx = std::max(0.0, (image->width() - logoW) * 0.5);
    m.ty = std::max(0.0, (image->height() - logoH) * 0.5);
    m.scale(std::min(width / static_cast<double>(image->width()), 1.0),
            std::min(height / static_cast<double>(image->height()), 1.0));
    auto multiply = plinth::display::BlendMode::MULTIPLY;
    image->draw(*_bmpLogo, &m, nullptr, &multiply);
    // The image drawn into itself with the invert blend: every pixel is
    // opaque, so this inverts each colour channel.
    image->colorTransform(*image->get_rect(), plinth::geom::ColorTransform(-1, -1, -1, 1, 255, 255, 255, 0));
    // Halves the alpha so the inverted backdrop is half transparent.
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

// Rebuilds the entity lists without forcing it, then redraws the markers with the new setting.
bool Console::set_debugDraw(bool value) {
  debugDraw = value;
  updateEntityLists(false);
  renderEntities();
  return value;
}

// Running: frame-rate and entity count. Paused without debug: mouse scrolling of the log. Paused
// with debug: the lists are rebuilt when the scene's count differs from the listed count, and the
// engine pause flag is read again, since those calls may change it, to choose live rendering or
// inspection.
void Console::update() {
  if (!_enabled || !_visible) return;
  int32_t width = get_width();
  int32_t height = get_height();
  _entRead->x = width - _entReadText->get_width();
  _layerList->x = width - _layerList->get_width() - 20;
  _layerList->y = (height - _layerList->get_height()) * 0.5;
  bool enginePaused = CV::engine && CV::engine->paused;
  // The layer list shows only while the engine is paused in debug mode.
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
      updateInspection();
    }
    updateDebugRead();
  }
  // The toggle is checked last, so the new state takes effect on the next update.
  if (Input::pressed(toggleKey)) set_paused(!_paused);
}

// Pausing the console also pauses the engine when there is one.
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
    // Leaving the pause drops the inspection lists; they are rebuilt when the console is next
    // paused in debug mode.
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

// Switches between the debug readout and the log, and forces a list rebuild when debug turns on.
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

// Every caller gets the same format object, changed in place. An unknown alignment leaves the
// previous one.
std::shared_ptr<plinth::text::TextFormat> Console::format(int32_t size, int32_t color,
                                                          const std::string& align) {
  _format->size = size;
  _format->color = color;
  if (align == "left" || align == "right" || align == "center" || align == "justify") _format->align = align;
  return _format;
}

// Width and height are the engine window's, not the stage's.
int32_t Console::get_width() const { return CV::windowWidth; }

int32_t Console::get_height() const { return CV::windowHeight; }

}  // namespace corvel::debug
