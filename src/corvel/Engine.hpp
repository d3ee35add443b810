#pragma once
// The engine's main object and the root of everything it draws: it owns the
// current scene and the scene stack, switches scenes between frames, and runs
// one update and one render per platform frame (or fixed steps on a timer).
//
// Construction is two-phase. The constructor sets the engine-wide state; start()
// then adds the engine to the platform's root, whose "addedToStage" runs
// onStage() and with it the application's init(). Engine::create<T>() does both,
// so an application's overrides are in place when they are first called.
#include <deque>
#include <list>
#include <memory>

#include "corvel/RenderMode.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/events/EventDispatcher.hpp"

namespace plinth::utils {
class Timer;
}

namespace corvel {

class Scene;

class Engine : public plinth::display::Sprite {
  RT_CLASS
 public:
  Engine(int width = 0, int height = 0, double frameRate = 60, bool fixed = false,
         RenderMode renderMode = RenderMode::HARDWARE);
  ~Engine() override;

  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto engine = std::make_shared<T>(std::forward<Args>(args)...);
    engine->start();
    return engine;
  }
  // Second phase of construction: listen for "addedToStage" and join the root.
  void start();

  bool paused = false;
  double maxElapsed = 0.0333;
  int maxFrameSkip = 5;
  int tickRate = 4;

  virtual void init() {}
  virtual void focusGained() {}
  virtual void focusLost() {}
  virtual void update();
  virtual void render();
  virtual void setStageProperties();
  virtual void resize();
  virtual void onStage(plinth::events::Event& event);
  virtual void onEnterFrame(plinth::events::Event& event);
  virtual void onTimer();
  virtual void checkScene();
  virtual void pushScene(const std::shared_ptr<Scene>& value);
  virtual std::shared_ptr<Scene> popScene();
  virtual std::shared_ptr<Scene> get_scene() const { return _scene; }
  virtual std::shared_ptr<Scene> set_scene(const std::shared_ptr<Scene>& value);

  // The scene stack, head first (tests and the console read it).
  const std::list<std::shared_ptr<Scene>>& sceneStack() const { return _scenes; }

 protected:
  std::shared_ptr<Scene> _scene;
  std::list<std::shared_ptr<Scene>> _scenes;
  double _delta = 0;
  double _time = 0;
  double _last = 0;
  std::shared_ptr<plinth::utils::Timer> _timer;
  double _rate = 0;
  double _skip = 0;
  double _prev = 0;
  double _updateTime = 0;
  double _renderTime = 0;
  double _gameTime = 0;
  double _systemTime = 0;
  double _frameLast = 0;
  int32_t _frameListSum = 0;
  std::deque<int32_t> _frameList;

 private:
  // The switch steps shared by onStage, update and checkScene.
  void switchScene();
  plinth::events::ListenerId addedToStageListener_ = 0;
};

}  // namespace corvel
