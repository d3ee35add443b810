/*
 * Gives each layer panel line its text and its click action. The base line flips its eye icon
 * first, then this line shows or hides its layer in the current scene to match. It renders a frame
 * at once and sets the console's mask drawing to its own current value. The layer number is
 * exposed to the runtime as a field and the count as a write-only property.
 */
#include "corvel/debug/LayerLabel.hpp"

#include <string>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"
#include "corvel/debug/Console.hpp"

namespace corvel::debug {

const rt::ClassInfo& LayerLabel::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.debug.LayerLabel", &VisibleLabel::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("layer", rt::fieldMember(&LayerLabel::layer));
                                    rt::Member count;
                                    count.set = [](rt::Object& o, const rt::Value& v) {
                                      static_cast<LayerLabel&>(o).set_count(v.toInt());
                                    };
                                    c.addMember("count", count);
                                  });
  return info;
}

LayerLabel::LayerLabel(int32_t layer, const plinth::text::TextFormat& format)
    : VisibleLabel(format), layer(layer) {
  // Qualified call; the line reads "Layer N [0]" until the panel sets the real count.
  LayerLabel::set_count(0);
}

int32_t LayerLabel::set_count(int32_t value) {
  label->set_text("Layer " + std::to_string(layer) + " [" + std::to_string(value) + "]");
  return value;
}

void LayerLabel::onClick(plinth::events::Event& event) {
  VisibleLabel::onClick(event);
  CV::get_scene()->showLayer(layer, display);
  CV::engine->render();
  auto console = CV::get_console();
  console->set_debugDraw(console->debugDraw);
}

}  // namespace corvel::debug
