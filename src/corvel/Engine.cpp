/*
 * Runs the engine's life cycle through CV's static state. The constructor publishes sizes, frame
 * rate, render mode and itself into CV, and seeds the generator. start joins the platform root,
 * and onStage then sets up the stage, input, the first scene and init(), and picks either the
 * enter-frame loop or the fixed-step timer. Each frame or step runs update and then render.
 * set_scene, pushScene and popScene only edit the scene stack; switchScene applies the stack's
 * head between frames.
 */
#include "corvel/Engine.hpp"

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/utils/Draw.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/utils/Timer.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/StdRandom.hpp"

namespace corvel {

using plinth::events::Event;

// Registers members by name, so the runtime can read and write them; writing "scene" casts the
// value to a Scene.
const rt::ClassInfo& Engine::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Engine", &plinth::display::Sprite::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("paused", rt::fieldMember(&Engine::paused));
        c.addMember("maxElapsed", rt::fieldMember(&Engine::maxElapsed));
        c.addMember("maxFrameSkip", rt::fieldMember(&Engine::maxFrameSkip));
        c.addMember("tickRate", rt::fieldMember(&Engine::tickRate));
        c.addMember("scene", rt::propertyMember<Engine>([](Engine& e) { return e.get_scene(); },
                                                        [](Engine& e, const rt::Value& v) {
                                                          e.set_scene(rt::cast<Scene>(v.object()));
                                                        }));
      });
  return info;
}

Engine::Engine(Key, int width, int height, double frameRate, bool fixed, RenderMode renderMode)
    : _scene(std::make_shared<Scene>()) {
  // A width or height of 0 stays 0 here; resize() later replaces it with the stage's size.
  CV::bounds = std::make_shared<plinth::geom::Rectangle>(0, 0, width, height);
  CV::assignedFrameRate = frameRate;
  CV::fixed = fixed;
  CV::engine = this;
  CV::width = width;
  CV::height = height;
  CV::renderMode = renderMode;
  if (!CV::screen)
    CV::screen = std::make_shared<Screen>();
  else
    CV::screen->init();
  // The generator multiplies by 16807 mod 2147483647, so a seed of 0 or 2147483647 would stay 0
  // forever. The clamp to 1..2147483646 avoids both.
  if (CV::randomSeed == 0) {
    int32_t r = rt::toInt32(rt::StdRandom::next() * 2147483647.0);
    int32_t v = rt::toInt32(CV::clamp(r, 1, 2147483646));
    CV::randomSeed = v;
    CV::_seed = v;
  }
  CV::entity = std::make_shared<Entity>();
  // Kept in seconds, unlike the engine's millisecond timers.
  CV::_time = plinth::Lib::getTimer() / 1000.0;
}

Engine::~Engine() {
  // Cleared only while this is still the registered engine, so a later engine's registration
  // survives.
  if (CV::engine == this) CV::engine = nullptr;
}

void Engine::start() {
  // The id is kept so onStage can remove this one-shot listener.
  addedToStageListener_ = addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) { onStage(e); });
  // shared_from_this needs the shared_ptr that create() made, so this cannot run in the
  // constructor.
  plinth::Lib::current()->addChild(std::static_pointer_cast<Engine>(shared_from_this()));
}

void Engine::onStage(Event&) {
  removeEventListener(Event::ADDED_TO_STAGE, addedToStageListener_);
  // Must precede setStageProperties, which reads CV::stage. The scene switch runs before init, so
  // a scene requested earlier is already current when init is called.
  CV::stage = stage();
  setStageProperties();
  utils::Input::enable();
  switchScene();
  utils::Draw::init();
  init();
  // Milliseconds per frame: 60 fps gives 16.67.
  _rate = 1000.0 / CV::assignedFrameRate;
  if (!CV::fixed) {
    _last = plinth::Lib::getTimer();
    addEventListener(Event::ENTER_FRAME, [this](Event& e) { onEnterFrame(e); });
  } else {
    // Caps the fixed-step backlog at maxFrameSkip+1 periods: 6 × 16.67 = 100 ms at 60 fps.
    _skip = _rate * (maxFrameSkip + 1);
    _prev = plinth::Lib::getTimer();
    _last = _prev;
    _timer = std::make_shared<plinth::utils::Timer>(tickRate);
    // Each tick calls onTimer, which runs steps only once at least one period has built up.
    _timer->run = [this] { onTimer(); };
    _timer->start();
  }
}

