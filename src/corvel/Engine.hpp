#pragma once
// The engine's main object and the root of everything it draws: it owns the
// current scene and the scene stack, switches scenes between frames, and runs
// one update and one render per platform frame (or fixed steps on a timer).
//
// Construction is two-phase. The constructor sets the engine-wide state; start()
// then adds the engine to the platform's root, whose "addedToStage" runs
// onStage() and with it the application's init(). Engine::create<T>() does both,
// so an application's overrides are in place when they are first called, and it
// is the only way to make one: every constructor takes a Key that only the
// engine's classes can name (a subclass forwards it, or inherits the base's
// constructors).
#include <deque>
#include <list>
#include <memory>
#include <type_traits>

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
 protected:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit Engine(Key, int width = 0, int height = 0, double frameRate = 60, bool fixed = false,
                  RenderMode renderMode = RenderMode::HARDWARE);
  ~Engine() override;

  // Builds a T (this class or a subclass) and starts it.
  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    static_assert(std::is_base_of_v<Engine, T>, "Engine::create makes engines");
    auto engine = std::make_shared<T>(Key(), std::forward<Args>(args)...);
    engine->start();
    return engine;
  }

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
  // Second phase of construction, run by create(): listen for "addedToStage"
  // and join the root.
  void start();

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
