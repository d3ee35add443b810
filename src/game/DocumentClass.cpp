/*
 * Registers DocumentClass under Main's class info and passes construction straight to Main.
 * get_stage answers the stage of the current library instance rather than a stage held by the
 * object.
 */
#include "game/DocumentClass.hpp"

#include "plinth/Lib.hpp"
#include "plinth/display/Sprite.hpp"

const rt::ClassInfo& DocumentClass::staticClassInfo() {
  static const rt::ClassInfo info("DocumentClass", &Main::staticClassInfo());
  return info;
}

DocumentClass::DocumentClass(Key key, int width, int height, const std::string& scaleMode)
    : Main(key, width, height, scaleMode) {}

plinth::display::Stage* DocumentClass::get_stage() const { return plinth::Lib::current()->stage(); }