void Engine::setStageProperties() {
  using namespace plinth::display;
  Stage* s = CV::stage;
  s->setFrameRate(CV::assignedFrameRate);
  s->align = StageAlign::TOP_LEFT;
  s->quality = StageQuality::HIGH;
  s->scaleMode = StageScaleMode::NO_SCALE;
  s->setDisplayState(StageDisplayState::NORMAL);
  CV::windowWidth = s->stageWidth();
  CV::windowHeight = s->stageHeight();
  resize();
  s->addEventListener(Event::RESIZE, [this](Event&) { resize(); });
  s->addEventListener(Event::ACTIVATE, [this](Event&) {
    CV::focused = true;
    focusGained();
    _scene->focusGained();
  });
  s->addEventListener(Event::DEACTIVATE, [this](Event&) {
    CV::focused = false;
    focusLost();
    _scene->focusLost();
  });
  // The hook is the stage class's, so it may outlive this engine.
  Stage::shouldRotateInterface = [self = weak_from_this()](int orientation) {
    auto engine = std::static_pointer_cast<Engine>(self.lock());
    if (!engine) return false;
    for (int o : CV::orientations) {
      if (o == orientation) {
        std::swap(CV::width, CV::height);
        engine->resize();
        return true;
      }
    }
    return false;
  };
}

void Engine::resize() {
  plinth::display::Stage* s = CV::stage;
  if (CV::width == 0) CV::width = s->stageWidth();
  if (CV::height == 0) CV::height = s->stageHeight();
  CV::windowWidth = s->stageWidth();
  CV::windowHeight = s->stageHeight();
  // Scale is stage size over logical size: a 1280-wide stage with width 640 gives scaleX 2.
  CV::screen->set_scaleX(static_cast<double>(s->stageWidth()) / CV::width);
  CV::screen->set_scaleY(static_cast<double>(s->stageHeight()) / CV::height);
  CV::resize(s->stageWidth(), s->stageHeight());
}

// Variable step. The gap since the last frame, in seconds, is capped at maxElapsed before scaling
// by CV::rate. For example, a 50 ms gap becomes 0.0333, then 0.01665 at rate 0.5. CV::_systemTime
// is the time spent outside the engine since the previous frame ended.
void Engine::onEnterFrame(Event&) {
  auto now = [] { return static_cast<double>(plinth::Lib::getTimer()); };
  _time = _gameTime = now();
  CV::_systemTime = _time - _systemTime;
  _updateTime = _time;
  CV::elapsed = (_time - _last) / 1000.0;
  if (CV::elapsed > maxElapsed) CV::elapsed = maxElapsed;
  CV::elapsed *= CV::rate;
  _last = _time;
  if (!paused) update();
  if (CV::consoleEnabled()) CV::get_console()->update();
  utils::Input::update();
  _time = _renderTime = now();
  CV::_updateTime = _time - _updateTime;
  if (paused)
    _frameLast = _time;
  else
    render();
  _time = _systemTime = now();
  CV::_renderTime = _time - _renderTime;
  CV::_gameTime = _time - _gameTime;
}

// Fixed step. Time builds up in _delta, and nothing runs until one period is due. Each step
// reports a constant elapsed, for example 16.67 × 1 × 0.001 = 0.01667 s, and a single render
// follows all steps.
void Engine::onTimer() {
  auto now = [] { return static_cast<double>(plinth::Lib::getTimer()); };
  _time = now();
  _delta += _time - _last;
  _last = _time;
  if (_delta < _rate) return;
  _gameTime = rt::toInt32(_time);
  CV::_systemTime = _time - _systemTime;
  if (_delta > _skip) _delta = _skip;
  // _skip is a whole number of steps, but subtracting a period such as 1000/60
  // six times leaves a hair less than one period: a tolerance far below a
  // millisecond keeps the last step of a capped backlog.
  constexpr double kTolerance = 1e-6;
  while (_delta >= _rate - kTolerance) {
    CV::elapsed = _rate * CV::rate * 0.001;
    _updateTime = _time;
    _delta -= _rate;
    _prev = _time;
    if (!paused) update();
    if (CV::consoleEnabled()) CV::get_console()->update();
    utils::Input::update();
    _time = now();
    CV::_updateTime = _time - _updateTime;
  }
  _renderTime = _time;
  if (!paused) render();
  _time = _systemTime = now();
  CV::_renderTime = _time - _renderTime;
  CV::_gameTime = _time - _gameTime;
}

