#pragma once
// One line of the console's layer panel: an eye icon (shown or hidden) and a
// text. A click anywhere on the line flips the icon.
#include <memory>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/text/TextField.hpp"
#include "plinth/text/TextFormat.hpp"

namespace plinth::events {
class Event;
}

namespace corvel::debug {

class VisibleLabel : public plinth::display::Sprite {
  RT_CLASS
 public:
  explicit VisibleLabel(const plinth::text::TextFormat& format);

  // Read directly; written through set_display.
  bool display = true;
  std::shared_ptr<plinth::display::Bitmap> active;
  std::shared_ptr<plinth::display::Bitmap> inactive;
  std::shared_ptr<plinth::text::TextField> label;

  virtual bool set_display(bool value);
  virtual void onClick(plinth::events::Event& event);
};

}  // namespace corvel::debug
