#pragma once
// A headless engine with an enabled-ready console: a scripted clock, a stage
// of a chosen size, the console's images and font served from the repository,
// a fixed memory figure, and helpers that deliver keys and mouse presses the
// way the platform does, each in its own frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/AssetLibrary.hpp"
#include "plinth/Assets.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/system/System.hpp"
#include "plinth/text/Font.hpp"
#include "rt/Object.hpp"
#include "rt/Trace.hpp"

namespace console_test {

inline std::filesystem::path repoAssets() {
  return std::filesystem::path(__FILE__).parent_path() / "../../assets";
}

// The console's images and the engine's pixel font; images named in `failing` are missing.
class ConsoleAssets : public plinth::AssetLibrary {
 public:
  std::set<std::string> failing;
  bool exists(const std::string& id, std::optional<plinth::AssetType> type) override {
    if (failing.count(id)) return false;
    if (id.rfind("graphics/debug/", 0) == 0) return !type || *type == plinth::AssetType::IMAGE;
    if (id == "font/04B_03__.ttf") return !type || *type == plinth::AssetType::FONT;
    return false;
  }
  bool isLocal(const std::string&, std::optional<plinth::AssetType>) override { return true; }
  std::shared_ptr<plinth::display::BitmapData> getBitmapData(const std::string& id) override {
    return plinth::display::BitmapData::load((repoAssets() / id).string());
  }
  std::shared_ptr<plinth::text::Font> getFont(const std::string& id) override {
    return plinth::text::Font::create((repoAssets() / id).string());
  }
};

class CountingEngine : public corvel::Engine {
 public:
  using corvel::Engine::Engine;
  void update() override {
    ++updates;
    sawMouse = sawMouse || corvel::utils::Input::mousePressed || corvel::utils::Input::mouseDown;
    corvel::Engine::update();
  }
  void render() override {
    ++renders;
    corvel::Engine::render();
  }
  int updates = 0;
  int renders = 0;
  bool sawMouse = false;  // an update ran with the mouse pressed or held
};

class ConsoleFixture : public ::testing::Test {
 protected:
  using Input = corvel::utils::Input;
  using CV = corvel::CV;

  void SetUp() override { start(800, 600); }
  void TearDown() override {
    console.reset();
    engine.reset();
  }

  void start(int width, int height) {
    plinth::Lib::setClock([this] { return clock; });
    plinth::Assets::getLibrary("default");
    assets = std::make_shared<ConsoleAssets>();
    plinth::Assets::registerLibrary("default", assets);
    plinth::system::System::setMemorySource([] { return 13107200.0; });
    plinth::Lib::createHeadless([] {}, width, height, 60, 0);
    engine = corvel::Engine::create<CountingEngine>(0, 0, 60, false, corvel::RenderMode::HARDWARE);
    console = CV::get_console();
  }
  // Stops and starts everything with another window size.
  void restart(int width, int height) {
    TearDown();
    rt::ClassRegistry::resetStatics();
    start(width, height);
  }

  void frame() {
    clock += 16;
    plinth::Lib::stage()->enterFrame();
  }
  static plinth::display::Stage& stage() { return *plinth::Lib::stage(); }
  // Letters need the character they type, or they read as native keys.
  static void key(int32_t code, bool down) {
    int32_t charCode = code >= 65 && code <= 90 ? code + 32 : 0;
    plinth::events::KeyboardEvent e(
        down ? plinth::events::KeyboardEvent::KEY_DOWN : plinth::events::KeyboardEvent::KEY_UP, code,
        charCode);
    stage().dispatchEvent(e);
  }
  // Down in one frame, up before the next.
  void tap(int32_t code) {
    key(code, true);
    frame();
    key(code, false);
  }
  static void moveMouse(double x, double y) {
    stage().mouseStageX = x;
    stage().mouseStageY = y;
    plinth::events::MouseEvent e(plinth::events::MouseEvent::MOUSE_MOVE, x, y);
    stage().dispatchEvent(e);
  }
  static void button(double x, double y, bool down) {
    stage().mouseStageX = x;
    stage().mouseStageY = y;
    plinth::events::MouseEvent e(
        down ? plinth::events::MouseEvent::MOUSE_DOWN : plinth::events::MouseEvent::MOUSE_UP, x, y);
    stage().dispatchEvent(e);
  }
  // A press at one point and a release at another, each in its own frame.
  void drag(double x0, double y0, double x1, double y1) {
    button(x0, y0, true);
    frame();
    moveMouse(x1, y1);
    button(x1, y1, false);
    frame();
  }
  void click(double x, double y) { drag(x, y, x, y); }

  // An entity with a 10 × 10 box centred on its position, in the scene from the next update.
  std::shared_ptr<corvel::Entity> addEntity(double x, double y, int32_t layer = 0) {
    auto e = std::make_shared<corvel::Entity>(x, y);
    e->setHitbox(10, 10, 5, 5);
    e->set_layer(layer);
    CV::get_scene()->add(e);
    return e;
  }
  // Enables the console and pauses it into its debug view with the scene's entities fetched.
  void pauseIntoDebug() {
    console->enable();
    frame();  // the scene takes its queued entities
    tap(192);
    frame();
    ASSERT_TRUE(console->get_paused());
    ASSERT_TRUE(console->get_debug());
  }

  int32_t clock = 1000;
  std::shared_ptr<ConsoleAssets> assets;
  std::shared_ptr<CountingEngine> engine;
  std::shared_ptr<corvel::debug::Console> console;
};

}  // namespace console_test