// Order: flush pending list changes, apply any requested switch, run engine-wide tweens, run the
// scene's tweens and update, flush again, then update the screen.
void Engine::update() {
  _scene->updateLists();
  switchScene();
  if (CV::tweener->active && CV::tweener->get_hasTween()) CV::tweener->updateTweens();
  // The scene stays alive for its whole update, even if it requests a switch.
  std::shared_ptr<Scene> scene = _scene;
  if (scene->active) {
    if (scene->get_hasTween()) scene->updateTweens();
    scene->update();
  }
  scene->updateLists(false);
  CV::screen->update();
}

void Engine::checkScene() { switchScene(); }

void Engine::switchScene() {
  // Nothing to do without a stack head, or when the head is already running.
  if (!_scene || _scenes.empty() || _scenes.front() == _scene) return;
  std::shared_ptr<Scene> old = _scene;
  // The old scene's end may edit the stack; should it empty it, the switch
  // still goes to the scene it was started for.
  std::shared_ptr<Scene> target = _scenes.front();
  old->end();
  old->updateLists();
  // Tweens are cleared only when the scene asks for it with autoClear.
  if (old->autoClear && old->get_hasTween()) old->clearTweens();
  if (contains(old->sprite.get())) removeChild(old->sprite);
  _scene = _scenes.empty() ? target : _scenes.front();
  addChild(_scene->sprite);
  // CV::camera becomes the new scene's own camera object, so camera edits through CV move that
  // scene.
  CV::camera = _scene->camera;
  // Lists are flushed both before and after begin, so entities added in begin are live before the
  // first update.
  _scene->updateLists();
  _scene->begin();
  _scene->updateLists();
}

void Engine::render() {
  auto now = [] { return static_cast<double>(plinth::Lib::getTimer()); };
  if (CV::screen->needsResize) CV::resize(CV::windowWidth, CV::windowHeight);
  if (_frameLast == 0) _frameLast = now();
  // Buffer mode flips and clears the screen buffer before the scene draws, and redraws it
  // afterwards.
  if (CV::renderMode == RenderMode::BUFFER) {
    CV::screen->swap();
    CV::screen->refresh();
  }
  utils::Draw::resetTarget();
  if (_scene->visible) _scene->render();
  if (CV::renderMode == RenderMode::BUFFER) CV::screen->redraw();
  double t = now();
  int32_t d = rt::toInt32(t - _frameLast);
  _frameList.push_back(d);
  _frameListSum = rt::addWrap(_frameListSum, d);
  // A running sum over at most 10 frame times; ten 16 ms frames give an average of 16 and a rate
  // of 62.5.
  if (_frameList.size() > 10) {
    _frameListSum = rt::subWrap(_frameListSum, _frameList.front());
    _frameList.pop_front();
  }
  // A 0 ms average (several frames within one millisecond) has no finite rate:
  // report the cap instead of dividing by zero.
  double average = static_cast<double>(_frameListSum) / static_cast<double>(_frameList.size());
  CV::frameRate = average > 0 ? 1000.0 / average : CV::assignedFrameRate;
  _frameLast = t;
}

// Takes effect at the next scene switch, since the head is what the engine switches to.
void Engine::pushScene(const std::shared_ptr<Scene>& value) { _scenes.push_front(value); }

// Only removes the head. The next switch goes to the new head if it differs; an emptied stack
// leaves the current scene running.
std::shared_ptr<Scene> Engine::popScene() {
  if (_scenes.empty()) return nullptr;
  auto head = _scenes.front();
  _scenes.pop_front();
  return head;
}

// Replaces the pending head rather than stacking. It returns the scene still running, not the
// value; setting the current scene changes nothing, even if another scene is pending.
std::shared_ptr<Scene> Engine::set_scene(const std::shared_ptr<Scene>& value) {
  if (value == _scene) return value;
  if (!_scenes.empty()) _scenes.pop_front();
  _scenes.push_front(value);
  return _scene;
}

}  // namespace corvel
