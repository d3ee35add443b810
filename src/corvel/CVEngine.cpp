// CV's forwarding to the engine.
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"

namespace corvel {

// Fails when no engine exists. Otherwise it returns the scene the engine is running now, which is
// not yet a scene set in the same frame.
std::shared_ptr<Scene> CV::get_scene() {
  if (!engine) rt::fail("CV.scene: no engine exists yet");
  return engine->get_scene();
}

// The engine only replaces the head of its scene stack, so this returns the scene still running.
// The switch happens at the engine's next update.
std::shared_ptr<Scene> CV::set_scene(std::shared_ptr<Scene> value) {
  if (!engine) rt::fail("CV.scene: no engine exists yet");
  return engine->set_scene(std::move(value));
}

// Null before an engine is made and after it is destroyed, because the engine's destructor clears
// CV::engine.
plinth::display::DisplayObject* CV::engineDisplay() { return engine; }

}  // namespace corvel
