// CV's forwarding to the engine. Compiled against the engine once it is part
// of the build; before that the forwarding raises an error and the engine's
// display object is absent.
#include "corvel/CV.hpp"

#if __has_include("corvel/Engine.hpp")
#define CORVEL_HAS_ENGINE 1
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"
#endif

namespace corvel {

#ifdef CORVEL_HAS_ENGINE
std::shared_ptr<Scene> CV::get_scene() {
  if (!engine) rt::fail("CV.scene: no engine exists yet");
  return engine->get_scene();
}

std::shared_ptr<Scene> CV::set_scene(std::shared_ptr<Scene> value) {
  if (!engine) rt::fail("CV.scene: no engine exists yet");
  return engine->set_scene(std::move(value));
}

plinth::display::DisplayObject* CV::engineDisplay() { return engine.get(); }
#else
std::shared_ptr<Scene> CV::get_scene() { rt::fail("CV.scene: this build has no engine"); }

std::shared_ptr<Scene> CV::set_scene(std::shared_ptr<Scene>) { rt::fail("CV.scene: this build has no engine"); }

plinth::display::DisplayObject* CV::engineDisplay() { return nullptr; }
#endif

}  // namespace corvel
